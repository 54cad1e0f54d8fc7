#ifndef KAVREL_DATAIO_CHAINSINKDATAADAPTER_H
#define KAVREL_DATAIO_CHAINSINKDATAADAPTER_H

#include <Kavrel/DataIO/ChainSink.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{

class DataSink;

/// A chain sink that hands each slice of a chain to a byte sink, one write
/// per slice and without copying: the target sees the slices' own bytes.
/// Borrows the target, which must outlive the adapter; writes at the
/// target's current position and never moves it otherwise.
class KAVREL_API ChainSinkDataAdapter : public ChainSink
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit ChainSinkDataAdapter(DataSink& target);
    ~ChainSinkDataAdapter() override;
    ChainSinkDataAdapter(ChainSinkDataAdapter const&) = delete;
    ChainSinkDataAdapter& operator=(ChainSinkDataAdapter const&) = delete;

    /// The target's write once per slice, in chain order (an empty chain
    /// writes nothing). The target's failures pass through.
    void write(Chain const& chain) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
