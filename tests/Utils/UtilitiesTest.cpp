#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Platform/Time.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/Calendar.h>
#include <Kavrel/Utils/Deleters.h>
#include <Kavrel/Utils/MapOperations.h>
#include <Kavrel/Utils/StreamOperators.h>
#include <Kavrel/Utils/StringConversion.h>
#include <Kavrel/Utils/Test/DeterministicScope.h>
#include <Kavrel/Utils/Time.h>
#include <Kavrel/Utils/TimeCode.h>

#include "Utils/CalendarCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Kavrel;

namespace
{

std::wstring environment(wchar_t const* name)
{
    std::wstring value = L"<unset>";
    Platform::getenv(name, value);
    return value;
}

} // namespace

TEST(Calendar, ModifiedJulianDates)
{
    struct Row
    {
        int yearsSince1900;
        int dayOfYear;
        unsigned expected;
    };
    Row const rows[] = {
        {126, 352, 61393}, // 2026-12-19
        {100, 0, 51544},   // 2000-01-01
        {1, 0, 15385},     // 1901-01-01
        {70, 0, 40587},    // 1970-01-01
        {199, 364, 88068}, // 2099-12-31
        {201, 0, 88434},   // 2101-01-01: 2100 is no leap year
    };
    for (Row const& r : rows)
        EXPECT_EQ(Utils::Calendar::modifiedJulianDate(r.yearsSince1900, r.dayOfYear), r.expected)
            << r.yearsSince1900 << " " << r.dayOfYear;
}

TEST(Calendar, TodayFromTheClock)
{
    unsigned const before = static_cast<unsigned>(std::time(nullptr) / 86400 + 40587);
    unsigned const mjd = Utils::Calendar::getModifiedJulianDate();
    unsigned const after = static_cast<unsigned>(std::time(nullptr) / 86400 + 40587);
    EXPECT_TRUE(mjd == before || mjd == after) << mjd;
}

TEST(Calendar, TimeZoneCodes)
{
    struct Row
    {
        int minutesWest;
        unsigned char code;
    };
    Row const rows[] = {
        {0, 0x00},     {-60, 0x25},   {60, 0x01},   {345, 0x39},  {210, 0x0D},  {-765, 0x32}, {-30, 0x3F},
        {720, 0x12},   {-780, 0x13},  {390, 0x1A},  {-360, 0x20}, {-690, 0x2A}, {-330, 0x3A}, {600, 0x10},
        {100000, 0x39},
    };
    for (Row const& r : rows)
        EXPECT_EQ(Utils::Calendar::timeZoneCode(r.minutesWest), r.code) << r.minutesWest;
    EXPECT_EQ(Utils::Calendar::getTimeZone(), Utils::Calendar::timeZoneCode(Platform::getTimezone()));
}

TEST(Time, SecondsToEditUnits)
{
    typedef Templates::Rational<long long> Seconds;
    typedef Templates::Rational<int> Rate;
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(-1), Rate(25)), -1);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(-2, 2), Rate(25)), -1);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(10), Rate(30000, 1001)), 299);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(-3, 2), Rate(25)), -37);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(0), Rate(25)), 0);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(3600), Rate(48000)), 172800000);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Templates::Rational<int>(7, 2), Rate(30000, 1001)), 104);
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Templates::Rational<int>(-2, 2), Rate(50)), -1);
    // Products beyond 64 bits are formed exactly.
    EXPECT_EQ(Utils::Time::convertSecondsToEditUnit(Seconds(5000000000000000000ll, 3), Rate(2)),
              3333333333333333333ll);
    EXPECT_THROW(Utils::Time::convertSecondsToEditUnit(Seconds(4000000000000000000ll), Rate(1000)),
                 Exceptions::InvalidValue);
}

TEST(MapOperations, ForceInsertReplaces)
{
    std::map<int, std::string> map;
    Utils::MapOperations::forceInsert(map, 1, std::string("one"));
    Utils::MapOperations::forceInsert(map, 2, std::string("two"));
    Utils::MapOperations::forceInsert(map, 1, std::string("uno"));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[1], "uno");
    std::multimap<int, int> multi;
    Utils::MapOperations::forceInsert(multi, 5, 1);
    Utils::MapOperations::forceInsert(multi, 5, 2);
    EXPECT_EQ(multi.count(5), 1u);
    EXPECT_EQ(multi.find(5)->second, 2);
}

