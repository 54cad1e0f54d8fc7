// Random access, temporal reordering and GOP facts from the index entries.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include <gtest/gtest.h>

#include <climits>

#include "SeekingFixtures.h"

using namespace Kavrel;
using namespace ReadingFixtures;
using SeekingFixtures::ContainerFile;
using SeekingFixtures::Delta;
using SeekingFixtures::Entry;
using SeekingFixtures::Segment;
using SeekingFixtures::editUnits;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

struct Seeking
{
    Seeking(std::vector<Segment> const& index, Bytes const& body)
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
    OpenedWith<MXFIO::Reader2> file;
    MXFIO::Seeker seeker;
};

unsigned char const I = 0xC0;
unsigned char const P = 0x22;
unsigned char const B = 0x33;

/// One closed GOP stored I P B B P B B (shown I B B P B B P), as an MPEG-2
/// writer indexes it: TemporalOffset takes a stored entry to the one shown
/// at its place; KeyFrameOffset goes back to the I frame.
Segment longGOP(long long start = 0)
{
    struct Row
    {
        signed char temporalOffset;
        signed char keyFrameOffset;
        unsigned char flags;
    } const rows[] = {{0, 0, I}, {2, -1, P}, {-1, -2, B}, {-1, -3, B}, {2, -4, P}, {-1, -5, B}, {-1, -6, B}};
    Segment s;
    s.start = start;
    s.duration = 7;
    s.entries = std::vector<Entry>();
    unsigned long long offset = 0;
    for (Row const& r : rows)
    {
        Entry e;
        e.streamOffset = offset;
        e.temporalOffset = r.temporalOffset;
        e.keyFrameOffset = r.keyFrameOffset;
        e.flags = r.flags;
        s.entries->push_back(e);
        offset += 100;
    }
    return s;
}

TEST(GOPInformation, BeyondTheEntriesThereIsNoInformation)
{
    Seeking s({longGOP()}, editUnits(7, {100}));
    long long position = 77;
    EXPECT_FALSE(s.seeker.seekPosition(7, position));
    EXPECT_FALSE(s.seeker.seekToRandomAccessPosition(7, position));
    EXPECT_FALSE(s.seeker.seekPosition(-1, position));
    EXPECT_EQ(77, position);
    signed char to = 9, kfo = 9, ito = 9;
    unsigned char flags = 9;
    unsigned short ref = 9;
    bool closed = false;
    EXPECT_FALSE(s.seeker.fillEditUnitData(7, to, flags, kfo, ito, ref, closed));
    EXPECT_EQ(9, to);
    EXPECT_EQ(9, flags);
    EXPECT_EQ(9, kfo);
    EXPECT_EQ(9, ito);
    EXPECT_EQ(9, ref);
    EXPECT_FALSE(closed);
}

// A temporal offset that takes an edit unit past the signed 64-bit range
// shows it nowhere.
TEST(GOPInformation, AShownEditUnitBeyondSixtyFourBitsIsNone)
{
    Segment s = Segment::vbe(LLONG_MAX - 1, {0});
    (*s.entries)[0].temporalOffset = 5;
    Seeking f({s}, editUnits(1, {100}));
    long long position = 77;
    EXPECT_FALSE(f.seeker.seekPosition(LLONG_MAX - 1, position));
    EXPECT_FALSE(f.seeker.seekToRandomAccessPosition(LLONG_MAX - 1, position));
    EXPECT_EQ(77, position);
}

TEST(GOPInformation, RandomAccessGoesToTheKeyFrameOfTheShownEditUnit)
{
    Seeking s({longGOP()}, editUnits(7, {100}));
    long long position = 0;
    // Stored entry 4 (P) is shown at 6, whose entry goes back 6 to the I frame.
    EXPECT_TRUE(s.seeker.seekPosition(4, position));
    EXPECT_EQ(6, position);
    EXPECT_TRUE(s.seeker.seekToRandomAccessPosition(4, position));
    EXPECT_EQ(0, position);
    // Entry 2 with +2 ... entry 1 shown at 3, entry 3 keyframe offset -3.
    EXPECT_TRUE(s.seeker.seekToRandomAccessPosition(1, position));
    EXPECT_EQ(0, position);
}

TEST(GOPInformation, ADisplayedEditUnitBeyondTheIndexIsTheAnswer)
{
    Segment s = longGOP();
    s.entries->resize(5);
    s.duration = 5;
    Seeking seeking({s}, editUnits(5, {100}));
    long long position = 0;
    EXPECT_TRUE(seeking.seeker.seekToRandomAccessPosition(4, position));
    EXPECT_EQ(6, position);
}

