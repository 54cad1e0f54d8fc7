// Index entries, delta entries and their arrays: wire forms written by hand,
// the length checks on reading, the KeyFrameOffset 0x7F rule, editing.

#include "IndexTestSupport.h"

#include <Kavrel/IndexTables/DeltaEntryArray.h>
#include <Kavrel/IndexTables/IndexEntryArray.h>

using namespace Kavrel;
using namespace Kavrel::IndexTables;
using namespace IndexTest;

namespace
{

// Each object written through here also has its announced size checked against the bytes it
// produced. A mismatch is reported without stopping, so the caller still gets the bytes to
// compare.
template <class T>
Bytes written(T const& object)
{
    ByteSink sink;
    object.serialize(sink);
    EXPECT_EQ(sink.bytes().size(), object.serializedSize());
    return sink.bytes();
}

// Expected when the header announces more entry bytes than the value has left.
char const ARRAY_SHORT[] =
    "Number of expected values differ from the size of the local KLV value field. Index Table Segment";
// Expected when the bytes suffice but the element length disagrees with what the slice and
// pos-table counts require.
char const INDEX_MISMATCH[] =
    "expectedArrayLength == calculatedArrayLength: Mismatch between Index Entry Array size and size based on "
    "SliceCount, PosTableCount and number of entries (NIE/NDE).";
char const DELTA_MISMATCH[] = "expectedArrayLength == calculatedArrayLength: Mismatch between Delta Entry Array size "
                              "and size based on number of entries (NIE/NDE).";

} // namespace

TEST(IndexEntries, WireFormsOfBothEntries)
{
    // An index entry starts with 11 fixed bytes: temporal offset, key frame offset, flags, then
    // the stream offset in 8 bytes, high byte first. With only a stream offset given, both offsets
    // are 0 and the flags are 0x80.
    EXPECT_EQ(toHex(written(IndexEntry(0x0102030405060708ULL))), "00 00 80 01 02 03 04 05 06 07 08");
    // A delta entry takes 6 bytes: pos-table index, slice, and the delta in 4 bytes. -1 is written
    // as ff and 258 as 00 00 01 02.
    EXPECT_EQ(toHex(written(DeltaEntry(-1, 2, 258))), "ff 02 00 00 01 02");
    // The four booleans stand for the bits 0x80, 0x40, 0x20 and 0x10 in that order, so false,
    // true, true, false gives 0x60.
    EXPECT_EQ(toHex(written(IndexEntry(-2, -3, false, true, true, false, 9))), "fe fd 60 00 00 00 00 00 00 00 09");

    IndexEntry entry(1, 0, true, false, false, true, 0x10);
    entry.addSliceOffset(0, 0x11223344);
    // Slice offsets follow the fixed bytes at 4 bytes each, then pos-table values at 8. The pair
    // -3/6 is written in lowest terms as -1/2.
    entry.addPosTable(0, Templates::Rational<int>(-3, 6));
    EXPECT_EQ(toHex(written(entry)),
              "01 00 90 00 00 00 00 00 00 00 10 11 22 33 44 ff ff ff ff 00 00 00 02");

    // The extra byte ee checks that reading a delta entry takes exactly 6 bytes and leaves the
    // rest of the value to the caller.
    ValueOver in(hex("ff 02 00 00 01 02 ee"));
    DeltaEntry delta(in.value());
    EXPECT_EQ(delta.posTableIndex(), -1);
    EXPECT_EQ(delta.slice(), 2);
    EXPECT_EQ(delta.elementDelta(), 258u);
    EXPECT_EQ(in.value().remaining(), 1u);
}

