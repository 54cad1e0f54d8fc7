/*
 * Checks the random index pack, a list of (SID, offset) pairs that ends in the pack's overall
 * length, by adding pairs, reading them from bytes and writing them back. An offset is held once,
 * with the first SID given for it, and the pairs can be walked in offset order or grouped by SID.
 * Small cases compare exact bytes and messages. Larger ones feed the same pairs to the pack and to
 * Model, a plain reference built on standard maps, and expectHolds compares the two.
 */
#include <Kavrel/Packs/RandomIndexPack.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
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

// Each use also checks that the pack goes out in a single write and that serializedSize foretells
// its length.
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
    // The length is one plain byte, so the value must stay below 128 bytes: from 0x80 up, BER
    // reads the byte as the start of a longer length field.
    klv.push_back(static_cast<unsigned char>(v.size()));
    return join(klv, v);
}

} // namespace

TEST(RandomIndexPackWriting, AnEmptyPackIsTwentyFourBytes)
{
    RandomIndexPack const rip;
    EXPECT_EQ(rip.size(), 0u);
    EXPECT_EQ(rip.valueLength(), 4u);
    // The value is just the four-byte overall length, 0x18: 16 key bytes, 4 length bytes and these
    // 4.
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
    // find sorts by offset, so 200 comes before 5000 although it was added later; the walk by SID
    // below keeps the order of adding.
    EXPECT_EQ(rip.find(1), (std::vector<unsigned long long>{200, 5000}));
    EXPECT_EQ(rip.find(2), (std::vector<unsigned long long>{0}));
    // The only pair of SID 3 was dropped, so the SID is unknown to the pack and find throws
    // instead of returning an empty list.
    PACKS_EXPECT_THROW_MESSAGE(rip.find(3), Exceptions::NotFound, "BodySid not found: 3");

    std::vector<std::pair<unsigned long long, unsigned int>> byOffset(rip.offsetIndexedBegin(), rip.offsetIndexedEnd());
    EXPECT_EQ(byOffset, (std::vector<std::pair<unsigned long long, unsigned int>>{{0, 2}, {200, 1}, {5000, 1}}));
    std::vector<std::pair<unsigned int, unsigned long long>> bySID(rip.sidIndexedBegin(), rip.sidIndexedEnd());
    // Offsets of one SID in the order they were added.
    EXPECT_EQ(bySID, (std::vector<std::pair<unsigned int, unsigned long long>>{{1, 5000}, {1, 200}, {2, 0}}));
    EXPECT_EQ(rip.sidIndexedMap().size(), rip.offsetIndexedMap().size());

    // Three pairs of 12 bytes and the overall length make 0x28, 40; with the key and the length
    // field the pack takes 60 bytes, 0x3c.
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
    // Everything but the last byte must come back unchanged, the one-byte length included. The
    // overall length is worked out anew: 16 + 1 + 28 = 45, or 0x2d.
    Bytes expected = wire;
    expected.back() = 0x2d;
    EXPECT_EQ(serialized(rip), expected);
}

TEST(RandomIndexPackReading, KeyBytesFourteenAndFifteenAreNotCompared)
{
    // Counted from 0, bytes 14 and 15 are 02 7f here and 01 00 in RIP_KEY.
    Bytes const wire = ripBytes("00000001 0000000000000000 00000021", "060e2b34 02050101 0d010201 0111027f");
    PacksTest::PacketOver klv(wire);
    RandomIndexPack const rip(klv.packet());
    EXPECT_EQ(rip.size(), 1u);
    // The function is stricter than the constructor: it refuses a key that the constructor has
    // just read.
    EXPECT_FALSE(Packs::isRandomIndexPack(klv.packet().key()));
    EXPECT_TRUE(Packs::isRandomIndexPack(RandomIndexPack::key()));

    // Byte 13 is 12 instead of 11, and that byte is compared.
    Bytes const other = ripBytes("00000018", "060e2b34 02050101 0d010201 01120100");
    PacksTest::PacketOver klv2(other);
    PACKS_EXPECT_THROW_MESSAGE(RandomIndexPack r(klv2.packet()), Exceptions::InvalidKey,
                               "Trying to create a RIP from a KLV with a invalid RIP Key.");
}

TEST(RandomIndexPackReading, ValueLengthsThatDoNotEndInTheOverallLengthFail)
{
    // A value must be 12 n + 4 bytes long. Those here are 0, 3, 5, 15 and 17: with fewer than 4
    // bytes left after the whole pairs the data runs short, with more than 4 the size is invalid.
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
    // Four bytes are the shortest value that can be read: no pairs, only the overall length.
    Bytes const empty = ripBytes("00000014");
    PacksTest::PacketOver klv(empty);
    EXPECT_EQ(RandomIndexPack(klv.packet()).size(), 0u);
}

