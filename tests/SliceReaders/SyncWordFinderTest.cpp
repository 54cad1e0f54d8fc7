/*
 * Searches streams for a masked four-byte word and checks three results together: whether it was
 * found, which bytes were passed over, and where the reader stands afterwards. The finder works on
 * a reader that the test also uses, so a search starts wherever that reader was left. The same
 * streams are cut at different places, since a word may lie across slices. The last test compares
 * a long run of matches with a plain scan.
 */
#include "ScriptedSliceSource.h"

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace SliceReadersTest;

namespace
{

typedef Templates::SharedPtr<DataIO::SliceSource> SourcePtr;
typedef std::vector<unsigned char> Bytes;

// Read as little-endian, this is the bytes 00 00 01 followed by any byte, because the mask leaves
// out the top one.
unsigned int const START_CODE = 0x10000;
unsigned int const START_CODE_MASK = 0xFFFFFF;

struct Search
{
    Search(Bytes const& bytes, std::vector<size_t> const& pieces, unsigned int word = START_CODE,
           unsigned int mask = START_CODE_MASK)
        : reader(SourcePtr(new ScriptedSliceSource(bytes, pieces))), finder(reader, word, mask)
    {
    }
    // Reads everything from the reader's present position to the end, so no further search is
    // possible on this object.
    Bytes rest()
    {
        DataIO::Chain all;
        reader.read(~0ULL, all);
        return bytesOf(all);
    }
    // Must stay ahead of finder, whose construction uses it.
    DataIO::SliceReader reader;
    DataIO::SyncWordFinder finder;
    DataIO::SyncResult result;
};

} // namespace

TEST(SyncWordFinder, FindsTheStartCodeAndLeavesTheReaderAtIt)
{
    Bytes const stream = {0xAA, 0xBB, 0x00, 0x00, 0x01, 0xE0};
    struct Row
    {
        // Limits the bytes passed over, not the bytes looked at. The word starts at 2, so a limit
        // of 2 finds it, while a limit of 1 hands over one byte and stops.
        unsigned long long maximumToSkip;
        bool found;
        Bytes previous;
        Bytes rest;
    };
    Row const rows[] = {
        {10, true, {0xAA, 0xBB}, {0x00, 0x00, 0x01, 0xE0}},
        {2, true, {0xAA, 0xBB}, {0x00, 0x00, 0x01, 0xE0}},
        {1, false, {0xAA}, {0xBB, 0x00, 0x00, 0x01, 0xE0}},
        {0, false, {}, stream},
    };
    // Each way of cutting the six bytes must give the same result. {3, 3} parts the word after its
    // first byte, and the single bytes part it everywhere.
    std::vector<std::vector<size_t>> const splits = {{6}, {3, 3}, {1, 1, 1, 1, 1, 1}, {2, 4}, {5, 1}};
    for (std::vector<size_t> const& pieces : splits)
        for (Row const& row : rows)
        {
            Search s(stream, pieces);
            EXPECT_EQ(s.finder.find(row.maximumToSkip, s.result), row.found) << row.maximumToSkip;
            EXPECT_EQ(s.result.found, row.found);
            EXPECT_EQ(bytesOf(s.result.previousData), row.previous) << row.maximumToSkip << " / " << pieces.size();
            if (row.found)
            {
                // The fourth byte is outside the mask, yet it is reported as it stands in the
                // stream.
                EXPECT_EQ(Bytes(s.result.syncWord, s.result.syncWord + 4), (Bytes{0x00, 0x00, 0x01, 0xE0}));
            }
            EXPECT_EQ(s.rest(), row.rest);
        }
}

TEST(SyncWordFinder, WordAcrossASliceBoundaryIsFoundAndItsSlicesAreReadAgain)
{
    Search s({0xAA, 0x00, 0x00, 0x01, 0xE0}, {3, 2});
    EXPECT_TRUE(s.finder.find(100, s.result));
    EXPECT_EQ(bytesOf(s.result.previousData), (Bytes{0xAA}));
    // The word lies in both pieces, AA 00 00 and 01 E0. Reading gives two slices cut at the old
    // boundary, not one joined copy of the word.
    std::unique_ptr<DataIO::Slice> a = s.reader.read(100);
    std::unique_ptr<DataIO::Slice> b = s.reader.read(100);
    EXPECT_EQ(bytesOf(*a), (Bytes{0x00, 0x00}));
    EXPECT_EQ(bytesOf(*b), (Bytes{0x01, 0xE0}));
}

