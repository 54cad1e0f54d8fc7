#include <Tovrin/Framework/MemoryManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PERF_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PERF_TEST_ASAN 1
#endif
#endif

using Tovrin::Framework::Management::MemoryManager;

namespace
{

void fill(void* p, std::size_t size, unsigned char seed)
{
    unsigned char* bytes = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i);
}

bool holds(void const* p, std::size_t size, unsigned char seed)
{
    unsigned char const* bytes = static_cast<unsigned char const*>(p);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(seed + i))
            return false;
    return true;
}

} // namespace

// A freed small block serves the next request of its size class; blocks of
// other classes are not mixed up with it, and every block is aligned for any
// object.
TEST(MemoryManagerCache, SmallBlocksAreReusedBySizeClass)
{
    void* a = MemoryManager::allocate(40);
    fill(a, 40, 1);
    MemoryManager::deallocate(a);
    void* b = MemoryManager::allocate(48); // the same class as 40
    EXPECT_EQ(a, b);
    fill(b, 48, 2);
    void* c = MemoryManager::allocate(24); // another class: a fresh block
    EXPECT_NE(b, c);
    fill(c, 24, 3);
    EXPECT_TRUE(holds(b, 48, 2));

    std::vector<void*> many;
    for (unsigned long size = 0; size <= 600; size += 7)
    {
        void* p = MemoryManager::allocate(size);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t)) << size;
        fill(p, size, static_cast<unsigned char>(size));
        many.push_back(p);
    }
    for (unsigned long size = 0, i = 0; size <= 600; size += 7, ++i)
        EXPECT_TRUE(holds(many[i], size, static_cast<unsigned char>(size))) << size;
    for (void* p : many)
        MemoryManager::deallocate(p);
    MemoryManager::deallocate(b);
    MemoryManager::deallocate(c);
}

// Growing and shrinking across the small classes and beyond keeps the bytes;
// a growth that cannot be met throws and leaves the block as it was.
TEST(MemoryManagerCache, ReallocateKeepsTheBytesAcrossClasses)
{
    void* p = MemoryManager::allocate(10);
    fill(p, 10, 7);
    unsigned long const sizes[] = {16, 200, 256, 257, 5000, 300 * 1024, 100, 1};
    unsigned long kept = 10;
    for (unsigned long size : sizes)
    {
        p = MemoryManager::reallocate(p, size);
        unsigned long const common = size < kept ? size : kept;
        ASSERT_TRUE(holds(p, common, 7)) << size;
        fill(p, size, 7);
        kept = size;
    }
    EXPECT_THROW(MemoryManager::reallocate(p, ~0ul), std::bad_alloc);
    EXPECT_THROW(MemoryManager::reallocate(p, ~0ul / 2), std::bad_alloc);
    EXPECT_TRUE(holds(p, 1, 7));
    MemoryManager::deallocate(p);

    void* q = MemoryManager::reallocate(nullptr, 30);
    fill(q, 30, 9);
    MemoryManager::deallocate(q);
}

// Blocks made on one thread and freed on another, by threads that end while
// they keep blocks: every block stays usable and none is handed out twice.
TEST(MemoryManagerCache, BlocksMoveBetweenThreads)
{
    std::size_t const count = 2000;
    std::vector<void*> made(count);
    std::thread maker([&] {
        for (std::size_t i = 0; i < count; ++i)
        {
            made[i] = MemoryManager::allocate(8 + i % 240);
            fill(made[i], 8 + i % 240, static_cast<unsigned char>(i));
        }
        // Some freed here: they wait in this thread's cache when it ends.
        for (std::size_t i = 0; i < count; i += 2)
            MemoryManager::deallocate(made[i]);
    });
    maker.join();
    std::vector<std::thread> users;
    for (int t = 0; t < 4; ++t)
        users.emplace_back([&, t] {
            std::vector<void*> mine;
            for (std::size_t i = 1 + t * 2; i < count; i += 8)
            {
                EXPECT_TRUE(holds(made[i], 8 + i % 240, static_cast<unsigned char>(i)));
                MemoryManager::deallocate(made[i]);
                void* p = MemoryManager::allocate(8 + i % 240);
                fill(p, 8 + i % 240, 0xEE);
                mine.push_back(p);
            }
            for (void* p : mine)
            {
                EXPECT_TRUE(holds(p, 8, 0xEE));
                MemoryManager::deallocate(p);
            }
        });
    for (std::thread& t : users)
        t.join();
}

#if defined(PERF_TEST_ASAN)
// Kept blocks are poisoned: a use after free, or a write past the size asked
// for into the rest of the size class, is still caught by AddressSanitizer.
TEST(MemoryManagerCacheDeathTest, AddressSanitizerSeesMisuseOfKeptBlocks)
{
    EXPECT_DEATH(
        {
            unsigned char* volatile p = static_cast<unsigned char*>(MemoryManager::allocate(40));
            MemoryManager::deallocate(p);
            p[3] = 1;
        },
        "use-after-poison|use-after-free");
    EXPECT_DEATH(
        {
            unsigned char* volatile p = static_cast<unsigned char*>(MemoryManager::allocate(40));
            p[44] = 1;
        },
        "use-after-poison|heap-buffer-overflow");
    EXPECT_DEATH(
        {
            unsigned char* volatile p = static_cast<unsigned char*>(MemoryManager::allocate(400 * 1024));
            MemoryManager::deallocate(p);
            p[1000] = 1;
        },
        "use-after-poison|use-after-free");
}
#endif
