// The header metadata of one partition: loading packet by packet, creating
// and removing sets, the lookups, and what the listeners hear of it.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataKeys.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>

#include "../DarkSets/DarkSetFixtures.h"
#include "PartitionMetadataFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace PartitionMetadataFixtures;
using namespace Kavrel;
using ByteFixtures::messageOf;

// A Sequence key sorts before a SourceClip key, which the tests of iteration and removal order
// below rely on.
KLV::Key const SEQUENCE = Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence();
KLV::Key const SOURCE_CLIP = Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip();

/// Private-range keys the standard dictionary lacks: 2-byte tags with 2-byte
/// lengths, 1-byte tags, and 2-byte tags with BER-coded lengths.
KLV::Key const DARK_2 = KLV::Key(hex("06 0e 2b 34 02 53 01 01 0e 7e 01 02 03 04 05 00").data());
// The three keys differ only in their sixth byte, 53, 43 or 13, and that byte selects the coding
// of tags and lengths.
KLV::Key const DARK_1 = KLV::Key(hex("06 0e 2b 34 02 43 01 01 0e 7e 01 02 03 04 05 00").data());
KLV::Key const DARK_BER = KLV::Key(hex("06 0e 2b 34 02 13 01 01 0e 7e 01 02 03 04 05 00").data());

// Works on its own copy, so the listener's log stays whole. It drops every event equal to the
// given one and keeps the rest in order.
std::vector<std::string> without(std::vector<std::string> events, std::string const& event)
{
    events.erase(std::remove(events.begin(), events.end(), event), events.end());
    return events;
}

// Counts the raw dark sets, which are held apart from the sets that size() counts.
std::size_t darkCount(Md::PartitionMetadata const& metadata)
{
    return static_cast<std::size_t>(std::distance(metadata.darkBegin(), metadata.darkEnd()));
}

TEST(PartitionMetadata, RefusesANullDictionary)
{
    // The expected message is the text of the asserted expression itself, so renaming the member
    // changes it. The braces make m an object; with parentheses the line would declare a function.
    EXPECT_EQ(L"partitionDictionary_.get () != 0",
              messageOf<Exceptions::Assertion>([] { Md::PartitionMetadata m{std::unique_ptr<Md::PartitionDictionary>()}; }));
}

TEST(PartitionMetadata, LoadsASetOfItsClassWithItsElementEventsBeforeItIsAnnounced)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
    std::vector<std::size_t> foundWhenAnnounced;
    // Asks the index from inside the announcement, to learn what a listener can already look up at
    // that moment.
    listener->onCreated = [&](Md::MetadataSet* set) {
        foundWhenAnnounced.push_back(metadata->find(Md::MetadataULs::instanceUID(), *set->instanceUID()).size());
    };

    // No sets 2 and 3 exist in this partition. Loading does not resolve references, so the
    // Sequence is accepted with targets that cannot be found.
    Md::MetadataSet* set = loadSet(*metadata, SEQUENCE, sequenceValue(1, {2, 3}));
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(SEQUENCE, set->key());
    EXPECT_EQ(metadata.get(), set->owner());
    EXPECT_EQ(1u, metadata->size());
    EXPECT_EQ(std::vector<Md::MetadataSet*>{set}, metadata->find(SEQUENCE));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{set}, byInstanceUID(*metadata, 1));
    EXPECT_EQ(0u, darkCount(*metadata));
    // Items in file order, the set last; the index knew it by then.
    EXPECT_EQ((std::vector<std::string>{"key", "added:InstanceID", "added:ComponentLength", "added:ComponentObjects",
                                        "created"}),
              listener->events);
    // One announcement, and the lookup made during it found one set. The index learns the
    // identifier from the added:InstanceID event, which comes earlier.
    EXPECT_EQ(std::vector<std::size_t>{1}, foundWhenAnnounced);
}

TEST(PartitionMetadata, AListenerMayRewriteTheKeyAndThePacketKeepsIt)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
    // Only the one private key is mapped. Any other key would pass through as it came.
    listener->onKey = [](KLV::Key& key) {
        if (key == DARK_2)
            key = SEQUENCE;
    };
    // Built here and not through loadSet, because the packet's key has to be looked at after the
    // load.
    PacketOver packet(DARK_2, sequenceValue(1));
    Md::MetadataSet* set = metadata->load(packet.packet());
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(SEQUENCE, packet.packet().key());
    EXPECT_EQ(SEQUENCE, set->key());
    // The class belongs to the rewritten key, so the listeners are asked before the dictionary is
    // searched. In the other order this packet would have been treated as dark.
    EXPECT_EQ(Kavrel::MetaMetadata::standardDictionary()->find(SEQUENCE), set->metaMetadataSet());
    // The duration landed in its own property, so the items too were read by the Sequence class.
    EXPECT_FALSE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())->empty());
    EXPECT_TRUE(metadata->find(DARK_2).empty());
}

