#ifndef KAVREL_METADATA_ARRAYREFERENCEELEMENT_H
#define KAVREL_METADATA_ARRAYREFERENCEELEMENT_H

#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/ReferenceHolder.h>
#include <Kavrel/Types/Array.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

template <class T>
class CollectionElement_impl;

/// A property holding a Types::Array of references (see
/// CollectionReferenceElement).
class KAVREL_API ArrayReferenceElement : public CollectionReferenceElement, private ReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the array (null allowed) without validating it; a array is
    /// reported as added.
    ArrayReferenceElement(std::unique_ptr<Types::Array> value,
                          Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// A deep copy of other belonging to set, reported to set's owner as added.
    ArrayReferenceElement(ArrayReferenceElement const& other, MetadataSet& set);
    ArrayReferenceElement(ArrayReferenceElement const&) = delete;
    ArrayReferenceElement& operator=(ArrayReferenceElement const&) = delete;

    /// Reports a held array as removed, then destroys it.
    ~ArrayReferenceElement() override;
    /// As ArrayElement::load; the targets are not looked for.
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

    /// Inserts a reference to set before index, with the checks of append
    /// and of ArrayElement::insertAt.
    void insertAt(unsigned int index, MetadataSet* set);
    /// Inserts reference before index, with the checks of
    /// appendUnverifiedReference and of ArrayElement::insertAt.
    void insertUnverifiedReferenceAt(unsigned int index, std::unique_ptr<Types::Reference> reference);

    typedef CollectionElement_impl<Types::Array> Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