TEST(RandomIndexPackReading, ALengthBeyondTheDataFailsWithoutGrowing)
{
    // The length field announces 16 MiB; two pairs follow.
    Bytes const wire = join(hex(std::string(RIP_KEY) + "83ffffff"),
                            hex("00000001 0000000000000000 00000002 0000000000000010"));
    // The stated length is 16777215 bytes, while the two pairs supply 24.
    PacksTest::PacketOver klv(wire);
    EXPECT_THROW(RandomIndexPack r(klv.packet()), Exceptions::InvalidLength);
}

TEST(RandomIndexPackWriting, LengthsThatDoNotFitTheirFieldsWriteNothing)
{
    RandomIndexPack rip;
    rip.add(1, 0);
    // A length field of no bytes cannot state any length.
    rip.berLength(0);
    PacksTest::ByteSink sink;
    EXPECT_THROW(rip.serialize(sink), Exceptions::InvalidFormat);
    rip.berLength(10);
    EXPECT_THROW(rip.serialize(sink), Exceptions::InvalidFormat);
    // One sink serves both attempts, so a key written before either failure would leave 16 bytes
    // here.
    EXPECT_TRUE(sink.bytes().empty());
}

namespace
{

// What the pack must hold after a run of adds: each offset once, its first
// pair staying; by SID, offsets of one SID in the order they were added.
struct Model
{
    // The SID map is touched only when the offset was new, which keeps both maps the same size.
    // After add(1, 200), add(3, 200) changes neither.
    void add(unsigned int sid, unsigned long long offset)
    {
        if (byOffset.insert(std::make_pair(offset, sid)).second)
            bySID.insert(std::make_pair(sid, offset));
    }
    std::map<unsigned long long, unsigned int> byOffset;
    // A multimap keeps equal keys in the order of insertion, which is the order the pack must show
    // within one SID.
    std::multimap<unsigned int, unsigned long long> bySID;
};

// Compares both orders, the lookup by SID and the lookup by offset with the model. A failed ASSERT
// leaves this function only; the calling test goes on.
void expectHolds(RandomIndexPack const& rip, Model const& model)
{
    // Must come first: the std::equal calls below take no end for the model, so a longer pack
    // would make them read past it.
    ASSERT_EQ(rip.size(), model.byOffset.size());
    // The map's pairs have a const key and so are another type than the pack's; the lambda
    // compares them member by member.
    EXPECT_TRUE(std::equal(rip.offsetIndexedBegin(), rip.offsetIndexedEnd(), model.byOffset.begin(),
                           [](std::pair<unsigned long long, unsigned int> const& a,
                              std::pair<unsigned long long const, unsigned int> const& b) {
                               return a.first == b.first && a.second == b.second;
                           }));
    EXPECT_TRUE(std::equal(rip.sidIndexedBegin(), rip.sidIndexedEnd(), model.bySID.begin(),
                           [](std::pair<unsigned int, unsigned long long> const& a,
                              std::pair<unsigned int const, unsigned long long> const& b) {
                               return a.first == b.first && a.second == b.second;
                           }));
    // Covers each SID the tests use, 0 to 7, and those without pairs, for which find must throw.
    for (unsigned int sid = 0; sid < 8; ++sid)
    {
        std::vector<unsigned long long> expected;
        for (auto it = model.bySID.lower_bound(sid); it != model.bySID.upper_bound(sid); ++it)
            expected.push_back(it->second);
        // The model holds the offsets of a SID as they were added, while find returns them
        // ascending.
        std::sort(expected.begin(), expected.end());
        if (expected.empty())
            EXPECT_THROW(rip.find(sid), Exceptions::NotFound);
        else
            EXPECT_EQ(rip.find(sid), expected) << sid;
        EXPECT_EQ(rip.sidIndexedMap().count(sid), expected.size());
    }
    // Looked up as a map is.
    for (auto const& pair : model.byOffset)
    {
        auto const it = rip.offsetIndexedMap().find(pair.first);
        ASSERT_NE(it, rip.offsetIndexedMap().end());
        EXPECT_EQ(it->second, pair.second);
    }
    // The largest 64-bit value lies above every offset the tests add, so this lookup must miss.
    EXPECT_EQ(rip.offsetIndexedMap().find(~0ULL), rip.offsetIndexedMap().end());
}

} // namespace

