#include <Kavrel/Metadata/SimpleElement.h>

#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>

#include "Metadata/SimpleElementImpl.h"

namespace Kavrel
{
namespace Metadata
{

SimpleElement::SimpleElement(std::unique_ptr<Types::SimpleDataType> value,
                             Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                             MetadataSet& set)
    : Element(attribute, set), ValueHolder(attribute),
      impl_(new SimpleElement_impl(attribute.get(), set, *this))
{
    impl_->replaceValue(std::move(value));
}

SimpleElement::SimpleElement(SimpleElement const& other, MetadataSet& set)
    : Element(other, set), ValueHolder(other),
      impl_(new SimpleElement_impl(other.metaAttribute().get(), set, *this))
{
    impl_->copyFrom(*other.impl_);
}

void SimpleElement::serializeValue(DataIO::DataSink& sink) const
{
    impl_->serializeValue(sink);
}

SimpleElement::~SimpleElement()
{
    impl_->notifyDestruction();
}

void SimpleElement::load(KLV::Value& value)
{
    impl_->load(value);
}

bool SimpleElement::empty() const
{
    return !impl_->value_;
}

unsigned long long SimpleElement::totalLength() const
{
    return impl_->totalLength();
}

void SimpleElement::accept(Visitors::ElementVisitor& visitor) const
{
    visitor.visit(*this);
}

void SimpleElement::accept(Visitors::NonConstElementVisitor& visitor)
{
    visitor.visit(*this);
}

std::unique_ptr<Element> SimpleElement::clone(MetadataSet& set) const
{
    return std::unique_ptr<Element>(new SimpleElement(*this, set));
}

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
