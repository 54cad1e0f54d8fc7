// Edit units to stream offsets: constant, chained constant, variable and
// estimated; elements inside an edit unit; the running average.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include <gtest/gtest.h>

#include "SeekingFixtures.h"

using namespace Kavrel;
using namespace ReadingFixtures;
using SeekingFixtures::ContainerFile;
using SeekingFixtures::Delta;
using SeekingFixtures::Segment;
using SeekingFixtures::editUnits;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;
typedef Templates::Rational<long long> Average;

/// A seeker over a file of one body and the given footer index.
struct Seeking
{
    explicit Seeking(std::vector<Segment> const& index, Bytes body = editUnits(4, {100}))
        : file(layoutOf(index, body)), seeker(file.reader, true, 1, 2, false, ProfilePtr())
    {
    }
    static Layout layoutOf(std::vector<Segment> const& index, Bytes const& body)
    {
        ContainerFile f;
        f.bodies = {body};
        f.footerIndex = index;
        return f.layout();
    }
    /// The offset, or ~0 for false.
    unsigned long long at(long long editUnit) const
    {
        unsigned long long offset = ~0ull;
        return seeker.byteOffsetForEditUnit(editUnit, offset) ? offset : ~0ull;
    }
    OpenedWith<MXFIO::Reader2> file;
    MXFIO::Seeker seeker;
};

unsigned long long const NONE = ~0ull;

TEST(ByteOffset, ConstantByteCount)
{
    Seeking s({Segment::cbe(0, 0, 1000)});
    EXPECT_EQ(25000u, s.at(25));
    EXPECT_EQ(0u, s.at(0));
    EXPECT_EQ(NONE, s.at(-1));
}

Segment numbered(Segment s, unsigned char instance)
{
    s.instance = instance;
    return s;
}

TEST(ByteOffset, ChainedConstantSegments)
{
    Seeking s({Segment::cbe(0, 100, 1000), numbered(Segment::cbe(100, 100, 2000), 0x22)});
    EXPECT_EQ(0u, s.seeker.editUnitByteCount());
    EXPECT_EQ(200000u, s.at(150));
    EXPECT_EQ(100000u, s.at(100));
    EXPECT_EQ(99000u, s.at(99));
    EXPECT_EQ(NONE, s.at(200)); // beyond the index: no estimate
}

TEST(ByteOffset, ALongChainIsSummedInAnyOrder)
{
    std::vector<Segment> chain;
    for (int i = 0; i < 300; ++i)
        chain.push_back(numbered(Segment::cbe(i * 10, 10, 100 + i), static_cast<unsigned char>(i)));
    Seeking s(chain);
    auto expected = [](long long e) {
        unsigned long long total = 0;
        for (long long i = 0; i < e / 10; ++i)
            total += 10 * (100 + i);
        return total + (e % 10) * (100 + e / 10);
    };
    for (long long e : {2999LL, 5LL, 1503LL, 1500LL, 2999LL, 10LL})
        EXPECT_EQ(expected(e), s.at(e)) << e;
}

// Looked up more often than there are segments, the chain is answered from
// its flattened runs: segments of uneven durations, edit units in an order
// that lands both before and after the proportional guess.
TEST(ByteOffset, AnUnevenChainLookedUpOftenKeepsItsOffsets)
{
    std::vector<Segment> chain;
    std::vector<long long> starts;
    long long start = 0;
    for (int i = 0; i < 200; ++i)
    {
        long long const duration = i < 100 ? 1 + i % 3 : 40 + i % 7;
        chain.push_back(numbered(Segment::cbe(start, duration, 100 + i), static_cast<unsigned char>(i)));
        starts.push_back(start);
        start += duration;
    }
    long long const end = start;
    Seeking s(chain);
    auto expected = [&](long long e) {
        unsigned long long total = 0;
        for (std::size_t i = 0; i < chain.size(); ++i)
        {
            long long const next = i + 1 < chain.size() ? starts[i + 1] : end;
            if (e < next)
                return total + static_cast<unsigned long long>(e - starts[i]) * (100 + i);
            total += static_cast<unsigned long long>(next - starts[i]) * (100 + i);
        }
        return NONE;
    };
    for (int pass = 0; pass < 3; ++pass)
        for (long long k = 0; k <= end; ++k)
        {
            long long const e = (k * 7919) % (end + 1);
            ASSERT_EQ(expected(e), s.at(e)) << "pass " << pass << ", edit unit " << e;
        }
    EXPECT_EQ(NONE, s.at(end + 1000));
}

