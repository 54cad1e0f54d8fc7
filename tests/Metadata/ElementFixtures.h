#ifndef KAVREL_TESTS_METADATA_ELEMENTFIXTURES_H
#define KAVREL_TESTS_METADATA_ELEMENTFIXTURES_H

// A small meta-dictionary whose properties cover every element kind with
// known names, statuses, limits and reference targets; a primer for it; and
// an owner that records every element event (and can refuse one), for the
// element and metadata set tests.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/GetNonConstElementVisitor.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/UUID.h>

#include "ByteFixtures.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace ElementFixtures
{

namespace MM = Kavrel::MetaMetadata;
namespace Md = Kavrel::Metadata;
namespace Id = Kavrel::Types::Identifiers;
using Kavrel::Templates::SharedPtr;
using ByteFixtures::Bytes;

/// The properties of the schema.
enum Property
{
    INSTANCE_UID, // UUID, required, static tag 3c.0a
    COUNT,        // UInt32, required, "Count"
    TITLE,        // UTF16String, optional, "Title"
    NAMELESS,     // UInt16, required, no "name"
    STRONG,       // strong reference to a target, optional, "Strong"
    WEAK,         // weak reference to a target, required, "Weak"
    VALUES,       // array of UInt32, 1 to 3 items, "Values"
    LABELS,       // batch of UL, any count, "Labels"
    CHILDREN,     // array of strong references to targets, 0 to 3, "Children"
    FRIENDS,      // batch of weak references to targets or others, any count, "Friends"
    MISPLACED,    // UInt8, in the dictionary but in no class, "Misplaced"
    PROPERTY_COUNT
};

inline Kavrel::Types::UniversalLabel label(Property property)
{
    if (property == INSTANCE_UID)
        return Md::MetadataULs::instanceUID();
    unsigned char const bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x0e,
                                     0x0e, 0x7a, 0x01, 0x00, 0x00, 0x00, static_cast<unsigned char>(property), 0x00};
    return Kavrel::Types::UniversalLabel(bytes);
}

/// The primer's tag of a property: 3c.0a for the InstanceUID, 80.<n> for the others.
inline Bytes tagBytes(Property property)
{
    if (property == INSTANCE_UID)
        return Bytes{0x3c, 0x0a};
    return Bytes{0x80, static_cast<unsigned char>(property)};
}

inline Kavrel::Types::LocalTag tag(Property property)
{
    Bytes const bytes = tagBytes(property);
    return Kavrel::Types::LocalTag(bytes.data());
}

/// 06.0e.2b.34.02.53.01.01.0d.01.7a.00.00.00.<id>.00
inline Kavrel::KLV::Key setKey(unsigned char id)
{
    unsigned char const bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                     0x0d, 0x01, 0x7a, 0x00, 0x00, 0x00, id,   0x00};
    return Kavrel::KLV::Key(bytes);
}

/// The class holding every property but MISPLACED, and two target classes
/// with only an InstanceUID: TARGET may be referenced by STRONG, WEAK and
/// CHILDREN, OTHER only by FRIENDS, STRANGER by none.
inline Kavrel::KLV::Key holderKey() { return setKey(1); }
inline Kavrel::KLV::Key targetKey() { return setKey(2); }
inline Kavrel::KLV::Key otherKey() { return setKey(3); }
inline Kavrel::KLV::Key strangerKey() { return setKey(4); }

