// The sequential push parser: one top-level item per call, dispatched by key
// to the handlers; a partition's header metadata read with it, up to
// HeaderByteCount; the end of the data, also inside an item, answers false.

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MXFIO/Reading/SequentialReader.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "ReadingFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "TypesTestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace ReadingFixtures;

namespace
{

/// A forward-only source, like a pipe, that counts the bytes read from it.
class PipeSource : public TypesTest::ByteSource
{
public:
    using TypesTest::ByteSource::ByteSource;
    // Adds what the base class delivered, which near the end can be less than the size asked for.
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        unsigned long long const n = TypesTest::ByteSource::read(buffer, size);
        bytesRead += n;
        return n;
    }
    unsigned long long bytesRead = 0;
};

/// Records every call in order; a partition with the number of its sets,
/// dark ones included.
class Recorder : public MXFIO::SequentialReader
{
public:
    Recorder(DataIO::DataSource& source, bool preserve = false)
        : MXFIO::SequentialReader(source, Kavrel::MetaMetadata::standardDictionary()), preserve_(preserve)
    {
    }
    void handlePartition(std::unique_ptr<Packs::PartitionPack> pack,
                         std::unique_ptr<Metadata::PartitionMetadata> metadata) override
    {
        // Writes the kind, then the number of sets. Dark sets are kept apart from the loaded ones,
        // so both counts are added: a header with two dark sets gives "partition 2 2". A dash
        // means that no metadata was handed over, which differs from metadata with 0 sets.
        calls.push_back("partition " + std::to_string(pack->partitionKind()) + " " +
                        (metadata ? std::to_string(metadata->size() +
                                                   std::distance(metadata->darkBegin(), metadata->darkEnd()))
                                  : std::string("-")));
    }
    void handleIndexTableSegment(std::unique_ptr<IndexTables::IndexTableSegment> segment) override
    {
        calls.push_back("segment " + std::to_string(segment->bodySID().value()));
    }
    void handleEssence(std::unique_ptr<KLV::Packet> packet) override
    {
        // The length is that of the value without key and length field, so essence(200) is
        // recorded as 180.
        calls.push_back("essence " + std::to_string(packet->length()));
    }
    void handleRIP(std::unique_ptr<Packs::RandomIndexPack> rip) override
    {
        calls.push_back("rip " + std::to_string(rip->size()));
    }
    void handleFillItem(std::unique_ptr<KLV::Packet> packet) override
    {
        calls.push_back("fill " + std::to_string(packet->length()));
    }
    void handleUnknown(std::unique_ptr<KLV::Packet> packet) override
    {
        // Byte 5 of the key tells the kinds of set apart; in decimal, 53h appears as 83 and 13h as
        // 19.
        calls.push_back("unknown " + std::to_string(packet->key()[5]));
    }
    bool preserveUnknowMetadataKLV(KLV::Key const& key) override
    {
        // Recorded as well as answered, so the tests can check which keys the parser asks about
        // and that it does so before the partition is handed over.
        calls.push_back("asked " + std::to_string(key[5]));
        return preserve_;
    }

    /// Calls next until it answers false, at most limit times.
    unsigned int drain(unsigned int limit = 1000)
    {
        // The count is the number of calls that answered true. The limit is tested first, so a
        // parser that never ends gives a wrong count instead of a hang.
        unsigned int n = 0;
        while (n < limit && next(0))
            ++n;
        return n;
    }

    std::vector<std::string> calls;

private:
    bool preserve_;
};

typedef std::vector<std::string> Calls;

} // namespace

TEST(SequentialReader, AnEmptySourceEndsAtOnce)
{
    PipeSource source(Bytes{});
    Recorder parser(source);
    EXPECT_FALSE(parser.next(0));
    EXPECT_TRUE(parser.calls.empty());
}

