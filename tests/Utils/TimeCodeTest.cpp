#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Utils/TimeCode.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include <ByteFixtures.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Kavrel;
using Utils::TimeCode;
using Utils::TimeCodeExtended;

namespace
{

using ByteFixtures::messageOf;

std::wstring labels(TimeCode const& tc)
{
    return tc.toString(false, false);
}

} // namespace

TEST(TimeCode, DropFrameCountersAt30)
{
    struct Row
    {
        unsigned char h, m, s, f;
        long long counter;
    };
    Row const rows[] = {
        {0, 0, 59, 29, 1799}, {0, 1, 0, 2, 1800},      {0, 10, 0, 0, 17982},
        {1, 0, 0, 0, 107892}, {0, 9, 59, 29, 17981},   {23, 59, 59, 29, 24 * 107892 - 1},
    };
    for (Row const& r : rows)
    {
        TimeCode fromLabels(30, r.h, r.m, r.s, r.f, true, false);
        EXPECT_EQ(fromLabels.toFrameCounter(), r.counter) << r.counter;
        TimeCode fromCounter(30, r.counter, true);
        EXPECT_EQ(fromCounter.hours(), r.h) << r.counter;
        EXPECT_EQ(fromCounter.minutes(), r.m) << r.counter;
        EXPECT_EQ(fromCounter.seconds(), r.s) << r.counter;
        EXPECT_EQ(fromCounter.frames(), r.f) << r.counter;
        EXPECT_TRUE(fromCounter.dropFrame());
    }
}

TEST(TimeCode, DropFrameCountingRoundTripsEveryFrameOfAnHour)
{
    TimeCode tc(30, 0, 0, 0, 0, true, false);
    for (long long n = 1; n <= 107892; ++n)
    {
        ++tc;
        ASSERT_EQ(tc.toFrameCounter(), n);
        TimeCode relabelled(30, tc.hours(), tc.minutes(), tc.seconds(), tc.frames(), true, false);
        ASSERT_EQ(relabelled.toFrameCounter(), n) << labels(tc).c_str();
    }
    EXPECT_EQ(labels(tc), L"01:00:00:00");
}

TEST(TimeCode, SkippedDropFrameLabelsAreRefused)
{
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(30, 0, 1, 0, 1, true, false); }),
              L"Invalid value of 00:01:00:01 for 30 fps drop frame timecode");
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(30, 0, 1, 0, 0, true, false); }),
              L"Invalid value of 00:01:00:00 for 30 fps drop frame timecode");
    EXPECT_NO_THROW(TimeCode(30, 0, 10, 0, 0, true, false));
    EXPECT_NO_THROW(TimeCode(30, 0, 1, 0, 0, false, false));
}

TEST(TimeCode, DropFrameAt60SkipsTwoLabelPairs)
{
    TimeCode tc(60, 0, 1, 0, 2, true, false);
    EXPECT_EQ(tc.toFrameCounter(), 3600);
    TimeCode back(60, 3600LL, true);
    EXPECT_EQ(back.toString(true, true), L"00:01:00:02.0 (DF)");
    TimeCode last(60, 3599LL, true);
    EXPECT_EQ(last.toString(false, true), L"00:00:59:29.1");
}

TEST(TimeCode, DropFrameOnlyAt30And60)
{
    // SMPTE 12M drops labels only in 29.97 and 59.94 counting; 23.976 counts
    // every label of 24.
    for (unsigned char rate : {24, 25, 48, 50, 120})
    {
        SCOPED_TRACE(int(rate));
        std::wstring const message = L"Drop frame only allowed in 30 or 60 fps timecode and not for " +
                                     std::to_wstring(rate) + L" fps timecode.";
        EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { TimeCode(rate, 0, 0, 0, 0, true, false); }), message);
        EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { TimeCode(rate, 10LL, true); }), message);
        TimeCode parsed(rate, 7LL, false);
        EXPECT_THROW(parsed.setFromString(L"00:01:00:02", rate, true), Exceptions::InvalidValue);
        EXPECT_THROW(parsed.setFromString(L"00:01:00:02 (DF)", rate, false), Exceptions::InvalidValue);
        EXPECT_EQ(parsed.toFrameCounter(), 7);
        TimeCode tc(rate);
        EXPECT_THROW(tc.dropFrame(true), Exceptions::InvalidValue);
        EXPECT_FALSE(tc.dropFrame());
    }
    for (unsigned char rate : {30, 60})
    {
        SCOPED_TRACE(int(rate));
        EXPECT_TRUE(TimeCode(rate, 0, 0, 0, 0, true, false).dropFrame());
        EXPECT_TRUE(TimeCode(rate, 10LL, true).dropFrame());
    }
}

