#include "Metadata/PartitionMetadataSerialization.h"

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/GenericMetadataSet.h>
#include <Kavrel/Metadata/MetadataKeys.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Metadata/PartitionMetadataUtils.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"
#include "Metadata/Structural/TimecodeTrackSets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

namespace Kavrel
{
namespace Metadata
{
namespace Support
{

bool writtenOnlyWithDark(MetadataSet const& set)
{
    return dynamic_cast<DarkParsedGroup const*>(&set) != nullptr;
}

namespace
{

bool written(MetadataSet const& set, bool dark)
{
    return dark || !writtenOnlyWithDark(set);
}

/// The label an element is written under; null for an unknown attribute.
/// Exceptions::Assertion "px_ != 0" for an element without a meta-attribute.
Types::UniversalLabel const* labelOf(Element const& element)
{
    MetaMetadata::AbstractMetaAttribute const* attribute = element.metaAttribute().operator->();
    MetaMetadata::MetaElement const* metaElement = factsOf(attribute).metaElement;
    return metaElement == nullptr ? nullptr : &metaElement->universalLabel();
}

/// The index of the first set, in the order given, whose InstanceUID a set
/// before it has; sets.size() when there is none. Sets without an
/// InstanceUID (a loaded set that lacked the item) clash with none.
std::size_t firstClash(std::vector<MetadataSet const*> const& sets)
{
    // Each value as two integers: sorting a large header's values then
    // compares words instead of calling memcmp for every comparison. Only
    // equality matters, so the halves keep the machine's byte order.
    struct Entry
    {
        std::uint64_t high;
        std::uint64_t low;
        std::size_t position;
        bool operator<(Entry const& other) const
        {
            if (high != other.high)
                return high < other.high;
            if (low != other.low)
                return low < other.low;
            return position < other.position;
        }
        bool sameValue(Entry const& other) const { return high == other.high && low == other.low; }
    };
    std::vector<Entry> entries;
    entries.reserve(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i)
    {
        Types::UUID const* uuid = sets[i]->instanceUID();
        if (uuid == nullptr)
            continue;
        Entry entry;
        std::memcpy(&entry.high, uuid->rawBuffer(), 8);
        std::memcpy(&entry.low, uuid->rawBuffer() + 8, 8);
        entry.position = i;
        entries.push_back(entry);
    }
    // Sorted by value, then by position: the second of each run of equal
    // values is where that value clashes first.
    std::sort(entries.begin(), entries.end());
    std::size_t clash = sets.size();
    for (std::size_t i = 1; i < entries.size(); ++i)
    {
        if (entries[i].sameValue(entries[i - 1]) && (i < 2 || !entries[i - 2].sameValue(entries[i])))
            clash = std::min(clash, entries[i].position);
    }
    return clash;
}

/// The first set filed under key and whether a second one follows it.
std::pair<MetadataSet*, bool> firstUnder(PartitionMetadata const& metadata, KLV::Key const& key)
{
    std::vector<MetadataSet*> const sets = metadata.find(key);
    if (sets.empty())
        return std::make_pair(nullptr, false);
    return std::make_pair(sets.front(), sets.size() > 1);
}

MetadataSet const* findPrefaceForOrder(PartitionMetadata const& metadata)
{
    std::vector<MetadataSet*> const prefaces = metadata.find(MetadataKeys::preface());
    if (prefaces.empty())
        KAVREL_THROW(Exceptions::NotFound, "Didn't find MetadataSet with specified key.");
    // A plain set of the Preface class serves as well as the typed one; a
    // group read without a class is no Preface.
    KAVREL_ASSERT(!writtenOnlyWithDark(*prefaces.front()), "metadataSetVisitor.get () != 0");
    return prefaces.front();
}

/// The element of label in set, or null when the set's class lacks it.
Element* elementOf(MetadataSet& set, Types::UniversalLabel const& label)
{
    for (MetadataSet::ElementIterator it = set.begin(); it != set.end(); ++it)
        if (it->first == label)
            return it->second;
    return nullptr;
}

MetadataSet* resolve(PartitionMetadata const& metadata, Types::SimpleDataType const& item)
{
    Types::Reference const* reference = dynamic_cast<Types::Reference const*>(&item);
    if (reference == nullptr)
        return nullptr;
    std::vector<MetadataSet*> const found = metadata.find(MetadataULs::instanceUID(), reference->uuid());
    return found.empty() ? nullptr : found.front();
}

/// One collection of references put in a new order: the element, and the
/// items' former positions in their new order.
struct Reordering
{
    CollectionReferenceElement* element;
    std::vector<unsigned int> order;
};

/// The items of element that first says yes to, then the others, each group
/// in its former order; entries that resolve to no set stay with the others.
/// Nothing when the order does not change.
template <class First>
void planReordering(PartitionMetadata const& metadata, CollectionReferenceElement* element, First first,
                    std::vector<Reordering>& plan, std::vector<MetadataSet*>* targets)
{
    Types::Collection const* items = element == nullptr ? nullptr : element->value();
    if (items == nullptr)
        return;
    std::vector<unsigned int> firsts, others;
    for (unsigned int i = 0; i < items->size(); ++i)
    {
        MetadataSet* target = resolve(metadata, items->at(i));
        (target != nullptr && first(*target) ? firsts : others).push_back(i);
        if (targets != nullptr && target != nullptr)
            targets->push_back(target);
    }
    std::vector<unsigned int> order(firsts);
    order.insert(order.end(), others.begin(), others.end());
    for (unsigned int i = 0; i < order.size(); ++i)
    {
        if (order[i] != i)
        {
            plan.push_back(Reordering{element, order});
            return;
        }
    }
}

/// A new collection of the same class and item size holding copies of the
/// items of items in order.
std::unique_ptr<Types::Collection> reordered(Types::Collection const& items, std::vector<unsigned int> const& order)
{
    std::unique_ptr<Types::Collection> result(items.clone());
    for (unsigned int i = result->size(); i > 0; --i)
        result->remove(i - 1);
    for (unsigned int index : order)
        result->append(items.at(index).clone());
    return result;
}

/// The collections a rearrangement replaced, with what they held before, so
/// that a later refusal can put them back.
class Rearrangement
{
public:
    ~Rearrangement()
    {
        if (!kept_)
            undo();
    }

