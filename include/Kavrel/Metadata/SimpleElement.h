#ifndef KAVREL_METADATA_SIMPLEELEMENT_H
#define KAVREL_METADATA_SIMPLEELEMENT_H

#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/ValueHolder.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

class SimpleElement_impl;

/// A property holding one value of a simple type (an integer, a label, a
/// UUID, a string, ...), owned by the element; empty when it holds none.
///
/// Every change of the value goes to the owner of the set first
/// (addedElement, updatedElement or removedElement, while the element still
/// holds the old value); an owner that throws cancels the change: the new
/// value is destroyed and the old one stays. A set without an owner gets no
/// events.
class KAVREL_API SimpleElement : public Element, private ValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes value (null allowed) without validating it; a value is reported
    /// as added.
    SimpleElement(std::unique_ptr<Types::SimpleDataType> value,
                  Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// A copy of other (its attribute, a clone of its value) belonging to
    /// set; the copied value is reported to set's owner as added.
    SimpleElement(SimpleElement const& other, MetadataSet& set);
    SimpleElement(SimpleElement const&) = delete;
    SimpleElement& operator=(SimpleElement const&) = delete;

    /// The value's bytes; Exceptions::Assertion when empty.
    void serializeValue(DataIO::DataSink& sink) const override;
    /// Reports a held value as removed, then destroys it.
    ~SimpleElement() override;
    /// Decodes a value of the meta-element's data type. Throws
    /// Exceptions::InvalidMetaAttribute unless the attribute is a
    /// MetaAttribute, Exceptions::NoFactory for a type without a decoder and
    /// the value's own reading errors; the element is then unchanged. The
    /// loaded value is not validated.
    void load(KLV::Value& value) override;
    bool empty() const override;
    unsigned long long totalLength() const override;
    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
    std::unique_ptr<Element> clone(MetadataSet& set) const override;

    /// Null when empty.
    Types::SimpleDataType const* value() const;
    /// Stores value, or removes the held one when value is null. Throws
    /// Exceptions::InvalidChange, naming the property or both types, for a
    /// null value on a required property unless allowEmpty, and for a value
    /// of another type than the meta-element's; the element is then
    /// unchanged.
    void set(std::unique_ptr<Types::SimpleDataType> value, bool allowEmpty);

private:
    // The value's state is built inside the element, in one block with it:
    // a loaded header holds a million elements.
    alignas(void*) unsigned char implSpace_[4 * sizeof(void*)];
    SimpleElement_impl* impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
