#include <Kavrel/Metadata/PartitionMetadata.h>

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/Listeners/MetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/GetNonConstElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NullElementVisitor.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "Exceptions/PacketContext.h"
#include "Exceptions/Raise.h"
#include "Metadata/MetadataSetImpl.h"
#include "Metadata/PartitionMetadataInternals.h"
#include "Metadata/PartitionMetadataSerialization.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

namespace
{

/// Appends the searched set to the result once for every strong reference
/// of a visited element that names the child's InstanceUID.
template <class Set>
class StrongRefParentVisitor : public Visitors::NullElementVisitor
{
public:
    StrongRefParentVisitor(std::vector<Set*>& result, Types::UUID const& child, Set* searched)
        : result_(result), child_(child), searched_(searched)
    {
    }

    using Visitors::NullElementVisitor::visit;
    void visit(ReferenceElement const& element) override
    {
        if (element.value() != nullptr)
            check(*element.value());
    }
    void visit(ArrayReferenceElement const& element) override { checkItems(element.value()); }
    void visit(BatchReferenceElement const& element) override { checkItems(element.value()); }

    unsigned int appended() const { return appended_; }

private:
    void checkItems(Types::Collection const* items)
    {
        if (items == nullptr)
            return;
        for (unsigned int i = 0; i < items->size(); ++i)
            check(items->at(i));
    }
    void check(Types::SimpleDataType const& value)
    {
        Types::Visitors::GetVisitor<Types::StrongReference const> strong;
        value.accept(strong);
        if (strong.get() != nullptr && strong.get()->uuid() == child_)
        {
            result_.push_back(searched_);
            ++appended_;
        }
    }

    std::vector<Set*>& result_;
    Types::UUID const& child_;
    Set* searched_;
    unsigned int appended_ = 0;
};

template <class Set, class Map>
unsigned int collectParents(Map& sets, MetadataSet const* child, std::vector<Set*>& result)
{
    Types::UUID const* uuid = child == nullptr ? nullptr : child->instanceUID();
    if (uuid == nullptr)
        return 0;
    unsigned int appended = 0;
    for (auto& entry : sets)
    {
        StrongRefParentVisitor<Set> visitor(result, *uuid, entry.second);
        for (auto const& element : *static_cast<Set*>(entry.second))
            element.second->accept(visitor);
        appended += visitor.appended();
    }
    return appended;
}

std::wstring keyText(KLV::Key const& key)
{
    return key.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

} // namespace

class PartitionMetadata::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(std::unique_ptr<PartitionDictionary> dictionary) : partitionDictionary_(std::move(dictionary)) {}

    /// Files set under its own key after the sets of an equal key and
    /// announces it. A listener that refuses the announcement takes the set
    /// out again and destroys it: what is not announced is not kept.
    void fileAndAnnounce(std::unique_ptr<MetadataSet> set)
    {
        MetadataSetMap::iterator filed = file(set.get());
        try
        {
            listenerHandler_->createdMetadataSet(set.get());
        }
        catch (...)
        {
            unfile(filed);
            discard(std::move(set));
            throw;
        }
        set.release();
    }

    /// Files set under its own key after the sets of an equal key.
    MetadataSetMap::iterator file(MetadataSet* set)
    {
        KLV::Key const& key = set->key();
        // A header has a few keys, each of many sets: right after the last
        // set filed under the key is where the set goes, found without a
        // search through the tree.
        std::vector<MetadataSetMap::iterator>::iterator last = lastFiled_.begin();
        while (last != lastFiled_.end() && !((*last)->first == key))
            ++last;
        MetadataSetMap::iterator const filed = last != lastFiled_.end()
                                                   ? metadataSets_.emplace_hint(std::next(*last), key, set)
                                                   : metadataSets_.emplace(key, set);
        try
        {
            // Sets made one after the other mostly lie at rising addresses.
            positions_.emplace_hint(positions_.end(), set, filed);
        }
        catch (...)
        {
            metadataSets_.erase(filed);
            throw;
        }
        if (last != lastFiled_.end())
            *last = filed;
        else if (lastFiled_.size() < MAXIMUM_KEYS_REMEMBERED)
        {
            try
            {
                lastFiled_.push_back(filed);
            }
            catch (...)
            {
                // Only a shortcut is lost.
            }
        }
        return filed;
    }

