#ifndef KAVREL_METADATA_BATCHREFERENCEELEMENT_H
#define KAVREL_METADATA_BATCHREFERENCEELEMENT_H

#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/ReferenceHolder.h>
#include <Kavrel/Types/Batch.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

template <class T>
class CollectionElement_impl;

/// A property holding a Types::Batch of references (see
/// CollectionReferenceElement).
class KAVREL_API BatchReferenceElement : public CollectionReferenceElement, private ReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the batch (null allowed) without validating it; a batch is
    /// reported as added.
    BatchReferenceElement(std::unique_ptr<Types::Batch> value,
                          Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// A deep copy of other belonging to set, reported to set's owner as added.
    BatchReferenceElement(BatchReferenceElement const& other, MetadataSet& set);
    BatchReferenceElement(BatchReferenceElement const&) = delete;
    BatchReferenceElement& operator=(BatchReferenceElement const&) = delete;

    /// Reports a held batch as removed, then destroys it.
    ~BatchReferenceElement() override;
    /// As BatchElement::load; the targets are not looked for.
    void load(KLV::Value& value) override;
    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
    std::unique_ptr<Element> clone(MetadataSet& set) const override;

    Types::SimpleDataType const* at(unsigned int index) const override;
    unsigned int size() const override;
    Types::Collection const* value() const override;
    void set(std::unique_ptr<Types::Collection> collection) override;
    void append(MetadataSet* set) override;
    void appendUnverifiedReference(std::unique_ptr<Types::Reference> reference) override;
    void remove(unsigned int index) override;

    typedef CollectionElement_impl<Types::Batch> Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
