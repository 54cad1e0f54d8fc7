#ifndef KAVREL_PROTECTED_METADATA_SIMPLEELEMENTIMPL_H
#define KAVREL_PROTECTED_METADATA_SIMPLEELEMENTIMPL_H

#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Value;
}
namespace Metadata
{

class Element;
class MetadataSet;

/// The single value of a simple or reference element: holding it, checking a
/// new one against the meta-element, decoding it, and replacing it after the
/// owner of the set has heard of the change. The attribute, the set and the
/// element are borrowed (the element owns this object).
class SimpleElement_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    SimpleElement_impl(MetaMetadata::AbstractMetaAttribute const* attribute, MetadataSet& set, Element& element);
    SimpleElement_impl(SimpleElement_impl const&) = delete;
    SimpleElement_impl& operator=(SimpleElement_impl const&) = delete;
    ~SimpleElement_impl();

    /// Tells the owner (added, updated or removed), then holds value. An
    /// owner that throws leaves the old value and destroys value.
    void replaceValue(std::unique_ptr<Types::SimpleDataType> value);
    /// Throws when value (null: a removal) may not be stored; see SimpleElement::set.
    void validateValue(Types::SimpleDataType const* value, bool allowEmpty) const;
    /// Decodes a value of the meta-element's data type and replaces the held one.
    void load(KLV::Value& value);
    /// A clone of other's value, replacing none.
    void copyFrom(SimpleElement_impl const& other);
    /// The removal event of a destroyed element; a refusal is logged.
    void notifyDestruction() noexcept;

    unsigned long long totalLength() const;
    void serializeValue(DataIO::DataSink& sink) const;

    MetaMetadata::AbstractMetaAttribute const* metaAttribute_;
    std::unique_ptr<Types::SimpleDataType> value_;
    MetadataSet* set_;
    Element* element_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
