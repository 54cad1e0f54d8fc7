#include <Tovrin/Framework/MemoryManager.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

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

// Every block starts with a header that records how many bytes follow it (its
// capacity), so that a freed block can be kept without asking the C library
// about it. The header keeps the maximal alignment of what follows.
struct alignas(std::max_align_t) Header
{
    std::size_t capacity;
    Header* next; // while the block waits in a cache
};

std::size_t const HEADER_SIZE = sizeof(Header);

void* userPart(Header* header)
{
    return reinterpret_cast<unsigned char*>(header) + HEADER_SIZE;
}

Header* headerOf(void* p)
{
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - HEADER_SIZE);
}

// Under AddressSanitizer the header is poisoned while the block is in use, and
// so are the bytes of its capacity beyond the size asked for: an overrun of
// either side is still reported, like one of a block of the C library.
void handOut(Header* header, std::size_t size)
{
    unsigned char* user = static_cast<unsigned char*>(userPart(header));
    TOVRIN_UNPOISON(user, size);
    TOVRIN_POISON(user + size, header->capacity - size);
    TOVRIN_POISON(header, HEADER_SIZE);
    (void)user;
}

// A fresh block of the given capacity from the C library.
Header* fresh(std::size_t capacity)
{
    if (capacity > SIZE_MAX - HEADER_SIZE)
        throw std::bad_alloc();
    Header* header = static_cast<Header*>(std::malloc(HEADER_SIZE + capacity));
    if (header == nullptr)
        throw std::bad_alloc();
    header->capacity = capacity;
    header->next = nullptr;
    return header;
}

void release(Header* header)
{
    TOVRIN_UNPOISON(header, HEADER_SIZE + header->capacity);
    std::free(header);
}

// Small blocks (the objects of the library: a KLV packet alone is four of
// them) are kept per thread in free lists by size class, so that the common
// case takes no lock and makes no call. The lists are bounded; a block freed
// on another thread than the one that made it joins that thread's lists.
std::size_t const GRANULE = 16;
std::size_t const SMALL_LIMIT = 256;
std::size_t const CLASSES = SMALL_LIMIT / GRANULE;
unsigned const MAXIMUM_KEPT_PER_CLASS = 64;

std::size_t classOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / GRANULE;
}

std::size_t capacityOf(std::size_t sizeClass)
{
    return (sizeClass + 1) * GRANULE;
}

// Zero-initialised and trivially destructible, so that it can be used from
// any destructor, also after the thread's lists have been given back.
enum CacheState : unsigned char
{
    CACHE_UNUSED, // nothing kept yet: the closer is not registered
    CACHE_OPEN,
    CACHE_CLOSED // the thread is ending: blocks go straight back
};

struct ThreadCache
{
    Header* heads[CLASSES];
    unsigned counts[CLASSES];
    CacheState state;
};

thread_local ThreadCache theThreadCache;

// Gives a thread's kept blocks back when the thread ends.
struct ThreadCacheCloser
{
    void arm() {}
    ~ThreadCacheCloser()
    {
        ThreadCache& cache = theThreadCache;
        cache.state = CACHE_CLOSED;
        for (std::size_t i = 0; i < CLASSES; ++i)
        {
            while (Header* header = cache.heads[i])
            {
                cache.heads[i] = header->next;
                release(header);
            }
            cache.counts[i] = 0;
        }
    }
};

thread_local ThreadCacheCloser theThreadCacheCloser;

// Puts a small block on the thread's list of its class when the list has
// room; the first block a thread keeps registers the closer of its lists.
bool keepSmall(Header* header)
{
    ThreadCache& cache = theThreadCache;
    std::size_t const sizeClass = classOf(header->capacity);
    if (cache.state == CACHE_CLOSED || cache.counts[sizeClass] >= MAXIMUM_KEPT_PER_CLASS)
        return false;
    if (cache.state == CACHE_UNUSED)
    {
        cache.state = CACHE_OPEN;
        theThreadCacheCloser.arm();
    }
    header->next = cache.heads[sizeClass];
    cache.heads[sizeClass] = header;
    ++cache.counts[sizeClass];
    TOVRIN_POISON(userPart(header), header->capacity);
    return true;
}

inline Header* takeSmall(std::size_t sizeClass)
{
    ThreadCache& cache = theThreadCache;
    Header* header = cache.heads[sizeClass];
    if (header != nullptr)
    {
        cache.heads[sizeClass] = header->next;
        --cache.counts[sizeClass];
    }
    return header;
}

// Large buffers (the blocks that streams are read into, typically the same
// size over and over) are kept for reuse when they are freed: a fresh one
// from the system costs a page fault for every page touched, which shows in
// the throughput of reading a file. Under AddressSanitizer kept buffers are
// poisoned, so a use after free is still reported.
std::size_t const LARGE_BLOCK = 256 * 1024;
std::size_t const MAXIMUM_KEPT_BLOCKS = 16;
std::size_t const MAXIMUM_KEPT_BYTES = 64 * 1024 * 1024;

