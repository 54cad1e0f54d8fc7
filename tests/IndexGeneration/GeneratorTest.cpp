// The default index table generator: type resolution, delta entries of
// content package layouts, splitting, the strategies of the partition kinds,
// wrapping-context flags and its errors. Segments are read back with the
// library's segment reader and checked against bytes written from SMPTE 377M.

#include "GenerationSupport.h"

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>

using namespace Generation;
using Kavrel::Exceptions::Assertion;
using Kavrel::Exceptions::InvalidState;
using Kavrel::Exceptions::InvalidValue;
using Kavrel::Exceptions::NotImplemented;

namespace
{

// Gives 999 when the segment has no slice count item, so an absent item fails a comparison with
// the expected 0, 1 or 2 instead of dereferencing null.
unsigned int sliceCountOf(IT::IndexTableSegment const& segment)
{
    return segment.sliceCount() ? segment.sliceCount()->value() : 999u;
}

} // namespace

// The layout goes in before the strategies, as generatorFor does it, so the type can be read as
// resolved without a call of updateIndex. Reading it this way keeps the resolution apart from the
// building of segments.
TEST(DefaultIndexTableGenerator, ResolvesTheSegmentTypeOnceFromTheLayout)
{
    // given and resolved are values of IndexTableSegmentType, as the case names and the named
    // constants in the other tests show: 0 is CBE without deltas, 1 CBE, 2 CBE with fill, 3 VBE, 4
    // VBE with fill, 5 auto and 6 auto with fill.
    struct Case
    {
        char const* name;
        int given;
        std::vector<Element> elements;
        bool extended;
        int resolved;
    };
    // One constant element starts where its package starts, so auto settles on 0, without deltas;
    // two need a delta for the second and give 1, or 2 with fill. One variable element or an
    // extended layout is enough for VBE, even if the elements are constant. An empty layout counts
    // as constant but not as a single element, hence 1. A type given outright is kept, even 0 for
    // two elements, which auto would have made 1.
    std::vector<Case> const cases = {
        {"auto, one CBE element", 5, {fixedElement(1000)}, false, 0},
        {"auto, two CBE elements", 5, {fixedElement(1000), fixedElement(200)}, false, 1},
        {"auto, a variable element", 5, {variableElement(), fixedElement(200)}, false, 3},
        {"auto, one variable element", 5, {variableElement()}, false, 3},
        {"auto, extended, all CBE", 5, {fixedElement(1000), fixedElement(200)}, true, 3},
        {"auto, extended, one CBE", 5, {fixedElement(1000)}, true, 3},
        {"auto fill, one CBE element", 6, {fixedElement(1000)}, false, 0},
        {"auto fill, two CBE elements", 6, {fixedElement(1000), fixedElement(200)}, false, 2},
        {"auto fill, a variable element", 6, {variableElement()}, false, 4},
        {"auto fill, extended, all CBE", 6, {fixedElement(1000), fixedElement(200)}, true, 4},
        {"auto, no element", 5, {}, false, 1},
        {"VBE given with CBE elements", 3, {fixedElement(1000)}, false, 3},
        {"no deltas given", 0, {fixedElement(1000), fixedElement(10)}, false, 0},
    };
    for (Case const& c : cases)
    {
        Layout layout = layoutOf(c.elements);
        layout.extended = c.extended;
        auto g = generatorFor(layout, c.given);
        EXPECT_EQ(g->indexSegmentType(), c.resolved) << c.name;
        // Resolution is not repeated when the strategies change the type.
        g->indexStrategies(MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS, MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                           MX::INDEX_TABLE_SEGMENT_TYPE_AUTO);
        EXPECT_EQ(g->indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_AUTO) << c.name;
    }
}

TEST(DefaultIndexTableGenerator, ACBETypeForAnElementOfVaryingSizeIsRefused)
{
    // A constant index has no entries and a byte count of 0 for such an
    // element: it would locate every edit unit at the container's start.
    // Refused when the strategies are given, that is when a writer takes
    // the stream, or at the first use when the layout comes later; without
    // index to write, the type does not matter.
    for (GC::IndexSegmentInfo::ContentWrapKind const wrap :
         {GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP})
    {
        // These are the three constant types; 3 and 4 hold entries and so can index an element of
        // varying size.
        for (int const type : {0, 1, 2})
        {
            // The clip layout has a single element because two clip-wrapped ones raise
            // NotImplemented in updateIndex, a different error from the one wanted here. The frame
            // layout puts a constant element first, which shows that one variable element anywhere
            // is enough for the refusal.
            Layout layout = layoutOf(wrap == GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP
                                         ? std::vector<Element>{variableElement()}
                                         : std::vector<Element>{fixedElement(1000), variableElement()});
            layout.wrap = wrap;
            // The two calls ask for index only in the partitions before the last (1, 0) and only
            // in the last (0, 2). Either one alone must bring the refusal.
            EXPECT_THROW(generatorFor(layout, type, 1, 0), InvalidValue) << wrap << " " << type;
            EXPECT_THROW(generatorFor(layout, type, 0, 2), InvalidValue) << wrap << " " << type;

            // Here the order is reversed: indexStrategies has no layout to check the type against
            // and must pass, and so must setupIndexSegments. The conflict shows only when
            // updateIndex starts a segment.
            GC::DefaultIndexTableGenerator later;
            later.indexStrategies(MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS, MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                  static_cast<MX::IndexTableSegmentType>(type));
            later.setupIndexSegments(layout.info());
            EXPECT_THROW(later.updateIndex(), InvalidValue) << wrap << " " << type;

            // With both strategies 0 the same layout and type are accepted. The type reads back as
            // given, and the last partition counts no bytes.
            auto none = generatorFor(layout, type, 0, 0);
            EXPECT_EQ(none->indexSegmentType(), type) << wrap;
            EXPECT_EQ(none->rawIndexByteCount(true), 0u) << wrap;
        }
    }

    // Frame-wrapped content packages padded to one size are of constant size
    // whatever their elements: that size is the byte count.
    Layout padded = layoutOf({variableElement(), fixedElement(300)});
    // The padded size replaces the sum of the elements, which could not be formed with a variable
    // one among them. So type 1 passes here, although the frame layout above, which had no padded
    // size, was refused with it.
    padded.paddedSize = 8192;
    auto g = generatorFor(padded, 1, 1, 1);
    addEntries(*g, 0, 3);
    Partition footer = writePartition(*g, true);
    ASSERT_EQ(footer.segments.size(), 1u);
    ASSERT_TRUE(footer.segments[0]->editUnitByteCount());
    EXPECT_EQ(footer.segments[0]->editUnitByteCount()->value(), 8192u);
    // addEntries reported three packages with their entries, yet the segment read back holds none:
    // the byte count alone locates them, package 2 at 2 * 8192 = 16384.
    EXPECT_EQ(footer.segments[0]->indexEntryCount(), 0u);
}

