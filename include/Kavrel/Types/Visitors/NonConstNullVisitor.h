#ifndef KAVREL_TYPES_VISITORS_NONCONSTNULLVISITOR_H
#define KAVREL_TYPES_VISITORS_NONCONSTNULLVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// A writable-value visitor that ignores every value.
class KAVREL_API NonConstNullVisitor : public NonConstVisitor
{
public:
    ~NonConstNullVisitor() override;
    KAVREL_NONCONST_VISITOR_VALUE_CLASSES(KAVREL_VISIT_NONCONST_OVERRIDE)
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
