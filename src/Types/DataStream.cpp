#include <Kavrel/Types/DataStream.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

namespace Kavrel
{
namespace Types
{

class DataStream::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    Impl(Impl const& other) : bytes(ValueBytes::copyBytes(other.bytes.data(), other.bytes.size())) {}
    Impl& operator=(Impl const&) = delete;

    ValueBytes::ByteVector bytes;
};

DataStream::DataStream(KLV::Value& value) : impl_(new Impl)
{
    ValueBytes::readRemaining(value, impl_->bytes);
}

DataStream::DataStream(unsigned char const* data, unsigned int size) : impl_(new Impl)
{
    KAVREL_ASSERT(data != 0 || size == 0, "data != 0 || size == 0");
    impl_->bytes = ValueBytes::copyBytes(data, size);
}

DataStream::DataStream(DataStream const& other) : SimpleDataType(other), impl_(other.impl_) {}

DataStream& DataStream::operator=(DataStream const& other)
{
    impl_ = other.impl_;
    return *this;
}

DataStream::~DataStream() = default;

void DataStream::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void DataStream::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* DataStream::value() const
{
    return impl_->bytes.empty() ? 0 : impl_->bytes.data();
}

unsigned char const* DataStream::rawBuffer() const
{
    return value();
}

unsigned short DataStream::serializedSize() const
{
    return checkedSerializedSize(impl_->bytes.size());
}

std::unique_ptr<SimpleDataType> DataStream::clone() const
{
    return std::unique_ptr<SimpleDataType>(new DataStream(*this));
}

bool operator==(DataStream const& a, DataStream const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());
}

bool operator<(DataStream const& a, DataStream const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());
}

} // namespace Types
} // namespace Kavrel
