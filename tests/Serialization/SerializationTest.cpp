// Writing header metadata back: the primer pack with generated tags, the
// fill before the Preface, the seven orders, dark sets, the errors, and the
// sizes told beforehand.

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/GenericMetadataSet.h>
#include <Kavrel/Metadata/Listeners/MetadataCustomSerializationListener.h>
#include <Kavrel/Metadata/MetadataKeys.h>
#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/Listeners/NullMetadataListener.h>
#include <Kavrel/Metadata/PartitionMetadataUtils.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Utils/Padding.h>

#include "Metadata/Structural/TimecodeTrackSets.h"
#include "HeaderMetadataContents.h"
#include "SerializationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

using namespace SerializationFixtures;
namespace DD = Kavrel::Metadata::Structural;
typedef Md::PartitionMetadata PM;

namespace
{

// The orders the round trip test runs through. Key order is among them although it follows no
// references; the custom order is missing and has a test of its own.
PM::SerializationOrder const TREE_ORDERS[] = {PM::SERIALIZATIONORDER_KEY,
                                              PM::SERIALIZATIONORDER_DEPTH_FIRST,
                                              PM::SERIALIZATIONORDER_SIBLINGS_FIRST,
                                              PM::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST,
                                              PM::SERIALIZATIONORDER_DECODER_TEST,
                                              PM::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST};

/// An unknown descriptive key (2-byte tags): loads as a dark parsed group.
K::KLV::Key groupKey()
{
    // What makes this a group with 2-byte tags and lengths is the 53 in key byte 5, counted from
    // 0; rawKey() has 13 there.
    return keyOf(hex("06 0e 2b 34 02 53 01 01 0d 01 04 01 7f 01 00 00"));
}

/// The same in the experimental range (key byte 8 is 0f).
K::KLV::Key experimentalKey()
{
    // Sorts after groupKey(), since byte 8 is the first in which the two differ. The decoder test
    // orders below rely on that.
    return keyOf(hex("06 0e 2b 34 02 53 01 01 0f 01 04 01 7f 01 00 00"));
}

/// A key with 1-byte tags: kept as a raw dark set.
K::KLV::Key rawKey()
{
    return keyOf(hex("06 0e 2b 34 02 13 01 01 0d 01 04 01 7f 02 00 00"));
}

/// Preface 1 -> ContentStorage 2 -> packages [material 3, source 5] and
/// essence container data [8]; Preface -> identifications [9]; 3 -> track 4
/// -> sequence 104; 5 -> track 6 -> sequence 106; and two sets no strong
/// reference reaches: sequence 77 and source clip 78.
void tree(Model& model)
{
    // References may name sets that are loaded further down, because loading does not check their
    // targets. With the sequences that addTrack() brings along, the tree comes to 12 sets.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::identificationList(), references({9})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2,
              prop(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references({3, 5})) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::essenceContainerData(), references({8})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), 3, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), references({4})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage(), 5, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), references({6})));
    addTrack(model, 4, 1, DD::DataDefinitionULs::picture());
    addTrack(model, 6, 1, DD::DataDefinitionULs::picture());
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::essenceContainerData(), 8);
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::identification(), 9);
    // These two carry nothing but an InstanceUID and are named nowhere, so a walk over the
    // references has to add them at its end.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), 77);
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip(), 78);
}

/// The tree with a dark parsed group (InstanceUID 50, one item no primer
/// explains) and a raw dark set.
void treeWithDarkSets(Model& model)
{
    // The group is filed with the other sets, so size() is 13 here, while the raw set is kept
    // apart and is not counted by it.
    tree(model);
    model.addKey(groupKey(), 50, item(hex("ff 01"), hex("ab cd")));
    model.addRaw(rawKey(), hex("01 02 aa 05 01 02 03 04 05"), 2);
}

Bytes rawSetBytes()
{
    // 81 09 is a BER length of two bytes for a value of 9, although one byte would do. The width
    // given to addRaw() has to survive the write, which a shortened length would show. The whole
    // set takes 16 + 2 + 9 = 27 bytes.
    return keyBytes(rawKey()) + hex("81 09 01 02 aa 05 01 02 03 04 05");
}

std::vector<int> orderOf(std::vector<Md::MetadataSet const*> const& list)
{
    // Byte 1 of an InstanceUID made by uid(n) is n, the same byte that writtenOrder() picks from
    // written sets, so the two lists can be compared directly. A set without InstanceUID is -1 in
    // both.
    std::vector<int> order;
    for (Md::MetadataSet const* set : list)
        order.push_back(set->instanceUID() == nullptr ? -1 : set->instanceUID()->rawBuffer()[1]);
    return order;
}

} // namespace

// ------------------------------------------------------------------ sizes

class SizeMatchesBytes : public ::testing::TestWithParam<std::tuple<int, bool, bool, bool>>
{
};

// Asks for the size first, writes, and then takes the written bytes apart, so that the size is
// checked against the packets and not just against another sum. The parameters are the order, dark
// sets, primer and alignment.
TEST_P(SizeMatchesBytes, SerializedSizeIsWhatSerializeWrites)
{
    PM::SerializationOrder const order = static_cast<PM::SerializationOrder>(std::get<0>(GetParam()));
    bool const dark = std::get<1>(GetParam());
    bool const primer = std::get<2>(GetParam());
    bool const aligned = std::get<3>(GetParam());
    Model model;
    treeWithDarkSets(model);
    // A write without primer refuses a label that has no tag, so the tags must be there
    // beforehand. With a primer they are left to the write, and the size asked for below must
    // already include the entries it will carry.
    if (!primer)
        model.metadata->generateLocalTags();
    if (aligned)
        model.metadata->alignPreface(512, 4);
    // Asked three times because asking and writing may both touch the primer or, in the
    // rearranging orders, the model. None of that may shift the answer.
    unsigned long long const size = model.metadata->serializedSize(dark, primer);
    EXPECT_EQ(size, model.metadata->serializedSize(dark, primer)) << "asked twice";
    Bytes const bytes = serialized(*model.metadata, dark, order, primer);
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(size, model.metadata->serializedSize(dark, primer)) << "asked after the write";

    // For this model size() is 13, the dark group included and the raw set not. Without dark sets
    // and primer that makes 12 packets; with dark sets, primer and fill it makes 13 + 1 + 1 + 1 =
    // 16.
    std::vector<Packet> const written = packets(bytes);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(primer, K::Packs::isPrimerPack(keyOf(written.front().key)));
    bool const fill = std::any_of(written.begin(), written.end(),
                                  [](Packet const& p) { return K::KLV::isFillItem(keyOf(p.key)); });
    // The fill stands between the primer and the Preface, so without a primer the alignment has no
    // effect.
    EXPECT_EQ(primer && aligned, fill);
    bool const raw = !written.empty() && written.back().key == keyBytes(rawKey());
    EXPECT_EQ(dark, raw) << "the raw dark set last, and only with dark";
    std::size_t const groups = std::count_if(written.begin(), written.end(),
                                             [](Packet const& p) { return p.key == keyBytes(groupKey()); });
    EXPECT_EQ(dark ? 1u : 0u, groups) << "a dark parsed group only with dark";
    // Every filed set once; the group and the raw set with dark only.
    EXPECT_EQ(model.metadata->size() - (dark ? 0 : 1) + (dark ? 1 : 0) + (primer ? 1 : 0) + (fill ? 1 : 0),
              written.size());
}

