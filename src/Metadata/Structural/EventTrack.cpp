/*
 * Defines a Track for events, adding an edit rate and an origin.
 */
#include <Kavrel/Metadata/Structural/EventTrack.h>

#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The origin counts in units of the edit rate, so at 25/1 an origin of 50 means two seconds.
KAVREL_STRUCTURAL_LEAF_CLASS(EventTrack, Track, eventTrack)
KAVREL_STRUCTURAL_ACCEPT(EventTrack)

KAVREL_STRUCTURAL_SIMPLE(EventTrack, eventEditRate, Types::Rational, eventEditRate)
KAVREL_STRUCTURAL_SIMPLE(EventTrack, eventOrigin, Types::Position, eventOrigin)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
