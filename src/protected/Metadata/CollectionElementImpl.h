#ifndef KAVREL_PROTECTED_METADATA_COLLECTIONELEMENTIMPL_H
#define KAVREL_PROTECTED_METADATA_COLLECTIONELEMENTIMPL_H

#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}
namespace Metadata
{

class Element;
class MetadataSet;

/// The collection of an array or batch element, of values or of references
/// (T is Types::Array or Types::Batch): holding it, checking every change
/// against the meta-collection, decoding it, and changing it after the owner
/// of the set has heard of the change. Every check comes before the event,
/// so the owner hears only of changes that then happen, and a refusal (by a
/// check or by the owner) leaves the collection as it was. The attribute,
/// the set and the element are borrowed (the element owns this object).
template <class T>
class CollectionElement_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    CollectionElement_impl(MetaMetadata::AbstractMetaAttribute const* attribute, MetadataSet& set, Element& element);
    CollectionElement_impl(CollectionElement_impl const&) = delete;
    CollectionElement_impl& operator=(CollectionElement_impl const&) = delete;
    ~CollectionElement_impl();

    MetaMetadata::MetaElement const* getMetaElement() const;
    unsigned int size() const;
    Types::SimpleDataType const* at(unsigned int index) const;

    /// Holds collection (none allowed) after telling the owner it is added;
    /// nothing is checked.
    void adopt(std::unique_ptr<T> collection);
    /// A deep copy of other's collection, adopted.
    void copyFrom(CollectionElement_impl const& other);
    /// Adds item before index, or at the end when append is true (index is
    /// then ignored).
    void add(std::unique_ptr<Types::SimpleDataType> item, unsigned int index, bool append);
    void remove(unsigned int index);
    void set(std::unique_ptr<Types::Collection> collection);
    /// Decodes a collection of kind type and replaces the held one.
    void load(KLV::Value& value, Types::Identifiers::Identifier type);
    /// The removal event of a destroyed element; a refusal is logged.
    void notifyDestruction() noexcept;

    std::unique_ptr<T> collection_;
    MetaMetadata::AbstractMetaAttribute const* metaAttribute_;
    MetadataSet* set_;
    Element* element_;

private:
    /// Throws when the whole new collection may not replace the held one.
    void validateSet(Types::Collection const* collection) const;
};

} // namespace Metadata
} // namespace Kavrel

#endif
