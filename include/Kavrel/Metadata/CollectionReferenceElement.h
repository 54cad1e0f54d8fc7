#ifndef KAVREL_METADATA_COLLECTIONREFERENCEELEMENT_H
#define KAVREL_METADATA_COLLECTIONREFERENCEELEMENT_H

#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace MetaMetadata
{
class MetaAttribute;
}
namespace Metadata
{

/// A property whose value is an array or a batch of strong or weak
/// references to other sets, each item the 16-byte InstanceUID of its
/// target: base of ArrayReferenceElement and BatchReferenceElement. Items are
/// never resolved; the same target may be named more than once.
///
/// Holding, checking, loading, coding and events as for CollectionElement.
class KAVREL_API CollectionReferenceElement : public Element
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The collection's coding; Exceptions::Assertion without one.
    void serializeValue(DataIO::DataSink& sink) const override;
    bool empty() const override;
    /// 8 plus count times item size, counted in 64 bits.
    unsigned long long totalLength() const override;

    /// As CollectionElement::at.
    virtual Types::SimpleDataType const* at(unsigned int index) const = 0;
    virtual unsigned int size() const = 0;
    virtual Types::Collection const* value() const = 0;
    /// As CollectionElement::set; no target is looked for.
    virtual void set(std::unique_ptr<Types::Collection> collection) = 0;
    /// Appends a reference to set's InstanceUID, of the kind the item type
    /// gives. Throws the refusals of ReferenceHolder::checkIfSetCanBeReferenced,
    /// Exceptions::InvalidMetaAttribute unless the attribute is a
    /// MetaAttribute, those of getReferenceOfMetadataSet and those of
    /// CollectionElement::append, all before the owner hears of it.
    virtual void append(MetadataSet* set) = 0;
    /// Appends reference, whose target is not looked for. A reference of the
    /// other kind throws Exceptions::InvalidChange, naming both kinds; an
    /// element with neither
    /// meta-element nor collection refuses with Exceptions::InvalidChange.
    virtual void appendUnverifiedReference(std::unique_ptr<Types::Reference> reference) = 0;
    /// As CollectionElement::remove.
    virtual void remove(unsigned int index) = 0;

protected:
    CollectionReferenceElement(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                               MetadataSet& set);
    CollectionReferenceElement(CollectionReferenceElement const& other, MetadataSet& set);
};

/// A new reference to set's InstanceUID of the kind metaAttribute's
/// meta-collection gives as item type. Throws Exceptions::InvalidMetaAttribute
/// for a null attribute or an item type that is no reference,
/// Exceptions::Assertion for a meta-element that is not a collection or a
/// null set, and Exceptions::InvalidMetadataSet for a set without an
/// InstanceUID.
KAVREL_API std::unique_ptr<Types::Reference> getReferenceOfMetadataSet(MetaMetadata::MetaAttribute const* metaAttribute,
                                                                       MetadataSet const* set);

} // namespace Metadata
} // namespace Kavrel

#endif