// Six orders and three switches give 48 runs. The range ends before 6, the custom order, whose
// size is checked in its own test.
INSTANTIATE_TEST_SUITE_P(AllOrders, SizeMatchesBytes,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()));

// Each step changes the metadata after a size has been asked for, so a total remembered from the
// earlier call would show up as a wrong difference.
TEST(Serialization, SizesFollowChangesMadeBetweenTwoCalls)
{
    Model model;
    treeWithDarkSets(model);
    // All the differences up to the alignment are counted from this value.
    unsigned long long const before = model.metadata->serializedSize(true, true);
    // A value of 4 bytes where there was none: one item of 8 bytes under a
    // tag the primer holds already.
    Md::SimpleElement* trackNumber = dynamic_cast<Md::SimpleElement*>(model.set(4)->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber()));
    // The element exists although the track was loaded without a track number: find() gives an
    // element that has no value yet, and such an element takes no bytes in the file.
    ASSERT_NE(nullptr, trackNumber);
    trackNumber->set(std::unique_ptr<K::Types::SimpleDataType>(new K::Types::UInt32(7)), false);
    EXPECT_EQ(before + 8, model.metadata->serializedSize(true, true));
    // A key of 16 bytes, a length 4 bytes wide and 2 bytes of value make the 22 added below. This
    // second raw set is added behind the one from treeWithDarkSets(), so darkBegin() still gives
    // the one with 9 bytes.
    model.addRaw(rawKey(), hex("01 02"), 4);
    EXPECT_EQ(before + 8 + 22, model.metadata->serializedSize(true, true));
    EXPECT_EQ(model.metadata->serializedSize(true, true),
              serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, true).size());
    // From here on the size must include a fill item as well, whose length depends on the size of
    // the primer.
    model.metadata->alignPreface(256, 4);
    EXPECT_EQ(model.metadata->serializedSize(true, true),
              serialized(*model.metadata, true, PM::SERIALIZATIONORDER_DEPTH_FIRST, true).size());

    // A raw dark set's value replaced: no event, as many dark sets, 7 bytes
    // more in the first one (9 before, 16 now).
    unsigned long long const withDark = model.metadata->serializedSize(true, true);
    // Kept to show that the new value changes only the size with dark sets.
    unsigned long long const withoutDark = model.metadata->serializedSize(false, true);
    ByteFixtures::ValueOver over(Bytes(16, 0x5a));
    // Serves just to get a value of 16 bytes in the form the first raw set takes. The width of
    // that set's length stays at 2 bytes, which still holds 16, so the value alone accounts for
    // the difference of 7.
    Md::DarkMetadataSet longer(rawKey(), 2, over.value());
    (*model.metadata->darkBegin())->value(std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(*longer.value())));
    EXPECT_EQ(withDark + 7, model.metadata->serializedSize(true, true));
    EXPECT_EQ(withoutDark, model.metadata->serializedSize(false, true));
    // Without a primer every label needs its tag already; the writes with a primer have run before
    // this one.
    EXPECT_EQ(model.metadata->serializedSize(true, false),
              serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, false).size());
    EXPECT_EQ(model.metadata->serializedSize(true, true),
              serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, true).size());
}

// Changes that no element event reports: the width of a set's BER length
// and an invalid element taken out.
TEST(Serialization, SizesFollowTheBERWidthAndARemovedInvalidElement)
{
    Model model;
    treeWithDarkSets(model);
    Md::MetadataSet* group = model.set(50);
    ASSERT_NE(nullptr, group);
    // The removal below picks its element by position, so this count also guards the iterator
    // arithmetic: index 0 is the InstanceUID and index 1 the ff.01 item.
    ASSERT_EQ(2u, group->invalidSize()); // its InstanceUID and ff.01
    unsigned long long const before = model.metadata->serializedSize(true, true);

    // The ff.01 item: a 2-byte tag, a 2-byte length and 2 bytes.
    group->removedInvalidElement(*(group->invalidBegin() + 1));
    EXPECT_EQ(before - 6, model.metadata->serializedSize(true, true));
    // The sets are loaded with a length 4 bytes wide. The value stays the same, so the whole
    // difference lies in front of it.
    model.set(4)->berLength(8); // 4 bytes more
    EXPECT_EQ(before - 6 + 4, model.metadata->serializedSize(true, true));
    // The differences alone could hold between two wrong totals; the written bytes settle it.
    EXPECT_EQ(model.metadata->serializedSize(true, true),
              serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, true).size());
}

// ------------------------------------------------------------ primer and fill

/// Metadata of a Preface alone over an empty primer, padded with labels of
/// no set until the primer holds entries entries.
std::unique_ptr<PM> prefaceWithPrimerOf(unsigned int entries)
{
    // Starts from an empty primer so that its size depends only on the entries made here.
    // generateLocalTags() comes first and the strange labels fill up the rest, so entries must be
    // at least the number of tags the Preface needs, or the primer ends up larger than asked for.
    std::unique_ptr<PM> metadata(new PM(std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(
        Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<K::Packs::PrimerPack>(new K::Packs::PrimerPack())))));
    loadSet(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), instanceUIDItem(1));
    metadata->generateLocalTags();
    // The count is asked anew in each round, as findOrGenerate() adds an entry for a label it does
    // not know. n is a single byte, so there are at most 256 labels to draw on.
    for (unsigned char n = 0; metadata->partitionDictionary().primer().count() < entries; ++n)
        metadata->partitionDictionary().findOrGenerate(strangeLabel(n));
    return metadata;
}

// Checks the fill against bytes put together by hand, once where the gap before the boundary is
// large enough for a fill item and once where it is not.
TEST(Serialization, FillPutsThePrefaceOnTheNextKAGBoundary)
{
    struct Case
    {
        unsigned int entries;
        unsigned long long primerSize;
        // The whole fill packet, so 20 bytes more than the zeros in it. With 25 entries the primer
        // ends at 478 and 512 - 478 = 34; with 26 it ends at 496, and the fill runs to 1024, which
        // gives 528.
        unsigned long long fillSize;
    };
    // 16 + 4 + 8 + 18 per entry; a gap of 16 is too small for a fill key
    // and a 4-byte length, so the fill reaches the boundary after the next.
    Case const cases[] = {{26, 496, 528}, {25, 478, 34}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.entries);
        std::unique_ptr<PM> metadata = prefaceWithPrimerOf(c.entries);
        // The fill sizes in the table hold for these primer sizes only, so the case stops here if
        // the primer has come out differently.
        ASSERT_EQ(c.primerSize, metadata->partitionDictionary().primer().serializedSize());
        metadata->alignPreface(512, 4);
        unsigned long long const size = metadata->serializedSize(false, true);
        Bytes const bytes = serialized(*metadata, false, PM::SERIALIZATIONORDER_KEY, true);
        EXPECT_EQ(size, bytes.size());
        std::vector<Packet> const written = packets(bytes);
        ASSERT_EQ(3u, written.size());
        // The primer starts at offset 0, so its size is also the place where the fill begins.
        EXPECT_EQ(c.primerSize, written[1].offset);
        EXPECT_EQ(keyBytes(K::KLV::fillItemKey()), written[1].key);
        EXPECT_EQ(c.fillSize, written[1].size);
        // The fill item by hand: the fill key, its value length in a 4-byte
        // BER length, then zeros up to the boundary.
        unsigned long long const zeros = c.fillSize - 20;
        // The long form 83 has three length bytes, the first of them 00 here. The other two hold
        // the number of zeros: 508 is 01 fc and 14 is 00 0e.
        Bytes fill = hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00 83 00") +
                     Bytes{static_cast<unsigned char>(zeros >> 8), static_cast<unsigned char>(zeros)};
        fill.resize(c.fillSize, 0x00);
        EXPECT_EQ(fill, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(c.primerSize),
                              bytes.begin() + static_cast<std::ptrdiff_t>(c.primerSize + c.fillSize)));
        // The offset is counted from the start of the written bytes, which is also the start of
        // the sink in this test.
        EXPECT_EQ(0u, written[2].offset % 512);
        EXPECT_EQ(keyBytes(Md::MetadataKeys::preface()), written[2].key);
    }
}

