#ifndef KAVREL_METADATA_BATCHELEMENT_H
#define KAVREL_METADATA_BATCHELEMENT_H

#include <Kavrel/Metadata/CollectionElement.h>
#include <Kavrel/Metadata/ValueHolder.h>
#include <Kavrel/Types/Batch.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

template <class T>
class CollectionElement_impl;

/// A property holding a Types::Batch of plain values (see CollectionElement).
class KAVREL_API BatchElement : public CollectionElement, private ValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the batch (null allowed) without validating it; a batch is
    /// reported as added.
    BatchElement(std::unique_ptr<Types::Batch> value,
                 Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// A deep copy of other belonging to set, reported to set's owner as added.
    BatchElement(BatchElement const& other, MetadataSet& set);
    BatchElement(BatchElement const&) = delete;
    BatchElement& operator=(BatchElement const&) = delete;

    /// Reports a held batch as removed, then destroys it.
    ~BatchElement() override;
    /// Decodes a batch of the meta-collection's item type. Throws
    /// Exceptions::InvalidMetaAttribute unless the attribute is a
    /// MetaAttribute, and the decoder's errors; the element is
    /// then unchanged. A batch already held is replaced (updatedElement).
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

    typedef CollectionElement_impl<Types::Batch> Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