TEST(PartitionMetadata, AnUnknownKeyIsKeptRawOrAsADarkParsedGroup)
{
    struct Case
    {
        char const* what;
        KLV::Key key;
        Bytes value;
        // True when the value can be split into items and comes back as a set, false when the
        // bytes are kept whole as a raw dark set.
        bool group;
    };
    // Only 2-byte tags with 2-byte lengths are split up. The second value would read as tag 3c,
    // length 00 02, value 01 02, and the third as tag 3c 0a, length 02, value 01 02, yet both stay
    // raw because of their keys. The last has a splittable key, but its second item offers one
    // length byte where two are needed.
    Case const cases[] = {
        {"2-byte tags and lengths", DARK_2, instanceUIDItem(7) + item(hex("ff 01"), hex("01 02")), true},
        {"1-byte tags", DARK_1, hex("3c 00 02 01 02"), false},
        {"BER-coded item lengths", DARK_BER, hex("3c 0a 02 01 02"), false},
        {"2-byte tags, an item cut off inside its length", DARK_2, instanceUIDItem(7) + hex("ff 01 00"), false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
        Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
        Md::MetadataSet* set = loadSet(*metadata, c.key, c.value);
        if (c.group)
        {
            ASSERT_NE(nullptr, set);
            EXPECT_NE(nullptr, dynamic_cast<Md::DarkParsedGroup*>(set));
            EXPECT_EQ(1u, metadata->size());
            EXPECT_EQ(0u, darkCount(*metadata));
            // Without a class no property is known, so both items, the InstanceUID and ff 01, are
            // counted as invalid elements.
            EXPECT_EQ(2u, set->invalidSize());
            // A misplaced InstanceUID still names the group.
            EXPECT_EQ(std::vector<Md::MetadataSet*>{set}, byInstanceUID(*metadata, 7));
            EXPECT_EQ("created", listener->events.back());
        }
        else
        {
            // The null result is no failure here: the packet was taken in, but there is no
            // MetadataSet to hand out.
            EXPECT_EQ(nullptr, set);
            EXPECT_EQ(0u, metadata->size());
            ASSERT_EQ(1u, darkCount(*metadata));
            Md::DarkMetadataSet const* dark = *metadata->darkBegin();
            EXPECT_EQ(c.key, dark->key());
            // The value is kept byte for byte, including the stump of the cut-off item, so nothing
            // is lost when splitting fails halfway.
            EXPECT_EQ(c.value, Bytes(dark->value()->begin(), dark->value()->end()));
            // No listener hears of a raw dark set, nor does the index.
            EXPECT_EQ(std::vector<std::string>{"key"}, listener->events);
            // The last case does hold the identifier 7 in its bytes. The good first item must not
            // leave an index entry behind once the whole value is kept raw.
            EXPECT_TRUE(byInstanceUID(*metadata, 7).empty());
        }
    }
}

TEST(PartitionMetadata, SetsOfOneKeyComeBackInLoadOrderAndEqualInstanceUIDsAreAllKept)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    // Loaded first on purpose: the iteration below still has to put it last, since the key comes
    // before the load order.
    Md::MetadataSet* clip = loadSet(*metadata, SOURCE_CLIP, instanceUIDItem(9));
    Md::MetadataSet* first = loadSet(*metadata, SEQUENCE, sequenceValue(5));
    Md::MetadataSet* second = loadSet(*metadata, SEQUENCE, sequenceValue(5));
    Md::MetadataSet* third = loadSet(*metadata, SEQUENCE, sequenceValue(6));
    EXPECT_EQ((std::vector<Md::MetadataSet*>{first, second, third}), metadata->find(SEQUENCE));
    // A second set with a known InstanceUID neither replaces the first nor is refused, so a lookup
    // by identifier can return several sets.
    EXPECT_EQ((std::vector<Md::MetadataSet*>{first, second}), byInstanceUID(*metadata, 5));
    EXPECT_EQ(4u, metadata->size());
    // Iteration in key order: Sequence (0f) before SourceClip (11).
    std::vector<Md::MetadataSet*> order;
    // The entries are pairs of key and set, sorted by key, and sets of equal keys stay in the
    // order they were loaded.
    for (Md::PartitionMetadata::const_iterator it = metadata->begin(); it != metadata->end(); ++it)
        order.push_back(it->second);
    EXPECT_EQ((std::vector<Md::MetadataSet*>{first, second, third, clip}), order);
    EXPECT_TRUE(metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface()).empty());
}