// Compares the whole packet byte for byte, so the order of the items, their lengths and the
// absence of others are checked as well as the values.
TEST(DefaultIndexTableGenerator, OneCBEElementGivesTheSegmentOfSMPTE377MWithoutDeltas)
{
    // The bounded size of 1000 leaves no trace in the segment. It matters only for locating a fill
    // item, and type 0 has no deltas to do that with.
    auto g = generatorFor(layoutOf({fixedElement(1536, 1000)}), 5, 1, 1);
    // Entries are not kept for a constant index.
    addEntries(*g, 0, 10);
    Partition header = writePartition(*g, false);
    ASSERT_EQ(header.segments.size(), 1u);
    IT::IndexTableSegment const& s = *header.segments[0];
    // The instance UID is not known beforehand, so it is taken from the segment read back and put
    // into the expected bytes; the rest is fixed by the layout. Rate 25/1 is 00 00 00 19 00 00 00
    // 01, and start and duration stay 0 although ten packages were reported.
    Bytes const expected = segmentPacket(item("3c 0a", uuidOf(s)) + item("3f 0b", hex("00 00 00 19 00 00 00 01")) +
                                         item("3f 0c", be(0, 8)) + item("3f 0d", be(0, 8)) +
                                         item("3f 05", be(1536, 4)) + item("3f 06", be(2, 4)) +
                                         item("3f 07", be(1, 4)));
    EXPECT_EQ(toHex(header.bytes), toHex(expected));
    EXPECT_EQ(s.deltaEntryArray(), nullptr);
    EXPECT_EQ(s.indexEntryArray(), nullptr);
    EXPECT_EQ(g->sizeOfSegmentList(), 1u);
}

// The second element begins where the first ends, at 1536 (00 00 06 00), and the byte count of the
// edit unit is 1536 + 3072 = 4608. The delta array opens with its count of 2 and its entry size of
// 6: position table index, slice and a 4-byte delta.
TEST(DefaultIndexTableGenerator, TwoCBEElementsGiveTwoDeltasAndTheirSum)
{
    auto g = generatorFor(layoutOf({fixedElement(1536, 1000), fixedElement(3072, 3000)}), 5);
    EXPECT_EQ(g->indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_CBE);
    addEntries(*g, 0, 3);
    Partition header = writePartition(*g, false);
    ASSERT_EQ(header.segments.size(), 1u);
    IT::IndexTableSegment const& s = *header.segments[0];
    Bytes const expected =
        segmentPacket(item("3c 0a", uuidOf(s)) + item("3f 0b", hex("00 00 00 19 00 00 00 01")) +
                      item("3f 0c", be(0, 8)) + item("3f 0d", be(0, 8)) + item("3f 05", be(4608, 4)) +
                      item("3f 06", be(2, 4)) + item("3f 07", be(1, 4)) + item("3f 08", hex("00")) +
                      item("3f 09", be(2, 4) + be(6, 4) + hex("00 00 00 00 00 00") + hex("00 00 00 00 06 00")));
    EXPECT_EQ(toHex(header.bytes), toHex(expected));
    // With no time window in the layout the generator counts no position tables, and the item for
    // their count is missing from the expected bytes rather than written as 0.
    EXPECT_EQ(g->posTableCount(), 0u);
    EXPECT_EQ(g->sliceCount(), 0u);
}

// The sound follows a picture of varying size, so no constant delta can locate it. It opens slice
// 1 with delta 0 instead, and each entry carries the offset of that slice in its package.
TEST(DefaultIndexTableGenerator, VariablePictureAndCBESoundGiveTwoSlicesAndEntries)
{
    auto g = generatorFor(layoutOf({variableElement(), fixedElement(1920)}), 3, 1, 1);
    // Begins the first segment before there is an entry. Both entries below go into it, and the
    // second updateIndex, inside writePartition, closes it at the two packages reported.
    g->updateIndex();
    EXPECT_EQ(g->sliceCount(), 1u);
    EXPECT_EQ(g->posTableCount(), 0u);
    for (unsigned long long i = 0; i < 2; ++i)
    {
        // The second entry has stream offset 5000 and slice offset 3001. The values differ between
        // the entries so that a swapped or repeated entry would show in the bytes.
        IT::IndexEntry entry(i * 5000);
        entry.addSliceOffset(0, static_cast<unsigned int>(3000 + i));
        g->writeIndexEntry(entry);
        g->currentContentInfo(i + 1, 0);
    }
    Partition body = writePartition(*g, false);
    ASSERT_EQ(body.segments.size(), 1u);
    IT::IndexTableSegment const& s = *body.segments[0];
    // An entry takes 3 + 8 = 11 bytes for the fields before the slice offsets and 4 for the one
    // offset, which gives the entry size of 15. A second slice offset would make it 19.
    Bytes const entries = be(2, 4) + be(15, 4) + hex("00 00 80") + be(0, 8) + be(3000, 4) + hex("00 00 80") +
                          be(5000, 8) + be(3001, 4);
    Bytes const expected = segmentPacket(
        item("3c 0a", uuidOf(s)) + item("3f 0b", hex("00 00 00 19 00 00 00 01")) + item("3f 0c", be(0, 8)) +
        item("3f 0d", be(2, 8)) + item("3f 05", be(0, 4)) + item("3f 06", be(2, 4)) + item("3f 07", be(1, 4)) +
        item("3f 08", hex("01")) +
        item("3f 09", be(2, 4) + be(6, 4) + hex("00 00 00 00 00 00") + hex("00 01 00 00 00 00")) +
        item("3f 0a", entries));
    EXPECT_EQ(toHex(body.bytes), toHex(expected));
}

