/*
 * Implements a fixed three-byte value that is kept in its wire form throughout. The constructors
 * fill the bytes from a KLV value or from three separate numbers, and the accessors pick single
 * bytes out again. Since each field is one byte wide, no byte order is involved.
 */
#include <Kavrel/Types/J2KPictureComponent.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include <cstring>

namespace Kavrel
{
namespace Types
{

class J2KPictureComponent::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // In order: sSiz, xRSiz, yRSiz. The field constructor and the accessors both rely on these
    // positions.
    unsigned char bytes[3];
};

J2KPictureComponent::J2KPictureComponent(KLV::Value& value) : impl_()
{
    value.readValue(impl_->bytes, 3);
}

J2KPictureComponent::J2KPictureComponent(unsigned char sSiz, unsigned char xRSiz, unsigned char yRSiz)
    : impl_()
{
    impl_->bytes[0] = sSiz;
    impl_->bytes[1] = xRSiz;
    impl_->bytes[2] = yRSiz;
}

J2KPictureComponent::J2KPictureComponent(J2KPictureComponent const& other)
    : SimpleDataType(other), impl_(other.impl_)
{
}

J2KPictureComponent& J2KPictureComponent::operator=(J2KPictureComponent const& other)
{
    // memcpy must not be given overlapping ranges, so self-assignment is skipped.
    if (this != &other)
        std::memcpy(impl_->bytes, other.impl_->bytes, 3);
    return *this;
}

J2KPictureComponent::~J2KPictureComponent() = default;

void J2KPictureComponent::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void J2KPictureComponent::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char J2KPictureComponent::sSizi() const
{
    return impl_->bytes[0];
}

unsigned char J2KPictureComponent::xRSizi() const
{
    return impl_->bytes[1];
}

unsigned char J2KPictureComponent::yRSizi() const
{
    return impl_->bytes[2];
}

unsigned char const* J2KPictureComponent::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short J2KPictureComponent::serializedSize() const
{
    return 3;
}

std::unique_ptr<SimpleDataType> J2KPictureComponent::clone() const
{
    return std::unique_ptr<SimpleDataType>(new J2KPictureComponent(*this));
}

// The three bytes are the whole value, so comparing them compares every field.
bool operator==(J2KPictureComponent const& a, J2KPictureComponent const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 3) == 0;
}

} // namespace Types
} // namespace Kavrel
