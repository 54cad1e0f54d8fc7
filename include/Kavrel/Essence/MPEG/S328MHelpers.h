#ifndef KAVREL_ESSENCE_MPEG_S328MHELPERS_H
#define KAVREL_ESSENCE_MPEG_S328MHELPERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Utils/TimeCode.h>

#include <array>

namespace Kavrel
{
namespace Essence
{
namespace MPEG
{

/// The 9 packed bytes of an SMPTE 328M time code, in stream order: a 64-bit
/// time-code field sent most significant bit first in four groups of 16
/// bits, each group followed by a marker bit 1, and 4 zero bits at the end.
/// The first four bytes of the field are the frames, seconds, minutes and
/// hours of an SMPTE 12M time code in BCD; the other 32 bits are 0.
typedef std::array<unsigned char, 9> S328M_TIME_CODE;

/// Conversion between Utils::TimeCode and the packed time code of MPEG video
/// editing information. The functions keep no state.
///
/// thirtyFrameSystem chooses where the flag bits go, as in the two families
/// of SMPTE 12M: true places drop frame in bit 6 of the frames byte and the
/// field phase in bit 7 of the seconds byte; false has no drop-frame flag
/// and places the field phase in bit 7 of the hours byte.
namespace S328MHelpers
{

/// Packs timeCode. The marker bits are set; every bit the layout does not
/// use is 0, so the drop-frame flag is lost in the 25-frame layout. An
/// undefined time code throws Exceptions::Assertion from its accessors.
KAVREL_API S328M_TIME_CODE encodeS328MTimecode(Utils::TimeCode const& timeCode, bool thirtyFrameSystem);

/// Unpacks packed at the frame rate editRate rounded up to a whole number
/// (30000/1001 gives 30). The marker bits and the lower 32 bits of the field
/// are not looked at. The field phase is taken only above 30 frames per
/// second, where the frames label counts pairs of frames.
///
/// Throws Exceptions::InvalidValue for an edit rate with denominator 0, or
/// one that is not positive or gives more than 255 frames per second;
/// Exceptions::InvalidFormat for a BCD digit above 9; and whatever
/// Utils::TimeCode throws for labels it refuses (24:00:00:00, drop frame at
/// 25 fps, a field phase at 48 fps).
KAVREL_API Utils::TimeCode decodeS328MTimecode(S328M_TIME_CODE const& packed, Templates::Rational<int> editRate,
                                               bool thirtyFrameSystem);

} // namespace S328MHelpers
} // namespace MPEG
} // namespace Essence
} // namespace Kavrel

#endif
