#ifndef KAVREL_TEMPLATES_LOCKEDCOUNTER_H
#define KAVREL_TEMPLATES_LOCKEDCOUNTER_H

#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Synchronization/Interlocked.h>

#include <new>

namespace Kavrel
{
namespace Templates
{

/// The count of one shared object: a 32-bit integer of its own allocation,
/// changed atomically.
class LockedCounter
{
public:
    static LockedCounter* create(int initial)
    {
        void* where = Platform::malloc_alloc::allocate(sizeof(LockedCounter));
        return ::new (where) LockedCounter(initial);
    }
    static void deallocate(void* p, unsigned long size) { Platform::malloc_alloc::deallocate(p, size); }

    int operator()() const { return __atomic_load_n(&count_, __ATOMIC_SEQ_CST); }
    int increment() { return Platform::Synchronization::interlockedIncrement(count_); }
    int decrement() { return Platform::Synchronization::interlockedDecrement(count_); }

private:
    explicit LockedCounter(int initial) : count_(initial) {}
    int count_;
};

} // namespace Templates
} // namespace Kavrel

#endif
