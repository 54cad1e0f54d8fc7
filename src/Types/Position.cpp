/*
 * Layers a distinct type over Int64, reusing its storage, conversion and assignment.
 */
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

Position::Position(KLV::Value& value) : Int64(value) {}
Position::Position(long long const& number) : Int64(number) {}
Position::Position(Position const& other) : Int64(other) {}
Position::~Position() = default;

Position& Position::operator=(Position const& other)
{
    if (this != &other)
        Int64::operator=(other);
    return *this;
}

// Repeated here although the body matches Int64's, because the static type of *this selects what
// the visitor is given.
void Position::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Position::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

std::unique_ptr<SimpleDataType> Position::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Position(*this));
}

} // namespace Types
} // namespace Kavrel
