/*
 * Defines a segment of descriptive metadata: when it starts, how long it lasts, which tracks it
 * concerns and which framework holds the description. The framework is a strong reference to
 * another set, whereas the tracks are kept as a batch of UInt32 IDs. Counting, reading and removal
 * come from the values macro, and appending is a separate method because it starts from a Track.
 */
#include <Kavrel/Metadata/Structural/DMSegment.h>

#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"
#include "Metadata/Structural/TrackIDs.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(DMSegment, StructuralComponent, dmSegment)
KAVREL_STRUCTURAL_ACCEPT(DMSegment)

KAVREL_STRUCTURAL_SIMPLE(DMSegment, dataDefinition, Types::UniversalLabel, dataDefinition)
KAVREL_STRUCTURAL_SIMPLE(DMSegment, duration, Types::Length, duration)
KAVREL_STRUCTURAL_SIMPLE(DMSegment, eventStartPosition, Types::Position, eventStartPosition)
KAVREL_STRUCTURAL_SIMPLE(DMSegment, eventComment, Types::UTF16String, eventComment)
KAVREL_STRUCTURAL_VALUES_(DMSegment, tracksCount, tracks, removeTrack, Types::UInt32, dmSegmentTrackIDs, BatchElement)
// Frameworks are plain sets: DMS-1 defines no structural class for them.
KAVREL_STRUCTURAL_STRONG_REF_MUTABLE(DMSegment, dmFramework, MetadataSet, dmFramework)
KAVREL_STRUCTURAL_SIMPLE(DMSegment, descriptiveMetadataPlugInID, Types::UUID, descriptiveMetadataPlugInID)
KAVREL_STRUCTURAL_SIMPLE(DMSegment, descriptiveMetadataScheme, Types::UniversalLabel, descriptiveMetadataScheme)
KAVREL_STRUCTURAL_SIMPLE(DMSegment, descriptiveMetadataApplicationEnvironmentID, Types::UTF16String,
                         descriptiveMetadataApplicationEnvironmentID)

void DMSegment::appendTrack(Track const& track)
{
    // The key has to be the one given to the values macro above, or the new ID would land in a
    // batch that tracks does not read.
    Detail::appendTrackID(this, StructuralMetadataULs::dmSegmentTrackIDs(), track);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
