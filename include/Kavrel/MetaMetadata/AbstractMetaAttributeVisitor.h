#ifndef KAVREL_METAMETADATA_ABSTRACTMETAATTRIBUTEVISITOR_H
#define KAVREL_METAMETADATA_ABSTRACTMETAATTRIBUTEVISITOR_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace MetaMetadata
{

class MetaAttribute;
class MisplacedAttribute;
class UnknownAttribute;

/// Double dispatch over the three kinds of abstract meta-attribute.
class KAVREL_API AbstractMetaAttributeVisitor
{
public:
    virtual ~AbstractMetaAttributeVisitor();
    virtual void visit(MetaAttribute const& attribute) = 0;
    virtual void visit(MisplacedAttribute const& attribute) = 0;
    virtual void visit(UnknownAttribute const& attribute) = 0;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
