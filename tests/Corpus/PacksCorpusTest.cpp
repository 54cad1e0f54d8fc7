// Partition packs, primer packs and random index packs of MXF files written
// by other tools, read with the library and compared with an independent
// reading of the same bytes (the corpus manifest), then written back.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "CorpusWalk.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

using namespace Kavrel;
using CorpusWalk::Bytes;

namespace
{

class SinkBytes : public DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes.size(); }
    Bytes bytes;
};

// Serializes a pack into memory for the comparisons below. It also checks that serializedSize()
// foretells the number of bytes really written; a mismatch is reported, but the bytes are still
// returned.
template <class Pack>
Bytes written(Pack const& pack)
{
    SinkBytes sink;
    pack.serialize(sink);
    EXPECT_EQ(sink.bytes.size(), pack.serializedSize());
    return sink.bytes;
}

// Gives the word the manifest uses for a partition kind. Whatever is neither header nor body comes
// out as "footer".
char const* kindName(Packs::PartitionPack::PartitionKind kind)
{
    switch (kind)
    {
    case Packs::PartitionPack::HEADER_PARTITION:
        return "header";
    case Packs::PartitionPack::BODY_PARTITION:
        return "body";
    default:
        return "footer";
    }
}

// Compares each field of the pack with the manifest, then its serialized form with the file's
// bytes. The byte comparison needs a value of 88 bytes plus 16 per label, the 88 taking in the
// batch's own 8-byte header: with two labels the length must be 120. A pack of another length
// fails the test, so a new corpus file cannot slip past unchecked.
void checkPartition(Packs::PartitionPack const& pack, KLV::Packet const& packet, MiniJson::Value const& expected,
                    Bytes const& original)
{
    EXPECT_EQ(packet.keyAbsoluteOffset(), expected["offset"].asUInt());
    EXPECT_EQ(kindName(pack.partitionKind()), expected["kind"].asString());
    // The status is read from the key itself, since byte 14 of a partition pack key carries it
    // (open or closed, complete or incomplete).
    EXPECT_EQ(packet.key()[14], expected["status"].asUInt());
    EXPECT_EQ(pack.majorVersion(), expected["major"].asUInt());
    EXPECT_EQ(pack.minorVersion(), expected["minor"].asUInt());
    EXPECT_EQ(pack.kagSize(), expected["kag"].asUInt());
    EXPECT_EQ(pack.thisPartition(), expected["this"].asUInt());
    EXPECT_EQ(pack.previousPartition(), expected["previous"].asUInt());
    EXPECT_EQ(pack.footerPartition(), expected["footer"].asUInt());
    EXPECT_EQ(pack.headerByteCount(), expected["headerByteCount"].asUInt());
    EXPECT_EQ(pack.indexByteCount(), expected["indexByteCount"].asUInt());
    EXPECT_EQ(pack.indexSID(), expected["indexSID"].asUInt());
    EXPECT_EQ(pack.bodyOffset(), expected["bodyOffset"].asUInt());
    EXPECT_EQ(pack.bodySID(), expected["bodySID"].asUInt());
    EXPECT_EQ(CorpusWalk::dotted(pack.operationalPattern().rawBuffer()), expected["op"].asString());

    Types::Batch const& labels = pack.essenceContainers();
    MiniJson::Value const& containers = expected["essenceContainers"];
    // Equal sizes are asserted first because the loop indexes both lists with the same i; the
    // labels must agree in order too.
    ASSERT_EQ(labels.size(), containers.size());
    for (unsigned int i = 0; i < labels.size(); ++i)
    {
        Types::Visitors::GetVisitor<Types::UniversalLabel> get;
        labels.at(i).accept(get);
        // Stops before rawBuffer() is called on a null pointer if the visitor got no label from
        // the item.
        ASSERT_NE(get.get(), nullptr);
        EXPECT_EQ(CorpusWalk::dotted(get.get()->rawBuffer()), containers[i].asString());
    }

    // A pack whose value ends with its batch is written back byte for byte.
    if (packet.length() == 88 + 16ULL * labels.size() && labels.elementSize() == 16)
        EXPECT_EQ(written(pack), original);
    else
        ADD_FAILURE() << "the corpus holds only packs that end with their batch";
}

