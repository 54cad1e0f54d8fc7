#include <Kavrel/Utils/Calendar.h>

#include <Kavrel/Platform/Time.h>

#include "Utils/CalendarCodes.h"

namespace Kavrel
{
namespace Utils
{
namespace Calendar
{

namespace
{

// Days from 1 January of year 0 of the proleptic Gregorian calendar to
// 1 January of the given year.
long long daysBeforeYear(long long year)
{
    long long const y = year - 1;
    return year * 365 + (y >= 0 ? y / 4 - y / 100 + y / 400 + 1 : 0);
}

struct ZoneCode
{
    int minutesWest;
    unsigned char code;
};

ZoneCode const ZONE_CODES[] = {
    {0, 0x00},    {60, 0x01},   {120, 0x02},  {180, 0x03},  {240, 0x04},  {300, 0x05},  {360, 0x06},
    {420, 0x07},  {480, 0x08},  {540, 0x09},  {30, 0x0A},   {90, 0x0B},   {150, 0x0C},  {210, 0x0D},
    {270, 0x0E},  {330, 0x0F},  {600, 0x10},  {660, 0x11},  {720, 0x12},  {-780, 0x13}, {-720, 0x14},
    {-660, 0x15}, {-600, 0x16}, {-540, 0x17}, {-480, 0x18}, {-420, 0x19}, {390, 0x1A},  {450, 0x1B},
    {510, 0x1C},  {570, 0x1D},  {630, 0x1E},  {690, 0x1F},  {-360, 0x20}, {-300, 0x21}, {-240, 0x22},
    {-180, 0x23}, {-120, 0x24}, {-60, 0x25},  {-690, 0x2A}, {-630, 0x2B}, {-570, 0x2C}, {-510, 0x2D},
    {-450, 0x2E}, {-390, 0x2F}, {-765, 0x32}, {-330, 0x3A}, {-270, 0x3B}, {-210, 0x3C}, {-150, 0x3D},
    {-90, 0x3E},  {-30, 0x3F},
};

unsigned char const UNKNOWN_ZONE = 0x39;

} // namespace

Platform::UInt32 modifiedJulianDate(int yearsSince1900, int dayOfYear)
{
    // Counted on the Gregorian calendar, which agrees with the every-fourth-
    // year rule from 1901 to 2099 and stays right after 2099. Day 0 of the
    // Modified Julian Date is 17 November 1858.
    long long const mjdOf1January1900 = 15020;
    long long const days =
        daysBeforeYear(1900ll + yearsSince1900) - daysBeforeYear(1900) + mjdOf1January1900 + dayOfYear;
    return static_cast<Platform::UInt32>(days);
}

unsigned char timeZoneCode(int minutesWest)
{
    for (ZoneCode const& zone : ZONE_CODES)
        if (zone.minutesWest == minutesWest)
            return zone.code;
    return UNKNOWN_ZONE;
}

Platform::UInt32 getModifiedJulianDate()
{
    Platform::TimeRecord const now = Platform::utctime();
    return modifiedJulianDate(now.year, now.dayOfYear);
}

unsigned char getTimeZone()
{
    return timeZoneCode(Platform::getTimezone());
}

} // namespace Calendar
} // namespace Utils
} // namespace Kavrel