// Either value at zero turns the alignment off. The primer of 25 entries ends at 478, away from
// any multiple of 512, so a fill would be seen if one were written.
TEST(Serialization, NoFillWithoutBothKAGAndLengthWidth)
{
    for (std::pair<unsigned int, unsigned char> const& align :
         {std::make_pair(0u, static_cast<unsigned char>(4)), std::make_pair(512u, static_cast<unsigned char>(0))})
    {
        std::unique_ptr<PM> metadata = prefaceWithPrimerOf(25);
        metadata->alignPreface(align.first, align.second);
        Bytes const bytes = serialized(*metadata, false, PM::SERIALIZATIONORDER_KEY, true);
        EXPECT_EQ(metadata->serializedSize(false, true), bytes.size());
        std::vector<Packet> const written = packets(bytes);
        ASSERT_EQ(2u, written.size());
        // The Preface follows the primer directly.
        EXPECT_EQ(478u, written[1].offset);
    }
}

TEST(Serialization, FillAlignsThePrefaceOnTheSinksAbsoluteOffset)
{
    // A header written after 100 bytes of the partition: the Preface still
    // starts on a multiple of the KAG counted from the sink's start, so the
    // size told (for a header starting on a boundary) differs by design.
    std::unique_ptr<PM> metadata = prefaceWithPrimerOf(25);
    // The same primer size of 478 as in the tests above, so the fill can be compared with theirs:
    // 34 bytes there, 446 here.
    metadata->alignPreface(512, 4);
    ByteFixtures::ByteSink sink;
    Bytes const before(100, 0xee);
    sink.write(before.data(), before.size());
    metadata->serialize(sink, false, PM::SERIALIZATIONORDER_KEY, true);
    // packets() needs bytes that begin with a key, so the 100 bytes in front are cut off, and they
    // are added back where an offset is checked.
    Bytes const header(sink.bytes().begin() + 100, sink.bytes().end());
    std::vector<Packet> const written = packets(header);
    ASSERT_EQ(3u, written.size());
    EXPECT_EQ(0u, (100 + written[2].offset) % 512);
    EXPECT_EQ(keyBytes(Md::MetadataKeys::preface()), written[2].key);
    // The primer ends at 100 + 478 = 578, beyond the boundary at 512, so the next one is 1024 and
    // the fill takes 446 bytes.
    EXPECT_EQ(1024u - 100 - 478, written[1].size) << "up to the boundary after the primer, at 1024";
}

// Pins down the exact bytes of the smallest header, first without and then with a primer.
TEST(Serialization, PrefaceAloneAsWrittenByHand)
{
    Model model;
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1);
    model.metadata->generateLocalTags();
    // The value is one item: 2 bytes of tag, 2 of length and 16 of InstanceUID, 20 in all or hex
    // 14. Properties of the Preface that have no value leave no trace. With the key and the 4-byte
    // length the set takes 40 bytes.
    Bytes const expected = keyBytes(Md::MetadataKeys::preface()) + hex("83 00 00 14") + hex("3c 0a 00 10") + uid(1);
    EXPECT_EQ(expected, serialized(*model.metadata, false, PM::SERIALIZATIONORDER_KEY, false));
    // The same size with and without dark sets, as the model has none.
    EXPECT_EQ(expected.size(), model.metadata->serializedSize(false, false));
    EXPECT_EQ(expected.size(), model.metadata->serializedSize(true, false));

    // With the primer: its key, a 4-byte length, count and entry size, then
    // 18 bytes per entry, the InstanceUID under 3c 0a among them.
    Bytes const withPrimer = serialized(*model.metadata, false, PM::SERIALIZATIONORDER_KEY, true);
    // Its count is compared with the written one below, so the primer is read after the write that
    // may still add entries.
    K::Packs::PrimerPack const& primer = model.metadata->partitionDictionary().primer();
    ASSERT_EQ(primer.serializedSize() + expected.size(), withPrimer.size());
    // The 16 bytes of the key and the first byte of the length, 83, which shows that the length is
    // 4 bytes wide.
    EXPECT_EQ(hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 05 01 00 83"), Bytes(withPrimer.begin(), withPrimer.begin() + 17));
    unsigned int const count = primer.count();
    Bytes const countBytes{0, 0, static_cast<unsigned char>(count >> 8), static_cast<unsigned char>(count & 0xff)};
    // Bytes 20 to 27 follow the key and the length: 4 bytes of count, then the entry size, hex 12
    // or 18, for a tag of 2 bytes and a label of 16.
    EXPECT_EQ(countBytes + hex("00 00 00 12"),
              Bytes(withPrimer.begin() + 20, withPrimer.begin() + 28));
    EXPECT_EQ(expected, Bytes(withPrimer.end() - static_cast<std::ptrdiff_t>(expected.size()), withPrimer.end()));
}

// Tags are handed out for the labels of all filed sets, while a tag that was already in use stays
// with its label. Changing one would make bytes written earlier unreadable with the new primer.
TEST(Serialization, GenerateLocalTagsGivesEveryLabelATagAndKeepsThoseThere)
{
    Model model;
    treeWithDarkSets(model);
    // A label the dictionary gives no static tag, as a misplaced item.
    Md::PartitionDictionary& dictionary = model.metadata->partitionDictionary();
    unsigned int const before = dictionary.primer().count();
    // A copy, not a reference, so that the comparison after generateLocalTags() sees the old tag
    // even if the entry has been changed.
    K::Types::LocalTag const instanceTag = *dictionary.find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID());
    model.metadata->generateLocalTags();
    EXPECT_EQ(instanceTag, *dictionary.find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()));
    EXPECT_GE(dictionary.primer().count(), before);
    // Walks the elements that belong to a definition. Unknown items are kept apart as invalid
    // elements and are dealt with below.
    for (PM::const_iterator it = model.metadata->begin(); it != model.metadata->end(); ++it)
        for (Md::MetadataSet::ConstElementIterator e = it->second->begin(); e != it->second->end(); ++e)
            EXPECT_NO_THROW(dictionary.find(e->first));
    // The unknown item of the group keeps its tag and gets no entry.
    EXPECT_EQ(nullptr, dictionary.primer().find(tagOf(hex("ff 01"))));
    // Written without the primer, it now reads back.
    EXPECT_NO_THROW(serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, false));
}

TEST(Serialization, WithoutPrimerALabelWithoutTagIsRefused)
{
    // The primer is empty and generateLocalTags() is not called, so the InstanceUID has no tag to
    // be written under. PrefaceAloneAsWrittenByHand makes that call and can write without a
    // primer.
    std::unique_ptr<PM> metadata(new PM(std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(
        Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<K::Packs::PrimerPack>(new K::Packs::PrimerPack())))));
    loadSet(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), instanceUIDItem(1));
    ByteFixtures::ByteSink sink;
    BYTE_FIXTURES_EXPECT_THROW(metadata->serialize(sink, false, PM::SERIALIZATIONORDER_KEY, false),
                               K::Exceptions::LocalTagNotFound, "No LocalTag defined for this UniversalLabel", );
}

