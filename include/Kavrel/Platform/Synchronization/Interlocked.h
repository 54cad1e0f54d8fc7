#ifndef KAVREL_PLATFORM_SYNCHRONIZATION_INTERLOCKED_H
#define KAVREL_PLATFORM_SYNCHRONIZATION_INTERLOCKED_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Platform
{
namespace Synchronization
{

/// Atomic add of 1 with a full barrier; returns the new value.
KAVREL_API int interlockedIncrement(int& value);
/// Atomic add of -1 with a full barrier; returns the new value.
KAVREL_API int interlockedDecrement(int& value);

} // namespace Synchronization
} // namespace Platform
} // namespace Kavrel

#endif
