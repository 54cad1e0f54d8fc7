#include "GopRecords.h"
#include "GopSegmentBytes.h"

#include <Kavrel/Exceptions/Exceptions.h>

#include <ByteFixtures.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GopTest;
using Kavrel::IndexTables::IndexTableSegmentWithGOPInfo;

namespace
{

using ByteFixtures::messageOf;

SegmentBytes segment(long long start, long long duration, std::vector<Entry> entries)
{
    SegmentBytes s;
    s.start = start;
    s.duration = duration;
    s.entries = std::move(entries);
    return s;
}

// Entries of the stored order I P B B: the P frame is shown after both B frames.
std::vector<Entry> const ipbb = {{0, 0, 0x00}, {1, -1, 0x20}, {1, -2, 0x30}, {-2, -3, 0x30}};

std::wstring const nonConsecutivePrevious =
    L"previous -> indexStartPosition ().value () + previous -> indexDuration ().value () == "
    L"this -> indexStartPosition ().value (): Trying to update non-consecutive IndexTableSegmentWithGOPInfo's.";
std::wstring const nonConsecutiveNext =
    L"this -> indexStartPosition ().value () + this -> indexDuration ().value () == "
    L"next -> indexStartPosition ().value (): Trying to update non-consecutive IndexTableSegmentWithGOPInfo's.";
std::wstring const noGOPStart = L"lastInfoFromPrevious.gopPosition >= 0: Not supported: IndexTableSegment "
                                L"duration is smaller than GOP length.";

void expectOffsets(IndexTableSegmentWithGOPInfo const& s, std::vector<long long> const& expected)
{
    ASSERT_EQ(expected.size(), s.indexEntryCount());
    for (unsigned int i = 0; i < expected.size(); ++i)
    {
        long long offset = 0;
        ASSERT_TRUE(displayOffset(s, i, offset)) << "entry " << i;
        EXPECT_EQ(expected[i], offset) << "entry " << i;
    }
}

} // namespace

TEST(GOPAnalysis, IPBBGivesDisplayOrderAndOneClosedGOP)
{
    // Hand-written set: IndexStartPosition 0, IndexDuration 4, BodySID 1 and
    // an index entry array of four 11-byte entries.
    std::vector<unsigned char> const bytes = {
        0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00, // key
        0x83, 0x00, 0x00, 0x58,                                                                         // L = 88
        0x3F, 0x0C, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0,                                                 // start 0
        0x3F, 0x0D, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 4,                                                 // duration 4
        0x3F, 0x07, 0x00, 0x04, 0, 0, 0, 1,                                                             // BodySID 1
        0x3F, 0x0A, 0x00, 0x34, 0, 0, 0, 4, 0, 0, 0, 11,                                                // 4 x 11
        0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0x00, // I: TO 0, KO 0, offset 0
        0x01, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0x03, 0xE8, // P: TO +1, KO -1, forward, offset 1000
        0x01, 0xFE, 0x30, 0, 0, 0, 0, 0, 0, 0x07, 0xD0, // B: TO +1, KO -2, both, offset 2000
        0xFE, 0xFD, 0x30, 0, 0, 0, 0, 0, 0, 0x0B, 0xB8, // B: TO -2, KO -3, both, offset 3000
    };
    ASSERT_EQ(bytes.size(), 20u + 0x58);
    // The builder the other tests use writes the same bytes.
    EXPECT_EQ(bytes, segment(0, 4, ipbb).bytes());
    auto const s = SegmentBytes::readSegment(bytes);

    EXPECT_EQ((std::vector<Record>{{0, 0, 0, 0}, {1, 3, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}}), records(*s));
    EXPECT_EQ((std::vector<Gop>{{0, 4, true}}), gops(*s));
    expectOffsets(*s, {0, 2, -1, -1});
}

