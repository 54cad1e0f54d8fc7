/*
 * Gives UInt8 a distinct type for signal standard values. Storage, reading from a KLV::Value and
 * assignment are all left to the UInt8 base, and no range limit is added to the number.
 */
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

SignalStandard::SignalStandard(KLV::Value& value) : UInt8(value) {}
SignalStandard::SignalStandard(unsigned char const& number) : UInt8(number) {}
SignalStandard::SignalStandard(SignalStandard const& other) : UInt8(other) {}
SignalStandard::~SignalStandard() = default;

SignalStandard& SignalStandard::operator=(SignalStandard const& other)
{
    if (this != &other)
        UInt8::operator=(other);
    return *this;
}

void SignalStandard::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void SignalStandard::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

// Overridden along with both accept() methods because the UInt8 versions would clone and visit a
// plain UInt8.
std::unique_ptr<SimpleDataType> SignalStandard::clone() const
{
    return std::unique_ptr<SimpleDataType>(new SignalStandard(*this));
}

} // namespace Types
} // namespace Kavrel