inline SharedPtr<MM::Dictionary> buildSchema()
{
    typedef MM::MetaCollectionElement::CollectionSizeLimits Limits;
    SharedPtr<MM::Dictionary> dictionary(new MM::Dictionary());
    std::vector<Kavrel::KLV::Key> const targets{targetKey()};
    std::vector<Kavrel::KLV::Key> const friends{targetKey(), otherKey()};
    struct Row
    {
        Property property;
        MM::MetaElement* element;
        wchar_t const* name;
        MM::AttributeRequiredStatus::Status status;
    };
    MM::AttributeRequiredStatus::Status const req = MM::AttributeRequiredStatus::STATUS_REQUIRED;
    MM::AttributeRequiredStatus::Status const opt = MM::AttributeRequiredStatus::STATUS_OPTIONAL;
    Row const rows[] = {
        {INSTANCE_UID, new MM::MetaSimpleElement(label(INSTANCE_UID), Id::UUID), L"InstanceUID", req},
        {COUNT, new MM::MetaSimpleElement(label(COUNT), Id::UINT32), L"Count", req},
        {TITLE, new MM::MetaSimpleElement(label(TITLE), Id::UTF16_CHAR_STRING), L"Title", opt},
        {NAMELESS, new MM::MetaSimpleElement(label(NAMELESS), Id::UINT16), nullptr, req},
        {STRONG, new MM::MetaReferenceElement(label(STRONG), targets, Id::STRONG_REFERENCE), L"Strong", opt},
        {WEAK, new MM::MetaReferenceElement(label(WEAK), targets, Id::WEAK_REFERENCE), L"Weak", req},
        {VALUES, new MM::MetaCollection(label(VALUES), Limits(1, 3), Id::ARRAY, Id::UINT32), L"Values", opt},
        {LABELS, new MM::MetaCollection(label(LABELS), Limits(), Id::BATCH, Id::UL), L"Labels", opt},
        {CHILDREN,
         new MM::MetaReferenceCollection(label(CHILDREN), Limits(0, 3), targets, Id::ARRAY, Id::STRONG_REFERENCE),
         L"Children", opt},
        {FRIENDS, new MM::MetaReferenceCollection(label(FRIENDS), Limits(), friends, Id::BATCH, Id::WEAK_REFERENCE),
         L"Friends", opt},
        {MISPLACED, new MM::MetaSimpleElement(label(MISPLACED), Id::UINT8), L"Misplaced", opt},
    };
    MM::MetaMetadataSet holder(holderKey());
    MM::MetaMetadataSet target(targetKey());
    MM::MetaMetadataSet other(otherKey());
    MM::MetaMetadataSet stranger(strangerKey());
    for (Row const& row : rows)
    {
        std::unique_ptr<MM::MetaElement> element(row.element);
        if (row.name != nullptr)
            element->addProperty(L"name", row.name);
        dictionary->add(label(row.property), std::move(element));
        MM::MetaElement const& stored = *dictionary->findMetaElement(label(row.property));
        SharedPtr<MM::MetaAttribute> attribute(new MM::MetaAttribute(stored, row.status, nullptr, nullptr));
        attribute->addProperty(L"RequiresSemanticsValidation", L"");
        if (row.property != MISPLACED)
            holder.addMetaAttribute(attribute);
        if (row.property == INSTANCE_UID)
        {
            target.addMetaAttribute(attribute);
            other.addMetaAttribute(attribute);
            stranger.addMetaAttribute(attribute);
        }
    }
    dictionary->add(holderKey(), holder);
    dictionary->add(targetKey(), target);
    dictionary->add(otherKey(), other);
    dictionary->add(strangerKey(), stranger);
    dictionary->add(tag(INSTANCE_UID), label(INSTANCE_UID));
    return dictionary;
}

/// The schema's attribute of a property in the holder class (MISPLACED has none).
inline SharedPtr<MM::MetaAttribute> attributeOf(SharedPtr<MM::Dictionary> const& dictionary, Property property)
{
    return dictionary->find(holderKey())->findMetaAttribute(label(property));
}

/// A primer with every property's tag.
inline std::unique_ptr<Kavrel::Packs::PrimerPack> fullPrimer()
{
    std::unique_ptr<Kavrel::Packs::PrimerPack> primer(new Kavrel::Packs::PrimerPack());
    for (int p = 0; p < PROPERTY_COUNT; ++p)
        primer->add(tag(Property(p)), label(Property(p)));
    return primer;
}

/// One element event as the owner saw it, with the element's state at that moment.
struct Event
{
    enum Kind
    {
        ADDED,
        UPDATED,
        UPDATED_COLLECTION,
        REMOVED
    };
    Kind kind;
    Md::MetadataSet* set;
    MM::MetaElement const* metaElement;
    Md::Element* element;
    Kavrel::Types::BaseType const* oldValue; // updated, removed; the collection of UPDATED_COLLECTION
    Kavrel::Types::BaseType const* newValue; // added, updated
    bool collectionForm;                     // the collection form of updatedElement
    unsigned int index;
    Kavrel::Types::BaseType const* item;
    unsigned int collectionSize; // of the collection of UPDATED_COLLECTION
    bool elementWasEmpty;
};

/// Records every element event; refuse makes it throw
/// Exceptions::OperationNotAllowed "refused" from the next event (after
/// recording it).
class RecordingOwner : public Md::MetadataSetOwner
{
public:
    RecordingOwner() : dictionary_(buildSchema(), fullPrimer()), refuse_(false) {}
    explicit RecordingOwner(SharedPtr<MM::Dictionary> dictionary)
        : dictionary_(dictionary, fullPrimer()), refuse_(false)
    {
    }

