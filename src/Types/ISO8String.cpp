#include <Kavrel/Types/ISO8String.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

// One buffer serves as wire form and text: the wire bytes followed by one
// zero byte that is not part of the wire form, so that the text ends even
// when the wire form has no terminator of its own.
class ISO8String::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    Impl(Impl const& other) : bytes(ValueBytes::copyBytes(other.bytes.data(), other.bytes.size())) {}
    Impl& operator=(Impl const&) = delete;

    std::size_t wireSize() const { return bytes.size() - 1; }

    /// The wire bytes and the hidden zero.
    ValueBytes::ByteVector bytes;
};

ISO8String::ISO8String(KLV::Value& value) : impl_(new Impl)
{
    ValueBytes::readRemaining(value, impl_->bytes);
    ValueBytes::guardAllocation([this]() { impl_->bytes.push_back(0); });
}

ISO8String::ISO8String(char const* text) : impl_(new Impl)
{
    std::size_t const length = text == 0 ? 0 : std::strlen(text);
    ValueBytes::guardAllocation([&]() {
        impl_->bytes.reserve(length + 2);
        impl_->bytes.assign(text, text + length);
        impl_->bytes.push_back(0);
        impl_->bytes.push_back(0);
    });
}

ISO8String::ISO8String(ISO8String const& other) : SimpleDataType(other), impl_(other.impl_) {}

ISO8String& ISO8String::operator=(ISO8String const& other)
{
    impl_ = other.impl_;
    return *this;
}

ISO8String::~ISO8String() = default;

void ISO8String::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void ISO8String::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

char const* ISO8String::value() const
{
    return reinterpret_cast<char const*>(impl_->bytes.data());
}

unsigned short ISO8String::stringLength() const
{
    return checkedSerializedSize(std::strlen(value()));
}

unsigned short ISO8String::size() const
{
    std::size_t const wire = impl_->wireSize();
    return checkedSerializedSize(wire == 0 ? 0 : wire - 1);
}

unsigned char const* ISO8String::rawBuffer() const
{
    return impl_->bytes.data();
}

unsigned short ISO8String::serializedSize() const
{
    return checkedSerializedSize(impl_->wireSize());
}

std::unique_ptr<SimpleDataType> ISO8String::clone() const
{
    return std::unique_ptr<SimpleDataType>(new ISO8String(*this));
}

bool operator==(ISO8String const& a, ISO8String const& b)
{
    return std::strcmp(a.value(), b.value()) == 0;
}

bool operator<(ISO8String const& a, ISO8String const& b)
{
    return std::strcmp(a.value(), b.value()) < 0;
}

} // namespace Types
} // namespace Kavrel
