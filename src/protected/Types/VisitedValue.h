#ifndef KAVREL_PROTECTED_TYPES_VISITEDVALUE_H
#define KAVREL_PROTECTED_TYPES_VISITEDVALUE_H

// The members of VisitedValue. A value class's source file instantiates it
// once for the class, beside the template the class is made from.

#include <Kavrel/Types/VisitedValue.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include <memory>

namespace Kavrel
{
namespace Types
{

template <class Derived, class Base>
void VisitedValue<Derived, Base>::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(static_cast<Derived const&>(*this));
}

template <class Derived, class Base>
void VisitedValue<Derived, Base>::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(static_cast<Derived&>(*this));
}

template <class Derived, class Base>
std::unique_ptr<SimpleDataType> VisitedValue<Derived, Base>::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Derived(static_cast<Derived const&>(*this)));
}

} // namespace Types
} // namespace Kavrel

#endif