    void addedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                      Kavrel::Types::BaseType& value) override
    {
        record(Event{Event::ADDED, &set, metaElement, &element, nullptr, &value, false, 0, nullptr, 0,
                     element.empty()});
    }
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                        Kavrel::Types::SimpleDataType const& oldValue, Kavrel::Types::SimpleDataType& newValue) override
    {
        record(Event{Event::UPDATED, &set, metaElement, &element, &oldValue, &newValue, false, 0, nullptr, 0,
                     element.empty()});
    }
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                        Kavrel::Types::Collection const& oldValue, Kavrel::Types::Collection& newValue) override
    {
        record(Event{Event::UPDATED, &set, metaElement, &element, &oldValue, &newValue, true, 0, nullptr, 0,
                     element.empty()});
    }
    void updatedElementCollection(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                                  Kavrel::Types::Collection const& collection, unsigned int index,
                                  Kavrel::Types::BaseType* item) override
    {
        record(Event{Event::UPDATED_COLLECTION, &set, metaElement, &element, &collection, nullptr, true, index, item,
                     collection.size(), element.empty()});
    }
    void removedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                        Kavrel::Types::BaseType const& value) override
    {
        record(Event{Event::REMOVED, &set, metaElement, &element, &value, nullptr, false, 0, nullptr, 0,
                     element.empty()});
    }
    void metadataSetCloned(Md::MetadataSet const&, Md::MetadataSet&, bool) override {}
    std::vector<Md::MetadataSet*> find(Kavrel::Types::UniversalLabel const&,
                                       Kavrel::Types::SimpleDataType const&) const override
    {
        return std::vector<Md::MetadataSet*>();
    }
    Md::PartitionDictionary& partitionDictionary() override { return dictionary_; }
    Md::PartitionDictionary const& partitionDictionary() const override { return dictionary_; }

    SharedPtr<MM::Dictionary> dictionary() const { return dictionary_.dictionary(); }

    void refuse() { refuse_ = true; }
    void clear() { events.clear(); }

    std::vector<Event> events;

private:
    void record(Event const& event)
    {
        events.push_back(event);
        if (refuse_)
        {
            refuse_ = false;
            throw Kavrel::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
        }
    }

    Md::PartitionDictionary dictionary_;
    bool refuse_;
};

/// The element of property in set, as its own class T.
template <class T>
T& element(Md::MetadataSet& set, Property property)
{
    Md::Visitors::GetNonConstElementVisitor<T> visitor;
    set.find(label(property))->accept(visitor);
    if (visitor.get() == nullptr)
        throw std::logic_error("element of another kind");
    return *visitor.get();
}

/// True when E has insertAt(unsigned int, Item).
template <class E, class Item, class = void>
struct HasInsertAt : std::false_type
{
};
template <class E, class Item>
struct HasInsertAt<E, Item, decltype(void(std::declval<E&>().insertAt(0u, std::declval<Item>())))> : std::true_type
{
};

inline Kavrel::Types::UUID uuid(unsigned char last)
{
    unsigned char bytes[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                               0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff, last};
    return Kavrel::Types::UUID(bytes);
}

inline Bytes uuidBytes(unsigned char last)
{
    Kavrel::Types::UUID const value = uuid(last);
    return Bytes(value.rawBuffer(), value.rawBuffer() + 16);
}

/// A set of class key belonging to owner (may be null), with InstanceUID
/// uuid(last) set without the owner hearing of it when last is not 0.
inline std::unique_ptr<Md::MetadataSet> makeSet(MM::Dictionary const& dictionary, Kavrel::KLV::Key const& key,
                                                Md::MetadataSetOwner* owner, unsigned char last)
{
    std::unique_ptr<Md::MetadataSet> set(new Md::MetadataSet(key, dictionary.find(key), owner));
    RecordingOwner* recording = dynamic_cast<RecordingOwner*>(owner);
    if (last != 0)
    {
        element<Md::SimpleElement>(*set, INSTANCE_UID)
            .set(std::unique_ptr<Kavrel::Types::SimpleDataType>(new Kavrel::Types::UUID(uuid(last))), false);
        if (recording != nullptr)
            recording->clear();
    }
    return set;
}

/// What element writes as one item with lengthSize-byte lengths.
inline Bytes written(Md::Element const& element, Md::PartitionDictionary const& dictionary, int lengthSize = 2)
{
    Kavrel::DataIO::Memory::MemoryDataSink sink;
    element.serialize(sink, dictionary, lengthSize);
    return Bytes(sink.rawBuffer(), sink.rawBuffer() + sink.serializedSize());
}

inline Bytes bytesOf(Kavrel::Types::BaseType const& value)
{
    Kavrel::DataIO::Memory::MemoryDataSink sink;
    value.serialize(sink);
    return Bytes(sink.rawBuffer(), sink.rawBuffer() + sink.serializedSize());
}

} // namespace ElementFixtures

#endif
