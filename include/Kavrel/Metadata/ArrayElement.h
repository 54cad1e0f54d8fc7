#ifndef KAVREL_METADATA_ARRAYELEMENT_H
#define KAVREL_METADATA_ARRAYELEMENT_H

#include <Kavrel/Metadata/CollectionElement.h>
#include <Kavrel/Metadata/ValueHolder.h>
#include <Kavrel/Types/Array.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

template <class T>
class CollectionElement_impl;

/// A property holding a Types::Array of plain values (see CollectionElement).
class KAVREL_API ArrayElement : public CollectionElement, private ValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the array (null allowed) without validating it; a array is
    /// reported as added.
    ArrayElement(std::unique_ptr<Types::Array> value,
                 Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// A deep copy of other belonging to set, reported to set's owner as added.
    ArrayElement(ArrayElement const& other, MetadataSet& set);
    ArrayElement(ArrayElement const&) = delete;
    ArrayElement& operator=(ArrayElement const&) = delete;

    /// Reports a held array as removed, then destroys it.
    ~ArrayElement() override;
    /// Decodes a array of the meta-collection's item type. Throws
    /// Exceptions::InvalidMetaAttribute unless the attribute is a
    /// MetaAttribute, and the decoder's errors; the element is
    /// then unchanged. A array already held is replaced (updatedElement).
    void load(KLV::Value& value) override;
    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
    std::unique_ptr<Element> clone(MetadataSet& set) const override;

    Types::SimpleDataType const* at(unsigned int index) const override;
    unsigned int size() const override;
    Types::Collection const* value() const override;
    void set(std::unique_ptr<Types::Collection> collection) override;
    void append(std::unique_ptr<Types::SimpleDataType> item) override;
    void remove(unsigned int index) override;

    /// Inserts item before index (index == size() appends). Every check comes
    /// before the owner hears of it: the item type and the greatest count
    /// (Exceptions::InvalidChange, naming the property), the index
    /// (Exceptions::IndexOutOfBounds past the end) and the item size
    /// (Exceptions::InvalidElement).
    void insertAt(unsigned int index, std::unique_ptr<Types::SimpleDataType> item);

    typedef CollectionElement_impl<Types::Array> Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
