#ifndef KAVREL_METAMETADATA_ABSTRACTMETAATTRIBUTE_H
#define KAVREL_METAMETADATA_ABSTRACTMETAATTRIBUTE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace MetaMetadata
{

class AbstractMetaAttributeVisitor;

/// What an element of a metadata set is typed by: a MetaAttribute of the
/// set's class, a MisplacedAttribute (a property the dictionary knows but
/// the class does not list) or an UnknownAttribute (a local tag that could
/// not be resolved). Shared by Templates::SharedPtr.
class KAVREL_API AbstractMetaAttribute
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~AbstractMetaAttribute();

    /// Calls the visitor's visit for this attribute's own kind.
    virtual void accept(AbstractMetaAttributeVisitor& visitor) const = 0;

protected:
    AbstractMetaAttribute() = default;
    AbstractMetaAttribute(AbstractMetaAttribute const&) = default;
    AbstractMetaAttribute& operator=(AbstractMetaAttribute const&) = default;
};

} // namespace MetaMetadata
} // namespace Kavrel

#endif
