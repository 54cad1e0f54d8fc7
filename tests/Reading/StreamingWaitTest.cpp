// Waiting on a source that is still growing: the reader waits for bytes
// that have not arrived only on a streaming source, stops at its final size,
// and stops when the source's hook gives up (a time-out or a cancel).

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MXFIO/SequentialReader.h>

#include "ReadingFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "TypesTestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace Kavrel;
using namespace ReadingFixtures;

namespace
{

/// Bytes so far of a stream that is never closed. The hook gives up after
/// giveUpAfter milliseconds of waiting, or when cancelled; a final size may
/// be known.
class Growing : public TypesTest::ByteSource, public DataIO::StreamingDataSource
{
public:
    explicit Growing(Bytes bytes) : TypesTest::ByteSource(bytes), size_(bytes.size()) {}

    bool endOfStream() const override { return false; }
    bool finalSize(unsigned long long& size) override
    {
        if (!knowsFinalSize)
            return false;
        size = size_;
        return true;
    }
    bool keepWaiting(unsigned long long waited) override
    {
        ++asked;
        return !cancelled && waited < giveUpAfter;
    }

    bool knowsFinalSize = false;
    std::atomic<bool> cancelled{false};
    unsigned long long giveUpAfter = ~0ull;
    unsigned int asked = 0;

private:
    unsigned long long size_;
};

double millisecondsOf(std::function<void()> const& f)
{
    auto const start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// An essence element cut 10 bytes into its key.
Bytes cutKey()
{
    Bytes b = essence(100);
    b.resize(10);
    return b;
}

} // namespace

TEST(StreamingWait, TheHookBoundsTheWait)
{
    Growing source(cutKey());
    source.giveUpAfter = 50;
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    double const ms = millisecondsOf([&] { EXPECT_THROW(reader.nextKLV(skipped, 0), Exceptions::NotEnoughData); });
    EXPECT_GE(ms, 40.0);
    EXPECT_LT(ms, 2000.0);
    EXPECT_GE(source.asked, 5u);
}

TEST(StreamingWait, AClientCancelsFromAnotherThread)
{
    Growing source(cutKey());
    KLV::Reader reader(source);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        source.cancelled = true;
    });
    unsigned long long skipped = 0;
    double const ms = millisecondsOf([&] { EXPECT_THROW(reader.nextKLV(skipped, 0), Exceptions::NotEnoughData); });
    canceller.join();
    EXPECT_LT(ms, 2000.0);
}

TEST(StreamingWait, NothingWaitsOnceTheFinalSizeIsReached)
{
    Growing source(cutKey());
    source.knowsFinalSize = true;
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    EXPECT_THROW(reader.nextKLV(skipped, 0), Exceptions::NotEnoughData);
    EXPECT_EQ(0u, source.asked);

    // A value cut off by the final size is skipped without waiting.
    Bytes cutValue = essence(100);
    cutValue.resize(60);
    Growing value(cutValue);
    value.knowsFinalSize = true;
    KLV::Reader valueReader(value);
    std::unique_ptr<KLV::Packet> packet = valueReader.nextKLV(skipped, 0);
    packet.reset();
    EXPECT_EQ(60u, value.absoluteOffset());
    EXPECT_EQ(0u, value.asked);
}

TEST(StreamingWait, ThePushParserOnAGrowingSourceEndsWhenTheWaitEnds)
{
    Layout const layout = build(fourPartitions(), false);
    Bytes cut(layout.bytes.begin(), layout.bytes.begin() + layout.offsets[1] + PACK_SIZE + 50);
    Growing source(cut);
    source.giveUpAfter = 20;
    MXFIO::SequentialReader parser(source, Kavrel::MetaMetadata::standardDictionary());
    unsigned int items = 0;
    while (items < 100 && parser.next(0))
        ++items;
    // The header, the body pack and the first element, whose key and length
    // came; its missing value is waited for when it is skipped, and then the
    // next key.
    EXPECT_EQ(3u, items);
}

TEST(StreamingWait, ASourceThatDoesNotGrowIsNeverWaitedOn)
{
    // A short read or skip is taken as it comes: one call each, no retry.
    class Plain : public DataIO::DataSource
    {
    public:
        explicit Plain(Bytes bytes) : bytes_(std::move(bytes)) {}
        unsigned long long absoluteOffset() const override { return position_; }
        bool endOfStream() const override { return false; }
        unsigned long long read(unsigned char* buffer, unsigned long long size) override
        {
            ++reads;
            unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - position_);
            if (n != 0)
                std::memcpy(buffer, bytes_.data() + position_, n);
            position_ += n;
            return n;
        }
        unsigned long long skip(unsigned long long size) override
        {
            ++skips;
            unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - position_);
            position_ += n;
            return n;
        }
        unsigned int reads = 0;
        unsigned int skips = 0;

    private:
        Bytes bytes_;
        unsigned long long position_ = 0;
    };

    Plain empty{Bytes()};
    KLV::Reader reader(empty);
    unsigned long long skipped = 0;
    EXPECT_THROW(reader.nextKLV(skipped, 0), Exceptions::NotEnoughData);
    EXPECT_EQ(1u, empty.reads);

    Bytes cutValue = essence(100);
    cutValue.resize(60);
    Plain value(cutValue);
    KLV::Reader valueReader(value);
    std::unique_ptr<KLV::Packet> packet = valueReader.nextKLV(skipped, 0);
    unsigned int const reads = value.reads;
    packet.reset();
    EXPECT_EQ(60u, value.absoluteOffset());
    EXPECT_EQ(1u, value.skips);
    EXPECT_EQ(reads, value.reads);
}