/// What the primer writes: its entries in tag order (the first of a
/// repeated tag), behind the original key and length width.
Bytes primerInTagOrder(Bytes const& original, unsigned char berWidth)
{
    // The value starts after the 16-byte key and the length field: with a 4-byte length at 20, and
    // its first entry at 28, behind the 4-byte count and 4-byte item size.
    std::size_t const valueStart = 16 + berWidth;
    std::map<unsigned int, Bytes> entries;
    // Each entry takes 18 bytes, a 2-byte tag and a 16-byte label. A packet of 388 bytes with a
    // 4-byte length holds (388 - 20 - 8) / 18 = 20 entries.
    std::size_t const count = (original.size() - valueStart - 8) / 18;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::size_t const at = valueStart + 8 + 18 * i;
        // The tag is big-endian, so bytes 3c 0a give 0x3c0a and the map's numeric order is the tag
        // order. insert leaves an existing tag alone, which keeps the first of a repeated one.
        entries.insert(std::make_pair(unsigned(original[at]) << 8 | original[at + 1],
                                      Bytes(original.begin() + at, original.begin() + at + 18)));
    }
    // Key, length field and batch header are taken over unchanged; the entries alone are put in a
    // new order.
    Bytes expected(original.begin(), original.begin() + valueStart + 8);
    for (auto const& e : entries)
        expected.insert(expected.end(), e.second.begin(), e.second.end());
    return expected;
}

} // namespace

TEST(PacksCorpus, EveryPackOfEveryFileReadsAsTheManifestSaysAndWritesBack)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    ASSERT_GT(corpus.manifest().size(), 0u);

    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        std::string const path = corpus.path(entry);
        SCOPED_TRACE(entry["file"].asString());
        Bytes const file = CorpusWalk::fileBytes(path);
        // A file of another size is not the one the manifest describes, so the test ends here
        // rather than reporting every offset after it.
        ASSERT_EQ(file.size(), entry["size"].asUInt());

        MiniJson::Value const& partitions = entry["partitions"];
        MiniJson::Value const& primers = entry["primerEntries"];
        std::size_t partitionsSeen = 0;
        std::size_t primersSeen = 0;
        std::size_t ripsSeen = 0;
        unsigned long long runIn = 0;

        // The walk gets the largest run-in allowed, not the manifest's figure, so the run-in it
        // finds can be checked against the manifest afterwards.
        unsigned long long const packets =
            CorpusWalk::walk(path, CorpusWalk::MAXIMUM_RUN_IN, [&](CorpusWalk::Step& step) {
                KLV::Packet& packet = step.packet;
                if (step.index == 0)
                    runIn = step.skipped;
                KLV::Key const& key = packet.key();
                if (Packs::isPartitionPack(key))
                {
                    SCOPED_TRACE(testing::Message() << "partition pack at " << packet.keyAbsoluteOffset());
                    Bytes const original = CorpusWalk::packetBytes(file, packet);
                    Packs::PartitionPack const pack(packet);
                    // Guards the index into the manifest's list. It leaves the lambda without
                    // counting the pack.
                    ASSERT_LT(partitionsSeen, partitions.size());
                    checkPartition(pack, packet, partitions[partitionsSeen], original);
                    // A copy writes the same bytes.
                    Packs::PartitionPack const copy(pack);
                    EXPECT_EQ(written(copy), original);
                    ++partitionsSeen;
                }
                else if (Packs::isPrimerPack(key))
                {
                    SCOPED_TRACE(testing::Message() << "primer pack at " << packet.keyAbsoluteOffset());
                    Bytes const original = CorpusWalk::packetBytes(file, packet);
                    Packs::PrimerPack const primer(packet);
                    ASSERT_LT(primersSeen, primers.size());
                    EXPECT_EQ(primer.count(), primers[primersSeen].asUInt());
                    EXPECT_EQ(primer.countDuplicates(), 0u);
                    // Looks up each entry both ways, by e.first and by e.second, and the second
                    // lookup must lead back to e.first. Two entries with the same e.second but
                    // different e.first would fail.
                    for (unsigned int i = 0; i < primer.count(); ++i)
                    {
                        Packs::PrimerPack::Entry const e = primer.at(i);
                        ASSERT_NE(primer.find(e.first), nullptr);
                        ASSERT_NE(primer.find(e.second), nullptr);
                        EXPECT_EQ(*primer.find(e.second), e.first);
                    }
                    // The primer is written in tag order, which need not be the file's order, so
                    // the original bytes are rearranged before they are compared.
                    EXPECT_EQ(written(primer), primerInTagOrder(original, packet.berLength()));
                    ++primersSeen;
                }
                else if (Packs::isRandomIndexPack(key))
                {
                    SCOPED_TRACE("random index pack");
                    Bytes const original = CorpusWalk::packetBytes(file, packet);
                    Packs::RandomIndexPack const rip(packet);
                    MiniJson::Value const& pairs = entry["rip"];
                    ASSERT_FALSE(pairs.isNull());
                    ASSERT_EQ(rip.size(), pairs.size());
                    std::size_t i = 0;
                    std::map<unsigned int, std::vector<unsigned long long>> bySID;
                    // The iterator yields the offset as first and the SID as second, while the
                    // manifest's pairs hold the SID first, hence the crossed indices.
                    for (auto it = rip.offsetIndexedBegin(); it != rip.offsetIndexedEnd(); ++it, ++i)
                    {
                        EXPECT_EQ(it->second, pairs[i][0].asUInt());
                        EXPECT_EQ(it->first, pairs[i][1].asUInt());
                        // Gathers the offsets of each SID in the order met; find() must return the
                        // same offsets in that order.
                        bySID[it->second].push_back(it->first);
                    }
                    for (auto const& sid : bySID)
                        EXPECT_EQ(rip.find(sid.first), sid.second);
                    EXPECT_EQ(written(rip), original);
                    ++ripsSeen;
                }
            });

        EXPECT_EQ(runIn, entry["runIn"].asUInt());
        // Counts every packet of the walk, also those that none of the three branches handles.
        EXPECT_EQ(packets, entry["klvCount"].asUInt());
        EXPECT_EQ(partitionsSeen, partitions.size());
        EXPECT_EQ(primersSeen, primers.size());
        // A file whose manifest entry has a null rip must have no random index pack, any other
        // exactly one.
        EXPECT_EQ(ripsSeen, entry["rip"].isNull() ? 0u : 1u);
    }
}

