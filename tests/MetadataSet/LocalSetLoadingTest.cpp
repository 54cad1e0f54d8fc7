/*
 * Checks how a metadata set is read from the bytes of a local set and written back. An item is
 * resolved from its tag through the primer to a label, then through the dictionary to a property
 * of the class, and its bytes are decoded by the type of that property. Items that cannot be
 * placed or decoded are kept as invalid elements, so that writing with them loses nothing. A value
 * whose tags and lengths cannot be walked is refused before the set changes. The last tests put an
 * owner on the set and follow what it hears during a load.
 */
#include <Kavrel/Exceptions/InvalidElementLength.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/Exceptions/InvalidMetadataSet.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "LocalSetFixtures.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace LocalSetFixtures;
using ByteFixtures::operator+;
using ByteFixtures::carried;
using ByteFixtures::messageOf;

namespace
{

// The class used in nearly all the tests. Its items carry 2-byte tags and 2-byte lengths.
KLV::Key const sequenceKey = Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence();

// A sequence, hand-coded with 2-byte tags and lengths, its items out of
// label order: Duration 100, StructuralComponents (one strong reference),
// InstanceUID, DataDefinition (sound).
Bytes const durationItem = hex("02 02 00 08  00 00 00 00 00 00 00 64");
// The length 0x18 is 24: a 4-byte count of 1, a 4-byte item size of 16, and the 16 bytes of the
// reference.
Bytes const componentsItem =
    hex("10 01 00 18  00 00 00 01 00 00 00 10  aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa aa");
Bytes const instanceItem = hex("3c 0a 00 10  11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20");
Bytes const definitionItem = hex("02 01 00 10  06 0e 2b 34 04 01 01 01 01 03 02 02 01 00 00 00");
// The sizes are 12 + 28 + 20 + 20 = 80 bytes, which is the 0x50 expected in the written length.
Bytes const sequenceValue = durationItem + componentsItem + instanceItem + definitionItem;

TEST(LocalSetLoading, ASetLoadsAndIsWrittenBackInLabelOrderWithItsBERWidth)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, sequenceValue, *dictionary, true, 4);
    EXPECT_EQ(0u, set->invalidSize());
    EXPECT_EQ(4, set->berLength());
    ASSERT_NE(nullptr, set->instanceUID());
    EXPECT_EQ(hex("11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20"), valueOf(*set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID())));
    EXPECT_EQ(hex("00 00 00 00 00 00 00 64"), valueOf(*set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())));

    // A width of 4 is written as 83, which announces three length bytes, then 00 00 50. The items
    // come out sorted by label and not in the order they were read.
    Bytes const expected = keyBytes(sequenceKey) + hex("83 00 00 50") + instanceItem + definitionItem +
                           componentsItem + durationItem;
    EXPECT_EQ(expected, written(*set, *dictionary, false));
    // The size covers the key and the length field as well: 16 + 4 + 80 = 100.
    EXPECT_EQ(expected.size(), set->serializedSize(false));
    EXPECT_EQ(expected.size(), set->serializedSize(true));
}

// A loaded set holds one element per property of its class, whether the
// file had an item for it or not, each once, in label order.
TEST(LocalSetLoading, EveryPropertyOfTheClassHasOneElementWhateverTheItemsRead)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    MM::MetaMetadataSet const& sequence = *dictionary->dictionary()->find(sequenceKey);
    std::vector<Types::UniversalLabel> labels;
    for (auto it = sequence.metaAttributesBegin(); it != sequence.metaAttributesEnd(); ++it)
        labels.push_back(it->first);
    // The class must have more properties than an item or two can fill, or the test would say
    // little about those left empty.
    ASSERT_GT(labels.size(), 3u);
    // Nothing, one item and four items must give the same elements and differ only in which of
    // them hold a value.
    for (Bytes const& value : {Bytes(), instanceItem, sequenceValue})
    {
        std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, value, *dictionary, true, 4);
        EXPECT_EQ(labels.size(), set->size());
        // An element asked for by label before the walk is the one the walk gives.
        Md::Element const* duration = set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration());
        std::vector<Types::UniversalLabel> walked;
        for (Md::MetadataSet::ConstElementIterator it = set->begin(); it != set->end(); ++it)
        {
            walked.push_back(it->first);
            EXPECT_EQ(set.get(), &it->second->metadataSet());
            if (it->first == Kavrel::Metadata::Structural::StructuralMetadataULs::duration())
            {
                EXPECT_EQ(duration, it->second);
            }
        }
        EXPECT_EQ(labels, walked);
        // Counted again after the find and the walk, since neither may add an element.
        EXPECT_EQ(labels.size(), set->size());
        EXPECT_EQ(set->serializedSize(true), written(*set, *dictionary, true).size());
    }
}

