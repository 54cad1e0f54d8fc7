#include <Kavrel/Metadata/Listeners/MetadataSetRelationshipManager.h>

#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/StrongReference.h>

#include "Exceptions/Raise.h"
#include "Metadata/PartitionMetadataInternals.h"

#include <cstdlib>
#include <new>
#include <string>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

void* ReferenceEntry::operator new(std::size_t size)
{
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void ReferenceEntry::operator delete(void* p) noexcept
{
    std::free(p);
}

namespace
{

bool isStrong(Types::Reference const& reference)
{
    return dynamic_cast<Types::StrongReference const*>(&reference) != nullptr;
}

std::multiset<Element*>& referrers(ReferenceEntry& entry, bool strong)
{
    return strong ? entry.strongReferences_ : entry.weakReferences_;
}

// The texts of the failed checks, as callers see them.
char const* const referenceValueText = "reference != 0: L\"ReferenceElement value is not a Types::Reference\"";
char const* const collectionValueText =
    "collection != 0: L\"CollectionReferenceElement value is not a Types::Collection\"";
char const* const collectionItemText =
    "reference != 0: L\"Item inside CollectionReferenceElement value is not a Types::Reference\"";
char const* const oldReferenceText =
    "referenceOldValue != 0: L\"Item beeing removed from a ReferenceElement is not a Types::Reference\"";
char const* const newReferenceText =
    "referenceNewValue != 0: L\"Item beeing removed from a ReferenceElement is not a Types::Reference\"";
char const* const leavingItemText =
    "reference != 0: L\"Item beeing removed from a CollectionReferenceElement is not a Types::Reference\"";
char const* const enteringItemText =
    "reference != 0: L\"Item beeing added to a CollectionReferenceElement is not a Types::Reference\"";

Types::Reference const& referenceOf(Types::BaseType const& value, char const* text)
{
    Types::Reference const* reference = dynamic_cast<Types::Reference const*>(&value);
    KAVREL_ASSERT(reference != nullptr, text);
    return *reference;
}

Types::Collection const& collectionOf(Types::BaseType const& value)
{
    Types::Collection const* collection = dynamic_cast<Types::Collection const*>(&value);
    KAVREL_ASSERT(collection != nullptr, collectionValueText);
    return *collection;
}

/// The first strong-reference item of a collection, or null.
Types::Reference const* firstStrongItem(Types::Collection const& collection)
{
    for (unsigned int i = 0; i < collection.size(); ++i)
    {
        Types::Reference const& item = referenceOf(collection.at(i), collectionItemText);
        if (isStrong(item))
            return &item;
    }
    return nullptr;
}

/// Calls take with the InstanceUID of every reference element holds now,
/// one per value or item.
template <class Take>
void forEachHeld(Element* element, Take take)
{
    if (ReferenceElement const* single = dynamic_cast<ReferenceElement const*>(element))
    {
        if (single->value() != nullptr)
            take(single->value()->uuid());
        return;
    }
    CollectionReferenceElement const* many = dynamic_cast<CollectionReferenceElement const*>(element);
    Types::Collection const* items = many == nullptr ? nullptr : many->value();
    for (unsigned int i = 0; items != nullptr && i < items->size(); ++i)
        if (Types::Reference const* item = dynamic_cast<Types::Reference const*>(&items->at(i)))
            take(item->uuid());
}

bool holds(Element* element, Types::UUID const& uuid)
{
    bool found = false;
    forEachHeld(element, [&](Types::UUID const& held) { found = found || held == uuid; });
    return found;
}

/// Restores integrity enforcement and ends the cascade, however
/// cascadeDelete is left.
class CascadeScope
{
public:
    CascadeScope(bool& enforce, bool& cascading) : enforce_(enforce), cascading_(cascading), saved_(enforce)
    {
        enforce_ = false;
        cascading_ = true;
    }
    ~CascadeScope()
    {
        enforce_ = saved_;
        cascading_ = false;
    }
    CascadeScope(CascadeScope const&) = delete;
    CascadeScope& operator=(CascadeScope const&) = delete;

private:
    bool& enforce_;
    bool& cascading_;
    bool const saved_;
};

} // namespace

class MetadataSetRelationshipManager::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(PartitionMetadata* metadata) : metadata_(metadata) {}

    /// The set element belongs to, as its latest event gave it.
    void noteOwner(Element* element, MetadataSet* set) { owners_[element] = set; }

    /// Once element refers to nothing, its set is not remembered.
    void releaseOwner(Element* element)
    {
        if (references2UUIDMap_.find(element) == references2UUIDMap_.end())
            owners_.erase(element);
    }

    /// Whether element may be touched: it belongs to a set still filed in
    /// the metadata. A set whose loading or announcement a listener refused
    /// is destroyed without being announced as removed, and the graph may
    /// still name elements of it (for references the refusal took back), so
    /// neither the element nor its set is dereferenced before this holds.
    bool alive(Element* element) const
    {
        std::map<Element*, MetadataSet*>::const_iterator const owner = owners_.find(element);
        if (owner == owners_.end() || !PartitionMetadataInternals::isFiled(*metadata_, owner->second))
            return false;
        MetadataSet const& set = *owner->second;
        for (MetadataSet::ConstElementIterator it = set.begin(); it != set.end(); ++it)
            if (it->second == element)
                return true;
        for (MetadataSet::ConstInvalidElementIterator it = set.invalidBegin(); it != set.invalidEnd(); ++it)
            if (*it == element)
                return true;
        return false;
    }

    /// One more occurrence of element naming uuid.
    void addItem(Types::UUID const& uuid, Element* element, bool strong)
    {
        UUID2ReferencesMap::iterator found = uuid2ReferencesMap_.find(uuid);
        bool const created = found == uuid2ReferencesMap_.end();
        if (created)
            found = uuid2ReferencesMap_.emplace(uuid, Templates::SharedPtr<ReferenceEntry>(new ReferenceEntry())).first;
        std::multiset<Element*>& holders = referrers(*found->second, strong);
        std::multiset<Element*>::iterator added = holders.end();
        try
        {
            added = holders.insert(element);
            references2UUIDMap_.emplace(element, uuid);
        }
        catch (...)
        {
            // An entry exists only while something refers.
            if (added != holders.end())
                holders.erase(added);
            if (created)
                uuid2ReferencesMap_.erase(found);
            throw;
        }
    }

    /// One occurrence fewer of element naming uuid; an entry left without
    /// referrers goes.
    void forgetItem(Types::UUID const& uuid, Element* element, bool strong)
    {
        std::pair<References2UUIDMap::iterator, References2UUIDMap::iterator> run =
            references2UUIDMap_.equal_range(element);
        for (References2UUIDMap::iterator it = run.first; it != run.second; ++it)
        {
            if (it->second == uuid)
            {
                references2UUIDMap_.erase(it);
                break;
            }
        }
        removeItemFromUUID2ReferencesMap(uuid, element, strong);
        releaseOwner(element);
    }

    void removeItemFromUUID2ReferencesMap(Types::UUID const& uuid, Element* element, bool strong)
    {
        UUID2ReferencesMap::iterator const found = uuid2ReferencesMap_.find(uuid);
        if (found == uuid2ReferencesMap_.end())
            return;
        std::multiset<Element*>& holders = referrers(*found->second, strong);
        std::multiset<Element*>::iterator const held = holders.find(element);
        if (held != holders.end())
            holders.erase(held);
        if (found->second->weakReferences_.empty() && found->second->strongReferences_.empty())
            uuid2ReferencesMap_.erase(found);
    }

    void addReference(Types::Reference const& reference, Element* element)
    {
        addItem(reference.uuid(), element, isStrong(reference));
    }
    void forgetReference(Types::Reference const& reference, Element* element)
    {
        forgetItem(reference.uuid(), element, isStrong(reference));
    }

    void addItems(Types::Collection const& collection, Element* element)
    {
        // Checked whole first, so that a refused collection records nothing.
        for (unsigned int i = 0; i < collection.size(); ++i)
            referenceOf(collection.at(i), collectionItemText);
        for (unsigned int i = 0; i < collection.size(); ++i)
            addReference(static_cast<Types::Reference const&>(collection.at(i)), element);
    }
    /// The whole collection leaves: one walk over the element's pairs, so
    /// that a large collection goes in n log n whatever the order in which
    /// its items came.
    void forgetItems(Types::Collection const& collection, Element* element)
    {
        std::multiset<Types::UUID> leaving;
        for (unsigned int i = 0; i < collection.size(); ++i)
            leaving.insert(referenceOf(collection.at(i), collectionItemText).uuid());
        std::pair<References2UUIDMap::iterator, References2UUIDMap::iterator> run =
            references2UUIDMap_.equal_range(element);
        for (References2UUIDMap::iterator it = run.first; it != run.second && !leaving.empty();)
        {
            std::multiset<Types::UUID>::iterator const match = leaving.find(it->second);
            if (match == leaving.end())
            {
                ++it;
                continue;
            }
            leaving.erase(match);
            it = references2UUIDMap_.erase(it);
        }
        for (unsigned int i = 0; i < collection.size(); ++i)
        {
            Types::Reference const& item = static_cast<Types::Reference const&>(collection.at(i));
            removeItemFromUUID2ReferencesMap(item.uuid(), element, isStrong(item));
        }
        releaseOwner(element);
    }

    ReferenceEntry const* entryOf(MetadataSet const* set) const
    {
        Types::UUID const* uuid = set == nullptr ? nullptr : set->instanceUID();
        if (uuid == nullptr)
            return nullptr;
        UUID2ReferencesMap::const_iterator const found = uuid2ReferencesMap_.find(*uuid);
        return found == uuid2ReferencesMap_.end() ? nullptr : found->second.get();
    }

    // Events come before a change, which a listener told later may refuse:
    // the graph may then record a reference its element never took. So
    // every answer asks the referring element whether it holds the
    // reference now.

    /// The referrers of set of one kind that hold a reference to it now, in
    /// address order, each once.
    template <class Take>
    void forEachReferrer(MetadataSet const* set, bool strong, Take take) const
    {
        ReferenceEntry const* entry = entryOf(set);
        if (entry == nullptr)
            return;
        Types::UUID const& uuid = *set->instanceUID();
        std::multiset<Element*> const& holders = strong ? entry->strongReferences_ : entry->weakReferences_;
        for (std::multiset<Element*>::const_iterator it = holders.begin(); it != holders.end();
             it = holders.upper_bound(*it))
            if (alive(*it) && holds(*it, uuid) && !take(*it))
                return;
    }

    bool referenced(MetadataSet const* set) const
    {
        bool found = false;
        auto const stop = [&](Element*) {
            found = true;
            return false;
        };
        forEachReferrer(set, true, stop);
        if (!found)
            forEachReferrer(set, false, stop);
        return found;
    }

    MetadataSet* parentOf(MetadataSet const* set) const
    {
        MetadataSet* parent = nullptr;
        forEachReferrer(set, true, [&](Element* element) {
            parent = &element->metadataSet();
            return false;
        });
        return parent;
    }

    void referrersOf(MetadataSet const* set, bool strong, std::set<Element*>& out) const
    {
        forEachReferrer(set, strong, [&](Element* element) {
            out.insert(element);
            return true;
        });
    }

    /// Forgets what the graph records of set's elements beyond what they
    /// hold, before the set goes: its elements report only the values they
    /// hold as they are destroyed, and the graph must keep no pointer to an
    /// element that is gone. Should a listener refuse the removal, only
    /// references the elements never held have been forgotten.
    void dropUnheld(MetadataSet& set)
    {
        for (MetadataSet::ElementIterator it = set.begin(); it != set.end(); ++it)
            dropUnheld(it->second);
        for (MetadataSet::InvalidElementIterator it = set.invalidBegin(); it != set.invalidEnd(); ++it)
            dropUnheld(*it);
    }

    void dropUnheld(Element* element)
    {
        std::pair<References2UUIDMap::iterator, References2UUIDMap::iterator> run =
            references2UUIDMap_.equal_range(element);
        if (run.first == run.second)
            return;
        std::multiset<Types::UUID> held;
        forEachHeld(element, [&](Types::UUID const& uuid) { held.insert(uuid); });
        for (References2UUIDMap::iterator it = run.first; it != run.second;)
        {
            std::multiset<Types::UUID>::iterator const match = held.find(it->second);
            if (match != held.end())
            {
                held.erase(match);
                ++it;
                continue;
            }
            Types::UUID const uuid = it->second;
            it = references2UUIDMap_.erase(it);
            UUID2ReferencesMap::iterator const found = uuid2ReferencesMap_.find(uuid);
            if (found == uuid2ReferencesMap_.end())
                continue;
            bool const strong = found->second->strongReferences_.count(element) != 0;
            removeItemFromUUID2ReferencesMap(uuid, element, strong);
        }
        releaseOwner(element);
    }

    /// Cuts one reference of element to uuid: a reference element is
    /// emptied, the first item naming uuid leaves a collection. Should the
    /// element's change not reach this manager (the graph then holds a
    /// reference the element no longer has), the occurrence is forgotten
    /// here, so that every cut makes progress.
    void removeReference(Element* element, Types::UUID const& uuid, bool strong)
    {
        std::size_t const before = occurrences(uuid, element, strong);
        if (ReferenceElement* reference = dynamic_cast<ReferenceElement*>(element))
        {
            if (reference->value() != nullptr && reference->value()->uuid() == uuid)
                reference->set(static_cast<MetadataSet const*>(nullptr));
        }
        else if (CollectionReferenceElement* collection = dynamic_cast<CollectionReferenceElement*>(element))
        {
            Types::Collection const* items = collection->value();
            unsigned int const count = items == nullptr ? 0 : items->size();
            for (unsigned int i = 0; i < count; ++i)
            {
                Types::Reference const* item = dynamic_cast<Types::Reference const*>(&items->at(i));
                if (item != nullptr && item->uuid() == uuid)
                {
                    collection->remove(i);
                    break;
                }
            }
        }
        if (before != 0 && occurrences(uuid, element, strong) == before)
            forgetItem(uuid, element, strong);
    }

    std::size_t occurrences(Types::UUID const& uuid, Element* element, bool strong) const
    {
        UUID2ReferencesMap::const_iterator const found = uuid2ReferencesMap_.find(uuid);
        if (found == uuid2ReferencesMap_.end())
            return 0;
        return referrers(*found->second, strong).count(element);
    }

    /// The first referrer of uuid of the given strength, or null.
    Element* firstReferrer(Types::UUID const& uuid, bool strong) const
    {
        UUID2ReferencesMap::const_iterator const found = uuid2ReferencesMap_.find(uuid);
        if (found == uuid2ReferencesMap_.end())
            return nullptr;
        std::multiset<Element*> const& holders = referrers(*found->second, strong);
        return holders.empty() ? nullptr : *holders.begin();
    }

    /// Removes, in element order, every set that element owns strongly;
    /// a strong reference to a set that does not exist is cut.
    void deleteOwned(Element* element)
    {
        if (ReferenceElement* reference = dynamic_cast<ReferenceElement*>(element))
        {
            Types::Reference const* value = reference->value();
            if (value == nullptr || !isStrong(*value))
                return;
            Types::UUID const child = value->uuid();
            if (!metadata_->removeMetadataSet(child))
                removeReference(element, child, true);
            return;
        }
        CollectionReferenceElement* collection = dynamic_cast<CollectionReferenceElement*>(element);
        if (collection == nullptr)
            return;
        // A child that goes cuts every strong reference to itself, this item
        // among them; one that does not exist is cut here. Either way the
        // item leaves, so the loop ends.
        while (Types::Collection const* items = collection->value())
        {
            Types::Reference const* item = firstStrongItem(*items);
            if (item == nullptr)
                return;
            Types::UUID const child = item->uuid();
            unsigned int const size = items->size();
            if (metadata_->removeMetadataSet(child))
                continue;
            removeReference(element, child, true);
            Types::Collection const* after = collection->value();
            KAVREL_ASSERT(after == nullptr || after->size() < size, "collection -> size () < size");
        }
    }

    /// Cuts every reference to uuid, the weak ones first. A referrer the
    /// graph names but that is gone with its set is only forgotten.
    void cutReferencesTo(Types::UUID const& uuid)
    {
        for (bool const strong : {false, true})
            while (Element* element = firstReferrer(uuid, strong))
            {
                if (alive(element))
                    removeReference(element, uuid, strong);
                else
                    forgetItem(uuid, element, strong);
            }
    }

    void removed(MetadataSet* set)
    {
        if (set == nullptr)
            return;
        // Nothing can name a set without an InstanceUID.
        Types::UUID const* id = set->instanceUID();
        if (id == nullptr)
        {
            dropUnheld(*set);
            return;
        }
        Types::UUID const uuid = *id;
        if (enforceReferentialIntegrity_ && referenced(set))
            KAVREL_THROW(Exceptions::OperationNotAllowed,
                         "Cannot removed this MetadataSet because is referenced by other Metadata Set");
        if (!cascading_)
        {
            dropUnheld(*set);
            return;
        }
        if (!visitedInstanceUIDs_.insert(uuid).second)
        {
            std::wstring const message = L"Circular reference in MXF file! InstanceUID: " +
                                         uuid.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
            throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
        }
        for (MetadataSet::ElementIterator it = set->begin(); it != set->end(); ++it)
            deleteOwned(it->second);
        for (MetadataSet::InvalidElementIterator it = set->invalidBegin(); it != set->invalidEnd(); ++it)
            deleteOwned(*it);
        cutReferencesTo(uuid);
        dropUnheld(*set);
    }

    UUID2ReferencesMap uuid2ReferencesMap_;
    References2UUIDMap references2UUIDMap_;
    PartitionMetadata* metadata_;
    bool enforceReferentialIntegrity_ = true;
    bool cascading_ = false;
    std::set<Types::UUID> visitedInstanceUIDs_;
    /// The set of every element the graph names.
    std::map<Element*, MetadataSet*> owners_;
};

