#ifndef KAVREL_TYPES_VISITORS_NONCONSTVISITOR_H
#define KAVREL_TYPES_VISITORS_NONCONSTVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/ValueClasses.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Double dispatch over writable values: one visit per concrete value class.
class KAVREL_API NonConstVisitor
{
public:
    virtual ~NonConstVisitor();
    KAVREL_NONCONST_VISITOR_VALUE_CLASSES(KAVREL_VISIT_NONCONST_PURE)
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
