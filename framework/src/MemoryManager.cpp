#include <Tovrin/Framework/MemoryManager.h>

#include <cstdlib>
#include <new>

namespace Tovrin
{
namespace Framework
{
namespace Management
{

void* MemoryManager::allocate(unsigned long size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void MemoryManager::deallocate(void* p)
{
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