// ------------------------------------------------------------------ orders

TEST(Serialization, KeyOrderWritesThePrefaceFirstThenByKeyAndDarkSetsLast)
{
    // The expected list is taken from the iteration over the metadata, which runs by key, with the
    // Preface moved to the front and the dark group left out.
    Model model;
    treeWithDarkSets(model);
    std::vector<int> expected{1};
    for (PM::const_iterator it = model.metadata->begin(); it != model.metadata->end(); ++it)
    {
        int const n = it->second->instanceUID()->rawBuffer()[1];
        if (n != 1 && n != 50)
            expected.push_back(n);
    }
    EXPECT_EQ(expected, writtenOrder(serialized(*model.metadata, false, PM::SERIALIZATIONORDER_KEY, true)));

    Bytes const bytes = serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, true);
    std::vector<Packet> const written = packets(bytes);
    ASSERT_GE(written.size(), 2u);
    // Compares the last 27 bytes with the raw set put together by hand, which checks its place and
    // its content at once.
    EXPECT_EQ(rawSetBytes(), Bytes(bytes.end() - static_cast<std::ptrdiff_t>(rawSetBytes().size()), bytes.end()))
        << "byte for byte, its 2-byte length kept";
    // With dark sets the group is always written, so the search finds it and the result can be
    // used directly.
    Packet const& group = *std::find_if(written.begin(), written.end(),
                                         [](Packet const& p) { return p.key == keyBytes(groupKey()); });
    // The unknown item comes back under its own tag ff 01, after the InstanceUID: 20 + 6 = 26
    // bytes of value.
    EXPECT_EQ(hex("3c 0a 00 10") + uid(50) + hex("ff 01 00 02 ab cd"), group.value);
}

TEST(Serialization, ADarkParsedGroupIsLeftOutWithoutDarkSetsInEveryOrder)
{
    // Not written as an empty shell (its key and a length of 0): without
    // dark sets it goes the way of the raw dark sets, also from the sizes.
    for (int order = 0; order <= 6; ++order)
    {
        // A new model for each order, since the orders 3 to 5 rearrange the one they write.
        SCOPED_TRACE(order);
        // The group is reached by a strong reference of the tree.
        Model model;
        model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)));
        // The group stands in for essence container data, so that the orders following references
        // come across it and have to skip it there, not just among the sets left over.
        model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2,
                  prop(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references({3})) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::essenceContainerData(), references({50})));
        // Needed by the orders 3 to 5, which refuse a content storage without packages.
        model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), 3);
        model.addKey(groupKey(), 50, item(hex("ff 01"), hex("ab cd")));
        model.addRaw(rawKey(), hex("01 02 aa 05 01 02 03 04 05"), 2);
        unsigned long long const size = model.metadata->serializedSize(false, true);
        Bytes const bytes = serialized(*model.metadata, false, static_cast<PM::SerializationOrder>(order), true);
        EXPECT_EQ(size, bytes.size());
        for (Packet const& packet : packets(bytes))
        {
            EXPECT_NE(keyBytes(groupKey()), packet.key);
            EXPECT_NE(keyBytes(rawKey()), packet.key);
        }
        // Sorted because the place of a set differs from order to order; what counts here is which
        // sets are written.
        std::vector<int> without = writtenOrder(bytes);
        std::sort(without.begin(), without.end());
        EXPECT_EQ((std::vector<int>{1, 2, 3}), without);
        std::vector<int> with = writtenOrder(serialized(*model.metadata, true, static_cast<PM::SerializationOrder>(order), true));
        std::sort(with.begin(), with.end());
        // The raw set gives -1: read as items, its first four bytes announce a length of hex aa05,
        // which leaves the value at once without an InstanceUID having been met.
        EXPECT_EQ((std::vector<int>{-1, 1, 2, 3, 50}), with) << "with dark sets, the group and the raw set";
    }
}

TEST(Serialization, TreeOrdersFollowStrongReferencesThenUnreachedSetsByKey)
{
    Model model;
    tree(model);
    // Each set is followed by everything below it before its next sibling comes: 3 brings 4 and
    // 104 along before 5 has its turn. The two sets that no reference reaches follow at the end.
    std::vector<int> const depthFirst{1, 2, 3, 4, 104, 5, 6, 106, 8, 9, 77, 78};
    // The children of a set are written together, then each child's own branch in turn. That is
    // not a walk level by level: 104, below 4, comes before 6, which lies one level higher.
    std::vector<int> const siblingsFirst{1, 2, 9, 3, 5, 8, 4, 104, 6, 106, 77, 78};
    std::vector<Md::MetadataSet const*> list;
    // The result is the number of sets that no reference reached, here 77 and 78. The last
    // argument chooses between depth first (true) and siblings first (false).
    EXPECT_EQ(2u, model.metadata->calculateSerializationOrder(list, false, true));
    EXPECT_EQ(depthFirst, orderOf(list));
    list.clear();
    EXPECT_EQ(2u, model.metadata->calculateSerializationOrder(list, false, false));
    EXPECT_EQ(siblingsFirst, orderOf(list));
    EXPECT_EQ(depthFirst, writtenOrder(serialized(*model.metadata, false, PM::SERIALIZATIONORDER_DEPTH_FIRST, true)));
    EXPECT_EQ(siblingsFirst,
              writtenOrder(serialized(*model.metadata, false, PM::SERIALIZATIONORDER_SIBLINGS_FIRST, true)));
}

TEST(Serialization, StrongReferenceToNoSetIsPassedOver)
{
    Model model;
    // The dangling reference stands before the good one, so the walk has to go on past it for 9 to
    // be written.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::identificationList(), references({42, 9})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2);
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::identification(), 9);
    EXPECT_EQ((std::vector<int>{1, 2, 9}),
              writtenOrder(serialized(*model.metadata, false, PM::SERIALIZATIONORDER_DEPTH_FIRST, true)));
}

