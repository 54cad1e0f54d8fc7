// Packing and unpacking of SMPTE 328M time codes, against bytes worked out
// by hand from the SMPTE 12M time-code bytes and the 328M bit layout
// (16 bits, a marker bit 1, four times, then 4 zero bits).

#include <Kavrel/Essence/MPEG/S328MHelpers.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kavrel;
using Essence::MPEG::S328M_TIME_CODE;
using Essence::MPEG::S328MHelpers::decodeS328MTimecode;
using Essence::MPEG::S328MHelpers::encodeS328MTimecode;

namespace
{

S328M_TIME_CODE packed(std::string const& text)
{
    ByteFixtures::Bytes const bytes = ByteFixtures::hex(text);
    EXPECT_EQ(bytes.size(), 9u);
    S328M_TIME_CODE result{};
    std::copy(bytes.begin(), bytes.end(), result.begin());
    return result;
}

std::string hexOf(S328M_TIME_CODE const& code)
{
    return ByteFixtures::toHex(ByteFixtures::Bytes(code.begin(), code.end()));
}

struct Labels
{
    unsigned char rate, hours, minutes, seconds, frames;
    bool dropFrame, fieldPhase;
};

Utils::TimeCode timeCodeOf(Labels const& l)
{
    return Utils::TimeCode(l.rate, l.hours, l.minutes, l.seconds, l.frames, l.dropFrame, l.fieldPhase);
}

void expectLabels(Utils::TimeCode const& tc, Labels const& l)
{
    EXPECT_EQ(tc.frameRate(), l.rate);
    EXPECT_EQ(tc.hours(), l.hours);
    EXPECT_EQ(tc.minutes(), l.minutes);
    EXPECT_EQ(tc.seconds(), l.seconds);
    EXPECT_EQ(tc.frames(), l.frames);
    EXPECT_EQ(tc.dropFrame(), l.dropFrame);
    EXPECT_EQ(tc.fieldPhase(), l.fieldPhase);
}

} // namespace

TEST(S328MTimeCode, EncodesHandWorkedBytes)
{
    // Time-code bytes (frames, seconds, minutes, hours) f s m h give
    //   f  s  (0x80 | m >> 1)  ((m & 1) << 7 | h >> 1)  ((h & 1) << 7 | 0x40)  00 20 00 10.
    struct Row
    {
        Labels labels;
        bool thirtyFrame;
        char const* bytes;
    } const rows[] = {
        // f 15, s 30, m 20, h 10.
        {{30, 10, 20, 30, 15, false, false}, true, "15 30 90 08 40 00 20 00 10"},
        // Drop frame: frames bit 6.
        {{30, 10, 20, 30, 15, true, false}, true, "55 30 90 08 40 00 20 00 10"},
        // The 25-frame layout has no drop-frame flag.
        {{30, 10, 20, 30, 15, true, false}, false, "15 30 90 08 40 00 20 00 10"},
        // Field phase in the 25-frame layout: hours bit 7 (h = 0xa3).
        {{60, 23, 59, 59, 29, false, true}, false, "29 59 ac d1 c0 00 20 00 10"},
        // Field phase in the 30-frame layout: seconds bit 7 (s = 0x81).
        {{60, 0, 0, 1, 0, false, true}, true, "00 81 80 00 40 00 20 00 10"},
        // h = 0x01 puts its lowest bit in byte 4.
        {{25, 1, 0, 0, 0, false, false}, false, "00 00 80 00 c0 00 20 00 10"},
        // m = 0x59 puts its lowest bit in byte 3: (1 << 7) | (0x19 >> 1) = 0x8c.
        {{25, 19, 59, 59, 24, false, false}, false, "24 59 ac 8c c0 00 20 00 10"},
        {{24, 0, 0, 0, 0, false, false}, true, "00 00 80 00 40 00 20 00 10"},
        // Drop frame at 60 fps: frames label 29 (pairs of frames).
        {{60, 12, 34, 56, 29, true, false}, true, "69 56 9a 09 40 00 20 00 10"},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(hexOf(encodeS328MTimecode(timeCodeOf(row.labels), row.thirtyFrame)), row.bytes);
    }
}

