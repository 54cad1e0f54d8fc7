#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/IOError.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using namespace Kavrel;

namespace
{

// Packets of n value bytes each, key byte 15 and the value bytes numbering
// the packet.
std::vector<unsigned char> packets(std::size_t count, unsigned char n)
{
    unsigned char const key[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                                   0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00};
    std::size_t const size = 17u + n;
    std::vector<unsigned char> bytes(count * size);
    for (std::size_t i = 0; i < count; ++i)
    {
        unsigned char* packet = bytes.data() + i * size;
        std::copy(key, key + 16, packet);
        packet[15] = static_cast<unsigned char>(i);
        packet[16] = n;
        std::fill(packet + 17, packet + size, static_cast<unsigned char>(i));
    }
    return bytes;
}

// A source whose position cannot be asked for once it is broken.
class BreakingSource : public DataIO::DataSource
{
public:
    unsigned long long absoluteOffset() const override
    {
        if (broken)
            throw Exceptions::IOError("broken", __FILE__, __LINE__);
        return 7;
    }
    bool endOfStream() const override { return false; }
    unsigned long long read(unsigned char*, unsigned long long) override { return 0; }
    unsigned long long skip(unsigned long long) override { return 0; }
    bool broken = false;
};

unsigned long long g_allocations = 0;

} // namespace

// The memory manager behind the library's objects, wrapped with the linker's
// --wrap (see tests/CMakeLists.txt) to count its allocations.
extern "C" void* __real__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(unsigned long size);
extern "C" void* __wrap__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(unsigned long size)
{
    ++g_allocations;
    return __real__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(size);
}

// Packets made one after the other (the common case, where the parts of the
// last packet serve the next) and packets alive at the same time each keep
// their own key, length, offset and value.
TEST(PacketReuse, EveryPacketHasItsOwnParts)
{
    std::vector<unsigned char> const bytes = packets(6, 3);
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    {
        std::unique_ptr<KLV::Packet> first = reader.nextKLV(skipped, 0);
        EXPECT_EQ(0, first->key()[15]);
        KLV::Key changed(first->key());
        changed[15] = 0x77;
        first->key(changed); // the next packet must not inherit it
    }
    std::unique_ptr<KLV::Packet> second = reader.nextKLV(skipped, 0);
    EXPECT_EQ(1, second->key()[15]);
    EXPECT_EQ(20u, second->keyAbsoluteOffset());
    unsigned char byte = 0;
    EXPECT_EQ(1u, second->value().read(&byte, 1));
    EXPECT_EQ(1, byte);
    second.reset(); // skips the other two value bytes

    // Two alive at once: the second starts where the first one's value does,
    // since the first one was not read.
    std::unique_ptr<KLV::Packet> third = reader.nextKLV(skipped, 0);
    std::unique_ptr<KLV::Packet> inside = reader.nextKLV(skipped, 3);
    EXPECT_EQ(2, third->key()[15]);
    EXPECT_EQ(40u, third->keyAbsoluteOffset());
    EXPECT_EQ(3, inside->key()[15]);
    EXPECT_EQ(60u, inside->keyAbsoluteOffset());
    EXPECT_EQ(3u, skipped);
    inside.reset();
    EXPECT_EQ(80u, source.absoluteOffset());
    third.reset(); // its value is behind the position: nothing moves
    EXPECT_EQ(80u, source.absoluteOffset());

    std::unique_ptr<KLV::Packet> fifth = reader.nextKLV(skipped, 0);
    EXPECT_EQ(4, fifth->key()[15]);
    EXPECT_EQ(3u, fifth->length());
    EXPECT_EQ(20u, fifth->klvLength());
    EXPECT_EQ(3u, fifth->value().remaining());
    EXPECT_EQ(1, fifth->berLength());
}

// Packets made on one thread may be destroyed on another, and threads that
// end while they keep the parts of a packet give them back.
TEST(PacketReuse, PacketsCrossThreads)
{
    std::vector<unsigned char> const bytes = packets(200, 10);
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    KLV::Reader reader(source);
    std::vector<std::unique_ptr<KLV::Packet>> made;
    std::thread maker([&] {
        unsigned long long skipped = 0;
        for (int i = 0; i < 100; ++i)
        {
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            packet->value().discard();
            made.push_back(std::move(packet));
        }
    });
    maker.join();
    std::thread destroyer([&] {
        for (std::size_t i = 0; i < made.size(); ++i)
        {
            EXPECT_EQ(static_cast<unsigned char>(i), made[i]->key()[15]);
            EXPECT_EQ(i * 27, made[i]->keyAbsoluteOffset());
            made[i].reset();
        }
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> next = reader.nextKLV(skipped, 0);
        EXPECT_EQ(100, next->key()[15]);
    });
    destroyer.join();
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> last = reader.nextKLV(skipped, 0);
    EXPECT_EQ(101, last->key()[15]);
    EXPECT_EQ(101u * 27, last->keyAbsoluteOffset());
}

// A value whose source fails when it is made throws, and the values made
// after it are sound.
TEST(PacketReuse, AFailedValueLeavesTheNextOneSound)
{
    BreakingSource source;
    {
        KLV::Value first(source, 5);
        EXPECT_EQ(7u, first.absoluteOffset());
    } // its parts are kept for the next value
    source.broken = true;
    EXPECT_THROW(KLV::Value(source, 5), Exceptions::IOError);
    EXPECT_THROW(KLV::Packet(KLV::Key(packets(1, 0).data()), 1, 5, source, 0), Exceptions::IOError);
    source.broken = false;
    KLV::Value second(source, 9);
    EXPECT_EQ(9u, second.totalLength());
    EXPECT_EQ(9u, second.remaining());
    KLV::Packet packet(KLV::Key(packets(1, 0).data()), 1, 4, source, 3);
    EXPECT_EQ(4u, packet.length());
    EXPECT_EQ(3u, packet.keyAbsoluteOffset());
}

// A walk that peeks at each key and then takes the packet, each destroyed
// before the next, as a partition's body is walked, allocates nothing once
// the first packet has been made: the key copies and the packet itself reuse
// the memory of the last ones.
TEST(PacketReuse, AWalkAllocatesNothingPerPacket)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer a packet's parts are not kept";
#endif
    std::vector<unsigned char> const bytes = packets(40, 5);
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    unsigned long long before = 0;
    for (int i = 0; i < 40; ++i)
    {
        if (i == 2)
            before = g_allocations;
        KLV::Key const peeked = reader.peekNextKey(skipped, 0);
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        ASSERT_TRUE(packet);
        EXPECT_EQ(peeked, packet->key());
        EXPECT_EQ(i, packet->key()[15]);
        unsigned char value[5] = {};
        packet->value().readValue(value, 5);
        EXPECT_EQ(i, value[4]);
    }
    EXPECT_EQ(0u, g_allocations - before);
}

#if defined(__SANITIZE_ADDRESS__)
#define PERF_KLV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PERF_KLV_TEST_ASAN 1
#endif
#endif

#if defined(PERF_KLV_TEST_ASAN)
// The parts kept for the next packet are poisoned: a value used after its
// packet was destroyed is still caught by AddressSanitizer.
TEST(PacketReuseDeathTest, AValueOfADestroyedPacketIsCaught)
{
    std::vector<unsigned char> const bytes = packets(2, 3);
    EXPECT_DEATH(
        {
            DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
            KLV::Reader reader(source);
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            KLV::Value& value = packet->value();
            packet.reset();
            value.remaining();
        },
        "use-after-poison|use-after-free");
}
#endif
