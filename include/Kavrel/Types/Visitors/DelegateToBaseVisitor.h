#ifndef KAVREL_TYPES_VISITORS_DELEGATETOBASEVISITOR_H
#define KAVREL_TYPES_VISITORS_DELEGATETOBASEVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Routes every typed visit to the visit of a base class: arrays and batches
/// to visit(Collection), references to visit(Reference), every other value to
/// visit(SimpleDataType). visit(Reference) itself passes on to
/// visit(SimpleDataType) unless a subclass overrides it; any typed overload
/// may be overridden to treat one class apart.
class KAVREL_API DelegateToBaseVisitor : public NullVisitor
{
public:
    ~DelegateToBaseVisitor() override;
    using NullVisitor::visit;
    KAVREL_VISITOR_VALUE_CLASSES(KAVREL_VISIT_CONST_OVERRIDE)
    virtual void visit(Collection const& value) = 0;
    virtual void visit(SimpleDataType const& value) = 0;
    virtual void visit(Reference const& value);
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
