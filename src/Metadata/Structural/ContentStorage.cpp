#include <Kavrel/Metadata/Structural/ContentStorage.h>

#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(ContentStorage, TrackableMetadataSet, contentStorage)
KAVREL_STRUCTURAL_ACCEPT(ContentStorage)

KAVREL_STRUCTURAL_BATCH_REFS(ContentStorage, packagesCount, package, appendPackage, removePackage, GenericPackage,
                             packages)
KAVREL_STRUCTURAL_BATCH_REFS(ContentStorage, essenceContainerDataCount, essenceContainerData,
                             appendEssenceContainerData, removeEssenceContainerData, EssenceContainerData,
                             essenceContainerData)

// Both search all the owner indexes, not only what this set lists: a package
// is found by its UID wherever it is filed.
GenericPackage* ContentStorage::package(Types::UMID32 const& packageUID) const
{
    return getMetadataSet<GenericPackage, Types::UMID32>(this, StructuralMetadataULs::packageUID(), packageUID);
}

EssenceContainerData* ContentStorage::essenceContainerData(Types::UMID32 const& packageUID) const
{
    return getMetadataSet<EssenceContainerData, Types::UMID32>(this, StructuralMetadataULs::linkedPackageUID(),
                                                               packageUID);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