TEST(PartitionMetadata, AFailedLoadNamesThePacketItWasReading)
{
    // A Sequence whose second item is cut off inside its length, its key at
    // offset 2048 of the file.
    Bytes const value = instanceUIDItem(4) + hex("02 02 00");
    DataIO::Memory::MemoryDataSource source(value.data(), value.size());
    // The source holds just the 23 bytes of the value, so 2048 is the position the packet reports
    // and not one that exists in this source.
    KLV::Packet packet(SEQUENCE, 4, value.size(), source, 2048);
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    try
    {
        // Caught by hand, because the packet's offset and key are read from the exception as well
        // as its text.
        metadata->load(packet);
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::BaseException const& e)
    {
        ASSERT_TRUE(e.hasPacket());
        EXPECT_EQ(2048u, e.packetOffset());
        // Has to hold before the next check reads sixteen bytes from this pointer.
        ASSERT_NE(nullptr, e.packetKey());
        EXPECT_EQ(hex("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 0f 00"), Bytes(e.packetKey(), e.packetKey() + 16));
        std::wstring const what = e.what();
        // Only the part that names the packet is searched for, so the wording in front of it may
        // change freely.
        EXPECT_NE(std::wstring::npos,
                  what.find(L" (packet at offset 2048, key 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.0f.00)"))
            << std::string(what.begin(), what.end());
    }
}

TEST(PartitionMetadata, AFailedLoadLeavesNothingBehind)
{
    struct Case
    {
        char const* what;
        Bytes value;
        // Compared with the last line of the refusing listener's log, so it must be spelled
        // exactly as RecordingListener writes it.
        char const* refuse; // the event a listener refuses, or null
    };
    // The cases fail at successive stages: while the bytes are read, with an InstanceUID already
    // passed on, at the first element event, at a later one, and at the announcement when all
    // elements are in place. Each has more to undo than an empty set.
    Case const cases[] = {
        {"an item cut off inside its length", instanceUIDItem(4) + hex("02 02 00"), nullptr},
        {"a listener refuses the InstanceUID", sequenceValue(4), "added:InstanceID"},
        {"a listener refuses a later item", sequenceValue(4), "added:ComponentLength"},
        {"a listener refuses the set", sequenceValue(4), "created"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
        // Several listeners, so that the index lies before some and after
        // others in delivery order.
        std::vector<Templates::SharedPtr<RecordingListener>> listeners;
        for (int i = 0; i < 4; ++i)
            listeners.push_back(listenTo(*metadata));
        if (c.refuse != nullptr)
        {
            std::string const refused = c.refuse;
            // A plain pointer, because a shared one captured in the listener's own hooks would
            // make the listener keep itself alive.
            RecordingListener* refusing = listeners[2].get();
            // Throws only when the event just logged is the chosen one. The captures are copies,
            // since the hooks live on after this block and its locals are gone.
            auto refuse = [refusing, refused] {
                if (refusing->events.back() == refused)
                    throw Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
            };
            // Both hooks run the same check, so the event name alone decides where the load breaks
            // off.
            refusing->onAdded = [refuse](MM::MetaElement const*) { refuse(); };
            refusing->onCreated = [refuse](Md::MetadataSet*) { refuse(); };
        }
        PacketOver packet(SEQUENCE, c.value);
        // The other listeners heard of the elements before the refusal, so the index may have an
        // entry by now that has to be taken back.
        EXPECT_THROW(metadata->load(packet.packet()), Exceptions::BaseException);
        EXPECT_EQ(0u, metadata->size());
        EXPECT_EQ(0u, darkCount(*metadata));
        EXPECT_TRUE(metadata->find(SEQUENCE).empty());
        EXPECT_TRUE(byInstanceUID(*metadata, 4).empty());

        // The same set loads afterwards and is found once.
        listeners[2]->onAdded = nullptr;
        // Both hooks are cleared, or the refusal would strike this second load too.
        listeners[2]->onCreated = nullptr;
        Md::MetadataSet* set = loadSet(*metadata, SEQUENCE, sequenceValue(4));
        // An entry left over from the failed load would show up here as a second set.
        EXPECT_EQ(std::vector<Md::MetadataSet*>{set}, byInstanceUID(*metadata, 4));
    }
}

// Creation differs from loading in that the metadata supplies the InstanceUID itself. Every other
// property of the class starts without a value and gives no event.
TEST(PartitionMetadata, CreatesAnEmptySetWithAFreshInstanceUID)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
    Md::MetadataSet* first = metadata->createMetadataSet(SEQUENCE);
    Md::MetadataSet* second = metadata->createMetadataSet(SEQUENCE);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->instanceUID());
    ASSERT_NE(nullptr, second->instanceUID());
    EXPECT_FALSE(*first->instanceUID() == *second->instanceUID());
    // The element of a property without a value can still be found. It is empty, not absent, so a
    // caller can fill it in.
    EXPECT_TRUE(first->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())->empty());
    EXPECT_EQ(0u, first->invalidSize());
    EXPECT_EQ(2u, metadata->size());
    EXPECT_EQ((std::vector<Md::MetadataSet*>{first, second}), metadata->find(SEQUENCE));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{first},
              metadata->find(Md::MetadataULs::instanceUID(), *first->instanceUID()));
    // The same order as in a load: key, elements, set. The two creations do not mix their events.
    EXPECT_EQ((std::vector<std::string>{"key", "added:InstanceID", "created", "key", "added:InstanceID", "created"}),
              listener->events);
}

