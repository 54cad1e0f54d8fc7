/*
 * Exercises a reader that sits on a slice source and keeps slices pushed back or not fully used in
 * a cache. Its offset is the source's offset less the cached bytes, which is why many tests check
 * absoluteOffset() and cachedSize() together. Scripted piece sizes force the interesting cases: a
 * request inside one slice, across several, at a piece of 0 bytes and at the end. Comparing begin
 * and end pointers shows whether bytes were shared or copied.
 */
#include "ScriptedSliceSource.h"

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/NotEnoughData.h>

#include <gtest/gtest.h>

#include <string>

using namespace Kavrel;
using namespace SliceReadersTest;

namespace
{

typedef Templates::SharedPtr<DataIO::SliceSource> SourcePtr;

struct Fixture
{
    // The order of the members matters: source takes over the object that raw points to, and
    // reader is then built on source. raw stays usable only as long as source keeps the object
    // alive.
    Fixture(std::vector<unsigned char> const& bytes, std::vector<size_t> const& pieces, bool shared = false)
        : raw(new ScriptedSliceSource(bytes, pieces, shared)), source(raw), reader(source)
    {
    }
    ScriptedSliceSource* raw;
    SourcePtr source;
    DataIO::SliceReader reader;
};

std::wstring notEnoughMessage(DataIO::SliceReader& reader, unsigned long long size)
{
    try
    {
        reader.readAligned(size);
    }
    catch (Exceptions::NotEnoughData const& e)
    {
        return e.message();
    }
    // This text equals none of the expected messages, so a call that does not throw fails the
    // comparison.
    return L"(no exception)";
}

} // namespace

TEST(SliceReader, ReadHandsOutAPushedBackSliceWholeAndNextSliceCutsIt)
{
    Fixture f(counting(300), {100});
    std::unique_ptr<DataIO::Slice> first = f.reader.read(1);
    EXPECT_EQ(first->size(), 100u) << "a source's slice comes as it is";
    f.reader.unget(std::move(first));
    // The source has given out 100 bytes and all 100 are cached again, so the offset is 100 - 100
    // = 0.
    EXPECT_EQ(f.reader.absoluteOffset(), 0u);
    EXPECT_EQ(f.reader.cachedSize(), 100u);

    std::unique_ptr<DataIO::Slice> again = f.reader.read(10);
    EXPECT_EQ(again->size(), 100u) << "a pushed-back slice comes whole";
    f.reader.unget(std::move(again));

    std::unique_ptr<DataIO::Slice> ten = f.reader.nextSlice(10);
    EXPECT_EQ(bytesOf(*ten), counting(10));
    EXPECT_EQ(f.reader.cachedSize(), 90u);
    EXPECT_EQ(f.reader.absoluteOffset(), 10u);
    // The source still has 200 bytes, but nextSlice does not add them to what the cache holds.
    std::unique_ptr<DataIO::Slice> rest = f.reader.nextSlice(1000);
    EXPECT_EQ(rest->size(), 90u) << "the cached rest, not more";
    EXPECT_EQ(rest->begin(), ten->end()) << "cutting shares the block";
}

TEST(SliceReader, UngetLowersTheOffsetAndAnySliceMayBePushedBack)
{
    Fixture f(counting(50), {20, 30});
    f.reader.skip(25);
    EXPECT_EQ(f.reader.absoluteOffset(), 25u);
    f.reader.unget(sliceOf({0xAA, 0xBB}));
    f.reader.unget(std::unique_ptr<DataIO::Slice>(new DataIO::Slice()));
    // 25 less the two bytes pushed back; the empty slice changes nothing.
    EXPECT_EQ(f.reader.absoluteOffset(), 23u);
    DataIO::Chain chain;
    chain.push_back(sliceOf({1}));
    chain.push_back(sliceOf({2, 3}));
    // The chain goes ahead of what is already cached and keeps its own order, so 1, 2, 3 come
    // before 0xAA and 0xBB.
    f.reader.unget(chain);
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(f.reader.absoluteOffset(), 20u);
    // Five of the six bytes come from the cache; the sixth is the source's byte at offset 25,
    // where the skip ended.
    EXPECT_EQ(bytesOf(*f.reader.readAligned(6)), (std::vector<unsigned char>{1, 2, 3, 0xAA, 0xBB, 25}));

    // More pushed back than was ever read is an internal fault.
    DataIO::Chain big;
    big.push_back(sliceOf(counting(40)));
    // The offset is 26 here, and 40 more bytes would bring it to -14. The push itself is accepted;
    // asking for the offset is what throws.
    f.reader.unget(big);
    EXPECT_THROW(f.reader.absoluteOffset(), Exceptions::Assertion);
}

