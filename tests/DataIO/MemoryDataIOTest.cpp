/*
 * Exercises the in-memory source and sink at their edges. Reads, skips and seeks that run past the
 * end of a source come back shortened instead of failing, whereas a sink throws an IOError for a
 * size beyond 32 bits. The tests build their own objects, so none depends on another having run.
 */
#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/IOError.h>

#include "BioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Kavrel;
using Kavrel::DataIO::Memory::MemoryDataSink;
using Kavrel::DataIO::Memory::MemoryDataSource;

namespace
{

// Each digit equals its own offset, so the text read back shows the position it came from.
unsigned char const TEN[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

} // namespace

TEST(MemoryDataSource, EmptySourceIsAtItsEnd)
{
    MemoryDataSource source(nullptr, 0);
    unsigned char byte = 0;
    EXPECT_TRUE(source.endOfStream());
    EXPECT_EQ(0u, source.read(&byte, 1));
    EXPECT_EQ(0u, source.remaining());
}

TEST(MemoryDataSource, ReadsSkipsAndSeeksStopAtTheEnd)
{
    unsigned char caller[10];
    std::memcpy(caller, TEN, 10);
    MemoryDataSource source(caller, 10);
    std::memset(caller, 'x', 10); // the source keeps its own copy

    unsigned char buffer[16] = {};
    EXPECT_EQ(0u, source.read(buffer, 0));
    EXPECT_EQ(0u, source.skip(0));
    EXPECT_EQ(0u, source.absoluteOffset());
    EXPECT_EQ(3u, source.read(buffer, 3));
    EXPECT_EQ("012", std::string(reinterpret_cast<char*>(buffer), 3));
    EXPECT_EQ(7u, source.discard()); // from position 3
    EXPECT_TRUE(source.endOfStream());

    // seek() returns the position reached, so 100 is cut to the size, 10. From 8, skip(4) finds
    // only two bytes left and returns 2.
    EXPECT_EQ(10u, source.seek(100));
    EXPECT_EQ(0u, source.read(buffer, 1));
    EXPECT_EQ(8u, source.seek(8));
    EXPECT_EQ(2u, source.skip(4));
    EXPECT_EQ(5u, source.seek(5));
    EXPECT_EQ(5u, source.read(buffer, 16)); // more than remains
    EXPECT_EQ("56789", std::string(reinterpret_cast<char*>(buffer), 5));
    EXPECT_EQ(0u, source.read(buffer, 16));
    EXPECT_TRUE(source.endOfStream());
}

TEST(MemoryDataSink, CollectsBytes)
{
    MemoryDataSink sink;
    EXPECT_EQ(nullptr, sink.rawBuffer());
    EXPECT_EQ(0u, sink.absoluteOffset());
    sink.write(TEN, 5);
    sink.write(TEN, 0);
    EXPECT_EQ(5u, sink.absoluteOffset());
    EXPECT_EQ(5u, sink.serializedSize());
    EXPECT_EQ(0, std::memcmp(sink.rawBuffer(), TEN, 5));

    // A size given up front leaves rawBuffer() null, just as in the default sink before its first
    // write.
    MemoryDataSink reserved(1024);
    EXPECT_EQ(nullptr, reserved.rawBuffer());
}

TEST(MemoryDataSink, LimitIsTheLargest32BitCount)
{
    BioTest::expectMessage<Exceptions::IOError>([] { MemoryDataSink sink(4294967296ULL); },
                                                L"Type size exceeded");
    MemoryDataSink sink;
    // With five bytes held, 4294967291 is the smallest length refused: 5 + 4294967291 =
    // 4294967296, one past the 32-bit maximum.
    sink.write(TEN, 5);
    // The sizes are refused before a single byte is read from the buffer.
    BioTest::expectMessage<Exceptions::IOError>([&] { sink.write(TEN, 4294967291ULL); }, L"Type size exceeded");
    // In 64 bits 5 + ~0ULL wraps round to 4, so a limit check on the plain sum would let this
    // length through.
    BioTest::expectMessage<Exceptions::IOError>([&] { sink.write(TEN, ~0ULL); }, L"Type size exceeded");
    EXPECT_EQ(5u, sink.serializedSize());
    EXPECT_EQ(0, std::memcmp(sink.rawBuffer(), TEN, 5));
}
