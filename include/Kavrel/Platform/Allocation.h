#ifndef KAVREL_PLATFORM_ALLOCATION_H
#define KAVREL_PLATFORM_ALLOCATION_H

#include <Kavrel/Export.h>

#include <cstddef>

namespace Kavrel
{
namespace Platform
{

/// The allocator behind every class-specific operator new and delete of the
/// library and behind the shared-pointer counts. A failed allocation throws
/// Exceptions::BadAlloc.
class KAVREL_API malloc_alloc
{
public:
    static void* allocate(unsigned long size);
    static void deallocate(void* p, unsigned long size);
    static void* reallocate(void* p, unsigned long oldSize, unsigned long newSize);
};

/// malloc and free over malloc_alloc, offered to clients.
class KAVREL_API BasicHeap
{
public:
    void* malloc(unsigned long size);
    void free(void* p);
};

} // namespace Platform
} // namespace Kavrel

/// The eight class-specific allocation operators that library classes and
/// their Impl classes declare: plain and array forms go to malloc_alloc,
/// placement forms use the given address.
#define KAVREL_ALLOCATION_OPERATORS                                                          \
public:                                                                                      \
    static void* operator new(std::size_t size)                                              \
    {                                                                                        \
        return ::Kavrel::Platform::malloc_alloc::allocate(size);                             \
    }                                                                                        \
    static void* operator new[](std::size_t size)                                            \
    {                                                                                        \
        return ::Kavrel::Platform::malloc_alloc::allocate(size);                             \
    }                                                                                        \
    static void operator delete(void* p, std::size_t size)                                   \
    {                                                                                        \
        ::Kavrel::Platform::malloc_alloc::deallocate(p, size);                               \
    }                                                                                        \
    static void operator delete[](void* p, std::size_t size)                                 \
    {                                                                                        \
        ::Kavrel::Platform::malloc_alloc::deallocate(p, size);                               \
    }                                                                                        \
    static void* operator new(std::size_t, void* where) noexcept { return where; }           \
    static void* operator new[](std::size_t, void* where) noexcept { return where; }         \
    static void operator delete(void*, void*) noexcept {}                                    \
    static void operator delete[](void*, void*) noexcept {}

#endif