TEST(PartitionMetadata, CreationUsesTheKeyAsTheListenersLeaveIt)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
    // Rewrites every key, so the Sequence asked for comes out as a SourceClip and is filed under
    // that key.
    listener->onKey = [](KLV::Key& key) { key = SOURCE_CLIP; };
    Md::MetadataSet* set = metadata->createMetadataSet(SEQUENCE);
    EXPECT_EQ(SOURCE_CLIP, set->key());
    EXPECT_EQ(std::vector<Md::MetadataSet*>{set}, metadata->find(SOURCE_CLIP));
}

TEST(PartitionMetadata, CreationRefusesAKeyWithoutAClassOrAClassWithoutInstanceUID)
{
    // A private class with a Duration and no InstanceUID.
    Templates::SharedPtr<MM::Dictionary> dictionary = EditableDictionary::copy();
    KLV::Key const bare(hex("06 0e 2b 34 02 53 01 01 0e 7e 7e 7e 7e 7e 01 00").data());
    MM::MetaMetadataSet setClass(bare);
    // The Duration is taken from the dictionary by its label, so the class has one valid property
    // and lacks nothing but the InstanceUID.
    setClass.addMetaAttribute(Templates::SharedPtr<MM::MetaAttribute>(
        new MM::MetaAttribute(*dictionary->findMetaElement(Kavrel::Metadata::Structural::StructuralMetadataULs::duration()),
                              MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr)));
    dictionary->add(bare, setClass);
    // The partition is given this dictionary, which makes the class of the bare key known to it.
    Md::PartitionMetadata metadata(partition({}, dictionary));
    Templates::SharedPtr<RecordingListener> listener = listenTo(metadata);

    // Loading a packet with this key would keep it as dark data. Creation has no bytes to keep, so
    // an unknown key is an error.
    EXPECT_EQ(L"A MetaMetadataSet with Key 06.0e.2b.34.02.53.01.01.0e.7e.01.02.03.04.05.00 was not found in the "
              L"Dictionary.",
              messageOf<Exceptions::NotFound>([&] { metadata.createMetadataSet(DARK_2); }));
    // Here the class is found, and the creation fails one step later, when the fresh identifier
    // has no property to go into.
    EXPECT_EQ(L"InstanceUID not found in Metadata Set with key 06.0e.2b.34.02.53.01.01.0e.7e.7e.7e.7e.7e.01.00 Check "
              L"Metadata Set builder.",
              messageOf<Exceptions::NotFound>([&] { metadata.createMetadataSet(bare); }));
    EXPECT_EQ(0u, metadata.size());
    // Both attempts got as far as the key event, because a listener could still have turned the
    // key into a usable one. Nothing follows it: neither an element nor a set was announced.
    EXPECT_EQ((std::vector<std::string>{"key", "key"}), listener->events);
}

TEST(PartitionMetadata, CreationRefusesAnInstanceUIDThatIsNoSimpleElement)
{
    // A dictionary whose InstanceUID is a reference.
    Templates::SharedPtr<MM::Dictionary> dictionary(new MM::Dictionary());
    KLV::Key const odd(hex("06 0e 2b 34 02 53 01 01 0e 7e 7e 7e 7e 7e 02 00").data());
    // The property goes in before the class is built, since the attribute below is made from what
    // findMetaElement returns for it.
    dictionary->add(Md::MetadataULs::instanceUID(),
                    std::unique_ptr<MM::MetaElement>(new MM::MetaReferenceElement(
                        Md::MetadataULs::instanceUID(), std::vector<KLV::Key>{odd}, Types::Identifiers::STRONG_REFERENCE)));
    MM::MetaMetadataSet setClass(odd);
    setClass.addMetaAttribute(Templates::SharedPtr<MM::MetaAttribute>(
        new MM::MetaAttribute(*dictionary->findMetaElement(Md::MetadataULs::instanceUID()),
                              MM::AttributeRequiredStatus::STATUS_REQUIRED, nullptr, nullptr)));
    dictionary->add(odd, setClass);
    // Put together by hand around a dictionary that holds this one property and this one class.
    Md::PartitionMetadata metadata(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(dictionary, std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack()))));
    // The message is the asserted expression: a visitor looks for a simple element to write the
    // identifier into and finds none, as this InstanceUID is a reference.
    EXPECT_EQ(L"simpleElementVisitor.get () != 0",
              messageOf<Exceptions::Assertion>([&] { metadata.createMetadataSet(odd); }));
    EXPECT_EQ(0u, metadata.size());
}

