#ifndef KAVREL_TYPES_VISITEDVALUE_H
#define KAVREL_TYPES_VISITEDVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace Types
{

/// The members that every concrete value class has alike but that must name
/// the class itself: the two visits, which hand the visitor the Derived
/// object, and clone(), which copies it. Base is what Derived is besides
/// (SimpleDataType, UID, Reference, or another value class, as a Length is
/// an Int64 and only tells visitors and clone() that it is a Length).
template <class Derived, class Base>
class KAVREL_API VisitedValue : public Base
{
public:
    using Base::Base;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    /// A Derived made by Derived's copy constructor.
    std::unique_ptr<SimpleDataType> clone() const override;
};

} // namespace Types
} // namespace Kavrel

#endif
