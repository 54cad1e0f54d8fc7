/*
 * Layers a distinct type over UInt8, which holds the number and supplies its raw bytes and size.
 */
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

Orientation::Orientation(KLV::Value& value) : UInt8(value) {}
Orientation::Orientation(unsigned char const& number) : UInt8(number) {}
Orientation::Orientation(Orientation const& other) : UInt8(other) {}
Orientation::~Orientation() = default;

// The base assignment carries over the whole value, as nothing is stored at this level.
Orientation& Orientation::operator=(Orientation const& other)
{
    if (this != &other)
        UInt8::operator=(other);
    return *this;
}

void Orientation::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Orientation::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

// Without this override a clone would come back as the base type.
std::unique_ptr<SimpleDataType> Orientation::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Orientation(*this));
}

} // namespace Types
} // namespace Kavrel
