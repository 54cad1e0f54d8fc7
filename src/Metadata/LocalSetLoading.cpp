#include <Kavrel/Metadata/MetadataSet.h>

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/InvalidElement.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaReferenceHolder.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/MetaMetadata/Visitors/GetMetaElementVisitor.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/DMS1/DMS1MetadataULs.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/Unknown.h>
#include <Kavrel/Types/Visitors/NonConstDelegateToBaseVisitor.h>

#include "Exceptions/Raise.h"
#include "Metadata/MetadataSetImpl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

namespace
{

typedef Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> Attribute;

char const* const invalidWidths = "Invalid Metadata Set local field length or length field length";

unsigned char const packagesTag[2] = {0x19, 0x01};

/// The whole value of a set, read before any item is looked at: sets are
/// small, so most fit the buffer on the stack; a larger one grows with the
/// bytes the source actually gives, never by the length the file claims.
class ValueBytes
{
public:
    explicit ValueBytes(KLV::Value& value)
    {
        unsigned long long const announced = value.remaining();
        if (announced <= sizeof(inline_))
        {
            size_ = readFully(value, inline_, announced);
            data_ = inline_;
            return;
        }
        size_t const chunk = 64 * 1024;
        for (;;)
        {
            unsigned long long const left = value.remaining();
            if (left == 0)
                break;
            size_t const step = static_cast<size_t>(std::min<unsigned long long>(left, chunk));
            size_t const used = heap_.size();
            heap_.resize(used + step);
            unsigned long long const got = readFully(value, heap_.data() + used, step);
            heap_.resize(used + static_cast<size_t>(got));
            if (got < step)
                break;
        }
        data_ = heap_.data();
        size_ = heap_.size();
    }
    ValueBytes(ValueBytes const&) = delete;
    ValueBytes& operator=(ValueBytes const&) = delete;

    unsigned char const* data() const { return data_; }
    size_t size() const { return size_; }

private:
    static size_t readFully(KLV::Value& value, unsigned char* out, unsigned long long wanted)
    {
        unsigned long long done = 0;
        while (done < wanted)
        {
            unsigned long long const got = value.read(out + done, wanted - done);
            if (got == 0)
                break;
            done += got;
        }
        return static_cast<size_t>(done);
    }

    unsigned char inline_[2048];
    std::vector<unsigned char> heap_;
    unsigned char const* data_ = nullptr;
    size_t size_ = 0;
};

unsigned long long readLength(unsigned char const* bytes, unsigned int width)
{
    unsigned long long length = 0;
    for (unsigned int i = 0; i < width; ++i)
        length = (length << 8) | bytes[i];
    return length;
}

/// Refuses a value whose items cannot be told apart (it ends inside a tag or
/// a length), before anything is loaded; the exception carries the whole
/// value, so that the caller can keep the set as it was read.
void checkLayout(ValueBytes const& bytes, unsigned int lengthWidth)
{
    unsigned char const* const data = bytes.data();
    size_t const size = bytes.size();
    size_t position = 0;
    while (position < size)
    {
        size_t const left = size - position;
        if (left < 2)
        {
            // The tag reader's own refusal, with the bytes of the whole value.
            try
            {
                DataIO::Memory::MemoryDataSource tail(data + position, left);
                KLV::Value value(tail, left);
                Types::LocalTag const tag(value);
            }
            catch (Exceptions::InvalidLength const& fault)
            {
                throw Exceptions::InvalidLength(data, size, fault.message(), __FILE__, __LINE__);
            }
            KAVREL_ASSERT(false, "a tag of fewer than 2 bytes was read");
        }
        if (left - 2 < lengthWidth)
            throw Exceptions::InvalidLength(data, size,
                                            "Invalid data size in Value to create an element in the metadataSet.",
                                            __FILE__, __LINE__);
        unsigned long long const length = readLength(data + position + 2, lengthWidth);
        position += 2 + lengthWidth;
        position += static_cast<size_t>(std::min<unsigned long long>(length, size - position));
    }
}

/// Makes the invalid element that fits a decoded value and appends it to the
/// set's invalid elements: a simple element for a simple value, a reference
/// element for a reference, and for an array or a batch the reference form
/// when the meta-element holds references, the plain one otherwise.
class CreateInvalidElementVisitor : public Types::Visitors::NonConstDelegateToBaseVisitor
{
public:
    CreateInvalidElementVisitor(MetadataSet::InvalidElementList& list, Attribute attribute,
                                MetaMetadata::MetaElement const* metaElement, MetadataSet& set,
                                std::unique_ptr<Types::BaseType> value)
        : list_(list), metaAttribute_(attribute), metaElement_(metaElement), set_(set), value_(std::move(value))
    {
    }

