#ifndef KAVREL_TYPES_VISITORS_VISITABLE_H
#define KAVREL_TYPES_VISITORS_VISITABLE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

class Visitor;
class NonConstVisitor;

/// Something that dispatches to the visit overload of its own class.
class KAVREL_API Visitable
{
public:
    virtual ~Visitable() {}
    virtual void accept(Visitor& visitor) const = 0;
    virtual void accept(NonConstVisitor& visitor) = 0;
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