TEST(SliceReader, ReadAlignedSharesOneSliceAndJoinsSeveralOnce)
{
    {
        Fixture f(counting(20), {3, 10, 7});
        // Takes the piece of 3 whole and 5 bytes of the piece of 10. The other 5, values 8 to 12,
        // stay cached.
        std::unique_ptr<DataIO::Slice> joined = f.reader.readAligned(8);
        EXPECT_EQ(bytesOf(*joined), counting(8));
        EXPECT_EQ(f.reader.absoluteOffset(), 8u);
        EXPECT_EQ(f.reader.cachedSize(), 5u);
        EXPECT_EQ(bytesOf(*f.reader.nextSlice(100)), counting(5, 8));
    }
    {
        Fixture f(counting(20), {12, 8});
        std::unique_ptr<DataIO::Slice> head = f.reader.nextSlice(1);
        // The first piece has 11 bytes left after the cut, enough for all 8.
        std::unique_ptr<DataIO::Slice> shared = f.reader.readAligned(8);
        EXPECT_EQ(shared->begin(), head->end()) << "8 bytes inside one slice are not copied";
        EXPECT_EQ(bytesOf(*shared), counting(8, 1));
    }
    {
        // Windows of one block joined across slices come out as one window.
        Fixture f(counting(20), {3, 10}, true);
        std::unique_ptr<DataIO::Slice> first = f.reader.nextSlice(1);
        // The 8 bytes are the 2 left of the first window and 6 of the second. They adjoin in
        // memory, so no copy is needed.
        std::unique_ptr<DataIO::Slice> joined = f.reader.readAligned(8);
        EXPECT_EQ(joined->begin(), first->end());
        EXPECT_EQ(bytesOf(*joined), counting(8, 1));
    }
    Fixture f(counting(4), {4});
    std::unique_ptr<DataIO::Slice> none = f.reader.readAligned(0);
    EXPECT_EQ(none->size(), 0u);
    EXPECT_EQ(f.raw->reads(), 0) << "a size of 0 does not touch the source";
}

TEST(SliceReader, ReadAlignedKeepsEveryByteWhenThereAreTooFew)
{
    Fixture f(counting(5), {2, 3});
    // Both pieces are taken before the shortage shows, and both must go back into the cache, or
    // the next two checks would fail.
    EXPECT_EQ(notEnoughMessage(f.reader, 8), L"Not enough data to read from the source");
    EXPECT_EQ(f.reader.absoluteOffset(), 0u);
    EXPECT_EQ(bytesOf(*f.reader.readAligned(5)), counting(5));

    EXPECT_TRUE(f.reader.endOfStream());
    // The message differs when the reader is already at the end, as opposed to running short on
    // the way.
    EXPECT_EQ(notEnoughMessage(f.reader, 8), L"!this -> eof (): Not enough data to read from the source");
}

TEST(SliceReader, SourceWithNothingNowEndsAJoinInsteadOfSpinning)
{
    // A piece of 0 bytes before the end: the source has nothing now.
    Fixture f(counting(10), {3, 0, 7});
    // The join has 3 bytes when the empty piece arrives. As the source does not report its end,
    // waiting for the end would loop for ever.
    EXPECT_EQ(notEnoughMessage(f.reader, 8), L"Not enough data to read from the source");
    EXPECT_EQ(f.reader.absoluteOffset(), 0u);
    // The failed call used up the empty piece, so this one joins the 3 cached bytes with the piece
    // of 7.
    EXPECT_EQ(bytesOf(*f.reader.readAligned(8)), counting(8)) << "the bytes are there once the source has them";

    Fixture g(counting(10), {3, 0, 7});
    DataIO::Chain out;
    // A read into a chain also stops at the empty piece, but keeps the 3 bytes it got and does not
    // throw. The second call appends the other 7 to the same chain.
    g.reader.read(10, out);
    EXPECT_EQ(out.data_size(), 3u);
    g.reader.read(10, out);
    EXPECT_EQ(bytesOf(out), counting(10));
}

TEST(SliceReader, NextSliceAligned)
{
    struct Row
    {
        std::vector<size_t> pieces;
        unsigned long long size;
        unsigned long long align;
        unsigned long long expected;
        // Shows that bytes cut off stay in the reader: for 50 bytes and align 4, 48 go out and 2
        // remain.
        unsigned long long cachedAfter;
    };
    Row const rows[] = {
        {{50, 50}, 100, 4, 48, 2},   // cut to a multiple, the rest stays
        {{3, 50}, 100, 4, 4, 49},    // shorter than align: joined with what follows
        {{100}, 100, 4, 100, 0},     // exactly size
        {{60}, 100, 4, 60, 0},       // already a multiple
        {{3}, 100, 4, 3, 0},         // the stream ends: fewer, no exception
        {{7}, 100, 0, 7, 0},         // align 0 counts as 1
        {{200}, 30, 7, 30, 170},     // exactly size, though no multiple
    };
    for (Row const& row : rows)
    {
        size_t total = 0;
        for (size_t p : row.pieces)
            total += p;
        // The stream is exactly as long as the pieces together, so none is shortened and none is
        // added.
        Fixture f(counting(total), row.pieces);
        // Reaching size takes precedence over align: in the last row 30 bytes come out, though 28
        // is the largest multiple of 7 within them.
        std::unique_ptr<DataIO::Slice> s = f.reader.nextSliceAligned(row.size, row.align);
        EXPECT_EQ(s->size(), row.expected) << "size " << row.size << " align " << row.align;
        EXPECT_EQ(bytesOf(*s), counting(s->size()));
        EXPECT_EQ(f.reader.cachedSize(), row.cachedAfter);
    }
}

