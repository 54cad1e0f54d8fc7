// A read partition: its offsets, its header metadata loaded once (primer
// first, one fill passed over, group KLVs loaded, the rest heard by the
// listener), its index table segments and body KLVs in file order, and seeks
// into its body.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "ReadingFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace ReadingFixtures;
using MXFIO::Partition;

namespace
{

// Holds a built layout with a reader over it and the partitions already walked. Member order
// matters: the reader is constructed over `source`, so `source` must be declared before it and is
// destroyed after it.
struct Opened
{
    explicit Opened(Layout const& l)
        : layout(l), source(l.bytes), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536)
    {
        // Follows the chain from the header until the reader has no next partition. Every pack is
        // thus read before a test body starts, so a test that needs a later pack still unread must
        // set up its own reader.
        for (Partition* p = reader.headerPartition(); p != nullptr; p = reader.nextPartition(p))
            partitions.push_back(p);
    }
    Layout layout;
    CountingSource source;
    MXFIO::Reader2 reader;
    // In file order, so `partitions[i]` stands at `layout.offsets[i]`. With the four standard
    // shapes, 0 is the header, 1 a body, 2 the index partition and 3 the footer.
    std::vector<Partition*> partitions;
};

// Turns each callback into one string, so that a single vector comparison checks which callbacks
// came, how often and in what order.
class Recorder : public MXFIO::PartitionListener
{
public:
    void primerPackLoaded(Packs::PrimerPack const& primer) override
    {
        events.push_back("primer " + std::to_string(primer.count()));
    }
    void partitionMetadataCreated(Metadata::PartitionMetadata& metadata) override
    {
        // The size is taken at the moment of the call. "created 0" therefore shows that the
        // listener gets the metadata object before any set has been added to it.
        events.push_back("created " + std::to_string(metadata.size()));
    }
    void nonGroupKLVFound(KLV::Packet& packet) override
    {
        events.push_back(KLV::isFillItem(packet.key()) ? "fill" : "other");
    }
    std::vector<std::string> events;
};

// Collects the key offsets of the index segments still ahead. The walk position lives in the
// partition, even through a const reference, so a second call continues where the first stopped
// unless `rewind()` comes between them.
std::vector<unsigned long long> segmentOffsets(Partition const& partition)
{
    std::vector<unsigned long long> offsets;
    // Each packet goes before the next is asked for: its value is skipped.
    for (;;)
    {
        std::unique_ptr<KLV::Packet> p = partition.nextIndexTableSegmentsKLV();
        if (!p)
            return offsets;
        offsets.push_back(p->keyAbsoluteOffset());
    }
}

} // namespace

// The expected offsets add up piece by piece: pack, 24 bytes of fill, metadata, a 100-byte index
// segment. The header has no body of its own, so its body offset coincides with the next partition
// pack.
TEST(Partition, OffsetsFollowTheByteCounts)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts[0].afterPack = fill(24);
    parts[0].index = indexSegment();
    parts[0].indexSID = 2;
    Opened o(build(parts, false));
    Partition const& header = *o.partitions[0];
    EXPECT_EQ(0u, header.partitionAbsoluteOffset());
    EXPECT_EQ(PACK_SIZE + 24, header.metadataAbsoluteOffset());
    EXPECT_EQ(PACK_SIZE + 24 + parts[0].metadata.size(), header.indexTableAbsoluteOffset());
    EXPECT_EQ(o.layout.offsets[1], header.bodyAbsoluteOffset());
    EXPECT_EQ(o.layout.offsets[1], header.indexTableAbsoluteOffset() + 100);
}

TEST(Partition, MetadataLoadsOnceWithThePrimerFirstAndFillsHeardByTheListener)
{
    std::vector<PartitionShape> parts = fourPartitions();
    // This fill stands between the pack and the primer. It is stepped over silently: the expected
    // events below hold two fills, and those are the ones inside the metadata.
    parts[0].afterPack = fill(30);
    // Fill between the sets and after them, counted in HeaderByteCount.
    parts[0].metadata = join(join(join(join(primer(3), darkSet(1)), fill(25)), darkSet(2)), fill(512));
    Opened o(build(parts, false));
    Partition const& header = *o.partitions[0];
    Templates::SharedPtr<Recorder> listener(new Recorder);
    // The listener must be in place before the first `metadata()` call, because that call does the
    // loading and later ones replay nothing.
    o.partitions[0]->setPartitionListener(listener);
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata = header.metadata();
    ASSERT_NE(nullptr, metadata.get());
    EXPECT_EQ(2u, metadata->size());
    EXPECT_EQ(3u, metadata->partitionDictionary().primer().count());
    // The two dark sets leave no event, since they load as groups. A set reported as "other" would
    // show up here as an extra entry.
    EXPECT_EQ((std::vector<std::string>{"primer 3", "created 0", "fill", "fill"}), listener->events);
    // Equal read counts before and after show that the second call answers from the kept object
    // instead of parsing the same bytes again.
    unsigned long long const reads = o.source.reads;
    EXPECT_EQ(metadata.get(), header.metadata().get());
    EXPECT_EQ(reads, o.source.reads);

    // Without header metadata nothing is read.
    EXPECT_EQ(nullptr, o.partitions[1]->metadata().get());
    EXPECT_EQ(reads, o.source.reads);
}

