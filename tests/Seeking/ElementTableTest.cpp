// The element table filled from a container's first edit unit.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Types/UInt32.h>

#include <gtest/gtest.h>

#include "SeekingFixtures.h"
#include "SeekingFiles.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

using namespace Kavrel;
using namespace ReadingFixtures;
using SeekingFixtures::ContainerFile;
using SeekingFixtures::Delta;
using SeekingFixtures::Segment;
using SeekingFixtures::editUnits;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

unsigned int const V = 0x15010501u;
unsigned int const A1 = 0x15010502u;
unsigned int const A2 = 0x15010503u;
// The table knows tracks without their element count byte.
unsigned int const MASK = 0xFF00FFFFu;

struct Filled
{
    Filled(std::vector<Segment> const& index, Bytes const& body, bool clipWrapped = false, bool skip = false)
        : file(layoutOf(index, body)), seeker(file.reader, true, 1, 2, false, ProfilePtr())
    {
        seeker.fillTrackNumbers(body0(), 4096, clipWrapped, skip);
    }
    static Layout layoutOf(std::vector<Segment> const& index, Bytes const& body)
    {
        ContainerFile f;
        f.bodies = {body};
        f.footerIndex = index;
        return f.layout();
    }
    MXFIO::Partition* body0() { return file.reader.nextPartition(file.reader.headerPartition()); }
    OpenedWith<MXFIO::Reader2> file;
    MXFIO::Seeker seeker;
};

TEST(ElementTable, ElementsInOrderWithoutDeltaEntries)
{
    Filled f({}, editUnits(3, {1000, 200, 300}));
    EXPECT_EQ((std::vector<unsigned int>{V & MASK, A1 & MASK, A2 & MASK}), f.seeker.elements());
    EXPECT_EQ(1u, f.seeker.elementIndexForTrack(MXFIO::trackNumber2Key(Types::UInt32(A1)), false));
    EXPECT_EQ(2u, f.seeker.elementIndexForTrack(MXFIO::trackNumber2Key(Types::UInt32(A1)), true));
    EXPECT_EQ(0u, f.seeker.elementIndexForTrack(MXFIO::trackNumber2Key(Types::UInt32(A2)), true));
    EXPECT_EQ(0u, f.seeker.elementIndexForTrack(MXFIO::trackNumber2Key(Types::UInt32(0x15010509u)), true));
    EXPECT_TRUE(f.seeker.trackNumberExists(A2));
    // The element count byte does not tell tracks apart.
    EXPECT_TRUE(f.seeker.trackNumberExists(0x15ff0503u));
    EXPECT_FALSE(f.seeker.trackNumberExists(0x15010504u));
    unsigned long long offset = 0;
    EXPECT_FALSE(f.seeker.byteOffsetForElement(0, V, offset));
    // A second fill adds nothing: every track is known.
    f.seeker.fillTrackNumbers(f.body0(), 4096, false, false);
    EXPECT_EQ(3u, f.seeker.elements().size());
}

TEST(ElementTable, KeysDifferingInTheElementCountAreOneTrack)
{
    Bytes key = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 02 05 01");
    Filled f({}, join(essence(100, 1), klvOfSize(key, 100)));
    EXPECT_EQ((std::vector<unsigned int>{V & MASK}), f.seeker.elements());
}

TEST(ElementTable, DeltaEntriesThatContradictTheStreamAreDropped)
{
    // Second delta entry at 0 while the first element is 5000 bytes long.
    Segment vbe = Segment::vbe(0, {0, 5600});
    vbe.deltas = {Delta{0, 0, 0}, Delta{0, 0, 0}};
    Filled f({vbe}, editUnits(2, {5000, 300, 300}));
    EXPECT_EQ((std::vector<unsigned int>{V & MASK, A1 & MASK, A2 & MASK}), f.seeker.elements());
    unsigned long long offset = 0;
    EXPECT_FALSE(f.seeker.byteOffsetForElement(1, A1, offset));
}

