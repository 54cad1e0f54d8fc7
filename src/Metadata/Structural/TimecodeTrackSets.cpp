#include "Metadata/Structural/TimecodeTrackSets.h"

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Track.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

bool isTimeCodeTrackSet(MetadataSet const& track)
{
    // The typed answer is the one the package helpers act on (a timecode
    // track found by them is expected to have a Sequence): asking the same
    // question here keeps the tracks the writer moves first the ones they
    // take for timecode tracks.
    return isTimeCodeTrack(dynamic_cast<Track const*>(&track));
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