TEST(DefaultIndexTableGenerator, DeltaEntriesOfTheLayouts)
{
    // Each Delta is position table index, slice and element delta, in the order in which deltasOf
    // reads them.
    struct Case
    {
        char const* name;
        Layout layout;
        int type;
        std::vector<Delta> deltas;
        unsigned int sliceCount;
        int posTableCount; // -1: absent
        unsigned int editUnitByteCount;
    };
    // The item spans the first two elements and takes 4096 bytes from the start of the first. So
    // the second lies at 512, the third at 4096 rather than at 512 + 1000 = 1512, and the edit
    // unit is 4096 + 300 = 4396 bytes.
    Layout withItem = layoutOf({fixedElement(512), lastOfItem(fixedElement(1000, 900), 4096), fixedElement(300)});
    Layout paddedPackage = layoutOf({fixedElement(512), fixedElement(1000)});
    paddedPackage.paddedSize = 8192;
    // The fill begins after the key and length and the bounded 1000 bytes, at 20 + 1000 = 1020,
    // and runs to the element's full 1536, where the next element starts. The edit unit is 1536 +
    // 300 = 1836 bytes.
    Layout cbeFill = layoutOf({padded(fixedElement(1536, 1000)), fixedElement(300)});
    Layout cbeFillNoKL = cbeFill;
    // A key and length size of 0 counts as not given and is taken as 20, so the fill stays at 1020
    // and does not move to 1000.
    cbeFillNoKL.klLength = 0;
    // The picture varies, so its fill opens slice 1; the fill varies in turn, so the element after
    // it opens slice 2. Slice offsets of the entries, not deltas, then locate both.
    Layout vbeFill = layoutOf({padded(variableElement()), fixedElement(300)});
    // An element with temporal dependencies gets position table index -1, and the two windowed
    // ones get tables 1 and 2. The third element opens a slice of its own, although the one before
    // it has the fixed size of 1920.
    Layout window = layoutOf({variableElement(true), windowed(fixedElement(1920)), windowed(variableElement())});
    window.extended = true;
    std::vector<Case> const cases = {
        {"last of item: the item, from its first element, is padded after its last", withItem, 1,
         {Delta(0, 0, 0), Delta(0, 0, 512), Delta(0, 0, 4096)}, 0, -1, 4096 + 300},
        {"padded package size", paddedPackage, 1, {Delta(0, 0, 0), Delta(0, 0, 512)}, 0, -1, 8192},
        {"fill after a CBE element, KL 20", cbeFill, 2,
         {Delta(0, 0, 0), Delta(0, 0, 1020), Delta(0, 0, 1536)}, 0, -1, 1836},
        {"fill after a CBE element, KL not given", cbeFillNoKL, 2,
         {Delta(0, 0, 0), Delta(0, 0, 1020), Delta(0, 0, 1536)}, 0, -1, 1836},
        {"fill after a CBE element, not indexed in type 1", cbeFill, 1, {Delta(0, 0, 0), Delta(0, 0, 1536)}, 0, -1,
         1836},
        {"fill after a variable element starts a slice", vbeFill, 4,
         {Delta(0, 0, 0), Delta(0, 1, 0), Delta(0, 2, 0)}, 2, -1, 0},
        {"temporal dependencies and time windows", window, 3,
         {Delta(-1, 0, 0), Delta(1, 1, 0), Delta(2, 2, 0)}, 2, 2, 0},
    };
    for (Case const& c : cases)
    {
        // No package is reported in this test. The constant types still yield a segment to read
        // back, while the variable ones have to be looked at in the generator's own list.
        auto g = generatorFor(c.layout, c.type, 2, 2);
        Partition p = writePartition(*g, true);
        // Segments without entries are written only for a constant index.
        if (c.type >= 3)
        {
            ASSERT_EQ(p.segments.size(), 0u) << c.name;
            ASSERT_EQ(g->sizeOfSegmentList(), 1u) << c.name;
            IT::IndexTableSegment const& s = **g->beginOfSegmentList();
            EXPECT_EQ(deltasOf(s), c.deltas) << c.name;
            EXPECT_EQ(sliceCountOf(s), c.sliceCount) << c.name;
            EXPECT_EQ(s.posTableCount() ? int(s.posTableCount()->value()) : -1, c.posTableCount) << c.name;
            EXPECT_EQ(s.editUnitByteCount()->value(), c.editUnitByteCount) << c.name;
            continue;
        }
        ASSERT_EQ(p.segments.size(), 1u) << c.name;
        EXPECT_EQ(deltasOf(*p.segments[0]), c.deltas) << c.name;
        EXPECT_EQ(sliceCountOf(*p.segments[0]), c.sliceCount) << c.name;
        EXPECT_EQ(p.segments[0]->editUnitByteCount()->value(), c.editUnitByteCount) << c.name;
    }
}

