#include <Kavrel/Platform/Time.h>

#include <chrono>
#include <thread>
#include <time.h>

namespace Kavrel
{
namespace Platform
{

TimeRecord timeFromTm(std::tm const* time, int milliseconds)
{
    TimeRecord record;
    record.milliseconds = milliseconds;
    record.second = time->tm_sec;
    record.minute = time->tm_min;
    record.hour = time->tm_hour;
    record.day = time->tm_mday;
    record.month = time->tm_mon;
    record.year = time->tm_year;
    record.daylightSaving = time->tm_isdst;
    record.dayOfYear = time->tm_yday;
    return record;
}

TimeRecord utctime()
{
    std::time_t now = std::time(nullptr);
    std::tm broken = std::tm();
    ::gmtime_r(&now, &broken);
    return timeFromTm(&broken, 0);
}

TimeRecord localtime()
{
    std::time_t now = std::time(nullptr);
    std::tm broken = std::tm();
    ::localtime_r(&now, &broken);
    return timeFromTm(&broken, 0);
}

int getTimezone()
{
    std::time_t now = std::time(nullptr);
    std::tm broken = std::tm();
    ::gmtime_r(&now, &broken);
    // Read back as local standard time: the difference is the zone's
    // standard offset whatever the season.
    broken.tm_isdst = 0;
    std::time_t asLocal = std::mktime(&broken);
    long long difference = static_cast<long long>(now) - static_cast<long long>(asLocal);
    return static_cast<int>(-difference / 60);
}

void tzset()
{
    ::tzset();
}

void sleep(unsigned int milliseconds)
{
    // Computed in 64 bits: long waits must not wrap to short ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(milliseconds)));
}

} // namespace Platform
} // namespace Kavrel