// Segments that do not chain (a gap, one overlapping the next, one inside
// another) keep the answers of the segment-by-segment lookup however often
// they are asked for.
TEST(ByteOffset, SegmentsOffAChainKeepTheirAnswersWhenAskedOften)
{
    struct Case
    {
        char const* name;
        std::vector<Segment> index;
        std::vector<std::pair<long long, unsigned long long>> offsets;
    };
    std::vector<Case> const cases = {
        {"gap", {Segment::cbe(0, 50, 1000), numbered(Segment::cbe(100, 100, 1000), 0x22)},
         {{150, NONE}, {70, NONE}, {49, 49000}, {0, 0}}},
        // The later segment starts after the whole of the earlier one.
        {"overlap", {Segment::cbe(0, 100, 1000), numbered(Segment::cbe(50, 100, 2000), 0x22)},
         {{120, 240000}, {60, 120000}, {49, 49000}, {150, NONE}}},
        {"nested", {Segment::cbe(0, 100, 1000), numbered(Segment::cbe(20, 10, 3000), 0x22)},
         {{25, 115000}, {50, 50000}, {99, 99000}, {100, NONE}}},
    };
    for (Case const& c : cases)
    {
        Seeking s(c.index);
        for (int pass = 0; pass < 10; ++pass)
            for (std::pair<long long, unsigned long long> const& o : c.offsets)
                ASSERT_EQ(o.second, s.at(o.first)) << c.name << ", pass " << pass << ", edit unit " << o.first;
    }
}

TEST(ByteOffset, AConstantSegmentBehindOneWithEntriesIsNotImplemented)
{
    Seeking s({Segment::vbe(0, std::vector<unsigned long long>(100, 0)), numbered(Segment::cbe(100, 100, 1000), 0x22)});
    unsigned long long offset = 0;
    READING_EXPECT_THROW_MESSAGE(s.seeker.byteOffsetForEditUnit(150, offset), Exceptions::NotImplemented,
                                 "previousSegment -> indexEntryCount () == 0 && previousSegment -> editUnitByteCount "
                                 "() != 0 && previousSegment -> editUnitByteCount () -> value () != 0: Mixed mode of "
                                 "CBE and VBE IndexTableSegments is not supported.");
    // The source is back where it stood, also after the error.
    s.file.source.seek(77);
    EXPECT_THROW(s.seeker.byteOffsetForEditUnit(150, offset), Exceptions::NotImplemented);
    EXPECT_EQ(77u, s.file.source.absoluteOffset());
}

TEST(ByteOffset, AGapBeforeAConstantSegmentIsOutsideTheIndex)
{
    Seeking s({Segment::cbe(0, 50, 1000), numbered(Segment::cbe(100, 100, 1000), 0x22)});
    EXPECT_EQ(NONE, s.at(150));
    EXPECT_EQ(NONE, s.at(70));
    EXPECT_EQ(49000u, s.at(49));
}

TEST(ByteOffset, VariableByteCount)
{
    Segment vbe = Segment::vbe(0, {0, 10, 30, 60, 100, 150, 210, 280, 360, 450});
    vbe.duration = 20;
    Seeking s({vbe});
    EXPECT_EQ(210u, s.at(6));
    EXPECT_EQ(450u, s.at(9));
    EXPECT_EQ(NONE, s.at(15));
}

// An edit unit before the first segment's start is outside the index: no
// entry -k, and no estimate.
TEST(ByteOffset, AnEditUnitBeforeTheIndexIsOutsideIt)
{
    ContainerFile f;
    f.bodies = {editUnits(4, {100})};
    f.footerIndex = {Segment::vbe(10, {1000, 1100})};
    f.withRIP = false;
    OpenedWith<MXFIO::Reader2> file(f.layout());
    MXFIO::Seeker seeker(file.reader, false, 1, 2, false, ProfilePtr());
    unsigned long long offset = 7;
    EXPECT_TRUE(seeker.byteOffsetForEditUnit(11, offset));
    EXPECT_EQ(1100u, offset);
    EXPECT_FALSE(seeker.byteOffsetForEditUnit(5, offset));
    EXPECT_EQ(1100u, offset);
    long long position = 0;
    EXPECT_FALSE(seeker.seekPosition(5, position));
}

TEST(ByteOffset, WithoutIndexTheRunningAverageEstimates)
{
    Seeking s({});
    s.seeker.editUnitCompleted(4, 40000);
    s.seeker.editUnitCompleted(2, 30000);
    EXPECT_TRUE(Average(10000, 1) == s.seeker.averageEditUnitByteCount());
    EXPECT_EQ(70000u, s.at(7));
    EXPECT_EQ(NONE, s.at(-7));
}

// With nothing to estimate from only edit unit 0 has a known place; any
// other answer would deliver edit unit 0 for it.
TEST(ByteOffset, WithoutIndexAndEstimateOnlyTheFirstEditUnitIsPlaced)
{
    Seeking s({});
    EXPECT_EQ(NONE, s.at(7));
    EXPECT_EQ(0u, s.at(0));
}

TEST(ByteOffset, AFractionalAverageRoundsDown)
{
    Seeking s({});
    s.seeker.recalculateAverageEditUnit(2000, Average(3, 1));
    EXPECT_TRUE(Average(2000, 3) == s.seeker.averageEditUnitByteCount());
    EXPECT_EQ(2666u, s.at(4));
    // A known average is not replaced.
    s.seeker.recalculateAverageEditUnit(9000, Average(1, 1));
    EXPECT_TRUE(Average(2000, 3) == s.seeker.averageEditUnitByteCount());
}

