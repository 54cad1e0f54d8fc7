#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/PackageHelpersImpl.h"
#include "Metadata/Structural/TimecodeTrackTests.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

bool isTimecodeDataDefinition(Types::UniversalLabel const& l)
{
    return l == DataDefinitionULs::timecode12MInactive() || l == DataDefinitionULs::timecode12MActive() ||
           l == DataDefinitionULs::timecode309M();
}

bool isTimeCodeTrack(Track const* track)
{
    Types::UniversalLabel const* l = Detail::trackDataDefinition(track);
    return l != nullptr && isTimecodeDataDefinition(*l);
}

bool isTimeCodeTrackSet(MetadataSet const& track)
{
    return isTimeCodeTrack(dynamic_cast<Track const*>(&track));
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