TEST(IndexEntries, ReadingAnEntryNormalisesPosTableValues)
{
    // NSL 1, NPE 2: 2/4 and 5/0 (a zero denominator stands for 1).
    ValueOver in(hex("fd 7f 2c 00 00 00 00 00 00 01 00 00 00 00 2a 00 00 00 02 00 00 00 04 00 00 00 05 00 00 00 00"));
    // An entry does not carry its own counts, so the caller supplies them: 11 + 4 x 1 + 8 x 2 = 31
    // bytes are read.
    IndexEntry entry(in.value(), 1, 2);
    EXPECT_EQ(entry.temporalOffset(), -3);
    EXPECT_EQ(entry.keyFrameOffset(), 0x7F); // the rule belongs to the array
    // 0x2C is 0x20 for forward prediction plus the low bits 0x0C, which are kept as read.
    EXPECT_EQ(entry.flags(), 0x2C);
    EXPECT_FALSE(entry.randomAccess());
    EXPECT_TRUE(entry.forwardPrediction());
    EXPECT_EQ(entry.streamOffset(), 0x100u);
    EXPECT_EQ(entry.sliceOffset(0), 42u);
    EXPECT_EQ(entry.posTable(0), Templates::Rational<int>(1, 2));
    EXPECT_EQ(entry.posTable(0).num, 1);
    EXPECT_EQ(entry.posTable(1).den, 1);
    EXPECT_EQ(toHex(written(entry)),
              "fd 7f 2c 00 00 00 00 00 00 01 00 00 00 00 2a 00 00 00 01 00 00 00 02 00 00 00 05 00 00 00 01");

    // Five bytes cannot hold the 11 fixed ones, even with both counts 0.
    ValueOver shortValue(hex("00 00 80 00 00"));
    EXPECT_THROW(IndexEntry(shortValue.value(), 0, 0), Exceptions::InvalidLength);
}

TEST(IndexEntries, FlagAccessorsKeepTheOtherBits)
{
    IndexEntry entry(0);
    // Starts with only the low four bits set. The four accessors add the high ones to give 0xFF;
    // clearing 0x40 and 0x10 then leaves 0xAF, with the low bits untouched.
    entry.flags(0x0F);
    entry.randomAccess(true);
    entry.sequenceHeader(true);
    entry.forwardPrediction(true);
    entry.backwardPrediction(true);
    EXPECT_EQ(entry.flags(), 0xFF);
    entry.sequenceHeader(false);
    entry.backwardPrediction(false);
    EXPECT_EQ(entry.flags(), 0xAF);
    EXPECT_TRUE(entry.randomAccess());
    EXPECT_FALSE(entry.sequenceHeader());

    IndexEntry copy(entry);
    copy.addSliceOffset(0, 1);
    // The alias makes the next line a self-assignment, which must keep the slice offset just
    // added.
    IndexEntry& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.sliceOffsetCount(), 1);
    // The copy has its own list: adding to it did not change the entry it came from.
    EXPECT_EQ(entry.sliceOffsetCount(), 0);
    entry = copy;
    EXPECT_EQ(entry.sliceOffset(0), 1u);
}