TEST(GOPAnalysis, RecordsAndMapOfEntryPatterns)
{
    struct Case
    {
        char const* name;
        std::vector<Entry> entries;
        std::vector<Record> records;
        std::vector<Gop> gops;
    };
    std::vector<Case> const cases = {
        {"two leading entries, then a GOP start",
         {{0, -1, P}, {0, -2, P}, {0, 0, I}, {0, -1, P}},
         {{-1, -1, 0, U}, {-1, -1, 0, U}, {0, 0, 1, 1}, {1, 1, 1, 1}},
         {{0, 2, true}, {1, 2, true}}},
        {"a key frame before the GOP start opens that GOP only",
         {{0, 0, I}, {0, -1, P}, {0, 0, I}, {0, -3, B}, {0, 0, I}, {0, -1, P}},
         {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 2, 2}, {1, 1, 2, 2}},
         {{0, 2, true}, {1, 2, false}, {2, 2, true}}},
        {"a leading entry whose key frame lies two before the segment",
         {{0, -2, B}, {0, 0, I}},
         {{-1, -1, 0, U}, {0, 0, 1, 1}},
         {{0, 1, false}, {1, 1, true}}},
        {"all entries predicted",
         {{0, -1, P}, {0, -2, P}, {0, -3, P}},
         {{-1, -1, 0, U}, {-1, -1, 0, U}, {-1, -1, 0, U}},
         {{0, 3, true}}},
        {"temporal offsets that lead out of the segment change nothing",
         {{-1, 0, I}, {5, -1, P}, {-128, -2, P}, {127, -3, P}},
         {{0, -1, 0, U}, {1, -1, 0, U}, {2, -1, 0, U}, {3, -1, 0, U}},
         {{0, 4, true}}},
        {"an empty index entry array", {}, {}, {}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto const s = segment(0, static_cast<long long>(c.entries.size()), c.entries).read();
        EXPECT_EQ(c.records, records(*s));
        EXPECT_EQ(c.gops, gops(*s));
    }
}

TEST(GOPAnalysis, SegmentWithoutIndexEntryArrayHasNoRecords)
{
    SegmentBytes bytes = segment(10, 5, {});
    bytes.withIndexEntryArray = false;
    auto const s = bytes.read();
    EXPECT_TRUE(s->gopIndex2SizeMap().empty());
    EXPECT_EQ(L"index < gopInfoVector_.size (): The IndexTableSegment is smaller than the given index.",
              messageOf<Kavrel::Exceptions::IndexOutOfBounds>([&] { s->gopInfo(0); }));

    // Neighbours that do not even adjoin are not looked at.
    auto const other = segment(0, 2, ipbb).read();
    EXPECT_NO_THROW(s->updateMissingInfo(other.get(), other.get()));
    EXPECT_EQ((std::vector<Record>{{0, 0, 0, 0}, {1, 3, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}}), records(*other));
    EXPECT_TRUE(s->gopIndex2SizeMap().empty());

    auto const four = segment(0, 4, ipbb).read();
    EXPECT_EQ(L"index < gopInfoVector_.size (): The IndexTableSegment is smaller than the given index.",
              messageOf<Kavrel::Exceptions::IndexOutOfBounds>([&] { four->gopInfo(4); }));
}

namespace
{

// P: I, P; N: B, I. The P frame (stored 1) is shown at 2, the B frame
// (stored 2) at 1.
SegmentBytes const pairP = segment(0, 2, {{0, 0, 0x00}, {1, -1, 0x20}});
SegmentBytes const pairN = segment(2, 2, {{-1, -2, 0x30}, {0, 0, 0x00}});

} // namespace

TEST(GOPUpdate, TwoConsecutiveSegmentsCompleteEachOther)
{
    for (bool fromLater : {true, false})
    {
        SCOPED_TRACE(fromLater ? "N.updateMissingInfo (P, 0)" : "P.updateMissingInfo (0, N)");
        auto const p = pairP.read();
        auto const n = pairN.read();
        EXPECT_EQ((std::vector<Record>{{0, 0, 0, 0}, {1, -1, 0, U}}), records(*p));
        EXPECT_EQ((std::vector<Gop>{{0, 2, true}}), gops(*p));
        EXPECT_EQ((std::vector<Record>{{-1, -1, 0, U}, {0, 0, 1, 1}}), records(*n));
        EXPECT_EQ((std::vector<Gop>{{0, 1, false}, {1, 1, true}}), gops(*n));

        if (fromLater)
            n->updateMissingInfo(p.get(), nullptr);
        else
            p->updateMissingInfo(nullptr, n.get());

        EXPECT_EQ((std::vector<Record>{{0, 0, 0, 0}, {1, 2, 0, 0}}), records(*p));
        EXPECT_EQ((std::vector<Record>{{2, 1, 0, 0}, {0, 0, 1, 1}}), records(*n));
        EXPECT_EQ((std::vector<Gop>{{0, 2, true}}), gops(*p));
        EXPECT_EQ((std::vector<Gop>{{0, 1, false}, {1, 1, true}}), gops(*n));
        expectOffsets(*p, {0, 1});
        expectOffsets(*n, {-1, 0});

        // A second update finds nothing left to change.
        n->updateMissingInfo(p.get(), nullptr);
        EXPECT_EQ((std::vector<Record>{{2, 1, 0, 0}, {0, 0, 1, 1}}), records(*n));
    }
}

