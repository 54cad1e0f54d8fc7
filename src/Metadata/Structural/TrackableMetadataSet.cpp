/*
 * Links a set to the Identification of the generation that last touched it, storing a UUID and not
 * a pointer.
 */
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

#include <Kavrel/Metadata/Structural/Identification.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_ABSTRACT_CLASS(TrackableMetadataSet, MetadataSet)
KAVREL_STRUCTURAL_ACCEPT(TrackableMetadataSet)

Identification* TrackableMetadataSet::generation() const
{
    // Resolves the stored generationUID to the Identification whose thisGenerationUID is equal.
    return getLinkedMetadataSet<Types::UUID, Identification>(this, StructuralMetadataULs::generationUID(),
                                                             StructuralMetadataULs::thisGenerationUID());
}

void TrackableMetadataSet::generation(Identification* identification)
{
    Types::UUID const* uid = nullptr;
    if (identification != nullptr)
    {
        // The link is only a UUID, so both sets must share an owner for the getter to find it.
        assertSameOwner(this, identification, "this -> owner () == toSet -> owner ()");
        uid = identification->thisGenerationUID();
    }
    // For a null identification, uid is still null here.
    setSimpleAttribute<Types::UUID>(this, StructuralMetadataULs::generationUID(), uid);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
