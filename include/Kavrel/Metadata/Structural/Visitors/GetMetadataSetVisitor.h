#ifndef KAVREL_METADATA_STRUCTURAL_VISITORS_GETMETADATASETVISITOR_H
#define KAVREL_METADATA_STRUCTURAL_VISITORS_GETMETADATASETVISITOR_H

#include <Kavrel/Metadata/Structural/Visitors/NonConstDelegateMetadataSetVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Visitors
{

/// A checked downcast of a set: pass it to the set's non-const accept, then
/// get() is the set as a T when its class is T or forwards to T (see
/// NonConstDelegateMetadataSetVisitor: a DMSourceClip is no SourceClip),
/// else null. T = Metadata::MetadataSet captures every set. The pointer is
/// borrowed; a second visit replaces it.
template <class T>
class GetMetadataSetVisitor : public NonConstDelegateMetadataSetVisitor
{
public:
    GetMetadataSetVisitor() : set_(nullptr) {}
    using NonConstDelegateMetadataSetVisitor::visit;
    void visit(T& set) override { set_ = &set; }
    virtual T* get() const { return set_; }

private:
    T* set_;
};

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