TEST(Serialization, AChainOfAHundredThousandSetsIsWalkedWithoutRecursion)
{
    // A walk that called itself for each set would need as many stack frames as there are sets in
    // the chain.
    unsigned int const n = 100000;
    Model model;
    // Sequences whose one component is the next sequence: the model does not
    // check reference targets on loading, so the chain is as deep as it is
    // long.
    auto id = [](unsigned int i) {
        // uid(n) has room for one byte of n, too little here, so the last four bytes hold i with
        // the highest byte first: 100000 ends in 00 01 86 a0.
        Bytes bytes(16, 0);
        bytes[0] = 0xb0;
        for (int b = 0; b < 4; ++b)
            bytes[15 - b] = static_cast<unsigned char>(i >> (8 * b));
        return bytes;
    };
    // The content storage reference names a sequence, which is enough for the walk, as it goes by
    // the InstanceUID.
    loadSet(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), item(hex("3c 0a"), id(0)) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), id(1)));
    for (unsigned int i = 1; i <= n; ++i)
    {
        Bytes items = item(hex("3c 0a"), id(i));
        // The last sequence gets no reference, which ends the chain. The others hold an array of
        // one reference of 16 bytes.
        if (i < n)
            items = items + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents(), hex("00 00 00 01 00 00 00 10") + id(i + 1));
        loadSet(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), items);
    }
    for (bool depthFirst : {true, false})
    {
        std::vector<Md::MetadataSet const*> list;
        // Both walks must give the same list, since each set has one child at most, and nothing
        // may be left over.
        EXPECT_EQ(0u, model.metadata->calculateSerializationOrder(list, false, depthFirst));
        // Stops the test if sets are missing, because the loop below reaches up to list[n].
        ASSERT_EQ(n + 1, list.size());
        // Gathered in one flag, so that a broken chain gives one failure and not a hundred
        // thousand.
        bool chained = true;
        for (unsigned int i = 0; i <= n; ++i)
            chained = chained && Bytes(list[i]->instanceUID()->rawBuffer(), list[i]->instanceUID()->rawBuffer() + 16) == id(i);
        EXPECT_TRUE(chained);
    }
    unsigned long long const size = model.metadata->serializedSize(false, true);
    EXPECT_EQ(size, serialized(*model.metadata, false, PM::SERIALIZATIONORDER_DEPTH_FIRST, true).size());
    EXPECT_EQ(size, serialized(*model.metadata, false, PM::SERIALIZATIONORDER_SIBLINGS_FIRST, true).size());
}

/// Material package 3 listed after source package 5; the material package's
/// tracks: picture 4, sound 6, timecode 7.
void unordered(Model& model)
{
    // Both lists are in the wrong order for the rearranging orders: the material package comes
    // last in the packages, and the timecode track last among its tracks.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references({5, 3})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), 3, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), references({4, 6, 7})));
    // Its single track is a timecode track already in front, so this list must come out as it went
    // in.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage(), 5, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), references({8})));
    addTrack(model, 4, 1, DD::DataDefinitionULs::picture());
    addTrack(model, 6, 2, DD::DataDefinitionULs::audio());
    addTrack(model, 7, 3, DD::DataDefinitionULs::timecode12MActive());
    addTrack(model, 8, 1, DD::DataDefinitionULs::timecode309M());
}

TEST(Serialization, MaterialPackageFirstRearrangesTheModelAndWritesItDepthFirst)
{
    Model model;
    unordered(model);
    // The rearrangement is made in the model itself and remains there after the write, so the
    // references are checked as well as the bytes.
    Bytes const bytes = serialized(*model.metadata, false, PM::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST, true);
    EXPECT_EQ((std::vector<int>{3, 5}), targetsOf(*model.set(2), Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
    // The timecode track moves to the front, and picture and sound keep their order behind it.
    EXPECT_EQ((std::vector<int>{7, 4, 6}), targetsOf(*model.set(3), Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()));
    EXPECT_EQ((std::vector<int>{8}), targetsOf(*model.set(5), Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()));
    // A depth first walk over the new lists: the material package with all its tracks and
    // sequences, then the source package.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 7, 107, 4, 104, 6, 106, 5, 8, 108}), writtenOrder(bytes));

    // The typed classes see the same model.
    DD::Preface const* preface = dynamic_cast<DD::Preface const*>(model.set(1));
    ASSERT_NE(nullptr, preface);
    DD::ContentStorage const* storage = preface->contentStorage();
    ASSERT_NE(nullptr, storage);
    ASSERT_EQ(2u, storage->packagesCount());
    // package(0) and track(0) are resolved through the references, so they show the new order
    // without a reload.
    EXPECT_NE(nullptr, dynamic_cast<DD::MaterialPackage const*>(storage->package(0)));
    ASSERT_EQ(3u, storage->package(0)->tracksCount());
    EXPECT_TRUE(DD::isTimeCodeTrack(storage->package(0)->track(0)));
    EXPECT_FALSE(DD::isTimeCodeTrack(storage->package(0)->track(1)));
}

TEST(Serialization, RearrangingKeepsEntriesThatResolveToNoSet)
{
    Model model;
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)));
    // 42 here and 43 among the tracks name no set. Rearranging moves 3 to the front of {5, 42, 3}
    // and keeps the others in sequence, which gives {3, 5, 42}; dropping the entry would change
    // the file's data.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references({5, 42, 3})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), 3, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), references({4, 43, 7})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage(), 5);
    addTrack(model, 4, 1, DD::DataDefinitionULs::picture());
    addTrack(model, 7, 3, DD::DataDefinitionULs::timecode12MInactive());
    // The second order meets a model that is already arranged and must leave the lists as they
    // are.
    for (PM::SerializationOrder order : {PM::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST, PM::SERIALIZATIONORDER_DECODER_TEST})
    {
        // Asked before the rearrangement: moving entries must not change the size, so it has to
        // match what is written afterwards.
        unsigned long long const size = model.metadata->serializedSize(false, true);
        EXPECT_EQ(size, serialized(*model.metadata, false, order, true).size());
        EXPECT_EQ((std::vector<int>{3, 5, 42}), targetsOf(*model.set(2), Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
        EXPECT_EQ((std::vector<int>{7, 4, 43}), targetsOf(*model.set(3), Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()));
    }
}

/// Refuses every change of a package's Tracks.
class TracksRefused : public RecordingListener
{
public:
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* meta, Md::Element& element,
                        K::Types::Collection const& oldValue, K::Types::Collection const& newValue) override
    {
        // Recorded before the exception is thrown, so the refused change appears among the events
        // too.
        RecordingListener::updatedElement(set, meta, element, oldValue, newValue);
        // meta may be null, so it is tested before its label is read.
        if (meta != nullptr && meta->universalLabel() == Kavrel::Metadata::Structural::StructuralMetadataULs::tracks())
            throw K::Exceptions::InvalidChange(L"refused", __FILE__, __LINE__);
    }
};

TEST(Serialization, ARefusedRearrangementLeavesTheModelAsItWasAndWritesNothing)
{
    Model model;
    unordered(model);
    SharedPtr<TracksRefused> listener(new TracksRefused());
    model.metadata->addMetadataListener(listener, false);
    // The model is shared by the three orders, so each one also depends on the one before it
    // having put everything back. The first three events, checked after the loop, come from the
    // first order.
    for (PM::SerializationOrder order : {PM::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST, PM::SERIALIZATIONORDER_DECODER_TEST,
                                         PM::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST})
    {
        ByteFixtures::ByteSink sink;
        EXPECT_THROW(model.metadata->serialize(sink, false, order, true), K::Exceptions::InvalidChange);
        // The primer is missing as well: the rearrangement runs before the first byte is written.
        EXPECT_TRUE(sink.bytes().empty());
        // The packages had already been changed when the tracks were refused, so finding the old
        // order here means that the change was taken back.
        EXPECT_EQ((std::vector<int>{5, 3}), targetsOf(*model.set(2), Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
        EXPECT_EQ((std::vector<int>{4, 6, 7}), targetsOf(*model.set(3), Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()));
    }
    // Packages went over, tracks were refused, packages came back.
    EXPECT_EQ((std::vector<std::string>{"updated:Packages", "updated:PackageTracks", "updated:Packages"}),
              std::vector<std::string>(listener->events.begin(), listener->events.begin() + 3));
}

TEST(Serialization, DecoderTestOrdersReverseTheStructuralAndTheOtherSets)
{
    Model model;
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references({3})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), 3);
    // Both are outside the structural keys and no reference reaches them, so they follow the tree
    // by key, 61 before 62.
    model.addKey(groupKey(), 61);
    model.addKey(experimentalKey(), 62);
    std::vector<Md::MetadataSet const*> list;
    model.metadata->calculateSerializationOrder(list, true, true);
    ASSERT_EQ((std::vector<int>{1, 2, 3, 61, 62}), orderOf(list));
    // The Preface keeps its place, and the two parts are reversed separately: 2, 3 becomes 3, 2
    // and 61, 62 becomes 62, 61.
    EXPECT_EQ((std::vector<int>{1, 3, 2, 62, 61}),
              writtenOrder(serialized(*model.metadata, true, PM::SERIALIZATIONORDER_DECODER_TEST, true)));
    // The experimental set goes to the very front, even before the Preface; the rest is in the
    // order of the plain decoder test.
    EXPECT_EQ((std::vector<int>{62, 1, 3, 2, 61}),
              writtenOrder(serialized(*model.metadata, true, PM::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST, true)));
    // Without dark sets the groups are not written at all.
    EXPECT_EQ((std::vector<int>{1, 3, 2}),
              writtenOrder(serialized(*model.metadata, false, PM::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST, true)));
}