TEST(PartitionMetadata, AFailedCreationLeavesNothingBehind)
{
    // The first refusal comes when the identifier is set, the second when the finished set is
    // announced and the identifier has already been passed on.
    for (char const* refused : {"added:InstanceID", "created"})
    {
        SCOPED_TRACE(refused);
        std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
        std::vector<Templates::SharedPtr<RecordingListener>> listeners;
        for (int i = 0; i < 4; ++i)
            listeners.push_back(listenTo(*metadata));
        RecordingListener* refusing = listeners[1].get();
        std::string const event = refused;
        // The identifier is made during the creation and the caller gets no set to read it from,
        // so the hook notes it before it throws.
        std::vector<Types::UUID> seen;
        auto refuse = [refusing, event] {
            if (refusing->events.back() == event)
                throw Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
        };
        refusing->onAdded = [refuse](MM::MetaElement const*) { refuse(); };
        refusing->onCreated = [&seen, refuse](Md::MetadataSet* set) {
            // Must come before the refusal. When added:InstanceID is refused instead, the set is
            // not announced, the list stays empty and the size alone is checked.
            seen.push_back(*set->instanceUID());
            refuse();
        };
        EXPECT_THROW(metadata->createMetadataSet(SEQUENCE), Exceptions::OperationNotAllowed);
        EXPECT_EQ(0u, metadata->size());
        for (Types::UUID const& id : seen)
            EXPECT_TRUE(metadata->find(Md::MetadataULs::instanceUID(), id).empty());
    }
}

TEST(PartitionMetadata, RemovesTheSetOfAnInstanceUIDAfterTellingTheListeners)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Md::MetadataSet* keep = loadSet(*metadata, SEQUENCE, sequenceValue(1));
    loadSet(*metadata, SEQUENCE, sequenceValue(2));
    // Attached after both loads, so the log holds nothing but the removal.
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);

    // An identifier that no set has gives false and not an exception, and the listeners are not
    // troubled with it.
    EXPECT_FALSE(metadata->removeMetadataSet(uuid(3)));
    EXPECT_TRUE(listener->events.empty());

    EXPECT_TRUE(metadata->removeMetadataSet(uuid(2)));
    // The set is announced first, while it still has its values. The events for the single values
    // follow as they go.
    EXPECT_EQ("removed", listener->events.front());
    // InstanceUID, duration and components make three. The components count although their array
    // is empty.
    EXPECT_EQ(3u, without(listener->events, "removed").size()); // its three values went
    EXPECT_EQ(std::vector<Md::MetadataSet*>{keep}, metadata->find(SEQUENCE));
    EXPECT_TRUE(byInstanceUID(*metadata, 2).empty());
    // A second removal of the same identifier finds nothing, so no index entry has outlived the
    // set.
    EXPECT_FALSE(metadata->removeMetadataSet(uuid(2)));
}

// Sets of several keys loaded in turn, the last of one key removed and then
// more of each key loaded: every key's sets stay in the order they came, the
// ones after the removal behind those before it.
TEST(PartitionMetadata, SetsOfInterleavedKeysKeepTheirOrderAcrossARemoval)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    std::vector<Md::MetadataSet*> sequences, clips;
    for (int i = 0; i < 3; ++i)
    {
        // Sequences get the identifiers 10, 11, 12 and so on, clips 20, 21, 22, so each number
        // names one set.
        sequences.push_back(loadSet(*metadata, SEQUENCE, sequenceValue(10 + i)));
        clips.push_back(loadSet(*metadata, SOURCE_CLIP, instanceUIDItem(20 + i)));
    }
    // Takes the last Sequence, the very set after which the next one has to be filed. The clip
    // removed below is the first of its key instead.
    ASSERT_TRUE(metadata->removeMetadataSet(uuid(12)));
    sequences.pop_back();
    ASSERT_TRUE(metadata->removeMetadataSet(uuid(20)));
    clips.erase(clips.begin());
    for (int i = 3; i < 5; ++i)
    {
        // Adds 13 and 14, then 23 and 24. The Sequences are now 10, 11, 13, 14 and the clips 21,
        // 22, 23, 24.
        sequences.push_back(loadSet(*metadata, SEQUENCE, sequenceValue(10 + i)));
        clips.push_back(loadSet(*metadata, SOURCE_CLIP, instanceUIDItem(20 + i)));
    }
    EXPECT_EQ(sequences, metadata->find(SEQUENCE));
    EXPECT_EQ(clips, metadata->find(SOURCE_CLIP));
    std::vector<Md::MetadataSet*> order;
    for (Md::PartitionMetadata::const_iterator it = metadata->begin(); it != metadata->end(); ++it)
        order.push_back(it->second);
    // Sequences come first as a block, then the clips, however the loads alternated.
    std::vector<Md::MetadataSet*> expected = sequences;
    expected.insert(expected.end(), clips.begin(), clips.end());
    EXPECT_EQ(expected, order);
}