TEST(IndexEntries, SliceOffsetAndPosTableEditing)
{
    IndexEntry entry(0);
    // Adding inserts before the given index, and an index equal to the count appends: the list
    // goes from 2 to 1, 2 and then to 1, 2, 3.
    entry.addSliceOffset(0, 2);
    entry.addSliceOffset(0, 1);
    entry.addSliceOffset(2, 3);
    EXPECT_EQ(entry.sliceOffsetCount(), 3);
    EXPECT_EQ(entry.sliceOffset(0), 1u);
    EXPECT_EQ(entry.sliceOffset(2), 3u);
    // Later values move down, leaving 1, 3, and the size becomes 11 + 4 x 2 = 19.
    entry.removeSliceOffset(1);
    EXPECT_EQ(entry.sliceOffset(1), 3u);
    EXPECT_EQ(entry.serializedSize(), 19);

    // The message of sliceOffset ends in a full stop and the others do not, so its text is spelled
    // out separately.
    char const beyond[] = "Trying to access a element beyond the end of data";
    INDEX_EXPECT_THROW(entry.sliceOffset(2), Exceptions::IndexOutOfBounds,
                       "Trying to access a element beyond the end of data.", (void)0);
    INDEX_EXPECT_THROW(entry.removeSliceOffset(2), Exceptions::IndexOutOfBounds, beyond, (void)0);
    // With two offsets present, index 2 would still append; 3 is the first position refused. For
    // the empty pos table that is already index 1.
    INDEX_EXPECT_THROW(entry.addSliceOffset(3, 0), Exceptions::IndexOutOfBounds, beyond, (void)0);
    INDEX_EXPECT_THROW(entry.posTable(0), Exceptions::IndexOutOfBounds, beyond, (void)0);
    INDEX_EXPECT_THROW(entry.removePosTable(0), Exceptions::IndexOutOfBounds, beyond, (void)0);
    INDEX_EXPECT_THROW(entry.addPosTable(1, Templates::Rational<int>(1)), Exceptions::IndexOutOfBounds, beyond,
                       (void)0);
    // None of the refused calls changed the list.
    EXPECT_EQ(entry.sliceOffsetCount(), 2);

    // The counts are 8-bit fields: a 256th value is refused, not wrapped to 0.
    IndexEntry full(0);
    // The index equals the current count in each round, so both lists are filled by appending. The
    // last index is 254.
    for (int i = 0; i < 255; ++i)
    {
        full.addSliceOffset(static_cast<unsigned char>(i), static_cast<unsigned int>(i));
        full.addPosTable(static_cast<unsigned char>(i), Templates::Rational<int>(i));
    }
    EXPECT_EQ(full.sliceOffsetCount(), 255);
    EXPECT_EQ(full.serializedSize(), 11 + 4 * 255 + 8 * 255);
    // Positions 0 and 255 are both valid for a list of 255 values, so it is the full count that is
    // refused, with InvalidElement rather than IndexOutOfBounds.
    EXPECT_THROW(full.addSliceOffset(0, 0), Exceptions::InvalidElement);
    EXPECT_THROW(full.addPosTable(255, Templates::Rational<int>(1)), Exceptions::InvalidElement);
    EXPECT_EQ(full.sliceOffsetCount(), 255);
    EXPECT_EQ(full.posTableCount(), 255);
}

TEST(IndexEntryArrays, ElementLengthFollowsSliceAndPosTableCounts)
{
    // Three entries with one slice offset each: ElementLength 15.
    Bytes const bytes = hex("00 00 00 03 00 00 00 0f"
                            "00 00 80 00 00 00 00 00 00 00 00 00 00 00 10"
                            "01 ff 20 00 00 00 00 00 00 01 00 00 00 00 20"
                            "ff fe 30 00 00 00 00 00 00 02 00 00 00 00 30");
    // The 8-byte array header holds the entry count, 3, and the element length, 0x0f = 11 + 4 x 1.
    ValueOver in(bytes);
    IndexEntryArray array(in.value(), 1, 0);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.elementSize(), 15u);
    EXPECT_EQ(array.at(1).temporalOffset(), 1);
    EXPECT_EQ(array.at(1).keyFrameOffset(), -1);
    EXPECT_EQ(array.at(2).streamOffset(), 0x200u);
    EXPECT_EQ(array.at(2).sliceOffset(0), 0x30u);
    EXPECT_EQ(written(array), bytes);

    // The same bytes with other counts: without slice offsets an entry needs 11 bytes, and with
    // one pos-table value 19. Neither matches the 15 in the header.
    ValueOver again(bytes);
    INDEX_EXPECT_THROW(IndexEntryArray(again.value(), 0, 0), Exceptions::InvalidLength, INDEX_MISMATCH,
                       EXPECT_TRUE(carried(caught).empty()));
    ValueOver npe(bytes);
    EXPECT_THROW(IndexEntryArray(npe.value(), 0, 1), Exceptions::InvalidLength);

    // One 7-byte element is announced and present, so the length suffices; the refusal comes from
    // the fixed 6-byte size of a delta entry.
    ValueOver delta(hex("00 00 00 01 00 00 00 07 00 00 00 00 00 00 00"));
    INDEX_EXPECT_THROW(DeltaEntryArray(delta.value()), Exceptions::InvalidLength, DELTA_MISMATCH, (void)0);
}