TEST(LocalSetLoading, TheBERWidthReadIsTheOneWritten)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, instanceItem, *dictionary, true, 1);
    EXPECT_EQ(1, set->berLength());
    // With a width of 1 the length is the single byte 14, hex for the 20 bytes of the item.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("14") + instanceItem, written(*set, *dictionary, false));
    EXPECT_EQ(16u + 1 + 20, set->serializedSize(false));
}

TEST(LocalSetLoading, AnEmptyValueLeavesEveryElementEmpty)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, Bytes(), *dictionary, true, 1);
    for (Md::MetadataSet::ConstElementIterator it = set->begin(); it != set->end(); ++it)
        EXPECT_TRUE(it->second->empty());
    EXPECT_EQ(0u, set->invalidSize());
    // Empty elements are not written at all, not even as items of length 0, so only the key and a
    // zero length remain.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("00"), written(*set, *dictionary, true));
}

TEST(LocalSetLoading, OneByteAndFourByteItemLengthsAreRead)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    struct Case
    {
        // Byte 5 of the key tells how wide the item lengths are: 0x33 gives one byte and 0x73
        // four, against two for 0x53. The tags keep two bytes in both cases.
        unsigned char byte5;
        Bytes item;
    } const cases[] = {
        {0x33, hex("3c 0a 10  11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20")},
        {0x73, hex("3c 0a 00 00 00 10  11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20")},
    };
    for (Case const& c : cases)
    {
        Bytes keyData = keyBytes(sequenceKey);
        keyData[5] = c.byte5;
        KLV::Key const key(keyData.data());
        // The set has no class, so its item ends up among the invalid elements and must be written
        // with withInvalid.
        Md::MetadataSet set(key, nullptr, nullptr);
        PacketOver packet(key, c.item);
        set.load(packet.packet(), *dictionary, true);
        ASSERT_EQ(1u, set.invalidSize()) << int(c.byte5);
        ASSERT_NE(nullptr, set.instanceUID());
        // The item returns with the length width it was read with. The totals are 2 + 1 + 16 = 19
        // and 2 + 4 + 16 = 22 bytes.
        EXPECT_EQ(keyData + hex("83 00 00") + Bytes{static_cast<unsigned char>(c.item.size())} + c.item,
                  written(set, *dictionary, true));
    }
}

// Nothing read is dropped: a set that cannot be read as items is refused
// before it changes, so that its bytes can be kept as they are.
TEST(LocalSetLoading, KeysWithOtherWidthsAreRefusedWithTheValueUnread)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // Values of byte 5 that give no supported pair of tag and length widths. The expression 0x53 ^
    // 0x80 is 0xd3, the usual value with its top bit set.
    for (unsigned char byte5 : {0x13, 0x43, 0x5b, 0x53 ^ 0x80, 0x03})
    {
        Bytes keyData = keyBytes(sequenceKey);
        keyData[5] = byte5;
        KLV::Key const key(keyData.data());
        Md::MetadataSet set(key, nullptr, nullptr);
        PacketOver packet(key, instanceItem, 1);
        EXPECT_EQ(L"Invalid Metadata Set local field length or length field length",
                  messageOf<Exceptions::InvalidMetadataSet>(
                      [&] { set.load(packet.packet(), *dictionary, true); }))
            << int(byte5);
        EXPECT_EQ(0u, packet.position()) << int(byte5);
        EXPECT_EQ(instanceItem.size(), packet.packet().value().remaining());
        // A new set starts with width 4. The packet has width 1, so finding 4 here shows that the
        // refused load did not even take over the width.
        EXPECT_EQ(4, set.berLength());
        EXPECT_EQ(0u, set.invalidSize());
    }
}