    /// Lets the value choose its element.
    void run() { value_->accept(*this); }

    using NonConstDelegateToBaseVisitor::visit;

    void visit(Types::SimpleDataType& value) override { append<SimpleElement>(take<Types::SimpleDataType>(value)); }
    void visit(Types::Reference& value) override { append<ReferenceElement>(take<Types::Reference>(value)); }
    void visit(Types::Array& value) override
    {
        if (holdsReferences())
            append<ArrayReferenceElement>(take<Types::Array>(value));
        else
            append<ArrayElement>(take<Types::Array>(value));
    }
    void visit(Types::Batch& value) override
    {
        if (holdsReferences())
            append<BatchReferenceElement>(take<Types::Batch>(value));
        else
            append<BatchElement>(take<Types::Batch>(value));
    }
    void visit(Types::Collection&) override
    {
        KAVREL_ASSERT(false, "CreateInvalidElementVisitor received a collection. Can not insert!");
    }

private:
    template <class T>
    std::unique_ptr<T> take(T& value)
    {
        KAVREL_ASSERT(static_cast<Types::BaseType*>(&value) == value_.get(), "the visited value is the one held");
        value_.release();
        return std::unique_ptr<T>(&value);
    }

    bool holdsReferences() const
    {
        if (metaElement_ == nullptr)
            return false;
        MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaReferenceHolder> visitor;
        metaElement_->accept(visitor);
        return visitor.get() != nullptr;
    }

    template <class E, class T>
    void append(std::unique_ptr<T> value)
    {
        KAVREL_ASSERT(dynamic_cast<MetaMetadata::MetaAttribute const*>(metaAttribute_.get()) == nullptr,
                      "dynamic_cast <const MetaAttribute*> (metaAttribute_.get ()) == 0");
        std::unique_ptr<Element> element(new E(std::move(value), metaAttribute_, set_));
        list_.push_back(element.get());
        element.release();
    }

    MetadataSet::InvalidElementList& list_;
    Attribute metaAttribute_;
    MetaMetadata::MetaElement const* metaElement_;
    MetadataSet& set_;
    std::unique_ptr<Types::BaseType> value_;
};

/// What a tag resolves to: a valid element of the set (the common case, with
/// no attribute to build), the meta-element of a property the class lacks
/// (misplaced), or nothing, with the reason why.
struct Resolution
{
    Element* element = nullptr;
    MetaMetadata::MetaElement const* metaElement = nullptr;
    Types::UniversalLabel const* label = nullptr;
    MetaMetadata::UnknownAttribute::Reason reason = MetaMetadata::UnknownAttribute::REASON_NOT_IN_PRIMER;

    static Resolution unknown(MetaMetadata::UnknownAttribute::Reason why)
    {
        Resolution resolution;
        resolution.reason = why;
        return resolution;
    }
    bool resolved() const { return element != nullptr || metaElement != nullptr; }
};

/// Loading of one set's items into its Impl.
class ItemLoader
{
public:
    ItemLoader(MetadataSet::Impl& set, PartitionDictionary const& dictionary)
        : set_(set), dictionary_(dictionary)
    {
    }

    /// One item: its tag, its value bytes (already clamped to the set's
    /// value) and a view over them.
    void createElement(Types::LocalTag const& tag, unsigned char const* bytes, size_t size, KLV::Value& item,
                       bool strict);

private:
    Resolution getMetaElement(Types::LocalTag const& tag, bool strict) const;
    Resolution resolveLabel(Types::UniversalLabel const& label) const;
    /// The lenient second try of a strict resolution that failed for why.
    Resolution retry(Types::LocalTag const& tag, bool strict, MetaMetadata::UnknownAttribute::Reason why) const;
    void loadValid(Element& element, Types::UniversalLabel const& label, size_t size, KLV::Value& item) const;
    std::unique_ptr<Types::BaseType> createBaseType(MetaMetadata::MetaElement const* metaElement,
                                                    KLV::Value& item) const;
    void appendInvalid(Attribute attribute, MetaMetadata::MetaElement const* metaElement,
                       std::unique_ptr<Types::BaseType> value);
    /// Keeps an item whose value could not be decoded as an invalid element of its bytes.
    void appendUndecodable(Types::LocalTag const& tag, unsigned char const* bytes, size_t size);