// The sizes come from the sample counts: 1920 * 6 + 20 = 11540 bytes at 25 and 1001 * 6 + 20 =
// 6026 at 30000/1001. The bounded size is the same less the 20 bytes of key and length.
TEST(DefaultIndexTableGenerator, TheTypeAskedForDecidesBetweenEntriesAndAByteCountForConstantElements)
{
    // Elements of one constant size (PCM of 1920 or 1001 samples of 6 bytes
    // with a 20-byte key and length): a VBE index gives every edit unit an
    // entry and EditUnitByteCount 0; a CBE index the byte count and no
    // entries. Never both.
    struct Case
    {
        char const* name;
        Kavrel::Templates::Rational<int> rate;
        char const* rateBytes;
        unsigned int size;
        int type;
        GC::IndexSegmentInfo::ContentWrapKind wrap;
    };
    GC::IndexSegmentInfo::ContentWrapKind const frame = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME;
    GC::IndexSegmentInfo::ContentWrapKind const clip = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP;
    std::vector<Case> const cases = {
        {"VBE at 25", {25, 1}, "00 00 00 19 00 00 00 01", 11540, 3, frame},
        {"VBE at 30000/1001", {30000, 1001}, "00 00 75 30 00 00 03 e9", 6026, 3, frame},
        {"VBE with fill at 25", {25, 1}, "00 00 00 19 00 00 00 01", 11540, 4, frame},
        {"VBE clip wrapped at 25", {25, 1}, "00 00 00 19 00 00 00 01", 11540, 3, clip},
        {"VBE clip wrapped at 30000/1001", {30000, 1001}, "00 00 75 30 00 00 03 e9", 6026, 3, clip},
        {"CBE at 25", {25, 1}, "00 00 00 19 00 00 00 01", 11540, 1, frame},
        {"CBE at 30000/1001", {30000, 1001}, "00 00 75 30 00 00 03 e9", 6026, 1, frame},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Layout layout = layoutOf({fixedElement(c.size, c.size - 20)});
        layout.rate = c.rate;
        layout.wrap = c.wrap;
        auto g = generatorFor(layout, c.type);
        ASSERT_EQ(g->indexSegmentType(), c.type);
        for (unsigned long long i = 0; i < 3; ++i)
        {
            // Entries are handed over whatever the type, as a writer would do without knowing it;
            // the generator has to drop them for a constant index.
            g->writeIndexEntry(IT::IndexEntry(i * c.size));
            g->currentContentInfo(i + 1, (i + 1) * c.size);
        }
        Partition footer = writePartition(*g, true);
        ASSERT_EQ(footer.segments.size(), 1u);
        bool const variable = c.type >= 3;
        // The third entry's offset is twice the size, 23080 for 11540 or 12052 for 6026. There is
        // one slice only, so an entry stays at 11 bytes.
        Bytes const entries = be(3, 4) + be(11, 4) + hex("00 00 80") + be(0, 8) + hex("00 00 80") + be(c.size, 8) +
                              hex("00 00 80") + be(2 * c.size, 8);
        // The duration and the byte count change places with the type: VBE has duration 3 and byte
        // count 0, CBE duration 0 and the size. The single delta of 0 is written in both, since
        // only type 0 leaves deltas out.
        Bytes const expected =
            segmentPacket(item("3c 0a", uuidOf(*footer.segments[0])) + item("3f 0b", hex(c.rateBytes)) +
                          item("3f 0c", be(0, 8)) + item("3f 0d", be(variable ? 3 : 0, 8)) +
                          item("3f 05", be(variable ? 0 : c.size, 4)) + item("3f 06", be(2, 4)) +
                          item("3f 07", be(1, 4)) + item("3f 08", hex("00")) +
                          item("3f 09", be(1, 4) + be(6, 4) + hex("00 00 00 00 00 00")) +
                          (variable ? item("3f 0a", entries) : Bytes()));
        EXPECT_EQ(toHex(footer.bytes), toHex(expected));
    }
}

// Follows one position table value from the layout through the entry to the bytes and back through
// the reader.
TEST(DefaultIndexTableGenerator, TimeWindowEntriesCarryPositionTableValues)
{
    Layout window = layoutOf({variableElement(true), windowed(fixedElement(1920))});
    window.extended = true;
    auto g = generatorFor(window, 5, 1, 1);
    EXPECT_EQ(g->indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_VBE);
    EXPECT_EQ(g->sliceCount(), 1u);
    EXPECT_EQ(g->posTableCount(), 1u);
    IT::IndexEntry entry(0);
    entry.addSliceOffset(0, 4000);
    // Tables are numbered from 0 in the entry but from 1 in the delta entries, where 0 stands for
    // no table. So this value belongs to the sound, whose delta below begins with 01, while the
    // picture's begins with ff, that is -1.
    entry.addPosTable(0, Kavrel::Templates::Rational<int>(-1, 3));
    g->writeIndexEntry(entry);
    g->currentContentInfo(1, 0);
    Partition footer = writePartition(*g, true);
    ASSERT_EQ(footer.segments.size(), 1u);
    IT::IndexTableSegment const& s = *footer.segments[0];
    // Entries of 11 bytes, a slice offset and a pos-table rational.
    Bytes const entries = be(1, 4) + be(23, 4) + hex("00 00 80") + be(0, 8) + be(4000, 4) + hex("ff ff ff ff") +
                          be(3, 4);
    Bytes const expected = segmentPacket(
        item("3c 0a", uuidOf(s)) + item("3f 0b", hex("00 00 00 19 00 00 00 01")) + item("3f 0c", be(0, 8)) +
        item("3f 0d", be(1, 8)) + item("3f 05", be(0, 4)) + item("3f 06", be(2, 4)) + item("3f 07", be(1, 4)) +
        item("3f 08", hex("01")) + item("3f 0e", hex("01")) +
        item("3f 09", be(2, 4) + be(6, 4) + hex("ff 00 00 00 00 00") + hex("01 01 00 00 00 00")) +
        item("3f 0a", entries));
    EXPECT_EQ(toHex(footer.bytes), toHex(expected));
    EXPECT_EQ(s.posTableCount()->value(), 1u);
    ASSERT_EQ(s.indexEntryCount(), 1u);
    EXPECT_EQ(s.indexEntry(0).sliceOffset(0), 4000u);
    EXPECT_EQ(s.indexEntry(0).posTable(0), Kavrel::Templates::Rational<int>(-1, 3));
}

