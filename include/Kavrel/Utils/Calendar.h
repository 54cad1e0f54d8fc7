#ifndef KAVREL_UTILS_CALENDAR_H
#define KAVREL_UTILS_CALENDAR_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Types.h>

namespace Kavrel
{
namespace Utils
{
namespace Calendar
{

/// The Modified Julian Date of the current UTC date.
KAVREL_API Platform::UInt32 getModifiedJulianDate();

/// The SMPTE 12M time-zone code (0 to 63) of the local zone's standard
/// offset; 0x39 for an offset the code table does not know.
KAVREL_API unsigned char getTimeZone();

} // namespace Calendar
} // namespace Utils
} // namespace Kavrel

#endif