    MetadataSet::Impl& set_;
    PartitionDictionary const& dictionary_;
};

Resolution ItemLoader::resolveLabel(Types::UniversalLabel const& label) const
{
    Resolution resolution;
    resolution.label = &label;
    // The valid elements are exactly the class's attributes.
    MetadataSet::ElementMap::iterator it = set_.slotOf(label);
    if (it != set_.elements_.end())
    {
        // Its meta-element is not needed: the element decodes by its own.
        resolution.element = it->second;
        return resolution;
    }
    resolution.metaElement = dictionary_.dictionary()->findMetaElement(label);
    if (resolution.metaElement == nullptr)
        resolution.reason = MetaMetadata::UnknownAttribute::REASON_NOT_IN_DICTIONARY;
    return resolution;
}

Resolution ItemLoader::retry(Types::LocalTag const& tag, bool strict, MetaMetadata::UnknownAttribute::Reason why) const
{
    if (strict)
    {
        Resolution const lenient = getMetaElement(tag, false);
        if (lenient.resolved())
            return lenient;
    }
    // The reason tells why the first, strict, resolution failed.
    return Resolution::unknown(why);
}

Resolution ItemLoader::getMetaElement(Types::LocalTag const& tag, bool strict) const
{
    typedef MetaMetadata::UnknownAttribute U;
    try
    {
        return resolveLabel(*dictionary_.find(tag, strict));
    }
    catch (Exceptions::NotFoundInPrimer const&)
    {
        return retry(tag, strict, U::REASON_NOT_IN_PRIMER);
    }
    catch (Exceptions::LocalTagNotFound const&)
    {
        return retry(tag, strict, U::REASON_LOCAL_TAG_NOT_FOUND);
    }
    catch (Exceptions::InvalidLocalTag const&)
    {
        return Resolution::unknown(U::REASON_INVALID_LOCAL_TAG);
    }
    catch (Exceptions::UniversalLabelCollision const&)
    {
        // Writers that put the content storage's Packages under 19.01 with a
        // label of their own: the item is still the set's Packages. Unless
        // the primer's label is another property of the class: then the item
        // is that property, as the primer says (and as it was written, when
        // the primer gave that property 19.01).
        Types::UniversalLabel const* primerLabel = dictionary_.primer().find(tag);
        if (set_.metaMetadataSet_ != nullptr && tag == Types::LocalTag(packagesTag) && primerLabel != nullptr &&
            set_.slotOf(*primerLabel) == set_.elements_.end())
        {
            MetadataSet::ElementMap::iterator it = set_.slotOf(MetadataULs::packages());
            if (it != set_.elements_.end())
            {
                Resolution resolution;
                resolution.element = it->second;
                resolution.label = &it->first;
                return resolution;
            }
        }
        return retry(tag, strict, U::REASON_LABEL_COLLISION);
    }
}

void ItemLoader::loadValid(Element& element, Types::UniversalLabel const& label, size_t size, KLV::Value& item) const
{
    if (size == 32 && label == DMS1::DMS1MetadataULs::extendedClipID())
    {
        // A basic UMID where an extended one belongs: the extended form is the
        // basic one followed by 32 zero bytes.
        unsigned char widened[64] = {};
        item.readValue(widened, 32);
        DataIO::Memory::MemoryDataSource source(widened, sizeof(widened));
        KLV::Value value(source, sizeof(widened));
        element.load(value);
        return;
    }
    element.load(item);
}

std::unique_ptr<Types::BaseType> ItemLoader::createBaseType(MetaMetadata::MetaElement const* metaElement,
                                                            KLV::Value& item) const
{
    if (metaElement == nullptr)
        return std::unique_ptr<Types::BaseType>(new Types::Unknown(item));
    Types::Factories::BaseTypeFactory& factory = Types::Factories::BaseTypeFactory::instance();
    MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaCollectionElement> visitor;
    metaElement->accept(visitor);
    if (visitor.get() != nullptr)
        return std::unique_ptr<Types::BaseType>(
            factory.create(item, visitor.get()->dataType(), visitor.get()->dataSubType()).release());
    return std::unique_ptr<Types::BaseType>(factory.create(item, metaElement->dataType()).release());
}

void ItemLoader::appendInvalid(Attribute attribute, MetaMetadata::MetaElement const* metaElement,
                               std::unique_ptr<Types::BaseType> value)
{
    CreateInvalidElementVisitor visitor(set_.invalidElements_, attribute, metaElement, *set_.self_, std::move(value));
    visitor.run();
}

void ItemLoader::appendUndecodable(Types::LocalTag const& tag, unsigned char const* bytes, size_t size)
{
    // Kept whole, not only the bytes the decoder got through, so that the
    // item is written back as it was read. A valid element stays as its
    // failed load left it.
    Attribute const attribute(
        new MetaMetadata::UnknownAttribute(tag, MetaMetadata::UnknownAttribute::REASON_INVALID_VALUE));
    appendInvalid(attribute, nullptr,
                  std::unique_ptr<Types::BaseType>(new Types::Unknown(bytes, static_cast<unsigned int>(size))));
}

void ItemLoader::createElement(Types::LocalTag const& tag, unsigned char const* bytes, size_t size, KLV::Value& item,
                               bool strict)
{
    Resolution const resolution = getMetaElement(tag, strict);
    std::unique_ptr<Types::BaseType> value;
    try
    {
        if (resolution.element != nullptr)
        {
            try
            {
                loadValid(*resolution.element, *resolution.label, size, item);
            }
            catch (Exceptions::InvalidMetaAttribute const&)
            {
                KAVREL_ASSERT(false, "Exceptions::InvalidMetaAttribute");
            }
            return;
        }
        try
        {
            value = createBaseType(resolution.metaElement, item);
        }
        catch (Exceptions::NoFactory const&)
        {
            KAVREL_ASSERT(false, "Exceptions::NoFactory while creating base type instance in "
                                 "MetadataSet::Impl::createElementValue");
        }
    }
    // A value its type's decoder refuses, whether too short or with a field
    // out of range, is kept as undecodable rather than failing the whole set.
    catch (Exceptions::InvalidLength const&)
    {
        appendUndecodable(tag, bytes, size);
        return;
    }
    catch (Exceptions::InvalidValue const&)
    {
        appendUndecodable(tag, bytes, size);
        return;
    }
    catch (Exceptions::InvalidFormat const&)
    {
        appendUndecodable(tag, bytes, size);
        return;
    }
    catch (Exceptions::InvalidElement const&)
    {
        appendUndecodable(tag, bytes, size);
        return;
    }
    if (resolution.metaElement != nullptr)
        appendInvalid(Attribute(new MetaMetadata::MisplacedAttribute(*resolution.metaElement)), resolution.metaElement,
                      std::move(value));
    else
        appendInvalid(Attribute(new MetaMetadata::UnknownAttribute(tag, resolution.reason)), nullptr,
                      std::move(value));
}

} // namespace

