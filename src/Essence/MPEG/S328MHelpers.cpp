#include <Kavrel/Essence/MPEG/S328MHelpers.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{
namespace MPEG
{
namespace S328MHelpers
{

namespace
{

// Flag bits of the four time-code bytes.
unsigned char const DROP_FRAME_BIT = 0x40;  // frames byte, 30-frame layout
unsigned char const FIELD_PHASE_BIT = 0x80; // seconds byte (30-frame) or hours byte (25-frame)

// Indexes of the time-code bytes, in the order they are sent.
enum
{
    FRAMES,
    SECONDS,
    MINUTES,
    HOURS
};

unsigned char toBCD(unsigned value, unsigned char tensMask)
{
    return static_cast<unsigned char>((((value / 10) & tensMask) << 4) | (value % 10));
}

unsigned char fromBCD(unsigned char byte, unsigned char tensMask)
{
    unsigned const units = byte & 0x0F;
    unsigned const tens = (byte >> 4) & tensMask;
    KAVREL_ENFORCE(units <= 9, Exceptions::InvalidFormat, "units <= 9",
                   "A digit of the packed time code is not a decimal digit.");
    return static_cast<unsigned char>(units + 10 * tens);
}

// The packed form sends the 64-bit field in four groups of 16 bits, each
// followed by a marker bit, then 4 zero bits: 68 bits in 9 bytes. Bit i of
// the stream (0 = most significant bit of byte 0) is therefore field bit
// 63 - (i - i / 17) unless i % 17 == 16, which is a marker.
unsigned const GROUP_BITS = 16;
unsigned const GROUPS = 4;

S328M_TIME_CODE pack(unsigned long long field)
{
    S328M_TIME_CODE packed{};
    unsigned streamBit = 0;
    auto put = [&packed, &streamBit](bool set) {
        if (set)
            packed[streamBit / 8] = static_cast<unsigned char>(packed[streamBit / 8] | (0x80 >> (streamBit % 8)));
        ++streamBit;
    };
    for (unsigned group = 0; group < GROUPS; ++group)
    {
        for (unsigned i = 0; i < GROUP_BITS; ++i)
            put(((field >> (63 - (group * GROUP_BITS + i))) & 1) != 0);
        put(true);
    }
    return packed;
}

unsigned long long unpack(S328M_TIME_CODE const& packed)
{
    unsigned long long field = 0;
    unsigned streamBit = 0;
    for (unsigned group = 0; group < GROUPS; ++group)
    {
        for (unsigned i = 0; i < GROUP_BITS; ++i, ++streamBit)
            field = (field << 1) | ((packed[streamBit / 8] >> (7 - streamBit % 8)) & 1);
        ++streamBit; // the marker bit
    }
    return field;
}

// The edit rate rounded up to whole frames per second.
unsigned char frameRateOf(Templates::Rational<int> editRate)
{
    KAVREL_ENFORCE(editRate.den != 0, Exceptions::InvalidValue, "editRate.den != 0",
                   "An edit rate with denominator 0 has no frame rate.");
    editRate.normalize();
    long long const numerator = editRate.num;
    long long const denominator = editRate.den;
    long long const rate = (denominator + numerator - 1) / denominator;
    KAVREL_ENFORCE(numerator > 0 && rate <= 255, Exceptions::InvalidValue, "frameRate > 0 && frameRate <= 255",
                   "The edit rate gives no frame rate of 1 to 255 frames per second.");
    return static_cast<unsigned char>(rate);
}

} // namespace

S328M_TIME_CODE encodeS328MTimecode(Utils::TimeCode const& timeCode, bool thirtyFrameSystem)
{
    unsigned char bytes[4];
    bytes[FRAMES] = toBCD(timeCode.frames(), 0x3);
    bytes[SECONDS] = toBCD(timeCode.seconds(), 0x7);
    bytes[MINUTES] = toBCD(timeCode.minutes(), 0x7);
    bytes[HOURS] = toBCD(timeCode.hours(), 0x3);
    if (thirtyFrameSystem)
    {
        if (timeCode.dropFrame())
            bytes[FRAMES] |= DROP_FRAME_BIT;
        if (timeCode.fieldPhase())
            bytes[SECONDS] |= FIELD_PHASE_BIT;
    }
    else if (timeCode.fieldPhase())
        bytes[HOURS] |= FIELD_PHASE_BIT;

    unsigned long long field = 0;
    for (unsigned char b : bytes)
        field = (field << 8) | b;
    return pack(field << 32);
}

Utils::TimeCode decodeS328MTimecode(S328M_TIME_CODE const& packed, Templates::Rational<int> editRate,
                                    bool thirtyFrameSystem)
{
    unsigned char const frameRate = frameRateOf(editRate);
    unsigned long long const field = unpack(packed);
    unsigned char bytes[4];
    for (unsigned i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(field >> (56 - 8 * i));

    unsigned char const frames = fromBCD(bytes[FRAMES], 0x3);
    unsigned char const seconds = fromBCD(bytes[SECONDS], 0x7);
    unsigned char const minutes = fromBCD(bytes[MINUTES], 0x7);
    unsigned char const hours = fromBCD(bytes[HOURS], 0x3);
    bool const dropFrame = thirtyFrameSystem && (bytes[FRAMES] & DROP_FRAME_BIT) != 0;
    unsigned char const phaseByte = thirtyFrameSystem ? bytes[SECONDS] : bytes[HOURS];
    // Only above 30 fps does a label stand for a pair of frames that the
    // field phase tells apart.
    bool const fieldPhase = frameRate > 30 && (phaseByte & FIELD_PHASE_BIT) != 0;
    return Utils::TimeCode(frameRate, hours, minutes, seconds, frames, dropFrame, fieldPhase);
}

} // namespace S328MHelpers
} // namespace MPEG
} // namespace Essence
} // namespace Kavrel
