/*
 * Implements a value object for a short, held in an Impl built on SimpleTypes<short>. The number
 * enters either as raw bytes read from a KLV value into the Impl's buffer or as a native short. It
 * leaves as a number through value() or as bytes through rawBuffer() and serializedSize(), and
 * visitors receive the object itself.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class Int16::Impl : public SimpleTypes<short>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(short number) : SimpleTypes<short>(number) {}
};

Int16::Int16(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->buffer(), Impl::SIZE);
}

Int16::Int16(short number) : impl_(new Impl(number)) {}
Int16::Int16(Int16 const& other) : SimpleDataType(other), impl_(other.impl_) {}
Int16::~Int16() = default;

Int16& Int16::operator=(Int16 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

short Int16::value() const
{
    return impl_->value();
}

void Int16::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Int16::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* Int16::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short Int16::serializedSize() const
{
    return impl_->serializedSize();
}

std::unique_ptr<SimpleDataType> Int16::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Int16(*this));
}

bool operator==(Int16 const& a, Int16 const& b)
{
    return a.value() == b.value();
}

// Orders by number, not by stored bytes: -1 comes before 1, while the two's complement bytes FF FF
// would rank above 00 01 in a byte comparison.
bool operator<(Int16 const& a, Int16 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
