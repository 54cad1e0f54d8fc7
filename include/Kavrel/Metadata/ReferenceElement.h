#ifndef KAVREL_METADATA_REFERENCEELEMENT_H
#define KAVREL_METADATA_REFERENCEELEMENT_H

#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/ReferenceHolder.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

class SimpleElement_impl;

/// A property naming one other set by its InstanceUID, as a strong
/// (data type STRONG_REFERENCE) or weak (WEAK_REFERENCE) reference. The
/// element never resolves the reference: the target need not exist.
///
/// Events and their cancellation as for SimpleElement.
class KAVREL_API ReferenceElement : public Element, private ReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes value (null allowed) without any check; a value is reported as
    /// added.
    ReferenceElement(std::unique_ptr<Types::Reference> value,
                     Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// A copy naming the same InstanceUID, belonging to set; reported to
    /// set's owner as added.
    ReferenceElement(ReferenceElement const& other, MetadataSet& set);
    ReferenceElement(ReferenceElement const&) = delete;
    ReferenceElement& operator=(ReferenceElement const&) = delete;

    /// The 16 bytes; Exceptions::Assertion when empty.
    void serializeValue(DataIO::DataSink& sink) const override;
    ~ReferenceElement() override;
    /// As SimpleElement::load; the referenced set is not looked for.
    void load(KLV::Value& value) override;
    bool empty() const override;
    unsigned long long totalLength() const override;
    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
    std::unique_ptr<Element> clone(MetadataSet& set) const override;

    /// Null when empty, and when an element without a meta-element (which
    /// checks no type) was given a value that is no reference.
    Types::Reference const* value() const;
    /// Points the element at target's InstanceUID, or empties it when target
    /// is null (also on a required property). Throws
    /// Exceptions::InvalidMetaAttribute unless the attribute is a
    /// MetaAttribute whose data type is a reference; the refusals of
    /// checkIfSetCanBeReferenced; Exceptions::InvalidMetadataSet for a
    /// target without an InstanceUID. A refusal leaves the element
    /// unchanged.
    void set(MetadataSet const* target);
    /// Validates value as SimpleElement::set with allowEmpty false and stores it.
    void set(std::unique_ptr<Types::SimpleDataType> value);
    /// The same for a reference value whose target is not looked for.
    void setUnverifiedReference(std::unique_ptr<Types::Reference> value);

private:
    // The value's state is built inside the element, in one block with it:
    // a loaded header holds a million elements.
    alignas(void*) unsigned char implSpace_[4 * sizeof(void*)];
    SimpleElement_impl* impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
