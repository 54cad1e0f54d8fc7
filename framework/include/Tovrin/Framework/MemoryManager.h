#ifndef TOVRIN_FRAMEWORK_MEMORYMANAGER_H
#define TOVRIN_FRAMEWORK_MEMORYMANAGER_H

namespace Tovrin
{
namespace Framework
{
namespace Management
{

/// The memory behind the library's objects. A request that cannot be met
/// throws std::bad_alloc; allocate never returns null.
class MemoryManager
{
public:
    static void* allocate(unsigned long size);
    static void deallocate(void* p);
    static void* reallocate(void* p, unsigned long size);
};

} // namespace Management
} // namespace Framework
} // namespace Tovrin

#endif