TEST(ElementTable, AnElementBeforeItsDeltaIsLeftOut)
{
    // The second delta entry places A1 at 2000, past the 1000-byte picture:
    // A1 is left out and A2, at 2000, takes that delta entry.
    Segment vbe = Segment::vbe(0, {0, 2500});
    vbe.deltas = {Delta{0, 0, 0}, Delta{0, 0, 2000}};
    Filled f({vbe}, editUnits(2, {1000, 1000, 500}));
    EXPECT_EQ((std::vector<unsigned int>{V & MASK, A2 & MASK}), f.seeker.elements());
    unsigned long long offset = 0;
    EXPECT_TRUE(f.seeker.byteOffsetForElement(1, A2, offset));
    EXPECT_EQ(4500u, offset);
}

TEST(ElementTable, TemporalReorderingFromPosTableIndexMinusOne)
{
    Segment vbe = Segment::vbe(0, {0, 1200});
    vbe.deltas = {Delta{-1, 0, 0}, Delta{0, 0, 1000}};
    Filled f({vbe}, editUnits(2, {1000, 200}));
    EXPECT_EQ(V, f.seeker.temporalReorderingTrackNumber());
    EXPECT_TRUE(f.seeker.temporalReordering(V));
    EXPECT_FALSE(f.seeker.temporalReordering(A1));
    EXPECT_FALSE(f.seeker.temporalReordering(0x15010509u));
}

TEST(ElementTable, MaximumElementSizesInAConstantEditUnit)
{
    Segment cbe = Segment::cbe(0, 0, 10000);
    cbe.deltas = {Delta{0, 0, 0}, Delta{0, 0, 8000}};
    Filled f({cbe}, editUnits(2, {8000, 2000}));
    EXPECT_EQ(10000u, f.seeker.editUnitByteCount());
    EXPECT_EQ(8000u, f.seeker.maximumEditUnitSize(V, 1));
    EXPECT_EQ(2000u, f.seeker.maximumEditUnitSize(A1, 1));
    EXPECT_EQ(0u, f.seeker.maximumEditUnitSize(0x15010509u, 1));
    EXPECT_EQ(0u, f.seeker.editUnitByteCount() - 10000u);
}

TEST(ElementTable, AFirstEditUnitOfAnotherSizeThanTheConstantIsAFormatError)
{
    Bytes body = editUnits(2, {9000, 990});
    READING_EXPECT_THROW_MESSAGE(Filled({Segment::cbe(0, 0, 10000)}, body), Exceptions::InvalidFormat,
                                 "sliceToElementDelta == editUnitByteCount_: Edit Unit Byte Count is different from "
                                 "the expected.");
    Filled skipped({Segment::cbe(0, 0, 10000)}, body, false, true);
    EXPECT_EQ(2u, skipped.seeker.elements().size());
    // The disagreement makes the average unknown again.
    EXPECT_TRUE(Templates::Rational<long long>(-1, 1) == skipped.seeker.averageEditUnitByteCount());
}