TEST(TimeCode, FieldPhaseAt50)
{
    TimeCode tc(50, 0, 0, 0, 1, false, true);
    EXPECT_EQ(tc.toFrameCounter(), 3);
    EXPECT_EQ(tc.multiplexFactor(), 2);
    TimeCode back(50, 3LL, false);
    EXPECT_EQ(back.frames(), 1);
    EXPECT_TRUE(back.fieldPhase());
    EXPECT_EQ(back.toString(false, true), L"00:00:00:01.1");
    EXPECT_EQ(back.toString(false, false), L"00:00:00:01");
    ++back;
    EXPECT_EQ(back.toString(false, true), L"00:00:00:02.0");
    // The frames label counts pairs: 25 pairs per second.
    EXPECT_NO_THROW(TimeCode(50, 0, 0, 0, 24, false, true));
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(50, 0, 0, 0, 25, false, false); }),
              L"Invalid value of 00:00:00:25 for 50 fps timecode");
}

TEST(TimeCode, FieldPhaseNeedsFiftyOrSixty)
{
    // From the labels as from a setter: a field phase at a rate without
    // pairs of frames is a value the caller gave, not an internal fault.
    for (unsigned char rate : {24, 25, 30, 48, 120})
    {
        SCOPED_TRACE(int(rate));
        EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { TimeCode(rate, 0, 0, 0, 0, false, true); }),
                  L"this -> multiplexFactor () != 1: Field Phase value is only supported for frame rate of 60 or 50.");
    }
    TimeCode tc(25, 0, 0, 0, 3, false, false);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { tc.fieldPhase(true); }),
              L"this -> multiplexFactor () != 1: Field Phase value is only supported for frame rate of 60 or 50.");
    EXPECT_FALSE(tc.fieldPhase());
    EXPECT_EQ(tc.multiplexFactor(), 1);
}

TEST(TimeCode, RangeChecks)
{
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(25, 0, 0, 0, 25, false, false); }),
              L"Invalid value of 00:00:00:25 for 25 fps timecode");
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(25, 24, 0, 0, 0, false, false); }),
              L"Invalid value of 24:00:00:00 for 25 fps timecode");
    EXPECT_THROW(TimeCode(25, 0, 60, 0, 0, false, false), Exceptions::InvalidValue);
    EXPECT_THROW(TimeCode(25, 0, 0, 60, 0, false, false), Exceptions::InvalidValue);
    EXPECT_THROW(TimeCode(25, 200, 0, 0, 0, false, false), Exceptions::InvalidValue);
}

TEST(TimeCode, FrameRateZeroIsRefusedEverywhere)
{
    std::wstring const expected = L"frameRate_ > 0: Invalid frameRate.";
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode tc(0); }), expected);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(0, 0, 0, 0, 0, false, false); }), expected);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCode(0, 5LL, false); }), expected);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([] { TimeCodeExtended tc(0); }), expected);
    TimeCode tc;
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { tc.setFromString(L"00:00:00:00", 0, false); }), expected);
    EXPECT_FALSE(tc.isDefined());
}

TEST(TimeCode, WrapsAtTwentyFourHoursBothWays)
{
    TimeCode dayLater(25, 2160000LL, false);
    EXPECT_EQ(labels(dayLater), L"00:00:00:00");
    EXPECT_EQ(dayLater.toFrameCounter(), 0);
    dayLater.maintainDayOverflowInFrameCounter(true);
    EXPECT_EQ(dayLater.toFrameCounter(), 2160000);

    TimeCode before(25, -1LL, false);
    EXPECT_EQ(labels(before), L"23:59:59:24");
    EXPECT_EQ(before.toFrameCounter(), 2159999);

    TimeCode farBack(25, -3 * 2160000LL - 25, false);
    EXPECT_EQ(labels(farBack), L"23:59:59:00");

    TimeCode df(30, -1LL, true);
    EXPECT_EQ(labels(df), L"23:59:59:29");
    EXPECT_EQ(df.toFrameCounter(), 24 * 107892 - 1);

    TimeCode last(25, 23, 59, 59, 24, false, false);
    ++last;
    EXPECT_EQ(labels(last), L"00:00:00:00");
    EXPECT_EQ(last.toFrameCounter(), 0);
    last.maintainDayOverflowInFrameCounter(true);
    EXPECT_EQ(last.toFrameCounter(), 2160000);
}