/// Reverses the list, or leaves a null entry in it.
class Reverser : public K::Metadata::Listeners::MetadataCustomSerializationListener
{
public:
    void sortMetadataSets(std::vector<SharedPtr<Md::GenericMetadataSet>>& sets) override
    {
        // Counted before a null entry is added, so it is the number of sets handed over.
        seen = sets.size();
        std::reverse(sets.begin(), sets.end());
        // Goes in behind the first entry, so the list must hold at least one set.
        if (addNull)
            sets.insert(sets.begin() + 1, SharedPtr<Md::GenericMetadataSet>());
    }
    std::size_t seen = 0;
    bool addNull = false;
};

TEST(Serialization, CustomOrderIsTheListenersAfterThePreface)
{
    Model model;
    treeWithDarkSets(model);
    // The order of the metadata without its Preface: 12 sets, the dark group among them.
    std::vector<int> byKey;
    for (PM::const_iterator it = model.metadata->begin(); it != model.metadata->end(); ++it)
        if (it->second->instanceUID()->rawBuffer()[1] != 1)
            byKey.push_back(it->second->instanceUID()->rawBuffer()[1]);

    std::vector<int> expected{1};
    expected.insert(expected.end(), byKey.begin(), byKey.end());
    // The raw set, which has no InstanceUID.
    expected.push_back(-1);
    Bytes bytes = serialized(*model.metadata, true, PM::SERIALIZATIONORDER_CUSTOM, true);
    EXPECT_EQ(expected, writtenOrder(bytes)) << "without a listener: by key, dark sets last";
    EXPECT_EQ(model.metadata->serializedSize(true, true), bytes.size());

    SharedPtr<Reverser> reverser(new Reverser());
    model.metadata->setMetadataCustomSerializationListener(reverser);
    expected.assign(1, 1);
    // The listener gets the raw set as the last entry, so reversing brings it to the front, right
    // after the Preface.
    expected.push_back(-1);
    expected.insert(expected.end(), byKey.rbegin(), byKey.rend());
    EXPECT_EQ(expected, writtenOrder(serialized(*model.metadata, true, PM::SERIALIZATIONORDER_CUSTOM, true)));
    // The Preface is not handed to the listener: 12 filed sets and the raw set make 13. Without
    // dark sets the group and the raw set are gone, which leaves 11.
    EXPECT_EQ(byKey.size() + 1, reverser->seen);
    serialized(*model.metadata, false, PM::SERIALIZATIONORDER_CUSTOM, true);
    EXPECT_EQ(byKey.size() - 1, reverser->seen) << "no group and no raw set without dark";

    reverser->addNull = true;
    ByteFixtures::ByteSink sink;
    BYTE_FIXTURES_EXPECT_THROW(model.metadata->serialize(sink, true, PM::SERIALIZATIONORDER_CUSTOM, true),
                               K::Exceptions::Assertion, "px_ != 0", );
    // The null entry is found during the write, not beforehand, so the sink keeps what came before
    // it: the primer, the Preface and the raw set that the reversed list begins with.
    EXPECT_EQ(std::vector<int>({1, -1}), writtenOrder(sink.bytes())) << "writing stops at the null entry";
}

// ------------------------------------------------------------------ errors

TEST(Serialization, AnOrderAboveSixIsRefusedBeforeAnyByte)
{
    Model model;
    tree(model);
    ByteFixtures::ByteSink sink;
    // The orders run from 0 to 6. The value is checked before the primer is written, so the sink
    // stays empty.
    BYTE_FIXTURES_EXPECT_THROW(model.metadata->serialize(sink, false, static_cast<PM::SerializationOrder>(7), true),
                               K::Exceptions::Assertion, "SerializationOrder not handled.", );
    EXPECT_TRUE(sink.bytes().empty());
}

TEST(Serialization, DuplicateInstanceUIDsAreRefusedBeforeAnyByte)
{
    Model model;
    tree(model);
    // The same InstanceUID as the identification set of the tree, but under another key, so the
    // clash is between sets of different classes.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip(), 9);
    std::string const text = "The " +
                             std::string("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.30.00") +
                             " metadataSet has an instance UID, ";
    std::wstring const uidText = uuid(9).toString(K::Types::STRING_REPRESENTATION_DEFAULT);
    // All seven orders have to refuse, also those that follow no references.
    for (int order = 0; order <= 6; ++order)
    {
        SCOPED_TRACE(order);
        ByteFixtures::ByteSink sink;
        std::wstring const message = ByteFixtures::messageOf<K::Exceptions::InvalidFormat>(
            [&] { model.metadata->serialize(sink, false, static_cast<PM::SerializationOrder>(order), true); });
        // The key in the message is that of the identification, although the source clip was the
        // set added later.
        EXPECT_EQ(ByteFixtures::widen(text) + uidText + L", already defined!", message);
        EXPECT_TRUE(sink.bytes().empty());
    }
    EXPECT_EQ((std::vector<int>{3, 5}), targetsOf(*model.set(2), Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
}

TEST(Serialization, MissingOrDoublePrefaceIsRefused)
{
    Model none;
    none.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2);
    Model two;
    two.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1);
    two.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 3);
    for (int order = 0; order <= 6; ++order)
    {
        SCOPED_TRACE(order);
        PM::SerializationOrder const o = static_cast<PM::SerializationOrder>(order);
        ByteFixtures::ByteSink sink;
        // The key order and the custom order write the primer first and look for the Preface
        // afterwards, so their failure leaves the primer in the sink. The other orders need the
        // Preface to begin with and fail with a different exception.
        if (order == 0 || order == 6)
        {
            BYTE_FIXTURES_EXPECT_THROW(none.metadata->serialize(sink, false, o, true), K::Exceptions::InvalidStructure,
                                       "Preface not found in PartitionMetadata", );
            // writtenOrder() leaves out the primer, so this list is empty although the sink is
            // not. Both checks come before the next write, which uses the same sink.
            EXPECT_EQ(std::vector<int>(), writtenOrder(sink.bytes())) << "the primer only";
            EXPECT_FALSE(sink.bytes().empty());
            BYTE_FIXTURES_EXPECT_THROW(two.metadata->serialize(sink, false, o, true), K::Exceptions::InvalidStructure,
                                       "More than one Preface found in PartitionMetadata", );
        }
        else
        {
            BYTE_FIXTURES_EXPECT_THROW(none.metadata->serialize(sink, false, o, true), K::Exceptions::NotFound,
                                       "Didn't find MetadataSet with specified key.", );
        }
    }
}

