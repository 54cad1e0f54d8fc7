#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

Visitor::~Visitor() = default;
NonConstVisitor::~NonConstVisitor() = default;

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