TEST(IndexEntryArrays, ShortValuesFailBeforeAnyEntryIsRead)
{
    // Two entries announced, one present: the 8 header bytes are carried.
    Bytes const bytes = hex("00 00 00 02 00 00 00 06 00 01 00 00 00 05");
    ValueOver in(bytes);
    // 2 x 6 = 12 bytes are needed and 6 are left after the header.
    INDEX_EXPECT_THROW(DeltaEntryArray(in.value()), Exceptions::InvalidLength, ARRAY_SHORT,
                       EXPECT_EQ(toHex(carried(caught)), "00 00 00 02 00 00 00 06"));

    // A count near 2^32 with entries of 3071 bytes: refused on the length,
    // never allocated.
    ValueOver huge(hex("ff ff ff ff 00 00 0b ff 00 00"));
    // 0x0bff is 3071 = 11 + 4 x 255 + 8 x 255, so the element length agrees with the counts and
    // only the missing data can cause the refusal.
    EXPECT_THROW(IndexEntryArray(huge.value(), 255, 255), Exceptions::InvalidLength);

    // A value that promises more than its source holds ends inside an entry.
    ValueOver truncated(hex("00 00 00 02 00 00 00 0b 00 00 80 00 00 00 00 00 00 00 00 00 00"), 8 + 22);
    INDEX_EXPECT_THROW(IndexEntryArray(truncated.value(), 0, 0), Exceptions::InvalidLength,
                       "Invalid data size in Value", (void)0);

    // Three bytes are too few for the 8-byte header itself.
    ValueOver header(hex("00 00 00"));
    EXPECT_THROW(DeltaEntryArray(header.value()), Exceptions::InvalidLength);
}

TEST(IndexEntryArrays, EmptyArraysKeepTheirElementLength)
{
    // An element length of 0x123 fits no entry with these counts, yet it is accepted because there
    // are no entries to measure, and it is written back unchanged.
    Bytes const bytes = hex("00 00 00 00 00 00 01 23");
    ValueOver in(bytes);
    IndexEntryArray array(in.value(), 0, 0);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.elementSize(), 0x123u);
    EXPECT_EQ(written(array), bytes);

    // Here the kept element length is 0. An 11-byte entry cannot match it, so both ways of adding
    // are refused and the array stays empty.
    ValueOver zero(hex("00 00 00 00 00 00 00 00"));
    IndexEntryArray none(zero.value(), 0, 0);
    INDEX_EXPECT_THROW(none.insertAt(0, IndexEntry(0)), Exceptions::InvalidElement,
                       "TRying to insert an invalid element", (void)0);
    INDEX_EXPECT_THROW(none.append(IndexEntry(0)), Exceptions::InvalidElement, "Trying to append an invalid element",
                       (void)0);
    EXPECT_EQ(none.size(), 0u);
}

