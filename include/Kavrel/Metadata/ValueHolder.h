#ifndef KAVREL_METADATA_VALUEHOLDER_H
#define KAVREL_METADATA_VALUEHOLDER_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MetaMetadata
{
class MetaValueHolder;
}
namespace Types
{
class SimpleDataType;
}
namespace Metadata
{

/// The allowed-values part of a property that holds plain values (simple,
/// array and batch elements): borrows the MetaValueHolder of the element's
/// meta-element, or none for an element without a meta-element.
class KAVREL_API ValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// A MetaAttribute or MisplacedAttribute whose meta-element is not a
    /// MetaValueHolder throws Exceptions::Assertion.
    explicit ValueHolder(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& attribute);
    ValueHolder(ValueHolder const& other) = default;
    ValueHolder& operator=(ValueHolder const& other) = default;
    virtual ~ValueHolder();

    /// Accepts every value: the allowed values are kept for the client only.
    void checkIfValueIsInEnumeration(Types::SimpleDataType const& value) const;

    /// Null when the element has no meta-element.
    MetaMetadata::MetaValueHolder const* metaValueHolder() const;

private:
    MetaMetadata::MetaValueHolder const* metaValueHolder_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
