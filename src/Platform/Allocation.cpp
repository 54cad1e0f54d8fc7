#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Exceptions/BadAlloc.h>

#include <Tovrin/Framework/MemoryManager.h>

#include <new>

namespace Kavrel
{
namespace Platform
{

void* malloc_alloc::allocate(unsigned long size)
{
    try
    {
        return Tovrin::Framework::Management::MemoryManager::allocate(size);
    }
    catch (std::bad_alloc const&)
    {
        throw Exceptions::BadAlloc("Memory manager could not allocate memory", __FILE__, __LINE__);
    }
}

void malloc_alloc::deallocate(void* p, unsigned long)
{
    Tovrin::Framework::Management::MemoryManager::deallocate(p);
}

void* malloc_alloc::reallocate(void* p, unsigned long, unsigned long newSize)
{
    try
    {
        return Tovrin::Framework::Management::MemoryManager::reallocate(p, newSize);
    }
    catch (std::bad_alloc const&)
    {
        throw Exceptions::BadAlloc("Memory manager could not reallocate memory", __FILE__, __LINE__);
    }
}

void* BasicHeap::malloc(unsigned long size)
{
    return malloc_alloc::allocate(size);
}

void BasicHeap::free(void* p)
{
    malloc_alloc::deallocate(p, 0);
}

} // namespace Platform
} // namespace Kavrel