TEST(Serialization, ASetReachedTwiceIsRefusedAsCircular)
{
    Model model;
    // Set 2 is named twice by the same Preface, as content storage and as identification. There is
    // no loop, but the set would be written twice, which is refused with the same message.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::identificationList(), references({2})));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2);
    std::wstring const expected =
        L"Circular reference for this instanceUID: " + uuid(2).toString(K::Types::STRING_REPRESENTATION_DEFAULT);
    for (PM::SerializationOrder order : {PM::SERIALIZATIONORDER_DEPTH_FIRST, PM::SERIALIZATIONORDER_SIBLINGS_FIRST})
    {
        ByteFixtures::ByteSink sink;
        EXPECT_EQ(expected, ByteFixtures::messageOf<K::Exceptions::InvalidFormat>(
                                [&] { model.metadata->serialize(sink, false, order, true); }));
        // This speaks of sets only, since writtenOrder() passes over a primer.
        EXPECT_EQ(std::vector<int>(), writtenOrder(sink.bytes())) << "no set written";
    }
    // A true loop as well.
    Model loop;
    loop.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)));
    // The package list leads back to the Preface, so a walk that did not remember the sets it has
    // met would not end.
    loop.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references({1})));
    std::vector<Md::MetadataSet const*> list;
    EXPECT_THROW(loop.metadata->calculateSerializationOrder(list, false, true), K::Exceptions::InvalidFormat);
}

TEST(Serialization, ASetAnsweringToTwoInstanceUIDsIsReachedOnce)
{
    // A group whose two InstanceUID items both reach the index: references
    // to each reach the same set, which is not written twice.
    Model model;
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::identificationList(), references({51, 52})));
    // Loaded directly and not through the model, whose add functions put a single InstanceUID in
    // front of the items.
    model.metadata->load(PacketOver(groupKey(), instanceUIDItem(51) + instanceUIDItem(52)).packet());
    ASSERT_EQ(model.set(51), model.set(52));
    // The message names 52: the first reference, 51, reaches the set, and the second one then
    // meets a set already taken.
    std::wstring const expected =
        L"Circular reference for this instanceUID: " + uuid(52).toString(K::Types::STRING_REPRESENTATION_DEFAULT);
    ByteFixtures::ByteSink sink;
    EXPECT_EQ(expected, ByteFixtures::messageOf<K::Exceptions::InvalidFormat>(
                            [&] { model.metadata->serialize(sink, true, PM::SERIALIZATIONORDER_DEPTH_FIRST, true); }));
    EXPECT_EQ(std::vector<int>(), writtenOrder(sink.bytes()));
}

TEST(Serialization, RearrangingOrdersNeedAContentStorageWithPackages)
{
    Model noStorage;
    noStorage.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1);
    Model noPackages;
    // The content storage exists here but lists no packages, which is a case of its own with its
    // own message.
    noPackages.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(2)));
    noPackages.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 2);
    // The three orders that rearrange packages and tracks. The other orders have no such need; the
    // key order writes a Preface alone.
    for (int order = 3; order <= 5; ++order)
    {
        PM::SerializationOrder const o = static_cast<PM::SerializationOrder>(order);
        ByteFixtures::ByteSink sink;
        BYTE_FIXTURES_EXPECT_THROW(noStorage.metadata->serialize(sink, false, o, true), K::Exceptions::InvalidFormat,
                                   "contentStorage != 0: No ContentStorage", );
        BYTE_FIXTURES_EXPECT_THROW(noPackages.metadata->serialize(sink, false, o, true), K::Exceptions::InvalidFormat,
                                   "contentStorage -> packagesCount () > 0: No ContentStorage packages", );
        // Both refusals come before the primer, so one sink serves for the two writes.
        EXPECT_TRUE(sink.bytes().empty());
    }
}

// ------------------------------------------------------- round trip, helpers

TEST(Serialization, WrittenHeaderLoadsBackWithTheSameSetsAndBytes)
{
    for (PM::SerializationOrder order : TREE_ORDERS)
    {
        SCOPED_TRACE(order);
        // Built anew in each round, as some of the orders may rearrange it while writing.
        Model model;
        treeWithDarkSets(model);
        // Puts a fill item between the primer and the Preface, which reload() has to pass over.
        model.metadata->alignPreface(512, 4);
        Bytes const bytes = serialized(*model.metadata, true, order, true);
        std::unique_ptr<PM> again = reload(bytes);
        // Guards against a raw set that is lost or loaded as a filed set; the comparison of
        // contents further down does not see raw sets.
        ASSERT_EQ(1, std::distance(again->darkBegin(), again->darkEnd()));
        EXPECT_EQ(rawSetBytes(), packets(bytes).back().key + hex("81 09 01 02 aa 05 01 02 03 04 05"));
        // Sets of one key come back in the order written: compared by key
        // and InstanceUID.
        auto contents = [](PM const& metadata) {
            std::map<std::pair<Bytes, Bytes>, Bytes> sets;
            for (PM::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
            {
                // Hides the function uid() inside this loop. Each filed set of this model has an
                // InstanceUID, so the pointer can be followed without a test.
                Bytes const uid(it->second->instanceUID()->rawBuffer(), it->second->instanceUID()->rawBuffer() + 16);
                // Each set is written with the dictionary of its own metadata. The reloaded one
                // has the primer from the file, so generated tags agree as well and the bytes can
                // be compared directly.
                sets[std::make_pair(keyBytes(it->first), uid)] =
                    written(*it->second, metadata.partitionDictionary(), true);
            }
            return sets;
        };
        // The map would merge two sets with the same key and InstanceUID, so the number of sets is
        // compared first.
        EXPECT_EQ(model.metadata->size(), again->size());
        EXPECT_EQ(contents(*model.metadata), contents(*again));
    }
}

TEST(Serialization, AnItemUnderADynamicTagNoPrimerExplainsKeepsItsTagToItself)
{
    // The Preface's ApplicationPlugInObjects and IsRIPPresent have no static
    // tag: written with a primer, they get dynamic tags, which must pass over
    // the 80.00 that the unknown item is written back under.
    Model model;
    // The tag is one from the range for generated tags, and no primer entry explains it, so the
    // item is kept as unknown with its two bytes.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 1, item(hex("80 00"), hex("ab cd")));
    Md::PartitionDictionary& dictionary = model.metadata->partitionDictionary();
    model.metadata->generateLocalTags();
    EXPECT_EQ(nullptr, dictionary.primer().find(tagOf(hex("80 00"))));
    // If a property were given 80.00, the reloaded header would take the unknown item's ab cd for
    // a value of that property.
    EXPECT_NE(tagOf(hex("80 00")), *dictionary.find(Kavrel::Metadata::Structural::StructuralMetadataULs::applicationPlugInBatch()));

    Bytes const bytes = serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, true);
    std::unique_ptr<PM> again = reload(bytes);
    EXPECT_EQ(HeaderMetadataContents::of(*model.metadata), HeaderMetadataContents::of(*again));
    // The Preface is the only set in this model, so it is the first one.
    Md::MetadataSet const& preface = *again->begin()->second;
    ASSERT_EQ(1u, preface.invalidSize());
    ASSERT_NE(nullptr, unknownOf(invalidAt(preface, 0)));
    // The tag has come back unchanged, and the item is still unknown and has not been attached to
    // a property.
    EXPECT_EQ(tagOf(hex("80 00")), unknownOf(invalidAt(preface, 0))->localTag());
}

