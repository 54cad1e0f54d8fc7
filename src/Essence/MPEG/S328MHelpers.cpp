#include <Kavrel/Essence/MPEG/S328MHelpers.h>

#include "Exceptions/Raise.h"
#include "Utils/TimeAddress12M.h"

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

// A digit of the packed time code above 9 is no BCD digit; the tens are
// masked to what each label can hold.
void requireDecimalDigits(unsigned char const* bytes)
{
    for (unsigned i = 0; i < 4; ++i)
        KAVREL_ENFORCE((bytes[i] & 0x0F) <= 9, Exceptions::InvalidFormat, "units <= 9",
                       "A digit of the packed time code is not a decimal digit.");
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
    Utils::Detail::encodeTimeAddress(timeCode, thirtyFrameSystem, bytes);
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
    requireDecimalDigits(bytes);

    using namespace Utils::Detail;
    TimeAddress const a = decodeTimeAddress(bytes, thirtyFrameSystem);
    // The 25-frame layout has no drop-frame flag; and only above 30 fps does
    // a label stand for a pair of frames that the field phase tells apart.
    bool const dropFrame = thirtyFrameSystem && a.dropFrame;
    bool const fieldPhase = frameRate > 30 && a.fieldPhase;
    return Utils::TimeCode(frameRate, a.labels[TIME_ADDRESS_HOURS], a.labels[TIME_ADDRESS_MINUTES],
                           a.labels[TIME_ADDRESS_SECONDS], a.labels[TIME_ADDRESS_FRAMES], dropFrame, fieldPhase);
}

} // namespace S328MHelpers
} // namespace MPEG
} // namespace Essence
} // namespace Kavrel
