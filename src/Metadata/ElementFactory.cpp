/*
 * Chooses the concrete Element class for an attribute and creates it with a null value. The two
 * shorter overloads only find the meta-element and pass it to the first, which decides by
 * collection or single value and then by reference or plain data. The result is a raw pointer to a
 * new object that the caller has to take over.
 */
#include <utility>
#include <Kavrel/Metadata/ElementFactory.h>

#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/Visitors/GetMetaElementVisitor.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

namespace Kavrel
{
namespace Metadata
{

namespace
{

bool isReference(Types::Identifiers::Identifier type)
{
    return type == Types::Identifiers::STRONG_REFERENCE || type == Types::Identifiers::WEAK_REFERENCE;
}

} // namespace

Element* ElementFactory::create(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                                MetadataSet& set, MetaMetadata::MetaElement const& metaElement)
{
    MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaCollectionElement> visitor;
    metaElement.accept(visitor);
    MetaMetadata::MetaCollectionElement const* collection = visitor.get();
    if (collection == nullptr)
    {
        if (isReference(metaElement.dataType()))
            return new ReferenceElement(nullptr, std::move(attribute), set);
        return new SimpleElement(nullptr, std::move(attribute), set);
    }
    // For a collection the type of its items decides, not its own type: a BATCH of
    // STRONG_REFERENCE becomes a BatchReferenceElement, while an ARRAY of a non-reference type
    // becomes an ArrayElement.
    bool const references = isReference(collection->dataSubType());
    switch (collection->dataType())
    {
    case Types::Identifiers::ARRAY:
        if (references)
            return new ArrayReferenceElement(nullptr, std::move(attribute), set);
        return new ArrayElement(nullptr, std::move(attribute), set);
    case Types::Identifiers::BATCH:
        if (references)
            return new BatchReferenceElement(nullptr, std::move(attribute), set);
        return new BatchElement(nullptr, std::move(attribute), set);
    default:
        KAVREL_ASSERT(false, "0");
    }
    return nullptr;
}

Element* ElementFactory::create(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                                MetadataSet& set)
{
    MetaMetadata::MetaElement const* metaElement = Support::factsOf(attribute.get()).metaElement;
    if (metaElement != nullptr)
        return create(std::move(attribute), set, *metaElement);
    // Without a meta-element nothing tells a collection or reference from plain data, so the value
    // is kept as a simple one. An UnknownAttribute ends here, because FactsVisitor records nothing
    // for it.
    return new SimpleElement(nullptr, std::move(attribute), set);
}

Element* ElementFactory::create(Templates::SharedPtr<MetaMetadata::MetaAttribute> attribute, MetadataSet& set)
{
    // Taken before the move below, which leaves attribute empty. The reference outlives the move
    // because the converted pointer still holds the same object. Unlike the overload above, this
    // one dereferences attribute at once, so it must not be null.
    MetaMetadata::MetaElement const& metaElement = attribute->metaElement();
    return create(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const>(std::move(attribute)), set,
                  metaElement);
}

} // namespace Metadata
} // namespace Kavrel