    void unfile(MetadataSetMap::iterator filed)
    {
        std::vector<MetadataSetMap::iterator>::iterator const last =
            std::find(lastFiled_.begin(), lastFiled_.end(), filed);
        if (last != lastFiled_.end())
            lastFiled_.erase(last);
        positions_.erase(filed->second);
        metadataSets_.erase(filed);
    }

    /// Destroys a set that was never filed. A listener that refused one of
    /// its values may leave the index holding it: the index forgets the set
    /// before it goes.
    void discard(std::unique_ptr<MetadataSet> set)
    {
        indexListener_->forgetMetadataSet(set.get());
        set.reset();
    }

    /// The items of a set whose key the meta-dictionary lacks, read from its
    /// raw bytes as a dark parsed group; null when its layout cannot be read,
    /// so that the raw bytes are kept instead.
    std::unique_ptr<MetadataSet> darkParsedGroup(DarkMetadataSet const& raw, PartitionMetadata* owner)
    {
        KLV::Key const& key = raw.key();
        unsigned char const lengthWidth = key.lengthFieldLength();
        if (lengthWidth != 1 && lengthWidth != 2 && lengthWidth != 4)
            return std::unique_ptr<MetadataSet>();
        DataIO::Slice const& bytes = *raw.value();
        DataIO::Memory::MemoryDataSource source(bytes.begin(), bytes.size());
        KLV::Packet packet(key, raw.berLength(), bytes.size(), source, 0);
        std::unique_ptr<MetadataSet> group(new DarkParsedGroup(key, owner));
        try
        {
            group->load(packet, *partitionDictionary_, true);
        }
        catch (Exceptions::InvalidMetadataSet const&)
        {
            // Refused before any element changed: nothing to take back.
            return std::unique_ptr<MetadataSet>();
        }
        catch (Exceptions::InvalidLength const&)
        {
            return std::unique_ptr<MetadataSet>();
        }
        catch (...)
        {
            discard(std::move(group));
            throw;
        }
        return group;
    }

    /// The first filed set, in key order, whose InstanceUID is uuid, among
    /// candidates; end() when none is.
    MetadataSetMap::iterator firstFiled(std::vector<MetadataSet*> const& candidates, Types::UUID const& uuid)
    {
        std::vector<MetadataSetMap::iterator> first;
        for (MetadataSet* candidate : candidates)
        {
            std::map<MetadataSet const*, MetadataSetMap::iterator>::const_iterator position =
                positions_.find(candidate);
            if (position == positions_.end())
                continue;
            Types::UUID const* id = candidate->instanceUID();
            if (id == nullptr || !(*id == uuid))
                continue;
            MetadataSetMap::iterator const it = position->second;
            if (!first.empty() && first.front()->first < it->first)
                continue;
            if (!first.empty() && it->first < first.front()->first)
                first.clear();
            first.push_back(it);
        }
        if (first.empty())
            return metadataSets_.end();
        if (first.size() == 1)
            return first.front();
        // Equal InstanceUIDs under one key: the one filed first.
        for (MetadataSetMap::iterator it = metadataSets_.lower_bound(first.front()->first);; ++it)
            if (std::find(first.begin(), first.end(), it) != first.end())
                return it;
    }

    /// Undoes in the index what it may have made of a value change that a
    /// listener refused: the offered value goes out, the kept one (if any)
    /// back in. The index was told only when it now names the set for the
    /// offered value; whether it was can be seen no other way, as delivery
    /// goes by address.
    void takeBackFromIndex(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                           Types::SimpleDataType const& offered, Types::SimpleDataType const* kept) noexcept
    {
        if (metaElement == nullptr)
            return;
        try
        {
            Listeners::MetadataIndexListener& index = *indexListener_;
            std::vector<MetadataSet*> const holders = index.find(metaElement->universalLabel(), offered);
            if (std::find(holders.begin(), holders.end(), &set) == holders.end())
                return;
            index.removedElement(set, metaElement, element, offered);
            if (kept != nullptr)
                index.addedElement(set, metaElement, element, *kept);
        }
        catch (...)
        {
            // The index then misses the value that stayed, which is safe;
            // the refusal is what the caller hears.
        }
    }

