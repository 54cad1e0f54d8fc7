/*
 * Holds one 16-bit character unit as two big-endian bytes. The bytes are the stored form:
 * serializing uses them as they are, while value() and the comparisons decode them on each call.
 */
#include <Kavrel/Types/UTF16.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include <cstring>

namespace Kavrel
{
namespace Types
{

class UTF16::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    unsigned char bytes[2];
};

UTF16::UTF16(KLV::Value& value) : impl_()
{
    value.readValue(impl_->bytes, 2);
}

UTF16::UTF16(wchar_t c) : impl_()
{
    // The count here is one character, while decodeBigEndian() below is given two bytes. L'A'
    // (0x0041) is stored as 00 41.
    ByteCoders::encodeBigEndian(&c, 1, impl_->bytes);
}

UTF16::UTF16(UTF16 const& other) : SimpleDataType(other), impl_(other.impl_) {}

UTF16& UTF16::operator=(UTF16 const& other)
{
    if (this != &other)
        std::memcpy(impl_->bytes, other.impl_->bytes, 2);
    return *this;
}

UTF16::~UTF16() = default;

void UTF16::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UTF16::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

wchar_t UTF16::value() const
{
    wchar_t c = 0;
    ByteCoders::decodeBigEndian(impl_->bytes, 2, &c);
    return c;
}

unsigned char const* UTF16::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short UTF16::serializedSize() const
{
    return 2;
}

std::unique_ptr<SimpleDataType> UTF16::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UTF16(*this));
}

bool operator==(UTF16 const& a, UTF16 const& b)
{
    return a.value() == b.value();
}

// Orders by the numeric value of the unit, not by any language's sorting rules.
bool operator<(UTF16 const& a, UTF16 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
