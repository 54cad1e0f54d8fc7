/*
 * Implements a value object for a signed char, stored by an Impl built on SimpleTypes<signed
 * char>. A KLV value fills the Impl's buffer directly, while a native number goes through the
 * Impl's constructor. Both kinds of object are then read, compared, visited and cloned in the same
 * way.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class Int8::Impl : public SimpleTypes<signed char>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(signed char number) : SimpleTypes<signed char>(number) {}
};

Int8::Int8(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->buffer(), Impl::SIZE);
}

Int8::Int8(signed char number) : impl_(new Impl(number)) {}
Int8::Int8(Int8 const& other) : SimpleDataType(other), impl_(other.impl_) {}
Int8::~Int8() = default;

Int8& Int8::operator=(Int8 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

// The type is spelled signed char because the signedness of plain char depends on the platform.
// The bit pattern 80 is -128 as a signed char but would be 128 as an unsigned one.
signed char Int8::value() const
{
    return impl_->value();
}

void Int8::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Int8::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* Int8::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short Int8::serializedSize() const
{
    return impl_->serializedSize();
}

std::unique_ptr<SimpleDataType> Int8::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Int8(*this));
}

bool operator==(Int8 const& a, Int8 const& b)
{
    return a.value() == b.value();
}

bool operator<(Int8 const& a, Int8 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
