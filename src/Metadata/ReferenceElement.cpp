/*
 * Holds one reference to another set, with each setter ending in replaceValue on the shared impl_,
 * which tells the set's owner and then stores the value. One setter builds the reference from a
 * target set; the other two take a ready-made value and have validateValue compare its type with
 * the meta-element.
 */
#include <Kavrel/Metadata/ReferenceElement.h>

#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"
#include "Metadata/ReferenceSupport.h"
#include "Metadata/SimpleElementImpl.h"

namespace Kavrel
{
namespace Metadata
{

KAVREL_DEFINE_SINGLE_VALUE_ELEMENT(ReferenceElement, ReferenceHolder, Types::Reference)

Types::Reference const* ReferenceElement::value() const
{
    // Only references are stored through this class's operations; a value
    // of another type arrives only through an element without a
    // meta-element, which checks no type.
    return dynamic_cast<Types::Reference const*>(impl_->value_.get());
}

void ReferenceElement::set(MetadataSet const* target)
{
    MetaMetadata::MetaAttribute const* attribute = Support::factsOf(impl_->metaAttribute_).metaAttribute;
    if (attribute == nullptr)
        KAVREL_THROW(Exceptions::InvalidMetaAttribute,
                     "ReferenceElement can not be changed because there is no metaAttribute.");
    // A null target leaves this pointer null, and replaceValue then clears the element.
    std::unique_ptr<Types::SimpleDataType> value;
    if (target != nullptr)
    {
        checkIfSetCanBeReferenced(target);
        // The attribute's dataType decides between a strong and a weak reference.
        value = Support::referenceTo(attribute->metaElement().dataType(), target);
    }
    impl_->replaceValue(std::move(value));
}

void ReferenceElement::set(std::unique_ptr<Types::SimpleDataType> value)
{
    impl_->validateValue(value.get(), false);
    impl_->replaceValue(std::move(value));
}

// The type is still checked, but no target set is at hand, so checkIfSetCanBeReferenced is not
// run.
void ReferenceElement::setUnverifiedReference(std::unique_ptr<Types::Reference> value)
{
    impl_->validateValue(value.get(), false);
    impl_->replaceValue(std::move(value));
}

} // namespace Metadata
} // namespace Kavrel
