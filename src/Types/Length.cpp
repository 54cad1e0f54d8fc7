/*
 * Layers a distinct type over Int64, which does all the storing and converting.
 */
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

Length::Length(KLV::Value& value) : Int64(value) {}
Length::Length(long long const& number) : Int64(number) {}
Length::Length(Length const& other) : Int64(other) {}
Length::~Length() = default;

Length& Length::operator=(Length const& other)
{
    if (this != &other)
        Int64::operator=(other);
    return *this;
}

// Passes itself as a Length; the inherited version would present it to the visitor as an Int64.
void Length::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Length::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

// Overridden so that the copy stays a Length.
std::unique_ptr<SimpleDataType> Length::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Length(*this));
}

} // namespace Types
} // namespace Kavrel