// A clip-wrapped layout indexes edit units inside one element, so it has a single delta of 0 and
// no slices. The variable segment is read from the generator's list, because without entries it
// would not be written.
TEST(DefaultIndexTableGenerator, ClipWrappedElement)
{
    Layout clip = layoutOf({variableElement()});
    clip.wrap = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP;
    auto g = generatorFor(clip, 5, 1, 1);
    g->updateIndex();
    ASSERT_EQ(g->sizeOfSegmentList(), 1u);
    IT::IndexTableSegment const& s = **g->beginOfSegmentList();
    EXPECT_EQ(deltasOf(s), std::vector<Delta>{Delta(0, 0, 0)});
    EXPECT_EQ(sliceCountOf(s), 0u);
    EXPECT_EQ(s.editUnitByteCount()->value(), 0u);

    Layout cbeClip = layoutOf({fixedElement(6)});
    cbeClip.wrap = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP;
    auto c = generatorFor(cbeClip, 5, 1, 1);
    EXPECT_EQ(c->indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS);
    Partition header = writePartition(*c, false);
    ASSERT_EQ(header.segments.size(), 1u);
    // The byte count is the size of one edit unit in the clip, 6, so edit unit n lies 6 * n bytes
    // from the first.
    EXPECT_EQ(header.segments[0]->editUnitByteCount()->value(), 6u);
    EXPECT_EQ(header.segments[0]->deltaEntryArray(), nullptr);

    Layout two = layoutOf({variableElement(), variableElement()});
    two.wrap = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP;
    // The two elements are accepted with the strategies; the refusal comes only when updateIndex
    // has to build the segment's deltas.
    auto t = generatorFor(two, 3, 1, 1);
    GENERATION_EXPECT_THROW(t->updateIndex(), NotImplemented,
                            "Cannot generate IndexTables for more then one Clip wrapped element. Please use OP1b or "
                            "higher or discard indexTables.");
}

TEST(DefaultIndexTableGenerator, ClipTypeLeftAutoByAnEarlyResolutionIsSettledByTheElement)
{
    // Resolution before the layout keeps the type; the clip rule settles it.
    GC::DefaultIndexTableGenerator g;
    // Auto cannot be resolved without a layout, so the type stays auto here. The failed
    // updateIndex must leave it so, or the layout that follows could no longer settle it.
    g.indexStrategies(MX::INDEX_TABLE_GENERATION_ALL_SEGMENTS, MX::INDEX_TABLE_GENERATION_ALL_SEGMENTS,
                      MX::INDEX_TABLE_SEGMENT_TYPE_AUTO);
    EXPECT_THROW(g.updateIndex(), InvalidState);
    EXPECT_EQ(g.indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_AUTO);
    Layout clip = layoutOf({fixedElement(4)});
    clip.wrap = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP;
    g.setupIndexSegments(clip.info());
    g.updateIndex();
    EXPECT_EQ(g.indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS);
    addEntries(g, 0, 4);
    Partition first = writePartition(g, false);
    ASSERT_EQ(first.segments.size(), 1u);
    EXPECT_EQ(first.segments[0]->indexEntryArray(), nullptr);
    // The constant segment went into the first partition, and the strategy for all segments does
    // not repeat it in a later one that is not the last.
    EXPECT_EQ(writePartition(g, false).counted, 0u);
}

TEST(DefaultIndexTableGenerator, InvalidStateTexts)
{
    GC::DefaultIndexTableGenerator g;
    g.setupIndexSegments(layoutOf({variableElement()}).info());
    // A second layout is refused even when it equals the first: the check looks only at whether
    // one is set. The text joins the failed condition and the explanation.
    GENERATION_EXPECT_THROW(g.setupIndexSegments(layoutOf({variableElement()}).info()), InvalidState,
                            "indexSegmentInfo_.get () == 0: DefaultIndexTableGenerator was already configured.");

    GC::DefaultIndexTableGenerator bare;
    bare.indexStrategies(MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS, MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                         MX::INDEX_TABLE_SEGMENT_TYPE_VBE);
    GENERATION_EXPECT_THROW(bare.updateIndex(), InvalidState,
                            "indexSegmentInfo_.get () != 0: DefaultIndexTableGenerator has no content package "
                            "layout: setupIndexSegments was not called.");
    // Every later start fails the same way; a generator with no strategy
    // never starts a segment and needs no layout.
    EXPECT_THROW(bare.updateIndex(), InvalidState);
    // Counting after the failed starts does not throw: no segment exists, so there are no bytes to
    // count.
    EXPECT_EQ(bare.rawIndexByteCount(true), 0u);
    GC::DefaultIndexTableGenerator none;
    EXPECT_EQ(none.rawIndexByteCount(true), 0u);
    none.updateIndex();
    // With no strategy set an entry is dropped without error, so a writer may report entries
    // without first asking whether index is wanted.
    none.writeIndexEntry(IT::IndexEntry(0));
    EXPECT_EQ(none.sizeOfSegmentList(), 0u);
}