TEST(SyncWordFinder, PassedOverBytesShareTheStreamsBlocks)
{
    Bytes stream(200000, 0x55);
    stream[150000] = 0;
    stream[150001] = 0;
    stream[150002] = 1;
    // With no piece sizes given, the whole stream arrives as one slice.
    Search s(stream, {}, START_CODE, START_CODE_MASK);
    EXPECT_TRUE(s.finder.find(~0ULL, s.result));
    EXPECT_EQ(s.result.previousData.data_size(), 150000u);
    EXPECT_EQ(s.reader.absoluteOffset(), 150000u);
    EXPECT_LE(sliceCount(s.result.previousData), 3u) << "windows of one block merge";
}

TEST(SyncWordFinder, EndOfStreamBeforeTheWordHandsOverEverything)
{
    // The two zeros at the end could begin a start code, but as the stream ends there they are
    // handed over too.
    Bytes const stream = {1, 2, 3, 4, 5, 6, 7, 0, 0};
    for (std::vector<size_t> const& pieces : std::vector<std::vector<size_t>>{{9}, {4, 5}, {8, 1}, {2, 2, 2, 2, 1}})
    {
        Search s(stream, pieces);
        EXPECT_FALSE(s.finder.find(1000, s.result));
        EXPECT_EQ(bytesOf(s.result.previousData), stream);
        EXPECT_TRUE(s.reader.endOfStream());
        EXPECT_FALSE(s.finder.find(1000, s.result)) << "and again at the end";
    }
}

TEST(SyncWordFinder, MaskAndWordAreLittleEndian)
{
    // Word 0x44332211 under a mask that ignores the second byte.
    Bytes const stream = {9, 0x11, 0x99, 0x33, 0x44, 9};
    // In memory order the word is 11 00 33 44 and the mask is FF 00 FF FF, so 0x99 passes. The cut
    // falls between 0x11 and 0x99, inside the match.
    Search s(stream, {2, 4}, 0x44330011, 0xFFFF00FF);
    EXPECT_TRUE(s.finder.find(10, s.result));
    EXPECT_EQ(Bytes(s.result.syncWord, s.result.syncWord + 4), (Bytes{0x11, 0x99, 0x33, 0x44})) << "not masked";

    // A word with a bit outside the mask never matches, not even itself.
    Search never({0x00, 0x00, 0x01, 0x80}, {}, 0x80010000, 0x00FFFFFF);
    // The mask clears the top byte, so these bytes give 0x00010000, which is not equal to
    // 0x80010000.
    EXPECT_FALSE(never.finder.find(10, never.result));
    EXPECT_EQ(never.result.previousData.data_size(), 4u);
}

TEST(SyncWordFinder, BytesThatMayStillBeginAWordWaitForMoreData)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    // The extra parentheses keep this from being parsed as the declaration of a function. The
    // reader's pointer owns the source, while pipe stays for writing to it.
    DataIO::SliceReader reader((SourcePtr(pipe)));
    DataIO::SyncWordFinder finder(reader, START_CODE, START_CODE_MASK);
    pipe->write(sliceOf({0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0x00}));

    DataIO::SyncResult first;
    // Six bytes hold complete words only at offsets 0, 1 and 2. DD 00 00 must stay in the reader,
    // or the word completed by the next write would be missed.
    EXPECT_FALSE(finder.find(1000, first));
    EXPECT_EQ(bytesOf(first.previousData), (Bytes{0xAA, 0xBB, 0xCC})) << "the last three bytes were not all tested";
    EXPECT_EQ(reader.absoluteOffset(), 3u);

    pipe->write(sliceOf({0x01, 0xB3}));
    DataIO::SyncResult second;
    EXPECT_TRUE(finder.find(1000, second));
    // The search resumes at DD, and the word starts one byte later, at offset 4.
    EXPECT_EQ(bytesOf(second.previousData), (Bytes{0xDD}));
    EXPECT_EQ(reader.absoluteOffset(), 4u);

    // Once the stream has ended, no byte is held back.
    DataIO::BufferSliceSource* closed = new DataIO::BufferSliceSource;
    DataIO::SliceReader endReader((SourcePtr(closed)));
    DataIO::SyncWordFinder endFinder(endReader, START_CODE, START_CODE_MASK);
    closed->write(sliceOf({0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0x00}));
    // Without this call the source would still count as open, and three bytes would be held back
    // as above.
    closed->close();
    DataIO::SyncResult last;
    EXPECT_FALSE(endFinder.find(1000, last));
    EXPECT_EQ(last.previousData.data_size(), 6u);
}

