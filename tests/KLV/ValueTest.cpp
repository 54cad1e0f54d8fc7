/*
 * These tests treat Value as a bounded window on a data source: reads and skips stop at its
 * length, its position follows the source's offset, and its destructor moves the source past
 * whatever was left unread. Packet is tested as a key and length around such a Value. The sources
 * hold bytes that equal their own offset, so a byte read also tells where it was read. Failing and
 * growing sources stand in for errors and for data that arrives late.
 */
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "KlvTestSources.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

using namespace Kavrel;
using KlvTest::Bytes;
using KlvTest::VectorSource;

namespace
{

// Byte i holds i modulo 256, so up to offset 255 the value names the offset.
Bytes counting(unsigned n)
{
    Bytes bytes(n);
    for (unsigned i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

// Expects readValue to throw, and the exception to hand over the bytes it did get, so that a short
// read loses no data. The buffer really has howMuch bytes, so keep that number small.
void expectInvalidLength(KLV::Value& value, unsigned long long howMuch, Bytes const& carried)
{
    Bytes buffer(howMuch);
    try
    {
        value.readValue(buffer.data(), howMuch);
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(e.message()), L"Invalid data size in Value");
        ASSERT_EQ(e.readDataLength(), carried.size());
        // When nothing was read the data pointer is left alone.
        if (!carried.empty())
        {
            EXPECT_EQ(Bytes(e.readData(), e.readData() + e.readDataLength()), carried);
        }
    }
}

} // namespace

TEST(Value, ReadsAreBoundedByTheLength)
{
    VectorSource source(counting(30));
    source.seek(5);
    KLV::Value value(source, 10);
    EXPECT_EQ(value.absoluteOffset(), 5u); // the source's offset, not 0
    EXPECT_EQ(value.totalLength(), 10u);
    EXPECT_EQ(value.remaining(), 10u);

    // Twenty bytes are asked for and ten delivered, offsets 5 to 14. The source stays at 15
    // although it holds 30, and later reads and skips yield 0.
    unsigned char buffer[20];
    EXPECT_EQ(value.read(buffer, 20), 10u);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(buffer[9], 14);
    EXPECT_EQ(value.remaining(), 0u);
    EXPECT_TRUE(value.endOfStream());
    EXPECT_EQ(value.read(buffer, 20), 0u);
    EXPECT_EQ(value.skip(3), 0u);
    EXPECT_EQ(source.absoluteOffset(), 15u);
    expectInvalidLength(value, 4, Bytes());
}

TEST(Value, ReadValueCarriesWhatItGotFromAShortSource)
{
    // The value claims ten bytes but the source ends after six, and those six come back in the
    // exception.
    VectorSource source(counting(6));
    KLV::Value value(source, 10);
    expectInvalidLength(value, 10, counting(6));
}

TEST(Value, EmptyValue)
{
    VectorSource source(counting(4));
    KLV::Value value(source, 0);
    EXPECT_TRUE(value.endOfStream());
    // Reading nothing from an empty value succeeds even without a buffer.
    value.readValue(nullptr, 0);
    EXPECT_EQ(value.discard(), 0u);
    EXPECT_EQ(source.absoluteOffset(), 0u);
}

TEST(Value, SkipDiscardAndNesting)
{
    VectorSource source(counting(40));
    {
        KLV::Value outer(source, 30);
        EXPECT_EQ(outer.skip(4), 4u);
        {
            // The inner value covers offsets 4 to 13. One byte is read, and its destructor skips
            // the other nine, which puts the source at 14. That leaves the outer value 30 - 14 =
            // 16 bytes, without any bookkeeping between the two.
            KLV::Value inner(outer, 10);
            unsigned char b = 0;
            inner.readValue(&b, 1);
            EXPECT_EQ(b, 4);
            EXPECT_EQ(inner.remaining(), 9u);
            // Destroying the inner view leaves the outer one after it.
        }
        EXPECT_EQ(outer.remaining(), 16u);
        EXPECT_EQ(outer.skip(100), 16u);
        EXPECT_EQ(source.absoluteOffset(), 30u);
    }
    // The outer value was used up before its end, so its destructor moved nothing further.
    EXPECT_EQ(source.absoluteOffset(), 30u);
    KLV::Value rest(source, 5);
    EXPECT_EQ(rest.discard(), 5u);
    EXPECT_EQ(source.absoluteOffset(), 35u);
}

TEST(Value, RemainingDoesNotWrapForHugeLengths)
{
    VectorSource source(counting(20));
    source.seek(8);
    KLV::Value value(source, ULLONG_MAX - 2);
    EXPECT_EQ(value.remaining(), ULLONG_MAX - 2);
    // The source now stands six bytes before the value's start. Adding these to the length would
    // wrap round to 3, so the result is held at the largest number instead.
    source.seek(2); // moved back before the start by somebody else
    EXPECT_EQ(value.remaining(), ULLONG_MAX);
    source.seek(8);
    // The length came from a file: reading beyond the data is refused with
    // the bytes there were, and nothing is allocated from the length.
    Bytes const all = counting(20);
    // Of the 32 bytes asked for, the source has the 12 from offset 8 to 19.
    expectInvalidLength(value, 32, Bytes(all.begin() + 8, all.end()));
}

TEST(Value, DestructorSkipsTheRestAndSwallowsFailures)
{
    {
        KlvTest::FailingSource source(counting(20));
        {
            KLV::Value value(source, 10);
            // Armed only after the value exists, so that the failure hits the destructor's skip
            // and not the construction.
            source.arm();
            // The skip of the rest fails; the destructor must not throw.
        }
        EXPECT_EQ(source.absoluteOffset(), 0u);
    }
    {
        VectorSource source(counting(5));
        {
            KLV::Value value(source, 10); // the source ends early
        }
        EXPECT_EQ(source.absoluteOffset(), 5u);
    }
}

TEST(Value, SkipWaitsForAGrowingSource)
{
    KlvTest::GrowingSource source;
    source.append(counting(3));
    // The late append makes the skip meet the end of the first three bytes and go on waiting. The
    // check on reads() below relies on that delay.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        source.append(counting(10));
    });
    {
        KLV::Value value(source, 8);
        EXPECT_EQ(value.skip(8), 8u);
    }
    writer.join();
    EXPECT_EQ(source.absoluteOffset(), 8u);
    EXPECT_GT(source.reads(), 1u);

    // The stream ends before the value: the skip stops at the end.
    KlvTest::GrowingSource ending;
    ending.append(counting(3));
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ending.close();
    });
    {
        KLV::Value value(ending, 8);
        EXPECT_EQ(value.skip(8), 3u);
    }
    // Joined after the value is gone, since the skip ends only when this thread has closed the
    // source.
    closer.join();
}

