#include <Kavrel/Types/DataValue.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

namespace Kavrel
{
namespace Types
{

class DataValue::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    Impl(Impl const& other) : bytes(ValueBytes::copyBytes(other.bytes.data(), other.bytes.size())) {}
    Impl& operator=(Impl const&) = delete;

    ValueBytes::ByteVector bytes;
};

DataValue::DataValue(KLV::Value& value) : impl_(new Impl)
{
    ValueBytes::readRemaining(value, impl_->bytes);
}

DataValue::DataValue(unsigned char const* data, unsigned int size) : impl_(new Impl)
{
    KAVREL_ASSERT(data != 0 || size == 0, "data != 0 || size == 0");
    impl_->bytes = ValueBytes::copyBytes(data, size);
}

DataValue::DataValue(DataValue const& other) : SimpleDataType(other), impl_(other.impl_) {}

DataValue& DataValue::operator=(DataValue const& other)
{
    impl_ = other.impl_;
    return *this;
}

DataValue::~DataValue() = default;

void DataValue::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void DataValue::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* DataValue::value() const
{
    return impl_->bytes.empty() ? 0 : impl_->bytes.data();
}

unsigned char const* DataValue::rawBuffer() const
{
    return value();
}

unsigned short DataValue::serializedSize() const
{
    return checkedSerializedSize(impl_->bytes.size());
}

std::unique_ptr<SimpleDataType> DataValue::clone() const
{
    return std::unique_ptr<SimpleDataType>(new DataValue(*this));
}

bool operator==(DataValue const& a, DataValue const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());
}

bool operator<(DataValue const& a, DataValue const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());
}

} // namespace Types
} // namespace Kavrel
