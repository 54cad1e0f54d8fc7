/*
 * Buffers the bytes of one track between a shared demultiplexer and the reader of that track. read
 * and skip first use what is cached and call the owner's demultiplex when the cache is empty; data
 * enters through push_data. Cache, byte count, offset and end flag are guarded by a mutex that the
 * output only refers to, so it must outlive the output. It is held during demultiplex, so a
 * push_data on the same thread needs it to be recursive.
 */
#include "GenericContainer/ItemOutput.h"

namespace Kavrel
{
namespace GenericContainer
{

namespace Sync = Platform::Synchronization;

Demultiplexer_impl::Demultiplexer_impl() = default;

Demultiplexer_impl::~Demultiplexer_impl() = default;

ItemOutput::ItemOutput(Templates::SharedPtr<Demultiplexer_impl> owner, std::uint32_t trackNumber,
                       Sync::Mutex& mutex)
    : owner_(owner), trackNumber_(trackNumber), absoluteOffset_(0), endOfStream_(false), mutex_(mutex),
      currentCachedSize_(0)
{
}

ItemOutput::~ItemOutput()
{
    // Another thread may be demultiplexing into this output: leaving the
    // table under the lock lets that finish first and keeps it from finding
    // this output afterwards.
    Sync::ScopedLock lock(mutex_);
    if (owner_.get() == nullptr)
        return;
    std::map<std::uint32_t, ItemOutput*>& outputs = owner_->outputs();
    std::map<std::uint32_t, ItemOutput*>::iterator const it = outputs.find(trackNumber_);
    // A newer output of the same track is not this one's to remove.
    if (it != outputs.end() && it->second == this)
        outputs.erase(it);
    cache_.clear();
}

std::unique_ptr<DataIO::Slice> ItemOutput::read(unsigned long long size)
{
    Sync::ScopedLock lock(mutex_);
    if (cache_.empty())
        owner_->demultiplex(trackNumber_, size);
    if (cache_.empty())
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
    // The first slice goes out whole: size is merely the request passed to demultiplex, so the
    // caller may get more or fewer bytes than it asked for. An empty slice means that no data
    // arrived.
    std::unique_ptr<DataIO::Slice> slice = cache_.pop_front();
    currentCachedSize_ -= slice->size();
    absoluteOffset_ += slice->size();
    return slice;
}

unsigned long long ItemOutput::absoluteOffset() const
{
    Sync::ScopedLock lock(mutex_);
    return absoluteOffset_;
}

bool ItemOutput::endOfStream() const
{
    Sync::ScopedLock lock(mutex_);
    // Cached bytes can still be read after the source has ended, so they hold back the end of the
    // stream.
    if (!cache_.empty())
        return false;
    return owner_->endOfStream() || endOfStream_;
}

unsigned long long ItemOutput::skip(unsigned long long size)
{
    Sync::ScopedLock lock(mutex_);
    if (size == 0)
        return 0;
    unsigned long long remaining = size;
    while (remaining != 0)
    {
        if (cache_.empty())
            owner_->demultiplex(trackNumber_, remaining);
        if (currentCachedSize_ == 0)
            return size - remaining;
        // With 60 bytes cached, skip(100) drops them all and asks for 40 more. If 50 arrive, the
        // other branch cuts off 40 and keeps 10; if none arrive, the method returns 60.
        if (currentCachedSize_ <= remaining)
        {
            cache_.clear();
            remaining -= currentCachedSize_;
            currentCachedSize_ = 0;
        }
        else
        {
            DataIO::Chain dropped;
            cache_.chopBegin(remaining, dropped);
            currentCachedSize_ -= remaining;
            remaining = 0;
        }
    }
    return size;
}

void ItemOutput::push_data(DataIO::Chain& data)
{
    Sync::ScopedLock lock(mutex_);
    // Counted before the append, so the sum does not depend on what append leaves in the source
    // chain.
    currentCachedSize_ += data.data_size();
    cache_.append(data);
}

unsigned long long ItemOutput::currentCachedSize()
{
    Sync::ScopedLock lock(mutex_);
    return currentCachedSize_;
}

void ItemOutput::signalEOS()
{
    Sync::ScopedLock lock(mutex_);
    endOfStream_ = true;
}

} // namespace GenericContainer
} // namespace Kavrel
