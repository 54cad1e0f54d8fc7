// Waiting on a source that is still growing: the reader waits for bytes
// that have not arrived only on a streaming source, stops at its final size,
// and stops when the source's hook gives up (a time-out or a cancel).

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MXFIO/Reading/SequentialReader.h>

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

namespace
{

/// A growing source whose writer has delivered `arrived` bytes so far and
/// then one more byte every `every` waits of the reader (0: none more: the
/// writer has died). It keeps the library's default wait and counts how
/// often it was asked.
class Trickle : public DataIO::DataSource, public DataIO::StreamingDataSource
{
public:
    Trickle(Bytes bytes, std::size_t arrived, unsigned int every)
        : bytes_(std::move(bytes)), arrived_(arrived), every_(every)
    {
    }
    unsigned long long absoluteOffset() const override { return position_; }
    bool endOfStream() const override { return false; }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, arrived_ - position_);
        if (n != 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, arrived_ - position_);
        position_ += n;
        return n;
    }
    bool keepWaiting(unsigned long long idle) override
    {
        ++asked;
        longestIdle = std::max(longestIdle, idle);
        if (every_ != 0 && asked % every_ == 0 && arrived_ < bytes_.size())
            ++arrived_;
        return StreamingDataSource::keepWaiting(idle);
    }
    unsigned int asked = 0;
    unsigned long long longestIdle = 0;

private:
    Bytes bytes_;
    std::size_t arrived_;
    unsigned int every_;
    std::size_t position_ = 0;
};

} // namespace

TEST(StreamingWait, TheDefaultWaitEndsWithAnErrorOnceTheSourceHasNotGrownForItsIdleLimit)
{
    EXPECT_EQ(60000u, Trickle(Bytes(), 0, 0).idleLimit());
    std::string const message = "idleMilliseconds < idleLimit (): No byte has arrived for 100 ms; the writer of the "
                                "growing source may have stopped. Give the source a longer idleLimit to wait longer.";
    // A key cut by a writer that died: the wait ends after the limit.
    {
        Trickle source(essence(100), 10, 0);
        source.idleLimit(100);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        READING_EXPECT_THROW_MESSAGE(reader.nextKLV(skipped, 0), Exceptions::IOError, message);
        EXPECT_EQ(11u, source.asked); // at 0, 10, ... 100 ms
    }
    // A value cut the same way: the read ends with the error, and dropping
    // the packet does not wait the limit out a second time.
    {
        Trickle source(essence(100), 60, 0);
        source.idleLimit(100);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        unsigned char value[80];
        READING_EXPECT_THROW_MESSAGE(packet->value().readValue(value, sizeof value), Exceptions::IOError, message);
        packet.reset();
        EXPECT_EQ(11u, source.asked);
    }
}

TEST(StreamingWait, TheIdleTimeStartsAgainWheneverBytesArrive)
{
    // 12 value bytes, one every 5 waits (50 ms): 600 ms in all, far longer
    // than the idle limit of 100 ms, but never that long without growth.
    Trickle source(essence(32), 20, 5);
    source.idleLimit(100);
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
    unsigned char value[12];
    EXPECT_NO_THROW(packet->value().readValue(value, sizeof value));
    EXPECT_EQ(60u, source.asked);
    EXPECT_EQ(40u, source.longestIdle);

    // NO_IDLE_LIMIT waits as long as it takes.
    Trickle patient(essence(21), 20, 20);
    patient.idleLimit(DataIO::StreamingDataSource::NO_IDLE_LIMIT);
    KLV::Reader patientReader(patient);
    // Its own packet, dropped before the source it reads from.
    std::unique_ptr<KLV::Packet> const patientPacket = patientReader.nextKLV(skipped, 0);
    EXPECT_NO_THROW(patientPacket->value().readValue(value, 1));
    EXPECT_EQ(190u, patient.longestIdle);
}
