/*
 * Extends SourceClip with a batch of track IDs, which are appended from Track objects and read
 * back as UInt32 values.
 */
#include <Kavrel/Metadata/Structural/DMSourceClip.h>

#include "Metadata/Structural/Accessors.h"
#include "Metadata/Structural/TrackIDs.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(DMSourceClip, SourceClip, dmSourceClip)
KAVREL_STRUCTURAL_ACCEPT(DMSourceClip)

KAVREL_STRUCTURAL_VALUES_(DMSourceClip, tracksCount, tracks, removeTracks, Types::UInt32, dmSourceClipTrackIDs,
                          BatchElement)

void DMSourceClip::appendTracks(Track const& track)
{
    // This is the same helper as in DMSegment but with the key of this class, so the two batches
    // stay distinct.
    Detail::appendTrackID(this, StructuralMetadataULs::dmSourceClipTrackIDs(), track);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