    /// Tells the listeners of the removal of the set at it and destroys it.
    /// A listener's Exceptions::NotFound leaves it filed (false).
    bool remove(MetadataSetMap::iterator it)
    {
        MetadataSet* set = it->second;
        try
        {
            listenerHandler_->removedMetadataSet(set);
        }
        catch (Exceptions::NotFound const&)
        {
            return false;
        }
        unfile(it);
        delete set;
        return true;
    }

    std::unique_ptr<PartitionDictionary> partitionDictionary_;
    MetadataSetMap metadataSets_;
    /// Where each filed set is in metadataSets_, so that a set the index
    /// names is unfiled without a walk.
    std::map<MetadataSet const*, MetadataSetMap::iterator> positions_;
    /// The set filed last under each of the first keys filed, where the
    /// next set of that key goes.
    std::vector<MetadataSetMap::iterator> lastFiled_;
    static std::size_t const MAXIMUM_KEYS_REMEMBERED = 32;
    Templates::SharedPtr<Listeners::MetadataIndexListener> indexListener_;
    std::unique_ptr<PartitionMetadataListenerHandler> listenerHandler_;
    DarkMetadataSetList darkMetadataSets_;
    Support::SerializationState serialization_;
    /// Element events being told; while one is, no set keeps its length.
    unsigned int delivering_ = 0;

    /// Around the telling of an element event of set: the set forgets its
    /// length, which the change about to be made may alter.
    class ElementEvent
    {
    public:
        ElementEvent(Impl& impl, MetadataSet& set) : impl_(impl)
        {
            MetadataSetInternals::of(set).forgetLength();
            ++impl_.delivering_;
        }
        ~ElementEvent() { --impl_.delivering_; }
        ElementEvent(ElementEvent const&) = delete;
        ElementEvent& operator=(ElementEvent const&) = delete;

    private:
        Impl& impl_;
    };

    Support::Serializer serializer(PartitionMetadata& metadata)
    {
        return Support::Serializer(metadata, serialization_, *listenerHandler_);
    }
};

bool PartitionMetadataInternals::isFiled(PartitionMetadata const& metadata, MetadataSet const* set)
{
    return metadata.impl_->positions_.count(set) != 0;
}

bool PartitionMetadataInternals::delivering(PartitionMetadata const& metadata)
{
    return metadata.impl_->delivering_ != 0;
}

void PartitionMetadataInternals::sizeChanged(MetadataSetOwner* owner)
{
    if (PartitionMetadata* metadata = dynamic_cast<PartitionMetadata*>(owner))
        metadata->impl_->serialization_.sizesKnown_ = false;
}

PartitionMetadata::PartitionMetadata(std::unique_ptr<PartitionDictionary> partitionDictionary)
{
    KAVREL_ASSERT(partitionDictionary.get() != nullptr, "partitionDictionary_.get () != 0");
    impl_.reset(new Impl(std::move(partitionDictionary)));
    impl_->listenerHandler_.reset(new PartitionMetadataListenerHandler(this));
    impl_->indexListener_ =
        Templates::SharedPtr<Listeners::MetadataIndexListener>(new Listeners::DefaultMetadataIndexListener());
    impl_->listenerHandler_->addMetadataListener(impl_->indexListener_, false);
}

PartitionMetadata::~PartitionMetadata()
{
    // The sets first, while the listeners still hear their values go. The
    // index goes with the metadata and is asked nothing more: emptied first,
    // it need not look up every value it hears of.
    impl_->indexListener_->clear();
    for (MetadataSetMap::value_type& entry : impl_->metadataSets_)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    for (DarkMetadataSet* set : impl_->darkMetadataSets_)
        delete set;
    impl_->darkMetadataSets_.clear();
    impl_->listenerHandler_.reset();
    impl_->serialization_.customSerializationListener_ =
        Templates::SharedPtr<Listeners::MetadataCustomSerializationListener>();
    impl_->indexListener_ = Templates::SharedPtr<Listeners::MetadataIndexListener>();
    impl_->positions_.clear();
    impl_->lastFiled_.clear();
    impl_->metadataSets_.clear();
}