TEST(Partition, ASetThatDoesNotParseIsDroppedAndTheRestLoads)
{
    std::vector<PartitionShape> parts = fourPartitions();
    // A preface whose only item is cut off in its length.
    Bytes broken = klv(hex("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 00"), hex("3c 0a 00"));
    parts[0].metadata = join(join(join(primer(), darkSet(1)), broken), darkSet(2));
    Opened o(build(parts, false));
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata = o.partitions[0]->metadata();
    ASSERT_NE(nullptr, metadata.get());
    EXPECT_EQ(2u, metadata->size());
    // The dropped set is not kept aside as a dark one either; `size()` counts just the two sets
    // around it.
    EXPECT_EQ(metadata->darkBegin(), metadata->darkEnd());
}

TEST(Partition, NoPrimerAtTheMetadataStartIsAnErrorNamingThePartition)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts[0].afterPack = join(fill(30), fill(40)); // only the first is passed over
    Opened o(build(parts, false));
    READING_EXPECT_THROW_MESSAGE(o.partitions[0]->metadata(), Exceptions::InvalidFormat,
                                 "This partition (0x0) does not have a primer pack at the beginning of the metadata.");

    std::vector<PartitionShape> later = fourPartitions();
    // Here a primer does exist, but second. Its position is what counts: the KLV at the metadata
    // start must be the primer.
    later[3].metadata = join(darkSet(1), primer());
    Opened f(build(later, false));
    char offset[32];
    // The footer's offset is known only after `build`, so the expected text is made here, in the
    // same bare lowercase hex that the message uses.
    std::snprintf(offset, sizeof offset, "%llx", f.layout.offsets[3]);
    std::string const expected =
        std::string("This partition (0x") + offset + ") does not have a primer pack at the beginning of the metadata.";
    READING_EXPECT_THROW_MESSAGE(f.partitions[3]->metadata(), Exceptions::InvalidFormat, expected);
}

TEST(Partition, MetadataCutOffByTheEndOfTheFileIsAnError)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    parts[0].metadata = join(join(primer(), darkSet(1)), darkSet(2));
    // The count promises 500 bytes more than the file holds. The primer and both sets are
    // complete, so the error can come only from reaching the end of the source early.
    parts[0].headerByteCount = parts[0].metadata.size() + 500;
    Layout const layout = build(parts, false);
    CountingSource source(layout.bytes);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    Partition* header = reader.headerPartition();
    ASSERT_NE(nullptr, header);
    READING_EXPECT_THROW_MESSAGE(header->metadata(), Exceptions::InvalidFormat,
                                 "Header metadata of partition (0x0) ends before HeaderByteCount");
    // Nothing was kept: asking again fails again.
    EXPECT_THROW(header->metadata(), Exceptions::InvalidFormat);
}

