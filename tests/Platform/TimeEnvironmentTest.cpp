/*
 * Tests the time and environment functions against the C library, with process-wide state changed
 * for one scope at a time. ScopedZone and ScopedEnv set a variable on construction and put the old
 * value back at the end of the block, so the cases do not affect each other. Zone and environment
 * belong to the whole process, so these tests must not run in parallel threads.
 */
#include <Kavrel/Exceptions/OSError.h>
#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Platform/Time.h>

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <sys/utsname.h>
#include <time.h>

using namespace Kavrel;
using PlatformTestSupport::ScopedEnv;

namespace
{

/// Sets TZ for a scope and makes the C library read it, then restores.
class ScopedZone
{
public:
    // env_ is already built when the body runs, so tzset reads the new TZ.
    explicit ScopedZone(char const* zone) : env_("TZ", zone) { Platform::tzset(); }

private:
    // Destroyed after env_ has put the old value back: reads it again.
    struct Reread
    {
        // Members are destroyed in reverse order of declaration, so reread_ must stay declared
        // before env_. Swapped, the C library would keep the zone of the test.
        ~Reread() { ::tzset(); }
    } reread_;
    ScopedEnv env_;
};

} // namespace

TEST(PlatformTime, TimezoneIsTheStandardOffsetInMinutesWest)
{
    struct Case
    {
        char const* zone;
        int minutes;
    };
    // A POSIX zone string counts hours west of Greenwich as positive, like the result: 3:30 gives
    // 3 * 60 + 30 = 210, and -1 gives -60. The daylight saving rules of the CET case must not
    // change its -60.
    Case const cases[] = {
        {"UTC0", 0},
        {"EST5", 300},
        {"<+01>-1", -60},
        {"<-0330>3:30", 210},
        {"<+0130>-1:30", -90},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60},
        {"<+0545>-5:45", -345},
    };
    for (Case const& c : cases)
    {
        ScopedZone zone(c.zone);
        EXPECT_EQ(c.minutes, Platform::getTimezone()) << c.zone;
    }
}

TEST(PlatformTime, TimezoneIgnoresDaylightSavingInForce)
{
    // Daylight saving from the first to the last moment of every year.
    ScopedZone zone("XST3:30XDT,J1/0,J365/25");
    // Without daylight saving in force the next check would prove nothing. The standard offset is
    // 3:30, or 210 minutes, the one in force an hour less, 150.
    ASSERT_GT(Platform::localtime().daylightSaving, 0);
    EXPECT_EQ(210, Platform::getTimezone());
}

TEST(PlatformTime, TimeFromTmCopiesEveryField)
{
    std::tm broken = std::tm();
    broken.tm_sec = 60;
    broken.tm_min = 59;
    broken.tm_hour = 23;
    broken.tm_mday = 31;
    broken.tm_mon = 11;
    broken.tm_year = 103;
    broken.tm_isdst = -1;
    // 31 December 2003 is day 364 counted from 0, so 365 shows that the value is copied and not
    // worked out from the date.
    broken.tm_yday = 365;
    Platform::TimeRecord r = Platform::timeFromTm(&broken, 999);
    EXPECT_EQ(999, r.milliseconds);
    EXPECT_EQ(60, r.second);
    EXPECT_EQ(59, r.minute);
    EXPECT_EQ(23, r.hour);
    EXPECT_EQ(31, r.day);
    EXPECT_EQ(11, r.month);
    EXPECT_EQ(103, r.year);
    EXPECT_EQ(-1, r.daylightSaving);
    EXPECT_EQ(365, r.dayOfYear);
}

TEST(PlatformTime, ClockGivesWholeSecondsInTheRightZone)
{
    ScopedZone zone("<+05>-5");
    std::time_t before = std::time(nullptr);
    Platform::TimeRecord utc = Platform::utctime();
    Platform::TimeRecord local = Platform::localtime();
    std::time_t after = std::time(nullptr);
    EXPECT_EQ(0, utc.milliseconds);
    EXPECT_EQ(0, local.milliseconds);

    std::tm u = std::tm();
    u.tm_sec = utc.second;
    u.tm_min = utc.minute;
    u.tm_hour = utc.hour;
    u.tm_mday = utc.day;
    u.tm_mon = utc.month;
    u.tm_year = utc.year;
    // timegm reads the fields as UTC and fills in tm_yday itself, so the day of the year below is
    // checked against a second source.
    std::time_t t = ::timegm(&u);
    EXPECT_LE(before, t);
    EXPECT_GE(after, t);
    EXPECT_EQ(utc.dayOfYear, u.tm_yday);

    int utcMinutes = utc.hour * 60 + utc.minute;
    int localMinutes = local.hour * 60 + local.minute;
    // Brings the difference into 0 to 1439 even when the local day is already the next one: 22:00
    // UTC is 1320, 03:00 local is 180, and -1140 + 1440 = 300.
    int shift = ((localMinutes - utcMinutes) % 1440 + 1440) % 1440;
    // Five hours ahead, give or take a minute that turned between the calls.
    EXPECT_NEAR(300, shift, 1);
}