TEST(LocalSetLoading, AValueEndingInsideATagOrALengthIsRefusedWholeBeforeAnythingLoads)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    struct Case
    {
        Bytes value;
        // A value cut inside a tag gives the shorter message. One cut before or inside the length
        // gives the longer one.
        wchar_t const* message;
    } const cases[] = {
        {instanceItem + hex("3c"), L"Invalid data size in Value"},
        {instanceItem + hex("3c 0a"), L"Invalid data size in Value to create an element in the metadataSet."},
        {instanceItem + hex("3c 0a 00"), L"Invalid data size in Value to create an element in the metadataSet."},
        {hex("02"), L"Invalid data size in Value"},
    };
    for (Case const& c : cases)
    {
        Md::MetadataSet set(sequenceKey, Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey), nullptr);
        PacketOver packet(sequenceKey, c.value, 1);
        // Written as a try block because two things are checked on the exception: its message and
        // the bytes it carries.
        try
        {
            set.load(packet.packet(), *dictionary, true);
            ADD_FAILURE() << "loaded " << ByteFixtures::toHex(c.value);
        }
        catch (Exceptions::InvalidLength const& fault)
        {
            EXPECT_EQ(std::wstring(c.message), fault.message());
            // The exception carries the whole value, including the sound item at its start, and
            // not just the broken end.
            EXPECT_EQ(c.value, carried(fault));
        }
        // Three of the cases begin with a sound InstanceUID. It must not have been loaded, so the
        // tags and lengths are walked to the end before the first item is decoded.
        EXPECT_EQ(nullptr, set.instanceUID());
        EXPECT_TRUE(set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID())->empty());
        EXPECT_EQ(0u, set.invalidSize());
        EXPECT_EQ(4, set.berLength());
    }
}

TEST(LocalSetLoading, AnItemLongerThanTheSetGetsWhatIsLeft)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // The UUID claims 32 bytes where 16 are left: it loads from those 16.
    Bytes const value = durationItem + hex("3c 0a 00 20  11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20");
    // Unlike a cut tag or length, an item that claims too much is no reason to refuse the set.
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, value, *dictionary);
    ASSERT_NE(nullptr, set->instanceUID());
    EXPECT_EQ(0u, set->invalidSize());
    EXPECT_FALSE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())->empty());
}

TEST(LocalSetLoading, ARepeatedItemLoadsIntoTheSameElementAgain)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    Bytes const value = durationItem + hex("02 02 00 08  00 00 00 00 00 00 00 07");
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, value, *dictionary);
    // The second item replaces the first, so 0x64 becomes 7. The repeat is not kept as an invalid
    // element.
    EXPECT_EQ(hex("00 00 00 00 00 00 00 07"), valueOf(*set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())));
    EXPECT_EQ(0u, set->invalidSize());
}