MetadataSetRelationshipManager::MetadataSetRelationshipManager(PartitionMetadata* metadata)
    : impl_(new Impl(metadata))
{
}

MetadataSetRelationshipManager::~MetadataSetRelationshipManager() = default;

void MetadataSetRelationshipManager::enforceReferentialIntegrity(bool enforce)
{
    impl_->enforceReferentialIntegrity_ = enforce;
}

bool MetadataSetRelationshipManager::canDeleteMetadataSet(MetadataSet const* set) const
{
    return !impl_->referenced(set);
}

std::size_t MetadataSetRelationshipManager::metadataSetStrongRefs(MetadataSet const* set,
                                                                  std::set<Element*>& out) const
{
    impl_->referrersOf(set, true, out);
    return out.size();
}

std::size_t MetadataSetRelationshipManager::metadataSetWeakRefs(MetadataSet const* set,
                                                                std::set<Element*>& out) const
{
    impl_->referrersOf(set, false, out);
    return out.size();
}

MetadataSet* MetadataSetRelationshipManager::parentSet(MetadataSet* set)
{
    return impl_->parentOf(set);
}

MetadataSet const* MetadataSetRelationshipManager::parentSet(MetadataSet const* set) const
{
    return impl_->parentOf(set);
}

bool MetadataSetRelationshipManager::cascadeDelete(MetadataSet* set)
{
    if (set == nullptr)
        return false;
    Types::UUID const* id = set->instanceUID();
    if (id == nullptr)
        return false;
    Types::UUID const uuid = *id;
    CascadeScope const scope(impl_->enforceReferentialIntegrity_, impl_->cascading_);
    impl_->visitedInstanceUIDs_.clear();
    bool const removed = impl_->metadata_->removeMetadataSet(uuid);
    impl_->visitedInstanceUIDs_.clear();
    return removed;
}

