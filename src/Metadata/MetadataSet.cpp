#include <Kavrel/Metadata/MetadataSet.h>

#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/ElementFactory.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/GetElementVisitor.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

#include <memory>
#include <string>

namespace Kavrel
{
namespace Metadata
{

class MetadataSet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(MetadataSet* self, KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
         MetadataSetOwner* owner)
        : self_(self), key_(key), metaMetadataSet_(metaMetadataSet), owner_(owner)
    {
    }

    /// Deletes the valid elements in label order, then the invalid ones.
    void deleteElements();

    /// True when element's attribute is a MetaAttribute or a
    /// MisplacedAttribute of the InstanceUID property.
    static bool isInstanceUIDElement(Element const* element);

    MetadataSet* self_;
    KLV::Key key_;
    unsigned char berLength_ = 4;
    ElementMap elements_;
    InvalidElementList invalidElements_;
    MetaMetadata::MetaMetadataSet const* metaMetadataSet_;
    MetadataSetOwner* owner_;
};

void MetadataSet::Impl::deleteElements()
{
    for (ElementMap::value_type& entry : elements_)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    elements_.clear();
    for (Element*& element : invalidElements_)
    {
        delete element;
        element = nullptr;
    }
    invalidElements_.clear();
}

bool MetadataSet::Impl::isInstanceUIDElement(Element const* element)
{
    KAVREL_ASSERT(element != nullptr, "element != 0");
    MetaMetadata::MetaElement const* metaElement = Support::factsOf(element->metaAttribute().get()).metaElement;
    return metaElement != nullptr && metaElement->universalLabel() == MetadataULs::instanceUID();
}

namespace
{

/// The UUID an InstanceUID element holds, or null when it holds none or
/// something else.
Types::UUID const* uuidOf(SimpleElement const& element)
{
    if (element.value() == nullptr)
        return nullptr;
    Types::Visitors::GetVisitor<Types::UUID const> visitor;
    element.value()->accept(visitor);
    return visitor.get();
}

} // namespace

MetadataSet::MetadataSet(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                         MetadataSetOwner* owner)
    : impl_(new Impl(this, key, metaMetadataSet, owner))
{
    if (metaMetadataSet == nullptr)
        return;
    if (!(key == metaMetadataSet->key()))
        KAVREL_THROW(Exceptions::InvalidMetadataSet, "MetadataSet Key and MetaMetadataSet do not agree");
    try
    {
        for (MetaMetadata::MetaMetadataSet::MetaAttributeIterator it = metaMetadataSet->metaAttributesBegin();
             it != metaMetadataSet->metaAttributesEnd(); ++it)
        {
            std::unique_ptr<Element> element(ElementFactory::create(it->second, *this));
            impl_->elements_[it->second->metaElement().universalLabel()] = element.get();
            element.release();
        }
    }
    catch (...)
    {
        impl_->deleteElements();
        throw;
    }
}

MetadataSet::~MetadataSet()
{
    impl_->deleteElements();
}

MetaMetadata::MetaMetadataSet const* MetadataSet::metaMetadataSet() const
{
    return impl_->metaMetadataSet_;
}

KLV::Key const& MetadataSet::key() const
{
    return impl_->key_;
}

Types::UUID const* MetadataSet::instanceUID() const
{
    try
    {
        Element const* element = find(MetadataULs::instanceUID());
        Visitors::GetElementVisitor<SimpleElement> simpleElementVisitor;
        element->accept(simpleElementVisitor);
        KAVREL_ASSERT(simpleElementVisitor.get() != nullptr, "simpleElementVisitor.get () != 0");
        if (simpleElementVisitor.get()->value() != nullptr)
        {
            Types::UUID const* uuid = uuidOf(*simpleElementVisitor.get());
            KAVREL_ASSERT(uuid != nullptr, "visitor.get () != 0");
            return uuid;
        }
    }
    catch (Exceptions::NotFound const&)
    {
    }
    // A loaded set whose class lacks the property may still carry it.
    for (Element const* element : impl_->invalidElements_)
    {
        if (!Impl::isInstanceUIDElement(element))
            continue;
        Visitors::GetElementVisitor<SimpleElement> visitor;
        element->accept(visitor);
        KAVREL_ASSERT(visitor.get() != nullptr, "instanceUIDElement != 0");
        return uuidOf(*visitor.get());
    }
    return nullptr;
}

Element* MetadataSet::find(Types::UniversalLabel const& label)
{
    return const_cast<Element*>(static_cast<MetadataSet const&>(*this).find(label));
}

Element const* MetadataSet::find(Types::UniversalLabel const& label) const
{
    ElementMap::const_iterator it = impl_->elements_.find(label);
    if (it == impl_->elements_.end())
    {
        std::wstring message(L"No element with this Universal Label was found: ");
        message += label.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    return it->second;
}

unsigned int MetadataSet::size() const
{
    return static_cast<unsigned int>(impl_->elements_.size());
}

MetadataSetOwner* MetadataSet::owner() const
{
    return impl_->owner_;
}

void MetadataSet::berLength(unsigned char width)
{
    impl_->berLength_ = width;
}

unsigned char MetadataSet::berLength() const
{
    return impl_->berLength_;
}

MetadataSet::ElementIterator MetadataSet::begin()
{
    return impl_->elements_.begin();
}

MetadataSet::ElementIterator MetadataSet::end()
{
    return impl_->elements_.end();
}

MetadataSet::ConstElementIterator MetadataSet::begin() const
{
    return impl_->elements_.begin();
}

MetadataSet::ConstElementIterator MetadataSet::end() const
{
    return impl_->elements_.end();
}

MetadataSet::InvalidElementIterator MetadataSet::invalidBegin()
{
    return impl_->invalidElements_.begin();
}

MetadataSet::InvalidElementIterator MetadataSet::invalidEnd()
{
    return impl_->invalidElements_.end();
}

MetadataSet::ConstInvalidElementIterator MetadataSet::invalidBegin() const
{
    return impl_->invalidElements_.begin();
}

MetadataSet::ConstInvalidElementIterator MetadataSet::invalidEnd() const
{
    return impl_->invalidElements_.end();
}

unsigned int MetadataSet::invalidSize() const
{
    return static_cast<unsigned int>(impl_->invalidElements_.size());
}

} // namespace Metadata
} // namespace Kavrel