TEST(Packet, LengthsAndDestruction)
{
    KLV::Key const key(KLV::INDEXTABLE_SEGMENT_KEY);
    VectorSource source(counting(300));
    // Offset 20 is where the value starts: 16 key bytes and 4 length bytes after a key at offset
    // 0. With the 256 value bytes the whole packet measures 276.
    source.seek(20);
    {
        KLV::Packet packet(key, 4, 256, source, 0);
        EXPECT_EQ(packet.klvLength(), 276u);
        EXPECT_EQ(packet.length(), 256u);
        EXPECT_EQ(packet.berLength(), 4);
        EXPECT_EQ(packet.keyAbsoluteOffset(), 0u);
        EXPECT_TRUE(packet.key() == key);
        unsigned char half[128];
        packet.value().readValue(half, 128);
        EXPECT_EQ(half[0], 20);
        KLV::Key other(KLV::FILL_ITEM_PACK_KEY);
        packet.key(other);
        EXPECT_TRUE(packet.key() == other);
        KLV::Packet const& constPacket = packet;
        EXPECT_EQ(constPacket.value().remaining(), 128u);
    }
    // Half the value was read; the packet's destructor skipped the other 128 bytes.
    EXPECT_EQ(source.absoluteOffset(), 276u);
    {
        KLV::Packet packet(key, 1, 4, source, 256);
        unsigned char all[4];
        packet.value().readValue(all, 4);
    }
    EXPECT_EQ(source.absoluteOffset(), 280u); // read completely: nothing more moved
}

TEST(Packet, KlvLengthDoesNotWrap)
{
    VectorSource source(counting(4));
    // The true sum, 16 + 9 + ULLONG_MAX - 3, would wrap round to 21. It is held at the maximum.
    KLV::Packet packet(KLV::Key(KLV::INDEXTABLE_SEGMENT_KEY), 9, ULLONG_MAX - 3, source, 0);
    EXPECT_EQ(packet.klvLength(), ULLONG_MAX);
}