TEST(DefaultIndexTableGenerator, Assertions)
{
    auto g = generatorFor(layoutOf({variableElement()}), 3);
    addEntries(*g, 0, 5);
    // Closes the segment of packages 0 to 4 and begins one at 5. Setting the count back to 3 puts
    // the end of that segment before its start, and the next updateIndex fails on 3 >= 5.
    g->updateIndex();
    g->currentContentInfo(3, 0);
    GENERATION_EXPECT_THROW(g->updateIndex(), Assertion, "curContentPackagesCount_ >= start");

    // Strategies given only after the first use: no segment was started.
    GC::DefaultIndexTableGenerator late;
    late.setupIndexSegments(layoutOf({variableElement()}).info());
    // No segment is begun while the strategies are NONE, and changing them afterwards does not
    // begin one either. The entry then finds no segment to go into.
    late.indexStrategies(MX::INDEX_TABLE_GENERATION_NONE, MX::INDEX_TABLE_GENERATION_NONE,
                         MX::INDEX_TABLE_SEGMENT_TYPE_VBE);
    EXPECT_EQ(late.indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_VBE);
    late.indexStrategies(MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS, MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                         MX::INDEX_TABLE_SEGMENT_TYPE_VBE);
    GENERATION_EXPECT_THROW(late.writeIndexEntry(IT::IndexEntry(0)), Assertion, "segment != 0");

    // A partition of strategy NEW_SEGMENTS that finds nothing after the
    // segment written last.
    auto n = generatorFor(layoutOf({variableElement()}), 3);
    addEntries(*n, 0, 2);
    ByteSink sink;
    ASSERT_NE(n->rawIndexByteCount(false), 0u);
    // Counts and writes without updateIndex, unlike writePartition. No new segment was begun
    // behind the written one, so the second count has nothing to start from. Calling updateIndex
    // before the count in every partition avoids this.
    n->writeIndexSegments(false, sink);
    GENERATION_EXPECT_THROW(n->rawIndexByteCount(false), Assertion, "temp != segments_.end ()");
    EXPECT_TRUE(n->nextOfSegmentList(false) == n->endOfSegmentList());
}

TEST(DefaultIndexTableGenerator, SplitsASegmentOnceItHasGrownPast64512Bytes)
{
    auto g = generatorFor(layoutOf({variableElement()}), 3, 2, 2);
    // 135 bytes of segment and 11 per entry: 5853 entries make 64518 bytes.
    addEntries(*g, 0, 5853);
    ASSERT_EQ(g->sizeOfSegmentList(), 1u);
    // The 135 bytes are the key and length (20), the UID (20), rate, start and duration (36), the
    // byte count and two SIDs (24), the slice count (5), one delta (18) and the head of the entry
    // array (12). With 5852 entries the size is 64507, still within 64512; the next makes it
    // 64518.
    EXPECT_EQ((*g->beginOfSegmentList())->serializedSize(), 64518u);
    EXPECT_TRUE(g->isCurrentFull());
    // A full segment stays the current one until another entry arrives. Entry 5853 opens the
    // second segment, which takes the remaining 147.
    addEntries(*g, 5853, 6000);
    ASSERT_EQ(g->sizeOfSegmentList(), 2u);
    Partition footer = writePartition(*g, true);
    ASSERT_EQ(footer.segments.size(), 2u);
    EXPECT_EQ(footer.segments[0]->indexStartPosition().value(), 0);
    EXPECT_EQ(footer.segments[0]->indexDuration().value(), 5853);
    EXPECT_EQ(footer.segments[0]->indexEntryCount(), 5853u);
    EXPECT_EQ(footer.segments[1]->indexStartPosition().value(), 5853);
    EXPECT_EQ(footer.segments[1]->indexDuration().value(), 147);
    ASSERT_EQ(footer.segments[1]->indexEntryCount(), 147u);
    EXPECT_EQ(footer.segments[1]->indexEntry(0).streamOffset(), 5853000u);
    // Both carry the layout.
    EXPECT_EQ(deltasOf(*footer.segments[1]), std::vector<Delta>{Delta(0, 0, 0)});
}

// Each partition gets just the segment with the packages since the one before it, so the starts
// and durations join without gap or overlap: 0 + 10 = 10, 10 + 5 = 15, 15 + 7 = 22, and 22 + 8 =
// 30.
TEST(DefaultIndexTableGenerator, NewSegmentsOverThreeBodyPartitions)
{
    auto g = generatorFor(layoutOf({variableElement()}), 3, 1, 1);
    // A header comes before any package. Its variable segment has no entries and counts 0 bytes,
    // and the same segment then takes the first ten packages.
    Partition header = writePartition(*g, false);
    EXPECT_EQ(header.counted, 0u);
    addEntries(*g, 0, 10);
    Partition body1 = writePartition(*g, false);
    addEntries(*g, 10, 15);
    Partition body2 = writePartition(*g, false);
    addEntries(*g, 15, 22);
    Partition body3 = writePartition(*g, false);
    addEntries(*g, 22, 30);
    Partition footer = writePartition(*g, true);

    std::vector<std::pair<Partition const*, std::pair<long long, long long>>> const expected = {
        {&body1, {0, 10}}, {&body2, {10, 5}}, {&body3, {15, 7}}, {&footer, {22, 8}}};
    for (auto const& e : expected)
    {
        ASSERT_EQ(e.first->segments.size(), 1u);
        IT::IndexTableSegment const& s = *e.first->segments[0];
        EXPECT_EQ(s.indexStartPosition().value(), e.second.first);
        EXPECT_EQ(s.indexDuration().value(), e.second.second);
        ASSERT_EQ(s.indexEntryCount(), static_cast<unsigned int>(e.second.second));
        EXPECT_EQ(s.indexEntry(0).streamOffset(), static_cast<unsigned long long>(e.second.first) * 1000);
        EXPECT_EQ(s.bodySID().value(), 1u);
        EXPECT_EQ(s.indexSID()->value(), 2u);
    }
    // Each partition drops the written segments before the last written
    // one: kept are the one written before the footer's, the footer's and the
    // one begun for it.
    ASSERT_EQ(g->sizeOfSegmentList(), 3u);
    EXPECT_EQ((**g->beginOfSegmentList()).indexStartPosition().value(), 15);
    // Dropping happens in updateIndex, not in writing: this call alone removes the segment at 15.
    // No package came after 30, so no further segment is begun, and the one at 22 and the empty
    // one behind it remain.
    g->updateIndex();
    ASSERT_EQ(g->sizeOfSegmentList(), 2u);
    EXPECT_EQ((**g->beginOfSegmentList()).indexStartPosition().value(), 22);
}

