#include <Kavrel/KLV/LocalElement.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/LocalTag.h>

namespace Kavrel
{
namespace KLV
{

namespace
{

unsigned short decodeLength(Value& value)
{
    unsigned char bytes[2];
    value.readValue(bytes, 2);
    return static_cast<unsigned short>((bytes[0] << 8) | bytes[1]);
}

} // namespace

class LocalElement::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Members are initialised in this order, which is the order of the
    // item's fields in the outer value.
    explicit Impl(Value& outer) : tag(outer), length(decodeLength(outer)), value(outer, length) {}

    Types::LocalTag tag;
    unsigned short length;
    Value value;
};

LocalElement::LocalElement(Value& value) : impl_(new Impl(value)) {}
LocalElement::~LocalElement() = default;

Types::LocalTag const& LocalElement::tag() const
{
    return impl_->tag;
}

unsigned short LocalElement::length() const
{
    return impl_->length;
}

Value& LocalElement::value()
{
    return impl_->value;
}

} // namespace KLV
} // namespace Kavrel
