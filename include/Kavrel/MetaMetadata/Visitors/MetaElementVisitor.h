#ifndef KAVREL_METAMETADATA_VISITORS_METAELEMENTVISITOR_H
#define KAVREL_METAMETADATA_VISITORS_METAELEMENTVISITOR_H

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

/// Double dispatch over the meta-element kinds, the const form. The accept of each
/// concrete kind calls only the visit of its own class; the last three
/// operations are there for visitors that fan a kind out to its parts.
class KAVREL_API MetaElementVisitor
{
public:
    virtual ~MetaElementVisitor();
    virtual void visit(MetaSimpleElement const& element) = 0;
    virtual void visit(MetaCollection const& element) = 0;
    virtual void visit(MetaReferenceElement const& element) = 0;
    virtual void visit(MetaReferenceCollection const& element) = 0;
    virtual void visit(MetaValueHolder const& holder) = 0;
    virtual void visit(MetaReferenceHolder const& holder) = 0;
    virtual void visit(MetaCollectionElement const& element) = 0;
};

} // namespace Visitors
} // namespace MetaMetadata
} // namespace Kavrel

#endif