TEST(PlatformTime, SleepWaitsAtLeastTheTimeAsked)
{
    auto start = std::chrono::steady_clock::now();
    Platform::sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    Platform::sleep(0);
}

TEST(PlatformEnvironment, GetAndSetVariables)
{
    ScopedEnv clear("KAVREL_TEST_VARIABLE", nullptr);
    // The marker shows that a failed getenv leaves the caller's string alone.
    std::wstring value = L"untouched";
    EXPECT_FALSE(Platform::getenv(L"KAVREL_TEST_VARIABLE", value));
    EXPECT_EQ(L"untouched", value);

    EXPECT_EQ(0, Platform::setenv(L"KAVREL_TEST_VARIABLE", L"first"));
    EXPECT_EQ(0, Platform::setenv(L"KAVREL_TEST_VARIABLE", L"second"));
    EXPECT_TRUE(Platform::getenv(L"KAVREL_TEST_VARIABLE", value));
    EXPECT_EQ(L"second", value);

    // An empty value still counts as defined: getenv returns true and empties the string.
    EXPECT_EQ(0, Platform::setenv(L"KAVREL_TEST_VARIABLE", L""));
    EXPECT_TRUE(Platform::getenv(L"KAVREL_TEST_VARIABLE", value));
    EXPECT_EQ(L"", value);

    EXPECT_EQ(-1, Platform::setenv(L"KAVREL=BAD", L"x"));
    EXPECT_EQ(-1, Platform::setenv(L"", L"x"));
}

TEST(PlatformEnvironment, TempDirPrefersTmpOverTemp)
{
    struct Case
    {
        char const* tmp;
        char const* temp;
        wchar_t const* expected; // null: none defined
    };
    Case const cases[] = {
        {"/from/tmp", "/from/temp", L"/from/tmp"},
        {nullptr, "/from/temp", L"/from/temp"},
        {"/from/tmp", nullptr, L"/from/tmp"},
        {nullptr, nullptr, nullptr},
    };
    for (Case const& c : cases)
    {
        // Both variables are controlled in each round, null ones too, so that a TMP of the caller
        // cannot decide the case.
        ScopedEnv tmp("TMP", c.tmp);
        ScopedEnv temp("TEMP", c.temp);
        std::wstring dir = L"untouched";
        if (c.expected)
        {
            EXPECT_TRUE(Platform::tempDir(dir));
            EXPECT_EQ(c.expected, dir);
            EXPECT_EQ(c.expected, Platform::tempDir());
            continue;
        }
        EXPECT_FALSE(Platform::tempDir(dir));
        EXPECT_EQ(L"untouched", dir);
        // The overload without an argument cannot return false and throws instead.
        try
        {
            Platform::tempDir();
            ADD_FAILURE() << "no exception without TMP and TEMP";
        }
        catch (Exceptions::OSError const& e)
        {
            EXPECT_STREQ(L"No temporary directory defined in the system", e.message());
        }
    }
}

TEST(PlatformEnvironment, PlatformNameFallsBackToTheRunningSystem)
{
    struct utsname system;
    ASSERT_EQ(0, ::uname(&system));
    std::wstring real(system.sysname, system.sysname + std::char_traits<char>::length(system.sysname));
    EXPECT_EQ(real, Platform::realPlatformName());
    {
        // Set but empty counts as not set.
        ScopedEnv name("KAVREL_PLATFORM_NAME", "");
        EXPECT_EQ(real, Platform::platformName());
    }
    {
        ScopedEnv name("KAVREL_PLATFORM_NAME", nullptr);
        EXPECT_EQ(real, Platform::platformName());
    }
    {
        ScopedEnv name("KAVREL_PLATFORM_NAME", "Test Platform");
        EXPECT_EQ(L"Test Platform", Platform::platformName());
    }
}