TEST(S328MTimeCode, DecodesHandWorkedBytes)
{
    typedef Templates::Rational<int> R;
    struct Row
    {
        char const* bytes;
        R editRate;
        bool thirtyFrame;
        Labels expected;
    } const rows[] = {
        {"15 30 90 08 40 00 20 00 10", R(30000, 1001), true, {30, 10, 20, 30, 15, false, false}},
        {"55 30 90 08 40 00 20 00 10", R(30000, 1001), true, {30, 10, 20, 30, 15, true, false}},
        // The drop-frame bit means nothing in the 25-frame layout.
        {"55 30 90 08 40 00 20 00 10", R(30000, 1001), false, {30, 10, 20, 30, 15, false, false}},
        // Seconds bit 7 set: no field phase at 30 fps, which is not above 30.
        {"15 b0 90 08 40 00 20 00 10", R(30000, 1001), true, {30, 10, 20, 30, 15, false, false}},
        // At 60000/1001 the frame rate is 60 and the bit is the field phase.
        {"15 b0 90 08 40 00 20 00 10", R(60000, 1001), true, {60, 10, 20, 30, 15, false, true}},
        // The seconds bit is no field phase in the 25-frame layout.
        {"15 b0 90 08 40 00 20 00 10", R(60000, 1001), false, {60, 10, 20, 30, 15, false, false}},
        {"29 59 ac d1 c0 00 20 00 10", R(60, 1), false, {60, 23, 59, 59, 29, false, true}},
        {"24 59 ac 8c c0 00 20 00 10", R(25, 1), false, {25, 19, 59, 59, 24, false, false}},
        {"24 59 ac 8c c0 00 20 00 10", R(50, 2), false, {25, 19, 59, 59, 24, false, false}},
        {"00 00 80 00 40 00 20 00 10", R(24000, 1001), true, {24, 0, 0, 0, 0, false, false}},
        // Marker bits and the lower 32 bits of the field are not looked at.
        {"15 30 10 08 00 ff df ff ef", R(30, 1), true, {30, 10, 20, 30, 15, false, false}},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.bytes);
        expectLabels(decodeS328MTimecode(packed(row.bytes), row.editRate, row.thirtyFrame), row.expected);
    }
}

TEST(S328MTimeCode, LabelsTheTimeCodeRefusesAreRefused)
{
    typedef Templates::Rational<int> R;
    // Frames label 29 at 25 fps; drop frame at 25 fps; hours 24.
    EXPECT_THROW(decodeS328MTimecode(packed("29 59 ac d1 c0 00 20 00 10"), R(25, 1), true),
                 Exceptions::InvalidValue);
    EXPECT_THROW(decodeS328MTimecode(packed("55 30 90 08 40 00 20 00 10"), R(25, 1), true),
                 Exceptions::InvalidValue);
    EXPECT_THROW(decodeS328MTimecode(packed("00 00 80 12 40 00 20 00 10"), R(25, 1), false),
                 Exceptions::InvalidValue);
    // A field phase at 48 fps, where a label is one frame: the time code
    // refuses it (through an internal check that comes before its own
    // validation, so the class is not pinned here).
    EXPECT_THROW(decodeS328MTimecode(packed("15 b0 90 08 40 00 20 00 10"), R(48, 1), true),
                 Exceptions::BaseException);
}