TEST(TimeCode, SettersRecount)
{
    TimeCode tc(25, 1, 0, 0, 0, false, false);
    tc.hours(5);
    EXPECT_EQ(tc.toFrameCounter(), 450000);
    TimeCode before = tc++;
    EXPECT_EQ(labels(before), L"05:00:00:00");
    EXPECT_EQ(labels(tc), L"05:00:00:01");
    tc.minutes(2);
    tc.seconds(3);
    tc.frames(4);
    EXPECT_EQ(tc.toFrameCounter(), ((5 * 3600 + 2 * 60 + 3) * 25) + 4);
    EXPECT_THROW(tc.frames(25), Exceptions::InvalidValue);
    EXPECT_EQ(tc.frames(), 4);

    TimeCode df(30, 0, 1, 0, 5, false, false);
    EXPECT_NO_THROW(df.dropFrame(true));
    EXPECT_EQ(df.toFrameCounter(), 1803);
    EXPECT_THROW(df.frames(1), Exceptions::InvalidValue);
    EXPECT_EQ(df.frames(), 5);
    EXPECT_EQ(df.toFrameCounter(), 1803);
}

TEST(TimeCode, UndefinedTimeCode)
{
    TimeCode tc;
    EXPECT_FALSE(tc.isDefined());
    EXPECT_EQ(tc.toString(true, true), L"--:--:--:--");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { tc.hours(); }), L"impl_ -> isDefined_");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { tc.hours(1); }), L"impl_ -> isDefined_");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { ++tc; }), L"impl_ -> isDefined_");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { tc.toFrameCounter(); }), L"isDefined_");
    EXPECT_EQ(tc.multiplexFactor(), 1);
    EXPECT_TRUE(tc == TimeCode());
    EXPECT_FALSE(tc == TimeCode(25));
    EXPECT_THROW((void)(tc < TimeCode(25)), Exceptions::Assertion);

    TimeCode defined(25, 10LL, false);
    defined = tc;
    EXPECT_FALSE(defined.isDefined());
}

TEST(TimeCode, TextForms)
{
    TimeCode df(30, 1, 2, 3, 4, true, false);
    EXPECT_EQ(df.toString(true, true), L"01:02:03:04 (DF)");
    EXPECT_EQ(df.toString(false, true), L"01:02:03:04");
    TimeCode sixty(60, 1, 2, 3, 4, true, true);
    EXPECT_EQ(sixty.toString(true, true), L"01:02:03:04.1 (DF)");
    EXPECT_EQ(TimeCode(25, 1, 2, 3, 4, false, false).toString(true, true), L"01:02:03:04");
}

TEST(TimeCode, Parsing)
{
    TimeCode tc;
    EXPECT_TRUE(tc.setFromString(L"10:00:00:00 (DF)", 30, false));
    EXPECT_TRUE(tc.isDefined());
    EXPECT_TRUE(tc.dropFrame());
    EXPECT_EQ(tc.toFrameCounter(), 10 * 107892);

    EXPECT_TRUE(tc.setFromString(L" 1: 2: 3:4x", 25, false));
    EXPECT_EQ(tc.toString(true, true), L"01:02:03:04");
    EXPECT_FALSE(tc.dropFrame());
    EXPECT_THROW(tc.setFromString(L"01:02:03:04", 25, true), Exceptions::InvalidValue);

    TimeCode keep(25, 7LL, false);
    keep.maintainDayOverflowInFrameCounter(true);
    EXPECT_FALSE(keep.setFromString(L"10:00:00", 30, false));
    EXPECT_FALSE(keep.setFromString(L"aa:00:00:00", 30, false));
    EXPECT_FALSE(keep.setFromString(L"10:00:00:", 30, false));
    EXPECT_FALSE(keep.setFromString(L"10:00:00:01.7", 50, false));
    EXPECT_EQ(keep.frameRate(), 25);
    EXPECT_EQ(keep.toFrameCounter(), 7);
    EXPECT_TRUE(keep.maintainDayOverflowInFrameCounter());

    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { keep.setFromString(L"10:00:00:00.1", 25, false); }),
              L"this -> multiplexFactor () != 1: Field Phase value is only supported for frame rate of 60 or 50.");
    EXPECT_THROW(keep.setFromString(L"300:00:00:00", 25, false), Exceptions::InvalidValue);
    EXPECT_EQ(keep.toFrameCounter(), 7);

    EXPECT_TRUE(keep.setFromString(L"00:00:00:01", 25, false));
    EXPECT_FALSE(keep.maintainDayOverflowInFrameCounter());
}

