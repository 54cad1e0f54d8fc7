#ifndef KAVREL_METADATA_COLLECTIONELEMENT_H
#define KAVREL_METADATA_COLLECTIONELEMENT_H

#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

/// A property whose value is an array or a batch of plain values: base of
/// ArrayElement and BatchElement. The collection is owned; without one the
/// element is empty, while a collection of no items is written as its 8
/// header bytes.
///
/// Changes made through the element are checked against the property's
/// meta-collection (item type, least and greatest count) and reported to the
/// set's owner before they happen; a refused change, by a check or by an
/// owner that throws, leaves the element as it was and destroys what the
/// call took. A collection read by load is kept as read. Refusals name the
/// property by its meta-element's "name" ("<unknown>" without a
/// meta-element); a meta-element without a "name" refuses with the property
/// map's Exceptions::NotFound instead.
class KAVREL_API CollectionElement : public Element
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The collection's coding; Exceptions::Assertion without one.
    void serializeValue(DataIO::DataSink& sink) const override;
    bool empty() const override;
    /// 8 plus count times item size, counted in 64 bits.
    unsigned long long totalLength() const override;

    /// Item index; Exceptions::IndexOutOfBounds without a collection or past
    /// the end.
    virtual Types::SimpleDataType const* at(unsigned int index) const = 0;
    /// 0 without a collection.
    virtual unsigned int size() const = 0;
    /// Null without a collection.
    virtual Types::Collection const* value() const = 0;
    /// Replaces the collection (null removes it). Exceptions::InvalidChange
    /// for a collection of the other kind, a count outside the limits, or
    /// any item whose type is not the item type.
    virtual void set(std::unique_ptr<Types::Collection> collection) = 0;
    /// Adds item at the end; see the class comment and the checks of
    /// ArrayElement::insertAt. Without a collection one is made with the
    /// item's size. An element with neither meta-element nor collection
    /// refuses with Exceptions::InvalidChange.
    virtual void append(std::unique_ptr<Types::SimpleDataType> item) = 0;
    /// Removes and destroys item index; Exceptions::IndexOutOfBounds without
    /// a collection or past the end,
    /// Exceptions::InvalidChange below the least count.
    virtual void remove(unsigned int index) = 0;

protected:
    CollectionElement(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    CollectionElement(CollectionElement const& other, MetadataSet& set);
};

} // namespace Metadata
} // namespace Kavrel

#endif
