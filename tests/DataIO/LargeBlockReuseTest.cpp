#include <Kavrel/Platform/Allocation.h>

#include <gtest/gtest.h>

#include <cstring>

using Kavrel::Platform::malloc_alloc;

// Large buffers freed through the library allocator are kept and handed out
// again for a request of about the same size, so that reading a stream into
// fresh blocks does not fault in new pages for every block.
TEST(LargeBlockReuse, FreedLargeBlockServesTheNextRequestOfItsSize)
{
    unsigned long const size = 2 * 1024 * 1024;
    void* first = malloc_alloc::allocate(size);
    std::memset(first, 0x5a, size);
    malloc_alloc::deallocate(first, size);
    void* second = malloc_alloc::allocate(size);
    EXPECT_EQ(first, second);
    std::memset(second, 0, size); // all of it is usable again

    // A much smaller request does not pin the kept block.
    malloc_alloc::deallocate(second, size);
    void* small = malloc_alloc::allocate(300 * 1024);
    EXPECT_NE(second, small);
    std::memset(small, 1, 300 * 1024);
    malloc_alloc::deallocate(small, 300 * 1024);
    void* again = malloc_alloc::allocate(size);
    EXPECT_EQ(second, again);
    malloc_alloc::deallocate(again, size);
}