// Every item that does not fit becomes an invalid element with its reason and
// bytes, is written back with withInvalid, and the items after it load.
TEST(LocalSetLoading, UnresolvedItemsKeepTheirReasonTagAndBytes)
{
    typedef MM::UnknownAttribute U;
    // One row per way an item can fail: the item, the pairs its primer needs, whether resolution
    // is strict, and the reason and bytes expected to be kept.
    struct Case
    {
        char const* what;
        Bytes item;
        // primerWith adds these pairs before the static tags, and a pair for a static tag such as
        // 02 02 is the one that counts.
        std::vector<std::pair<Bytes, Types::UniversalLabel>> primer;
        bool strict;
        U::Reason reason;
        // The item's value without tag and length, kept even where part of it could be read. The
        // collection row announces 2 entries of 16 bytes but has only 4 bytes after its header,
        // and all 12 bytes are kept.
        Bytes kept;
    } const cases[] = {
        {"dynamic tag not in the primer", hex("80 77 00 03 01 02 03"), {}, true, U::REASON_NOT_IN_PRIMER,
         hex("01 02 03")},
        {"label the dictionary lacks", hex("80 01 00 02 09 08"), {{hex("80 01"), strangeLabel(1)}}, true,
         U::REASON_NOT_IN_DICTIONARY, hex("09 08")},
        {"static tag the dictionary lacks", hex("7f 7e 00 01 05"), {}, false, U::REASON_LOCAL_TAG_NOT_FOUND,
         hex("05")},
        {"static tag the dictionary lacks, strictly", hex("7f 7e 00 01 05"), {{hex("7f 7e"), strangeLabel(2)}}, true,
         U::REASON_LOCAL_TAG_NOT_FOUND, hex("05")},
        {"tag 00.00", hex("00 00 00 02 aa bb"), {}, true, U::REASON_INVALID_LOCAL_TAG, hex("aa bb")},
        {"static tag the primer gives an unknown label", hex("02 02 00 02 aa bb"), {{hex("02 02"), strangeLabel(3)}},
         true, U::REASON_LABEL_COLLISION, hex("aa bb")},
        {"10 bytes for a UUID", hex("3c 0a 00 0a 01 02 03 04 05 06 07 08 09 0a"), {}, true, U::REASON_INVALID_VALUE,
         hex("01 02 03 04 05 06 07 08 09 0a")},
        {"a collection whose count does not fit", hex("10 01 00 0c 00 00 00 02 00 00 00 10 aa bb cc dd"), {}, true,
         U::REASON_INVALID_VALUE, hex("00 00 00 02 00 00 00 10 aa bb cc dd")},
        // A JPEG 2000 CodingStyleDefault here, shorter than its type allows:
        // the type refuses it with another error than a short read.
        {"a misplaced value its type refuses", hex("80 10 00 03 01 02 03"),
         {{hex("80 10"), Kavrel::Metadata::Structural::StructuralMetadataULs::codingStyleDefault()}}, true, U::REASON_INVALID_VALUE, hex("01 02 03")},
    };
    for (Case const& c : cases)
    {
        std::unique_ptr<Md::PartitionDictionary> dictionary = partition(c.primer);
        // The sound item follows the bad one, so finding it loaded shows that reading went on from
        // the right place.
        Bytes const value = c.item + definitionItem;
        std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, value, *dictionary, c.strict);
        ASSERT_EQ(1u, set->invalidSize()) << c.what;
        Md::Element const& invalid = invalidAt(*set, 0);
        MM::UnknownAttribute const* attribute = unknownOf(invalid);
        ASSERT_NE(nullptr, attribute) << c.what;
        EXPECT_EQ(c.reason, attribute->reason()) << c.what;
        EXPECT_EQ(tagOf(c.item), attribute->localTag()) << c.what;
        EXPECT_EQ(&*set, &invalid.metadataSet());
        // An unresolved item is held by a simple element whose value is of type Unknown, whatever
        // kind of element the property would have had.
        Md::Visitors::GetElementVisitor<Md::SimpleElement> simple;
        invalid.accept(simple);
        ASSERT_NE(nullptr, simple.get()) << c.what;
        EXPECT_NE(nullptr, dynamic_cast<Types::Unknown const*>(simple.get()->value())) << c.what;
        EXPECT_EQ(c.kept, valueOf(invalid)) << c.what;
        // The item after it loaded normally.
        EXPECT_FALSE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition())->empty()) << c.what;

        // Rebuilds the item from its tag, a 2-byte length and the kept bytes. It matches the item
        // that was read.
        Bytes const item = Bytes(c.item.begin(), c.item.begin() + 2) +
                           Bytes{0x00, static_cast<unsigned char>(c.kept.size())} + c.kept;
        // Valid elements are written first and invalid ones after them, so the two items change
        // places.
        Bytes const body = definitionItem + item;
        EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00") + Bytes{static_cast<unsigned char>(body.size())} + body,
                  written(*set, *dictionary, true))
            << c.what;
        EXPECT_EQ(16u + 4 + body.size(), set->serializedSize(true)) << c.what;
        // Without the invalid elements the size drops by exactly the kept item.
        EXPECT_EQ(16u + 4 + definitionItem.size(), set->serializedSize(false)) << c.what;
    }
}

TEST(LocalSetLoading, AValueThatFailsToDecodeLeavesItsPropertyEmpty)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // The length 0a gives ten bytes where a UUID needs sixteen.
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, hex("3c 0a 00 0a 01 02 03 04 05 06 07 08 09 0a"),
                                                  *dictionary);
    // The property exists because the class has it, but the failed value lives among the invalid
    // elements, so the property itself is empty.
    EXPECT_TRUE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID())->empty());
    // An unknown attribute is no InstanceUID, so the set has none.
    EXPECT_EQ(nullptr, set->instanceUID());
}

