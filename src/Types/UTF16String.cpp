#include <Kavrel/Types/UTF16String.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Types.h>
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

class UTF16String::Impl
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

UTF16String::UTF16String(KLV::Value& value) : impl_(new Impl)
{
    Templates::safeCastThrow<unsigned int, Exceptions::InvalidLength>(value.remaining());
    KAVREL_ENFORCE(value.remaining() % sizeof(Platform::UInt16) == 0, Exceptions::InvalidLength,
                   "source.remaining () % sizeof (Platform::UInt16) == 0",
                   "UTF-16 data must have a even number of bytes.");
    ValueBytes::readRemaining(value, impl_->bytes);
}

UTF16String::UTF16String(wchar_t const* text) : impl_(new Impl)
{
    std::size_t const length = text == 0 ? 0 : std::wcslen(text);
    ValueBytes::guardAllocation([&]() { impl_->bytes.assign(2 * length + 2, 0); });
    if (length != 0)
        ByteCoders::encodeBigEndian(text, (unsigned long)length, impl_->bytes.data());
}

UTF16String::UTF16String(UTF16String const& other) : SimpleDataType(other), impl_(other.impl_) {}

UTF16String& UTF16String::operator=(UTF16String const& other)
{
    impl_ = other.impl_;
    return *this;
}

UTF16String::~UTF16String() = default;

void UTF16String::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UTF16String::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

wchar_t const* UTF16String::value() const
{
    if (!impl_->decoded)
    {
        ValueBytes::decodeUnits(impl_->bytes.data(), impl_->bytes.size(), impl_->text);
        impl_->decoded = true;
    }
    return impl_->text.c_str();
}

unsigned short UTF16String::stringLength() const
{
    return checkedSerializedSize(ValueBytes::countUnits(impl_->bytes.data(), impl_->bytes.size(), true));
}

unsigned short UTF16String::size() const
{
    return serializedSize();
}

unsigned char const* UTF16String::rawBuffer() const
{
    return impl_->bytes.empty() ? 0 : impl_->bytes.data();
}

unsigned short UTF16String::serializedSize() const
{
    return checkedSerializedSize(impl_->bytes.size());
}

std::unique_ptr<SimpleDataType> UTF16String::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UTF16String(*this));
}

bool operator==(UTF16String const& a, UTF16String const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());
}

bool operator<(UTF16String const& a, UTF16String const& b)
{
    ValueBytes::ByteVector const& x = a.impl_->bytes;
    ValueBytes::ByteVector const& y = b.impl_->bytes;
    return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());
}

} // namespace Types
} // namespace Kavrel
