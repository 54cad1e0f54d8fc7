/*
 * Ties a package to the body and index stream IDs of its essence container. The link is stored as
 * a UMID value, and linkedPackage converts between that value and a GenericPackage object in both
 * directions.
 */
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>

#include <Kavrel/Metadata/Structural/GenericPackage.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(EssenceContainerData, TrackableMetadataSet, essenceContainerData)
KAVREL_STRUCTURAL_ACCEPT(EssenceContainerData)

KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, linkedPackageUID, Types::UMID32, linkedPackageUID)
KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, indexSID, Types::UInt32, indexSID)
KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, bodySID, Types::UInt32, bodySID)
KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, isSparse, Types::Boolean, isSparse)
KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, singularPartitionUsage, Types::Boolean, singularPartitionUsage)
KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, precedingIndexTable, Types::Boolean, precedingIndexTable)
KAVREL_STRUCTURAL_SIMPLE(EssenceContainerData, followingIndexTable, Types::Boolean, followingIndexTable)

GenericPackage* EssenceContainerData::linkedPackage() const
{
    // Reads the UMID stored in this set and looks for the package whose own packageUID has the
    // same value.
    return getLinkedMetadataSet<Types::UMID32, GenericPackage>(this, StructuralMetadataULs::linkedPackageUID(),
                                                               StructuralMetadataULs::packageUID());
}

void EssenceContainerData::linkedPackage(GenericPackage* package)
{
    // Stays null for a null package, so the setter at the end then receives null instead of a UID.
    Types::UMID32 const* uid = nullptr;
    if (package != nullptr)
    {
        // The stored UID does not say which owner to search, so both sets have to share one.
        assertSameOwner(this, package, "this -> owner () == toSet -> owner ()");
        uid = package->packageUID();
    }
    linkedPackageUID(uid);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
