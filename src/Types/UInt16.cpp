/*
 * Wraps an unsigned short as a simple data type. The number lives in an Impl built on SimpleTypes,
 * which supplies the raw buffer and size used for serializing as well as the number used by
 * value() and the comparisons.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/SimpleTypes.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class UInt16::Impl : public SimpleTypes<unsigned short>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned short number) : SimpleTypes<unsigned short>(number) {}
};

UInt16::UInt16(KLV::Value& value) : impl_(new Impl)
{
    // Impl must already exist here, as the bytes are read straight into its buffer.
    value.readValue(impl_->buffer(), Impl::SIZE);
}

UInt16::UInt16(unsigned short number) : impl_(new Impl(number)) {}
UInt16::UInt16(UInt16 const& other) : SimpleDataType(other), impl_(other.impl_) {}
UInt16::~UInt16() = default;

UInt16& UInt16::operator=(UInt16 const& other)
{
    if (this != &other)
        impl_->value(other.impl_->value());
    return *this;
}

unsigned short UInt16::value() const
{
    return impl_->value();
}

void UInt16::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void UInt16::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* UInt16::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short UInt16::serializedSize() const
{
    return impl_->serializedSize();
}

std::unique_ptr<SimpleDataType> UInt16::clone() const
{
    return std::unique_ptr<SimpleDataType>(new UInt16(*this));
}

bool operator==(UInt16 const& a, UInt16 const& b)
{
    return a.value() == b.value();
}

bool operator<(UInt16 const& a, UInt16 const& b)
{
    // Compares numbers rather than raw bytes, so the result does not depend on byte order. With
    // the low byte first, 256 (00 01) would sort before 255 (FF 00).
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
