/*
 * Wraps an unsigned char as a simple data type and also serves as the base of narrower types such
 * as SignalStandard. The Impl built on SimpleTypes holds the number and its raw byte.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class UInt8::Impl : public SimpleTypes<unsigned char>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned char number) : SimpleTypes<unsigned char>(number) {}
};

UInt8::UInt8(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->buffer(), Impl::SIZE);
}

UInt8::UInt8(unsigned char number) : impl_(new Impl(number)) {}
UInt8::UInt8(UInt8 const& other) : SimpleDataType(other), impl_(other.impl_) {}
UInt8::~UInt8() = default;

UInt8& UInt8::operator=(UInt8 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

unsigned char UInt8::value() const
{
    return impl_->value();
}

// Here *this is a UInt8, so a derived class must override both accept() methods and clone() to be
// visited and copied as its own type.
void UInt8::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UInt8::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UInt8::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short UInt8::serializedSize() const
{
    return impl_->serializedSize();
}

std::unique_ptr<SimpleDataType> UInt8::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UInt8(*this));
}

// Looks at the numbers only, so objects of derived types compare equal to a UInt8 with the same
// number.
bool operator==(UInt8 const& a, UInt8 const& b)
{
    return a.value() == b.value();
}

bool operator<(UInt8 const& a, UInt8 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