// Because the last partition wants every segment, none is dropped on the way, although the body
// partitions write only their new ones.
TEST(DefaultIndexTableGenerator, AllSegmentsGoIntoTheLastPartitionFromTheFirst)
{
    auto g = generatorFor(layoutOf({variableElement()}), 3, 1, 2);
    addEntries(*g, 0, 4);
    Partition body1 = writePartition(*g, false);
    addEntries(*g, 4, 9);
    Partition body2 = writePartition(*g, false);
    addEntries(*g, 9, 12);
    Partition footer = writePartition(*g, true);
    ASSERT_EQ(body1.segments.size(), 1u);
    ASSERT_EQ(body2.segments.size(), 1u);
    EXPECT_EQ(body2.segments[0]->indexStartPosition().value(), 4);
    ASSERT_EQ(footer.segments.size(), 3u);
    EXPECT_EQ(footer.segments[0]->indexStartPosition().value(), 0);
    EXPECT_EQ(footer.segments[1]->indexStartPosition().value(), 4);
    EXPECT_EQ(footer.segments[2]->indexStartPosition().value(), 9);
    // Guards the range below from reaching past the end. The comparison covers whole packets with
    // their UIDs, so the footer must repeat the very segments of the bodies, not rebuilt ones with
    // the same entries.
    ASSERT_GT(footer.bytes.size(), body1.bytes.size() + body2.bytes.size());
    EXPECT_EQ(Bytes(footer.bytes.begin(), footer.bytes.begin() + (body1.bytes.size() + body2.bytes.size())),
              body1.bytes + body2.bytes);

    auto all = generatorFor(layoutOf({variableElement()}), 3, 2, 2);
    addEntries(*all, 0, 4);
    Partition a1 = writePartition(*all, false);
    addEntries(*all, 4, 9);
    Partition a2 = writePartition(*all, false);
    EXPECT_EQ(a1.segments.size(), 1u);
    EXPECT_EQ(a2.segments.size(), 2u);
    // The third segment is the empty one that updateIndex began at package 9 for the partition to
    // come.
    EXPECT_EQ(all->sizeOfSegmentList(), 3u);
}

// The two strategies act apart: a body without index does not stop the footer from having it, and
// the reverse.
TEST(DefaultIndexTableGenerator, StrategiesNoneWriteNothing)
{
    struct Case
    {
        int notLast;
        int last;
        bool bodyHasIndex;
        bool footerHasIndex;
    };
    for (Case const c : {Case{0, 0, false, false}, Case{0, 1, false, true}, Case{1, 0, true, false},
                         Case{0, 2, false, true}})
    {
        auto g = generatorFor(layoutOf({variableElement()}), 3, c.notLast, c.last);
        addEntries(*g, 0, 3);
        Partition body = writePartition(*g, false);
        addEntries(*g, 3, 6);
        Partition footer = writePartition(*g, true);
        EXPECT_EQ(body.counted != 0, c.bodyHasIndex) << c.notLast << c.last;
        EXPECT_EQ(footer.counted != 0, c.footerHasIndex) << c.notLast << c.last;
        ByteSink sink;
        if (!c.bodyHasIndex)
        {
            // Writing without heeding the count of 0 must leave the sink empty.
            g->writeIndexSegments(false, sink);
            EXPECT_TRUE(sink.bytes().empty());
        }
        // noIndex answers for the partitions before the last only: it is true for (0, 1) and (0,
        // 2), where the footer does get index.
        EXPECT_EQ(g->noIndex(), c.notLast == 0);
        if (c.notLast == 0)
        {
            EXPECT_TRUE(g->nextOfSegmentList(false) == g->endOfSegmentList());
        }
    }
}

// A constant segment is complete before the first package, so it goes out with the header.
// Strategy 2 does not repeat it in the body, and the last partition gets it again unless its
// strategy is 0.
TEST(DefaultIndexTableGenerator, AConstantIndexGoesIntoTheFirstPartitionWithIndexAndTheLast)
{
    for (int notLast : {1, 2})
        for (int last : {0, 1, 2})
        {
            auto g = generatorFor(layoutOf({fixedElement(1000), fixedElement(200)}), 5, notLast, last);
            Partition header = writePartition(*g, false);
            addEntries(*g, 0, 10);
            Partition body = writePartition(*g, false);
            Partition footer = writePartition(*g, true);
            ASSERT_EQ(header.segments.size(), 1u);
            EXPECT_EQ(header.segments[0]->indexDuration().value(), 0);
            EXPECT_EQ(body.counted, 0u);
            EXPECT_EQ(footer.segments.size(), last == 0 ? 0u : 1u);
            if (last != 0)
            {
                // Equal bytes mean equal UIDs too. The ten packages reported in between have
                // changed neither the duration nor anything else in the segment.
                EXPECT_EQ(footer.bytes, header.bytes);
            }
            EXPECT_EQ(g->sizeOfSegmentList(), 1u);
        }
}

