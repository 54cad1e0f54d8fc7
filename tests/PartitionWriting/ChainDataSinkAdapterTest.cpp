// The chain sink's block rules: one copy per write, one slice per block.

#include <Kavrel/DataIO/ChainDataSinkAdapter.h>

#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

using namespace PartitionWritingFixtures;
using K::DataIO::ChainDataSinkAdapter;

namespace
{

Bytes run(unsigned long long size, unsigned char first)
{
    Bytes b(size);
    for (unsigned long long i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(first + i);
    return b;
}

struct Adapter
{
    K::DataIO::Chain chain;
    ChainDataSinkAdapter sink;
    explicit Adapter(unsigned long long start = 0, unsigned long long blockSize = 10240)
        : sink(chain, start, blockSize, K::DataIO::Memory::MemoryBlockFactory::instance())
    {
    }
    void write(Bytes const& b) { sink.write(b.data(), b.size()); }
};

} // namespace

TEST(ChainDataSinkAdapter, SmallWritesShareOneBlockAndOneSlice)
{
    Adapter a(100);
    a.write(run(10000, 1));
    a.write(run(240, 7));
    EXPECT_EQ(1u, slicesOf(a.chain));
    EXPECT_EQ(10340u, a.sink.absoluteOffset());
    EXPECT_EQ(run(10000, 1) + run(240, 7), bytesOf(a.chain));
    // The block is full: one more byte starts the next one.
    a.write(run(1, 9));
    EXPECT_EQ(2u, slicesOf(a.chain));
    EXPECT_EQ(run(10000, 1) + run(240, 7) + run(1, 9), bytesOf(a.chain));
}

TEST(ChainDataSinkAdapter, AWriteLargerThanABlockGetsABlockOfItsOwnSize)
{
    Adapter a(0, 16);
    a.write(run(17, 0));
    ASSERT_EQ(1u, slicesOf(a.chain));
    // The block is exactly full, so the next write starts a new one.
    a.write(run(1, 50));
    EXPECT_EQ(2u, slicesOf(a.chain));
    a.write(run(15, 60));
    EXPECT_EQ(2u, slicesOf(a.chain));
    EXPECT_EQ(run(17, 0) + run(1, 50) + run(15, 60), bytesOf(a.chain));
    EXPECT_EQ(33u, a.sink.absoluteOffset());
}

TEST(ChainDataSinkAdapter, TheFirstWriteStartsANewBlockBehindWhatTheChainHolds)
{
    Adapter a;
    appendBytes(a.chain, hex("aa bb"));
    a.write(hex("01"));
    a.write(hex("02 03"));
    a.write(Bytes());
    EXPECT_EQ(2u, slicesOf(a.chain));
    EXPECT_EQ(hex("aa bb 01 02 03"), bytesOf(a.chain));
    EXPECT_EQ(3u, a.sink.absoluteOffset());
}

TEST(ChainDataSinkAdapter, BytesTheCallerAppendsMeanwhileStayInOrder)
{
    Adapter a;
    a.write(hex("01 02"));
    appendBytes(a.chain, hex("aa"));
    a.write(hex("03"));
    EXPECT_EQ(hex("01 02 aa 03"), bytesOf(a.chain));
}

TEST(ChainDataSinkAdapter, TheSlicesOutliveTheAdapter)
{
    K::DataIO::Chain chain;
    {
        ChainDataSinkAdapter sink(chain, 0, 64, K::DataIO::Memory::MemoryBlockFactory::instance());
        Bytes const b = run(40, 3);
        sink.write(b.data(), b.size());
    }
    EXPECT_EQ(run(40, 3), bytesOf(chain));
}

TEST(ChainDataSinkAdapter, RefusesANullFactory)
{
    K::DataIO::Chain chain;
    EXPECT_EQ("factory_ != 0",
              messageOf<K::Exceptions::Assertion>([&] { ChainDataSinkAdapter sink(chain, 0, 10240, nullptr); }));
}
