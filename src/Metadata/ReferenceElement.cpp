#include <Kavrel/Metadata/ReferenceElement.h>

#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/WeakReference.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"
#include "Metadata/ReferenceSupport.h"
#include "Metadata/SimpleElementImpl.h"

namespace Kavrel
{
namespace Metadata
{

ReferenceElement::ReferenceElement(std::unique_ptr<Types::Reference> value,
                                   Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                                   MetadataSet& set)
    : Element(attribute, set), ReferenceHolder(attribute),
      impl_(new SimpleElement_impl(attribute.get(), set, *this))
{
    impl_->replaceValue(std::move(value));
}

ReferenceElement::ReferenceElement(ReferenceElement const& other, MetadataSet& set)
    : Element(other, set), ReferenceHolder(other),
      impl_(new SimpleElement_impl(other.metaAttribute().get(), set, *this))
{
    impl_->copyFrom(*other.impl_);
}

void ReferenceElement::serializeValue(DataIO::DataSink& sink) const
{
    impl_->serializeValue(sink);
}

ReferenceElement::~ReferenceElement()
{
    impl_->notifyDestruction();
}

void ReferenceElement::load(KLV::Value& value)
{
    impl_->load(value);
}

bool ReferenceElement::empty() const
{
    return !impl_->value_;
}

unsigned long long ReferenceElement::totalLength() const
{
    return impl_->totalLength();
}

void ReferenceElement::accept(Visitors::ElementVisitor& visitor) const
{
    visitor.visit(*this);
}

void ReferenceElement::accept(Visitors::NonConstElementVisitor& visitor)
{
    visitor.visit(*this);
}

std::unique_ptr<Element> ReferenceElement::clone(MetadataSet& set) const
{
    return std::unique_ptr<Element>(new ReferenceElement(*this, set));
}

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
    std::unique_ptr<Types::SimpleDataType> value;
    if (target != nullptr)
    {
        checkIfSetCanBeReferenced(target);
        value = Support::referenceTo(attribute->metaElement().dataType(), target);
    }
    impl_->replaceValue(std::move(value));
}

void ReferenceElement::set(std::unique_ptr<Types::SimpleDataType> value)
{
    impl_->validateValue(value.get(), false);
    impl_->replaceValue(std::move(value));
}

void ReferenceElement::setUnverifiedReference(std::unique_ptr<Types::Reference> value)
{
    impl_->validateValue(value.get(), false);
    impl_->replaceValue(std::move(value));
}

} // namespace Metadata
} // namespace Kavrel