    void apply(std::vector<Reordering> const& plan)
    {
        for (Reordering const& step : plan)
        {
            Types::Collection const& items = *step.element->value();
            std::unique_ptr<Types::Collection> next(reordered(items, step.order));
            std::unique_ptr<Types::Collection> before(items.clone());
            step.element->set(std::move(next));
            done_.emplace_back(step.element, std::move(before));
        }
    }

    /// The changes stay.
    void keep() { kept_ = true; }

private:
    void undo() noexcept
    {
        for (auto it = done_.rbegin(); it != done_.rend(); ++it)
        {
            try
            {
                it->first->set(std::move(it->second));
            }
            catch (...)
            {
                // A listener that refuses to have the former order back
                // leaves the new one: the collection still holds every entry.
            }
        }
        done_.clear();
    }

    std::vector<std::pair<CollectionReferenceElement*, std::unique_ptr<Types::Collection>>> done_;
    bool kept_ = false;
};

/// Plans the material-packages-first and timecode-tracks-first order of the
/// model. Exceptions as for orders 3 to 5.
std::vector<Reordering> planRearrangement(PartitionMetadata& metadata)
{
    std::vector<MetadataSet*> const prefaces = metadata.find(Structural::StructuralMetadataKeys::preface());
    if (prefaces.empty())
        KAVREL_THROW(Exceptions::NotFound, "Didn't find MetadataSet with specified key.");
    ReferenceElement const* storageElement =
        dynamic_cast<ReferenceElement const*>(elementOf(*prefaces.front(), Structural::StructuralMetadataULs::contentStorage()));
    MetadataSet* contentStorage = nullptr;
    if (storageElement != nullptr && storageElement->value() != nullptr)
        contentStorage = resolve(metadata, *storageElement->value());
    KAVREL_ENFORCE(contentStorage != nullptr, Exceptions::InvalidFormat, "contentStorage != 0", "No ContentStorage");
    CollectionReferenceElement* packages = dynamic_cast<CollectionReferenceElement*>(
        elementOf(*contentStorage, Structural::StructuralMetadataULs::packages()));
    KAVREL_ENFORCE(packages != nullptr && packages->size() > 0, Exceptions::InvalidFormat,
                   "contentStorage -> packagesCount () > 0", "No ContentStorage packages");

    std::vector<Reordering> plan;
    std::vector<MetadataSet*> resolved;
    KLV::Key const& material = Structural::StructuralMetadataKeys::materialPackage();
    planReordering(metadata, packages, [&](MetadataSet const& package) { return package.key() == material; },
                   plan, &resolved);
    // The packages' tracks in the packages' new order: material ones first.
    std::stable_partition(resolved.begin(), resolved.end(),
                          [&](MetadataSet const* package) { return package->key() == material; });
    std::set<Element*> planned;
    for (MetadataSet* package : resolved)
    {
        CollectionReferenceElement* tracks =
            dynamic_cast<CollectionReferenceElement*>(elementOf(*package, Structural::StructuralMetadataULs::tracks()));
        // A package listed twice keeps one new order of its tracks.
        if (tracks == nullptr || !planned.insert(tracks).second)
            continue;
        planReordering(metadata, tracks, [](MetadataSet const& track) { return Structural::isTimeCodeTrackSet(track); },
                       plan, nullptr);
    }
    return plan;
}

/// Gives the labels of set's elements their tags (see generateLocalTags);
/// the valid elements of a class already in tagged are passed over.
void generateTagsOf(MetadataSet const& set, PartitionDictionary& dictionary,
                    std::unordered_set<MetaMetadata::MetaMetadataSet const*>& tagged)
{
    MetaMetadata::MetaMetadataSet const* setClass = set.metaMetadataSet();
    if (setClass == nullptr || tagged.insert(setClass).second)
    {
        for (MetadataSet::ConstElementIterator e = set.begin(); e != set.end(); ++e)
        {
            Types::UniversalLabel const* label = labelOf(*e->second);
            if (label != nullptr)
                dictionary.findOrGenerate(*label);
        }
    }
    for (MetadataSet::ConstInvalidElementIterator e = set.invalidBegin(); e != set.invalidEnd(); ++e)
    {
        KAVREL_ASSERT(*e != nullptr, "element != 0");
        Types::UniversalLabel const* label = labelOf(**e);
        if (label != nullptr && !(*label == MetadataULs::null()))
            dictionary.findOrGenerate(*label);
    }
}

} // namespace

void Serializer::generateLocalTags()
{
    computeSizes(true);
}

void Serializer::computeSizes(bool generateTags)
{
    if (handler_.contentHasChanged())
    {
        state_.sizesKnown_ = false;
        state_.tagsComplete_ = false;
    }

    PartitionDictionary& dictionary = metadata_.partitionDictionary();
    bool const tags = generateTags && !state_.tagsComplete_;
    bool const sizes = !state_.sizesKnown_;
    if (tags || sizes)
    {
        // One walk over the sets for both: the sets lie spread over memory,
        // and reaching each costs more than what is done with it.
        unsigned long long setsSize = 0, setsSizeWithDark = 0;
        std::vector<MetadataSet const*> all;
        all.reserve(sizes ? metadata_.size() : 0);
        // Every set of a class has one element per property of the class:
        // the labels of its valid elements are those of the first set of
        // the class met.
        std::unordered_set<MetaMetadata::MetaMetadataSet const*> classesTagged;
        for (PartitionMetadata::const_iterator it = metadata_.begin(); it != metadata_.end(); ++it)
        {
            MetadataSet const& set = *it->second;
            if (tags)
                generateTagsOf(set, dictionary, classesTagged);
            if (sizes)
            {
                unsigned long long const size = set.serializedSize(false);
                if (written(set, false))
                    setsSize += size;
                setsSizeWithDark += set.invalidSize() == 0 ? size : set.serializedSize(true);
                all.push_back(&set);
            }
        }
        if (tags)
        {
            handler_.contentHasChanged(true);
            state_.tagsComplete_ = true;
        }
        if (sizes)
        {
            // Unique over every set means unique over those written without
            // dark sets too.
            state_.uidsUnique_ = firstClash(all) == all.size();
            state_.setsSize_ = setsSize;
            state_.setsSizeWithDark_ = setsSizeWithDark;
            state_.sizesKnown_ = true;
        }
    }

    // Raw dark sets are counted afresh every time: they are few, no event
    // tells of one added or of a value replaced, and a size kept from before
    // would announce bytes the write does not give.
    unsigned long long darkSize = 0;
    for (PartitionMetadata::dark_const_iterator it = metadata_.darkBegin(); it != metadata_.darkEnd(); ++it)
        darkSize += (*it)->serializedSize();
    state_.rawDarkSize_ = darkSize;

    unsigned long long base = dictionary.primer().serializedSize();
    if (state_.kagSize_ != 0 && state_.berLengthSize_ != 0)
        base += Utils::alignBytes(state_.kagSize_, base, 16u + state_.berLengthSize_);
    state_.headerSize_ = base + state_.setsSize_;
    state_.headerSizeWithDark_ = base + state_.setsSizeWithDark_ + darkSize;
    handler_.contentHasChanged(false);
}

unsigned long long Serializer::serializedSize(bool dark, bool primer)
{
    computeSizes(primer);
    if (primer)
        return dark ? state_.headerSizeWithDark_ : state_.headerSize_;
    return dark ? state_.setsSizeWithDark_ + state_.rawDarkSize_ : state_.setsSize_;
}

void Serializer::writePrimer(DataIO::DataSink& sink)
{
    computeSizes(true);
    metadata_.partitionDictionary().primer().serialize(sink);
    if (state_.kagSize_ != 0 && state_.berLengthSize_ != 0)
        Utils::kagAlign(sink, state_.kagSize_, state_.berLengthSize_);
}

void Serializer::writePrefaceAlone(DataIO::DataSink& sink, bool dark)
{
    std::pair<MetadataSet*, bool> const preface = firstUnder(metadata_, MetadataKeys::preface());
    if (preface.first == nullptr)
        KAVREL_THROW(Exceptions::InvalidStructure, "Preface not found in PartitionMetadata");
    if (preface.second)
        KAVREL_THROW(Exceptions::InvalidStructure, "More than one Preface found in PartitionMetadata");
    if (written(*preface.first, dark))
        preface.first->serialize(sink, metadata_.partitionDictionary(), dark);
}

void Serializer::checkInstanceUIDs(bool dark) const
{
    // The size computation found every InstanceUID unique, and nothing has
    // changed since: a writer that asked for the size is not held up twice.
    if (state_.sizesKnown_ && state_.uidsUnique_ && !handler_.contentHasChanged())
        return;
    std::vector<MetadataSet const*> sets;
    for (PartitionMetadata::const_iterator it = metadata_.begin(); it != metadata_.end(); ++it)
    {
        if (written(*it->second, dark))
            sets.push_back(it->second);
    }
    std::size_t const clash = firstClash(sets);
    if (clash == sets.size())
        return;
    MetadataSet const& set = *sets[clash];
    std::wstring const message = L"The " + set.key().toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) +
                                 L" metadataSet has an instance UID, " +
                                 set.instanceUID()->toString(Types::STRING_REPRESENTATION_DEFAULT) +
                                 L", already defined!";
    KAVREL_THROW(Exceptions::InvalidFormat, message.c_str());
}

void Serializer::writeList(DataIO::DataSink& sink, std::vector<MetadataSet const*> const& list, bool dark)
{
    PartitionDictionary const& dictionary = metadata_.partitionDictionary();
    for (MetadataSet const* set : list)
        set->serialize(sink, dictionary, dark);
}

void Serializer::writeDarkSets(DataIO::DataSink& sink, bool dark)
{
    if (!dark)
        return;
    for (PartitionMetadata::dark_const_iterator it = metadata_.darkBegin(); it != metadata_.darkEnd(); ++it)
        (*it)->serialize(sink);
}

unsigned int Serializer::calculateSerializationOrder(PartitionMetadata const& metadata,
                                                     std::vector<MetadataSet const*>& list, bool dark,
                                                     bool depthFirst)
{
    MetadataSet const* preface = findPrefaceForOrder(metadata);
    std::size_t const start = list.size();
    list.push_back(preface);
    std::set<Types::UUID> reached;
    getChildStrongReferencesRecursive(metadata, *preface, list, reached, dark, depthFirst);

    std::unordered_set<MetadataSet const*> listed(list.begin() + static_cast<std::ptrdiff_t>(start), list.end());
    unsigned int appended = 0;
    for (PartitionMetadata::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
    {
        if (!written(*it->second, dark) || !listed.insert(it->second).second)
            continue;
        list.push_back(it->second);
        ++appended;
    }
    return appended;
}

void Serializer::serializeForwardReferences(DataIO::DataSink& sink, bool dark, bool depthFirst, bool primer)
{
    checkInstanceUIDs(dark);
    if (primer)
        writePrimer(sink);
    std::vector<MetadataSet const*> list;
    calculateSerializationOrder(metadata_, list, dark, depthFirst);
    writeList(sink, list, dark);
    writeDarkSets(sink, dark);
}

void Serializer::serializeDecoderTest(DataIO::DataSink& sink, bool dark, bool experimentalFirst, bool primer)
{
    std::vector<MetadataSet const*> list;
    calculateSerializationOrder(metadata_, list, dark, true);

    // Each structural set goes right after the Preface and each other set
    // before the first non-structural one: both groups end up reversed.
    std::vector<MetadataSet const*> early, structural, others;
    for (std::size_t i = 1; i < list.size(); ++i)
    {
        KLV::Key const& key = list[i]->key();
        if (KLV::isStructuralMetadataSet(key))
            structural.push_back(list[i]);
        else if (experimentalFirst && key.rawBuffer()[8] == 0x0f)
            early.push_back(list[i]);
        else
            others.push_back(list[i]);
    }
    std::vector<MetadataSet const*> order(early);
    order.reserve(list.size());
    order.push_back(list.front());
    order.insert(order.end(), structural.rbegin(), structural.rend());
    order.insert(order.end(), others.rbegin(), others.rend());

    checkInstanceUIDs(dark);
    if (primer)
        writePrimer(sink);
    writeList(sink, order, dark);
    writeDarkSets(sink, dark);
}

void Serializer::serializeCustom(DataIO::DataSink& sink, bool dark, bool primer)
{
    checkInstanceUIDs(dark);
    std::vector<MetadataSet*> const prefaces = metadata_.find(MetadataKeys::preface());
    MetadataSet const* preface = prefaces.empty() ? nullptr : prefaces.front();

    std::vector<Templates::SharedPtr<GenericMetadataSet>> list;
    for (PartitionMetadata::const_iterator it = metadata_.begin(); it != metadata_.end(); ++it)
    {
        if (it->second != preface && written(*it->second, dark))
            list.push_back(Templates::SharedPtr<GenericMetadataSet>(new GenericMetadataSet(it->second)));
    }
    if (dark)
    {
        for (PartitionMetadata::dark_const_iterator it = metadata_.darkBegin(); it != metadata_.darkEnd(); ++it)
            list.push_back(Templates::SharedPtr<GenericMetadataSet>(new GenericMetadataSet(*it)));
    }
    if (state_.customSerializationListener_.get() != nullptr)
        state_.customSerializationListener_->sortMetadataSets(list);

    if (primer)
        writePrimer(sink);
    writePrefaceAlone(sink, dark);
    PartitionDictionary const& dictionary = metadata_.partitionDictionary();
    for (Templates::SharedPtr<GenericMetadataSet> const& entry : list)
        entry->serialize(sink, dictionary, dark);
}

void Serializer::serialize(DataIO::DataSink& sink, bool dark, PartitionMetadata::SerializationOrder order, bool primer)
{
    switch (order)
    {
    case PartitionMetadata::SERIALIZATIONORDER_KEY:
    {
        checkInstanceUIDs(dark);
        if (primer)
            writePrimer(sink);
        writePrefaceAlone(sink, dark);
        MetadataSet const* preface = metadata_.find(MetadataKeys::preface()).front();
        PartitionDictionary const& dictionary = metadata_.partitionDictionary();
        for (PartitionMetadata::const_iterator it = metadata_.begin(); it != metadata_.end(); ++it)
        {
            if (it->second != preface && written(*it->second, dark))
                it->second->serialize(sink, dictionary, dark);
        }
        writeDarkSets(sink, dark);
        return;
    }
    case PartitionMetadata::SERIALIZATIONORDER_DEPTH_FIRST:
    case PartitionMetadata::SERIALIZATIONORDER_SIBLINGS_FIRST:
        serializeForwardReferences(sink, dark, order == PartitionMetadata::SERIALIZATIONORDER_DEPTH_FIRST, primer);
        return;
    case PartitionMetadata::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST:
    case PartitionMetadata::SERIALIZATIONORDER_DECODER_TEST:
    case PartitionMetadata::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST:
    {
        // Checked before the model changes, so that a write refused for
        // its InstanceUIDs leaves the model as it was.
        checkInstanceUIDs(dark);
        std::vector<Reordering> const plan = planRearrangement(metadata_);
        Rearrangement rearrangement;
        rearrangement.apply(plan);
        rearrangement.keep();
        if (order == PartitionMetadata::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST)
            serializeForwardReferences(sink, dark, true, primer);
        else
            serializeDecoderTest(sink, dark, order == PartitionMetadata::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST,
                                 primer);
        return;
    }
    case PartitionMetadata::SERIALIZATIONORDER_CUSTOM:
        serializeCustom(sink, dark, primer);
        return;
    }
    KAVREL_ASSERT(false, "SerializationOrder not handled.");
}

} // namespace Support
} // namespace Metadata
} // namespace Kavrel
