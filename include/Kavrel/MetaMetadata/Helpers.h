#ifndef KAVREL_METAMETADATA_HELPERS_H
#define KAVREL_METAMETADATA_HELPERS_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace Helpers
{

/// The meta-element of a MetaAttribute or a MisplacedAttribute; null for an
/// empty pointer or an UnknownAttribute.
KAVREL_API MetaElement const* abstractMetaAttributeToMetaElement(
    Templates::SharedPtr<AbstractMetaAttribute const> attribute);

} // namespace Helpers
} // namespace MetaMetadata
} // namespace Kavrel

#endif