MetadataSet* PartitionMetadata::load(KLV::Packet& packet)
{
    // Named by the key as read, before a listener may change it: the one a
    // person finds at that offset.
    unsigned char read[16];
    std::memcpy(read, packet.key().rawBuffer(), sizeof read);
    return Exceptions::inPacket(packet.keyAbsoluteOffset(), read, [&]() -> MetadataSet* {
        KLV::Key key(packet.key());
        impl_->listenerHandler_->metadataSetKey(key);
        packet.key(key);

        MetaMetadata::MetaMetadataSet const* setClass = impl_->partitionDictionary_->dictionary()->find(key);
        std::unique_ptr<MetadataSet> set;
        if (setClass != nullptr)
        {
            set.reset(MetadataSetFactory::instance()->create(key, setClass, this));
            try
            {
                set->load(packet, *impl_->partitionDictionary_, true);
            }
            catch (...)
            {
                impl_->discard(std::move(set));
                throw;
            }
        }
        else
        {
            // Read as raw bytes first, so that a group whose items cannot be
            // read is still kept whole.
            std::unique_ptr<DarkMetadataSet> raw(new DarkMetadataSet(packet));
            if (key.localTagFieldLength() == 2)
                set = impl_->darkParsedGroup(*raw, this);
            if (!set)
            {
                impl_->darkMetadataSets_.push_back(raw.get());
                raw.release();
                return nullptr;
            }
        }
        MetadataSet* const loaded = set.get();
        // Its length counted while its elements are at hand, not when a
        // writer walks every set for its size.
        MetadataSet::Impl const& state = MetadataSetInternals::of(*loaded);
        state.valueLength(false);
        state.valueLength(true);
        impl_->fileAndAnnounce(std::move(set));
        return loaded;
    });
}

