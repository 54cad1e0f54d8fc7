#ifndef KAVREL_METADATA_STRUCTURAL_CONTENTSTORAGE_H
#define KAVREL_METADATA_STRUCTURAL_CONTENTSTORAGE_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/UMID32.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class EssenceContainerData;
class GenericPackage;

/// The packages of the file and the essence container data that tie them to
/// the essence it carries. Accessors as TrackableMetadataSet describes them.
class KAVREL_API ContentStorage : public TrackableMetadataSet
{
public:
    /// Over the meta-set of the ContentStorage key (null accepted); another
    /// key's meta-set throws Exceptions::InvalidMetadataSet.
    ContentStorage(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~ContentStorage() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    unsigned int packagesCount() const;
    GenericPackage* package(unsigned int index) const;
    /// Null changes nothing.
    void appendPackage(GenericPackage* package);
    void removePackage(unsigned int index);

    unsigned int essenceContainerDataCount() const;
    EssenceContainerData* essenceContainerData(unsigned int index) const;
    /// Null changes nothing.
    void appendEssenceContainerData(EssenceContainerData* essenceContainerData);
    void removeEssenceContainerData(unsigned int index);

    /// The first package of the owner whose PackageUID is packageUID, listed
    /// here or not; null when none, or the first is no package.
    /// Exceptions::Assertion without an owner.
    GenericPackage* package(Types::UMID32 const& packageUID) const;
    /// The first essence container data of the owner whose LinkedPackageUID
    /// is packageUID; null as above, the same assertion.
    EssenceContainerData* essenceContainerData(Types::UMID32 const& packageUID) const;
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