TEST(GOPUpdate, NeighboursMustAdjoin)
{
    auto const p = pairP.read();
    auto const n = pairN.read();

    // P ends one edit unit short of the segment that names it previous.
    auto const late = segment(3, 2, {{-1, -2, 0x30}, {0, 0, 0x00}}).read();
    EXPECT_EQ(nonConsecutivePrevious,
              messageOf<Kavrel::Exceptions::InvalidIndexSegment>([&] { late->updateMissingInfo(p.get(), n.get()); }));
    // The next segment was not looked at.
    EXPECT_EQ((std::vector<Record>{{-1, -1, 0, U}, {0, 0, 1, 1}}), records(*n));

    EXPECT_EQ(nonConsecutiveNext,
              messageOf<Kavrel::Exceptions::InvalidIndexSegment>([&] { p->updateMissingInfo(nullptr, late.get()); }));

    // Ends that would overflow a signed sum adjoin nothing.
    auto const huge = segment(0x7FFFFFFFFFFFFFFFLL, 2, {{0, 0, I}, {0, -1, P}}).read();
    auto const wrapped = segment(-0x7FFFFFFFFFFFFFFFLL, 2, {{0, 0, I}, {0, -1, P}}).read();
    EXPECT_EQ(nonConsecutivePrevious,
              messageOf<Kavrel::Exceptions::InvalidIndexSegment>([&] { wrapped->updateMissingInfo(huge.get(), nullptr); }));

    // A neighbour whose entries do not cover its duration is passed over,
    // adjoining or not.
    auto const partial = segment(0, 5, {{0, 0, 0x00}, {1, -1, 0x20}}).read();
    EXPECT_NO_THROW(n->updateMissingInfo(partial.get(), nullptr));
    EXPECT_EQ((std::vector<Record>{{-1, -1, 0, U}, {0, 0, 1, 1}}), records(*n));
}

TEST(GOPUpdate, PreviousSegmentWithoutGOPStartIsRefused)
{
    auto const predicted = segment(0, 3, {{0, -1, P}, {0, -2, P}, {0, -3, P}}).read();
    auto const n = segment(3, 2, {{0, 0, I}, {0, -1, P}}).read();
    EXPECT_EQ(noGOPStart,
              messageOf<Kavrel::Exceptions::NotImplemented>([&] { n->updateMissingInfo(predicted.get(), nullptr); }));
    EXPECT_EQ(noGOPStart,
              messageOf<Kavrel::Exceptions::NotImplemented>([&] { predicted->updateMissingInfo(nullptr, n.get()); }));

    // As the later segment it is completed: the count of the GOP goes on.
    auto const p = segment(-2, 2, {{0, 0, I}, {0, -1, P}}).read();
    predicted->updateMissingInfo(p.get(), nullptr);
    EXPECT_EQ((std::vector<Record>{{2, 2, 0, U}, {3, 3, 0, U}, {4, 4, 0, U}}), records(*predicted));
    expectOffsets(*predicted, {0, 0, 0});

    // An empty earlier segment holds no GOP start either.
    auto const empty = segment(0, 0, {}).read();
    auto const first = segment(0, 2, {{0, 0, I}, {0, -1, P}}).read();
    EXPECT_EQ(noGOPStart,
              messageOf<Kavrel::Exceptions::NotImplemented>([&] { first->updateMissingInfo(empty.get(), nullptr); }));
}

