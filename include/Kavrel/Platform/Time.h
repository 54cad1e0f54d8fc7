#ifndef KAVREL_PLATFORM_TIME_H
#define KAVREL_PLATFORM_TIME_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Types.h>

#include <ctime>

namespace Kavrel
{
namespace Platform
{

/// Broken-down time as the platform clock gives it.
struct TimeRecord
{
    Int32 milliseconds;   ///< 0 from utctime() and localtime()
    Int32 second;         ///< 0-60
    Int32 minute;         ///< 0-59
    Int32 hour;           ///< 0-23
    Int32 day;            ///< day of the month, 1-31
    Int32 month;          ///< 0-11
    Int32 year;           ///< years since 1900
    Int32 daylightSaving; ///< the C library's flag
    Int32 dayOfYear;      ///< 0-365
};

KAVREL_API TimeRecord utctime();
KAVREL_API TimeRecord localtime();
KAVREL_API TimeRecord timeFromTm(std::tm const* time, int milliseconds);
/// The local zone's standard offset in minutes west of UTC; daylight saving
/// is never counted.
KAVREL_API int getTimezone();
KAVREL_API void tzset();
/// Suspends the calling thread for that many milliseconds (the whole
/// range of the argument, without wrapping).
KAVREL_API void sleep(unsigned int milliseconds);

} // namespace Platform
} // namespace Kavrel

#endif
