#ifndef KAVREL_TYPES_VISITORS_GETIDENTIFIERVISITOR_H
#define KAVREL_TYPES_VISITORS_GETIDENTIFIERVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Records the value-type identifier of the visited value (UNKNOWN until a
/// value has been visited). Derived classes report their own identifier: a
/// Length is LENGTH, not INT64.
class KAVREL_API GetIdentifierVisitor : public Visitor
{
public:
    GetIdentifierVisitor();
    ~GetIdentifierVisitor() override;
    KAVREL_VISITOR_VALUE_CLASSES(KAVREL_VISIT_CONST_OVERRIDE)

    Identifiers::Identifier identifier() const;

private:
    Identifiers::Identifier identifier_;
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