TEST(TimecodeTracks, TimecodeDataDefinitionsAreTheThreeTimecodeLabels)
{
    EXPECT_TRUE(DD::isTimecodeDataDefinition(DD::DataDefinitionULs::timecode12MInactive()));
    EXPECT_TRUE(DD::isTimecodeDataDefinition(DD::DataDefinitionULs::timecode12MActive()));
    EXPECT_TRUE(DD::isTimecodeDataDefinition(DD::DataDefinitionULs::timecode309M()));
    // The labels are listed by address, because an initializer list cannot hold references. The
    // null label is included, so a missing definition must not pass for timecode either.
    for (K::Types::UniversalLabel const* label :
         {&DD::DataDefinitionULs::picture(), &DD::DataDefinitionULs::audio(), &DD::DataDefinitionULs::data(),
          &DD::DataDefinitionULs::descriptiveMetadata(), &Md::MetadataULs::null()})
        EXPECT_FALSE(DD::isTimecodeDataDefinition(*label));
}

TEST(TimecodeTracks, ATrackIsATimecodeTrackByItsSequencesDataDefinition)
{
    Model model;
    // Tracks 4 and 6 differ in the data definition of their sequences; the sets after them each
    // break the path from track to definition at another point.
    addTrack(model, 4, 1, DD::DataDefinitionULs::timecode12MActive());
    addTrack(model, 6, 2, DD::DataDefinitionULs::audio());
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), 7, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), uid(42)));                  // resolves to nothing
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), 8);                                              // no sequence
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), 9, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), uid(10)));                  // a sequence without definition
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), 10);
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), 11, prop(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), uid(12)));                 // a component, not a sequence
    // The component has a timecode definition itself, yet track 11 does not count: the definition
    // must come from a sequence.
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::timecodeComponent(), 12,
              prop(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), labelBytes(DD::DataDefinitionULs::timecode12MActive())));
    EXPECT_TRUE(DD::isTimeCodeTrackSet(*model.set(4)));
    for (unsigned char n : {6, 7, 8, 9, 11})
        EXPECT_FALSE(DD::isTimeCodeTrackSet(*model.set(n))) << int(n);
    // 104 is the sequence of track 4. It is missing from the loop below, because it is no track
    // and the cast there would give null.
    EXPECT_FALSE(DD::isTimeCodeTrackSet(*model.set(104))) << "a set without a Sequence property";
    // The writer moves first exactly the tracks the package helpers call
    // timecode tracks.
    for (unsigned char n : {4, 6, 7, 8, 9, 11})
        EXPECT_EQ(DD::isTimeCodeTrack(dynamic_cast<DD::Track const*>(model.set(n))),
                  DD::isTimeCodeTrackSet(*model.set(n)))
            << int(n);
}

namespace
{

/// Asks every set it hears of for its size while the change is being told,
/// before the element has made it.
class SizeAsker : public Kavrel::Metadata::Listeners::NullMetadataListener
{
public:
    // This and the overrides below cover adding, changing a single value, changing a collection
    // and removing, so that each change made in the test leads to a question at the worst moment.
    void addedElement(Md::MetadataSet& set, K::MetaMetadata::MetaElement const*, Md::Element&,
                      K::Types::BaseType const&) override
    {
        ask(set);
    }
    void updatedElement(Md::MetadataSet& set, K::MetaMetadata::MetaElement const*, Md::Element&,
                        K::Types::SimpleDataType const&, K::Types::SimpleDataType const&) override
    {
        ask(set);
    }
    void updatedElementCollection(Md::MetadataSet& set, K::MetaMetadata::MetaElement const*, Md::Element&,
                                  K::Types::Collection const&, unsigned int, K::Types::BaseType const*) override
    {
        ask(set);
    }
    void removedElement(Md::MetadataSet& set, K::MetaMetadata::MetaElement const*, Md::Element&,
                        K::Types::BaseType const&) override
    {
        ask(set);
    }

private:
    // The sizes are thrown away; asking is the point. A set that remembered the size worked out
    // here would keep the one from before the change.
    static void ask(Md::MetadataSet& set)
    {
        // Asked with and without dark items, as these are two different sizes.
        set.serializedSize(true);
        set.serializedSize(false);
    }
};

} // namespace

// A set's size asked before a change, and during it by a listener, is the
// size of what it then writes.
TEST(Serialization, ASetsSizeFollowsEveryChangeOfItsElements)
{
    Model model;
    tree(model);
    // Added after the tree has been loaded, so the listener hears just the changes made below.
    model.metadata->addMetadataListener(SharedPtr<Md::PartitionMetadataListener>(new SizeAsker()), false);
    Md::MetadataSet& track = *model.set(4);
    Md::MetadataSet& storage = *model.set(2);
    // Takes over the pointer. A null value empties the element, which the second argument of set()
    // has to allow.
    auto setValue = [](Md::MetadataSet& set, P property, K::Types::SimpleDataType* value) {
        dynamic_cast<Md::SimpleElement&>(*set.find(property))
            .set(std::unique_ptr<K::Types::SimpleDataType>(value), value == nullptr);
    };
    // Looks the element up on each call, so no reference to it is held from one change to the
    // next.
    auto packages = [&storage]() -> Md::CollectionReferenceElement& {
        return dynamic_cast<Md::CollectionReferenceElement&>(*storage.find(K::Metadata::Structural::StructuralMetadataULs::packages()));
    };
    struct Change
    {
        char const* what;
        // A reference into the model, so the size asked for belongs to the set that is changed.
        Md::MetadataSet& set;
        std::function<void()> make;
    };
    // Run in this order on one model, each change building on the ones before: the track number
    // has to be set before it can be emptied. Appending 5 to the packages {3, 5} gives {3, 5, 5},
    // and removing entry 0 leaves {5, 5}.
    Change const changes[] = {
        {"a value where there was none", track, [&] { setValue(track, K::Metadata::Structural::StructuralMetadataULs::trackNumber(), new K::Types::UInt32(7)); }},
        {"a longer value", track, [&] { setValue(track, K::Metadata::Structural::StructuralMetadataULs::trackName(), new K::Types::UTF16String(L"a name")); }},
        {"a value emptied", track, [&] { setValue(track, K::Metadata::Structural::StructuralMetadataULs::trackNumber(), nullptr); }},
        {"an item appended", storage, [&] { packages().append(model.set(5)); }},
        {"an item removed", storage, [&] { packages().remove(0); }},
    };
    for (Change const& change : changes)
    {
        // Gives the set a chance to remember a size before the change, so that the check also
        // covers one kept from here.
        change.set.serializedSize(true);
        change.make();
        for (bool const dark : {false, true})
        {
            // A new sink for each write, since its size counts everything written to it.
            K::DataIO::Memory::MemoryDataSink sink;
            change.set.serialize(sink, model.metadata->partitionDictionary(), dark);
            EXPECT_EQ(sink.serializedSize(), change.set.serializedSize(dark)) << change.what;
        }
    }
    // The whole header must agree too. The key order is used because package 5 is now listed
    // twice, and an order that follows references refuses a set it reaches a second time.
    EXPECT_EQ(model.metadata->serializedSize(true, true),
              serialized(*model.metadata, true, PM::SERIALIZATIONORDER_KEY, true).size());
}
