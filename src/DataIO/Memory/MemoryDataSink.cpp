#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Platform/Types.h>
#include <Kavrel/Templates/SafeCast.h>

#include "Exceptions/Raise.h"

#include <limits>
#include <new>
#include <vector>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

class MemoryDataSink::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    std::vector<unsigned char> bytes_;
};

MemoryDataSink::MemoryDataSink() : impl_(new Impl) {}

MemoryDataSink::MemoryDataSink(unsigned long long reserve) : impl_(new Impl)
{
    Platform::UInt32 const room = Templates::safeCastThrow<Platform::UInt32, Exceptions::IOError>(reserve);
    try
    {
        impl_->bytes_.reserve(room);
    }
    catch (std::bad_alloc const&)
    {
        KAVREL_THROW(Exceptions::BadAlloc, "Error allocating memory for a MemoryDataSink");
    }
}

MemoryDataSink::~MemoryDataSink() = default;

void MemoryDataSink::write(unsigned char const* data, unsigned long long size)
{
    std::vector<unsigned char>& bytes = impl_->bytes_;
    unsigned long long const limit = std::numeric_limits<Platform::UInt32>::max();
    if (size > limit - bytes.size())
        KAVREL_THROW(Exceptions::IOError, "Type size exceeded");
    if (size == 0)
        return;
    try
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    catch (std::bad_alloc const&)
    {
        KAVREL_THROW(Exceptions::BadAlloc, "Error allocating memory for a MemoryDataSink");
    }
}

unsigned long long MemoryDataSink::absoluteOffset() const
{
    return impl_->bytes_.size();
}

unsigned long long MemoryDataSink::serializedSize() const
{
    return impl_->bytes_.size();
}

unsigned char const* MemoryDataSink::rawBuffer() const
{
    return impl_->bytes_.empty() ? nullptr : impl_->bytes_.data();
}

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel
