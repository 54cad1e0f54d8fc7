#include <Kavrel/Types/Unknown.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

namespace Kavrel
{
namespace Types
{

class Unknown::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    Impl(Impl const& other) : bytes(ValueBytes::copyBytes(other.bytes.data(), other.bytes.size())) {}
    Impl& operator=(Impl const&) = delete;

    ValueBytes::ByteVector bytes;
};

Unknown::Unknown(KLV::Value& value) : impl_(new Impl)
{
    ValueBytes::readRemaining(value, impl_->bytes);
}

Unknown::Unknown(unsigned char const* data, unsigned int size) : impl_(new Impl)
{
    KAVREL_ASSERT(data != 0 || size == 0, "data != 0 || size == 0");
    impl_->bytes = ValueBytes::copyBytes(data, size);
}

Unknown::Unknown(Unknown const& other) : SimpleDataType(other), impl_(other.impl_) {}

Unknown& Unknown::operator=(Unknown const& other)
{
    impl_ = other.impl_;
    return *this;
}

Unknown::~Unknown() = default;

void Unknown::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Unknown::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* Unknown::value() const
{
    return impl_->bytes.empty() ? 0 : impl_->bytes.data();
}

unsigned char const* Unknown::rawBuffer() const
{
    return value();
}

unsigned short Unknown::serializedSize() const
{
    return checkedSerializedSize(impl_->bytes.size());
}

std::unique_ptr<SimpleDataType> Unknown::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Unknown(*this));
}

bool operator==(Unknown const& a, Unknown const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());
}

bool operator<(Unknown const& a, Unknown const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());
}

} // namespace Types
} // namespace Kavrel
