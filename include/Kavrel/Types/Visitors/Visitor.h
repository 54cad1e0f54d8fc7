#ifndef KAVREL_TYPES_VISITORS_VISITOR_H
#define KAVREL_TYPES_VISITORS_VISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/ValueClasses.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Double dispatch over read-only values: one visit per concrete value class.
class KAVREL_API Visitor
{
public:
    virtual ~Visitor();
    KAVREL_VISITOR_VALUE_CLASSES(KAVREL_VISIT_CONST_PURE)
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
