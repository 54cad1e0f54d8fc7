#include <Kavrel/Types/UTF8String.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/TextUnits.h"
#include "Types/ValueBytes.h"

#include <cwchar>
#include <string>

namespace Kavrel
{
namespace Types
{

class UTF8String::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : decoded(false) {}
    // The copy takes the decoded text along only once it has been made.
    Impl(Impl const& other)
        : bytes(ValueBytes::copyBytes(other.bytes.data(), other.bytes.size())), decoded(false)
    {
        if (other.decoded)
        {
            ValueBytes::guardAllocation([&]() { text = other.text; });
            decoded = true;
        }
    }
    Impl& operator=(Impl const&) = delete;

    ValueBytes::ByteVector bytes;
    std::wstring text;
    bool decoded;
};

UTF8String::UTF8String(KLV::Value& value) : impl_(new Impl)
{
    ValueBytes::readRemaining(value, impl_->bytes);
}

UTF8String::UTF8String(wchar_t const* text) : impl_(new Impl)
{
    std::size_t const length = text == 0 ? 0 : std::wcslen(text);
    ValueBytes::guardAllocation([&]() { impl_->bytes.assign(2 * length + 2, 0); });
    if (length != 0)
        ByteCoders::encodeBigEndian(text, (unsigned long)length, impl_->bytes.data());
}

UTF8String::UTF8String(UTF8String const& other) : SimpleDataType(other), impl_(other.impl_) {}

UTF8String& UTF8String::operator=(UTF8String const& other)
{
    impl_ = other.impl_;
    return *this;
}

UTF8String::~UTF8String() = default;

void UTF8String::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UTF8String::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

wchar_t const* UTF8String::value() const
{
    if (!impl_->decoded)
    {
        ValueBytes::decodeUnits(impl_->bytes.data(), impl_->bytes.size(), impl_->text);
        impl_->decoded = true;
    }
    return impl_->text.c_str();
}

unsigned short UTF8String::stringLength() const
{
    return checkedSerializedSize(ValueBytes::countUnits(impl_->bytes.data(), impl_->bytes.size(), false));
}

unsigned short UTF8String::size() const
{
    return serializedSize();
}

unsigned char const* UTF8String::rawBuffer() const
{
    return impl_->bytes.empty() ? 0 : impl_->bytes.data();
}

unsigned short UTF8String::serializedSize() const
{
    return checkedSerializedSize(impl_->bytes.size());
}

std::unique_ptr<SimpleDataType> UTF8String::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UTF8String(*this));
}

bool operator==(UTF8String const& a, UTF8String const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());
}

bool operator<(UTF8String const& a, UTF8String const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());
}

} // namespace Types
} // namespace Kavrel