MetadataSet* PartitionMetadata::createMetadataSet(KLV::Key const& requested)
{
    KLV::Key key(requested);
    impl_->listenerHandler_->metadataSetKey(key);

    MetaMetadata::MetaMetadataSet const* setClass = impl_->partitionDictionary_->dictionary()->find(key);
    if (setClass == nullptr)
    {
        std::wstring const message =
            L"A MetaMetadataSet with Key " + keyText(key) + L" was not found in the Dictionary.";
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    std::unique_ptr<MetadataSet> set(MetadataSetFactory::instance()->create(key, setClass, this));
    try
    {
        Element* element = set->find(MetadataULs::instanceUID());
        Visitors::GetNonConstElementVisitor<SimpleElement> simpleElementVisitor;
        element->accept(simpleElementVisitor);
        KAVREL_ASSERT(simpleElementVisitor.get() != nullptr, "simpleElementVisitor.get () != 0");
        std::unique_ptr<Types::SimpleDataType> uuid(
            new Types::UUID(Types::Factories::UID::generateUUID(Types::Factories::UID::TIME_SNAP_VERSION_1)));
        simpleElementVisitor.get()->set(std::move(uuid), false);
    }
    catch (Exceptions::NotFound const&)
    {
        impl_->discard(std::move(set));
        std::wstring const message =
            L"InstanceUID not found in Metadata Set with key " + keyText(key) + L" Check Metadata Set builder.";
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    catch (...)
    {
        impl_->discard(std::move(set));
        throw;
    }
    MetadataSet* const created = set.get();
    impl_->fileAndAnnounce(std::move(set));
    return created;
}

bool PartitionMetadata::removeMetadataSet(Types::UUID const& uuid)
{
    // The default index holds every InstanceUID a set answers with, so it
    // names the candidates without a walk over every set; another index may
    // not, and is then helped by the walk.
    std::vector<MetadataSet*> candidates = impl_->indexListener_->find(MetadataULs::instanceUID(), uuid);
    Listeners::MetadataIndexListener const& index = *impl_->indexListener_;
    bool const complete = typeid(index) == typeid(Listeners::DefaultMetadataIndexListener);
    while (!candidates.empty())
    {
        MetadataSetMap::iterator it = impl_->firstFiled(candidates, uuid);
        if (it == impl_->metadataSets_.end())
            break;
        MetadataSet* const set = it->second;
        if (impl_->remove(it))
            return true;
        candidates.erase(std::remove(candidates.begin(), candidates.end(), set), candidates.end());
    }
    if (complete)
        return false;

    for (MetadataSetMap::iterator it = impl_->metadataSets_.begin(); it != impl_->metadataSets_.end(); ++it)
    {
        // A set without an InstanceUID (a dark parsed group without one,
        // say) cannot be the one sought.
        Types::UUID const* id = it->second->instanceUID();
        if (id == nullptr || !(*id == uuid))
            continue;
        if (impl_->remove(it))
            return true;
    }
    return false;
}

void PartitionMetadata::addDarkMetadataSet(std::unique_ptr<DarkMetadataSet> set)
{
    KAVREL_ASSERT(set.get() != nullptr, "set.get () != 0");
    impl_->darkMetadataSets_.push_back(set.get());
    set.release();
}

std::vector<MetadataSet*> PartitionMetadata::find(KLV::Key const& key) const
{
    std::vector<MetadataSet*> sets;
    std::pair<MetadataSetMap::const_iterator, MetadataSetMap::const_iterator> run =
        impl_->metadataSets_.equal_range(key);
    for (MetadataSetMap::const_iterator it = run.first; it != run.second; ++it)
        sets.push_back(it->second);
    return sets;
}

std::vector<MetadataSet*> PartitionMetadata::find(Types::UniversalLabel const& label,
                                                  Types::SimpleDataType const& value) const
{
    return impl_->indexListener_->find(label, value);
}

unsigned int PartitionMetadata::parentSets(MetadataSet const* set, std::vector<MetadataSet*>& result)
{
    return collectParents<MetadataSet>(impl_->metadataSets_, set, result);
}

unsigned int PartitionMetadata::parentSets(MetadataSet const* set, std::vector<MetadataSet const*>& result) const
{
    return collectParents<MetadataSet const>(impl_->metadataSets_, set, result);
}

namespace
{

typedef void (MetadataSet::*CompletenessQuery)(std::vector<Element*>&) const;

template <class Map>
void askEverySet(Map const& sets, CompletenessQuery query, std::vector<Element*>& elements)
{
    for (auto const& entry : sets)
        (entry.second->*query)(elements);
}

} // namespace

void PartitionMetadata::openElements(std::vector<Element*>& elements) const
{
    askEverySet(impl_->metadataSets_, &MetadataSet::openElements, elements);
}

void PartitionMetadata::incompleteElements(std::vector<Element*>& elements) const
{
    askEverySet(impl_->metadataSets_, &MetadataSet::incompleteElements, elements);
}

void PartitionMetadata::possiblyOpenElements(std::vector<Element*>& elements) const
{
    askEverySet(impl_->metadataSets_, &MetadataSet::possiblyOpenElements, elements);
}

void PartitionMetadata::possiblyIncompleteElements(std::vector<Element*>& elements) const
{
    askEverySet(impl_->metadataSets_, &MetadataSet::possiblyIncompleteElements, elements);
}

void PartitionMetadata::possiblyForbiddenElements(std::vector<Element*>& elements) const
{
    askEverySet(impl_->metadataSets_, &MetadataSet::possiblyForbiddenElements, elements);
}

void PartitionMetadata::getSemanticsValidationElements(std::vector<Element*>& elements) const
{
    askEverySet(impl_->metadataSets_, &MetadataSet::getSemanticsValidationElements, elements);
}

unsigned int PartitionMetadata::size() const
{
    return static_cast<unsigned int>(impl_->metadataSets_.size());
}

PartitionMetadata::iterator PartitionMetadata::begin()
{
    return impl_->metadataSets_.begin();
}

PartitionMetadata::iterator PartitionMetadata::end()
{
    return impl_->metadataSets_.end();
}

PartitionMetadata::const_iterator PartitionMetadata::begin() const
{
    return impl_->metadataSets_.begin();
}

PartitionMetadata::const_iterator PartitionMetadata::end() const
{
    return impl_->metadataSets_.end();
}

PartitionMetadata::dark_const_iterator PartitionMetadata::darkBegin() const
{
    return impl_->darkMetadataSets_.begin();
}

PartitionMetadata::dark_const_iterator PartitionMetadata::darkEnd() const
{
    return impl_->darkMetadataSets_.end();
}

PartitionDictionary& PartitionMetadata::partitionDictionary()
{
    return *impl_->partitionDictionary_;
}

PartitionDictionary const& PartitionMetadata::partitionDictionary() const
{
    return *impl_->partitionDictionary_;
}

void PartitionMetadata::addMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener, bool replay)
{
    impl_->listenerHandler_->addMetadataListener(listener, replay);
}

void PartitionMetadata::removeMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener)
{
    impl_->listenerHandler_->removeMetadataListener(listener);
}

