#ifndef KAVREL_METAMETADATA_VISITORS_NONCONSTMETAELEMENTVISITOR_H
#define KAVREL_METAMETADATA_VISITORS_NONCONSTMETAELEMENTVISITOR_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace MetaMetadata
{

class MetaSimpleElement;
class MetaCollection;
class MetaReferenceElement;
class MetaReferenceCollection;
class MetaValueHolder;
class MetaReferenceHolder;
class MetaCollectionElement;

namespace Visitors
{

/// Double dispatch over the meta-element kinds, the non-const form. The accept of each
/// concrete kind calls only the visit of its own class; the last three
/// operations are there for visitors that fan a kind out to its parts.
class KAVREL_API NonConstMetaElementVisitor
{
public:
    virtual ~NonConstMetaElementVisitor();
    virtual void visit(MetaSimpleElement& element) = 0;
    virtual void visit(MetaCollection& element) = 0;
    virtual void visit(MetaReferenceElement& element) = 0;
    virtual void visit(MetaReferenceCollection& element) = 0;
    virtual void visit(MetaValueHolder& holder) = 0;
    virtual void visit(MetaReferenceHolder& holder) = 0;
    virtual void visit(MetaCollectionElement& element) = 0;
};

} // namespace Visitors
} // namespace MetaMetadata
} // namespace Kavrel

#endif
