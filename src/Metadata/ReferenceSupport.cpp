/*
 * Makes the strong or weak reference that names a given set, and checks ready-made references
 * against the kind a collection expects. The reference itself is built in referenceTo, which needs
 * to be told the kind. For collections, getReferenceOfMetadataSet reads that kind from the
 * dataSubType of the meta-element, and referenceToSet puts the allowed-set check in front of it.
 */
#include "Metadata/ReferenceSupport.h"

#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/Visitors/GetMetaElementVisitor.h>
#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/ReferenceHolder.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/WeakReference.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

#include <string>

namespace Kavrel
{
namespace Metadata
{
namespace Support
{

std::unique_ptr<Types::Reference> referenceTo(Types::Identifiers::Identifier kind, MetadataSet const* target)
{
    // Other kinds are refused before the target is looked at, so the last return below can only
    // mean a weak reference.
    if (kind != Types::Identifiers::STRONG_REFERENCE && kind != Types::Identifiers::WEAK_REFERENCE)
        KAVREL_THROW(Exceptions::InvalidMetaAttribute,
                     "Trying to set a value to a ReferenceElement that differs from its MetaAttribute information");
    KAVREL_ASSERT(target != nullptr, "set != 0");
    Types::UUID const* uuid = target->instanceUID();
    // A reference is the target's InstanceUID: without one there is nothing
    // that could name the set.
    if (uuid == nullptr)
        KAVREL_THROW(Exceptions::InvalidMetadataSet, "A set without an InstanceUID can not be referenced");
    if (kind == Types::Identifiers::STRONG_REFERENCE)
        return std::unique_ptr<Types::Reference>(new Types::StrongReference(*uuid));
    return std::unique_ptr<Types::Reference>(new Types::WeakReference(*uuid));
}

std::unique_ptr<Types::Reference> referenceToSet(ReferenceHolder const& holder,
                                                 MetaMetadata::AbstractMetaAttribute const* attribute,
                                                 MetadataSet const* target)
{
    // This runs first so that a set of a kind not allowed is refused as such, before its
    // InstanceUID matters. It also asserts that target is not null.
    holder.checkIfSetCanBeReferenced(target);
    return getReferenceOfMetadataSet(factsOf(attribute).metaAttribute, target);
}

void checkReferenceKind(Types::Reference const* reference, MetaMetadata::MetaElement const* metaElement,
                        wchar_t const* className)
{
    KAVREL_ASSERT(reference != nullptr, "value != 0");
    // Without a meta-element there is no expected kind to compare with, so the reference is
    // accepted as it is.
    if (metaElement == nullptr)
        return;
    MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaReferenceCollection> visitor;
    metaElement->accept(visitor);
    KAVREL_ASSERT(visitor.get() != nullptr, "visitor.get() != 0");
    Types::Identifiers::Identifier const kind = identifierOf(*reference);
    // The expected kind is that of the items, not of the collection itself. Where dataSubType is
    // STRONG_REFERENCE, a strong reference returns below, while a weak one is refused with both
    // kinds named in the message.
    Types::Identifiers::Identifier const expected = visitor.get()->dataSubType();
    if (kind == expected)
        return;
    std::wstring message(L"Trying to set a ");
    message += Types::Identifiers::identifierToString(kind);
    message += L" on a ";
    message += className;
    message += L" expecting a ";
    message += Types::Identifiers::identifierToString(expected);
    KAVREL_THROW(Exceptions::InvalidChange, message.c_str());
}

} // namespace Support

std::unique_ptr<Types::Reference> getReferenceOfMetadataSet(MetaMetadata::MetaAttribute const* metaAttribute,
                                                            MetadataSet const* set)
{
    // referenceToSet passes on whatever factsOf finds, which can be null, so the test is made here
    // before metaAttribute is dereferenced.
    if (metaAttribute == nullptr)
        KAVREL_THROW(Exceptions::InvalidMetaAttribute,
                     "ReferenceElement can not be changed because there is no metaAttribute.");
    MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaCollectionElement> visitor;
    metaAttribute->metaElement().accept(visitor);
    KAVREL_ASSERT(visitor.get() != nullptr, "mce != 0");
    return Support::referenceTo(visitor.get()->dataSubType(), set);
}

} // namespace Metadata
} // namespace Kavrel