TEST(SequentialReader, AWholeFileOneItemPerCallWithoutReadingEssence)
{
    Layout const layout = build(fourPartitions(), true);
    PipeSource source(layout.bytes);
    Recorder parser(source);
    // Four packs, three essence elements, one index segment and the RIP. The primer and both sets
    // of the header come with its pack and add no calls.
    EXPECT_EQ(9u, parser.drain());
    EXPECT_EQ((Calls{"partition 2 2", "partition 3 -", "essence 180", "essence 280", "essence 380",
                     "partition 3 -", "segment 1", "partition 4 -", "rip 4"}),
              parser.calls);
    // The essence values were skipped, not read.
    EXPECT_LT(source.bytesRead, layout.bytes.size() - 700);
}

TEST(SequentialReader, TheDefaultHandlersTakeAWholeFile)
{
    Layout const layout = build(fourPartitions(), true);
    PipeSource source(layout.bytes);
    // No handler is overridden, so the base class must accept every kind of item and still move
    // past it to the end of the source.
    MXFIO::SequentialReader parser(source, Kavrel::MetaMetadata::standardDictionary());
    unsigned int n = 0;
    while (n < 100 && parser.next(0))
        ++n;
    EXPECT_EQ(9u, n);
    EXPECT_TRUE(source.endOfStream());
}

TEST(SequentialReader, APackWithoutMetadataLeavesWhatFollowsToTheNextCall)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    // HeaderByteCount is 0, so the parser does not look behind the pack for a primer. The fill of
    // 40 bytes remains a separate item with a value of 20.
    parts[0].afterPack = fill(40);
    PipeSource source(build(parts, false).bytes);
    Recorder parser(source);
    EXPECT_EQ(2u, parser.drain());
    EXPECT_EQ((Calls{"partition 2 -", "fill 20"}), parser.calls);
}

TEST(SequentialReader, OneFillBeforeThePrimerAndSetsUpToHeaderByteCount)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    // The fill is not part of HeaderByteCount, which is 46 + 3 * 40 = 166. Were it counted, the
    // last set would no longer fit.
    parts[0].afterPack = fill(40);
    parts[0].metadata = join(join(join(primer(), darkSet(1)), darkSet(2)), darkSet(3));
    PipeSource source(build(parts, false).bytes);
    Recorder parser(source);
    EXPECT_EQ(1u, parser.drain());
    EXPECT_EQ((Calls{"partition 2 3"}), parser.calls);
}

TEST(SequentialReader, TwoFillsBeforeThePrimerAreAnError)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    // Only one fill may be skipped. The second then stands where the primer has to be, and the
    // whole call fails.
    parts[0].afterPack = join(fill(40), fill(30));
    parts[0].metadata = join(primer(), darkSet(1));
    PipeSource source(build(parts, false).bytes);
    Recorder parser(source);
    READING_EXPECT_THROW_MESSAGE(parser.next(0), Exceptions::InvalidFormat,
                                 "packet -> key () == PrimerPack::key (): This partition does not have a primer at "
                                 "the beginning of the metadata.");
}

TEST(SequentialReader, ASetThatDoesNotFitHeaderByteCountIsDroppedAndEndsTheMetadata)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    parts[0].metadata = join(join(join(primer(), darkSet(1)), darkSet(2)), darkSet(3));
    // 166 - 10 = 156. The primer and two sets use 126, which leaves 30 for a set of 40. That set
    // is consumed without a handler call, and the next call starts at the fill behind it.
    parts[0].headerByteCount = parts[0].metadata.size() - 10;
    parts[0].body = fill(25);
    PipeSource source(build(parts, false).bytes);
    Recorder parser(source);
    EXPECT_EQ(2u, parser.drain());
    EXPECT_EQ((Calls{"partition 2 2", "fill 5"}), parser.calls);
}

