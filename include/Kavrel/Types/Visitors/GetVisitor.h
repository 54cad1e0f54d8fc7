#ifndef KAVREL_TYPES_VISITORS_GETVISITOR_H
#define KAVREL_TYPES_VISITORS_GETVISITOR_H

#include <Kavrel/Types/Visitors/NullVisitor.h>

#include <type_traits>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Captures the address of a visited value of class T (T may be
/// const-qualified); values of every other class, derived classes included,
/// leave get() null.
template <class T>
class GetVisitor : public NullVisitor
{
public:
    typedef typename std::remove_const<T>::type ValueType;

    GetVisitor() : value_(nullptr) {}

    using NullVisitor::visit;
    // The visited value is const, but callers that ask for a writable T own
    // the value they hand to accept and use the pointer to change it.
    void visit(ValueType const& value) override { value_ = const_cast<ValueType*>(&value); }

    /// The value visited, or null.
    T* get() const { return value_; }

private:
    T* value_;
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