// A frame-wrapped label over a body that is one element of 400 value
// bytes: the walk counts its key and length (and any fill after it), and
// the element still reads as the constant-size edit units its index says,
// 100 of 4 bytes or one of 400 (an OP-Atom file of one picture).
TEST(ElementTable, OneElementHoldingWholeConstantEditUnitsIsAClip)
{
    struct Case
    {
        char const* what;
        unsigned int byteCount;
        Bytes body;
        long long lastEditUnit;
        unsigned long long lastOffset;
    };
    std::vector<Case> const cases = {
        {"100 edit units, a fill item after them", 4, join(essence(420, 1), fill(100)), 99, 396},
        {"one edit unit", 400, essence(420, 1), 0, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Filled f({Segment::cbe(0, 0, c.byteCount)}, c.body);
        EXPECT_TRUE(f.seeker.elementHoldsEditUnits());
        EXPECT_EQ((std::vector<unsigned int>{V & MASK}), f.seeker.elements());
        EXPECT_EQ(c.byteCount, f.seeker.editUnitByteCount());
        // Offsets into the element's value, as for any clip.
        unsigned long long offset = 1;
        ASSERT_TRUE(f.seeker.byteOffsetForEditUnit(c.lastEditUnit, offset));
        EXPECT_EQ(c.lastOffset, offset);
        // The walk's bytes are no average of the stream.
        EXPECT_TRUE(Templates::Rational<long long>(-1, 1) == f.seeker.averageEditUnitByteCount());
    }
}

// What fits neither one element of whole edit units nor the constant size
// is refused as before.
TEST(ElementTable, ElementsThatFitNoConstantEditUnitAreStillRefused)
{
    struct Case
    {
        char const* what;
        unsigned int byteCount;
        Bytes body;
    };
    std::vector<Case> const cases = {
        {"400 value bytes are no whole number of 6-byte edit units", 6, join(essence(420, 1), fill(100))},
        {"two tracks in the body", 4, join(essence(420, 1), essence(420, 2))},
        {"the one track repeats: frame-wrapped edit units of another size", 4, join(essence(420, 1), essence(420, 1))},
        {"a value shorter than one edit unit", 500, essence(420, 1)},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        READING_EXPECT_THROW_MESSAGE(Filled({Segment::cbe(0, 0, c.byteCount)}, c.body), Exceptions::InvalidFormat,
                                     "sliceToElementDelta == editUnitByteCount_: Edit Unit Byte Count is different "
                                     "from the expected.");
    }
}

// A constant size that counts the fill item after each element: V, fill,
// A, fill make 1000 + 100 + 500 + 100 bytes.
TEST(ElementTable, AConstantSizeCountingTheFillAfterEachElementIsAccepted)
{
    Bytes unit = join(join(essence(1000, 1), fill(100)), join(essence(500, 2), fill(100)));
    Filled f({Segment::cbe(0, 0, 1700)}, join(unit, unit));
    EXPECT_FALSE(f.seeker.elementHoldsEditUnits());
    EXPECT_EQ((std::vector<unsigned int>{V & MASK, A1 & MASK}), f.seeker.elements());
    unsigned long long offset = 0;
    ASSERT_TRUE(f.seeker.byteOffsetForEditUnit(1, offset));
    EXPECT_EQ(1700u, offset);
}

// The body opens with a fill item of 200 bytes after the pack's own fill:
// it is no edit unit, so the first one (V, fill, A, fill: 1700 bytes, the
// constant size) starts after it, at stream offset 200, the next at 1900.
TEST(ElementTable, FillOpeningTheBodyIsNoEditUnit)
{
    Bytes unit = join(join(essence(1000, 1), fill(100)), join(essence(500, 2), fill(100)));
    ContainerFile file;
    file.bodies = {join(fill(200), join(unit, unit))};
    file.footerIndex = {Segment::cbe(0, 0, 1700)};
    std::vector<PartitionShape> parts = file.parts();
    parts[1].afterPack = fill(64);
    OpenedWith<MXFIO::Reader2> opened(build(parts, true));
    MXFIO::Seeker seeker(opened.reader, true, 1, 2, false, ProfilePtr());
    seeker.fillTrackNumbers(opened.reader.nextPartition(opened.reader.headerPartition()), 4096, false, false);
    EXPECT_EQ((std::vector<unsigned int>{V & MASK, A1 & MASK}), seeker.elements());
    for (long long editUnit : {0, 1})
    {
        unsigned long long offset = 0;
        ASSERT_TRUE(seeker.byteOffsetForEditUnit(editUnit, offset));
        EXPECT_EQ(200u + 1700u * static_cast<unsigned long long>(editUnit), offset);
    }
}

TEST(ElementTable, ClipWrappedBodies)
{
    Filled f({Segment::cbe(0, 0, 4)}, essence(4000, 1), true);
    EXPECT_EQ((std::vector<unsigned int>{V & MASK}), f.seeker.elements());
    // A fill item right after a pack belongs to the pack: this one follows
    // the partition's index table.
    ContainerFile file;
    file.bodies = {join(fill(100), essence(4000, 1))};
    std::vector<PartitionShape> parts = file.parts();
    parts[1].indexSID = 2;
    parts[1].index = Segment::cbe(0, 0, 4).bytes();
    OpenedWith<MXFIO::Reader2> withFill(build(parts, true));
    MXFIO::Seeker seeker(withFill.reader, true, 1, 2, false, ProfilePtr());
    BYTE_FIXTURES_EXPECT_THROW(
        seeker.fillTrackNumbers(withFill.reader.nextPartition(withFill.reader.headerPartition()), 4096, true, false),
        Exceptions::InvalidFormat, "!KLV::isFillItem (key): Expected Essence KLV on clip-wrapped body partition",
        EXPECT_EQ(std::wstring(L"MXFIO/SeekerElements.cpp"), caught.filename()));
    EXPECT_TRUE(seeker.elements().empty());
}

TEST(ElementTable, ABodyEndingEarlyKeepsWhatItFound)
{
    std::vector<PartitionShape> parts = ContainerFile{{editUnits(1, {100, 100})}, {}, {}, false, false}.parts();
    parts.pop_back(); // no footer: the body runs to the end of the file
    Layout l = build(parts, false);
    l.bytes.resize(l.bytes.size() - 50); // the second element cut short
    OpenedWith<MXFIO::Reader2> file(l);
    MXFIO::Seeker seeker(file.reader, false, 1, 2, false, ProfilePtr());
    seeker.fillTrackNumbers(file.reader.nextPartition(file.reader.headerPartition()), 4096, false, false);
    EXPECT_GE(seeker.elements().size(), 1u);
    seeker.fillTrackNumbers(nullptr, 4096, false, false);
}

} // namespace

