/*
 * Gives each element class its own pure virtual overload, so a visitor becomes concrete only once
 * all six are overridden, as NullElementVisitor does.
 */
#ifndef KAVREL_METADATA_VISITORS_ELEMENTVISITOR_H
#define KAVREL_METADATA_VISITORS_ELEMENTVISITOR_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Metadata
{

class SimpleElement;
class ArrayElement;
class BatchElement;
class ReferenceElement;
class ArrayReferenceElement;
class BatchReferenceElement;

namespace Visitors
{

/// Double dispatch over the six element kinds, read-only elements.
class KAVREL_API ElementVisitor
{
public:
    virtual ~ElementVisitor();
    // An override in a derived class hides the other overloads there, so GetElementVisitor brings
    // them back with a using-declaration.
    virtual void visit(SimpleElement const& element) = 0;
    virtual void visit(ArrayElement const& element) = 0;
    virtual void visit(BatchElement const& element) = 0;
    virtual void visit(ReferenceElement const& element) = 0;
    virtual void visit(ArrayReferenceElement const& element) = 0;
    virtual void visit(BatchReferenceElement const& element) = 0;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