TEST(IndexEntryArrays, KeyFrameOffset7FPointsBackToTheFirstEntry)
{
    // 131 entries reach index 130, two past 128, the longest distance back that a signed byte can
    // hold. The count is 0x83 in the header.
    unsigned int const count = 131;
    Bytes bytes = hex("00 00 00 83 00 00 00 0b");
    for (unsigned int i = 0; i < count; ++i)
    {
        // The marked entries hold 0x7F and are to become minus their own index. The others show
        // that ordinary offsets pass unchanged: 0x7E stays positive at index 1, and 0xFE is read
        // as -2.
        bool const marked = i == 0 || i == 5 || i == 127 || i == 128 || i == 129 || i == 130;
        Bytes entry = hex("00 00 20 00 00 00 00 00 00 00 00");
        entry[1] = marked ? 0x7F : (i == 1 ? 0x7E : 0xFE);
        // The low byte of the stream offset carries the index, so an entry out of order would show
        // in the byte comparison.
        entry[10] = static_cast<unsigned char>(i);
        bytes = bytes + entry;
    }
    ValueOver in(bytes);
    IndexEntryArray array(in.value(), 0, 0);
    EXPECT_EQ(array.at(0).keyFrameOffset(), 0);
    EXPECT_EQ(array.at(1).keyFrameOffset(), 0x7E);
    EXPECT_EQ(array.at(2).keyFrameOffset(), -2);
    EXPECT_EQ(array.at(5).keyFrameOffset(), -5);
    EXPECT_EQ(array.at(127).keyFrameOffset(), -127);
    EXPECT_EQ(array.at(128).keyFrameOffset(), -128);
    // -129 and -130 do not fit: the marker stays rather than wrap to +127 or
    // +126, which would name a frame after the entry.
    EXPECT_EQ(array.at(129).keyFrameOffset(), 0x7F);
    EXPECT_EQ(array.at(130).keyFrameOffset(), 0x7F);

    // Entry i has its key frame byte at 8 + i x 11 + 1. The values are 0, -5 = 0xFB, -127 = 0x81
    // and -128 = 0x80; entries 129 and 130 keep 0x7F and need no change here.
    Bytes expected = bytes;
    expected[8 + 5 * 11 + 1] = 0xFB;
    expected[8 + 0 * 11 + 1] = 0x00;
    expected[8 + 127 * 11 + 1] = 0x81;
    expected[8 + 128 * 11 + 1] = 0x80;
    EXPECT_EQ(written(array), expected);

    // The same bytes written without having been looked at.
    ValueOver untouched(bytes);
    // Resolving the marker must not depend on an earlier at() call, or the output would differ
    // with what a caller happened to inspect.
    EXPECT_EQ(written(IndexEntryArray(untouched.value(), 0, 0)), expected);
}

TEST(IndexEntryArrays, PosTableValuesAreWrittenBackNormalised)
{
    // The element length 0x13 is 19 = 11 + 8, one pos-table value and no slice offset. The array
    // is written before at() is called, so 2/4 must become 1/2 on the way out as well.
    ValueOver in(hex("00 00 00 01 00 00 00 13 00 00 80 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 04"));
    IndexEntryArray array(in.value(), 0, 1);
    EXPECT_EQ(toHex(written(array)), "00 00 00 01 00 00 00 13 00 00 80 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 02");
    EXPECT_EQ(array.at(0).posTable(0), Templates::Rational<int>(1, 2));
}

