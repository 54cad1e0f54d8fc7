/*
 * Implements a value object for a long long, stored by an Impl built on SimpleTypes<long long>.
 * Besides being used directly, it is the base that Length and Position forward their construction
 * and assignment to. Those types inherit value(), rawBuffer() and serializedSize() from here and
 * replace accept() and clone().
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class Int64::Impl : public SimpleTypes<long long>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(long long number) : SimpleTypes<long long>(number) {}
};

Int64::Int64(KLV::Value& value) : impl_(new Impl)
{
    value.readValue(impl_->buffer(), Impl::SIZE);
}

Int64::Int64(long long number) : impl_(new Impl(number)) {}
Int64::Int64(Int64 const& other) : SimpleDataType(other), impl_(other.impl_) {}
Int64::~Int64() = default;

Int64& Int64::operator=(Int64 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

long long Int64::value() const
{
    return impl_->value();
}

void Int64::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Int64::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* Int64::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short Int64::serializedSize() const
{
    return impl_->serializedSize();
}

// The new object is exactly an Int64. A derived type has to override this, as Length does, or its
// clone would lose the derived type.
std::unique_ptr<SimpleDataType> Int64::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Int64(*this));
}

bool operator==(Int64 const& a, Int64 const& b)
{
    return a.value() == b.value();
}

bool operator<(Int64 const& a, Int64 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
