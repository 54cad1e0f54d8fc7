#ifndef KAVREL_PROTECTED_UTILS_CALENDARCODES_H
#define KAVREL_PROTECTED_UTILS_CALENDARCODES_H

// The clock-free halves of Utils::Calendar, so that the codes of any date
// and zone can be checked.

#include <Kavrel/Platform/Types.h>

namespace Kavrel
{
namespace Utils
{
namespace Calendar
{

/// The Modified Julian Date of a day given as years since 1900 and day of
/// the year (0 for 1 January).
Platform::UInt32 modifiedJulianDate(int yearsSince1900, int dayOfYear);

/// The time-zone code of an offset in minutes west of UTC.
unsigned char timeZoneCode(int minutesWest);

} // namespace Calendar
} // namespace Utils
} // namespace Kavrel

#endif
