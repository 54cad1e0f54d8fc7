/*
 * Remembers the class of the last value visited: a macro expands to one visit() per entry in
 * KAVREL_VISITOR_VALUE_CLASSES, and each body stores the matching Identifiers constant for
 * identifier() to return.
 */
#include <Kavrel/Types/Visitors/GetIdentifierVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

// UNKNOWN is the answer until a visit() has run.
GetIdentifierVisitor::GetIdentifierVisitor() : identifier_(Identifiers::UNKNOWN) {}
GetIdentifierVisitor::~GetIdentifierVisitor() = default;

Identifiers::Identifier GetIdentifierVisitor::identifier() const
{
    // A reused visitor reports the latest visit.
    return identifier_;
}

#define KAVREL_RECORD_IDENTIFIER(Class, Identifier)                                                         \
    void GetIdentifierVisitor::visit(Class const&)                                                          \
    {                                                                                                       \
        identifier_ = Identifiers::Identifier;                                                              \
    }
KAVREL_VISITOR_VALUE_CLASSES(KAVREL_RECORD_IDENTIFIER)
#undef KAVREL_RECORD_IDENTIFIER

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