TEST(IndexEntryArrays, EditingChecksSizesAndPositions)
{
    // An array made from counts fixes its element length at once: 11 + 4 x 1 = 15.
    IndexEntryArray array(1, 0);
    EXPECT_EQ(array.elementSize(), 15u);
    IndexEntry entry(7);
    entry.addSliceOffset(0, 1);
    array.append(entry);
    // The entry now takes 19 bytes and no longer fits. The array is asked to insert at a valid
    // position, so the size is the only reason for refusal.
    entry.addSliceOffset(0, 2);
    INDEX_EXPECT_THROW(array.insertAt(0, entry), Exceptions::InvalidElement, "TRying to insert an invalid element",
                       (void)0);
    INDEX_EXPECT_THROW(array.append(entry), Exceptions::InvalidElement, "Trying to append an invalid element",
                       (void)0);
    entry.removeSliceOffset(0);
    // Back at 15 bytes, the entry fits, but the array holds one element and its last valid insert
    // position is 1.
    INDEX_EXPECT_THROW(array.insertAt(2, entry), Exceptions::IndexOutOfBounds,
                       "Trying to insert an element beyond the end of the data", (void)0);
    array.insertAt(0, entry);
    EXPECT_EQ(array.size(), 2u);

    // The const and non-const at() report different texts, so the const reference is needed to
    // reach the other overload.
    IndexEntryArray const& constant = array;
    INDEX_EXPECT_THROW(array.at(2), Exceptions::IndexOutOfBounds,
                       "Trying to access an element beyond the end of the data", (void)0);
    INDEX_EXPECT_THROW(constant.at(2), Exceptions::IndexOutOfBounds, "IndexEntryArray::at() IndexOutOfBonds",
                       (void)0);
    INDEX_EXPECT_THROW(array.remove(2), Exceptions::IndexOutOfBounds,
                       "Trying to remove an element beyond the end of the data", (void)0);

    // A delta entry has no variable part, so an array made from nothing already has the element
    // length 6.
    DeltaEntryArray deltas;
    EXPECT_EQ(deltas.elementSize(), 6u);
    deltas.append(DeltaEntry(0, 0, 0));
    deltas.insertAt(0, DeltaEntry(1, 1, 1));
    char const beyond[] = "Trying to access a element beyond the end of data";
    INDEX_EXPECT_THROW(deltas.insertAt(3, DeltaEntry(0, 0, 0)), Exceptions::IndexOutOfBounds, beyond, (void)0);
    INDEX_EXPECT_THROW(deltas.at(2), Exceptions::IndexOutOfBounds, beyond, (void)0);
    INDEX_EXPECT_THROW(static_cast<DeltaEntryArray const&>(deltas).at(2), Exceptions::IndexOutOfBounds, beyond,
                       (void)0);
    INDEX_EXPECT_THROW(deltas.remove(2), Exceptions::IndexOutOfBounds, beyond, (void)0);
    EXPECT_EQ(toHex(written(deltas)), "00 00 00 02 00 00 00 06 01 01 00 00 00 01 00 00 00 00 00 00");

    // An element length of 5 is accepted while the count is 0, but then no 6-byte entry can be
    // added. insertAt reports the same text as append.
    ValueOver odd(hex("00 00 00 00 00 00 00 05"));
    DeltaEntryArray wrongSize(odd.value());
    INDEX_EXPECT_THROW(wrongSize.append(DeltaEntry(0, 0, 0)), Exceptions::InvalidElement,
                       "Trying to append an invalid entry.", (void)0);
    INDEX_EXPECT_THROW(wrongSize.insertAt(0, DeltaEntry(0, 0, 0)), Exceptions::InvalidElement,
                       "Trying to append an invalid entry.", (void)0);
}

TEST(IndexEntryArrays, InsertRemoveAndWriteKeepEntryOrder)
{
    IndexEntryArray array(0, 0);
    for (unsigned int i = 0; i < 5; ++i)
        array.append(IndexEntry(i));
    // Reading one entry as an object before the edits checks that entries used this way and
    // entries left alone stay in one order.
    EXPECT_EQ(array.at(3).streamOffset(), 3u); // one entry taken out as an object
    array.at(3).temporalOffset(9);
    // The offsets go from 0, 1, 2, 3, 4 to 0, 1, 100, 2, 3, 4; removing the first then leaves the
    // changed entry at index 3.
    array.insertAt(2, IndexEntry(100));
    array.remove(0);
    // 1, 100, 2, 3 (changed), 4
    Bytes const bytes = written(array);
    ASSERT_EQ(bytes.size(), 8u + 5 * 11);
    EXPECT_EQ(bytes[8 + 10], 1);
    EXPECT_EQ(bytes[8 + 11 + 10], 100);
    // Entry 3 starts at 8 + 3 x 11 = 8 + 33. Its first byte is the temporal offset, 9, and its
    // last the low byte of the stream offset.
    EXPECT_EQ(bytes[8 + 33 + 0], 9);
    EXPECT_EQ(bytes[8 + 33 + 10], 3);
    EXPECT_EQ(array.at(3).temporalOffset(), 9);

    // A copied array has entries of its own, so the change made through copy must not reach array.
    IndexEntryArray copy(array);
    copy.at(3).temporalOffset(1);
    EXPECT_EQ(array.at(3).temporalOffset(), 9);
    EXPECT_EQ(written(copy).size(), bytes.size());

    IndexEntryArray single(0, 0);
    single.append(IndexEntry(5));
    single.remove(0);
    // Removing the last entry sets the count to 0 but keeps the element length of 11.
    EXPECT_EQ(toHex(written(single)), "00 00 00 00 00 00 00 0b");
}

