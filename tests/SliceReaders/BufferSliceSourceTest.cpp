#include "ScriptedSliceSource.h"

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SliceSourceTee.h>
#include <Kavrel/Exceptions/IOError.h>
#include <Kavrel/Exceptions/NotEnoughData.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace SliceReadersTest;

namespace
{

typedef Templates::SharedPtr<DataIO::SliceSource> SourcePtr;

class CollectingSink : public DataIO::SliceSink
{
public:
    void write(std::unique_ptr<DataIO::Slice> slice) override { seen.push_back(std::move(slice)); }
    DataIO::Chain seen;
};

} // namespace

TEST(BufferSliceSource, IsAPipeThatEndsOnlyWhenClosedAndDrained)
{
    DataIO::BufferSliceSource pipe;
    EXPECT_EQ(pipe.read(10)->size(), 0u);
    EXPECT_FALSE(pipe.endOfStream());

    pipe.write(sliceOf(counting(1000)));
    pipe.write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice()));
    EXPECT_EQ(pipe.accessible(), 1000u);
    std::unique_ptr<DataIO::Slice> all = pipe.read(1);
    EXPECT_EQ(all->size(), 1000u) << "the size asked for is ignored";
    EXPECT_EQ(pipe.absoluteOffset(), 1000u);

    pipe.write(sliceOf(counting(5)));
    pipe.close();
    EXPECT_TRUE(pipe.closed());
    EXPECT_FALSE(pipe.endOfStream()) << "closed, but bytes are left";
    EXPECT_EQ(pipe.skip(100), 5u);
    EXPECT_EQ(pipe.absoluteOffset(), 1005u);
    EXPECT_TRUE(pipe.endOfStream());

    try
    {
        pipe.write(sliceOf({1}));
        ADD_FAILURE() << "a closed pipe took a slice";
    }
    catch (Exceptions::IOError const& e)
    {
        EXPECT_EQ(std::wstring(e.message()), L"this -> closed () == false: BufferSliceSource already closed.");
    }
    EXPECT_EQ(pipe.accessible(), 0u);
}

TEST(BufferSliceSource, ContiguousWindowsMergeAndSkipTrimsTheFront)
{
    std::unique_ptr<DataIO::Slice> whole = sliceOf(counting(100));
    std::unique_ptr<DataIO::Slice> second = whole->splice(whole->begin() + 40);
    DataIO::BufferSliceSource pipe;
    pipe.write(std::move(whole));
    pipe.write(std::move(second));
    pipe.write(sliceOf(counting(10, 200)));
    EXPECT_EQ(pipe.skip(15), 15u);
    std::unique_ptr<DataIO::Slice> merged = pipe.read(0);
    EXPECT_EQ(bytesOf(*merged), counting(85, 15));
    EXPECT_EQ(pipe.read(0)->size(), 10u);
    EXPECT_EQ(pipe.absoluteOffset(), 110u);
}

TEST(BufferSliceSource, FeedsASliceReaderInTurns)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    DataIO::SliceReader reader((SourcePtr(pipe)));
    pipe->write(sliceOf(counting(3)));
    // Too few bytes yet: the reader says so instead of waiting for them.
    EXPECT_THROW(reader.readAligned(5), Exceptions::NotEnoughData);
    pipe->write(sliceOf(counting(3, 3)));
    EXPECT_EQ(bytesOf(*reader.readAligned(5)), counting(5));
    pipe->close();
    EXPECT_EQ(bytesOf(*reader.nextSlice(10)), counting(1, 5));
    EXPECT_TRUE(reader.endOfStream());
}

TEST(SliceSourceTee, WithoutASinkItIsASliceReader)
{
    DataIO::SliceSourceTee tee(SourcePtr(new ScriptedSliceSource(counting(50), {20, 30})), nullptr);
    EXPECT_EQ(tee.read(5)->size(), 20u);
    EXPECT_EQ(tee.skip(10), 10u);
    EXPECT_EQ(tee.absoluteOffset(), 30u);
    EXPECT_EQ(bytesOf(*tee.read(100)), counting(20, 30));
    EXPECT_TRUE(tee.endOfStream());
}

TEST(SliceSourceTee, TheSinkSeesEveryByteReadOrSkippedInOrderAndNothingMore)
{
    CollectingSink sink;
    std::vector<unsigned char> const bytes = counting(100);
    DataIO::SliceSourceTee tee(SourcePtr(new ScriptedSliceSource(bytes, {10, 25, 5, 60})), &sink);
    std::vector<unsigned char> consumed;
    std::unique_ptr<DataIO::Slice> first = tee.read(1);
    consumed = bytesOf(*first);
    EXPECT_EQ(tee.skip(30), 30u);
    std::unique_ptr<DataIO::Slice> next = tee.read(1);
    EXPECT_EQ(bytesOf(*next), counting(60, 40));
    EXPECT_EQ(tee.skip(1000), 0u);
    EXPECT_EQ(bytesOf(sink.seen), bytes);
    // The sink got windows on the stream's own blocks.
    EXPECT_EQ(sink.seen.begin()->begin(), first->begin());
}
