/*
 * Implements a value object for an int, with the storage and conversion left to an Impl built on
 * SimpleTypes<int>. Construction takes either a KLV value or a native int, and the accessors
 * forward to the Impl. Comparison, by contrast, works on the numbers that value() returns.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class Int32::Impl : public SimpleTypes<int>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(int number) : SimpleTypes<int>(number) {}
};

// The number is not known yet, so the Impl starts without one and the wire bytes go directly into
// its buffer.
Int32::Int32(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->buffer(), Impl::SIZE);
}

Int32::Int32(int number) : impl_(new Impl(number)) {}
Int32::Int32(Int32 const& other) : SimpleDataType(other), impl_(other.impl_) {}
Int32::~Int32() = default;

// Writes the number into the Impl already held, so impl_ itself is not replaced.
Int32& Int32::operator=(Int32 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

int Int32::value() const
{
    return impl_->value();
}

void Int32::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Int32::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* Int32::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short Int32::serializedSize() const
{
    return impl_->serializedSize();
}

std::unique_ptr<SimpleDataType> Int32::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Int32(*this));
}

bool operator==(Int32 const& a, Int32 const& b)
{
    return a.value() == b.value();
}

bool operator<(Int32 const& a, Int32 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