TEST(SliceReader, ReadIntoAChainMergesContiguousWindows)
{
    Fixture f(counting(100), {10, 20, 30, 40}, true);
    DataIO::Chain out;
    // Takes the windows of 10 and 20 and cuts 15 from the one of 30. All three adjoin, hence a
    // single slice.
    f.reader.read(45, out);
    EXPECT_EQ(out.data_size(), 45u);
    EXPECT_EQ(sliceCount(out), 1u);
    EXPECT_EQ(bytesOf(out), counting(45));
    EXPECT_EQ(f.reader.absoluteOffset(), 45u);
    f.reader.read(1000, out);
    EXPECT_EQ(bytesOf(out), counting(100));
    EXPECT_TRUE(f.reader.endOfStream());
}

TEST(SliceReader, SkipReturnsWhatWasReallyPassedOver)
{
    Fixture f(counting(100), {30, 70});
    EXPECT_EQ(f.reader.nextSlice(10)->size(), 10u);
    EXPECT_EQ(f.reader.skip(5), 5u) << "inside the cache";
    EXPECT_EQ(f.reader.cachedSize(), 15u);
    // 15 bytes come from the cache and 35 from the source, which brings the offset from 15 to 65.
    EXPECT_EQ(f.reader.skip(50), 50u) << "the cache, then the source";
    EXPECT_EQ(f.reader.absoluteOffset(), 65u);
    EXPECT_EQ(bytesOf(*f.reader.nextSlice(1)), counting(1, 65));
    // One byte was read at 65, so 100 - 66 = 34 are left.
    EXPECT_EQ(f.reader.skip(1000), 34u);
    EXPECT_TRUE(f.reader.endOfStream());
    EXPECT_EQ(f.reader.skip(10), 0u);
    EXPECT_EQ(f.reader.read(10)->size(), 0u);
}

TEST(SliceReader, ReadersStack)
{
    SourcePtr inner(new DataIO::SliceReader(SourcePtr(new ScriptedSliceSource(counting(30), {7, 7, 7}))));
    DataIO::SliceReader outer(inner);
    EXPECT_EQ(bytesOf(*outer.readAligned(20)), counting(20));
    EXPECT_EQ(outer.absoluteOffset(), 20u);
    // The inner reader gave out three whole pieces of 7. The outer one used 20 of those 21 bytes
    // and caches the last.
    EXPECT_EQ(inner->absoluteOffset(), 21u);
}

namespace
{

// Gives null wherever the scripted source gives an empty slice.
class NullForNothingSource : public ScriptedSliceSource
{
public:
    using ScriptedSliceSource::ScriptedSliceSource;
    std::unique_ptr<Slice> read(unsigned long long size) override
    {
        // The scripted source also gives an empty slice at its end, so null stands for both
        // "nothing now" and "ended".
        std::unique_ptr<Slice> slice = ScriptedSliceSource::read(size);
        if (slice->size() == 0)
            slice.reset();
        return slice;
    }
};

} // namespace

TEST(SliceReader, ASourceThatGivesNullIsReadAsOneThatGivesAnEmptySlice)
{
    // 3 bytes, nothing now, 7 bytes, then the end.
    DataIO::SliceReader reader(SourcePtr(new NullForNothingSource(counting(10), {3, 0, 7})));
    EXPECT_EQ(bytesOf(*reader.read(100)), counting(3));
    // The source gives null here, but the reader's callers must still get a slice they can
    // dereference.
    std::unique_ptr<Slice> nothing = reader.nextSlice(5);
    ASSERT_TRUE(nothing != nullptr);
    EXPECT_EQ(nothing->size(), 0u);
    // Values 3 to 9: the null in between lost no bytes.
    EXPECT_EQ(bytesOf(*reader.readAligned(7)), counting(7, 3));
    EXPECT_TRUE(reader.endOfStream());
    std::unique_ptr<Slice> end = reader.read(1);
    ASSERT_TRUE(end != nullptr);
    EXPECT_EQ(end->size(), 0u);
    EXPECT_EQ(reader.nextSliceAligned(4, 2)->size(), 0u);
    DataIO::Chain out;
    reader.read(10, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(reader.skip(5), 0u);
    // Of the calls made here at the end, only readAligned throws, because it promises the full
    // size.
    EXPECT_THROW(reader.readAligned(1), Exceptions::NotEnoughData);
}
