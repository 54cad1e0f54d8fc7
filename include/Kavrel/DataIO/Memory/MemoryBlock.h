#ifndef KAVREL_DATAIO_MEMORY_MEMORYBLOCK_H
#define KAVREL_DATAIO_MEMORY_MEMORYBLOCK_H

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

class MemoryBlockFactory;

/// The link between a factory and its blocks: it outlives the factory while
/// blocks refer to it. Opaque to clients.
struct MemoryFactoryLink;

/// The configuration of the library's memory blocks: made and taken back by
/// MemoryBlockFactory, bytes from Platform::malloc_alloc.
struct KAVREL_API MemoryBlockConfig
{
    typedef MemoryBlockFactory Factory;
};

/// A heap buffer with an atomic reference count. When the count reaches 0 the
/// block gives itself back to the factory that made it; a block that outlives
/// its factory (after MemoryBlockFactory::destroy() or the library's
/// shut-down) is freed by itself, without touching the gone factory.
template <class Config>
class BaseMemoryBlock_T : public Block
{
public:
    typedef typename Config::Factory Factory;

    /// The destructor never throws: a block destroyed while still referenced
    /// is an internal fault that MemoryBlockFactory::reuse reports instead.
    ~BaseMemoryBlock_T() override;

    unsigned char* buffer() override;
    unsigned char const* buffer() const override;
    unsigned long long size() const override;
    int addRef() override;
    int removeRef() override;
    /// A new block of size bytes from the same factory (the process-wide one
    /// when the factory is gone); no byte is copied.
    BlockHolder clone(unsigned long long size) const override;

    /// The factory that made the block, or null once it is gone.
    Factory* factory() const;

protected:
    friend class MemoryBlockFactory;
    /// Count 1, no bytes yet: the factory allocates them.
    BaseMemoryBlock_T(MemoryFactoryLink* link, unsigned long long size);
    BaseMemoryBlock_T(BaseMemoryBlock_T const&) = delete;
    BaseMemoryBlock_T& operator=(BaseMemoryBlock_T const&) = delete;

    MemoryFactoryLink* link_;
    int refCount_;
    unsigned long long size_;
    unsigned char* data_;
};

extern template class KAVREL_API BaseMemoryBlock_T<MemoryBlockConfig>;

/// The blocks the memory block factory makes.
class KAVREL_API MemoryBlock : public BaseMemoryBlock_T<MemoryBlockConfig>
{
public:
    ~MemoryBlock() override;

private:
    friend class MemoryBlockFactory;
    MemoryBlock(MemoryFactoryLink* link, unsigned long long size);
};

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel

#endif