TEST(TimeCode, ParsingGivesBackWhatToStringWrote)
{
    TimeCode const samples[] = {
        TimeCode(30, 1, 2, 3, 4, true, false), TimeCode(60, 23, 59, 59, 29, true, true),
        TimeCode(50, 0, 0, 0, 1, false, true), TimeCode(50, 0, 0, 0, 1, false, false),
        TimeCode(25, 12, 34, 56, 24, false, false), TimeCode(24, 0, 11, 0, 2, false, false),
    };
    for (TimeCode const& tc : samples)
    {
        TimeCode parsed;
        ASSERT_TRUE(parsed.setFromString(tc.toString(true, true), tc.frameRate(), false));
        EXPECT_EQ(parsed.toString(true, true), tc.toString(true, true));
        EXPECT_EQ(parsed.toFrameCounter(), tc.toFrameCounter());
        EXPECT_EQ(parsed.fieldPhase(), tc.fieldPhase());
    }
}

TEST(TimeCode, Comparison)
{
    TimeCode a(25, 1, 2, 3, 4, false, false);
    TimeCode b(30, 1, 2, 3, 4, false, false);
    EXPECT_TRUE(a == b);
    TimeCode c(50, 1, 2, 3, 4, false, true);
    TimeCode d(50, 1, 2, 3, 4, false, false);
    EXPECT_TRUE(c == d);
    EXPECT_FALSE(TimeCode(30, 1, 2, 3, 4, true, false) == b);
    EXPECT_TRUE(TimeCode(25, 1, 2, 3, 3, false, false) < a);
    EXPECT_TRUE(TimeCode(25, 0, 59, 59, 24, false, false) < a);
    EXPECT_FALSE(a < b);

    TimeCodeExtended::BinaryGroups groups;
    TimeCodeExtended e(50, 1, 2, 3, 4, false, groups, false, true);
    TimeCodeExtended f(50, 1, 2, 3, 4, false, groups, false, false);
    EXPECT_FALSE(e == f);
    EXPECT_TRUE(static_cast<TimeCode const&>(e) == static_cast<TimeCode const&>(f));
    TimeCodeExtended g(f);
    EXPECT_TRUE(g == f);
    g.colorFrame(true);
    EXPECT_FALSE(g == f);
    g.colorFrame(false);
    groups.binaryGroups[7] = 0x0F;
    g.binaryGroups(groups);
    EXPECT_FALSE(g == f);
    EXPECT_TRUE(TimeCodeExtended() == TimeCodeExtended());
}

TEST(TimeCode, ExtendedKeepsItsOwnData)
{
    TimeCodeExtended::BinaryGroups groups;
    for (unsigned char i = 0; i < 3; ++i)
        groups.binaryGroupFlags[i] = i;
    for (unsigned char i = 0; i < 8; ++i)
        groups.binaryGroups[i] = static_cast<unsigned char>(i + 1);
    TimeCodeExtended tc(50, 101LL, false, groups, true, false);
    // The field phase comes from the counter.
    EXPECT_TRUE(tc.fieldPhase());
    EXPECT_EQ(tc.frames(), 0);
    EXPECT_EQ(tc.seconds(), 2);
    EXPECT_TRUE(tc.colorFrame());
    EXPECT_TRUE(tc.binaryGroups() == groups);

    TimeCodeExtended copy;
    copy = tc;
    ++tc;
    tc.colorFrame(false);
    EXPECT_EQ(copy.toFrameCounter(), 101);
    EXPECT_TRUE(copy.colorFrame());
    EXPECT_EQ(tc.toFrameCounter(), 102);

    TimeCodeExtended undefined;
    EXPECT_FALSE(undefined.isDefined());
    EXPECT_FALSE(undefined.colorFrame());
    EXPECT_TRUE(undefined.binaryGroups() == TimeCodeExtended::BinaryGroups());
}