void PartitionMetadata::setMetadataIndexListener(Templates::SharedPtr<Listeners::MetadataIndexListener> listener)
{
    impl_->listenerHandler_->removeMetadataListener(impl_->indexListener_);
    if (listener.get() == nullptr)
        listener = Templates::SharedPtr<Listeners::MetadataIndexListener>(new Listeners::DefaultMetadataIndexListener());
    impl_->listenerHandler_->addMetadataListener(listener, true);
    impl_->indexListener_ = listener;
}

void PartitionMetadata::setMetadataCustomSerializationListener(
    Templates::SharedPtr<Listeners::MetadataCustomSerializationListener> listener)
{
    impl_->serialization_.customSerializationListener_ = listener;
}

void PartitionMetadata::alignPreface(unsigned int kagSize, unsigned char berLengthSize)
{
    impl_->serialization_.kagSize_ = kagSize;
    impl_->serialization_.berLengthSize_ = berLengthSize;
}

void PartitionMetadata::serialize(DataIO::DataSink& sink, bool dark, SerializationOrder order, bool primer)
{
    impl_->serializer(*this).serialize(sink, dark, order, primer);
}

unsigned long long PartitionMetadata::serializedSize(bool dark, bool primer)
{
    return impl_->serializer(*this).serializedSize(dark, primer);
}

void PartitionMetadata::generateLocalTags()
{
    impl_->serializer(*this).generateLocalTags();
}

unsigned int PartitionMetadata::calculateSerializationOrder(std::vector<MetadataSet const*>& list, bool dark,
                                                            bool depthFirst) const
{
    return Support::Serializer::calculateSerializationOrder(*this, list, dark, depthFirst);
}

void PartitionMetadata::serializeForwardReferences(DataIO::DataSink& sink, bool dark, bool depthFirst, bool primer)
{
    impl_->serializer(*this).serializeForwardReferences(sink, dark, depthFirst, primer);
}

void PartitionMetadata::addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                     Types::BaseType& value)
{
    Impl::ElementEvent const event(*impl_, set);
    try
    {
        impl_->listenerHandler_->addedElement(set, metaElement, element, value);
    }
    catch (...)
    {
        // The element drops the value it was offered: an index told before
        // the refusal must not keep it.
        if (Types::SimpleDataType const* simple = dynamic_cast<Types::SimpleDataType const*>(&value))
            impl_->takeBackFromIndex(set, metaElement, element, *simple, nullptr);
        throw;
    }
}

void PartitionMetadata::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                       Element& element, Types::SimpleDataType const& oldValue,
                                       Types::SimpleDataType& newValue)
{
    Impl::ElementEvent const event(*impl_, set);
    try
    {
        impl_->listenerHandler_->updatedElement(set, metaElement, element, oldValue, newValue);
    }
    catch (...)
    {
        // The element keeps its old value and drops the new one.
        impl_->takeBackFromIndex(set, metaElement, element, newValue, &oldValue);
        throw;
    }
}

void PartitionMetadata::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                       Element& element, Types::Collection const& oldValue,
                                       Types::Collection& newValue)
{
    Impl::ElementEvent const event(*impl_, set);
    impl_->listenerHandler_->updatedElement(set, metaElement, element, oldValue, newValue);
}

void PartitionMetadata::updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                                 Element& element, Types::Collection const& collection,
                                                 unsigned int index, Types::BaseType* item)
{
    Impl::ElementEvent const event(*impl_, set);
    impl_->listenerHandler_->updatedElementCollection(set, metaElement, element, collection, index, item);
}

void PartitionMetadata::removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                       Element& element, Types::BaseType const& value)
{
    Impl::ElementEvent const event(*impl_, set);
    impl_->listenerHandler_->removedElement(set, metaElement, element, value);
}

void PartitionMetadata::metadataSetCloned(MetadataSet const&, MetadataSet& clone, bool)
{
    impl_->file(&clone);
    impl_->listenerHandler_->createdMetadataSet(&clone);
}

} // namespace Metadata
} // namespace Kavrel
