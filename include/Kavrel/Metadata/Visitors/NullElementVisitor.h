#ifndef KAVREL_METADATA_VISITORS_NULLELEMENTVISITOR_H
#define KAVREL_METADATA_VISITORS_NULLELEMENTVISITOR_H

#include <Kavrel/Metadata/Visitors/ElementVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Visitors
{

/// Ignores every element; derive from it to handle a few kinds.
class KAVREL_API NullElementVisitor : public ElementVisitor
{
public:
    ~NullElementVisitor() override;
    void visit(SimpleElement const& element) override;
    void visit(ArrayElement const& element) override;
    void visit(BatchElement const& element) override;
    void visit(ReferenceElement const& element) override;
    void visit(ArrayReferenceElement const& element) override;
    void visit(BatchReferenceElement const& element) override;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
