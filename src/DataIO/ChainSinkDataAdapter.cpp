/*
 * Passes the bytes of a chain to a plain data sink, one write for each non-empty slice, in order
 * and without joining them first. The chain is left unchanged.
 */
#include <Kavrel/DataIO/ChainSinkDataAdapter.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Slice.h>

namespace Kavrel
{
namespace DataIO
{

class ChainSinkDataAdapter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(DataSink& target) : target_(target) {}

    // Not owned: the sink must outlive the adapter.
    DataSink& target_;
};

ChainSinkDataAdapter::ChainSinkDataAdapter(DataSink& target) : impl_(new Impl(target)) {}

ChainSinkDataAdapter::~ChainSinkDataAdapter() {}

void ChainSinkDataAdapter::write(Chain const& chain)
{
    // If a write throws, the slices before it have already reached the sink.
    DataSink& target = impl_->target_;
    for (Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        if (it->size() != 0)
            target.write(it->begin(), it->size());
}

} // namespace DataIO
} // namespace Kavrel
