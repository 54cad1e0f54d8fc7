#include <Tovrin/Framework/MemoryManager.h>

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__GLIBC__) || defined(__linux__)
#include <malloc.h>
#define TOVRIN_HAVE_USABLE_SIZE 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TOVRIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVRIN_ASAN 1
#endif
#endif

#if defined(TOVRIN_ASAN)
#include <sanitizer/asan_interface.h>
#define TOVRIN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TOVRIN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TOVRIN_POISON(p, n) ((void)(p), (void)(n))
#define TOVRIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Tovrin
{
namespace Framework
{
namespace Management
{

namespace
{

#if defined(TOVRIN_HAVE_USABLE_SIZE)

// Large buffers (the blocks that streams are read into, typically the same
// size over and over) are kept for reuse when they are freed: a fresh one
// from the system costs a page fault for every page touched, which shows in
// the throughput of reading a file. Sizes come from the C library's own
// bookkeeping, so nothing is added to any allocation. Under AddressSanitizer
// kept buffers are poisoned, so a use after free is still reported.
std::size_t const LARGE_BLOCK = 256 * 1024;
std::size_t const MAXIMUM_KEPT_BLOCKS = 16;
std::size_t const MAXIMUM_KEPT_BYTES = 64 * 1024 * 1024;

struct KeptBlock
{
    void* pointer;
    std::size_t size;
};

// Constant-initialised and never torn down, so that memory may be freed from
// any static destructor.
struct BlockCache
{
    std::mutex lock;
    KeptBlock blocks[MAXIMUM_KEPT_BLOCKS] = {};
    std::size_t count = 0;
    std::size_t bytes = 0;
};

BlockCache theCache;

void* takeKept(std::size_t size)
{
    std::lock_guard<std::mutex> guard(theCache.lock);
    std::size_t best = MAXIMUM_KEPT_BLOCKS;
    for (std::size_t i = 0; i < theCache.count; ++i)
    {
        std::size_t const kept = theCache.blocks[i].size;
        // Close fits only: a small request must not pin a much larger block.
        if (kept >= size && kept - size <= size / 4 && (best == MAXIMUM_KEPT_BLOCKS || kept < theCache.blocks[best].size))
            best = i;
    }
    if (best == MAXIMUM_KEPT_BLOCKS)
        return nullptr;
    KeptBlock const found = theCache.blocks[best];
    theCache.blocks[best] = theCache.blocks[--theCache.count];
    theCache.bytes -= found.size;
    TOVRIN_UNPOISON(found.pointer, found.size);
    return found.pointer;
}

bool keep(void* p)
{
    std::size_t const size = ::malloc_usable_size(p);
    if (size < LARGE_BLOCK)
        return false;
    std::lock_guard<std::mutex> guard(theCache.lock);
    if (theCache.count == MAXIMUM_KEPT_BLOCKS || theCache.bytes + size > MAXIMUM_KEPT_BYTES)
        return false;
    TOVRIN_POISON(p, size);
    theCache.blocks[theCache.count].pointer = p;
    theCache.blocks[theCache.count].size = size;
    ++theCache.count;
    theCache.bytes += size;
    return true;
}

#else

void* takeKept(std::size_t)
{
    return nullptr;
}

bool keep(void*)
{
    return false;
}

#endif

} // namespace

void* MemoryManager::allocate(unsigned long size)
{
#if defined(TOVRIN_HAVE_USABLE_SIZE)
    if (size >= LARGE_BLOCK)
    {
        if (void* kept = takeKept(size))
            return kept;
    }
#endif
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void MemoryManager::deallocate(void* p)
{
    if (p == nullptr)
        return;
    if (!keep(p))
        std::free(p);
}

void* MemoryManager::reallocate(void* p, unsigned long size)
{
    void* q = std::realloc(p, size == 0 ? 1 : size);
    if (q == nullptr)
        throw std::bad_alloc();
    return q;
}

} // namespace Management
} // namespace Framework
} // namespace Tovrin
