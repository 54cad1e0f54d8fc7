#include "GopRecords.h"
#include "GopSegmentBytes.h"

#include <Kavrel/IndexTables/IndexTable.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace GopTest;

namespace
{

std::string corpusDir()
{
#ifdef KAVREL_CORPUS_DIR
    return KAVREL_CORPUS_DIR;
#else
    return std::string();
#endif
}

} // namespace

// The footer index segment of an MPEG-2 long-GOP file written by ffmpeg: 25
// edit units, GOP starts at 0 (random access, sequence header), 10 and 22
// (sequence header only: open GOPs whose first two B frames also depend on
// the GOP before), frames I B B P B B ... in stored order.
TEST(CorpusGOP, LongGOPIndexSegmentOfFfmpegFile)
{
    std::string const dir = corpusDir();
    if (dir.empty())
        GTEST_SKIP() << "no corpus";
    std::ifstream file(dir + "/ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", std::ios::binary);
    if (!file)
        GTEST_SKIP() << "corpus file missing";
    std::vector<unsigned char> const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Offset of the segment's key, as the corpus manifest lists it.
    std::size_t const offset = 464896;
    ASSERT_GT(bytes.size(), offset);
    auto s = SegmentBytes::readSegment(std::vector<unsigned char>(bytes.begin() + offset, bytes.end()));

    ASSERT_EQ(25u, s->indexEntryCount());
    EXPECT_EQ(0, s->indexStartPosition().value());
    EXPECT_EQ(25, s->indexDuration().value());

    // Worked by hand from the entries' flags (GOP starts: neither prediction
    // bit), key-frame offsets (-11, -12 at 11, 12 and -13, -14 at 23, 24 reach
    // before their GOP) and temporal offsets (+1, +1, -2 in every group of
    // three after the first entry).
    EXPECT_EQ((std::vector<Record>{{0, 0, 0, 0},  {1, 3, 0, 0},  {2, 1, 0, 0},  {3, 2, 0, 0},  {4, 6, 0, 0},
                                   {5, 4, 0, 0},  {6, 5, 0, 0},  {7, 9, 0, 0},  {8, 7, 0, 0},  {9, 8, 0, 0},
                                   {0, 2, 1, 1},  {1, 0, 1, 1},  {2, 1, 1, 1},  {3, 5, 1, 1},  {4, 3, 1, 1},
                                   {5, 4, 1, 1},  {6, 8, 1, 1},  {7, 6, 1, 1},  {8, 7, 1, 1},  {9, 11, 1, 1},
                                   {10, 9, 1, 1}, {11, 10, 1, 1}, {0, 2, 2, 2}, {1, 0, 2, 2}, {2, 1, 2, 2}}),
              records(*s));
    EXPECT_EQ((std::vector<Gop>{{0, 10, true}, {1, 12, false}, {2, 3, false}}), gops(*s));

    // Display minus stored: P frames +2, B frames -1, the I frames of the
    // open GOPs +2 behind their leading B frames.
    long long offset0 = 0;
    std::vector<long long> offsets;
    for (unsigned int i = 0; i < 25; ++i)
    {
        ASSERT_TRUE(displayOffset(*s, i, offset0)) << i;
        offsets.push_back(offset0);
    }
    EXPECT_EQ((std::vector<long long>{0,  2, -1, -1, 2, -1, -1, 2, -1, -1, 2, -1, -1,
                                      2, -1, -1, 2,  -1, -1, 2, -1, -1, 2, -1, -1}),
              offsets);

    // The only segment of its index: the table finds it for every edit unit.
    Kavrel::IndexTables::IndexTable table(2, 1);
    Kavrel::IndexTables::IndexTableSegment const* held = s.get();
    table.add(std::unique_ptr<Kavrel::IndexTables::IndexTableSegment>(s.release()), false);
    EXPECT_EQ(held, table.find(0));
    EXPECT_EQ(held, table.find(24));
    EXPECT_EQ(nullptr, table.find(25));
}
