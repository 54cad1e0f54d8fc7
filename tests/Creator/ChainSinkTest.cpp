/*
 * Feeds hand-built chains of byte slices through the adapter into in-memory sinks, then compares
 * the bytes and the size of each write. The chains are built slice by slice, so the expected
 * writes follow directly from the appends. The sinks differ in what they allow: appending, failing
 * at a chosen write, or overwriting from a position set by a seek.
 */
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/ChainSinkDataAdapter.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "CreatorTestSupport.h"

#include <gtest/gtest.h>

using namespace CreatorTestSupport;

namespace
{

// Lets failAt writes through to inner and throws on the next; with failAt 2 the third write fails.
// The test comes before the forwarding, so a refused write leaves no bytes in inner.
struct FailingSink : K::DataIO::DataSink
{
    unsigned int failAt;
    AppendSink inner;
    explicit FailingSink(unsigned int n) : failAt(n) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        if (inner.writes.size() == failAt)
            throw K::Exceptions::IOError("disk full", __FILE__, __LINE__);
        inner.write(data, size);
    }
    unsigned long long absoluteOffset() const override { return inner.absoluteOffset(); }
};

} // namespace

TEST(ChainSinkDataAdapter, WritesEachSliceOnceInChainOrderWithoutTouchingTheChain)
{
    K::DataIO::Chain chain;
    appendBytes(chain, hex("01 02 03"));
    appendBytes(chain, hex("04"));
    appendBytes(chain, hex("05 06"));
    ASSERT_EQ(3u, slicesOf(chain));

    AppendSink sink;
    K::DataIO::ChainSinkDataAdapter adapter(sink);
    adapter.write(chain);
    EXPECT_EQ(hex("01 02 03 04 05 06"), sink.bytes);
    // One entry per slice: merged slices would give a single 6 here.
    EXPECT_EQ((std::vector<unsigned long long>{3, 1, 2}), sink.writes);
    EXPECT_EQ(hex("01 02 03 04 05 06"), bytesOf(chain));

    // The adapter keeps no position of its own: a second write follows.
    adapter.write(chain);
    EXPECT_EQ(12u, sink.bytes.size());
}

TEST(ChainSinkDataAdapter, AnEmptyChainWritesNothing)
{
    K::DataIO::Chain chain;
    AppendSink sink;
    K::DataIO::ChainSinkDataAdapter(sink).write(chain);
    EXPECT_TRUE(sink.writes.empty());
}

TEST(ChainSinkDataAdapter, ATargetFailureLeavesTheEarlierSlicesWritten)
{
    K::DataIO::Chain chain;
    appendBytes(chain, hex("01"));
    appendBytes(chain, hex("02"));
    appendBytes(chain, hex("03"));
    FailingSink sink(2);
    K::DataIO::ChainSinkDataAdapter adapter(sink);
    EXPECT_THROW(adapter.write(chain), K::Exceptions::IOError);
    EXPECT_EQ(hex("01 02"), sink.inner.bytes);
}

TEST(ChainSinkDataAdapter, WritesAtTheTargetsPosition)
{
    VectorSink sink;
    Bytes const start = hex("aa aa aa aa");
    sink.write(start.data(), start.size());
    sink.seek(1);
    K::DataIO::Chain chain;
    appendBytes(chain, hex("01 02"));
    K::DataIO::ChainSinkDataAdapter(sink).write(chain);
    // Two bytes written from position 1 replace bytes 1 and 2, leaving the position at 1 + 2 = 3.
    EXPECT_EQ(hex("aa 01 02 aa"), sink.bytes);
    EXPECT_EQ(3u, sink.absoluteOffset());
}