// Constant-initialised and never torn down, so that memory may be freed from
// any static destructor.
struct BlockCache
{
    std::mutex lock;
    Header* blocks[MAXIMUM_KEPT_BLOCKS] = {};
    std::size_t count = 0;
    std::size_t bytes = 0;
};

BlockCache theCache;

Header* takeKept(std::size_t size)
{
    std::lock_guard<std::mutex> guard(theCache.lock);
    std::size_t best = MAXIMUM_KEPT_BLOCKS;
    for (std::size_t i = 0; i < theCache.count; ++i)
    {
        std::size_t const kept = theCache.blocks[i]->capacity;
        // Close fits only: a small request must not pin a much larger block.
        if (kept >= size && kept - size <= size / 4 &&
            (best == MAXIMUM_KEPT_BLOCKS || kept < theCache.blocks[best]->capacity))
            best = i;
    }
    if (best == MAXIMUM_KEPT_BLOCKS)
        return nullptr;
    Header* const found = theCache.blocks[best];
    theCache.blocks[best] = theCache.blocks[--theCache.count];
    theCache.bytes -= found->capacity;
    return found;
}

bool keepLarge(Header* header)
{
    std::size_t const size = header->capacity;
    std::lock_guard<std::mutex> guard(theCache.lock);
    if (theCache.count == MAXIMUM_KEPT_BLOCKS || theCache.bytes + size > MAXIMUM_KEPT_BYTES)
        return false;
    TOVRIN_POISON(userPart(header), size);
    theCache.blocks[theCache.count] = header;
    ++theCache.count;
    theCache.bytes += size;
    return true;
}

// What a request the thread's lists cannot serve comes to.
__attribute__((noinline)) void* allocateSlowly(std::size_t size)
{
    Header* header = nullptr;
    if (size <= SMALL_LIMIT)
        header = fresh(capacityOf(classOf(size)));
    else
    {
        if (size >= LARGE_BLOCK)
            header = takeKept(size);
        if (header == nullptr)
            header = fresh(size);
    }
    handOut(header, size);
    return userPart(header);
}

__attribute__((noinline)) void deallocateSlowly(Header* header)
{
    std::size_t const capacity = header->capacity;
    if (capacity <= SMALL_LIMIT ? keepSmall(header) : capacity >= LARGE_BLOCK && keepLarge(header))
        return;
    release(header);
}

} // namespace

void* MemoryManager::allocate(unsigned long size)
{
    if (size <= SMALL_LIMIT)
    {
        if (Header* header = takeSmall(classOf(size)))
        {
            handOut(header, size);
            return userPart(header);
        }
    }
    return allocateSlowly(size);
}

void MemoryManager::deallocate(void* p)
{
    if (p == nullptr)
        return;
    Header* const header = headerOf(p);
    TOVRIN_UNPOISON(header, HEADER_SIZE);
    std::size_t const capacity = header->capacity;
    ThreadCache& cache = theThreadCache;
    if (capacity <= SMALL_LIMIT && cache.state == CACHE_OPEN)
    {
        std::size_t const sizeClass = classOf(capacity);
        if (cache.counts[sizeClass] < MAXIMUM_KEPT_PER_CLASS)
        {
            header->next = cache.heads[sizeClass];
            cache.heads[sizeClass] = header;
            ++cache.counts[sizeClass];
            TOVRIN_POISON(p, capacity);
            return;
        }
    }
    deallocateSlowly(header);
}

void* MemoryManager::reallocate(void* p, unsigned long size)
{
    if (p == nullptr)
        return allocate(size);
    Header* header = headerOf(p);
    TOVRIN_UNPOISON(header, HEADER_SIZE);
    // Small blocks keep to the sizes of their classes.
    std::size_t const capacity = size <= SMALL_LIMIT ? capacityOf(classOf(size)) : size;
    if (capacity != header->capacity)
    {
        if (capacity > SIZE_MAX - HEADER_SIZE)
        {
            TOVRIN_POISON(header, HEADER_SIZE);
            throw std::bad_alloc();
        }
        TOVRIN_UNPOISON(p, header->capacity);
        Header* moved = static_cast<Header*>(std::realloc(header, HEADER_SIZE + capacity));
        if (moved == nullptr)
        {
            // The old block is unchanged and stays the caller's.
            TOVRIN_POISON(header, HEADER_SIZE);
            throw std::bad_alloc();
        }
        header = moved;
        header->capacity = capacity;
    }
    handOut(header, size);
    return userPart(header);
}

} // namespace Management
} // namespace Framework
} // namespace Tovrin