TEST(PartitionMetadata, OfSetsSharingAnInstanceUIDTheFirstInKeyOrderGoesFirst)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    // Loaded first, so it also leads the index entry for identifier 1, ahead of the two Sequences.
    Md::MetadataSet* clip = loadSet(*metadata, SOURCE_CLIP, instanceUIDItem(1));
    Md::MetadataSet* first = loadSet(*metadata, SEQUENCE, sequenceValue(1));
    Md::MetadataSet* second = loadSet(*metadata, SEQUENCE, sequenceValue(1));
    // One call removes one set, even when several match. The index would offer the clip first, but
    // the choice goes by key order, so the first Sequence is taken.
    EXPECT_TRUE(metadata->removeMetadataSet(uuid(1)));
    // The index keeps its own order: the order of indexing.
    EXPECT_EQ((std::vector<Md::MetadataSet*>{clip, second}), byInstanceUID(*metadata, 1));
    // Now the second Sequence goes, and the clip is left for the third call.
    EXPECT_TRUE(metadata->removeMetadataSet(uuid(1)));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{clip}, byInstanceUID(*metadata, 1));
    EXPECT_TRUE(metadata->removeMetadataSet(uuid(1)));
    EXPECT_EQ(0u, metadata->size());
    (void)first;
}

TEST(PartitionMetadata, AClonedSetIsFiledAndAnnounced)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Md::MetadataSet* source = loadSet(*metadata, SEQUENCE, sequenceValue(1));
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
    // The factory only makes the object. Naming the metadata as its owner does not file it there,
    // which is what the next call does.
    Md::MetadataSet* clone = Md::MetadataSetFactory::instance()->create(SEQUENCE, source->metaMetadataSet(), metadata.get());
    metadata->metadataSetCloned(*source, *clone, true);
    // No key event and no element events: the clone's key is settled and it holds no values yet.
    EXPECT_EQ(std::vector<std::string>{"created"}, listener->events);
    EXPECT_EQ((std::vector<Md::MetadataSet*>{source, clone}), metadata->find(SEQUENCE));
    // The metadata owns it now and removes it like any other.
    Md::SimpleElement* element = nullptr;
    {
        // find returns a general element. The visitor picks out the writable SimpleElement, and
        // the pointer stays good after the visitor is gone because the element belongs to the
        // clone.
        Md::Visitors::GetNonConstElementVisitor<Md::SimpleElement> visitor;
        clone->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID())->accept(visitor);
        element = visitor.get();
    }
    ASSERT_NE(nullptr, element);
    element->set(std::unique_ptr<Types::SimpleDataType>(new Types::UUID(uuid(2))), false);
    // The value set on the element reached the index by way of the clone's owner, so the clone can
    // be looked up without being filed again.
    EXPECT_EQ(std::vector<Md::MetadataSet*>{clone}, byInstanceUID(*metadata, 2));
    EXPECT_TRUE(metadata->removeMetadataSet(uuid(2)));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{source}, metadata->find(SEQUENCE));
}

TEST(PartitionMetadata, RemovalPassesOverSetsWithoutAnInstanceUID)
{
    // With the default index and with an index that knows nothing, so that
    // every set is looked at.
    class BlindIndex : public Md::Listeners::MetadataIndexListener
    {
    public:
        void metadataSetKey(KLV::Key&) override {}
        void createdMetadataSet(Md::MetadataSet*) override {}
        void removedMetadataSet(Md::MetadataSet*) override {}
        void addedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::BaseType const&) override {}
        void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::SimpleDataType const&,
                            Types::SimpleDataType const&) override
        {
        }
        void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::Collection const&,
                            Types::Collection const&) override
        {
        }
        void updatedElementCollection(Md::MetadataSet&, MM::MetaElement const*, Md::Element&,
                                      Types::Collection const&, unsigned int, Types::BaseType const*) override
        {
        }
        void removedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::BaseType const&) override {}
        // Answers every question with nothing, so a removal below can succeed only by going
        // through the sets themselves.
        std::vector<Md::MetadataSet*> find(Types::UniversalLabel const&, Types::SimpleDataType const&) const override
        {
            return std::vector<Md::MetadataSet*>();
        }
    };
    // Both rounds expect the same results: the index may speed a removal up, but must not decide
    // whether the set is found.
    for (bool blind : {false, true})
    {
        SCOPED_TRACE(blind ? "an index that knows nothing" : "the default index");
        std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
        // Sets without an InstanceUID before and after the one removed.
        loadSet(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), item(hex("3b 05"), hex("01 02")));
        loadSet(*metadata, DARK_2, item(hex("ff 01"), hex("01")));
        // Has a duration but no identifier and lies directly before the set to be removed, under
        // the same key.
        Md::MetadataSet* empty = loadSet(*metadata, SEQUENCE, item(hex("02 02"), hex("00 00 00 00 00 00 00 01")));
        loadSet(*metadata, SEQUENCE, sequenceValue(8));
        loadSet(*metadata, SOURCE_CLIP, item(hex("02 02"), hex("00 00 00 00 00 00 00 01")));
        ASSERT_EQ(5u, metadata->size());
        // A null pointer is what the search meets at four of the five sets. It must step over them
        // and not read through it.
        ASSERT_EQ(nullptr, empty->instanceUID());
        if (blind)
            metadata->setMetadataIndexListener(
                Templates::SharedPtr<Md::Listeners::MetadataIndexListener>(new BlindIndex()));
        // No set has the identifier 9, so the search runs past all five sets before it gives up.
        EXPECT_FALSE(metadata->removeMetadataSet(uuid(9)));
        EXPECT_TRUE(metadata->removeMetadataSet(uuid(8)));
        EXPECT_EQ(4u, metadata->size());
        EXPECT_EQ(std::vector<Md::MetadataSet*>{empty}, metadata->find(SEQUENCE));
    }
}

