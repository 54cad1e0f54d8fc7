/*
 * Gives both null visitors empty visit() bodies, expanded by macro from two class lists.
 */
#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

NullVisitor::~NullVisitor() = default;
NonConstNullVisitor::~NonConstNullVisitor() = default;

// Identifier is unused here but must stay a parameter, because the class list passes two arguments
// per entry.
#define KAVREL_IGNORE_VISIT(Class, Identifier) \
    void NullVisitor::visit(Class const&) {}
KAVREL_VISITOR_VALUE_CLASSES(KAVREL_IGNORE_VISIT)
#undef KAVREL_IGNORE_VISIT

#define KAVREL_IGNORE_NONCONST_VISIT(Class) \
    void NonConstNullVisitor::visit(Class&) {}
KAVREL_NONCONST_VISITOR_VALUE_CLASSES(KAVREL_IGNORE_NONCONST_VISIT)
#undef KAVREL_IGNORE_NONCONST_VISIT

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
