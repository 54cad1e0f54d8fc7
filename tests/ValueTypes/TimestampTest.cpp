/*
 * Checks an eight-byte timestamp: a big-endian year, then one byte each for month, day, hour,
 * minute, second and a count of 4 ms steps. Values built from numbers or from text are held to
 * upper bounds, while values read from the wire are taken as they are. Text that cannot be parsed
 * gives false, whereas parsed text with a number out of range throws, and in both cases the old
 * value must survive.
 */
#include "ValueTypesSupport.h"

#include <Kavrel/Types/Timestamp.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

typedef unsigned char U8;

// Both builders pass seven arguments, so the type of the last one selects the constructor. An
// unsigned char means 4 ms steps; a bare int literal would fit neither overload better.
Types::Timestamp quarter(unsigned short year, U8 month, U8 day, U8 hour, U8 minute, U8 second, U8 mSec4)
{
    return Types::Timestamp(year, month, day, hour, minute, second, mSec4);
}

// The unsigned short at the end selects the constructor that takes milliseconds, and it is wide
// enough to carry the refused value 1000.
Types::Timestamp milli(unsigned short year, U8 month, U8 day, U8 hour, U8 minute, U8 second,
                       unsigned short milliSecond)
{
    return Types::Timestamp(year, month, day, hour, minute, second, milliSecond);
}

// Returns the message of an InvalidValue and lets other exceptions through. The callback is a
// plain function pointer, so each row builds its value without captures.
std::wstring rangeMessage(void (*build)())
{
    try
    {
        build();
    }
    catch (Exceptions::InvalidValue const& e)
    {
        return e.message();
    }
    return L"(no exception)";
}

} // namespace

TEST(Timestamp, WireBytesAreTheFieldsInOrder)
{
    EXPECT_EQ(Bytes({0x07, 0xD3, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00}), serialized(quarter(2003, 1, 1, 1, 0, 0, 0)));
    Types::Timestamp const t = quarter(2010, 12, 31, 23, 59, 59, 249);
    // 2010 is 0x07DA, and the last byte F9 is 249, the highest step count allowed. 249 * 4 gives
    // the 996 ms expected below.
    EXPECT_EQ(Bytes({0x07, 0xDA, 0x0C, 0x1F, 0x17, 0x3B, 0x3B, 0xF9}), serialized(t));
    EXPECT_EQ(2010, t.year());
    EXPECT_EQ(12, t.month());
    EXPECT_EQ(31, t.day());
    EXPECT_EQ(23, t.hour());
    EXPECT_EQ(59, t.minute());
    EXPECT_EQ(59, t.second());
    EXPECT_EQ(249, t.mSec4());
    EXPECT_EQ(996, t.milliSecond());
}

TEST(Timestamp, MillisecondsAreStoredAsQuarters)
{
    // 999 / 4 is 249 with the remainder dropped, so the value reads back as 996 and not 999. In
    // the same way 7 ms becomes step 1.
    Types::Timestamp const t = milli(2003, 1, 1, 1, 0, 0, 999);
    EXPECT_EQ(249, t.mSec4());
    EXPECT_EQ(996, t.milliSecond());
    EXPECT_EQ(1, milli(2003, 1, 1, 1, 0, 0, 7).mSec4());
}