TEST(Partition, ASetRunningPastTheHeaderMetadataOrTheFileIsRefusedWithItsOffset)
{
    // Header metadata: primer, set A, set B. A's 3 length bytes (after its
    // key and 83) are set so that A ends `over` bytes past the end of the
    // header metadata. With a HeaderByteCount 100 bytes beyond the file (a
    // header partition alone), A ends inside it but past the file.
    struct Case
    {
        char const* what;
        // Distance from the end that HeaderByteCount gives to the end of A; negative means A ends
        // inside it.
        long long over;
        bool countPastTheFile;
        char const* runsPast; ///< null: loads
    };
    Case const cases[] = {
        {"ends where the header metadata does", 0, false, nullptr},
        {"one byte past the header metadata", 1, false, "the header metadata (HeaderByteCount)"},
        {"into the index and body", 0xff0000, false, "the header metadata (HeaderByteCount)"},
        {"inside the HeaderByteCount, past the file", -10, true, "the file"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<PartitionShape> parts = fourPartitions();
        // With other partitions behind it, a count 100 bytes too large would reach into the next
        // pack instead of past the end of the file.
        if (c.countPastTheFile)
            parts.resize(1);
        Bytes const head = primer();
        Bytes setA = darkSet(1);
        Bytes const setB = darkSet(2);
        unsigned long long const extra = c.countPastTheFile ? 100 : 0;
        // A's value starts 20 bytes in (16 key, 1 for 83, 3 length) and is stretched over B. In
        // the last case `extra` 100 and `over` -10 put A's end 90 bytes past the file, yet 10
        // short of the count. The negative `over` converts to unsigned, and the wraparound still
        // gives the right sum.
        unsigned long long const length = (setA.size() - 20) + setB.size() + extra + c.over;
        // Big-endian, 24 bits. The largest `over`, 0xff0000, leaves 0xffff for the sizes of both
        // sets before the top byte would overflow.
        setA[17] = static_cast<unsigned char>(length >> 16);
        setA[18] = static_cast<unsigned char>(length >> 8);
        setA[19] = static_cast<unsigned char>(length);
        parts[0].metadata = join(join(head, setA), setB);
        parts[0].headerByteCount = parts[0].metadata.size() + extra;
        Layout const layout = build(parts, false);
        // No fill follows the pack here, so the primer starts at PACK_SIZE and A right behind it.
        unsigned long long const setOffset = PACK_SIZE + head.size();
        CountingSource source(layout.bytes);
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        Partition* header = reader.headerPartition();
        ASSERT_NE(nullptr, header);
        if (c.runsPast == nullptr)
        {
            Templates::SharedPtr<Metadata::PartitionMetadata> metadata = header->metadata();
            ASSERT_NE(nullptr, metadata.get());
            EXPECT_EQ(1u, metadata->size()); // B lies in A's value
            continue;
        }
        char offset[32];
        std::snprintf(offset, sizeof offset, "%llx", setOffset);
        std::string const expected = std::string("setEnd <= headerMetadataEnd: The header metadata set at 0x") +
                                     offset + " runs past the end of " + c.runsPast + "; its length is damaged.";
        // Taken after the header pack was read, so the difference covers the `metadata()` call
        // alone.
        unsigned long long const before = source.bytesRead;
        READING_EXPECT_THROW_MESSAGE(header->metadata(), Exceptions::InvalidFormat, expected);
        // Refused before a byte of its value was read: only the primer and
        // A's key and length were.
        EXPECT_EQ(head.size() + 20, source.bytesRead - before);
    }
}

TEST(Partition, IndexSegmentsUpToTheBodyThroughFills)
{
    struct Case
    {
        char const* name;
        unsigned int indexSID;
        Bytes index;
        std::optional<unsigned long long> indexByteCount;
        // Relative, because the absolute start is known only once the file is built. The 130 below
        // is one segment of 100 bytes plus a fill of 30.
        std::vector<std::size_t> segmentsAt; // offsets within the index
    };
    Bytes const segment = indexSegment();
    Bytes v10 = segment;
    // Byte 14 of the key differs from the usual segment key, and the KLV must still be taken as an
    // index segment.
    v10[14] = 0;
    std::vector<Case> const cases = {
        {"IndexSID 0 with a byte count", 0, segment, std::nullopt, {}},
        {"segment, fill, segment, fill", 2, join(join(join(segment, fill(30)), segment), fill(40)), std::nullopt,
         {0, 130}},
        {"the key with 00 in byte 14", 2, v10, std::nullopt, {0}},
        {"ends at the first KLV that is no segment", 2, join(join(segment, darkSet(1)), segment), std::nullopt, {0}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<PartitionShape> parts = fourPartitions();
        parts[2].indexSID = c.indexSID;
        parts[2].index = c.index;
        parts[2].indexByteCount = c.indexByteCount;
        Opened o(build(parts, false));
        Partition const& p = *o.partitions[2];
        std::vector<unsigned long long> expected;
        for (std::size_t at : c.segmentsAt)
            expected.push_back(p.indexTableAbsoluteOffset() + at);
        EXPECT_EQ(expected, segmentOffsets(p));
        // The second pass must give the same list, including where the first one stopped early at
        // a KLV that is no segment.
        p.rewind();
        EXPECT_EQ(expected, segmentOffsets(p));
    }
}

TEST(Partition, ASegmentEndingAtTheBodyIsTakenOneByteMoreOverlaps)
{
    std::vector<PartitionShape> parts = fourPartitions();
    Opened exact(build(parts, false));
    EXPECT_EQ(1u, segmentOffsets(*exact.partitions[2]).size());

    // One byte less in IndexByteCount moves the body start onto the last byte of the segment.
    parts[2].indexByteCount = parts[2].index.size() - 1;
    Opened over(build(parts, false));
    // The walk is built over the pack as written; the footer is found by its offset.
    Partition* index = over.reader.partitionAtOffset(over.layout.offsets[2]);
    ASSERT_NE(nullptr, index);
    READING_EXPECT_THROW_MESSAGE(index->nextIndexTableSegmentsKLV(), Exceptions::InvalidFormat,
                                 "Index table segment overlaps body offset");
}

TEST(Partition, BodyWalkEndsAtTheNextPackWhichTheReaderThenHas)
{
    Layout layout = build(fourPartitions(), false);
    CountingSource source(layout.bytes);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    Partition* body = reader.nextPartition(reader.headerPartition());
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(body, reader.find(layout.offsets[2])); // the next one is not read yet
    std::vector<unsigned long long> lengths;
    for (;;)
    {
        std::unique_ptr<KLV::Packet> p = body->nextBodyKLV(0);
        if (!p)
            break;
        EXPECT_TRUE(KLV::isEssence(p->key()));
        lengths.push_back(p->klvLength());
        // A packet in hand means the partition has not ended, even after the last element. The
        // flag turns true only with the call that returns null.
        EXPECT_FALSE(body->partitionEnded());
    }
    EXPECT_EQ((std::vector<unsigned long long>{200, 300, 400}), lengths);
    EXPECT_TRUE(body->partitionEnded());
    // The call that ended the walk met the next pack, and the reader now holds it. The same offset
    // that gave `body` above gives the following partition here.
    Partition* next = reader.find(layout.offsets[2]);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(layout.offsets[2], next->partitionAbsoluteOffset());

    // The footer's walk ends at the end of the source; BodySID 0 gives
    // nothing at once.
    Partition* header = reader.headerPartition();
    EXPECT_EQ(nullptr, header->nextBodyKLV(0).get());
    // Null from `nextBodyKLV` alone does not mean the partition has ended: without a body stream
    // the flag stays false.
    EXPECT_FALSE(header->partitionEnded());
}

// A length that runs over the next pack the RIP lists ends the body there:
// the walk does not go on into the partitions after it.
TEST(Partition, ABodyKLVRunningOverTheNextListedPackEndsTheBody)
{
    std::vector<PartitionShape> parts = fourPartitions();
    Bytes overrun = essence(400);
    // Value length 380 becomes 430: 50 bytes into the next partition pack.
    overrun[17] = 0x00;
    overrun[18] = 0x01;
    // 0x01ae is 430. With 20 bytes of key and length the KLV claims 450 bytes where the file has
    // 400.
    overrun[19] = 0xae;
    parts[1].body = join(join(essence(200), essence(300)), overrun);
    Layout layout = build(parts, true);
    CountingSource source(layout.bytes);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    // The RIP must be loaded before the walk, as it is what tells the body where the next pack
    // stands.
    ASSERT_TRUE(reader.loadRIP());
    Partition* body = reader.partitionAtOffset(layout.offsets[1]);
    ASSERT_NE(nullptr, body);
    std::vector<unsigned long long> lengths;
    for (;;)
    {
        std::unique_ptr<KLV::Packet> p = body->nextBodyKLV(0);
        if (!p)
            break;
        lengths.push_back(p->klvLength());
    }
    EXPECT_EQ((std::vector<unsigned long long>{200, 300}), lengths);
    EXPECT_TRUE(body->partitionEnded());
    // The source is left at the listed pack, not at the start of the refused KLV or at its claimed
    // end, and asking again still gives null.
    EXPECT_EQ(layout.offsets[2], source.absoluteOffset());
    EXPECT_EQ(nullptr, body->nextBodyKLV(0).get());

    // Without a RIP nothing tells where the next pack stands: the walk
    // hands out the KLV as the file has it.
    Layout unlisted = build(parts, false);
    CountingSource plain(unlisted.bytes);
    MXFIO::Reader2 walker(plain, Kavrel::MetaMetadata::standardDictionary(), 65536);
    Partition* first = walker.nextPartition(walker.headerPartition());
    ASSERT_NE(nullptr, first);
    // The first two elements are released at once; only the third, with the altered length,
    // matters here.
    first->nextBodyKLV(0).reset();
    first->nextBodyKLV(0).reset();
    std::unique_ptr<KLV::Packet> p = first->nextBodyKLV(0);
    ASSERT_NE(nullptr, p.get());
    EXPECT_EQ(450u, p->klvLength());
}

TEST(Partition, SeeksInTheBodyByStreamOffset)
{
    std::vector<PartitionShape> parts = fourPartitions();
    // The body's first byte counts as stream position 0x5000. Position 0x5000 + 200 is thus 200
    // bytes into this body, just behind its first element, where the 300-byte one starts.
    parts[1].bodyOffset = 0x5000;
    Opened o(build(parts, false));
    Partition const& body = *o.partitions[1];
    body.gotoBodyRelativePosition(0x5000);
    EXPECT_EQ(body.bodyAbsoluteOffset(), o.source.absoluteOffset());
    body.gotoBodyRelativePosition(0x5000 + 200);
    std::unique_ptr<KLV::Packet> second = body.nextBodyKLV(0);
    ASSERT_NE(nullptr, second.get());
    EXPECT_EQ(300u, second->klvLength());
    second.reset();
    char expected[128];
    std::snprintf(expected, sizeof expected, "Trying to seek to 0x4fff but partition (0x%llx) body starts at 5000",
                  o.layout.offsets[1]);
    READING_EXPECT_THROW_MESSAGE(body.gotoBodyRelativePosition(0x4fff), Exceptions::InvalidPosition, expected);
}

TEST(Partition, RewindStartsTheIndexAndTheBodyAgain)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts[1].indexSID = 2;
    parts[1].index = indexSegment();
    Opened o(build(parts, false));
    Partition const& body = *o.partitions[1];
    EXPECT_EQ(1u, segmentOffsets(body).size());
    std::unique_ptr<KLV::Packet> first = body.nextBodyKLV(0);
    ASSERT_NE(nullptr, first.get());
    EXPECT_EQ(body.bodyAbsoluteOffset(), first->keyAbsoluteOffset());
    // The packet goes before the rewind, in keeping with `segmentOffsets`: a packet still alive is
    // tied to the position the source had.
    first.reset();
    body.rewind();
    // Rewinding moves the source itself, and to the index start rather than the body start, so the
    // index can be walked again first.
    EXPECT_EQ(body.indexTableAbsoluteOffset(), o.source.absoluteOffset());
    EXPECT_EQ(1u, segmentOffsets(body).size());
    first = body.nextBodyKLV(0);
    ASSERT_NE(nullptr, first.get());
    EXPECT_EQ(body.bodyAbsoluteOffset(), first->keyAbsoluteOffset());
}

TEST(Partition, ConstructionChecks)
{
    Layout layout = build(fourPartitions(), false);
    CountingSource source(layout.bytes);
    MXFIO::Reader reader(source, Kavrel::MetaMetadata::standardDictionary(), 0);
    // The source is named as callers have always seen it, without the
    // folder the tree sorts it into.
    BYTE_FIXTURES_EXPECT_THROW(MXFIO::Partition(reader, nullptr, 0, 108, 0), Exceptions::Assertion,
                               "partitionPack_.get () != 0",
                               EXPECT_EQ(std::wstring(L"MXFIO/Partition.cpp"), caught.filename()));
    // The constructor takes ownership of a pack, so it is given a copy; the original still belongs
    // to the reader's header partition. With 108 for both offsets, the pack would end where it
    // starts, and the check demands a strictly greater end.
    Packs::PartitionPack const& pack = reader.headerPartition()->partitionPack();
    READING_EXPECT_THROW_MESSAGE(
        MXFIO::Partition(reader, std::unique_ptr<Packs::PartitionPack>(new Packs::PartitionPack(pack)), 108, 108, 0),
        Exceptions::Assertion, "fileOffsetAfterPartitionPack > thisPartitionPosition_");
}

TEST(Partition, AFileCutBeforeTheIndexOrBodyHoldsNoneOfThem)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts[0].indexSID = 2;
    parts[0].index = indexSegment();
    // With a BodySID set, a null body KLV below comes from the cut and not from the lack of a body
    // stream.
    parts[0].bodySID = 1;
    Layout layout = build(parts, false);
    // Cut inside the header metadata: index and body starts lie past the end.
    layout.bytes.resize(PACK_SIZE + 60);
    CountingSource source(layout.bytes);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    Partition* header = reader.headerPartition();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(nullptr, header->nextIndexTableSegmentsKLV().get());
    EXPECT_EQ(nullptr, header->nextBodyKLV(0).get());
    EXPECT_TRUE(header->partitionEnded());
    EXPECT_THROW(header->metadata(), Exceptions::InvalidFormat);
}
