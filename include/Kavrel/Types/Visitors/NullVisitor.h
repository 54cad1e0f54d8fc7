#ifndef KAVREL_TYPES_VISITORS_NULLVISITOR_H
#define KAVREL_TYPES_VISITORS_NULLVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// A visitor that ignores every value; derive from it to handle a few classes.
class KAVREL_API NullVisitor : public Visitor
{
public:
    ~NullVisitor() override;
    KAVREL_VISITOR_VALUE_CLASSES(KAVREL_VISIT_CONST_OVERRIDE)
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