TEST(RandomIndexPackReading, ManyPairsInAnyOrderAreHeldByTheAddingRules)
{
    // Offsets drawn from a small range, so that many repeat with another SID.
    Model model;
    std::string value;
    unsigned long long state = 12345;
    char field[32];
    for (int i = 0; i < 5000; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^64, so each run draws the same pairs.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top three bits give SIDs from 0 to 7, the range expectHolds walks.
        unsigned int const sid = static_cast<unsigned int>(state >> 61);
        // 5000 draws from 3000 values repeat an offset at least 2000 times.
        unsigned long long const offset = (state >> 20) % 3000;
        model.add(sid, offset);
        // 8 and 16 hex digits spell the 12 bytes of a pair; with the closing null they take 25 of
        // the 32 characters.
        std::snprintf(field, sizeof field, "%08x%016llx", sid, offset);
        value += field;
    }
    value += "00000000";
    // Two digits make a byte: 5000 * 12 + 4 = 60004, written as 00 ea 64 behind 0x83.
    std::size_t const valueLength = value.size() / 2;
    Bytes const wire = join(hex(std::string(RIP_KEY) + "83"), Bytes{static_cast<unsigned char>(valueLength >> 16),
                                                                      static_cast<unsigned char>(valueLength >> 8),
                                                                      static_cast<unsigned char>(valueLength)});
    PacksTest::PacketOver klv(join(wire, hex(value)));
    RandomIndexPack rip(klv.packet());
    expectHolds(rip, model);

    // Adding to a pack read: new offsets, offsets held already, repeats.
    for (int i = 0; i < 2000; ++i)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        unsigned int const sid = static_cast<unsigned int>(state >> 61);
        // The range is twice that of the pairs read, so offsets from 3000 up are new to the pack
        // until they are drawn here.
        unsigned long long const offset = (state >> 20) % 6000;
        model.add(sid, offset);
        rip.add(sid, offset);
        // Checking between adds makes the pack answer lookups and then take more pairs, so neither
        // order may go stale after it has been read.
        if (i % 500 == 0)
            expectHolds(rip, model);
    }
    expectHolds(rip, model);
}

TEST(RandomIndexPackAdding, PairsAddedFromTheLastPartitionBackAreHeldInOffsetOrder)
{
    // As a reader rebuilds a pack from the footer back to the header.
    Model model;
    RandomIndexPack rip;
    // 1000 pairs, from 100000 down to 100: each new offset belongs in front of all those held,
    // while within a SID it comes last.
    for (unsigned long long offset = 100000; offset > 0; offset -= 100)
    {
        unsigned int const sid = offset % 300 == 0 ? 0 : 1;
        model.add(sid, offset);
        rip.add(sid, offset);
    }
    // Offset 100 came last in the loop, with SID 1. The model is not told of this add, so the
    // check fails if SID 7 turns up.
    rip.add(7, 100); // held already
    expectHolds(rip, model);
}

TEST(RandomIndexPackReading, PairsAreHeldInOneSortedBlockNotANodeEach)
{
    // A damaged file can announce millions of pairs: each costs its bytes in
    // two sorted vectors, not a tree node in each of two maps.
    std::string value;
    char field[32];
    for (unsigned int i = 0; i < 1000; ++i)
    {
        // 997 and 1000 share no factor, so the 1000 offsets are all different but out of order: 0,
        // 997000, 994000 and so on.
        std::snprintf(field, sizeof field, "%08x%016llx", i % 3, 1000ULL * (997 * i % 1000));
        value += field;
    }
    value += "00000000";
    // 1000 * 12 + 4 = 12004, or 0x2ee4, which fits the two bytes after 0x82.
    std::size_t const valueLength = value.size() / 2;
    Bytes const wire = join(hex(std::string(RIP_KEY) + "82"), Bytes{static_cast<unsigned char>(valueLength >> 8),
                                                                      static_cast<unsigned char>(valueLength)});
    PacksTest::PacketOver klv(join(wire, hex(value)));
    RandomIndexPack const rip(klv.packet());
    ASSERT_EQ(rip.size(), 1000u);
    // The iterators of std::map are only bidirectional, so this rules it out. The extra
    // parentheses keep the comma between the template arguments from splitting the macro's
    // arguments.
    EXPECT_TRUE((std::is_same<std::iterator_traits<RandomIndexPack::OffsetIndexedMap::const_iterator>::iterator_category,
                              std::random_access_iterator_tag>::value));
    auto const* const firstByOffset = &*rip.offsetIndexedBegin();
    auto const* const firstBySID = &*rip.sidIndexedBegin();
    auto byOffset = rip.offsetIndexedBegin();
    auto bySID = rip.sidIndexedBegin();
    // Random access alone would also allow storage in several blocks; addresses that advance by
    // exactly one element show a single block in each order.
    for (std::size_t i = 0; i < rip.size(); ++i, ++byOffset, ++bySID)
    {
        ASSERT_EQ(&*byOffset, firstByOffset + i);
        ASSERT_EQ(&*bySID, firstBySID + i);
    }
}
