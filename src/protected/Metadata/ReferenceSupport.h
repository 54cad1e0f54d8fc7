#ifndef KAVREL_PROTECTED_METADATA_REFERENCESUPPORT_H
#define KAVREL_PROTECTED_METADATA_REFERENCESUPPORT_H

#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/Reference.h>

#include <memory>

namespace Kavrel
{
namespace MetaMetadata
{
class AbstractMetaAttribute;
class MetaElement;
} // namespace MetaMetadata
namespace Metadata
{

class MetadataSet;
class ReferenceHolder;

namespace Support
{

/// A new reference of kind (STRONG_REFERENCE or WEAK_REFERENCE) to target's
/// InstanceUID. Exceptions::InvalidMetaAttribute "Trying to set a value to a
/// ReferenceElement that differs from its MetaAttribute information" for
/// another kind, Exceptions::Assertion "set != 0" for no target and
/// Exceptions::InvalidMetadataSet for a target without an InstanceUID.
std::unique_ptr<Types::Reference> referenceTo(Types::Identifiers::Identifier kind, MetadataSet const* target);

/// The reference a collection of references appends for target: the
/// holder's check of target's class, then getReferenceOfMetadataSet with the
/// attribute when it is a MetaAttribute.
std::unique_ptr<Types::Reference> referenceToSet(ReferenceHolder const& holder,
                                                 MetaMetadata::AbstractMetaAttribute const* attribute,
                                                 MetadataSet const* target);

/// Refuses, with Exceptions::InvalidChange naming className, a reference of
/// another kind than the item type of metaElement (a meta reference
/// collection; none checks nothing). A null reference throws
/// Exceptions::Assertion "value != 0".
void checkReferenceKind(Types::Reference const* reference, MetaMetadata::MetaElement const* metaElement,
                        wchar_t const* className);

} // namespace Support
} // namespace Metadata
} // namespace Kavrel

#endif
