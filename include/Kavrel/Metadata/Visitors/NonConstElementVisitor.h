/*
 * Counterpart of ElementVisitor whose handlers take non-const references; neither class derives
 * from the other, so a visitor for one cannot be passed as the other.
 */
#ifndef KAVREL_METADATA_VISITORS_NONCONSTELEMENTVISITOR_H
#define KAVREL_METADATA_VISITORS_NONCONSTELEMENTVISITOR_H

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

/// Double dispatch over the six element kinds, changeable elements.
class KAVREL_API NonConstElementVisitor
{
public:
    virtual ~NonConstElementVisitor();
    virtual void visit(SimpleElement& element) = 0;
    virtual void visit(ArrayElement& element) = 0;
    virtual void visit(BatchElement& element) = 0;
    virtual void visit(ReferenceElement& element) = 0;
    virtual void visit(ArrayReferenceElement& element) = 0;
    // Another pure overload added after this one would leave NullNonConstElementVisitor abstract
    // until it gains a matching override.
    virtual void visit(BatchReferenceElement& element) = 0;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