TEST(SequentialReader, OnlyDefaultLocalSetsLoadUnlessTheClientPreservesOthers)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    // A set coded with 1-byte lengths (byte 5 13h) and a default local set.
    parts[0].metadata = join(join(primer(), darkSet(1, 0x13)), darkSet(2));
    Layout const layout = build(parts, false);
    for (bool preserve : {false, true})
    {
        SCOPED_TRACE(preserve);
        PipeSource source(layout.bytes);
        Recorder parser(source, preserve);
        EXPECT_EQ(1u, parser.drain());
        ASSERT_EQ(2u, parser.calls.size());
        EXPECT_EQ("asked 19", parser.calls[0]);
        // The first set is kept only if the client says so; the default local set loads without a
        // question either way.
        EXPECT_EQ(preserve ? "partition 2 2" : "partition 2 1", parser.calls[1]);
    }
}

TEST(SequentialReader, ASegmentKeyWithZeroInByte14IsUnknown)
{
    Bytes segment = indexSegment();
    // The KLV starts with its key, so this changes byte 14 of the key from 01 to 00. The item is
    // then handled like any other set met outside a partition's metadata.
    segment[14] = 0;
    PipeSource source(join(segment, darkSet(1)));
    Recorder parser(source);
    EXPECT_EQ(2u, parser.drain());
    EXPECT_EQ((Calls{"unknown 83", "unknown 83"}), parser.calls);
}

TEST(SequentialReader, StrayBytesBeforeAKeyWithinTheAllowance)
{
    Bytes const bytes = join(Bytes(12, 0), essence(100));
    PipeSource source(bytes);
    Recorder parser(source);
    // Twelve stray bytes against an allowance of 11: an error, not false, because false stands for
    // the end of the data.
    EXPECT_THROW(parser.next(11), Exceptions::KeyNotFound);
    // The first source can't be rewound after the failed call, so the second attempt needs a new
    // one.
    PipeSource again(bytes);
    Recorder allowed(again);
    EXPECT_TRUE(allowed.next(12));
    EXPECT_EQ((Calls{"essence 80"}), allowed.calls);
}

TEST(SequentialReader, TheEndOfTheDataInsideAnItemOrAHandlerAnswersFalse)
{
    Layout const layout = build(fourPartitions(), false);
    // Cut inside the header metadata: the cut-off partition reaches no handler.
    Bytes cut(layout.bytes.begin(), layout.bytes.begin() + PACK_SIZE + 60);
    PipeSource source(cut);
    Recorder parser(source);
    EXPECT_FALSE(parser.next(0));
    EXPECT_TRUE(parser.calls.empty());

    class Throwing : public MXFIO::SequentialReader
    {
    public:
        using MXFIO::SequentialReader::SequentialReader;
        void handleEssence(std::unique_ptr<KLV::Packet>) override
        {
            // Thrown by the handler while the source still holds a whole item. next answers false
            // here too, so a handler that runs out of data ends the parsing like the end of the
            // source.
            throw Exceptions::NotEnoughData("no more", __FILE__, __LINE__);
        }
    };
    PipeSource essenceOnly(essence(100));
    Throwing throwing(essenceOnly, Kavrel::MetaMetadata::standardDictionary());
    EXPECT_FALSE(throwing.next(0));
}

TEST(SequentialReader, AHeaderByteCountSmallerThanThePrimerHoldsNoSet)
{
    // The count left after the primer must not wrap round: the sets that
    // follow are met at top level.
    std::vector<PartitionShape> parts(2);
    parts[0].kind = HEADER;
    parts[0].metadata = join(join(primer(), darkSet(1)), darkSet(2));
    // The primer takes 46 bytes, and 10 - 46 as an unsigned number would be 2^64 - 36, enough to
    // draw in everything that follows.
    parts[0].headerByteCount = 10;
    parts[1].kind = FOOTER;
    PipeSource source(build(parts, false).bytes);
    Recorder parser(source);
    EXPECT_EQ(4u, parser.drain());
    // The primer was read, so metadata is handed over with 0 sets instead of none. Both sets then
    // arrive as unknown items before the footer.
    EXPECT_EQ((Calls{"partition 2 0", "unknown 83", "unknown 83", "partition 4 -"}), parser.calls);
}
