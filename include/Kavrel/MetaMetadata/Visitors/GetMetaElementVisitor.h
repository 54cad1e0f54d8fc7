#ifndef KAVREL_METAMETADATA_VISITORS_GETMETAELEMENTVISITOR_H
#define KAVREL_METAMETADATA_VISITORS_GETMETAELEMENTVISITOR_H

#include <Kavrel/MetaMetadata/Visitors/NullMetaElementVisitor.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace Visitors
{

/// get() is the visited meta-element, or the part of it, of class T, else
/// null. Through the forwarding of NullMetaElementVisitor,
/// GetMetaElementVisitor<MetaCollectionElement> catches a MetaCollection and
/// a MetaReferenceCollection alike, and GetMetaElementVisitor<MetaReferenceHolder>
/// a MetaReferenceElement and a MetaReferenceCollection.
template <class T>
class GetMetaElementVisitor : public NullMetaElementVisitor
{
public:
    GetMetaElementVisitor() : element_(nullptr) {}
    using NullMetaElementVisitor::visit;
    void visit(T const& element) override { element_ = &element; }
    virtual T const* get() const { return element_; }

private:
    T const* element_;
};

} // namespace Visitors
} // namespace MetaMetadata
} // namespace Kavrel

#endif
