#ifndef KAVREL_METADATA_VISITORS_NULLNONCONSTELEMENTVISITOR_H
#define KAVREL_METADATA_VISITORS_NULLNONCONSTELEMENTVISITOR_H

#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Visitors
{

/// Ignores every element; derive from it to handle a few kinds.
class KAVREL_API NullNonConstElementVisitor : public NonConstElementVisitor
{
public:
    ~NullNonConstElementVisitor() override;
    void visit(SimpleElement& element) override;
    void visit(ArrayElement& element) override;
    void visit(BatchElement& element) override;
    void visit(ReferenceElement& element) override;
    void visit(ArrayReferenceElement& element) override;
    void visit(BatchReferenceElement& element) override;
};

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel

#endif