TEST(DefaultIndexTableGenerator, IndexesAfterEndOfEssence)
{
    struct Case
    {
        int last;
        std::vector<Element> elements;
        bool expected;
    };
    // Strategies 1 and 2 for the last partition give true for both kinds of layout and 0 gives
    // false for both. Only 3 depends on the layout: false for a constant index, true for a
    // variable one.
    std::vector<Case> const cases = {
        {0, {fixedElement(100)}, false}, {0, {variableElement()}, false}, {1, {fixedElement(100)}, true},
        {1, {variableElement()}, true},  {2, {fixedElement(100)}, true},  {2, {variableElement()}, true},
        {3, {fixedElement(100)}, false}, {3, {variableElement()}, true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(generatorFor(layoutOf(c.elements), 5, 1, c.last)->indexesAfterEndOfEssence(), c.expected)
            << c.last;

    // A strategy above 2 writes every segment kept, as 2 does.
    auto g = generatorFor(layoutOf({variableElement()}), 3, 7, 7);
    addEntries(*g, 0, 3);
    writePartition(*g, false);
    addEntries(*g, 3, 5);
    EXPECT_EQ(writePartition(*g, true).segments.size(), 2u);
}

TEST(DefaultIndexTableGenerator, WrappingContextFlagsReachEverySegmentWithIndex)
{
    Kavrel::OPBuilders::WrappingContext context;
    context.singleIndexLocation.use = true;
    context.singleIndexLocation.known = true;
    context.singleIndexLocation.value = true;
    context.singleEssenceLocation.use = true; // not known: not written
    context.forwardIndexDirection.known = true; // not used: not written
    context.forwardIndexDirection.value = true;

    auto g = generatorFor(layoutOf({variableElement()}), 3, 2, 2);
    // The generator refers to this object and does not take over its values: the changes made to
    // it further down show in the segments. The context must therefore outlive the generator's use
    // of it.
    g->setWrappingContext(&context);
    addEntries(*g, 0, 2);
    Partition body = writePartition(*g, false);
    ASSERT_EQ(body.segments.size(), 1u);
    ASSERT_NE(body.segments[0]->singleIndexLocation(), nullptr);
    EXPECT_TRUE(body.segments[0]->singleIndexLocation()->value());
    EXPECT_EQ(body.segments[0]->singleEssenceLocation(), nullptr);
    EXPECT_EQ(body.segments[0]->forwardIndexDirection(), nullptr);
    // The item follows the entry array, as the tag order has it.
    EXPECT_EQ(toHex(Bytes(body.bytes.end() - 5, body.bytes.end())), "3f 11 00 01 01");

    // Decisions made later count and reach every segment kept, the written
    // ones included.
    context.singleEssenceLocation.known = true;
    // A flag is written when it is both used and known, whatever its value, so false gives an item
    // and is not treated as absent.
    context.singleEssenceLocation.value = false;
    context.forwardIndexDirection.use = true;
    addEntries(*g, 2, 4);
    g->updateIndex();
    // The flags change the size of segments already written, so the count has to be taken after
    // the decisions and agree with what is written next.
    unsigned long long const counted = g->rawIndexByteCount(true);
    ByteSink sink;
    g->writeIndexSegments(true, sink);
    EXPECT_EQ(sink.bytes().size(), counted);
    auto segments = readSegments(sink.bytes());
    ASSERT_EQ(segments.size(), 2u);
    for (auto const& s : segments)
    {
        ASSERT_NE(s->singleEssenceLocation(), nullptr);
        EXPECT_FALSE(s->singleEssenceLocation()->value());
        ASSERT_NE(s->forwardIndexDirection(), nullptr);
        EXPECT_TRUE(s->forwardIndexDirection()->value());
    }
    // Both segments hold two entries and the first flag, as the body's did, and gain two flag
    // items of 5 bytes. The body's segment is 135 + 2 * 11 + 5 = 162 bytes, so the total is 2 *
    // (162 + 10) = 344.
    EXPECT_EQ(counted, 2 * (body.counted + 10));

    // The base interface ignores a context.
    PlainIndexTableGenerator plain;
    plain.setWrappingContext(&context);
}

TEST(DefaultIndexTableGenerator, ASubclassWritesEverySegmentThroughItsOwnWriter)
{
    struct Counting : GC::DefaultIndexTableGenerator
    {
        int written = 0;
        // Counts the call and hands the segment on to the base, so the bytes are still written and
        // the size check in writePartition holds.
        void writeIndexSegment(IT::IndexTableSegment& segment, Kavrel::DataIO::DataSink& sink) override
        {
            ++written;
            GC::DefaultIndexTableGenerator::writeIndexSegment(segment, sink);
        }
    } g;
    g.setupIndexSegments(layoutOf({variableElement()}).info());
    g.indexStrategies(MX::INDEX_TABLE_GENERATION_NEW_SEGMENTS, MX::INDEX_TABLE_GENERATION_ALL_SEGMENTS,
                      MX::INDEX_TABLE_SEGMENT_TYPE_VBE);
    addEntries(g, 0, 3);
    writePartition(g, false);
    addEntries(g, 3, 6);
    writePartition(g, true);
    // One segment goes into the body and two into the last partition, which writes the first
    // again. The count is of writes, not of distinct segments.
    EXPECT_EQ(g.written, 3);
    // Forgetting what was written makes NEW_SEGMENTS start from the first.
    g.setAnySerialized(false);
    addEntries(g, 6, 7);
    Partition again = writePartition(g, false);
    EXPECT_EQ(again.segments.size(), 3u);
}