TEST(PacksCorpus, ARunInBeforeTheHeaderPartitionIsPassedOver)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();

    // None of the corpus files has a run-in: give one of them 1,000 bytes.
    MiniJson::Value const& entry = corpus.manifest()[0];
    Bytes const file = CorpusWalk::fileBytes(corpus.path(entry));
    Bytes withRunIn(1000, 0x5a);
    withRunIn.insert(withRunIn.end(), file.begin(), file.end());
    // The process id in the name keeps test runs going on at the same time from writing to each
    // other's file.
    std::string const path = ::testing::TempDir() + "kavrel_packs_run_in_" + std::to_string(::getpid()) + ".mxf";
    {
        // The inner block closes the stream, so all bytes are in the file before the walk opens
        // it.
        std::ofstream out(path.c_str(), std::ios::binary);
        out.write(reinterpret_cast<char const*>(withRunIn.data()), std::streamsize(withRunIn.size()));
    }

    unsigned long long runIn = 0;
    // Starts at 1 so that a callback that was never run cannot pass for the expected 0.
    unsigned long long thisPartition = 1;
    unsigned long long const packets = CorpusWalk::walk(path, CorpusWalk::MAXIMUM_RUN_IN, [&](CorpusWalk::Step& step) {
        if (step.index != 0)
            return;
        runIn = step.skipped;
        EXPECT_EQ(step.packet.keyAbsoluteOffset(), 1000u);
        thisPartition = Packs::PartitionPack(step.packet).thisPartition();
    });
    std::remove(path.c_str());
    EXPECT_EQ(runIn, 1000u);
    // Offsets in the packs count from the header partition, not the file.
    EXPECT_EQ(thisPartition, 0u);
    // The added bytes must not be counted as packets: the number is that of the unchanged file.
    EXPECT_EQ(packets, entry["klvCount"].asUInt());
}

TEST(MiniJson, ReadsStrictJsonOnly)
{
    MiniJson::Value const v =
        MiniJson::Value::parse(" {\"a\": [1, 18446744073709551615, -2, 0.5e1], \"b\": \"x\\u00e9\\n\", \"c\": null,"
                               " \"d\": true} ");
    // The largest 64-bit unsigned value, which a parser that keeps numbers as double would round.
    EXPECT_EQ(v["a"][1].asUInt(), 18446744073709551615ULL);
    EXPECT_EQ(v["a"][2].asInt(), -2);
    EXPECT_THROW(v["a"][2].asUInt(), std::runtime_error);
    // 0.5e1 equals 5, but a number written with a fraction or exponent is refused as an integer.
    EXPECT_THROW(v["a"][3].asUInt(), std::runtime_error);
    EXPECT_EQ(v["b"].asString(), "x\xc3\xa9\n");
    EXPECT_TRUE(v["c"].isNull());
    EXPECT_TRUE(v["d"].asBool());
    EXPECT_EQ(v.members().front().first, "a");
    // A missing name throws instead of giving null, so a misspelt manifest field cannot go
    // unnoticed.
    EXPECT_THROW(v["e"], std::runtime_error);

    // Each text breaks one rule, among them a trailing comma, a leading zero, a raw tab in a
    // string, half a surrogate pair and text after the value.
    for (char const* bad : {"", "[1,]", "{\"a\" 1}", "[01]", "\"a", "[1] x", "{'a': 1}", "[1.]", "nul", "\"\t\"",
                            "[\"\\ud800\"]", "{\"a\":1,}", "-", "[1 2]"})
        EXPECT_THROW(MiniJson::Value::parse(bad), std::runtime_error) << bad;
}
