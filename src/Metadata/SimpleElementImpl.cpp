/*
 * Stores the value behind the single-value elements and reports its changes to the owner of the
 * set they belong to. Changes go through replaceValue, which checks nothing itself, so setters
 * call validateValue first, while load and copyFrom go to it directly. Destruction takes a
 * separate path that reports a removal without letting an exception out.
 */
#include "Metadata/SimpleElementImpl.h"

#include <Kavrel/KLV/Value.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

namespace Kavrel
{
namespace Metadata
{

SimpleElement_impl::SimpleElement_impl(MetaMetadata::AbstractMetaAttribute const* attribute, MetadataSet& set,
                                       Element& element)
    : metaAttribute_(attribute), set_(&set), element_(&element)
{
}

SimpleElement_impl::~SimpleElement_impl() {}

void SimpleElement_impl::replaceValue(std::unique_ptr<Types::SimpleDataType> value)
{
    // The owner is told before value_ changes, so that it can be given the old and the new value
    // together. Going from 3 to 5 is an update, from empty to 5 an addition, from 3 to null a
    // removal; null over null reports nothing.
    if (MetadataSetOwner* owner = Support::ownerOf(*set_))
    {
        MetaMetadata::MetaElement const* metaElement = Support::factsOf(metaAttribute_).metaElement;
        if (value && value_)
            owner->updatedElement(*set_, metaElement, *element_, *value_, *value);
        else if (value)
            owner->addedElement(*set_, metaElement, *element_, *value);
        else if (value_)
            owner->removedElement(*set_, metaElement, *element_, *value_);
    }
    // If the stored object itself is handed back, two unique_ptrs own it. Releasing the incoming
    // one keeps value_ valid and prevents a double delete.
    if (value.get() != value_.get())
        value_ = std::move(value);
    else
        value.release();
}

void SimpleElement_impl::validateValue(Types::SimpleDataType const* value, bool allowEmpty) const
{
    Support::AttributeFacts const facts = Support::factsOf(metaAttribute_);
    if (value == nullptr)
    {
        // Null passes if the caller allows it or the attribute is not required.
        if (allowEmpty || facts.status != MetaMetadata::AttributeRequiredStatus::STATUS_REQUIRED)
            return;
        std::wstring message(L"Value '");
        message += Support::propertyName(facts.metaElement);
        message += L"' is required according to Schema";
        KAVREL_THROW(Exceptions::InvalidChange, message.c_str());
    }
    if (facts.metaElement == nullptr)
        return;
    Types::Identifiers::Identifier const type = Support::identifierOf(*value);
    if (type == facts.metaElement->dataType())
        return;
    std::wstring message(L"Setting value with an invalid type. Value Type of new value: ");
    message += Types::Identifiers::identifierToString(type);
    message += L" Value type of element";
    message += Types::Identifiers::identifierToString(facts.metaElement->dataType());
    KAVREL_THROW(Exceptions::InvalidChange, message.c_str());
}

void SimpleElement_impl::load(KLV::Value& value)
{
    MetaMetadata::MetaAttribute const* attribute = Support::factsOf(metaAttribute_).metaAttribute;
    if (attribute == nullptr)
        KAVREL_THROW(Exceptions::InvalidMetaAttribute,
                     "ReferenceElement can not be changed because there is no metaAttribute.");
    // The factory is given just this one type to read the bytes by; arrays and batches are kept
    // out by the assertions below.
    Types::Identifiers::Identifier const type = attribute->metaElement().dataType();
    KAVREL_ASSERT(type != Types::Identifiers::ARRAY,
                  "metaAttribute -> metaElement ().dataType () != Identifiers::ARRAY");
    KAVREL_ASSERT(type != Types::Identifiers::BATCH,
                  "metaAttribute -> metaElement ().dataType () != Identifiers::BATCH");
    replaceValue(Types::Factories::BaseTypeFactory::instance().create(value, type));
}

void SimpleElement_impl::copyFrom(SimpleElement_impl const& other)
{
    // An empty source leaves the present value in place instead of clearing it. The clone gives
    // this element an object of its own.
    if (other.value_)
        replaceValue(other.value_->clone());
}

void SimpleElement_impl::notifyDestruction() noexcept
{
    // An exception leaving a noexcept function would end the program through std::terminate, so
    // whatever the owner's callback throws is caught and reported below.
    try
    {
        if (!value_)
            return;
        Support::ElementGoing const going(*element_);
        if (MetadataSetOwner* owner = Support::ownerOf(*set_))
            owner->removedElement(*set_, Support::factsOf(metaAttribute_).metaElement, *element_, *value_);
    }
    catch (...)
    {
        Support::reportDestructionFault();
    }
}

unsigned long long SimpleElement_impl::totalLength() const
{
    // An empty element counts as 0 bytes here, but serializeValue asserts that a value exists, so
    // callers must not serialize an empty one.
    return value_ ? value_->serializedSize() : 0;
}

void SimpleElement_impl::serializeValue(DataIO::DataSink& sink) const
{
    KAVREL_ASSERT(value_ != nullptr, "this -> value () != 0");
    value_->serialize(sink);
}

} // namespace Metadata
} // namespace Kavrel
