#ifndef KAVREL_METADATA_VISITORS_GETNONCONSTELEMENTVISITOR_H
#define KAVREL_METADATA_VISITORS_GETNONCONSTELEMENTVISITOR_H

#include <Kavrel/Metadata/Visitors/NullNonConstElementVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Visitors
{

/// A checked downcast: get() is the visited element when its class is
/// exactly T (one of the six element kinds), else null.
template <class T>
class GetNonConstElementVisitor : public NullNonConstElementVisitor
{
public:
    GetNonConstElementVisitor() : element_(nullptr) {}
    using NullNonConstElementVisitor::visit;
    void visit(T& element) override { element_ = &element; }
    virtual T* get() const { return element_; }

private:
    T* element_;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
