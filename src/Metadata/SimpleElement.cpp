/*
 * Holds a single value of a simple type; set checks a non-null value against the enumeration, then
 * validates type and presence, and only after that lets replaceValue notify the owner and store
 * it.
 */
#include <Kavrel/Metadata/SimpleElement.h>

#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>

#include "Metadata/SimpleElementImpl.h"

namespace Kavrel
{
namespace Metadata
{

KAVREL_DEFINE_SINGLE_VALUE_ELEMENT(SimpleElement, ValueHolder, Types::SimpleDataType)

Types::SimpleDataType const* SimpleElement::value() const
{
    return impl_->value_.get();
}

void SimpleElement::set(std::unique_ptr<Types::SimpleDataType> value, bool allowEmpty)
{
    if (value)
        checkIfValueIsInEnumeration(*value);
    impl_->validateValue(value.get(), allowEmpty);
    impl_->replaceValue(std::move(value));
}

} // namespace Metadata
} // namespace Kavrel
