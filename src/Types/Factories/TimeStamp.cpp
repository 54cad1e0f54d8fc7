/*
 * Gives the current UTC time as a Timestamp, or one constant date in deterministic mode so that
 * repeated runs give equal results, with the global lock held throughout.
 */
#include <Kavrel/Types/Factories/TimeStamp.h>

#include <Kavrel/Initializer.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Kavrel/Platform/Time.h>

#include "Utils/DeterministicMode.h"

namespace Kavrel
{
namespace Types
{
namespace Factories
{

Timestamp TimeStamp::getCurrentDate()
{
    Platform::Synchronization::ScopedLock lock(Initializer::instance()->singletonMutex());
    if (UIDFactories_Private::deterministicMode())
        return Timestamp(2003, 1, 1, 1, 0, 0, static_cast<unsigned short>(0));
    Platform::TimeRecord const now = Platform::utctime();
    // The record counts years from 1900 and months from 0, as std::tm does: 124 and 0 become
    // January 2024.
    return Timestamp(static_cast<unsigned short>(now.year + 1900), static_cast<unsigned char>(now.month + 1),
                     static_cast<unsigned char>(now.day), static_cast<unsigned char>(now.hour),
                     static_cast<unsigned char>(now.minute), static_cast<unsigned char>(now.second),
                     static_cast<unsigned short>(now.milliseconds));
}

} // namespace Factories
} // namespace Types
} // namespace Kavrel