TEST(IndexEntryArrays, EntriesOfTheSameSizeButOtherCountsReadBackAsGiven)
{
    // 11 + 4 x 2 = 11 + 8 x 1: an entry with one pos-table value fits an
    // array made for two slice offsets.
    IndexEntryArray array(2, 0);
    // The array checks an entry by its size alone, 19 bytes here, so the entry has to keep its own
    // counts. Bytes read again with the array's counts would turn 3/4 into the two slice offsets 3
    // and 4.
    IndexEntry entry(1);
    entry.addPosTable(0, Templates::Rational<int>(3, 4));
    array.append(entry);
    EXPECT_EQ(array.at(0).posTableCount(), 1);
    EXPECT_EQ(array.at(0).sliceOffsetCount(), 0);
    EXPECT_EQ(array.at(0).posTable(0), Templates::Rational<int>(3, 4));
}

TEST(IndexEntryArrays, AnEntryResizedAfterInsertionIsNotWritten)
{
    IndexEntryArray array(0, 0);
    array.append(IndexEntry(1));
    // at() gives a reference, so this edit bypasses the size check of append and insertAt: the
    // entry grows to 15 bytes in an array of 11-byte elements.
    array.at(0).addSliceOffset(0, 5);
    ByteSink sink;
    EXPECT_THROW(array.serialize(sink), Exceptions::InvalidElement);
    // The sizes are checked before the first byte goes out, so a refused array leaves no partial
    // output, not even its header.
    EXPECT_TRUE(sink.bytes().empty());
    // Removing the offset makes the entry fit again, and the array writes 8 + 11 = 19 bytes.
    array.at(0).removeSliceOffset(0);
    EXPECT_EQ(written(array).size(), 19u);
}

TEST(IndexEntryArrays, APosTableValueWithoutAPositiveFormReadsBackTheSame)
{
    // A pair whose lowest terms with a positive denominator do not fit 32
    // bits stays as stored rather than change sign each time it is read; a
    // pair that has such a form is normalised.
    struct Row
    {
        char const* stored;
        char const* written;
    };
    // The largest signed 32-bit value is 2^31 - 1. The first two rows would need +2^31 as
    // denominator or numerator and stay as stored; in the third, dividing both by 2 first brings
    // the result into range.
    Row const rows[] = {
        {"00 00 00 03 80 00 00 00", "00 00 00 03 80 00 00 00"}, // 3 / -2^31
        {"80 00 00 00 ff ff ff ff", "80 00 00 00 ff ff ff ff"}, // -2^31 / -1 = +2^31
        {"80 00 00 00 ff ff ff fe", "40 00 00 00 00 00 00 01"}, // -2^31 / -2 = 2^30
        {"80 00 00 00 80 00 00 00", "00 00 00 01 00 00 00 01"}, // -2^31 / -2^31 = 1
        {"00 00 00 07 ff ff ff ff", "ff ff ff f9 00 00 00 01"}, // 7 / -1 = -7
    };
    // One entry of 0x13 = 19 bytes: the 11 fixed ones in entryHead and the 8-byte pair from the
    // row.
    Bytes const arrayHead = hex("00 00 00 01 00 00 00 13");
    Bytes const entryHead = hex("00 00 80 00 00 00 00 00 00 00 00");
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.stored);
        Bytes const stored = arrayHead + entryHead + hex(row.stored);
        Bytes const expected = arrayHead + entryHead + hex(row.written);
        ValueOver in(stored);
        Bytes const once = written(IndexEntryArray(in.value(), 0, 1));
        EXPECT_EQ(toHex(once), toHex(expected));
        // The output is read and written a second time, since a form that changed sign on each
        // pass would look right after one pass and wrong after the next.
        ValueOver again(once);
        EXPECT_EQ(toHex(written(IndexEntryArray(again.value(), 0, 1))), toHex(expected));
        // The same pair read as a lone entry must follow the same rule as inside an array.
        ValueOver single(entryHead + hex(row.stored));
        EXPECT_EQ(toHex(written(IndexEntry(single.value(), 0, 1))), toHex(entryHead + hex(row.written)));
    }
}
