#ifndef KAVREL_PROTECTED_UTILS_TIMEADDRESS12M_H
#define KAVREL_PROTECTED_UTILS_TIMEADDRESS12M_H

// The four time-address bytes of an SMPTE 12M time code, as the system item
// and MPEG-2 editing information both carry them: frames, seconds, minutes
// and hours in BCD, in that order, with the flag bits the two frame-rate
// families place differently.

#include <Kavrel/Utils/TimeCode.h>

namespace Kavrel
{
namespace Utils
{
namespace Detail
{

enum TimeAddressByte
{
    TIME_ADDRESS_FRAMES,
    TIME_ADDRESS_SECONDS,
    TIME_ADDRESS_MINUTES,
    TIME_ADDRESS_HOURS
};

/// Bit 6 of the frames byte: drop-frame counting, a flag of the 30-frame
/// family only.
unsigned char const TIME_ADDRESS_DROP_FRAME_BIT = 0x40;
/// Bit 7 of the seconds byte (30-frame family) or of the hours byte
/// (25-frame family): above 30 frames a second, the second frame of a pair.
unsigned char const TIME_ADDRESS_FIELD_PHASE_BIT = 0x80;

/// Tens masks of the four bytes: what the tens digit of each may hold.
unsigned char const TIME_ADDRESS_TENS_MASK[4] = {0x03, 0x07, 0x07, 0x03};

inline unsigned timeAddressFieldPhaseByte(bool thirtyFrameFamily)
{
    return thirtyFrameFamily ? TIME_ADDRESS_SECONDS : TIME_ADDRESS_HOURS;
}

/// The four bytes of tc at bytes; every bit the time address does not carry is 0.
/// The drop-frame flag is written in the 30-frame family only.
inline void encodeTimeAddress(TimeCode const& tc, bool thirtyFrameFamily, unsigned char* bytes)
{
    unsigned const labels[4] = {tc.frames(), tc.seconds(), tc.minutes(), tc.hours()};
    for (unsigned i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>((((labels[i] / 10) & TIME_ADDRESS_TENS_MASK[i]) << 4) | labels[i] % 10);
    if (thirtyFrameFamily && tc.dropFrame())
        bytes[TIME_ADDRESS_FRAMES] |= TIME_ADDRESS_DROP_FRAME_BIT;
    if (tc.fieldPhase())
        bytes[timeAddressFieldPhaseByte(thirtyFrameFamily)] |= TIME_ADDRESS_FIELD_PHASE_BIT;
}

/// The labels and flag bits of four time-address bytes, as they stand: the
/// digits are not checked, and the drop-frame bit is read in either family.
struct TimeAddress
{
    unsigned char labels[4];
    bool dropFrame;
    bool fieldPhase;
};

inline TimeAddress decodeTimeAddress(unsigned char const* bytes, bool thirtyFrameFamily)
{
    TimeAddress a;
    for (unsigned i = 0; i < 4; ++i)
        a.labels[i] = static_cast<unsigned char>((bytes[i] & 0x0F) + 10 * ((bytes[i] >> 4) & TIME_ADDRESS_TENS_MASK[i]));
    a.dropFrame = (bytes[TIME_ADDRESS_FRAMES] & TIME_ADDRESS_DROP_FRAME_BIT) != 0;
    a.fieldPhase = (bytes[timeAddressFieldPhaseByte(thirtyFrameFamily)] & TIME_ADDRESS_FIELD_PHASE_BIT) != 0;
    return a;
}

} // namespace Detail
} // namespace Utils
} // namespace Kavrel

#endif
