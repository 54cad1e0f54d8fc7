#ifndef KAVREL_METAMETADATA_VISITORS_NULLMETAELEMENTVISITOR_H
#define KAVREL_METAMETADATA_VISITORS_NULLMETAELEMENTVISITOR_H

#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace Visitors
{

/// Fans the compound kinds out to their parts and otherwise does nothing:
/// a MetaCollection is visited as its MetaValueHolder and then as its
/// MetaCollectionElement, a MetaReferenceElement as its MetaReferenceHolder,
/// a MetaReferenceCollection as its MetaReferenceHolder and then as its
/// MetaCollectionElement. Derive from it to catch a part of any kind.
class KAVREL_API NullMetaElementVisitor : public MetaElementVisitor
{
public:
    ~NullMetaElementVisitor() override;
    void visit(MetaSimpleElement const& element) override;
    void visit(MetaCollection const& element) override;
    void visit(MetaReferenceElement const& element) override;
    void visit(MetaReferenceCollection const& element) override;
    void visit(MetaValueHolder const& holder) override;
    void visit(MetaReferenceHolder const& holder) override;
    void visit(MetaCollectionElement const& element) override;
};

} // namespace Visitors
} // namespace MetaMetadata
} // namespace Kavrel

#endif
