#ifndef KAVREL_PROTECTED_GENERICCONTAINER_FILEPACKAGE_H
#define KAVREL_PROTECTED_GENERICCONTAINER_FILEPACKAGE_H

// The file package that a multiplexer or a clip wrapper makes for its essence
// container on commit: its UMID's material type, the package itself, and the
// multiple descriptor that holds the tracks' own descriptors.

#include <Kavrel/Types/Factories/UID.h>

#include <cstddef>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class MultipleDescriptor;
class SourcePackage;
} // namespace Structural
} // namespace Metadata

namespace Types
{
class UMID32;
} // namespace Types

namespace GenericContainer
{

struct ContainerData;

/// The SMPTE 330M material type of a package holding these counts of items.
Types::Factories::UID::MaterialType materialType(std::size_t compound, std::size_t picture, std::size_t sound,
                                                 std::size_t data);

/// A new source package named "Source Package", dated now and appended to the
/// content storage of data's metadata, which becomes data's source package.
/// Its PackageUID is uid, or a new basic UMID of type when uid is null.
/// Exceptions::Assertion "metadata_.get () != 0" without metadata,
/// "contentStorage != 0" without a content storage; findPreface's errors.
Metadata::Structural::SourcePackage* createFilePackage(ContainerData& data, Types::Factories::UID::MaterialType type,
                                                       Types::UMID32 const* uid);

/// A new multiple descriptor of data's rate and essence container label, made
/// the descriptor of data's source package.
Metadata::Structural::MultipleDescriptor* createMultipleDescriptor(ContainerData& data);

} // namespace GenericContainer
} // namespace Kavrel

#endif