TEST(S328MTimeCode, RefusesEditRatesWithoutAFrameRate)
{
    S328M_TIME_CODE const code = packed("15 30 90 08 40 00 20 00 10");
    Templates::Rational<int> zero(30);
    zero.den = 0;
    BYTE_FIXTURES_EXPECT_THROW(decodeS328MTimecode(code, zero, true), Exceptions::InvalidValue,
                               "editRate.den != 0: An edit rate with denominator 0 has no frame rate.", (void)0);

    char const* const noRate =
        "frameRate > 0 && frameRate <= 255: The edit rate gives no frame rate of 1 to 255 frames per second.";
    Templates::Rational<int> const refused[] = {Templates::Rational<int>(0, 1), Templates::Rational<int>(-30, 1),
                                                Templates::Rational<int>(30, -1), Templates::Rational<int>(256, 1),
                                                Templates::Rational<int>(2147483647, 1)};
    for (Templates::Rational<int> const& rate : refused)
        BYTE_FIXTURES_EXPECT_THROW(decodeS328MTimecode(code, rate, true), Exceptions::InvalidValue, noRate, (void)0);

    // A negative denominator with a negative numerator is a positive rate.
    Templates::Rational<int> flipped(30);
    flipped.num = -30000;
    flipped.den = -1001;
    EXPECT_EQ(decodeS328MTimecode(code, flipped, true).frameRate(), 30);
    EXPECT_EQ(decodeS328MTimecode(code, Templates::Rational<int>(255, 1), true).frameRate(), 255);
}

TEST(S328MTimeCode, RefusesDigitsThatAreNotDecimal)
{
    // Units nibbles of frames, seconds, minutes and hours above 9.
    char const* const rows[] = {
        "1a 30 90 08 40 00 20 00 10",
        "15 3f 90 08 40 00 20 00 10",
        "15 30 95 08 40 00 20 00 10", // minutes 0x2a
        "15 30 90 07 c0 00 20 00 10", // hours 0x0f
    };
    for (char const* row : rows)
        BYTE_FIXTURES_EXPECT_THROW(decodeS328MTimecode(packed(row), Templates::Rational<int>(30, 1), true),
                                   Exceptions::InvalidFormat,
                                   "units <= 9: A digit of the packed time code is not a decimal digit.", (void)0);
}

TEST(S328MTimeCode, RoundTripsEveryLabel)
{
    struct Mode
    {
        unsigned char rate;
        bool dropFrame;
        bool fieldPhase;
        bool thirtyFrame;
    } const modes[] = {
        {24, false, false, true}, {25, false, false, false}, {30, false, false, true}, {30, true, false, true},
        {50, false, true, false}, {60, false, true, true},   {60, true, true, true},   {30, true, false, false},
    };
    unsigned char const hoursList[] = {0, 1, 9, 10, 19, 20, 23};
    unsigned char const secondsList[] = {0, 1, 9, 10, 31, 59};
    for (Mode const& mode : modes)
    {
        SCOPED_TRACE(int(mode.rate));
        unsigned const labels = mode.rate > 30 ? mode.rate / 2u : mode.rate;
        int failures = 0;
        for (unsigned char h : hoursList)
            for (unsigned char m = 0; m < 60; ++m)
                for (unsigned char s : secondsList)
                    for (unsigned char f = 0; f < labels; ++f)
                    {
                        bool const dropped = mode.dropFrame && s == 0 && m % 10 != 0 && f <= 1;
                        if (dropped)
                            continue;
                        bool const phase = mode.fieldPhase && (f % 2 == 1);
                        Utils::TimeCode const original(mode.rate, h, m, s, f, mode.dropFrame, phase);
                        Utils::TimeCode const back = decodeS328MTimecode(
                            encodeS328MTimecode(original, mode.thirtyFrame), Templates::Rational<int>(mode.rate, 1),
                            mode.thirtyFrame);
                        bool const same = back.hours() == h && back.minutes() == m && back.seconds() == s &&
                                          back.frames() == f && back.fieldPhase() == phase &&
                                          back.dropFrame() == (mode.dropFrame && mode.thirtyFrame);
                        if (!same && ++failures < 5)
                            ADD_FAILURE() << int(h) << ":" << int(m) << ":" << int(s) << ":" << int(f);
                    }
    }
}

TEST(S328MTimeCode, UndefinedTimeCodeIsRefused)
{
    EXPECT_THROW(encodeS328MTimecode(Utils::TimeCode(), true), Exceptions::Assertion);
}
