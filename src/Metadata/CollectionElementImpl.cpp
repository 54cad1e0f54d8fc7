/*
 * Holds the collection of an array or batch element and carries out its changes. Changes are
 * checked against the size limits and item type of the meta-element, where one is known. The owner
 * of the set, if there is one, is then told, and the collection is altered last, so a refusal or
 * an exception from the owner leaves the old collection in place. Loading, copying, replacing and
 * adding single items all keep to that order. The element and its set are referred to by address
 * and must outlive this object.
 */
#include "Metadata/CollectionElementImpl.h"

#include <Kavrel/KLV/Value.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

#include <string>

namespace Kavrel
{
namespace Metadata
{

namespace
{

/// "Value '<name>'" followed by text, as InvalidChange.
[[noreturn]] void refuse(MetaMetadata::MetaElement const* metaElement, std::wstring const& text, char const* file,
                         int line)
{
    // metaElement may be null here, as add and validateSet can both refuse a collection that has
    // none.
    std::wstring message(L"Value '");
    message += Support::collectionPropertyName(metaElement);
    message += L"'";
    message += text;
    throw Exceptions::InvalidChange(message.c_str(), file, line);
}

// A macro, so that the exception carries the line of the failed check and not that of the helper.
#define KAVREL_REFUSE(metaElement, text) refuse(metaElement, text, __FILE__, __LINE__)

std::wstring tooFew(unsigned int minimum)
{
    return L": Schema does not allow less than " + std::to_wstring(minimum) + L" elements in the collection.";
}

std::wstring tooMany(unsigned int maximum)
{
    return L": Schema only allows to add " + std::to_wstring(maximum) + L" elements to this collection.";
}

void insertInto(Types::Array& array, unsigned int index, std::unique_ptr<Types::SimpleDataType> item)
{
    array.insertAt(index, std::move(item));
}

// Exists so that add compiles for batches, whose elements offer only appending.
[[noreturn]] void insertInto(Types::Batch&, unsigned int, std::unique_ptr<Types::SimpleDataType>)
{
    KAVREL_ASSERT(false, "a batch has no insertion at an index");
}

} // namespace

template <class T>
CollectionElement_impl<T>::CollectionElement_impl(MetaMetadata::AbstractMetaAttribute const* attribute,
                                                  MetadataSet& set, Element& element)
    : metaAttribute_(attribute), set_(&set), element_(&element)
{
}

template <class T>
CollectionElement_impl<T>::~CollectionElement_impl()
{
}

template <class T>
MetaMetadata::MetaElement const* CollectionElement_impl<T>::getMetaElement() const
{
    return Support::factsOf(metaAttribute_).metaElement;
}

template <class T>
unsigned int CollectionElement_impl<T>::size() const
{
    // A missing collection counts as 0 items, which lets add treat a first item like any other.
    return collection_ ? collection_->size() : 0;
}

template <class T>
Types::SimpleDataType const* CollectionElement_impl<T>::at(unsigned int index) const
{
    if (!collection_ || index >= collection_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    return &collection_->at(index);
}

// Takes over a finished collection as a new one; null is ignored. The collection is not checked
// against the limits here.
template <class T>
void CollectionElement_impl<T>::adopt(std::unique_ptr<T> collection)
{
    if (!collection)
        return;
    if (MetadataSetOwner* owner = Support::ownerOf(*set_))
        owner->addedElement(*set_, getMetaElement(), *element_, *collection);
    collection_ = std::move(collection);
}

template <class T>
void CollectionElement_impl<T>::copyFrom(CollectionElement_impl const& other)
{
    if (!other.collection_)
        return;
    // Makes a separate collection, then goes through adopt so that the owner of the set on this
    // side hears of it.
    adopt(std::unique_ptr<T>(new T(*other.collection_)));
}

// Takes one item, to the end when append is true, otherwise in front of the item at index; index
// is ignored for an append. An insertion index equal to the size is accepted and also lands at the
// end.
template <class T>
void CollectionElement_impl<T>::add(std::unique_ptr<Types::SimpleDataType> item, unsigned int index, bool append)
{
    KAVREL_ASSERT(item != nullptr, "value != 0");
    MetaMetadata::MetaElement const* metaElement = getMetaElement();
    unsigned int const count = size();
    // Without a meta-element there are no limits to apply, but a collection that already exists
    // can still grow; its own item size is checked below.
    if (metaElement != nullptr)
    {
        MetaMetadata::MetaCollectionElement const* metaCollection = Support::metaCollectionOf(metaElement);
        if (Support::identifierOf(*item) != metaCollection->dataSubType())
            KAVREL_REFUSE(metaElement, L": Setting value with an invalid Sub Type in a collection.");
        unsigned int const maximum = metaCollection->collectionSizeLimits().maximum();
        // Compared before the item is counted: with a maximum of 3, a collection of 2 accepts one
        // more and a collection of 3 refuses.
        if (count >= maximum)
            KAVREL_REFUSE(metaElement, tooMany(maximum));
    }
    else if (!collection_)
    {
        // Nothing says what the collection would be: no item type, no limits.
        KAVREL_REFUSE(metaElement, L": Collection can not be created without a MetaElement.");
    }

    // The collection's own refusals, made here so that the owner hears only
    // of an addition that then happens.
    if (append)
        index = count;
    else if (index > count)
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to insert an element past the end of the data");
    unsigned int const itemSize = item->serializedSize();
    if (collection_ && itemSize != collection_->elementSize())
    {
        if (!append)
            KAVREL_THROW(Exceptions::InvalidElement, "Trying to insert an invalid element");
        // An append may differ in size only when the collection has no items and its item size is
        // still 0. An array emptied by remove that keeps an item size of 16 still refuses an item
        // of 8 bytes.
        if (count != 0 || collection_->elementSize() != 0)
            KAVREL_THROW(Exceptions::InvalidElement, "Appending an invalid element");
    }

    // A first item brings its collection; it is kept only when the addition
    // goes through.
    std::unique_ptr<T> created;
    T* target = collection_.get();
    if (target == nullptr)
    {
        // Created with the size of this first item, so that the item fits.
        created.reset(new T(static_cast<int>(itemSize)));
        target = created.get();
    }
    // The owner gets the final index and can still read the item, as ownership moves on only in
    // the next step.
    if (MetadataSetOwner* owner = Support::ownerOf(*set_))
        owner->updatedElementCollection(*set_, metaElement, *element_, *target, index, item.get());
    if (append)
        target->append(std::move(item));
    else
        insertInto(*target, index, std::move(item));
    if (created)
        collection_ = std::move(created);
}

template <class T>
void CollectionElement_impl<T>::remove(unsigned int index)
{
    if (!collection_ || index >= collection_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Index out of bounds");
    MetaMetadata::MetaElement const* metaElement = getMetaElement();
    if (metaElement != nullptr)
    {
        unsigned int const minimum = Support::metaCollectionOf(metaElement)->collectionSizeLimits().minimum();
        // Compared before the item goes: with a minimum of 2, a collection of 3 may shrink and a
        // collection of 2 may not.
        if (collection_->size() <= minimum)
            KAVREL_REFUSE(metaElement, tooFew(minimum));
    }
    // The null item marks a removal. The call comes first so that the owner can still look up the
    // item at this index.
    if (MetadataSetOwner* owner = Support::ownerOf(*set_))
        owner->updatedElementCollection(*set_, metaElement, *element_, *collection_, index, nullptr);
    collection_->remove(index);
}

template <class T>
void CollectionElement_impl<T>::validateSet(Types::Collection const* collection) const
{
    MetaMetadata::MetaElement const* metaElement = getMetaElement();
    // Tested even without a meta-element, because set relies on it for an unchecked cast.
    if (collection != nullptr && dynamic_cast<T const*>(collection) == nullptr)
        KAVREL_REFUSE(metaElement, L": Collection can not be changed to another type!");
    if (metaElement == nullptr)
        return;
    MetaMetadata::MetaCollectionElement const* metaCollection = Support::metaCollectionOf(metaElement);
    if (collection == nullptr)
        return;
    MetaMetadata::MetaCollectionElement::CollectionSizeLimits const limits = metaCollection->collectionSizeLimits();
    // Both limits are inclusive: with limits 1 and 3, sizes 1 to 3 pass.
    if (collection->size() < limits.minimum())
        KAVREL_REFUSE(metaElement, tooFew(limits.minimum()));
    if (collection->size() > limits.maximum())
        KAVREL_REFUSE(metaElement, tooMany(limits.maximum()));
    Types::Identifiers::Identifier const subType = metaCollection->dataSubType();
    for (unsigned int i = 0; i < collection->size(); ++i)
    {
        if (Support::identifierOf(collection->at(i)) != subType)
            KAVREL_REFUSE(metaElement, L": Setting collection with an invalid Sub Type.");
    }
}

template <class T>
void CollectionElement_impl<T>::set(std::unique_ptr<Types::Collection> collection)
{
    validateSet(collection.get());
    // The cast is sound because validateSet has refused any other collection type; a null pointer
    // passes through and stays null.
    std::unique_ptr<T> replacement(static_cast<T*>(collection.release()));
    if (MetadataSetOwner* owner = Support::ownerOf(*set_))
    {
        MetaMetadata::MetaElement const* metaElement = getMetaElement();
        Types::Collection const* old = collection_.get();
        // Old and new together make an update, old alone a removal, new alone an addition.
        // Replacing nothing with nothing is not reported.
        if (old != nullptr && replacement)
            owner->updatedElement(*set_, metaElement, *element_, *old, static_cast<Types::Collection&>(*replacement));
        else if (old != nullptr)
            owner->removedElement(*set_, metaElement, *element_, *old);
        else if (replacement)
            owner->addedElement(*set_, metaElement, *element_, *replacement);
    }
    collection_ = std::move(replacement);
}

// Reads the collection from encoded data. Decoding finishes before the owner is told or the
// present collection is touched, so bad data leaves the element unchanged. A meta-attribute is
// required, since it supplies the item type for decoding.
template <class T>
void CollectionElement_impl<T>::load(KLV::Value& value, Types::Identifiers::Identifier type)
{
    MetaMetadata::MetaAttribute const* attribute = Support::factsOf(metaAttribute_).metaAttribute;
    if (attribute == nullptr)
        KAVREL_THROW(Exceptions::InvalidMetaAttribute, "Null Meta Attribute");
    MetaMetadata::MetaElement const& metaElement = attribute->metaElement();
    KAVREL_ASSERT(metaElement.dataType() == type, "metaAttribute -> metaElement ().dataType () == type");
    MetaMetadata::MetaCollectionElement const* metaCollection = Support::metaCollectionOf(&metaElement);

    std::unique_ptr<Types::Collection> decoded =
        Types::Factories::BaseTypeFactory::instance().create(value, metaElement.dataType(), metaCollection->dataSubType());
    // Comes before release, while decoded still owns the object and can free it if the assertion
    // fails.
    KAVREL_ASSERT(dynamic_cast<T*>(decoded.get()) != nullptr, "t != 0");
    std::unique_ptr<T> replacement(static_cast<T*>(decoded.release()));

    // A repeated item replaces the collection read before: that is an update.
    if (MetadataSetOwner* owner = Support::ownerOf(*set_))
    {
        if (collection_)
            owner->updatedElement(*set_, &metaElement, *element_, static_cast<Types::Collection const&>(*collection_),
                                  static_cast<Types::Collection&>(*replacement));
        else
            owner->addedElement(*set_, &metaElement, *element_, *replacement);
    }
    collection_ = std::move(replacement);
}

// Reports the collection as removed while it is still there to be read. An element without a
// collection reports nothing.
template <class T>
void CollectionElement_impl<T>::notifyDestruction() noexcept
{
    try
    {
        if (!collection_)
            return;
        // Stays in force for the whole owner call below and ends with this block, also when that
        // call throws.
        Support::ElementGoing const going(*element_);
        if (MetadataSetOwner* owner = Support::ownerOf(*set_))
            owner->removedElement(*set_, getMetaElement(), *element_, *collection_);
    }
    catch (...)
    {
        // Nothing may leave a noexcept function, or the program would be terminated, so a failure
        // is reported here and goes no further.
        Support::reportDestructionFault();
    }
}

// The member bodies are defined in this source file, so the two collection types in use are
// instantiated here for other sources to link against.
template class CollectionElement_impl<Types::Array>;
template class CollectionElement_impl<Types::Batch>;

} // namespace Metadata
} // namespace Kavrel