// A caller may hand back the very key or value a lookup gave it: the
// replaced entry must not be read after it is gone.
TEST(MapOperations, ForceInsertTakesKeyAndValueFromTheReplacedEntry)
{
    std::map<std::string, std::string> map;
    map["a long key that lives on the heap"] = "a long value that lives on the heap too";
    map["b"] = "bee";
    std::map<std::string, std::string>::iterator const entry = map.begin();
    Utils::MapOperations::forceInsert(map, entry->first, entry->second);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map["a long key that lives on the heap"], "a long value that lives on the heap too");
    Utils::MapOperations::forceInsert(map, std::string("b"), map.begin()->second);
    EXPECT_EQ(map["b"], "a long value that lives on the heap too");
    Utils::MapOperations::forceInsert(map, map.find("b")->first, std::string("bee"));
    EXPECT_EQ(map["b"], "bee");
    EXPECT_EQ(map.size(), 2u);
}

TEST(MapOperations, FindOrNullGivesTheMappedValue)
{
    std::map<int, std::string> map{{1, "one"}, {3, "three"}};
    std::string* found = Utils::MapOperations::findOrNull(map, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &map.find(3)->second);
    *found = "drei";
    EXPECT_EQ(map[3], "drei");
    EXPECT_EQ(Utils::MapOperations::findOrNull(map, 2), nullptr);

    std::map<int, std::string> const& constant = map;
    std::string const* constFound = Utils::MapOperations::findOrNull(constant, 1);
    ASSERT_NE(constFound, nullptr);
    EXPECT_EQ(*constFound, "one");
    EXPECT_EQ(Utils::MapOperations::findOrNull(constant, 4), nullptr);

    // A mapped pointer comes back as a pointer to the pointer: a null mapped
    // value is told apart from a missing key.
    std::map<int, int*> pointers{{1, nullptr}};
    int** slot = Utils::MapOperations::findOrNull(pointers, 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(Utils::MapOperations::findOrNull(pointers, 2), nullptr);
}

namespace
{
struct Counted
{
    explicit Counted(int& deaths) : deaths_(deaths) {}
    ~Counted() { ++deaths_; }
    int& deaths_;
};
} // namespace

TEST(Deleters, DeleteOwnedPointers)
{
    int deaths = 0;
    std::list<Counted*> list{new Counted(deaths), new Counted(deaths)};
    std::for_each(list.begin(), list.end(), Utils::deleter<Counted>());
    EXPECT_EQ(deaths, 2);
    std::map<int, Counted*> map{{1, new Counted(deaths)}, {2, new Counted(deaths)}, {3, new Counted(deaths)}};
    std::for_each(map.begin(), map.end(), Utils::secondDeleter<Counted>());
    EXPECT_EQ(deaths, 5);
}

TEST(StreamOperators, Printers)
{
    std::ostringstream key;
    key << KLV::fillItemKey();
    EXPECT_EQ(key.str(), "06.0e.2b.34.01.01.01.01.03.01.02.10.01.00.00.00");

    unsigned char const labelBytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01,
                                          0x0D, 0x01, 0x03, 0x01, 0x02, 0x01, 0x01, 0x01};
    std::ostringstream label;
    label << Types::UniversalLabel(labelBytes);
    EXPECT_EQ(label.str(), "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01");

    unsigned char umidBytes[32] = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0D, 0x12, 0x13};
    umidBytes[31] = 0xAB;
    std::ostringstream umid;
    umid << Types::UMID32(umidBytes);
    EXPECT_EQ(umid.str(), "06.0a.2b.34.01.01.01.05.01.01.0d.12.13.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00."
                          "00.00.ab");

    std::ostringstream rational;
    rational << Types::Rational(30000, 1001) << " " << std::hex << Types::Rational(-1, 16);
    EXPECT_EQ(rational.str(), "30000/1001 ffffffff/10");

    std::ostringstream timeCode;
    timeCode << Utils::TimeCode(30, 1, 2, 3, 4, true, false) << " " << Utils::TimeCode();
    EXPECT_EQ(timeCode.str(), "01:02:03:04 (DF) --:--:--:--");
}

TEST(StringConversion, Forwarders)
{
    EXPECT_EQ(Utils::wstringToString(L"abc"), "abc");
    EXPECT_EQ(Utils::wstringToString(std::wstring(L"\u00e9")), "\xc3\xa9");
    EXPECT_EQ(Utils::stringToWstring("abc"), L"abc");
    EXPECT_EQ(Utils::stringToWstring(std::string("xyz")), L"xyz");
}

TEST(DeterministicScope, SwitchesTheModeOnAndOff)
{
    {
        Utils::Test::DeterministicScope scope;
        EXPECT_EQ(environment(L"deterministic_uids"), L"true");
        EXPECT_EQ(environment(L"KAVREL_PLATFORM_NAME"), L"win32");
        EXPECT_EQ(Platform::platformName(), L"win32");
    }
    EXPECT_EQ(environment(L"deterministic_uids"), L"false");
    EXPECT_EQ(environment(L"KAVREL_PLATFORM_NAME"), L"");
    EXPECT_EQ(Platform::platformName(), Platform::realPlatformName());
}
