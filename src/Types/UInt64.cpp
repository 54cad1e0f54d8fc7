/*
 * Wraps an unsigned long long as a simple data type. Its Impl takes storage, raw bytes and size
 * from SimpleTypes, so the class itself only adds construction, visiting, cloning and comparison.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class UInt64::Impl : public SimpleTypes<unsigned long long>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned long long number) : SimpleTypes<unsigned long long>(number) {}
};

UInt64::UInt64(KLV::Value& value) : impl_(new Impl)
{
    // Reads exactly Impl::SIZE bytes into the buffer that rawBuffer() and value() later draw on,
    // so no separate conversion step follows.
    value.readValue(impl_->buffer(), Impl::SIZE);
}

UInt64::UInt64(unsigned long long number) : impl_(new Impl(number)) {}
UInt64::UInt64(UInt64 const& other) : SimpleDataType(other), impl_(other.impl_) {}
UInt64::~UInt64() = default;

UInt64& UInt64::operator=(UInt64 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

unsigned long long UInt64::value() const
{
    return impl_->value();
}

// Inside this class *this is a UInt64, which selects the matching visit() overload even when the
// caller holds only a SimpleDataType.
void UInt64::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UInt64::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UInt64::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short UInt64::serializedSize() const
{
    return impl_->serializedSize();
}

std::unique_ptr<SimpleDataType> UInt64::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UInt64(*this));
}

bool operator==(UInt64 const& a, UInt64 const& b)
{
    return a.value() == b.value();
}

bool operator<(UInt64 const& a, UInt64 const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