MetadataSetRelationshipManager::UUID2ReferencesMap const& MetadataSetRelationshipManager::uuid2ReferencesMap() const
{
    return impl_->uuid2ReferencesMap_;
}

MetadataSetRelationshipManager::References2UUIDMap const& MetadataSetRelationshipManager::references2UUIDMap() const
{
    return impl_->references2UUIDMap_;
}

void MetadataSetRelationshipManager::metadataSetKey(KLV::Key&) {}

void MetadataSetRelationshipManager::createdMetadataSet(MetadataSet*) {}

void MetadataSetRelationshipManager::removedMetadataSet(MetadataSet* set)
{
    impl_->removed(set);
}

void MetadataSetRelationshipManager::addedElement(MetadataSet& set, MetaMetadata::MetaElement const*,
                                                  Element& element, Types::BaseType const& value)
{
    if (dynamic_cast<ReferenceElement*>(&element) != nullptr)
    {
        Types::Reference const& reference = referenceOf(value, referenceValueText);
        impl_->noteOwner(&element, &set);
        impl_->addReference(reference, &element);
    }
    else if (dynamic_cast<CollectionReferenceElement*>(&element) != nullptr)
    {
        Types::Collection const& collection = collectionOf(value);
        impl_->noteOwner(&element, &set);
        impl_->addItems(collection, &element);
    }
}

