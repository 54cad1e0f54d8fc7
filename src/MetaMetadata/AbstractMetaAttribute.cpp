/*
 * Defines the empty destructors of the abstract attribute and of the visitor that it accepts.
 */
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>

namespace Kavrel
{
namespace MetaMetadata
{

AbstractMetaAttribute::~AbstractMetaAttribute() {}

AbstractMetaAttributeVisitor::~AbstractMetaAttributeVisitor() {}

} // namespace MetaMetadata
} // namespace Kavrel