TEST(GOPUpdate, LongGOPWithBFramesAcrossTheBoundary)
{
    // Frames in stored order I0 P3 B1 B2 P6 B4 B5 P9 | B7 B8 I12 B10 B11 P15
    // B13 B14 (the number is the display position). The boundary falls
    // between P9 and the B frames shown before it; the GOP of I12 is open, its
    // first B frames also depending on P9.
    auto const p = segment(0, 8,
                           {{0, 0, I}, {1, -1, P}, {1, -2, B}, {-2, -3, B}, {1, -4, P}, {1, -5, B}, {-2, -6, B},
                            {1, -7, P}})
                       .read();
    auto const n = segment(8, 8,
                           {{1, -8, B}, {-2, -9, B}, {1, 0, I}, {1, -11, B}, {-2, -12, B}, {1, -3, P}, {1, -4, B},
                            {-2, -5, B}})
                       .read();

    EXPECT_EQ((std::vector<Record>{{0, 0, 0, 0},
                                   {1, 3, 0, 0},
                                   {2, 1, 0, 0},
                                   {3, 2, 0, 0},
                                   {4, 6, 0, 0},
                                   {5, 4, 0, 0},
                                   {6, 5, 0, 0},
                                   {7, -1, 0, U}}),
              records(*p));
    EXPECT_EQ((std::vector<Gop>{{0, 8, true}}), gops(*p));
    EXPECT_EQ((std::vector<Record>{{-1, -1, 0, U},
                                   {-1, -1, 0, U},
                                   {0, 2, 1, 1},
                                   {1, 0, 1, 1},
                                   {2, 1, 1, 1},
                                   {3, 5, 1, 1},
                                   {4, 3, 1, 1},
                                   {5, 4, 1, 1}}),
              records(*n));
    EXPECT_EQ((std::vector<Gop>{{0, 2, false}, {1, 6, false}}), gops(*n));

    n->updateMissingInfo(p.get(), nullptr);

    // P9 is shown in N, B7 in P; B8 is shown among N's leading entries, in
    // the same GOP, so its display GOP stays unnamed (the seeker takes an
    // unnamed GOP as its own). N's leading entries count on from P's last
    // GOP; the maps do not change.
    EXPECT_EQ((Record{7, 9, 0, 0}), records(*p)[7]);
    EXPECT_EQ((std::vector<Record>{{8, 7, 0, 0},
                                   {9, 8, 0, U},
                                   {0, 2, 1, 1},
                                   {1, 0, 1, 1},
                                   {2, 1, 1, 1},
                                   {3, 5, 1, 1},
                                   {4, 3, 1, 1},
                                   {5, 4, 1, 1}}),
              records(*n));
    EXPECT_EQ((std::vector<Gop>{{0, 8, true}}), gops(*p));
    EXPECT_EQ((std::vector<Gop>{{0, 2, false}, {1, 6, false}}), gops(*n));

    // Every frame's display minus stored position, as the seeker reads it.
    expectOffsets(*p, {0, 2, -1, -1, 2, -1, -1, 2});
    expectOffsets(*n, {-1, -1, 2, -1, -1, 2, -1, -1});
}

TEST(GOPUpdate, LaterSegmentStartingWithGOPStartNamesGOPMinusOne)
{
    // Stored 0..4 shown at 0, 2, 1, 4, 3. A: I P; B: I P; C: one B frame.
    // A's P is shown at B's first entry, a GOP start; B's P at C's leading
    // entry.
    auto const a = segment(0, 2, {{0, 0, 0x80}, {1, -1, 0x20}}).read();
    auto const b = segment(2, 2, {{-1, 0, 0x80}, {1, -1, 0x20}}).read();
    auto const c = segment(4, 1, {{-1, -2, 0x30}}).read();

    b->updateMissingInfo(a.get(), c.get());

    // B's I frame is shown in A's last GOP: GOP -1 of B, whose length B's map
    // now gives.
    EXPECT_EQ((std::vector<Record>{{0, 1, 0, -1}, {1, 2, 0, 0}}), records(*b));
    EXPECT_EQ((std::vector<Gop>{{-1, 2, true}, {0, 2, true}}), gops(*b));
    // B's map has two entries now, but its last GOP is still GOP 0: C's B
    // frame is shown in B's GOP 0 and B's P frame is shown in C's GOP 0.
    EXPECT_EQ((std::vector<Record>{{2, 1, 0, 0}}), records(*c));
    EXPECT_EQ((std::vector<Gop>{{0, 1, false}}), gops(*c));
    expectOffsets(*b, {-1, 1});
    expectOffsets(*c, {-1});

    // A's P frame is shown at a GOP start of B, which the update does not
    // reach; the fallback places it just past A's last entry.
    EXPECT_EQ((Record{1, -1, 0, U}), records(*a)[1]);
    a->updateMissingIndex(1, a.get());
    EXPECT_EQ((Record{1, 2, 0, U}), records(*a)[1]);
    expectOffsets(*a, {0, 1});
}