TEST(Timestamp, RangeChecksReportTheFirstBadFieldInTheirOrder)
{
    struct Row
    {
        void (*build)();
        wchar_t const* message;
    };
    // Rows with two bad fields show the order: a wrong hour or second is reported before a wrong
    // month, so the time is checked ahead of the date.
    Row const rows[] = {
        {[]() { milli(2003, 1, 1, 1, 0, 0, 1000); },
         L"milliSecond < 1000: Invalid Time: Millisecond must be smaller than 1000"},
        {[]() { quarter(2003, 1, 1, 1, 0, 0, 250); },
         L"mSec4 < 250: Invalid Time: Millisecond must be smaller than 250"},
        {[]() { quarter(2003, 1, 1, 1, 0, 60, 0); }, L"second < 60: Invalid Time: Second must be smaller than 60"},
        {[]() { quarter(2003, 1, 1, 1, 60, 0, 0); }, L"minute < 60: Invalid Time: Minute must be smaller than 60"},
        {[]() { quarter(2003, 1, 1, 24, 0, 0, 0); }, L"hour < 24: Invalid Time: Hour must be smaller than 24"},
        {[]() { quarter(2003, 1, 32, 1, 0, 0, 0); }, L"day < 32: Invalid Date: Day must be smaller than 32"},
        {[]() { milli(2003, 13, 1, 1, 0, 0, 0); }, L"month < 13: Invalid Date: Month must be smaller than 13"},
        {[]() { quarter(2003, 13, 1, 24, 0, 0, 0); }, L"hour < 24: Invalid Time: Hour must be smaller than 24"},
        {[]() { quarter(2003, 13, 1, 1, 0, 60, 0); }, L"second < 60: Invalid Time: Second must be smaller than 60"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(std::wstring(row.message), rangeMessage(row.build));
}

TEST(Timestamp, OnlyUpperBoundsAreEnforced)
{
    // Month 0 and day 0 pass, and so does 31 February, because the day is not compared with the
    // month.
    EXPECT_EQ(Bytes(8, 0), serialized(quarter(0, 0, 0, 0, 0, 0, 0)));
    EXPECT_NO_THROW(quarter(2003, 2, 31, 0, 0, 0, 0));
    EXPECT_NO_THROW(milli(2003, 0, 0, 0, 0, 0, 0));
}

TEST(Timestamp, ReadBytesAreKeptUnchecked)
{
    Bytes const bytes(8, 0xFF);
    std::unique_ptr<Types::Timestamp> t = read<Types::Timestamp>(bytes);
    EXPECT_EQ(65535, t->year());
    EXPECT_EQ(255, t->month());
    // 255 steps are 1020 ms, more than a second. A reader of wire data therefore has to expect
    // fields outside the ranges that the constructors enforce.
    EXPECT_EQ(1020, t->milliSecond());
    EXPECT_EQ(bytes, serialized(*t));
    EXPECT_EQ(bytes, serialized(*t->clone()));
}

TEST(Timestamp, ReadingTakesExactlyEightBytes)
{
    Bytes const bytes = {0x07, 0xD3, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0xEE};
    WireValue wire(bytes);
    Types::Timestamp t(wire.value);
    // The ninth byte must stay in the source for whatever follows.
    EXPECT_EQ(1u, wire.value.remaining());
    Bytes const shortBytes = {0x07, 0xD3, 0x01};
    WireValue shortWire(shortBytes);
    try
    {
        Types::Timestamp bad(shortWire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(3u, e.readDataLength());
    }
}

TEST(Timestamp, OrdersByTime)
{
    // Each later field of the left value is larger or equal, so the year has to be compared first.
    EXPECT_TRUE(quarter(2009, 12, 31, 23, 59, 59, 0) < quarter(2010, 1, 1, 0, 0, 0, 0));
    EXPECT_FALSE(quarter(2010, 1, 1, 0, 0, 0, 0) < quarter(2009, 12, 31, 23, 59, 59, 0));
    // The year's high byte decides before its low byte.
    EXPECT_TRUE(quarter(255, 12, 1, 0, 0, 0, 0) < quarter(256, 1, 1, 0, 0, 0, 0));
    // 7 ms is stored as step 1, so the two values are identical.
    EXPECT_TRUE(quarter(2003, 1, 1, 1, 0, 0, 1) == milli(2003, 1, 1, 1, 0, 0, 7));
    EXPECT_FALSE(quarter(2003, 1, 1, 1, 0, 0, 1) == quarter(2003, 1, 1, 1, 0, 0, 2));
}

TEST(Timestamp, ParsesTextWithAnySeparators)
{
    Types::Timestamp const expected = quarter(2003, 1, 1, 1, 0, 0, 0);
    // The texts vary the separators and drop leading zeros, and the last one has words after the
    // seventh number, which are ignored.
    for (wchar_t const* text : {L"2003-01-01 01:00:00.000", L"2003/1/1 1:0:0.0", L"2003|01|01|01|00|00|000",
                                L"2003\\1,1;1:0 0.0 trailing words"})
    {
        // Each field starts out different from the expected one, so a field that parsing skipped
        // would show up.
        Types::Timestamp t = quarter(1999, 5, 5, 5, 5, 5, 5);
        EXPECT_TRUE(t.setFromString(text));
        EXPECT_TRUE(t == expected);
    }
}

TEST(Timestamp, TheLastFieldCountsQuarterMilliseconds)
{
    Types::Timestamp t = quarter(0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(t.setFromString(L"2012-06-30 12:30:00.100"));
    // The digits after the dot are taken as the step count itself: .100 means 100 steps, which is
    // 400 ms and not 100 ms.
    EXPECT_EQ(100, t.mSec4());
    EXPECT_EQ(400, t.milliSecond());
    ASSERT_TRUE(t.setFromString(L"2012-06-30 12:30:00.249"));
    EXPECT_EQ(249, t.mSec4());
}

TEST(Timestamp, TextThatIsNotATimestampChangesNothing)
{
    Types::Timestamp const original = quarter(1999, 5, 5, 5, 5, 5, 5);
    // In order: the last number is missing, the text is empty, two separators stand together, a
    // letter replaces a number, nothing follows the dot, and the year exceeds 16 bits.
    for (wchar_t const* text : {L"2003-01-01 01:00:00", L"", L"2003--01 01:00:00.0", L"2003-x-01 01:00:00.0",
                                L"2003-01-01 01:00:00.", L"65536-01-01 01:00:00.0"})
    {
        Types::Timestamp t(original);
        EXPECT_FALSE(t.setFromString(text)) << text;
        EXPECT_TRUE(t == original) << text;
    }
    Types::Timestamp t(original);
    // 65535 is the largest year that fits, one below the refused 65536.
    EXPECT_TRUE(t.setFromString(L"65535-01-01 01:00:00.0"));
    EXPECT_EQ(65535, t.year());
}

TEST(Timestamp, TextOutOfRangeThrowsAndChangesNothing)
{
    Types::Timestamp const original = quarter(1999, 5, 5, 5, 5, 5, 5);
    struct Row
    {
        wchar_t const* text;
        wchar_t const* message;
    };
    // The hour 256 would become 0 if it were cut to one byte, and would then pass, so the range
    // check must see the full number. The limit of 250 applies to steps, not milliseconds.
    Row const rows[] = {
        {L"2003-01-01 01:00:00.250", L"mSec4 < 250: Invalid Time: Millisecond must be smaller than 250"},
        {L"2003-01-01 256:00:00.0", L"hour < 24: Invalid Time: Hour must be smaller than 24"},
        {L"2003-300-01 01:00:00.0", L"month < 13: Invalid Date: Month must be smaller than 13"},
    };
    for (Row const& row : rows)
    {
        Types::Timestamp t(original);
        try
        {
            t.setFromString(row.text);
            ADD_FAILURE() << "no exception";
        }
        catch (Exceptions::InvalidValue const& e)
        {
            EXPECT_EQ(std::wstring(row.message), e.message());
        }
        // Runs after the throw, so no field may be stored before all of them have passed their
        // checks.
        EXPECT_TRUE(t == original);
    }
}
