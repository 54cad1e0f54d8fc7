/*
 * Queues slices that a producer writes and hands them out in order to a consumer, without copying
 * their bytes. An empty result from read means only that nothing is queued at the moment; the end
 * is reached once the source is closed and the queue has drained. Closing refuses further writes
 * but keeps what is queued.
 */
#include <Kavrel/DataIO/BufferSliceSource.h>

#include <Kavrel/DataIO/Chain.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace DataIO
{

class BufferSliceSource::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : closed_(false), bytesRead_(0) {}

    Chain slices_;
    bool closed_;
    // Bytes handed out or skipped so far, not bytes written.
    unsigned long long bytesRead_;
};

BufferSliceSource::BufferSliceSource() : impl_(new Impl) {}

BufferSliceSource::~BufferSliceSource() = default;

// The requested size is ignored: the front slice is returned whole, whatever its length.
std::unique_ptr<Slice> BufferSliceSource::read(unsigned long long)
{
    if (impl_->slices_.empty())
        return std::unique_ptr<Slice>(new Slice());
    std::unique_ptr<Slice> slice = impl_->slices_.pop_front();
    impl_->bytesRead_ += slice->size();
    return slice;
}

unsigned long long BufferSliceSource::absoluteOffset() const
{
    return impl_->bytesRead_;
}

bool BufferSliceSource::endOfStream() const
{
    return impl_->slices_.empty() && impl_->closed_;
}

unsigned long long BufferSliceSource::skip(unsigned long long size)
{
    Impl& d = *impl_;
    unsigned long long const offset = d.bytesRead_;
    unsigned long long left = size;
    while (left > 0 && !d.slices_.empty())
    {
        std::unique_ptr<Slice> first = d.slices_.pop_front();
        if (first->size() > left)
        {
            // With slices of 4 and 10 bytes queued, skipping 6 drops the first and cuts 2 from the
            // second, whose rest returns to the front.
            first->chopBegin(left);
            d.slices_.push_front(std::move(first));
            d.bytesRead_ += left;
            break;
        }
        left -= first->size();
        d.bytesRead_ += first->size();
    }
    KAVREL_ASSERT(d.bytesRead_ >= offset, "impl_ -> bytesRead_ >= offset");
    return d.bytesRead_ - offset;
}

// Chain::push_back drops a null or empty slice and merges one that continues its predecessor in
// the same block, so reads need not match writes one to one.
void BufferSliceSource::write(std::unique_ptr<Slice> slice)
{
    KAVREL_ENFORCE(closed() == false, Exceptions::IOError, "this -> closed () == false",
                   "BufferSliceSource already closed.");
    impl_->slices_.push_back(std::move(slice));
}

void BufferSliceSource::close()
{
    impl_->closed_ = true;
}

bool BufferSliceSource::closed() const
{
    return impl_->closed_;
}

unsigned long long BufferSliceSource::accessible() const
{
    return impl_->slices_.data_size();
}

} // namespace DataIO
} // namespace Kavrel
