#ifndef KAVREL_PROTECTED_MXFIO_SEEKING_SEGMENTRANGE_H
#define KAVREL_PROTECTED_MXFIO_SEEKING_SEGMENTRANGE_H

// Edit-unit ranges of index segments, read from files and so of any value:
// computed without signed overflow.

#include <climits>

namespace Kavrel
{
namespace MXFIO
{

/// start + duration, saturated at LLONG_MAX.
inline long long segmentEnd(long long start, long long duration)
{
    if (duration > 0 && start > LLONG_MAX - duration)
        return LLONG_MAX;
    if (duration < 0 && start < LLONG_MIN - duration)
        return LLONG_MIN;
    return start + duration;
}

/// start <= editUnit < start + duration.
inline bool segmentCovers(long long start, long long duration, long long editUnit)
{
    return start <= editUnit && editUnit < segmentEnd(start, duration);
}

} // namespace MXFIO
} // namespace Kavrel

#endif
