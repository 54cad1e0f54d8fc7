#ifndef KAVREL_METADATA_STRUCTURAL_PREFACE_H
#define KAVREL_METADATA_STRUCTURAL_PREFACE_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/VersionType.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class ContentStorage;
class GenericPackage;
class Identification;

/// The root of the header metadata: the content storage, the primary
/// package, the operational pattern, the essence containers, DM and
/// application schemes used, and the identifications of every generation.
/// Accessors as TrackableMetadataSet describes them; item getters of the
/// label batches throw Exceptions::IndexOutOfBounds at or past the count.
class KAVREL_API Preface : public TrackableMetadataSet
{
public:
    /// Over the meta-set of the Preface key (null accepted); another key's
    /// meta-set throws Exceptions::InvalidMetadataSet.
    Preface(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~Preface() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::Timestamp const* lastModifiedDate() const;
    void lastModifiedDate(Types::Timestamp const* value);
    Types::VersionType const* version() const;
    void version(Types::VersionType const* value);
    Types::UInt32 const* objectModelVersion() const;
    void objectModelVersion(Types::UInt32 const* value);
    /// A weak reference, resolved like a strong one.
    GenericPackage* primaryPackage() const;
    void primaryPackage(GenericPackage const* package);
    ContentStorage* contentStorage() const;
    void contentStorage(ContentStorage const* contentStorage);
    Types::UniversalLabel const* operationalPattern() const;
    void operationalPattern(Types::UniversalLabel const* value);

    unsigned int essenceContainersCount() const;
    Types::UniversalLabel const* essenceContainer(unsigned int index) const;
    void appendEssenceContainer(Types::UniversalLabel const& label);
    void removeEssenceContainer(unsigned int index);

    unsigned int dmSchemesCount() const;
    Types::UniversalLabel const* dmScheme(unsigned int index) const;
    void appendDMScheme(Types::UniversalLabel const& label);
    void removeDMScheme(unsigned int index);

    unsigned int applicationMetadataSchemesCount() const;
    Types::UniversalLabel const* applicationMetadataScheme(unsigned int index) const;
    void appendApplicationMetadataScheme(Types::UniversalLabel const& label);
    void removeApplicationMetadataScheme(unsigned int index);

    unsigned int identificationsCount() const;
    Identification* identification(unsigned int index) const;
    /// Inserts before item index (index = count appends); null changes
    /// nothing.
    void addIdentification(unsigned int index, Identification* identification);
    void removeIdentification(unsigned int index);

    Types::Boolean const* isRIPPresent() const;
    void isRIPPresent(Types::Boolean const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