void MetadataSetRelationshipManager::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const*,
                                                    Element& element, Types::SimpleDataType const& oldValue,
                                                    Types::SimpleDataType const& newValue)
{
    if (dynamic_cast<ReferenceElement*>(&element) == nullptr)
        return;
    Types::Reference const& oldReference = referenceOf(oldValue, oldReferenceText);
    Types::Reference const& newReference = referenceOf(newValue, newReferenceText);
    impl_->forgetReference(oldReference, &element);
    impl_->noteOwner(&element, &set);
    impl_->addReference(newReference, &element);
}

void MetadataSetRelationshipManager::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const*,
                                                    Element& element, Types::Collection const& oldValue,
                                                    Types::Collection const& newValue)
{
    if (dynamic_cast<CollectionReferenceElement*>(&element) == nullptr)
        return;
    for (unsigned int i = 0; i < newValue.size(); ++i)
        referenceOf(newValue.at(i), collectionItemText);
    impl_->forgetItems(oldValue, &element);
    impl_->noteOwner(&element, &set);
    impl_->addItems(newValue, &element);
}

void MetadataSetRelationshipManager::updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const*,
                                                              Element& element, Types::Collection const& collection,
                                                              unsigned int index, Types::BaseType const* item)
{
    if (dynamic_cast<CollectionReferenceElement*>(&element) == nullptr)
        return;
    if (item == nullptr)
    {
        if (index < collection.size())
            impl_->forgetReference(referenceOf(collection.at(index), leavingItemText), &element);
        return;
    }
    Types::Reference const& reference = referenceOf(*item, enteringItemText);
    impl_->noteOwner(&element, &set);
    impl_->addReference(reference, &element);
}

void MetadataSetRelationshipManager::removedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element& element,
                                                    Types::BaseType const& value)
{
    if (dynamic_cast<ReferenceElement*>(&element) != nullptr)
        impl_->forgetReference(referenceOf(value, referenceValueText), &element);
    else if (dynamic_cast<CollectionReferenceElement*>(&element) != nullptr)
        impl_->forgetItems(collectionOf(value), &element);
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