void MetadataSet::Impl::load(KLV::Value& value, unsigned char berLength, PartitionDictionary const& dictionary,
                             unsigned int lengthWidth, bool strict)
{
    ValueBytes const bytes(value);
    checkLayout(bytes, lengthWidth);
    berLength_ = berLength;

    unsigned char const* const data = bytes.data();
    size_t const size = bytes.size();
    DataIO::Memory::MemoryDataSource source(data, size);
    ItemLoader loader(*this, dictionary);
    size_t position = 0;
    // One tag object for every item: each would otherwise cost an allocation.
    unsigned char const none[2] = {0, 0};
    Types::LocalTag tag(none);
    while (position < size)
    {
        tag[0] = data[position];
        tag[1] = data[position + 1];
        unsigned long long const announced = readLength(data + position + 2, lengthWidth);
        position += 2 + lengthWidth;
        // An item that claims more than the set has left gets what is left.
        size_t const length = static_cast<size_t>(std::min<unsigned long long>(announced, size - position));
        source.seek(position);
        {
            KLV::Value item(source, length);
            loader.createElement(tag, data + position, length, item, strict);
        }
        position += length;
    }
}

void MetadataSet::load(KLV::Packet& packet, PartitionDictionary const& dictionary, bool strict)
{
    KLV::Key const& key = packet.key();
    unsigned int const lengthWidth = key.lengthFieldLength();
    if (key.localTagFieldLength() != 2 || (lengthWidth != 1 && lengthWidth != 2 && lengthWidth != 4))
        KAVREL_THROW(Exceptions::InvalidMetadataSet, invalidWidths);
    impl_->load(packet.value(), packet.berLength(), dictionary, lengthWidth, strict);
}

} // namespace Metadata
} // namespace Kavrel
