#ifndef KAVREL_PLATFORM_SYNCHRONIZATION_MUTEX_H
#define KAVREL_PLATFORM_SYNCHRONIZATION_MUTEX_H

#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Platform
{
namespace Synchronization
{

/// Recursive mutex: the holder may lock it again and unlocks it as often.
class KAVREL_API Mutex
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Mutex();
    ~Mutex();
    Mutex(Mutex const&) = delete;
    Mutex& operator=(Mutex const&) = delete;

    void lock();
    void unlock();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Locks a mutex for the life of a scope.
class KAVREL_API ScopedLock
{
public:
    explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    /// An unlock that fails (the mutex was unlocked inside the scope) is
    /// reported, not thrown.
    ~ScopedLock()
    {
        try
        {
            mutex_.unlock();
        }
        catch (Exceptions::BaseException const& fault)
        {
            Exceptions::reportUnthrown(fault);
        }
    }
    ScopedLock(ScopedLock const&) = delete;
    ScopedLock& operator=(ScopedLock const&) = delete;

private:
    Mutex& mutex_;
};

} // namespace Synchronization
} // namespace Platform
} // namespace Kavrel

#endif