TEST(PartitionMetadata, AListenerCanRefuseARemoval)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Md::MetadataSet* first = loadSet(*metadata, SEQUENCE, sequenceValue(1));
    Md::MetadataSet* second = loadSet(*metadata, SEQUENCE, sequenceValue(1));
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);

    // Anything but NotFound refuses and passes through, the set kept.
    listener->onRemoved = [](Md::MetadataSet*) {
        throw Exceptions::OperationNotAllowed("still referenced", __FILE__, __LINE__);
    };
    // The exception reaches the caller of removeMetadataSet, which is how a listener keeps a set
    // that is still needed.
    EXPECT_THROW(metadata->removeMetadataSet(uuid(1)), Exceptions::OperationNotAllowed);
    EXPECT_EQ(2u, metadata->size());
    // Both sets are still indexed and in their old order, so the refused removal left no trace.
    EXPECT_EQ((std::vector<Md::MetadataSet*>{first, second}), byInstanceUID(*metadata, 1));

    // NotFound keeps that set and the search goes on to the next one.
    listener->onRemoved = [first](Md::MetadataSet* set) {
        if (set == first)
            throw Exceptions::NotFound("not this one", __FILE__, __LINE__);
    };
    // The first set is skipped and the second goes, so the call still reports a removal.
    EXPECT_TRUE(metadata->removeMetadataSet(uuid(1)));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{first}, metadata->find(SEQUENCE));
    // Only the protected set is left. With no further candidate the result is false, and the
    // NotFound does not reach the caller.
    EXPECT_FALSE(metadata->removeMetadataSet(uuid(1)));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{first}, metadata->find(SEQUENCE));
}

TEST(PartitionMetadata, ParentSetsAreTheHoldersOfStrongReferences)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Md::MetadataSet* clip = loadSet(*metadata, SOURCE_CLIP, instanceUIDItem(1));
    Md::MetadataSet* lonely = loadSet(*metadata, SOURCE_CLIP, instanceUIDItem(2));
    // Twice in one sequence, once in another.
    Md::MetadataSet* twice = loadSet(*metadata, SEQUENCE, sequenceValue(10, {1, 3, 1}));
    Md::MetadataSet* once = loadSet(*metadata, SEQUENCE, sequenceValue(11, {1}));
    // A weak reference (a track's Sequence is strong; the preface's
    // PrimaryPackage is weak) does not make a parent.
    loadSet(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), instanceUIDItem(12) + item(hex("3b 08"), uid(1)));
    // Nor does an invalid element holding the bytes of a reference.
    loadSet(*metadata, DARK_2, instanceUIDItem(13) + item(hex("10 01"), references({1})));
    Md::MetadataSet* track = loadSet(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), instanceUIDItem(14) + item(hex("48 03"), uid(10)));

    // Starts with an unrelated set, to show that parentSets appends and does not clear the vector.
    std::vector<Md::MetadataSet*> parents{lonely};
    // The result is the number added, 2 + 1 = 3, while the vector ends up with four entries.
    EXPECT_EQ(3u, metadata->parentSets(clip, parents));
    EXPECT_EQ((std::vector<Md::MetadataSet*>{lonely, twice, twice, once}), parents);

    std::vector<Md::MetadataSet const*> constParents;
    // The cast selects the const overload. The Sequence with identifier 10 is held by the track
    // alone.
    EXPECT_EQ(1u, static_cast<Md::PartitionMetadata const&>(*metadata).parentSets(twice, constParents));
    EXPECT_EQ(std::vector<Md::MetadataSet const*>{track}, constParents);

    std::vector<Md::MetadataSet*> none{clip};
    // Nothing refers to this clip, so the result is zero and the vector keeps what it had.
    EXPECT_EQ(0u, metadata->parentSets(lonely, none));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{clip}, none);
    // A set without an InstanceUID has no parents.
    Md::MetadataSet* anonymous = loadSet(*metadata, SOURCE_CLIP, item(hex("02 02"), hex("00 00 00 00 00 00 00 01")));
    EXPECT_EQ(0u, metadata->parentSets(anonymous, none));
}

