#ifndef KAVREL_METADATA_VISITORS_GETELEMENTVISITOR_H
#define KAVREL_METADATA_VISITORS_GETELEMENTVISITOR_H

#include <Kavrel/Metadata/Visitors/NullElementVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Visitors
{

/// A checked downcast: get() is the visited element when its class is
/// exactly T (one of the six element kinds), else null.
template <class T>
class GetElementVisitor : public NullElementVisitor
{
public:
    GetElementVisitor() : element_(nullptr) {}
    using NullElementVisitor::visit;
    void visit(T const& element) override { element_ = &element; }
    virtual T const* get() const { return element_; }

private:
    T const* element_;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
