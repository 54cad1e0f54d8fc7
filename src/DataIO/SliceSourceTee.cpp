#include <Kavrel/DataIO/SliceSourceTee.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>

namespace Kavrel
{
namespace DataIO
{

class SliceSourceTee::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<SliceSource> const& source, SliceSink* sink) : reader_(source), sink_(sink) {}

    SliceReader reader_;
    SliceSink* sink_;
};

SliceSourceTee::SliceSourceTee(Templates::SharedPtr<SliceSource> source, SliceSink* sink)
    : impl_(new Impl(source, sink))
{
}

SliceSourceTee::~SliceSourceTee() = default;

std::unique_ptr<Slice> SliceSourceTee::read(unsigned long long size)
{
    std::unique_ptr<Slice> slice = impl_->reader_.read(size);
    if (impl_->sink_ != nullptr)
        impl_->sink_->write(std::unique_ptr<Slice>(new Slice(*slice)));
    return slice;
}

unsigned long long SliceSourceTee::absoluteOffset() const
{
    return impl_->reader_.absoluteOffset();
}

bool SliceSourceTee::endOfStream() const
{
    return impl_->reader_.endOfStream();
}

unsigned long long SliceSourceTee::skip(unsigned long long size)
{
    Impl& d = *impl_;
    if (d.sink_ == nullptr)
        return d.reader_.skip(size);
    Chain skipped;
    d.reader_.read(size, skipped);
    unsigned long long const count = skipped.data_size();
    while (!skipped.empty())
        d.sink_->write(skipped.pop_front());
    return count;
}

} // namespace DataIO
} // namespace Kavrel
