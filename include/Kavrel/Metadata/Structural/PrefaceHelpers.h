#ifndef KAVREL_METADATA_STRUCTURAL_PREFACEHELPERS_H
#define KAVREL_METADATA_STRUCTURAL_PREFACEHELPERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Batch.h>

#include <memory>

// What partition packs and readers take from the Preface of a header
// metadata: its operational pattern, its essence container labels, and
// whether any of its source packages has its essence outside the file. Each
// finds the Preface first: Exceptions::NotFound when the metadata has none.

namespace Kavrel
{
namespace Types
{
class UniversalLabel;
} // namespace Types
namespace Metadata
{

class PartitionMetadata;

namespace Structural
{

/// The Preface's OperationalPattern, the Preface's own value (valid while it is
/// unchanged). Exceptions::Assertion when it has none.
KAVREL_API Types::UniversalLabel const& operationalPattern(PartitionMetadata const& metadata);
/// A new batch of 16-byte items holding copies of the Preface's
/// EssenceContainers labels in their order (empty when it has none); the caller
/// owns it. Exceptions::Assertion for an item that is missing.
KAVREL_API std::unique_ptr<Types::Batch> essenceContainers(PartitionMetadata const& metadata);
/// True as soon as a source package of the content storage, in order, has
/// external essence (isExternalEssence). Exceptions::InvalidFormat when the
/// Preface has no content storage.
KAVREL_API bool hasExternalEssence(PartitionMetadata const& metadata);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
