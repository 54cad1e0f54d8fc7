#ifndef KAVREL_METADATA_STRUCTURAL_ESSENCECONTAINERDATA_H
#define KAVREL_METADATA_STRUCTURAL_ESSENCECONTAINERDATA_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class GenericPackage;

/// One essence container of the file: the package whose essence it holds
/// (by that package's PackageUID), the body and index stream IDs under which
/// its essence and index tables are written, and how its partitions are
/// used. Accessors as TrackableMetadataSet describes them.
class KAVREL_API EssenceContainerData : public TrackableMetadataSet
{
public:
    /// Over the meta-set of the EssenceContainerData key (null accepted);
    /// another key's meta-set throws Exceptions::InvalidMetadataSet.
    EssenceContainerData(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~EssenceContainerData() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UMID32 const* linkedPackageUID() const;
    void linkedPackageUID(Types::UMID32 const* value);
    /// The first package of the owner whose PackageUID is the LinkedPackageUID;
    /// null without one, when none matches or the first is no package.
    /// Exceptions::Assertion for a set with a LinkedPackageUID but no owner.
    GenericPackage* linkedPackage() const;
    /// Sets the LinkedPackageUID to package's PackageUID (emptied when it has
    /// none, or package is null). Exceptions::Assertion for a package of
    /// another owner, nothing changed.
    void linkedPackage(GenericPackage* package);
    Types::UInt32 const* indexSID() const;
    void indexSID(Types::UInt32 const* value);
    Types::UInt32 const* bodySID() const;
    void bodySID(Types::UInt32 const* value);
    Types::Boolean const* isSparse() const;
    void isSparse(Types::Boolean const* value);
    Types::Boolean const* singularPartitionUsage() const;
    void singularPartitionUsage(Types::Boolean const* value);
    Types::Boolean const* precedingIndexTable() const;
    void precedingIndexTable(Types::Boolean const* value);
    Types::Boolean const* followingIndexTable() const;
    void followingIndexTable(Types::Boolean const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