// For every entry, the inverse temporal offset leads to the entry whose
// temporal offset leads back to it; the GOP is closed.
TEST(GOPInformation, InverseTemporalOffsetsPointBack)
{
    Segment gop = longGOP();
    Seeking s({gop}, editUnits(7, {100}));
    for (int e = 0; e < 7; ++e)
    {
        signed char to = 0, kfo = 0, ito = 99;
        unsigned char flags = 0;
        unsigned short ref = 0;
        bool closed = false;
        ASSERT_TRUE(s.seeker.fillEditUnitData(e, to, flags, kfo, ito, ref, closed)) << e;
        EXPECT_EQ((*gop.entries)[e].temporalOffset, to);
        EXPECT_EQ((*gop.entries)[e].keyFrameOffset, kfo);
        EXPECT_EQ((*gop.entries)[e].flags, flags);
        int const j = e + ito;
        ASSERT_GE(j, 0) << e;
        ASSERT_LT(j, 7) << e;
        EXPECT_EQ(e, j + (*gop.entries)[j].temporalOffset) << e;
        EXPECT_TRUE(closed) << e;
    }
}

TEST(GOPInformation, TwoGOPsAcrossTheirBoundary)
{
    Segment two = longGOP();
    Segment second = longGOP();
    for (Entry e : *second.entries)
    {
        e.streamOffset += 700;
        two.entries->push_back(e);
    }
    two.duration = 14;
    Seeking s({two}, editUnits(14, {100}));
    for (int e = 0; e < 14; ++e)
    {
        signed char to = 0, kfo = 0, ito = 99;
        unsigned char flags = 0;
        unsigned short ref = 0;
        bool closed = false;
        ASSERT_TRUE(s.seeker.fillEditUnitData(e, to, flags, kfo, ito, ref, closed)) << e;
        int const j = e + ito;
        ASSERT_GE(j, 0) << e;
        ASSERT_LT(j, 14) << e;
        EXPECT_EQ(e, j + (*two.entries)[j].temporalOffset) << e;
    }
}

TEST(GOPInformation, PosTableValuesThroughTheElementTable)
{
    // Delta entries: the picture with PosTableIndex 1, the sound with 0.
    Segment vbe = Segment::vbe(0, {0, 1200});
    vbe.posTableCount = 1;
    (*vbe.entries)[0].posTable = {{1, 3}};
    (*vbe.entries)[1].posTable = {{-2, 4}};
    vbe.deltas = {Delta{1, 0, 0}, Delta{0, 0, 1000}};
    Seeking s({vbe}, editUnits(2, {1000, 200}));
    s.seeker.fillTrackNumbers(s.file.reader.nextPartition(s.file.reader.headerPartition()), 4096, false, false);
    EXPECT_TRUE(Templates::Rational<long long>(1, 3) == s.seeker.posTableValue(0, 0x15010501u));
    EXPECT_TRUE(Templates::Rational<long long>(-1, 2) == s.seeker.posTableValue(1, 0x15010501u));
    EXPECT_TRUE(Templates::Rational<long long>(0, 1) == s.seeker.posTableValue(1, 0x15010502u));
    EXPECT_TRUE(Templates::Rational<long long>(0, 1) == s.seeker.posTableValue(2, 0x15010501u));
    EXPECT_TRUE(Templates::Rational<long long>(0, 1) == s.seeker.posTableValue(0, 0x15010509u));
}

// Made-up delta entries (no array in the index) carry PosTableIndex 0: no
// element reads a PosTable value it was never given.
TEST(GOPInformation, MadeUpDeltaEntriesReadNoPosTable)
{
    Segment vbe = Segment::vbe(0, {0, 1200});
    vbe.posTableCount = 1;
    (*vbe.entries)[0].posTable = {{1, 3}};
    (*vbe.entries)[1].posTable = {{1, 3}};
    Seeking s({vbe}, editUnits(2, {1000, 200}));
    s.seeker.fillTrackNumbers(s.file.reader.nextPartition(s.file.reader.headerPartition()), 4096, false, false);
    ASSERT_EQ(2u, s.seeker.elements().size());
    EXPECT_TRUE(Templates::Rational<long long>(0, 1) == s.seeker.posTableValue(0, 0x15010501u));
    EXPECT_TRUE(Templates::Rational<long long>(0, 1) == s.seeker.posTableValue(0, 0x15010502u));
    EXPECT_FALSE(s.seeker.temporalReordering(0x15010502u));
}

TEST(GOPInformation, AConstantByteCountIndexHasNone)
{
    Seeking s({Segment::cbe(0, 0, 100)}, editUnits(4, {100}));
    long long position = 5;
    EXPECT_FALSE(s.seeker.seekPosition(1, position));
    EXPECT_FALSE(s.seeker.seekToRandomAccessPosition(1, position));
    signed char to = 0, kfo = 0, ito = 0;
    unsigned char flags = 0;
    unsigned short ref = 0;
    bool closed = false;
    EXPECT_FALSE(s.seeker.fillEditUnitData(1, to, flags, kfo, ito, ref, closed));
    EXPECT_TRUE(Templates::Rational<long long>(0, 1) == s.seeker.posTableValue(1, 0x15010501u));
    EXPECT_EQ(5, position);
}

} // namespace