TEST(ByteOffset, AverageErrors)
{
    Seeking s({});
    READING_EXPECT_THROW_MESSAGE(s.seeker.editUnitCompleted(0, 10), Exceptions::Assertion, "den != zero");
    EXPECT_TRUE(Average(-1, 1) == s.seeker.averageEditUnitByteCount());
    READING_EXPECT_THROW_MESSAGE(s.seeker.recalculateAverageEditUnit(500, Average(0, 1)), Exceptions::Assertion,
                                 "r_num != zero");
    EXPECT_TRUE(Average(500, 1) == s.seeker.averageEditUnitByteCount());
}

TEST(ByteOffset, TheIndexDurationFeedsTheAverage)
{
    Seeking s({Segment::vbe(0, {0, 100, 200, 300, 400})});
    EXPECT_EQ(5, s.seeker.getDurationFromIndexTable());
    EXPECT_TRUE(Average(100, 1) == s.seeker.averageEditUnitByteCount());
}

Bytes systemItem(std::size_t total)
{
    return klvOfSize(hex("06 0e 2b 34 02 05 01 01 0d 01 03 01 04 01 01 00"), total);
}

TEST(ByteOffset, ElementsFromDeltaEntriesAndTheSystemItemRule)
{
    // System item (100 bytes), picture (1000), sound (200) per edit unit.
    Bytes body;
    for (int i = 0; i < 3; ++i)
        body = join(join(join(body, systemItem(100)), essence(1000, 1)), essence(200, 2));
    Segment vbe = Segment::vbe(0, {0, 1300, 2600});
    vbe.deltas = {Delta{0, 0, 0}, Delta{0, 0, 100}, Delta{0, 0, 1100}};
    Seeking s({vbe}, body);
    s.seeker.fillTrackNumbers(s.file.reader.nextPartition(s.file.reader.headerPartition()), 4096, false, false);
    ASSERT_EQ(3u, s.seeker.elements().size());
    unsigned long long offset = 0;
    EXPECT_TRUE(s.seeker.byteOffsetForElement(1, 0x15010502u, offset));
    EXPECT_EQ(1300u + 1100u, offset);
    // The picture follows the system item: found at the system item.
    EXPECT_TRUE(s.seeker.byteOffsetForElement(2, 0x15010501u, offset));
    EXPECT_EQ(2600u, offset);
    EXPECT_FALSE(s.seeker.byteOffsetForElement(3, 0x15010502u, offset));
    READING_EXPECT_THROW_MESSAGE(s.seeker.byteOffsetForElement(0, 0x15010509u, offset), Exceptions::KeyNotFound,
                                 "element != elements_.end (): Track number not in Essence container");
}

TEST(ByteOffset, ASliceBeyondTheEntrysSliceOffsetsLocatesNothing)
{
    Bytes body = join(essence(1000, 1), essence(200, 2));
    Segment vbe = Segment::vbe(0, {0});
    vbe.sliceCount = 1;
    (*vbe.entries)[0].sliceOffsets = {1000};
    vbe.deltas = {Delta{0, 0, 0}, Delta{0, 1, 0}};
    Seeking s({vbe}, body);
    s.seeker.fillTrackNumbers(s.file.reader.nextPartition(s.file.reader.headerPartition()), 4096, false, false);
    unsigned long long offset = 0;
    EXPECT_TRUE(s.seeker.byteOffsetForElement(0, 0x15010502u, offset));
    EXPECT_EQ(1000u, offset);
    // The same element in slice 2 of an entry with one slice offset.
    Segment twoSlices = vbe;
    twoSlices.deltas = {Delta{0, 0, 0}, Delta{0, 2, 0}};
    Seeking t({twoSlices}, body);
    t.seeker.fillTrackNumbers(t.file.reader.nextPartition(t.file.reader.headerPartition()), 4096, false, true);
    ASSERT_TRUE(t.seeker.trackNumberExists(0x15010502u));
    EXPECT_FALSE(t.seeker.byteOffsetForElement(0, 0x15010502u, offset));
}

} // namespace

// Offsets past what 64 bits can count lie in no stream: no answer, rather
// than one wrapped round or an overflowing product.
TEST(ByteOffset, OffsetsBeyondSixtyFourBitsAreNone)
{
    Seeking whole({Segment::cbe(0, 0, 1000)});
    EXPECT_EQ(NONE, whole.at(1LL << 62));
    EXPECT_EQ(1000ull * (1ull << 53), whole.at(1LL << 53));

    Seeking chained({Segment::cbe(0, 1LL << 61, 1000), numbered(Segment::cbe(1LL << 61, 100, 1000), 0x22)});
    EXPECT_EQ(NONE, chained.at((1LL << 61) + 5));
    EXPECT_EQ(5000u, chained.at(5));
    EXPECT_EQ(NONE, chained.at((1LL << 61) - 1)); // 1000 x (2^61 - 1) is past 2^64 too

    Seeking estimated({});
    estimated.seeker.editUnitCompleted(1, 1000);
    EXPECT_EQ(NONE, estimated.at(1LL << 62));
    EXPECT_EQ(7000u, estimated.at(7));
}
