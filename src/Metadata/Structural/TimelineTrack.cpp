/*
 * Defines TimelineTrack, a leaf set under Track.
 */
#include <Kavrel/Metadata/Structural/TimelineTrack.h>

#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// Only the rational edit rate and the origin position are added here; ID, number, name and
// sequence come from Track.
KAVREL_STRUCTURAL_LEAF_CLASS(TimelineTrack, Track, timelineTrack)
KAVREL_STRUCTURAL_ACCEPT(TimelineTrack)

KAVREL_STRUCTURAL_SIMPLE(TimelineTrack, editRate, Types::Rational, editRate)
KAVREL_STRUCTURAL_SIMPLE(TimelineTrack, origin, Types::Position, origin)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
