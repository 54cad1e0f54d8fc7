#include <Kavrel/Packs/RandomIndexPack.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Kavrel;
using Packs::RandomIndexPack;
using PacksTest::Bytes;
using PacksTest::hex;
using PacksTest::join;

namespace
{

char const* const RIP_KEY = "060e2b34 02050101 0d010201 01110100";

Bytes serialized(RandomIndexPack const& rip)
{
    PacksTest::ByteSink sink;
    rip.serialize(sink);
    EXPECT_EQ(sink.writes(), 1);
    EXPECT_EQ(sink.bytes().size(), rip.serializedSize());
    return sink.bytes();
}

Bytes ripBytes(std::string const& value, char const* key = RIP_KEY)
{
    Bytes const v = hex(value);
    Bytes klv = hex(key);
    klv.push_back(static_cast<unsigned char>(v.size()));
    return join(klv, v);
}

} // namespace

TEST(RandomIndexPackWriting, AnEmptyPackIsTwentyFourBytes)
{
    RandomIndexPack const rip;
    EXPECT_EQ(rip.size(), 0u);
    EXPECT_EQ(rip.valueLength(), 4u);
    EXPECT_EQ(serialized(rip), hex(std::string(RIP_KEY) + "83000004 00000018"));
}

TEST(RandomIndexPackAdding, PairsAreWrittenByOffsetAndFoundBySID)
{
    RandomIndexPack rip;
    rip.add(1, 5000);
    rip.add(2, 0);
    rip.add(1, 200);
    rip.add(3, 200); // an offset already present: dropped
    EXPECT_EQ(rip.size(), 3u);
    EXPECT_EQ(rip.find(1), (std::vector<unsigned long long>{200, 5000}));
    EXPECT_EQ(rip.find(2), (std::vector<unsigned long long>{0}));
    PACKS_EXPECT_THROW_MESSAGE(rip.find(3), Exceptions::NotFound, "BodySid not found: 3");

    std::vector<std::pair<unsigned long long, unsigned int>> byOffset(rip.offsetIndexedBegin(), rip.offsetIndexedEnd());
    EXPECT_EQ(byOffset, (std::vector<std::pair<unsigned long long, unsigned int>>{{0, 2}, {200, 1}, {5000, 1}}));
    std::vector<std::pair<unsigned int, unsigned long long>> bySID(rip.sidIndexedBegin(), rip.sidIndexedEnd());
    // Offsets of one SID in the order they were added.
    EXPECT_EQ(bySID, (std::vector<std::pair<unsigned int, unsigned long long>>{{1, 5000}, {1, 200}, {2, 0}}));
    EXPECT_EQ(rip.sidIndexedMap().size(), rip.offsetIndexedMap().size());

    EXPECT_EQ(serialized(rip), hex(std::string(RIP_KEY) + "83000028"
                                                          "00000002 0000000000000000"
                                                          "00000001 00000000000000c8"
                                                          "00000001 0000000000001388"
                                                          "0000003c"));
}

TEST(RandomIndexPackReading, ReadsPairsAndIgnoresTheStoredOverallLength)
{
    // One-byte length; the overall length says 0x99 instead of 0x2d.
    Bytes const wire = ripBytes("00000001 0000000000000000 00000002 0000000000010000 00000099");
    PacksTest::PacketOver klv(wire);
    RandomIndexPack const rip(klv.packet());
    EXPECT_EQ(rip.berLength(), 1);
    EXPECT_EQ(rip.size(), 2u);
    EXPECT_EQ(rip.find(2), (std::vector<unsigned long long>{0x10000}));
    Bytes expected = wire;
    expected.back() = 0x2d;
    EXPECT_EQ(serialized(rip), expected);
}

TEST(RandomIndexPackReading, KeyBytesFourteenAndFifteenAreNotCompared)
{
    Bytes const wire = ripBytes("00000001 0000000000000000 00000021", "060e2b34 02050101 0d010201 0111027f");
    PacksTest::PacketOver klv(wire);
    RandomIndexPack const rip(klv.packet());
    EXPECT_EQ(rip.size(), 1u);
    EXPECT_FALSE(Packs::isRandomIndexPack(klv.packet().key()));
    EXPECT_TRUE(Packs::isRandomIndexPack(RandomIndexPack::key()));

    Bytes const other = ripBytes("00000018", "060e2b34 02050101 0d010201 01120100");
    PacksTest::PacketOver klv2(other);
    PACKS_EXPECT_THROW_MESSAGE(RandomIndexPack r(klv2.packet()), Exceptions::InvalidKey,
                               "Trying to create a RIP from a KLV with a invalid RIP Key.");
}

TEST(RandomIndexPackReading, ValueLengthsThatDoNotEndInTheOverallLengthFail)
{
    struct
    {
        char const* value;
        char const* message;
    } const cases[] = {
        {"", "Not enough data to read Pack"},
        {"000000", "Not enough data to read Pack"},
        {"00000001 00", "Invalid data size in Value"},
        {"00000001 0000000000000000 000000", "Not enough data to read Pack"},
        {"00000001 0000000000000000 0000000000", "Invalid data size in Value"},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.value);
        Bytes const wire = ripBytes(c.value);
        PacksTest::PacketOver klv(wire);
        PACKS_EXPECT_THROW_MESSAGE(RandomIndexPack r(klv.packet()), Exceptions::InvalidLength, c.message);
    }
    Bytes const empty = ripBytes("00000014");
    PacksTest::PacketOver klv(empty);
    EXPECT_EQ(RandomIndexPack(klv.packet()).size(), 0u);
}

TEST(RandomIndexPackReading, ALengthBeyondTheDataFailsWithoutGrowing)
{
    // The length field announces 16 MiB; two pairs follow.
    Bytes const wire = join(hex(std::string(RIP_KEY) + "83ffffff"),
                            hex("00000001 0000000000000000 00000002 0000000000000010"));
    PacksTest::PacketOver klv(wire);
    EXPECT_THROW(RandomIndexPack r(klv.packet()), Exceptions::InvalidLength);
}

TEST(RandomIndexPackWriting, LengthsThatDoNotFitTheirFieldsWriteNothing)
{
    RandomIndexPack rip;
    rip.add(1, 0);
    rip.berLength(0);
    PacksTest::ByteSink sink;
    EXPECT_THROW(rip.serialize(sink), Exceptions::InvalidFormat);
    rip.berLength(10);
    EXPECT_THROW(rip.serialize(sink), Exceptions::InvalidFormat);
    EXPECT_TRUE(sink.bytes().empty());
}
