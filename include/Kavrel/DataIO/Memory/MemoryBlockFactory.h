#ifndef KAVREL_DATAIO_MEMORY_MEMORYBLOCKFACTORY_H
#define KAVREL_DATAIO_MEMORY_MEMORYBLOCKFACTORY_H

#include <Kavrel/DataIO/BlockFactory.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Memory/MemoryBlock.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

/// Makes memory blocks. One process-wide instance serves the library; it is
/// created on first use and destroyed by destroy(), Initializer::shutdown()
/// or process exit. Blocks still alive then free themselves when their last
/// slice goes.
class KAVREL_API MemoryBlockFactory : public BlockFactory
{
public:
    MemoryBlockFactory();
    ~MemoryBlockFactory() override;
    MemoryBlockFactory(MemoryBlockFactory const&) = delete;
    MemoryBlockFactory& operator=(MemoryBlockFactory const&) = delete;

    /// A new block of exactly size bytes, count 1; the bytes are not cleared.
    /// Exceptions::BadAlloc, naming the size, when there is no memory. Takes
    /// no lock.
    BlockHolder create(unsigned long long size) override;
    /// Takes back a block whose count reached 0 (it is destroyed at once); a
    /// null block is ignored. Exceptions::Assertion for a block that is still
    /// referenced.
    void reuse(BaseMemoryBlock_T<MemoryBlockConfig>* block);

    /// The process-wide factory, created on first call.
    static MemoryBlockFactory* instance();
    /// Destroys the process-wide factory, if there is one; the next
    /// instance() makes a new one.
    static void destroy();

private:
    MemoryFactoryLink* link_;
};

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel

#endif
