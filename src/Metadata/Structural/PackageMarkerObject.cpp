/*
 * Defines the marker set that MaterialPackage refers to through packageMarker, with accessors for
 * a track ID and two positions.
 */
#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The in and out positions are separate properties, and nothing here compares them, so their order
// is left to the caller.
KAVREL_STRUCTURAL_LEAF_CLASS(PackageMarkerObject, TrackableMetadataSet, packageMarkerObject)
KAVREL_STRUCTURAL_ACCEPT(PackageMarkerObject)

KAVREL_STRUCTURAL_SIMPLE(PackageMarkerObject, timebaseReferenceTrackID, Types::UInt32, timebaseReferenceTrackID)
KAVREL_STRUCTURAL_SIMPLE(PackageMarkerObject, packageMarkInPosition, Types::Position, packageMarkInPosition)
KAVREL_STRUCTURAL_SIMPLE(PackageMarkerObject, packageMarkOutPosition, Types::Position, packageMarkOutPosition)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