TEST(GOPUpdate, MissingIndexFallback)
{
    auto const p = pairP.read();
    auto const n = pairN.read();

    p->updateMissingIndex(1, p.get());
    EXPECT_EQ((Record{1, 2, 0, U}), records(*p)[1]);

    // Nothing happens for the first entry of a segment that starts at 0, for
    // an index not below the reference's duration or beyond the records.
    auto const before = records(*p);
    p->updateMissingIndex(0, p.get());
    p->updateMissingIndex(2, p.get());
    auto const longer = segment(0, 10, {{0, 0, I}}).read();
    p->updateMissingIndex(5, longer.get());
    EXPECT_EQ(before, records(*p));

    // An entry of unknown position gets the display position at the
    // reference's duration as well: -1 + (2 - 0).
    n->updateMissingIndex(0, n.get());
    EXPECT_EQ((Record{-1, 1, 0, U}), records(*n)[0]);

    // A duration from the file far beyond the entry gives a position the
    // 8-bit field cannot hold: the record stays as it was.
    auto const huge = segment(1, 0x4000000000000000LL, {{0, 0, I}, {0, -1, P}}).read();
    huge->updateMissingIndex(1, huge.get());
    auto const atLimit = segment(1, 128, {{0, 0, I}, {0, -1, P}}).read();
    atLimit->updateMissingIndex(1, atLimit.get());
    EXPECT_EQ((Record{1, 1, 0, 0}), records(*huge)[1]);
    EXPECT_EQ((Record{1, 1, 0, 0}), records(*atLimit)[1]);
    auto const justFits = segment(1, 127, {{0, 0, I}, {0, -1, P}}).read();
    justFits->updateMissingIndex(1, justFits.get());
    EXPECT_EQ((Record{1, 127, 0, 0}), records(*justFits)[1]);
}

TEST(GOPUpdate, GOPLongerThanAPositionFieldNeverWraps)
{
    // A GOP of 200 entries: positions from 128 on stay unknown instead of
    // wrapping to negative (or, from 256 on, to 0 and another GOP start).
    std::vector<Entry> entries = {{0, 0, I}};
    for (int i = 1; i < 200; ++i)
        entries.push_back({0, static_cast<signed char>(i < 128 ? -i : -128), P});
    auto const big = segment(0, 200, entries).read();
    std::vector<Record> const r = records(*big);
    ASSERT_EQ(200u, r.size());
    EXPECT_EQ((Record{127, 127, 0, 0}), r[127]);
    for (int i = 128; i < 200; ++i)
        EXPECT_EQ((Record{-1, -1, 0, U}), r[i]) << i;
    EXPECT_EQ((std::vector<Gop>{{0, 200, true}}), gops(*big));

    // Its last position is unknown, so it cannot be carried into a next one.
    auto const next = segment(200, 2, {{0, 0, I}, {0, -1, P}}).read();
    EXPECT_EQ(noGOPStart,
              messageOf<Kavrel::Exceptions::NotImplemented>([&] { next->updateMissingInfo(big.get(), nullptr); }));

    // A GOP of 120 entries going on over 140 leading entries of the next
    // segment: the count goes on to 127, then stays unknown.
    std::vector<Entry> head = {{0, 0, I}};
    for (int i = 1; i < 120; ++i)
        head.push_back({0, static_cast<signed char>(-i), P});
    std::vector<Entry> tail;
    for (int i = 0; i < 140; ++i)
        tail.push_back({0, -128, P});
    tail.push_back({0, 0, I});
    auto const p = segment(0, 120, head).read();
    auto const n = segment(120, 141, tail).read();
    n->updateMissingInfo(p.get(), nullptr);
    std::vector<Record> const rn = records(*n);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ((Record{120 + k, 120 + k, 0, U}), rn[k]) << k;
    for (int k = 8; k < 140; ++k)
        EXPECT_EQ((Record{-1, -1, 0, U}), rn[k]) << k;
    EXPECT_EQ((Record{0, 0, 1, 1}), rn[140]);
    EXPECT_EQ((std::vector<Gop>{{0, 140, false}, {1, 1, true}}), gops(*n));
}