TEST(PartitionMetadata, ANewIndexIsBuiltFromTheContentAlreadyThere)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    std::vector<Md::MetadataSet*> sets;
    for (unsigned char n = 1; n <= 4; ++n)
        sets.push_back(loadSet(*metadata, SEQUENCE, sequenceValue(n)));
    // A dark parsed group goes in as well, because its identifier must survive the change of index
    // like that of a known set.
    sets.push_back(loadSet(*metadata, DARK_2, instanceUIDItem(5)));

    // A null pointer does not switch the index off. The metadata goes on with an index of its own,
    // filled from the five sets already there.
    metadata->setMetadataIndexListener(Templates::SharedPtr<Md::Listeners::MetadataIndexListener>());
    for (unsigned char n = 1; n <= 5; ++n)
        EXPECT_EQ(std::vector<Md::MetadataSet*>{sets[n - 1]}, byInstanceUID(*metadata, n));

    // The test keeps its own pointer, so it can question the index directly and not only through
    // the metadata.
    Templates::SharedPtr<Md::Listeners::MetadataIndexListener> mine(new Md::Listeners::DefaultMetadataIndexListener());
    metadata->setMetadataIndexListener(mine);
    EXPECT_EQ(std::vector<Md::MetadataSet*>{sets[2]}, mine->find(Md::MetadataULs::instanceUID(), uuid(3)));
    // It hears what follows, and the metadata asks it.
    Md::MetadataSet* later = loadSet(*metadata, SEQUENCE, sequenceValue(6));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{later}, mine->find(Md::MetadataULs::instanceUID(), uuid(6)));
    EXPECT_TRUE(metadata->removeMetadataSet(uuid(6)));
    // The index also hears of the value going away. An entry kept here would point to a set that
    // no longer exists.
    EXPECT_TRUE(mine->find(Md::MetadataULs::instanceUID(), uuid(6)).empty());
}

TEST(PartitionMetadata, AListenerAddedWithReplayHearsTheContentFirst)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    loadSet(*metadata, SEQUENCE, sequenceValue(1));
    // A raw dark set stays silent in the replay too, so the log below begins with a single created
    // event.
    loadSet(*metadata, DARK_1, hex("3c 00 02 01 02"));
    Templates::SharedPtr<RecordingListener> listener(new RecordingListener());
    metadata->addMetadataListener(listener, true);
        // Label order: InstanceUID (01.01.15.02), StructuralComponents
    // (02.06.01), Duration (02.07.02).
    EXPECT_EQ((std::vector<std::string>{"created", "added:InstanceID", "added:ComponentObjects", "added:ComponentLength"}),
              listener->events);

    listener->events.clear();
    // Loading again is the proof that the listener is off: nothing new may arrive in the cleared
    // log.
    metadata->removeMetadataListener(listener);
    loadSet(*metadata, SEQUENCE, sequenceValue(2));
    EXPECT_TRUE(listener->events.empty());
}

TEST(PartitionMetadata, DestructionTellsTheListenersOfEveryValueThatGoes)
{
    // Declared outside the block, so it outlives the metadata and its log can be read after the
    // destruction.
    Templates::SharedPtr<RecordingListener> listener(new RecordingListener());
    {
        std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
        loadSet(*metadata, SEQUENCE, sequenceValue(1));
        loadSet(*metadata, DARK_1, hex("3c 00 02 01 02"));
        // Attached last and without replay, so only the destruction is recorded.
        metadata->addMetadataListener(listener, false);
    }
    // The values are reported one by one in label order, but the set gets no removed event, so no
    // listener is asked to agree. The raw dark set is not mentioned.
    EXPECT_EQ((std::vector<std::string>{"removedElement:InstanceID", "removedElement:ComponentObjects",
                                        "removedElement:ComponentLength"}),
              listener->events);
}

TEST(PartitionMetadata, TakesDarkSetsOverWithoutAnEvent)
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Templates::SharedPtr<RecordingListener> listener = listenTo(*metadata);
    // A whole packet, unlike the bare values elsewhere: the sixteen bytes of the key, the length
    // 02 and the value 01 02.
    Bytes const bytes = LocalSetFixtures::keyBytes(DARK_1) + hex("02 01 02");
    // The set is read outside the metadata and handed over complete, so not even the key event
    // that a load would send is heard.
    metadata->addDarkMetadataSet(DarkSetFixtures::readDark(bytes));
    EXPECT_EQ(1u, darkCount(*metadata));
    EXPECT_EQ(0u, metadata->size());
    EXPECT_TRUE(listener->events.empty());
}

TEST(MetadataKeys, PrefaceKey)
{
    EXPECT_EQ(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), Md::MetadataKeys::preface());
    // Spelling the bytes out pins the key itself; the check before it would still pass if both
    // constants changed together.
    EXPECT_EQ(L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00",
              Md::MetadataKeys::preface().toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

} // namespace