TEST(LocalSetLoading, AValueItsTypeRefusesIsKeptAsUndecodableAndTheSetLoads)
{
    // Both properties get dynamic tags here, and the items below use 80 10 and 80 11.
    std::unique_ptr<Md::PartitionDictionary> dictionary =
        partition({{hex("80 10"), Kavrel::Metadata::Structural::StructuralMetadataULs::codingStyleDefault()}, {hex("80 11"), Kavrel::Metadata::Structural::StructuralMetadataULs::csiz()}});
    KLV::Key const descriptorKey = Kavrel::Metadata::Structural::StructuralMetadataKeys::jpeg2000PictureSubDescriptor();
    Bytes const badStyle = hex("80 10 00 04 01 02 03 04"); // at least 10 bytes
    Bytes const csiz = hex("80 11 00 02 00 03");
    std::unique_ptr<Md::MetadataSet> set = loaded(descriptorKey, badStyle + csiz, *dictionary);
    EXPECT_TRUE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::codingStyleDefault())->empty());
    // The failure of the item before it does not keep this one from loading.
    EXPECT_FALSE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::csiz())->empty());
    ASSERT_EQ(1u, set->invalidSize());
    MM::UnknownAttribute const* attribute = unknownOf(invalidAt(*set, 0));
    ASSERT_NE(nullptr, attribute);
    EXPECT_EQ(MM::UnknownAttribute::REASON_INVALID_VALUE, attribute->reason());
    EXPECT_EQ(hex("01 02 03 04"), valueOf(invalidAt(*set, 0)));
    // The valid item is 2 + 2 + 2 = 6 bytes and the kept one 2 + 2 + 4 = 8, together the 0e in the
    // length.
    EXPECT_EQ(keyBytes(descriptorKey) + hex("83 00 00 0e") + csiz + badStyle, written(*set, *dictionary, true));
}

TEST(LocalSetLoading, AnItemOfAnotherClassIsMisplacedAndDecodedByItsType)
{
    // TrackID (48.01) and Tracks (44.03) belong to tracks and packages.
    Types::UniversalLabel const dynamicLabel = Kavrel::Metadata::Structural::StructuralMetadataULs::trackID();
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    Bytes const trackID = hex("48 01 00 04 00 00 00 05");
    Bytes const tracks = hex("44 03 00 18 00 00 00 01 00 00 00 10 bb bb bb bb bb bb bb bb bb bb bb bb bb bb bb bb");
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, trackID + tracks, *dictionary);
    ASSERT_EQ(2u, set->invalidSize());
    // Asking for a label outside the class throws, even though the set holds such an item. A
    // property of the class that merely had no item gives an empty element instead.
    EXPECT_THROW(set->find(dynamicLabel), Exceptions::NotFound);

    // A misplaced item differs from an unknown one in that its meta element is known, so it can be
    // decoded by its real type.
    MM::MisplacedAttribute const* first =
        dynamic_cast<MM::MisplacedAttribute const*>(invalidAt(*set, 0).metaAttribute().get());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), first->metaElement().universalLabel());
    Md::Visitors::GetElementVisitor<Md::SimpleElement> simple;
    invalidAt(*set, 0).accept(simple);
    ASSERT_NE(nullptr, simple.get());
    ASSERT_NE(nullptr, dynamic_cast<Types::UInt32 const*>(simple.get()->value()));

    // The element has the kind that fits the property, here one holding several references, not a
    // simple element with raw bytes.
    Md::Visitors::GetElementVisitor<Md::ArrayReferenceElement> references;
    invalidAt(*set, 1).accept(references);
    ASSERT_NE(nullptr, references.get());
    EXPECT_EQ(1u, references.get()->size());

    // Invalid elements keep the order they were read in: 8 bytes for the first and 28 for the
    // second make 36, or 0x24.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00 24") + trackID + tracks, written(*set, *dictionary, true));
}

TEST(LocalSetLoading, AMisplacedItemIsWrittenUnderTheTagThePrimerThenHolds)
{
    // The primer of the file puts TrackID under a dynamic tag; written with a
    // primer that holds its static tag, the item carries that one.
    Types::UniversalLabel const label = Kavrel::Metadata::Structural::StructuralMetadataULs::trackID();
    std::unique_ptr<Md::PartitionDictionary> reading = partition({{hex("80 05"), label}});
    std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, hex("80 05 00 04 00 00 00 05"), *reading);
    ASSERT_EQ(1u, set->invalidSize());
    EXPECT_NE(nullptr, dynamic_cast<MM::MisplacedAttribute const*>(invalidAt(*set, 0).metaAttribute().get()));
    std::unique_ptr<Md::PartitionDictionary> writing = partition();
    // The tag is looked up again when writing, so 80 05 becomes 48 01. The value is unchanged, and
    // the length is 2 + 2 + 4 = 8.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00 08 48 01 00 04 00 00 00 05"), written(*set, *writing, true));
}

TEST(LocalSetLoading, StrictFailuresFallBackToLenientResolution)
{
    // DataDefinition under a tag the primer lacks: the dictionary's static
    // tag resolves it leniently.
    {
        // An empty primer makes the strict lookup fail for the static tag 02 01 as well.
        std::unique_ptr<Md::PartitionDictionary> dictionary(
            new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())));
        std::unique_ptr<Md::MetadataSet> set = loaded(sequenceKey, definitionItem, *dictionary);
        EXPECT_EQ(0u, set->invalidSize());
        EXPECT_FALSE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition())->empty());
    }
    // The primer maps the InstanceUID's static tag to the Duration label:
    // strictly a collision, leniently the primer wins.
    {
        std::unique_ptr<Md::PartitionDictionary> dictionary = partition({{hex("3c 0a"), Kavrel::Metadata::Structural::StructuralMetadataULs::duration()}});
        std::unique_ptr<Md::MetadataSet> set =
            loaded(sequenceKey, hex("3c 0a 00 08 00 00 00 00 00 00 00 09"), *dictionary);
        EXPECT_EQ(0u, set->invalidSize());
        // The 8 bytes were decoded as a Duration, although the tag normally stands for the
        // InstanceUID.
        EXPECT_EQ(hex("00 00 00 00 00 00 00 09"), valueOf(*set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())));
        EXPECT_TRUE(set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID())->empty());
    }
}

TEST(LocalSetLoading, PackagesUnderAnotherLabelStillLoadIntoTheContentStorage)
{
    KLV::Key const storageKey = Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage();
    // The primer gives the static tag of Packages a label that the dictionary does not know.
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition({{hex("19 01"), strangeLabel(9)}});
    Bytes const packages = hex("19 01 00 18 00 00 00 01 00 00 00 10 cc cc cc cc cc cc cc cc cc cc cc cc cc cc cc cc");
    std::unique_ptr<Md::MetadataSet> storage = loaded(storageKey, packages, *dictionary);
    // The sequence in the failure table ends with a collision in the same situation. For this
    // class the item is taken as its Packages property.
    EXPECT_EQ(0u, storage->invalidSize());
    Md::Visitors::GetElementVisitor<Md::BatchReferenceElement> batch;
    storage->find(Kavrel::Metadata::Structural::StructuralMetadataULs::packages())->accept(batch);
    ASSERT_NE(nullptr, batch.get());
    // The batch holds the one reference of 16 bytes that the count of 1 announces.
    EXPECT_EQ(1u, batch.get()->size());

    // A primer that gives 19.01 to another property of the class is followed:
    // that is how such a set is written back.
    std::unique_ptr<Md::PartitionDictionary> other = partition({{hex("19 01"), Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()}});
    std::unique_ptr<Md::MetadataSet> named =
        loaded(storageKey, hex("19 01 00 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20"), *other);
    EXPECT_EQ(0u, named->invalidSize());
    EXPECT_TRUE(named->find(Kavrel::Metadata::Structural::StructuralMetadataULs::packages())->empty());
    ASSERT_NE(nullptr, named->instanceUID());
    EXPECT_EQ(hex("11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20"), valueOf(*named->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID())));

    // A class without Packages gets no such help.
    std::unique_ptr<Md::MetadataSet> sequence = loaded(sequenceKey, packages, *dictionary);
    // The same bytes and the same primer, but the sequence has no Packages property, so the item
    // is kept with its collision.
    ASSERT_EQ(1u, sequence->invalidSize());
    ASSERT_NE(nullptr, unknownOf(invalidAt(*sequence, 0)));
    EXPECT_EQ(MM::UnknownAttribute::REASON_LABEL_COLLISION, unknownOf(invalidAt(*sequence, 0))->reason());
}

TEST(LocalSetLoading, ABasicUMIDForTheExtendedClipIDIsWidened)
{
    // A dictionary copy with a class holding the DMS-1 ExtendedClipID.
    SharedPtr<MM::Dictionary> dictionary(new MM::Dictionary(*Kavrel::MetaMetadata::standardDictionary()));
    Bytes const labelBytes = hex("06 0e 2b 34 01 01 01 07 01 01 15 09 00 00 00 00");
    Types::UniversalLabel const clipID(labelBytes.data());
    // The property must be in the dictionary before the class is put together, because
    // findMetaElement below is dereferenced at once.
    dictionary->add(clipID,
                    std::unique_ptr<MM::MetaElement>(new MM::MetaSimpleElement(clipID, Types::Identifiers::UMID64)));
    Bytes keyData = hex("06 0e 2b 34 02 53 01 01 0d 01 04 01 01 01 02 00");
    KLV::Key const key(keyData.data());
    MM::MetaMetadataSet clip(key);
    clip.addMetaAttribute(SharedPtr<MM::MetaAttribute>(new MM::MetaAttribute(
        *dictionary->findMetaElement(clipID), MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr)));
    dictionary->add(key, clip);
    // The property has no static tag here, so the primer ties the dynamic tag 81 00 to it.
    std::unique_ptr<Md::PartitionDictionary> partitionDictionary = partition({{hex("81 00"), clipID}}, dictionary);

    // The bytes run from 1 to 32, all different from zero, so the padding and any shift would
    // show.
    Bytes basic;
    for (int i = 1; i <= 32; ++i)
        basic.push_back(static_cast<unsigned char>(i));
    std::unique_ptr<Md::MetadataSet> set = loaded(key, hex("81 00 00 20") + basic, *partitionDictionary);
    EXPECT_EQ(0u, set->invalidSize());
    // The 32 bytes read come first and 32 zeros follow, which fills the 64 bytes of the type.
    EXPECT_EQ(basic + Bytes(32, 0), valueOf(*set->find(clipID)));
    // Writing uses the widened value: the item length is 0x40 = 64, and with tag and length the
    // set holds 68 bytes, or 0x44.
    EXPECT_EQ(keyData + hex("83 00 00 44 81 00 00 40") + basic + Bytes(32, 0),
              written(*set, *partitionDictionary, true));

    Bytes extended(64, 0x5a);
    set = loaded(key, hex("81 00 00 40") + extended, *partitionDictionary);
    EXPECT_EQ(extended, valueOf(*set->find(clipID)));
    // Any other length is not widened: too short for a UMID, it is kept.
    set = loaded(key, hex("81 00 00 21") + basic + hex("ff"), *partitionDictionary);
    // The length 0x21 is 33, one byte more than the form that gets widened.
    EXPECT_TRUE(set->find(clipID)->empty());
    ASSERT_EQ(1u, set->invalidSize());
    EXPECT_EQ(MM::UnknownAttribute::REASON_INVALID_VALUE, unknownOf(invalidAt(*set, 0))->reason());
}

TEST(LocalSetLoading, ASetWithoutAClassKeepsEveryItemAndFindsAMisplacedInstanceUID)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // Without a class there are no properties, so even well-known items have nowhere to go but the
    // invalid elements.
    Md::MetadataSet set(sequenceKey, nullptr, nullptr);
    PacketOver packet(sequenceKey, sequenceValue + hex("80 77 00 01 00"));
    set.load(packet.packet(), *dictionary, true);
    EXPECT_EQ(0u, set.size());
    // Four items of the sequence and one whose tag the primer lacks.
    EXPECT_EQ(5u, set.invalidSize());
    // The set looks among its invalid elements too. A misplaced item still knows that it is an
    // InstanceUID, unlike one held with an unknown attribute.
    ASSERT_NE(nullptr, set.instanceUID());
    EXPECT_EQ(hex("11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20"),
              Bytes(set.instanceUID()->rawBuffer(), set.instanceUID()->rawBuffer() + 16));
    // Written back in file order, with nothing but the key without them.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00 55") + sequenceValue + hex("80 77 00 01 00"),
              written(set, *dictionary, true));
    EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00 00"), written(set, *dictionary, false));
}

/// Records the elements it hears of as added, and refuses the one numbered
/// refuseAt (from 1).
class AddingOwner : public Md::MetadataSetOwner
{
public:
    // The default of 0 refuses nothing, since the number compared with it starts at 1. The
    // dictionary is held by reference and must outlive the owner.
    explicit AddingOwner(Md::PartitionDictionary& dictionary, int refuseAt = 0)
        : dictionary_(dictionary), refuseAt_(refuseAt)
    {
    }
    void addedElement(Md::MetadataSet&, MM::MetaElement const* metaElement, Md::Element& element,
                      Types::BaseType&) override
    {
        // Tested before recording, so a refused element does not appear in the lists. With
        // refuseAt_ at 2, the second addition throws and one entry remains.
        if (int(added.size()) + 1 == refuseAt_)
            throw Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
        added.push_back(&element);
        metaElements.push_back(metaElement);
    }
    // The tests with this owner load fresh sets whose items do not repeat, so updates are ignored.
    void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::SimpleDataType const&,
                        Types::SimpleDataType&) override
    {
    }
    void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::Collection const&,
                        Types::Collection&) override
    {
    }
    void updatedElementCollection(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::Collection const&,
                                  unsigned int, Types::BaseType*) override
    {
    }
    void removedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, Types::BaseType const&) override {}
    void metadataSetCloned(Md::MetadataSet const&, Md::MetadataSet&, bool) override {}
    std::vector<Md::MetadataSet*> find(Types::UniversalLabel const&, Types::SimpleDataType const&) const override
    {
        return {};
    }
    Md::PartitionDictionary& partitionDictionary() override { return dictionary_; }
    Md::PartitionDictionary const& partitionDictionary() const override { return dictionary_; }

    // Both lists grow together, so an index means the same addition in each. The pointers are
    // borrowed from the set.
    std::vector<Md::Element*> added;
    std::vector<MM::MetaElement const*> metaElements;

private:
    Md::PartitionDictionary& dictionary_;
    int refuseAt_;
};

TEST(LocalSetLoading, TheOwnerHearsOfEveryValueLoadedValidOrInvalid)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    AddingOwner owner(*dictionary);
    // Declared after the owner so that it is destroyed before it, as its elements may still report
    // to the owner then.
    Md::MetadataSet set(sequenceKey, Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey), &owner);
    PacketOver packet(sequenceKey, instanceItem + hex("80 77 00 01 00"));
    set.load(packet.packet(), *dictionary, true);
    ASSERT_EQ(2u, owner.added.size());
    // The address reported during loading is the one find returns later, so an owner can keep it
    // while the set lives.
    EXPECT_EQ(set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()), owner.added[0]);
    EXPECT_EQ(Kavrel::MetaMetadata::standardDictionary()->findMetaElement(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()), owner.metaElements[0]);
    EXPECT_EQ(*set.invalidBegin(), owner.added[1]);
    // An item with an unknown attribute has no meta element, so an owner must be ready for a null
    // pointer here.
    EXPECT_EQ(nullptr, owner.metaElements[1]);
}

TEST(LocalSetLoading, AnOwnerThatRefusesStopsLoadingWithWhatWasLoadedKept)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // Accepts the InstanceUID and refuses the Duration that follows it.
    AddingOwner owner(*dictionary, 2);
    Md::MetadataSet set(sequenceKey, Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey), &owner);
    PacketOver packet(sequenceKey, instanceItem + durationItem + hex("80 77 00 01 00"));
    // A refusal by the owner is not treated like a value that fails to decode: it leaves load and
    // does not turn the item into an invalid element.
    EXPECT_THROW(set.load(packet.packet(), *dictionary, true), Exceptions::OperationNotAllowed);
    // What was loaded before the refusal stays, so after such a throw the set is partly filled,
    // unlike after a broken tag or length.
    EXPECT_NE(nullptr, set.instanceUID());
    EXPECT_TRUE(set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())->empty());
    // The last item would have been kept as invalid. It was not reached, and the refused Duration
    // was not kept either.
    EXPECT_EQ(0u, set.invalidSize());
}

} // namespace
