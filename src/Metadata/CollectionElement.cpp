/*
 * Implements what value collections and reference collections have in common: writing out, the
 * test for emptiness and the length. Both classes work on the collection returned by value(),
 * which is null until one exists.
 */
#include <Kavrel/Metadata/CollectionElement.h>
#include <Kavrel/Metadata/CollectionReferenceElement.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

namespace Kavrel
{
namespace Metadata
{

namespace
{

void serializeCollection(Types::Collection const* collection, DataIO::DataSink& sink)
{
    // An element without a collection cannot be written, so callers need to rule out empty()
    // first.
    KAVREL_ASSERT(collection != nullptr, "value != 0");
    collection->serialize(sink);
}

} // namespace

CollectionElement::CollectionElement(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                                     MetadataSet& set)
    : Element(std::move(attribute), set)
{
}

CollectionElement::CollectionElement(CollectionElement const& other, MetadataSet& set) : Element(other, set) {}

void CollectionElement::serializeValue(DataIO::DataSink& sink) const
{
    serializeCollection(value(), sink);
}

bool CollectionElement::empty() const
{
    // Tells whether a collection object exists, not whether it has items: an array whose last item
    // was removed has size 0 but is not empty here.
    return value() == nullptr;
}

unsigned long long CollectionElement::totalLength() const
{
    return Support::collectionLength(value());
}

CollectionReferenceElement::CollectionReferenceElement(
    Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set)
    : Element(std::move(attribute), set)
{
}

CollectionReferenceElement::CollectionReferenceElement(CollectionReferenceElement const& other, MetadataSet& set)
    : Element(other, set)
{
}

void CollectionReferenceElement::serializeValue(DataIO::DataSink& sink) const
{
    serializeCollection(value(), sink);
}

bool CollectionReferenceElement::empty() const
{
    return value() == nullptr;
}

unsigned long long CollectionReferenceElement::totalLength() const
{
    // Passes a null collection on as it is, so this can be called without testing empty() first.
    return Support::collectionLength(value());
}

} // namespace Metadata
} // namespace Kavrel
