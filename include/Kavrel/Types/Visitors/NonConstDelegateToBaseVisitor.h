#ifndef KAVREL_TYPES_VISITORS_NONCONSTDELEGATETOBASEVISITOR_H
#define KAVREL_TYPES_VISITORS_NONCONSTDELEGATETOBASEVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>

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
class KAVREL_API NonConstDelegateToBaseVisitor : public NonConstNullVisitor
{
public:
    ~NonConstDelegateToBaseVisitor() override;
    using NonConstNullVisitor::visit;
    KAVREL_NONCONST_VISITOR_VALUE_CLASSES(KAVREL_VISIT_NONCONST_OVERRIDE)
    virtual void visit(Collection& value) = 0;
    virtual void visit(SimpleDataType& value) = 0;
    virtual void visit(Reference& value);
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