namespace
{

// The last element claims 60 bytes more than the body holds: the walk would
// go on inside the footer's pack, whose labels look like keys. Neither that
// element nor anything read after it enters the table.
TEST(ElementTable, NothingFromBeyondTheBody)
{
    Bytes overrun = essence(100, 3);
    overrun[19] = static_cast<unsigned char>(overrun[19] + 60);
    ContainerFile f;
    f.bodies = {join(join(essence(100, 1), essence(100, 2)), overrun)};
    OpenedWith<MXFIO::Reader2> file(f.layout());
    MXFIO::Seeker seeker(file.reader, true, 1, 2, false, ProfilePtr());
    seeker.fillTrackNumbers(file.reader.nextPartition(file.reader.headerPartition()), 4096, false, false);
    EXPECT_EQ((std::vector<unsigned int>{V & MASK, A1 & MASK}), seeker.elements());
    EXPECT_EQ(77u, (file.source.seek(77), seeker.elementIndexForTrack(MXFIO::trackNumber2Key(Types::UInt32(A1)), false) + 76));
    EXPECT_EQ(77u, file.source.absoluteOffset());

}

TEST(ElementTable, AGrowingFilesBodyIsBoundedByThePartitionAlreadyAfterIt)
{
    // A damaged body whose last bytes begin a key: read as a growing file the
    // walk went on into the footer and took its sets for elements.
    Bytes const index = hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 92 00 83 00 00 50 3c 08 00 10 00 00 00 01 "
                            "00 00 78 1b 03 00 40 60 00 00 00 00 00 02 00 00 00 00 00 00 2e 3f 0b 00 08 00 00 00 19 "
                            "00 00 00 01 3f 0c 00 08 00 00 00 00 00 00 00 00 3f 0d 00 08 00 00 00 00 00 00 00 00 3f "
                            "05 00 04 00 00 00 04 3f 04 00 04 00 00");
    Bytes const body = hex("3f 05 00 04 00 3f 07 00 04 00 00 00 01 06 0e 2b 34 01 02 01 01 00 0d 01 ac");
    SeekingFiles::File const f = SeekingFiles::build(std::vector<SeekingFiles::Bytes>{body}, index);
    for (bool const streaming : {false, true})
    {
        SCOPED_TRACE(streaming ? "growing" : "finished");
        CountingSource source(f.bytes);
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        MXFIO::Seeker seeker(reader, false, 1, 2, streaming, ProfilePtr());
        MXFIO::Partition* partition = reader.nextPartition(reader.headerPartition());
        try
        {
            seeker.fillTrackNumbers(partition, 4096, false, true);
        }
        catch (Exceptions::BaseException const&)
        {
        }
        EXPECT_LE(seeker.elements().size(), 1u);
    }
}

} // namespace
