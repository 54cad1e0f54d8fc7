/*
 * Decides whether a track carries timecode by comparing its data definition label with the known
 * timecode labels.
 */
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/PackageHelpersImpl.h"
#include "Metadata/Structural/DataDefinitionMatch.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

bool isTimecodeDataDefinition(Types::UniversalLabel const& l)
{
    // One match among the three labels is enough, whether active, inactive or 309M.
    return Detail::sameDataDefinition(l, DataDefinitionULs::timecode12MInactive()) ||
           Detail::sameDataDefinition(l, DataDefinitionULs::timecode12MActive()) ||
           Detail::sameDataDefinition(l, DataDefinitionULs::timecode309M());
}

bool isTimeCodeTrack(Track const* track)
{
    // A null label means no data definition was found, and such a track counts as not timecode.
    Types::UniversalLabel const* l = Detail::trackDataDefinition(track);
    return l != nullptr && isTimecodeDataDefinition(*l);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