TEST(SyncWordFinder, ACopySearchesTheSameReaderForTheSameWord)
{
    Search s({0xAA, 0x00, 0x00, 0x01, 0xE0, 0xBB, 0x00, 0x00, 0x01, 0xC0}, {3, 4, 3});
    DataIO::SyncWordFinder copy(s.finder);
    EXPECT_TRUE(s.finder.find(100, s.result));
    EXPECT_EQ(s.reader.absoluteOffset(), 1u);
    // Passes the first word, from offset 1 to 5. The copy then starts at BB, because the position
    // belongs to the reader and not to a finder.
    s.reader.skip(4);
    DataIO::SyncResult second;
    EXPECT_TRUE(copy.find(100, second));
    EXPECT_EQ(bytesOf(second.previousData), (Bytes{0xBB}));
    EXPECT_EQ(Bytes(second.syncWord, second.syncWord + 4), (Bytes{0x00, 0x00, 0x01, 0xC0}));
    EXPECT_EQ(s.reader.absoluteOffset(), 6u);
}

TEST(SyncWordFinder, EveryMatchAsAPlainScanFindsIt)
{
    // Streams dense with near matches (false starts of each pattern byte),
    // searched match after match, against a byte-by-byte comparison.
    struct Row
    {
        char const* name;
        unsigned int word;
        unsigned int mask;
    };
    // The third row compares only half of each byte. For example 30 05 0C E7 matches, since the
    // mask turns it into 00 00 00 E0.
    Row const rows[] = {
        {"start code prefix", START_CODE, START_CODE_MASK},
        {"one start code", 0xE0010000, 0xFFFFFFFF},
        {"no byte compared whole", 0xE0000000, 0xF0F0F00F},
        {"only zeros and 0xFF compared whole", 0xFF0000FF, 0xFFFFFFFF},
    };
    // A fixed seed gives the same stream in each run, and unsigned arithmetic may wrap here
    // without harm.
    unsigned int seed = 12345;
    Bytes stream(300000);
    for (unsigned char& b : stream)
    {
        seed = seed * 1103515245 + 12345;
        unsigned int const r = (seed >> 16) & 0xFF;
        // Of the 256 values of r, 96 become 0x00, 64 become 0x01, 32 become 0xE0 and 16 become
        // 0xFF; those from 208 up stay as they are.
        b = static_cast<unsigned char>(r < 96 ? 0x00 : r < 160 ? 0x01 : r < 192 ? 0xE0 : r < 208 ? 0xFF : r);
    }
    for (Row const& row : rows)
    {
        std::vector<unsigned long long> expected;
        for (size_t i = 0; i + 4 <= stream.size(); ++i)
        {
            // The last byte is made unsigned before the shift, because a value such as 0xE0 moved
            // up by 24 bits does not fit a signed int.
            unsigned int const w = stream[i] | stream[i + 1] << 8 | stream[i + 2] << 16 |
                                   static_cast<unsigned int>(stream[i + 3]) << 24;
            if ((w & row.mask) == row.word)
                expected.push_back(i);
        }
        // Keeps the comparison meaningful: two empty lists would be equal as well.
        ASSERT_GT(expected.size(), 10u) << row.name;
        for (std::vector<size_t> const& pieces : std::vector<std::vector<size_t>>{{}, {7, 65536, 3}})
        {
            Search s(stream, pieces, row.word, row.mask);
            std::vector<unsigned long long> found;
            for (;;)
            {
                DataIO::SyncResult r;
                if (!s.finder.find(~0ULL, r))
                    break;
                found.push_back(s.reader.absoluteOffset());
                // Moves on by one byte and not four, so that overlapping matches count as in the
                // plain scan: FF 00 00 FF 00 00 FF holds the last row's word at 0 and at 3.
                // Without the skip, find would stop at the same match again.
                s.reader.skip(1);
            }
            EXPECT_EQ(found, expected) << row.name;
        }
    }
}
