#ifndef KAVREL_DATAIO_CHAINDATASINKADAPTER_H
#define KAVREL_DATAIO_CHAINDATASINKADAPTER_H

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{

class BlockFactory;
class Chain;

/// A data sink that appends what is written to a chain, for writers that
/// assemble file output as slices. It borrows the chain and the block
/// factory, both of which must outlive it, and keeps one reference on the
/// block it is filling; the slices in the chain keep their own.
///
/// Bytes are copied once into blocks of the given size (a write larger than
/// that gets a block of exactly its size), and a write that continues the
/// current block extends the chain's last slice instead of adding one, so a
/// run of small writes costs one copy each and no slice. The adapter is
/// meant to live on the stack of the operation that writes.
class KAVREL_API ChainDataSinkAdapter : public DataSink
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// absoluteOffset: the offset the first byte written gets, the grid of
    /// the writer's alignment. A null factory throws Exceptions::Assertion; a
    /// block size of 0 counts as 1.
    ChainDataSinkAdapter(Chain& target, unsigned long long absoluteOffset, unsigned long long blockSize,
                         BlockFactory* factory);
    ~ChainDataSinkAdapter() override;
    ChainDataSinkAdapter(ChainDataSinkAdapter const&) = delete;
    ChainDataSinkAdapter& operator=(ChainDataSinkAdapter const&) = delete;

    /// Appends size bytes to the chain; nothing for size 0. The factory's
    /// failures pass through before anything changes.
    void write(unsigned char const* data, unsigned long long size) override;
    /// The starting offset plus every byte written since.
    unsigned long long absoluteOffset() const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
