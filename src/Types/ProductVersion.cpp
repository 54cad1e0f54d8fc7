/*
 * Implements a ten-byte version value made of five 16-bit fields, kept in encoded form.
 * Constructors fill the bytes from a KLV value or encode the fields one by one, and each accessor
 * decodes its own two bytes on demand. Copying and comparison work on the bytes as a block.
 */
#include <Kavrel/Types/ProductVersion.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

#include <cstring>

// major() and minor() may be macros of <sys/sysmacros.h>.
#undef major
#undef minor

namespace Kavrel
{
namespace Types
{

class ProductVersion::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Two bytes each for major, minor, patch, build and release, at offsets 0, 2, 4, 6 and 8.
    unsigned char bytes[10];
};

namespace
{
// Has to match the length of Impl::bytes, since it bounds each read, copy and comparison.
unsigned int const SIZE = 10;
}

ProductVersion::ProductVersion(KLV::Value& value) : impl_()
{
    value.readValue(impl_->bytes, SIZE);
}

ProductVersion::ProductVersion(unsigned short const& major, unsigned short const& minor,
                               unsigned short const& patch, unsigned short const& build, ReleaseVersion release)
    : impl_()
{
    ValueBytes::encodeUInt16(major, impl_->bytes);
    ValueBytes::encodeUInt16(minor, impl_->bytes + 2);
    ValueBytes::encodeUInt16(patch, impl_->bytes + 4);
    ValueBytes::encodeUInt16(build, impl_->bytes + 6);
    // Only the low 16 bits of the enumeration value fit the field, so 0x10002 would be stored as
    // 2.
    ValueBytes::encodeUInt16((unsigned int)release & 0xFFFFu, impl_->bytes + 8);
}

ProductVersion::ProductVersion(ProductVersion const& other) : SimpleDataType(other), impl_(other.impl_) {}

ProductVersion& ProductVersion::operator=(ProductVersion const& other)
{
    if (this != &other)
        std::memcpy(impl_->bytes, other.impl_->bytes, SIZE);
    return *this;
}

ProductVersion::~ProductVersion() = default;

void ProductVersion::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void ProductVersion::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned short ProductVersion::major() const
{
    return (unsigned short)ValueBytes::decodeUInt16(impl_->bytes);
}

unsigned short ProductVersion::minor() const
{
    return (unsigned short)ValueBytes::decodeUInt16(impl_->bytes + 2);
}

unsigned short ProductVersion::patch() const
{
    return (unsigned short)ValueBytes::decodeUInt16(impl_->bytes + 4);
}

unsigned short ProductVersion::build() const
{
    return (unsigned short)ValueBytes::decodeUInt16(impl_->bytes + 6);
}

// The stored number is cast without a check, so a value read from the wire may match no named
// enumerator.
ProductVersion::ReleaseVersion ProductVersion::releaseVersion() const
{
    return static_cast<ReleaseVersion>(ValueBytes::decodeUInt16(impl_->bytes + 8));
}

unsigned char const* ProductVersion::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short ProductVersion::serializedSize() const
{
    return SIZE;
}

std::unique_ptr<SimpleDataType> ProductVersion::clone() const
{
    return std::unique_ptr<SimpleDataType>(new ProductVersion(*this));
}

bool operator==(ProductVersion const& a, ProductVersion const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), SIZE) == 0;
}

// Earlier fields weigh more, as major comes first in the bytes. Numeric order within a field
// relies on the high byte being stored first: 2 as 00 02 then sorts before 10 as 00 0A.
bool operator<(ProductVersion const& a, ProductVersion const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), SIZE) < 0;
}

} // namespace Types
} // namespace Kavrel
