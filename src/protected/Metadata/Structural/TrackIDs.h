#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_TRACKIDS_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_TRACKIDS_H

// The batches of track IDs by which descriptive metadata names the essence
// tracks it describes (a DM segment's and a DM source clip's).

#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/UInt32.h>

#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Detail
{

/// Appends a copy of track's TrackID to the batch label of set; a track
/// without TrackID appends nothing. The tracks must share set's owner.
inline void appendTrackID(MetadataSet* set, Types::UniversalLabel const& label, Track const& track)
{
    assertSameOwner(set, &track, "this -> owner () == track.owner ()");
    if (Types::UInt32 const* id = track.trackID())
        appendCollectionElement<Types::UInt32, BatchElement>(set, label, *id);
}

} // namespace Detail
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
