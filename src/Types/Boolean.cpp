#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

class Boolean::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(unsigned char b) : byte(b) {}
    unsigned char byte;
};

Boolean::Boolean(KLV::Value& value) : impl_(Templates::inPlace, 0)
{
    value.readValue(&impl_->byte, 1);
}

Boolean::Boolean(bool value) : impl_(Templates::inPlace, value ? 1 : 0) {}
Boolean::Boolean(Boolean const& other) : SimpleDataType(other), impl_(other.impl_) {}
Boolean::~Boolean() = default;

Boolean& Boolean::operator=(Boolean const& other)
{
    if (this != &other)
        impl_->byte = other.impl_->byte;
    return *this;
}

bool Boolean::value() const
{
    return impl_->byte != 0;
}

void Boolean::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Boolean::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* Boolean::rawBuffer() const
{
    return &impl_->byte;
}

unsigned short Boolean::serializedSize() const
{
    return 1;
}

std::unique_ptr<SimpleDataType> Boolean::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Boolean(*this));
}

bool operator==(Boolean const& a, Boolean const& b)
{
    return a.value() == b.value();
}

bool operator<(Boolean const& a, Boolean const& b)
{
    return !a.value() && b.value();
}

} // namespace Types
} // namespace Kavrel
