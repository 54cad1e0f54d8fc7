#include <Kavrel/DataIO/Memory/MemoryDataSource.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

class MemoryDataSource::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(unsigned char const* data, unsigned long long size) : size_(size), position_(0)
    {
        try
        {
            bytes_.assign(data, data + size);
        }
        catch (std::bad_alloc const&)
        {
            KAVREL_THROW(Exceptions::BadAlloc, "Error allocating memory for a MemoryDataSource");
        }
    }

    unsigned long long remaining() const { return size_ - position_; }

    std::vector<unsigned char> bytes_;
    unsigned long long size_;
    unsigned long long position_;
};

MemoryDataSource::MemoryDataSource(unsigned char const* data, unsigned long long size)
    : impl_(new Impl(data, data == nullptr ? 0 : size))
{
}

MemoryDataSource::~MemoryDataSource() = default;

unsigned long long MemoryDataSource::absoluteOffset() const
{
    return impl_->position_;
}

bool MemoryDataSource::endOfStream() const
{
    return impl_->remaining() == 0;
}

unsigned long long MemoryDataSource::read(unsigned char* buffer, unsigned long long size)
{
    unsigned long long const count = std::min(size, impl_->remaining());
    if (count > 0)
        std::memcpy(buffer, impl_->bytes_.data() + impl_->position_, count);
    impl_->position_ += count;
    return count;
}

unsigned long long MemoryDataSource::skip(unsigned long long size)
{
    unsigned long long const count = std::min(size, impl_->remaining());
    impl_->position_ += count;
    return count;
}

unsigned long long MemoryDataSource::remaining() const
{
    return impl_->remaining();
}

unsigned long long MemoryDataSource::discard()
{
    unsigned long long const count = impl_->remaining();
    impl_->position_ = impl_->size_;
    return count;
}

unsigned long long MemoryDataSource::seek(unsigned long long position)
{
    impl_->position_ = std::min(position, impl_->size_);
    return impl_->position_;
}

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel
