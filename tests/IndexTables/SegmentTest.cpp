// Index table segments: items read in any order, unknown items, the two
// keys, every error with its bytes, and writing for every combination of
// present items.

#include "IndexTestSupport.h"

#include <Kavrel/IndexTables/IndexTableLocalTag.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/Types/LocalTag.h>

using namespace Kavrel;
using namespace Kavrel::IndexTables;
using namespace IndexTest;

namespace
{

// Shared by the tests that expect a value to end too early. Because the text is the same for
// several causes, those checks also compare the bytes carried by the exception, which tell one
// cause from another.
char const SEGMENT_LENGTH[] = "Invalid data size in Value in the IndexTable Segment";

// Sixteen different bytes, so a shifted, reversed or shortened identifier shows up in the hex
// comparison.
Bytes const INSTANCE = hex("01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10");

// 2 tag bytes, 2 length bytes (00 10) and 16 value bytes: 20 bytes in the set.
Bytes instanceItem()
{
    return item("3c 0a", INSTANCE);
}
// Numerator 0x19 and denominator 1, so an edit rate of 25/1 in a 12-byte item.
Bytes editRateItem()
{
    return item("3f 0b", hex("00 00 00 19 00 00 00 01"));
}
// An 8-byte position of 0x64, which reads back as 100.
Bytes startItem()
{
    return item("3f 0c", hex("00 00 00 00 00 00 00 64"));
}
Bytes durationItem()
{
    return item("3f 0d", hex("00 00 00 00 00 00 00 02"));
}
Bytes bodySIDItem()
{
    return item("3f 07", hex("00 00 00 01"));
}

/// The five always-written items in table order.
Bytes mandatory()
{
    // The items take 20 + 12 + 12 + 12 + 8 = 64 bytes. The size expectations below build on that
    // 64, so changing an item here means changing them too.
    return instanceItem() + editRateItem() + startItem() + durationItem() + bodySIDItem();
}

// Serializes the segment and also checks that serializedSize() predicted the byte count, so each
// test that compares written bytes covers the size calculation as well.
Bytes written(IndexTableSegment const& segment)
{
    ByteSink sink;
    segment.serialize(sink);
    EXPECT_EQ(sink.bytes().size(), segment.serializedSize());
    return sink.bytes();
}

/// key, BER length of width 4 (83 + 3 bytes) and value.
Bytes klv(Bytes const& key, Bytes const& value)
{
    // With the 16-byte key, the header comes to 20 bytes. The length goes most significant byte
    // first: a 64-byte value gives 83 00 00 40. Three length bytes limit the value to less than
    // 2^24 bytes, far above what these tests build.
    Bytes bytes = key;
    bytes.push_back(0x83);
    bytes.push_back(static_cast<unsigned char>(value.size() >> 16));
    bytes.push_back(static_cast<unsigned char>(value.size() >> 8));
    bytes.push_back(static_cast<unsigned char>(value.size()));
    return bytes + value;
}

// Keeps a trace of the items a segment reports while it is being read. The trace outlives a
// constructor that throws, so a test can also see how far reading got before the failure.
class RecordingListener : public IndexTableSegmentListener
{
public:
    // Only asks the value how much is left and reads nothing from it. Consuming bytes here would
    // take them away from the decoding that follows.
    void foundItem(Types::LocalTag const& localTag, KLV::Value& value) override
    {
        tags.push_back(localTag.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
        remaining.push_back(value.remaining());
    }
    // Filled in step with `remaining`: the same index in both vectors describes the same item.
    std::vector<std::wstring> tags;
    std::vector<unsigned long long> remaining;
};

} // namespace

// Ties three views of each tag together: the exported constant, the accessor function and the two
// raw bytes. A tag changed in one place only makes this fail.
TEST(IndexTableSegment, TheFourteenLocalTags)
{
    struct Case
    {
        Types::LocalTag const& exported;
        Types::LocalTag const& (*function)();
        char const* bytes;
    } const cases[] = {
        {LABELINSTANCEID_LOCALTAG, &IndexTableLocalTag::instanceID, "3c 0a"},
        {LABELINDEXEDITRATE_LOCALTAG, &IndexTableLocalTag::indexEditRate, "3f 0b"},
        {LABELINDEXSTARTPOSITION_LOCALTAG, &IndexTableLocalTag::indexStartPosition, "3f 0c"},
        {LABELINDEXDURATION_LOCALTAG, &IndexTableLocalTag::indexDuration, "3f 0d"},
        {LABELEDITUNITBYTECOUNT_LOCALTAG, &IndexTableLocalTag::editUnitByteCount, "3f 05"},
        {LABELINDEXSID_LOCALTAG, &IndexTableLocalTag::indexSID, "3f 06"},
        {LABELBODYSID_LOCALTAG, &IndexTableLocalTag::bodySID, "3f 07"},
        {LABELSLICECOUNT_LOCALTAG, &IndexTableLocalTag::sliceCount, "3f 08"},
        {LABELPOSTABLECOUNT_LOCALTAG, &IndexTableLocalTag::posTableCount, "3f 0e"},
        {LABELDELTAENTRYARRAY_LOCALTAG, &IndexTableLocalTag::deltaEntryArray, "3f 09"},
        {LABELINDEXENTRYARRAY_LOCALTAG, &IndexTableLocalTag::indexEntryArray, "3f 0a"},
        {LABELSINGLEINDEXLOCATION_LOCALTAG, &IndexTableLocalTag::singleIndexLocation, "3f 11"},
        {LABELSINGLEESSENCELOCATION_LOCALTAG, &IndexTableLocalTag::singleEssenceLocation, "3f 12"},
        {LABELFORWARDINDEXDIRECTION_LOCALTAG, &IndexTableLocalTag::forwardIndexDirection, "3f 13"},
    };
    for (Case const& c : cases)
    {
        // Compares addresses, not values: the function has to hand out the exported object itself,
        // and an equal copy would fail.
        EXPECT_EQ(&c.function(), &c.exported) << c.bytes;
        EXPECT_EQ(toHex(Bytes(c.exported.rawBuffer(), c.exported.rawBuffer() + 2)), c.bytes);
    }
    // The class reports the current key, although reading also accepts the older one.
    EXPECT_EQ(toHex(Bytes(IndexTableSegment::key().rawBuffer(), IndexTableSegment::key().rawBuffer() + 16)),
              toHex(currentKey()));
}

// A segment read from no items at all takes defaults for the five mandatory fields, while each
// optional field stays null. Null means absent, which is different from present with value 0.
TEST(IndexTableSegment, AnEmptyValueGivesTheDefaults)
{
    PacketOver in(Bytes{});
    IndexTableSegment segment(in.packet(), nullptr);
    EXPECT_EQ(segment.indexEditRate().numerator(), 0);
    EXPECT_EQ(segment.indexEditRate().denominator(), 1);
    EXPECT_EQ(segment.indexStartPosition().value(), 0);
    EXPECT_EQ(segment.indexDuration().value(), 0);
    EXPECT_EQ(segment.bodySID().value(), 0u);
    EXPECT_EQ(segment.editUnitByteCount(), nullptr);
    EXPECT_EQ(segment.indexSID(), nullptr);
    EXPECT_EQ(segment.sliceCount(), nullptr);
    EXPECT_EQ(segment.posTableCount(), nullptr);
    EXPECT_EQ(segment.singleIndexLocation(), nullptr);
    EXPECT_EQ(segment.singleEssenceLocation(), nullptr);
    EXPECT_EQ(segment.forwardIndexDirection(), nullptr);
    EXPECT_EQ(segment.deltaEntryArray(), nullptr);
    EXPECT_EQ(segment.indexEntryArray(), nullptr);
    EXPECT_EQ(segment.deltaEntryCount(), 0u);
    EXPECT_EQ(segment.indexEntryCount(), 0u);
    EXPECT_TRUE(segment.unknownElements().empty());
    EXPECT_EQ(segment.berLength(), 4);

    // The set held no InstanceUID, so the segment made one up. Its value can't be written into the
    // test, so it is taken from the segment to build the expected bytes.
    Bytes const uid(segment.instanceUID().rawBuffer(), segment.instanceUID().rawBuffer() + 16);
    // The default edit rate is 0/1, not 0/0, so the denominator bytes end in 01. The other
    // defaults are plain zeros of the full item width.
    Bytes const expected = klv(currentKey(), item("3c 0a", uid) + item("3f 0b", hex("00000000 00000001")) +
                                                 item("3f 0c", Bytes(8, 0)) + item("3f 0d", Bytes(8, 0)) +
                                                 item("3f 07", Bytes(4, 0)));
    EXPECT_EQ(toHex(written(segment)), toHex(expected));
    // 16 key bytes, 4 length bytes and 64 bytes for the five mandatory items: 84 in all.
    EXPECT_EQ(segment.serializedSize(), 16u + 4 + 64);

    // The constructor without a packet gives the same minimal size but its own InstanceUID, so two
    // segments made from defaults don't share an identity.
    IndexTableSegment built(4);
    EXPECT_FALSE(built.instanceUID() == segment.instanceUID());
    EXPECT_EQ(built.serializedSize(), 84u);
}

// Reading an older-key packet and writing it again changes the key alone: the items come back byte
// for byte under the current key.
TEST(IndexTableSegment, KeysTheOlderOneIsReadAndTheCurrentOneWritten)
{
    PacketOver older(mandatory(), olderKey());
    IndexTableSegment segment(older.packet(), nullptr);
    EXPECT_EQ(toHex(written(segment)), toHex(klv(currentKey(), mandatory())));

    Bytes other = currentKey();
    // The two accepted keys differ only in the byte at index 14, 01 against 00. Index 13 is 10 in
    // both, so 11 there matches neither and must be refused.
    other[13] = 0x11;
    PacketOver wrong(mandatory(), other);
    INDEX_EXPECT_THROW(IndexTableSegment(wrong.packet(), nullptr), Exceptions::InvalidIndexSegment,
                       "Trying to load a Index Segment with an invalid key", (void)0);
}

TEST(IndexTableSegment, ItemsInAnyOrderAreWrittenInTableOrder)
{
    Bytes const booleans = item("3f 11", hex("01")) + item("3f 12", hex("00")) + item("3f 13", hex("01"));
    // Each item that is not an array appears once here. Without an IndexEntryArray, SliceCount and
    // PosTableCount have nothing to precede, so they may stand anywhere.
    Bytes const shuffled = bodySIDItem() + booleans + item("3f 0e", hex("00")) + durationItem() +
                           item("3f 08", hex("00")) + item("3f 06", hex("00 00 00 02")) + startItem() +
                           item("3f 05", hex("00 00 01 00")) + editRateItem() + instanceItem();
    PacketOver in(shuffled);
    IndexTableSegment segment(in.packet(), nullptr);
    EXPECT_EQ(toHex(Bytes(segment.instanceUID().rawBuffer(), segment.instanceUID().rawBuffer() + 16)),
              toHex(INSTANCE));
    EXPECT_EQ(segment.indexEditRate().numerator(), 25);
    EXPECT_EQ(segment.indexStartPosition().value(), 100);
    EXPECT_EQ(segment.indexDuration().value(), 2);
    EXPECT_EQ(segment.bodySID().value(), 1u);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer: a missing item
    // should end the test, not crash it.
    ASSERT_NE(segment.editUnitByteCount(), nullptr);
    EXPECT_EQ(segment.editUnitByteCount()->value(), 256u);
    ASSERT_NE(segment.indexSID(), nullptr);
    EXPECT_EQ(segment.indexSID()->value(), 2u);
    // Present with value 0, so written back.
    ASSERT_NE(segment.sliceCount(), nullptr);
    EXPECT_EQ(segment.sliceCount()->value(), 0);
    ASSERT_NE(segment.singleEssenceLocation(), nullptr);
    EXPECT_FALSE(segment.singleEssenceLocation()->value());
    EXPECT_TRUE(segment.forwardIndexDirection()->value());

    // Table order is not tag order: 3f 0b comes before 3f 05, and BodySID (3f 07) sits between
    // IndexSID and SliceCount.
    Bytes const tableOrder = instanceItem() + editRateItem() + startItem() + durationItem() +
                             item("3f 05", hex("00 00 01 00")) + item("3f 06", hex("00 00 00 02")) + bodySIDItem() +
                             item("3f 08", hex("00")) + item("3f 0e", hex("00")) + booleans;
    EXPECT_EQ(toHex(written(segment)), toHex(klv(currentKey(), tableOrder)));
}

TEST(IndexTableSegment, ASetOfNoRequiredItemIsRefused)
{
    // Bytes of something else read as a set: items, but not one of the five
    // that every segment holds. An empty set is a segment of defaults.
    char const* const message = "a required item is present: The index table segment holds none of InstanceUID, "
                                "IndexEditRate, IndexStartPosition, IndexDuration and BodySID.";
    // Covers unknown tags alone and optional known items alone. The known items have well-formed
    // values, such as a DeltaEntryArray with count 0 and entry length 6, so the missing required
    // item is what causes the refusal.
    Bytes const refused[] = {
        item("00 00", Bytes{}),
        item("ff 01", hex("aa bb")) + item("3f 0f", Bytes{}),
        item("3f 08", hex("00")),
        item("3f 05", hex("00 00 01 00")) + item("3f 06", hex("00 00 00 02")),
        item("3f 09", hex("00 00 00 00 00 00 00 06")),
    };
    for (Bytes const& value : refused)
    {
        SCOPED_TRACE(toHex(value));
        PacketOver in(value);
        INDEX_EXPECT_THROW(IndexTableSegment(in.packet(), nullptr), Exceptions::InvalidIndexSegment, message,
                           (void)0);
    }
    // One of the five is enough, even behind an unknown item; the other four then don't have to be
    // there.
    Bytes const taken[] = {Bytes{}, bodySIDItem(), item("ff 01", hex("aa")) + durationItem()};
    for (Bytes const& value : taken)
    {
        SCOPED_TRACE(toHex(value));
        PacketOver in(value);
        EXPECT_NO_THROW(IndexTableSegment(in.packet(), nullptr));
    }
}

TEST(IndexTableSegment, ALengthRunningOverZerosIsRefusedAfterABoundedNumberOfItems)
{
    // Every 4 zero bytes are an item of tag 00.00 and length 0. However many
    // follow the set, reading stops at the same item: its cost does not grow
    // with the bytes a damaged length runs over.
    char const* const message = "unknownElements_.size () < 1024: The index table segment holds more items of "
                                "unknown tags than a segment can; its length runs over bytes that are no items of it.";
    // 4 * 1025 bytes give 1025 items, the shortest run that passes the limit of 1024. The longer
    // runs must end in the same way.
    std::size_t const zeroBytes[] = {4 * 1025, 40000, 400000};
    for (std::size_t zeros : zeroBytes)
    {
        SCOPED_TRACE(zeros);
        RecordingListener listener;
        PacketOver in(mandatory() + Bytes(zeros, 0));
        INDEX_EXPECT_THROW(IndexTableSegment(in.packet(), &listener), Exceptions::InvalidIndexSegment, message,
                           (void)0);
        // Five mandatory items plus 1025 unknown ones. The listener hears of the 1025th before the
        // limit check throws, so the count is one above the limit, and it is the same for each run
        // length.
        EXPECT_EQ(listener.tags.size(), 5u + 1025u);
    }

    // Up to the bound, unknown items are kept and the set is written back.
    PacketOver in(mandatory() + Bytes(4 * 1024, 0));
    // Exactly 1024 unknown items still pass, which fixes the limit from the other side.
    IndexTableSegment const segment(in.packet(), nullptr);
    EXPECT_EQ(segment.unknownElements().size(), 1024u);
    EXPECT_EQ(toHex(written(segment)), toHex(klv(currentKey(), mandatory())));
}

// Unknown items with a repeated tag stay separate entries: the two ff.01 items are elements 0 and
// 2, not merged or replaced as a repeated scalar is.
TEST(IndexTableSegment, UnknownItemsAreKeptInOrderAndNotWritten)
{
    Bytes const value = mandatory() + item("ff 01", hex("aa bb")) + item("3f 0f", Bytes{}) + item("ff 01", hex("cc"));
    RecordingListener listener;
    PacketOver in(value);
    IndexTableSegment segment(in.packet(), &listener);
    ASSERT_EQ(segment.unknownElements().size(), 3u);
    EXPECT_EQ(segment.unknownElements()[0].localTag.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL),
              L"ff.01");
    // The bytes are still readable once the constructor has returned, and an unknown item of
    // length 0 is kept with an empty value instead of being skipped.
    EXPECT_EQ(segment.unknownElements()[0].value->serializedSize(), 2);
    EXPECT_EQ(segment.unknownElements()[0].value->value()[1], 0xBB);
    EXPECT_EQ(segment.unknownElements()[1].value->serializedSize(), 0);
    EXPECT_EQ(segment.unknownElements()[2].value->value()[0], 0xCC);
    EXPECT_EQ(toHex(written(segment)), toHex(klv(currentKey(), mandatory())));

    std::vector<std::wstring> const expected = {L"3c.0a", L"3f.0b", L"3f.0c", L"3f.0d", L"3f.07",
                                                L"ff.01", L"3f.0f", L"ff.01"};
    EXPECT_EQ(listener.tags, expected);
    // Called before decoding: every window still holds its whole item.
    std::vector<unsigned long long> const lengths = {16, 8, 8, 8, 4, 2, 0, 1};
    // 16, 8, 8, 8 and 4 are the mandatory items in table order; 2, 0 and 1 are the unknown ones.
    EXPECT_EQ(listener.remaining, lengths);

    // A default-made element has tag 00.00 and no value object, so code that builds one itself
    // must set the value before using it.
    IndexTableSegment::UnknownElement blank;
    EXPECT_EQ(blank.localTag.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL), L"00.00");
    EXPECT_EQ(blank.value.get(), nullptr);
}

// The length of an index entry depends on the counts, so SliceCount has to be read before the
// IndexEntryArray. The same two items fail in one order and load in the other.
TEST(IndexTableSegment, IndexEntriesNeedTheirCountsFirst)
{
    // Header: 2 entries of 0x0f = 15 bytes, which is 11 fixed bytes plus 4 for one slice offset.
    // The value is 8 + 2 * 15 = 38 bytes, hence the length 00 26 in the expected error.
    Bytes const entries = item("3f 0a", hex("00 00 00 02 00 00 00 0f"
                                            "00 00 80 00 00 00 00 00 00 00 00 00 00 00 00"
                                            "7f 7f 20 00 00 00 00 00 00 00 10 00 00 00 08"));
    Bytes const sliceCount = item("3f 08", hex("01"));
    // When the array is reached no SliceCount has been seen, so entries of 11 bytes are expected
    // and the declared 15 don't match.
    PacketOver late(mandatory() + entries + sliceCount);
    INDEX_EXPECT_THROW(IndexTableSegment(late.packet(), nullptr), Exceptions::InvalidLength, SEGMENT_LENGTH,
                       EXPECT_EQ(toHex(carried(caught)), "3f 0a 00 26"));

    PacketOver early(mandatory() + sliceCount + entries);
    IndexTableSegment segment(early.packet(), nullptr);
    ASSERT_EQ(segment.indexEntryCount(), 2u);
    // The key frame offset byte 7f reads as -1, while the same byte as temporal offset stays 0x7F:
    // the two fields are decoded differently.
    EXPECT_EQ(segment.indexEntry(1).keyFrameOffset(), -1);
    EXPECT_EQ(segment.indexEntry(1).temporalOffset(), 0x7F);
    EXPECT_EQ(segment.indexEntry(1).sliceOffset(0), 8u);
    Bytes const back = written(segment);
    Bytes expected = klv(currentKey(), mandatory() + sliceCount + entries);
    // The last 15 bytes are the second entry and its byte 1 is the key frame offset. It was read
    // from 7f as -1 and is written as ff, so this one byte differs from the input.
    expected[expected.size() - 15 + 1] = 0xFF;
    EXPECT_EQ(toHex(back), toHex(expected));

    // The counts are frozen while the array exists.
    INDEX_EXPECT_THROW(
        segment.sliceCount(Types::UInt8(2)), Exceptions::InvalidIndexSegment,
        "IndexEntryArray still contains value. Please empty IndexEntryArray before setting sliceCount", (void)0);
    INDEX_EXPECT_THROW(
        segment.posTableCount(Types::UInt8(1)), Exceptions::InvalidIndexSegment,
        "IndexEntryArray still contains value. Please empty IndexEntryArray before setting posTableCount", (void)0);
    // A refused setter changes nothing: the slice count is still 1 and the pos-table count still
    // absent.
    EXPECT_EQ(segment.sliceCount()->value(), 1);
    EXPECT_EQ(segment.posTableCount(), nullptr);

    // Resetting the array drops both counts with it, which is why the slice count of 1 is gone and
    // a new count can be set afterwards.
    segment.resetIndexEntryArray();
    EXPECT_EQ(segment.sliceCount(), nullptr);
    EXPECT_EQ(segment.posTableCount(), nullptr);
    EXPECT_EQ(segment.indexEntryArray(), nullptr);
    segment.posTableCount(Types::UInt8(1));
    EXPECT_EQ(segment.posTableCount()->value(), 1);
}

// Each case starts with the complete mandatory items, so the error comes from the appended item
// and not from a missing required one. The carried bytes show how much had been read when the
// value ran short.
TEST(IndexTableSegment, ItemLengthsThatDisagreeWithTheirValues)
{
    // Five bytes for a 4-byte number: the number decodes, and the leftover ee is what the
    // exception carries.
    PacketOver longer(mandatory() + item("3f 05", hex("00 00 01 00 ee")));
    INDEX_EXPECT_THROW(IndexTableSegment(longer.packet(), nullptr), Exceptions::InvalidLength,
                       "Invalid data size in Local Value. Value still contains data to be read.",
                       EXPECT_EQ(toHex(carried(caught)), "ee"));

    // Three bytes for a 4-byte number: the exception carries the tag, the length and the three
    // bytes that were there.
    PacketOver shorter(mandatory() + item("3f 05", hex("00 00 01")));
    INDEX_EXPECT_THROW(IndexTableSegment(shorter.packet(), nullptr), Exceptions::InvalidLength, SEGMENT_LENGTH,
                       EXPECT_EQ(toHex(carried(caught)), "3f 05 00 03 00 00 01"));

    // The value ends inside an item length: the tag and the byte that came.
    PacketOver inLength(mandatory() + hex("3f 05 00"));
    INDEX_EXPECT_THROW(IndexTableSegment(inLength.packet(), nullptr), Exceptions::InvalidLength, SEGMENT_LENGTH,
                       EXPECT_EQ(toHex(carried(caught)), "3f 05 00"));

    // The value ends inside a tag: the value's own error.
    PacketOver inTag(mandatory() + hex("3f"));
    INDEX_EXPECT_THROW(IndexTableSegment(inTag.packet(), nullptr), Exceptions::InvalidLength,
                       "Invalid data size in Value", (void)0);

    // An array whose counts disagree with its length.
    PacketOver array(mandatory() + item("3f 09", hex("00 00 00 02 00 00 00 06 00 00 00 00 00 01")));
    INDEX_EXPECT_THROW(IndexTableSegment(array.packet(), nullptr), Exceptions::InvalidLength, SEGMENT_LENGTH,
                       EXPECT_EQ(toHex(carried(caught)), "3f 09 00 0e 00 00 00 02 00 00 00 06"));

    // An item longer than the rest of the set.
    PacketOver beyond(mandatory() + hex("3f 06 00 08 00 00 00 01"));
    EXPECT_THROW(IndexTableSegment(beyond.packet(), nullptr), Exceptions::InvalidLength);
}

TEST(IndexTableSegment, ASecondArrayIsBadInput)
{
    Bytes const deltas = item("3f 09", hex("00 00 00 01 00 00 00 06 00 00 00 00 00 00"));
    PacketOver twoDeltas(mandatory() + deltas + deltas);
    INDEX_EXPECT_THROW(IndexTableSegment(twoDeltas.packet(), nullptr), Exceptions::InvalidIndexSegment,
                       "deltaEntryArray_ == 0: An index table segment holds at most one DeltaEntryArray item.",
                       (void)0);

    // An array with no entries. The second one is still refused, so the rule goes by whether an
    // array exists, not by whether it has entries.
    Bytes const entries = item("3f 0a", hex("00 00 00 00 00 00 00 0b"));
    PacketOver twoIndexes(mandatory() + entries + entries);
    INDEX_EXPECT_THROW(IndexTableSegment(twoIndexes.packet(), nullptr), Exceptions::InvalidIndexSegment,
                       "indexEntryArray_ == 0: An index table segment holds at most one IndexEntryArray item.",
                       (void)0);

    // A repeated scalar simply replaces the earlier one.
    PacketOver twice(mandatory() + item("3f 07", hex("00 00 00 09")));
    EXPECT_EQ(IndexTableSegment(twice.packet(), nullptr).bodySID().value(), 9u);
}

// Each of the nine bits switches one optional item, giving 512 segments. Mask 36, for example,
// sets SliceCount (5 bytes) and two 15-byte index entries (4 + 8 + 30 = 42 bytes), so 84 + 5 + 42
// = 131 bytes are written.
TEST(IndexTableSegment, SerializedSizeIsWhatIsWrittenForEveryCombination)
{
    for (unsigned int mask = 0; mask < (1u << 9); ++mask)
    {
        IndexTableSegment segment(4);
        segment.indexEditRate(Types::Rational(30000, 1001));
        segment.indexStartPosition(Types::Position(10));
        segment.indexDuration(Types::Length(3));
        segment.bodySID(Types::UInt32(1u));
        if (mask & 1)
            segment.editUnitByteCount(Types::UInt32(4u));
        if (mask & 2)
            segment.indexSID(Types::UInt32(2u));
        // The counts are set before any index entry is added, because their setters throw while
        // the array holds entries.
        if (mask & 4)
            segment.sliceCount(Types::UInt8(1));
        if (mask & 8)
            segment.posTableCount(Types::UInt8(1));
        if (mask & 16)
            segment.addDeltaEntry(0, DeltaEntry(0, 0, 0));
        if (mask & 32)
        {
            // The entry must have as many slice offsets and pos-table values as the segment's
            // counts say, or addIndexEntry throws. That is why bits 4 and 8 are tested again here.
            IndexEntry entry(5);
            if (mask & 4)
                entry.addSliceOffset(0, 7);
            if (mask & 8)
                entry.addPosTable(0, Templates::Rational<int>(1, 3));
            segment.addIndexEntry(0, entry);
            segment.addIndexEntry(1, entry);
        }
        if (mask & 64)
            segment.singleIndexLocation(Types::Boolean(true));
        // Set to false on purpose: the item is written because it is present, whatever its value.
        if (mask & 128)
            segment.singleEssenceLocation(Types::Boolean(false));
        if (mask & 256)
            segment.forwardIndexDirection(Types::Boolean(true));

        Bytes const bytes = written(segment);
        ASSERT_EQ(bytes.size(), segment.serializedSize()) << mask;

        // What is written reads back to the same bytes.
        DataIO::Memory::MemoryDataSource source(bytes.data() + 20, bytes.size() - 20);
        KLV::Packet packet(KLV::Key(bytes.data()), 4, bytes.size() - 20, source, 0);
        IndexTableSegment again(packet, nullptr);
        ASSERT_EQ(toHex(written(again)), toHex(bytes)) << mask;
    }
}

TEST(IndexTableSegment, EditingTheSegment)
{
    IndexTableSegment segment(4);
    segment.editUnitByteCount(Types::UInt32(6u));
    segment.indexSID(Types::UInt32(3u));
    EXPECT_EQ(segment.editUnitByteCount()->value(), 6u);
    segment.resetEditUnitByteCount();
    segment.resetIndexSID();
    EXPECT_EQ(segment.editUnitByteCount(), nullptr);
    EXPECT_EQ(segment.indexSID(), nullptr);
    // After both resets the size is back to that of the mandatory items alone, so the reset items
    // take no space.
    EXPECT_EQ(segment.serializedSize(), 84u);

    // No counts set: entries without slice offsets and pos-table values go in,
    // and neither count is written.
    segment.addIndexEntry(0, IndexEntry(0));
    segment.addIndexEntry(1, IndexEntry(100));
    EXPECT_EQ(segment.sliceCount(), nullptr);
    EXPECT_EQ(segment.indexEntry(1).streamOffset(), 100u);
    Bytes const bytes = written(segment);
    // The array adds 4 bytes of tag and length, 8 of counts and two 11-byte entries.
    EXPECT_EQ(bytes.size(), 84u + 4 + 8 + 22);

    IndexTableSegment counted(4);
    counted.sliceCount(Types::UInt8(2));
    IndexEntry entry(0);
    entry.addPosTable(0, Templates::Rational<int>(1));
    // The message has a line for each count. The next refusal shows that both lines appear even
    // when one of the counts agrees.
    INDEX_EXPECT_THROW(counted.addIndexEntry(0, entry), Exceptions::InvalidElement,
                       "Error: NSL in segment has value: 2 while IndexEntry has NSL: 0\n"
                       "Error: NPE in segment has value: 0 while IndexEntry has NPE: 1",
                       (void)0);
    // The refused entry must not leave an empty array, which would otherwise be written as an item
    // of its own.
    EXPECT_EQ(counted.indexEntryArray(), nullptr);
    // Position 1 would also be out of range here, but the counts are checked first, so the error
    // is about the element.
    INDEX_EXPECT_THROW(counted.addIndexEntry(1, IndexEntry(0)), Exceptions::InvalidElement,
                       "Error: NSL in segment has value: 2 while IndexEntry has NSL: 0\n"
                       "Error: NPE in segment has value: 0 while IndexEntry has NPE: 0",
                       (void)0);

    char const beyond[] = "Trying to access a element beyond the end of data";
    // With no array at all, removing has its own message; an index past the end of an existing
    // array gives the text in `beyond`.
    INDEX_EXPECT_THROW(counted.removeDeltaEntry(0), Exceptions::IndexOutOfBounds,
                       "Trying to remove element from empty deltaEntryArray.", (void)0);
    INDEX_EXPECT_THROW(counted.removeIndexEntry(0), Exceptions::IndexOutOfBounds,
                       "Trying to remove element from empty indexEntryArray.", (void)0);
    INDEX_EXPECT_THROW(counted.deltaEntry(0), Exceptions::IndexOutOfBounds,
                       "IndexTableSegment::deltaEntry IndexOutOfBounds", (void)0);
    INDEX_EXPECT_THROW(counted.indexEntry(0), Exceptions::IndexOutOfBounds,
                       "IndexTableSegment::indexEntry IndexOutOfBounds", (void)0);
    // A bad position leaves no array behind.
    INDEX_EXPECT_THROW(counted.addDeltaEntry(1, DeltaEntry(0, 0, 0)), Exceptions::IndexOutOfBounds, beyond, (void)0);
    EXPECT_EQ(counted.deltaEntryArray(), nullptr);

    counted.addDeltaEntry(0, DeltaEntry(1, 0, 0));
    counted.addDeltaEntry(0, DeltaEntry(2, 0, 0));
    // Adding at 0 inserts in front: the first entry, with pos-table index 1, has moved to position
    // 1. Removing position 0 then leaves it as the only one.
    EXPECT_EQ(counted.deltaEntry(1).posTableIndex(), 1);
    counted.removeDeltaEntry(0);
    EXPECT_EQ(counted.deltaEntryCount(), 1u);
    INDEX_EXPECT_THROW(counted.removeDeltaEntry(1), Exceptions::IndexOutOfBounds, beyond, (void)0);
    counted.resetDeltaEntryArray();
    EXPECT_EQ(counted.deltaEntryArray(), nullptr);

    // Copies are deep.
    IndexTableSegment copy(segment);
    copy.removeIndexEntry(0);
    copy.bodySID(Types::UInt32(8u));
    EXPECT_EQ(segment.indexEntryCount(), 2u);
    EXPECT_EQ(segment.bodySID().value(), 0u);
    EXPECT_EQ(written(segment), bytes);
    // Assignment replaces the edited state completely. The bytes include the InstanceUID, so the
    // copy takes over that identity too.
    copy = segment;
    EXPECT_EQ(written(copy), bytes);
}

TEST(IndexTableSegment, BerWidthZeroFailsAfterTheKey)
{
    IndexTableSegment segment(0);
    // With width 0 the length field adds nothing to the size: 16 + 64 = 80.
    EXPECT_EQ(segment.serializedSize(), 16u + 64);
    ByteSink sink;
    // The assertion comes when the length is written, after the key. A caller who catches it is
    // left with 16 bytes already in the sink.
    INDEX_EXPECT_THROW(segment.serialize(sink), Exceptions::Assertion, "berLength_ > 0", (void)0);
    EXPECT_EQ(toHex(sink.bytes()), toHex(currentKey()));
}

TEST(IndexTableSegment, ArraysBeyondTheItemLengthAreRefusedBeforeWriting)
{
    // 5957 entries of 11 bytes: 8 + 65527 = 65535 bytes, the most an item holds.
    IndexTableSegment segment(4);
    for (unsigned int i = 0; i < 5957; ++i)
        segment.addIndexEntry(i, IndexEntry(i));
    Bytes const bytes = written(segment);
    EXPECT_EQ(bytes.size(), 84u + 4 + 65535);

    // One more entry makes 8 + 5958 * 11 = 65546 bytes, which no longer fits the 2-byte item
    // length.
    segment.addIndexEntry(5957, IndexEntry(0));
    ByteSink sink;
    EXPECT_THROW(segment.serialize(sink), Exceptions::InvalidIndexSegment);
    // Unlike the BER width, the array size is checked before the first byte goes out, so the sink
    // stays empty and can be reused below.
    EXPECT_TRUE(sink.bytes().empty());

    IndexTableSegment deltas(4);
    // 10921 entries of 6 bytes: 8 + 65526 = 65534. A further entry needs 65540, so 65534 is the
    // largest size a delta array can reach.
    for (unsigned int i = 0; i < 10921; ++i)
        deltas.addDeltaEntry(i, DeltaEntry(0, 0, i));
    EXPECT_EQ(written(deltas).size(), 84u + 4 + 65534);
    deltas.addDeltaEntry(0, DeltaEntry(0, 0, 0));
    EXPECT_THROW(deltas.serialize(sink), Exceptions::InvalidIndexSegment);
    EXPECT_TRUE(sink.bytes().empty());
}

TEST(IndexTableSegment, CountsAfterTheIndexEntryArrayMayNotChangeIt)
{
    // Entries read with NSL 0; a SliceCount of 1 after them would be written
    // back in front of 11-byte entries.
    Bytes const entries = item("3f 0a", hex("00 00 00 01 00 00 00 0b 00 00 80 00 00 00 00 00 00 00 00"));
    PacketOver changed(mandatory() + entries + item("3f 08", hex("01")));
    INDEX_EXPECT_THROW(IndexTableSegment(changed.packet(), nullptr), Exceptions::InvalidIndexSegment,
                       "sliceCount_ == indexEntryArray_'s NSL: A SliceCount item after the IndexEntryArray differs "
                       "from the one its entries were read with.",
                       (void)0);
    PacketOver pos(mandatory() + entries + item("3f 0e", hex("02")));
    EXPECT_THROW(IndexTableSegment(pos.packet(), nullptr), Exceptions::InvalidIndexSegment);

    // Counts of 0 after the array agree with the absent counts its entries were read with, so they
    // are accepted and kept as present items.
    PacketOver same(mandatory() + entries + item("3f 08", hex("00")) + item("3f 0e", hex("00")));
    IndexTableSegment segment(same.packet(), nullptr);
    EXPECT_EQ(segment.sliceCount()->value(), 0);
    EXPECT_EQ(segment.indexEntryCount(), 1u);

    // An empty array read with an element length of its own (11 + 4 x 70)
    // takes no entries that SliceCount and PosTableCount do not describe.
    PacketOver odd(mandatory() + item("3f 0a", hex("00 00 00 00 00 00 01 23")));
    IndexTableSegment empty(odd.packet(), nullptr);
    IndexEntry wide(0);
    // Gives the entry 70 slice offsets, so its 291 bytes match the array's declared length of
    // 0x123.
    for (unsigned char i = 0; i < 70; ++i)
        wide.addSliceOffset(i, i);
    // The size fits the array, but the segment has no SliceCount to describe 70 offsets, so the
    // segment refuses the entry and the array stays empty.
    EXPECT_THROW(empty.addIndexEntry(0, wide), Exceptions::InvalidIndexSegment);
    EXPECT_EQ(empty.indexEntryCount(), 0u);
    // An entry of another size is refused by the array itself, as the array
    // alone would refuse it.
    INDEX_EXPECT_THROW(empty.addIndexEntry(0, IndexEntry(0)), Exceptions::InvalidElement,
                       "TRying to insert an invalid element", (void)0);
    // A declared entry length of 0 can't take an 11-byte entry either.
    PacketOver zero(mandatory() + item("3f 0a", hex("00 00 00 00 00 00 00 00")));
    IndexTableSegment none(zero.packet(), nullptr);
    INDEX_EXPECT_THROW(none.addIndexEntry(0, IndexEntry(0)), Exceptions::InvalidElement,
                       "TRying to insert an invalid element", (void)0);
    EXPECT_EQ(none.indexEntryCount(), 0u);
    // Dropping the odd array lets the counts decide again: with SliceCount 70 the new array gets
    // an entry length of 11 + 4 * 70 = 291, and the same entry is accepted.
    empty.resetIndexEntryArray();
    empty.sliceCount(Types::UInt8(70));
    empty.addIndexEntry(0, wide);
    EXPECT_EQ(empty.indexEntryArray()->elementSize(), 291u);
}
