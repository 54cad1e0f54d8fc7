/*
 * Wraps an unsigned int as a simple data type, with SimpleTypes providing both the number and its
 * raw bytes. Reading from a KLV::Value fills the buffer, while the other constructors and
 * assignment work with the number or with another object.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class UInt32::Impl : public SimpleTypes<unsigned int>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned int number) : SimpleTypes<unsigned int>(number) {}
};

UInt32::UInt32(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->buffer(), Impl::SIZE);
}

UInt32::UInt32(unsigned int number) : impl_(new Impl(number)) {}
UInt32::UInt32(UInt32 const& other) : SimpleDataType(other), impl_(other.impl_) {}
UInt32::~UInt32() = default;

UInt32& UInt32::operator=(UInt32 const& other)
{
    // Passes the number on through the existing impl_ instead of assigning impl_ itself.
    // Self-assignment is skipped.
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

unsigned int UInt32::value() const
{
    return impl_->value();
}

void UInt32::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UInt32::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UInt32::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short UInt32::serializedSize() const
{
    return impl_->serializedSize();
}

// The caller owns the copy. It is a full UInt32 behind the base pointer, so visiting it still
// reaches the UInt32 overload.
std::unique_ptr<SimpleDataType> UInt32::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UInt32(*this));
}

bool operator==(UInt32 const& a, UInt32 const& b)
{
    return a.value() == b.value();
}

bool operator<(UInt32 const& a, UInt32 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
