/*
 * Tests the system services under Platform: the network address, random bytes, the recursive
 * mutex, atomic counters and the allocator. The threaded tests share plain locals with their
 * threads and read them only after join, which makes those reads well defined. A refused unlock
 * and a failed allocation both surface as BadAlloc, so the mutex helper also compares the message.
 */
#include <Kavrel/Exceptions/BadAlloc.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Network.h>
#include <Kavrel/Platform/Random.h>
#include <Kavrel/Platform/Synchronization/Interlocked.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <thread>
#include <vector>

// A failed allocation must come back as an exception, not end the process.
extern "C" __attribute__((visibility("default"), used)) char const* __asan_default_options()
{
    // AddressSanitizer calls this hook at startup. By default it aborts on an oversized request,
    // which would end the run before BadAlloc could be thrown.
    return "allocator_may_return_null=1";
}

using namespace Kavrel;
using Platform::Synchronization::Mutex;
using Platform::Synchronization::ScopedLock;

TEST(PlatformNetwork, MacAddressIsLookedUpOnceAndStable)
{
    unsigned char const* first = Platform::Network::macAddress();
    std::vector<unsigned char> kept(first, first + 6);
    // firstMACAddress returns an empty vector when it finds no address; macAddress then points to
    // six zero bytes.
    std::vector<unsigned char> found = Platform::firstMACAddress();
    ASSERT_TRUE(found.empty() || found.size() == 6u);
    if (found.empty())
        EXPECT_EQ(std::vector<unsigned char>(6, 0), kept);
    else
    {
        EXPECT_EQ(found, kept);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](unsigned char b) { return b != 0; }));
    }
    EXPECT_EQ(found, Platform::firstMACAddress());

    unsigned char const* fromThread = nullptr;
    std::thread([&] { fromThread = Platform::Network::macAddress(); }).join();
    // Comparing pointers, not bytes, shows that all threads are given the same stored address.
    EXPECT_EQ(first, fromThread);
    EXPECT_EQ(first, Platform::Network::macAddress());
    EXPECT_EQ(0, std::memcmp(kept.data(), Platform::Network::macAddress(), 6));
}

TEST(PlatformRandom, RandGivesEveryByteAndNothingElse)
{
    std::bitset<256> seen;
    // Each of the 256 values is expected about 390 times, so missing one by chance is practically
    // impossible.
    for (int i = 0; i < 100000; ++i)
    {
        int r = Platform::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 255);
        seen.set(static_cast<std::size_t>(r));
    }
    EXPECT_TRUE(seen.all());
    Platform::srand();
}

TEST(PlatformSynchronization, MutexIsRecursiveForItsHolderOnly)
{
    // True only for the BadAlloc with the lock message; an unlock that succeeds gives false.
    auto unlockFails = [](Mutex& m) {
        try
        {
            m.unlock();
        }
        catch (Exceptions::BadAlloc const& e)
        {
            return std::wstring(e.message()) == L"Failed to lock mutex";
        }
        return false;
    };

    Mutex m;
    // The hold count goes 1, 2, then 3 inside the scope and back to 2. The unlock after it leaves
    // 1.
    m.lock();
    m.lock();
    {
        ScopedLock again(m);
    }
    m.unlock();
    // Held once more by this thread: another thread may not release it.
    bool refused = false;
    std::thread([&] { refused = unlockFails(m); }).join();
    EXPECT_TRUE(refused);
    m.unlock();
    // Now free: one unlock too many is refused as well.
    EXPECT_TRUE(unlockFails(m));

    // After the holder's last unlock another thread can take it.
    bool taken = false;
    std::thread([&] {
        ScopedLock lock(m);
        taken = true;
    }).join();
    EXPECT_TRUE(taken);
}

TEST(PlatformSynchronization, MutexExcludesOtherThreads)
{
    Mutex m;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                ScopedLock lock(m);
                // Reading and writing in separate steps makes a lost update likely if the lock
                // does not exclude. Otherwise the total is 4 x 20000.
                long v = total;
                total = v + 1;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(80000, total);
}

TEST(PlatformSynchronization, ScopedLockReportsAFailedUnlockWithoutThrowing)
{
    // The scope's destructor cannot let the exception out, so the failure has to appear as a log
    // line, which this captures.
    PlatformTestSupport::LogCapture log;
    Mutex m;
    {
        ScopedLock lock(m);
        m.unlock(); // the scope's unlock now finds the mutex free
    }
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("kavrel", log.lines[0].name);
    EXPECT_NE(std::wstring::npos, log.lines[0].text.find(L"Failed to lock mutex"));
}

TEST(PlatformSynchronization, InterlockedCountsAreAtomic)
{
    int value = 0;
    EXPECT_EQ(1, Platform::Synchronization::interlockedIncrement(value));
    EXPECT_EQ(0, Platform::Synchronization::interlockedDecrement(value));
    EXPECT_EQ(-1, Platform::Synchronization::interlockedDecrement(value));
    value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i)
            {
                // Each round nets +1 from three calls, so 4 x 50000 rounds give 200000. Any lost
                // update changes the sum.
                Platform::Synchronization::interlockedIncrement(value);
                Platform::Synchronization::interlockedIncrement(value);
                Platform::Synchronization::interlockedDecrement(value);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(200000, value);
}

namespace
{
struct Allocated
{
    KAVREL_ALLOCATION_OPERATORS
    double payload[4];
};
} // namespace

TEST(PlatformAllocation, OperatorsAndHeapUseTheAllocator)
{
    Allocated* one = new Allocated;
    Allocated* many = new Allocated[3];
    one->payload[3] = 1.0;
    many[2].payload[3] = 2.0;
    delete one;
    delete[] many;

    alignas(Allocated) unsigned char storage[sizeof(Allocated)];
    // Operators new declared in a class hide the global placement form, so the macro must supply
    // one for this line to compile. Nothing is deleted, as the storage is a local array.
    Allocated* placed = new (storage) Allocated;
    EXPECT_EQ(static_cast<void*>(storage), static_cast<void*>(placed));

    Platform::BasicHeap heap;
    void* p = heap.malloc(100);
    ASSERT_NE(nullptr, p);
    std::memset(p, 0xAB, 100);
    heap.free(p);

    void* q = Platform::malloc_alloc::allocate(16);
    std::memset(q, 1, 16);
    // Byte 15 is the last of the old block, so it shows that growing keeps the contents. The block
    // must then be released with its new size.
    q = Platform::malloc_alloc::reallocate(q, 16, 4096);
    EXPECT_EQ(1, static_cast<unsigned char*>(q)[15]);
    Platform::malloc_alloc::deallocate(q, 4096);
}

TEST(PlatformAllocation, FailedAllocationIsBadAlloc)
{
    EXPECT_THROW(Platform::malloc_alloc::allocate(~0ul), Exceptions::BadAlloc);
    EXPECT_THROW(Platform::malloc_alloc::allocate(~0ul / 2), Exceptions::BadAlloc);
    void* p = Platform::malloc_alloc::allocate(8);
    // A failed reallocate leaves the old block valid and still owned by the caller, so it is
    // released below with its original size of 8.
    EXPECT_THROW(Platform::malloc_alloc::reallocate(p, 8, ~0ul), Exceptions::BadAlloc);
    Platform::malloc_alloc::deallocate(p, 8);
}
