#include <Kavrel/Metadata/MetadataSet.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/ElementFactory.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Visitors/GetElementVisitor.h>
#include <Kavrel/Metadata/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstMetadataSetVisitor.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"
#include "Metadata/MetadataSetImpl.h"
#include "Metadata/PartitionMetadataInternals.h"
#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace Kavrel
{
namespace Metadata
{

void MetadataSet::Impl::deleteElements()
{
    // Each element leaves the set before it goes: a listener that hears of
    // its value going and looks at the set sees only elements still alive.
    while (!elements_.empty())
    {
        ElementMap::iterator const first = elements_.begin();
        Element* const element = first->second;
        elements_.erase(first);
        delete element;
    }
    InvalidElementList invalid;
    invalid.swap(invalidElements_);
    for (Element* element : invalid)
        delete element;
}

bool MetadataSet::Impl::isInstanceUIDElement(Element const* element)
{
    KAVREL_ASSERT(element != nullptr, "element != 0");
    MetaMetadata::MetaElement const* metaElement = Support::factsOf(element->metaAttribute().get()).metaElement;
    return metaElement != nullptr && metaElement->universalLabel() == MetadataULs::instanceUID();
}

MetadataSet::Impl::ItemWidths MetadataSet::Impl::itemWidths() const
{
    ItemWidths widths = {key_.localTagFieldLength(), key_.lengthFieldLength()};
    if (KLV::isClass14(key_))
    {
        if (widths.tag == 0)
            widths.tag = 2;
        if (widths.length == 0)
            widths.length = 2;
    }
    return widths;
}

unsigned long long MetadataSet::Impl::valueLength(bool withInvalid) const
{
    if (lengthKeeper_ == nullptr)
        return countValueLength(withInvalid);
    if (lengthKnown_[withInvalid])
        return length_[withInvalid];
    unsigned long long const length = countValueLength(withInvalid);
    // Asked by a listener while an element tells of a change it has not yet
    // made: the length is not the one it will have.
    if (!PartitionMetadataInternals::delivering(*lengthKeeper_))
    {
        length_[withInvalid] = length;
        lengthKnown_[withInvalid] = true;
        if (invalidElements_.empty())
        {
            length_[!withInvalid] = length;
            lengthKnown_[!withInvalid] = true;
        }
    }
    return length;
}

unsigned long long MetadataSet::Impl::countValueLength(bool withInvalid) const
{
    ItemWidths const widths = itemWidths();
    unsigned long long total = 0;
    unsigned long long items = 0;
    for (ElementMap::value_type const& entry : elements_)
    {
        if (entry.second->empty())
            continue;
        total += entry.second->totalLength();
        ++items;
    }
    if (withInvalid)
    {
        for (Element const* element : invalidElements_)
        {
            if (element->empty())
                continue;
            total += element->totalLength();
            ++items;
        }
    }
    // Items are always written with 2-byte tags; a key that says otherwise
    // (one made in memory: loading refuses such keys) would announce lengths
    // its items do not have.
    if (items != 0 && (widths.tag == 1 || widths.tag == 4))
        KAVREL_THROW(Exceptions::InvalidMetadataSet, "Invalid Metadata Set local field length or length field length");
    return total + items * (widths.tag + widths.length);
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
    impl_->lengthKeeper_ = dynamic_cast<PartitionMetadata const*>(owner);
    if (metaMetadataSet == nullptr)
        return;
    if (!(key == metaMetadataSet->key()))
        KAVREL_THROW(Exceptions::InvalidMetadataSet, "MetadataSet Key and MetaMetadataSet do not agree");
    // Each element is made when it is first asked for (allElements): a set
    // loaded from a file holds a fraction of its class's properties, and an
    // element for each of the others would cost more than all the rest of
    // its loading.
    impl_->complete_ = metaMetadataSet->metaAttributesBegin() == metaMetadataSet->metaAttributesEnd();
}

MetadataSet::ElementMap::iterator MetadataSet::Impl::slotOf(Types::UniversalLabel const& label)
{
    // Items come in label order as writers put them: past the last element
    // held, the new one goes at the end.
    ElementMap::iterator it = elements_.end();
    if (elements_.empty() || !(std::prev(it)->first < label))
    {
        it = elements_.lower_bound(label);
        if (it != elements_.end() && it->first == label)
            return it;
    }
    if (complete_)
        return elements_.end();
    Templates::SharedPtr<MetaMetadata::MetaAttribute> attribute = metaMetadataSet_->findMetaAttribute(label);
    if (attribute.get() == nullptr)
        return elements_.end();
    // The class holds the attribute (and so its label) for as long as the set.
    Types::UniversalLabel const& key = attribute->metaElement().universalLabel();
    std::unique_ptr<Element> element(ElementFactory::create(std::move(attribute), *self_));
    it = elements_.emplace_hint(it, key, element.get());
    element.release();
    return it;
}

MetadataSet::ElementMap& MetadataSet::Impl::allElements()
{
    if (complete_)
        return elements_;
    // The class lists its attributes in label order, as the map keeps them.
    ElementMap::iterator hint = elements_.begin();
    for (MetaMetadata::MetaMetadataSet::MetaAttributeIterator it = metaMetadataSet_->metaAttributesBegin();
         it != metaMetadataSet_->metaAttributesEnd(); ++it)
    {
        Types::UniversalLabel const& label = it->second->metaElement().universalLabel();
        while (hint != elements_.end() && hint->first < label)
            ++hint;
        if (hint != elements_.end() && hint->first == label)
            continue;
        std::unique_ptr<Element> element(ElementFactory::create(it->second, *self_));
        hint = elements_.emplace_hint(hint, label, element.get());
        element.release();
    }
    complete_ = true;
    return elements_;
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

Types::UniversalLabel const* MetadataSet::objectClass() const
{
    Types::UniversalLabel const& label = Structural::StructuralMetadataULs::objectClass();
    Types::UniversalLabel const* value =
        Structural::getSimpleAttribute<Types::UniversalLabel, SimpleElement>(this, label);
    if (value != nullptr)
        return value;
    // As for the InstanceUID: a misplaced ObjectClass item read from a file.
    for (Element const* element : impl_->invalidElements_)
    {
        MetaMetadata::MetaElement const* metaElement = Support::factsOf(element->metaAttribute().get()).metaElement;
        if (metaElement == nullptr || !(metaElement->universalLabel() == label))
            continue;
        Visitors::GetElementVisitor<SimpleElement> visitor;
        element->accept(visitor);
        KAVREL_ASSERT(visitor.get() != nullptr, "objectClassElement != 0");
        if (visitor.get()->value() == nullptr)
            return nullptr;
        Types::Visitors::GetVisitor<Types::UniversalLabel const> labelVisitor;
        visitor.get()->value()->accept(labelVisitor);
        return labelVisitor.get();
    }
    return nullptr;
}

void MetadataSet::objectClass(Types::UniversalLabel const* value)
{
    Structural::setSimpleAttribute(this, Structural::StructuralMetadataULs::objectClass(), value);
}

unsigned int MetadataSet::applicationPlugInObjectCount() const
{
    return Structural::getCollectionElementCount<BatchReferenceElement>(
        this, Structural::StructuralMetadataULs::applicationPlugInBatch());
}

Structural::ApplicationPlugInObject* MetadataSet::applicationPlugInObject(unsigned int index) const
{
    return Structural::getReferencedMetadataSets<BatchReferenceElement, Types::StrongReference,
                                                 Structural::ApplicationPlugInObject>(
        this, Structural::StructuralMetadataULs::applicationPlugInBatch(), index);
}

void MetadataSet::appendApplicationPlugInObject(Structural::ApplicationPlugInObject* object)
{
    Structural::appendReferencedMetadataSet<BatchReferenceElement>(
        this, Structural::StructuralMetadataULs::applicationPlugInBatch(), object);
}

void MetadataSet::removeApplicationPlugInObject(unsigned int index)
{
    Structural::removeCollectionElement<BatchReferenceElement>(
        this, Structural::StructuralMetadataULs::applicationPlugInBatch(), index);
}

void MetadataSet::accept(Visitors::MetadataSetVisitor& visitor) const
{
    visitor.visit(*this);
}

void MetadataSet::accept(Visitors::NonConstMetadataSetVisitor& visitor)
{
    visitor.visit(*this);
}

Element* MetadataSet::find(Types::UniversalLabel const& label)
{
    return const_cast<Element*>(static_cast<MetadataSet const&>(*this).find(label));
}

Element const* MetadataSet::find(Types::UniversalLabel const& label) const
{
    ElementMap::const_iterator it = impl_->slotOf(label);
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
    Impl const& impl = *impl_;
    return impl.complete_ ? static_cast<unsigned int>(impl.elements_.size())
                          : impl.metaMetadataSet_->metaAttributeCount();
}

MetadataSetOwner* MetadataSet::owner() const
{
    return impl_->owner_;
}

void MetadataSet::berLength(unsigned char width)
{
    if (width == impl_->berLength_)
        return;
    impl_->berLength_ = width;
    PartitionMetadataInternals::sizeChanged(impl_->owner_);
}

unsigned char MetadataSet::berLength() const
{
    return impl_->berLength_;
}

MetadataSet::ElementIterator MetadataSet::begin()
{
    return impl_->allElements().begin();
}

MetadataSet::ElementIterator MetadataSet::end()
{
    return impl_->allElements().end();
}

MetadataSet::ConstElementIterator MetadataSet::begin() const
{
    return impl_->allElements().begin();
}

MetadataSet::ConstElementIterator MetadataSet::end() const
{
    return impl_->allElements().end();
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

unsigned long long MetadataSet::serializedSize(bool withInvalid) const
{
    return impl_->key_.size() + impl_->berLength_ + impl_->valueLength(withInvalid);
}

void MetadataSet::serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary, bool withInvalid) const
{
    Impl const& impl = *impl_;
    unsigned long long const length = impl.valueLength(withInvalid);
    // Key and length go out together once the length is known to fit.
    unsigned char header[16 + 9];
    std::copy(impl.key_.rawBuffer(), impl.key_.rawBuffer() + 16, header);
    ByteCoders::codeBER(length, impl.berLength_, header + 16);
    sink.write(header, 16 + impl.berLength_);

    int const lengthWidth = static_cast<int>(impl.itemWidths().length);
    for (ElementMap::value_type const& entry : impl.elements_)
        entry.second->serialize(sink, dictionary, lengthWidth);
    if (!withInvalid)
        return;
    for (Element const* element : impl.invalidElements_)
        element->serialize(sink, dictionary, lengthWidth);
}

Element* MetadataSet::createInvalidElement(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute)
{
    std::unique_ptr<Element> element(ElementFactory::create(attribute, *this));
    impl_->invalidElements_.push_back(element.get());
    return element.release();
}

void MetadataSet::removedInvalidElement(Element const* element)
{
    InvalidElementList& list = impl_->invalidElements_;
    InvalidElementList::iterator it = std::find(list.begin(), list.end(), element);
    if (it == list.end())
        KAVREL_THROW(Exceptions::NotFound, "Element not found in Invalid Element list!");
    Element* gone = *it;
    list.erase(it);
    impl_->forgetLength();
    delete gone;
}

} // namespace Metadata
} // namespace Kavrel
