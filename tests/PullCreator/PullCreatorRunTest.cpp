// What the options and registrations of the file writer do to the files it
// writes: listener calls, the serialization order reaching the writers, the
// writers' own copies of the metadata space options, the KAGs of the header
// and footer, the Preface on its grid, and substitution while writing.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "PullCreatorTestSupport.h"

#include <gtest/gtest.h>

using namespace PullCreatorTestSupport;
using Order = K::Metadata::PartitionMetadata;

namespace
{

/// A partition pack found in a file, with the fields these tests read.
struct FoundPack
{
    std::size_t offset;
    // Byte 13 of the pack's key: 2 for the header, 3 for a body partition, 4 for the footer.
    unsigned kind;
    unsigned long long kag;
    unsigned long long headerByteCount;
    /// Where the primer pack starts, 0 without metadata.
    std::size_t metadata;
};

// Reads width bytes, most significant first: 00 00 02 00 gives 512. The width may be at most 8,
// and the bytes must lie inside b.
unsigned long long number(Bytes const& b, std::size_t at, int width)
{
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | b[at + i];
    return v;
}

/// Length of the KLV item at offset (key, BER length, value).
std::size_t itemSize(Bytes const& b, std::size_t at, std::size_t& value)
{
    unsigned char const first = b.at(at + 16);
    // A first byte below 0x80 is the length itself; otherwise its low seven bits count the length
    // bytes that follow. 83 00 01 00 gives n = 3 and a length of 256, so the value starts 20 bytes
    // in and the item takes 276.
    int const n = first < 0x80 ? 0 : first & 0x7f;
    unsigned long long const length = n == 0 ? first : number(b, at + 17, n);
    value = at + 17 + n;
    return 17 + n + static_cast<std::size_t>(length);
}

// Walks the file item by item and collects the partition packs in file order. The first primer
// pack after a partition pack is noted with it. Offset 0 can stand for none, as a primer is noted
// only behind a pack and so cannot be at 0.
std::vector<FoundPack> packs(Bytes const& file)
{
    // These thirteen bytes also begin the primer's key, so byte 13 has to tell them apart: 2 to 4
    // is a partition pack, the primer has 5.
    static Bytes const prefix = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01");
    static Bytes const primer = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 05 01 00");
    std::vector<FoundPack> found;
    for (std::size_t at = 0; at + 17 <= file.size();)
    {
        std::size_t value = 0;
        std::size_t const size = itemSize(file, at, value);
        // In the pack's value the KAG takes the four bytes at 4 and HeaderByteCount the eight
        // bytes at 32.
        if (std::equal(prefix.begin(), prefix.end(), file.begin() + at) && file[at + 13] >= 2 && file[at + 13] <= 4)
            found.push_back(FoundPack{at, file[at + 13], number(file, value + 4, 4), number(file, value + 32, 8), 0});
        else if (std::equal(primer.begin(), primer.end(), file.begin() + at) && !found.empty() &&
                 found.back().metadata == 0)
            found.back().metadata = at;
        at += size;
    }
    return found;
}

/// The local set keys of the metadata of a partition, in file order.
std::vector<Bytes> setKeys(Bytes const& file, std::size_t from, std::size_t to)
{
    std::vector<Bytes> keys;
    // The end must be an item boundary, or the walk would run past it. Items that are no local
    // sets, such as the primer pack, are passed over.
    for (std::size_t at = from; at < to;)
    {
        std::size_t value = 0;
        std::size_t const size = itemSize(file, at, value);
        if (file[at + 4] == 0x02 && file[at + 5] == 0x53)
            keys.push_back(Bytes(file.begin() + at, file.begin() + at + 16));
        at += size;
    }
    return keys;
}

// Each package is one whole KLV item of 21 bytes: a key of 16, the length 04 and four value bytes.
std::vector<Step> packages(unsigned n)
{
    std::vector<Step> steps;
    for (unsigned i = 0; i < n; ++i)
        steps.push_back(Step{true, hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01 04 0a 0b 0c 0d"), true, 1, 25});
    return steps;
}

struct Counter : K::MXFIO::CreatorListener
{
    // Shared by the listeners of a test, so that the entries show whose call came first.
    std::vector<Counter const*>* order;
    std::vector<unsigned long long> offsets;
    explicit Counter(std::vector<Counter const*>* o) : order(o) {}
    void handlePartition(unsigned long long offset, PartitionPackPtr, unsigned long long) override
    {
        order->push_back(this);
        offsets.push_back(offset);
    }
    void handleFutureUpdater(unsigned long long, FutureUpdaterPtr) override {}
};

// Registers the listeners out of address order, one of them twice, and removes another twice. A
// second registration must not double the calls, and a second removal must do no harm.
TEST(PullCreatorRun, ListenersAreCalledOncePerPartitionInAddressOrder)
{
    Creator c;
    c.add(c.essence(packages(3)));
    c.creator->masterEditUnitsPerPartition(1);
    std::vector<Counter const*> order;
    // In an array a lower index means a lower address.
    Counter listeners[3] = {Counter(&order), Counter(&order), Counter(&order)};
    c.creator->addListener(&listeners[2]);
    c.creator->addListener(&listeners[0]);
    c.creator->addListener(&listeners[0]);
    c.creator->addListener(&listeners[1]);
    c.creator->removeListener(&listeners[1]);
    c.creator->removeListener(&listeners[1]);
    K::DataIO::Chain out;
    c.run(out);
    std::vector<FoundPack> const found = packs(bytesOf(out));
    ASSERT_EQ(found.size(), listeners[0].offsets.size());
    EXPECT_EQ(listeners[0].offsets, listeners[2].offsets);
    EXPECT_TRUE(listeners[1].offsets.empty());
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        EXPECT_EQ(found[i].offset, listeners[0].offsets[i]);
        // Two calls per partition go into order: for partition 1, entry 2 is listeners[0] and
        // entry 3 is listeners[2].
        EXPECT_EQ(&listeners[0], order[2 * i]);
        EXPECT_EQ(&listeners[2], order[2 * i + 1]);
    }
}

TEST(PullCreatorRun, TheSerializationOrderReachesTheWritersAlreadyRegistered)
{
    // The fixture's sets come in the same order by key and depth first: the
    // decoder-test order reverses them, so only an order that arrived shows.
    std::vector<std::vector<Bytes>> headers;
    for (Order::SerializationOrder order : {Order::SERIALIZATIONORDER_KEY, Order::SERIALIZATIONORDER_DECODER_TEST})
    {
        SCOPED_TRACE(int(order));
        Creator c;
        c.add(c.essence(packages(2)));
        // Called after add, so the order must reach a writer that exists already.
        c.creator->serializationOrder(order);
        K::DataIO::Chain out;
        c.run(out);
        Bytes const file = bytesOf(out);
        std::vector<FoundPack> const found = packs(file);
        ASSERT_LE(2u, found.size());
        // The header is written by the container's writer, the footer by the
        // header and footer writer: both follow the order.
        K::DataIO::Memory::MemoryDataSink direct;
        // Serialized straight to memory, the same metadata gives the sequence of set keys that
        // header and footer must both show.
        c.metadata->serialize(direct, true, order, true);
        Bytes const expected(direct.rawBuffer(), direct.rawBuffer() + direct.serializedSize());
        std::vector<Bytes> const keys = setKeys(expected, 0, expected.size());
        // A single set would look the same in both orders.
        ASSERT_LE(4u, keys.size());
        for (FoundPack const& p : {found.front(), found.back()})
        {
            ASSERT_NE(0u, p.metadata);
            // HeaderByteCount is counted from the primer pack, so the sum is the end of the
            // metadata.
            EXPECT_EQ(keys, setKeys(file, p.metadata, p.metadata + p.headerByteCount));
        }
        headers.push_back(setKeys(file, found.front().metadata, found.front().metadata + found.front().headerByteCount));
    }
    ASSERT_EQ(2u, headers.size());
    EXPECT_NE(headers[0], headers[1]);
}

TEST(PullCreatorRun, MetadataSpaceReachesOnlyWritersCreatedLater)
{
    unsigned long long headerCounts[2] = {0, 0};
    // Round 0 sets the space before the container is added, round 1 after it, so only the header
    // of round 0 may have the 4000 bytes.
    for (int later = 0; later < 2; ++later)
    {
        Creator c;
        if (later)
            c.add(c.essence(packages(1)));
        c.creator->metadataSpareSpace(4000);
        if (!later)
            c.add(c.essence(packages(1)));
        K::DataIO::Chain out;
        c.run(out);
        headerCounts[later] = packs(bytesOf(out)).front().headerByteCount;
    }
    // Written as a sum, since an unsigned difference would wrap round to a huge value if the space
    // were missing.
    EXPECT_LE(headerCounts[1] + 4000, headerCounts[0]);
}

TEST(PullCreatorRun, TheHeaderAndFooterWriterKeepsTheConstructorsMetadataSpace)
{
    unsigned long long counts[2][2] = {{0, 0}, {0, 0}};
    for (int spare = 0; spare < 2; ++spare)
    {
        // The constructor gets 5000 and the option 0, or the other way round. If the option
        // reached this writer, the two rounds would swap sizes and the checks below would fail.
        Creator c(false, spare ? 5000 : 0);
        c.creator->metadataSpareSpace(spare ? 0 : 5000);
        // Without containers or essence the file is a header and a footer, both from the writer
        // under test.
        c.creator->headerPartitionHasEssence(false);
        K::DataIO::Chain out;
        c.run(out);
        std::vector<FoundPack> const found = packs(bytesOf(out));
        ASSERT_EQ(2u, found.size());
        counts[spare][0] = found.front().headerByteCount;
        counts[spare][1] = found.back().headerByteCount;
    }
    EXPECT_LE(counts[0][0] + 5000, counts[1][0]);
    EXPECT_LE(counts[0][1] + 5000, counts[1][1]);
}

TEST(PullCreatorRun, TheLastOfNonEssenceKAGSizeAndFooterKagAlignSizeGivesTheFootersKAG)
{
    struct Case
    {
        bool footerFirst;
        unsigned long long kag;
    };
    // footerKagAlignSize(4096) runs once in each case. Called before nonEssenceKAGSize(512) it is
    // overridden and the footer gets 512; called after it, it holds and the footer gets 4096. The
    // header has 512 in both.
    for (Case const k : {Case{true, 512}, Case{false, 4096}})
    {
        Creator c;
        c.creator->headerPartitionHasEssence(false);
        if (k.footerFirst)
            c.creator->footerKagAlignSize(4096);
        c.creator->nonEssenceKAGSize(512);
        if (!k.footerFirst)
            c.creator->footerKagAlignSize(4096);
        K::DataIO::Chain out;
        c.run(out);
        Bytes const file = bytesOf(out);
        std::vector<FoundPack> const found = packs(file);
        ASSERT_EQ(2u, found.size());
        EXPECT_EQ(512u, found.front().kag);
        EXPECT_EQ(k.kag, found.back().kag);
        // The footer pack itself lies on the header's grid of 512, whatever KAG it declares.
        EXPECT_EQ(0u, found.back().offset % 512);
        // Each partition after the header has its grid at its own pack.
        EXPECT_EQ(0u, (found.back().metadata - found.back().offset) % k.kag);
    }
}

TEST(PullCreatorRun, AnAlignedPrefaceFollowsTheLaterNonEssenceGrid)
{
    Bytes const preface = hex("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 00");
    for (bool align : {false, true})
    {
        Creator c;
        c.creator->headerPartitionHasEssence(false);
        // Comes before the KAG of 512, so the alignment must use the grid in force when writing
        // and not the one at this call.
        c.creator->alignPrefaceToGrid(align);
        c.creator->nonEssenceKAGSize(512);
        K::DataIO::Chain out;
        c.run(out);
        Bytes const file = bytesOf(out);
        std::vector<FoundPack> const found = packs(file);
        ASSERT_FALSE(found.empty());
        std::size_t at = found.front().metadata;
        std::size_t value = 0;
        // Steps from the primer pack over whole items to the Preface. The header starts at 0 here,
        // so the offset in the file is also the distance on its grid.
        while (!std::equal(preface.begin(), preface.end(), file.begin() + at))
            at += itemSize(file, at, value);
        if (align)
        {
            EXPECT_EQ(0u, at % 512);
        }
        else
        {
            // Shows that the Preface does not reach the grid by chance, or the aligned round would
            // prove nothing.
            EXPECT_NE(0u, at % 512);
        }
    }
}

TEST(PullCreatorRun, HeaderByteCountHoldsTheAlignedPrefaceWhereverTheMetadataStarts)
{
    // The container's KAG of 1 leaves the header metadata 124 bytes into the
    // file, off the Preface's grid of 512; the footer's KAG of 256 leaves it
    // on a grid that is no multiple of 512 either.
    Bytes const preface = hex("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 00");
    for (unsigned long long runIn : {0ull, 173ull})
    {
        SCOPED_TRACE(runIn);
        Creator c(false, 0, 0, runIn);
        c.add(c.essence(packages(2)));
        c.creator->runInKagAligned(true);
        c.creator->alignPrefaceToGrid(true);
        c.creator->nonEssenceKAGSize(512);
        // Has to follow nonEssenceKAGSize, which would set the footer to 512 as well.
        c.creator->footerKagAlignSize(256);
        K::DataIO::Chain out;
        c.run(out);
        Bytes const file = bytesOf(out);
        std::vector<FoundPack> const found = packs(file);
        ASSERT_EQ(2u, found.size());
        for (FoundPack const& p : found)
        {
            ASSERT_NE(0u, p.metadata);
            std::size_t const end = p.metadata + p.headerByteCount;
            std::size_t at = p.metadata;
            std::size_t value = 0;
            bool prefaceSeen = false;
            // Walks whole items up to end. If the count ended inside an item, at would overshoot
            // end and the last check would fail.
            while (at < end)
            {
                if (std::equal(preface.begin(), preface.end(), file.begin() + at))
                {
                    prefaceSeen = true;
                    EXPECT_EQ(0u, (at - p.metadata) % 512) << "Preface on the grid of the metadata";
                }
                at += itemSize(file, at, value);
            }
            EXPECT_TRUE(prefaceSeen);
            EXPECT_EQ(end, at) << "HeaderByteCount ends on an item boundary";
        }
        // The essence follows the header's metadata right away.
        std::size_t const essence = found.front().metadata + found.front().headerByteCount;
        // A count too small or too large would put other bytes than the package key here.
        EXPECT_EQ(hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01"),
                  Bytes(file.begin() + essence, file.begin() + essence + 16));
    }
}

TEST(PullCreatorRun, TheLatestRegistrationsIndexGenerationsAreTheOnesRecorded)
{
    // Without index segments before the last partition, the header already
    // decides that no index table precedes the essence.
    struct Case
    {
        K::MXFIO::IndexTableGeneration first, last;
        bool decided;
    };
    // The second registration gets the two values swapped. In the first case the latest one has no
    // segments before the last partition, so the header can decide; in the second case new
    // segments may come earlier and the question stays open. Going by the first registration would
    // turn both results round.
    for (Case const k : {Case{K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, K::MXFIO::INDEX_TABLE_GENERATION_NONE, true},
                         Case{K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false}})
    {
        Creator c;
        c.creator->wrappingContext().precedingIndexTable.use = true;
        c.add(c.essence(packages(1)), false, k.first, k.last);
        c.add(c.essence(packages(1)), false, k.last, k.first);
        K::DataIO::Chain out;
        // One unit is enough: it writes the header, where the decision falls.
        c.creator->nextUnit(true, out);
        EXPECT_EQ(k.decided, c.creator->wrappingContext().precedingIndexTable.known);
        if (k.decided)
        {
            EXPECT_FALSE(c.creator->wrappingContext().precedingIndexTable.value);
        }
    }
}

TEST(PullCreatorRun, ASourceThatFailsMidFileLeavesAWriterThatIsDestroyedCleanly)
{
    struct Failing : StubEssence
    {
        using StubEssence::StubEssence;
        // Throws when calls is 2 and hands the other calls on to the stub, so the error comes
        // after part of the file has been written.
        bool next(K::DataIO::Chain& out, bool& complete, K::MXFIO::KLVSource::FutureUpdaterPtr& updater,
                  K::Templates::Rational<long long>& duration) override
        {
            if (calls == 2)
                throw K::Exceptions::InvalidFormat("a broken essence stream", __FILE__, __LINE__);
            return StubEssence::next(out, complete, updater, duration);
        }
    };
    for (bool queued : {false, true})
    {
        SCOPED_TRACE(queued);
        Creator c;
        Failing* failing = new Failing(&c.log);
        failing->steps.assign(3, packages(1).front());
        failing->package = c.header.filePackage;
        c.add(failing, queued);
        c.add(c.essence(packages(2)));
        K::DataIO::Chain out;
        EXPECT_THROW(c.run(out), K::Exceptions::InvalidFormat);
        EXPECT_LT(c.creator->status(), 4u);
        EXPECT_FALSE(out.empty());
        // The log belongs to the fixture and outlives the creator, so it can show that both
        // sources went with their owner.
        c.creator.reset();
        EXPECT_EQ(2u, entries(c.log, "source destroyed").size());
    }
}

TEST(PullCreatorRun, TheContainerBeingWrittenCannotBeSubstitutedButTheOthersCan)
{
    Creator c;
    c.add(c.essence(packages(3)));
    c.add(c.essence(packages(3)));
    K::DataIO::Chain out;
    // The first unit writes the header and makes the first container current.
    c.creator->nextUnit(true, out);
    EXPECT_EQ(2u, c.creator->status());
    EXPECT_EQ("currentContainer_ != containers_.find (bodySID): The container being written cannot be substituted.",
              StructuralFixtures::messageOf<K::Exceptions::OperationNotAllowed>(
                  [&] { c.substitute(1, c.essence(packages(1))); }));
    StubEssence* replacement = c.essence(packages(2));
    EXPECT_EQ(3u, c.substitute(3, replacement));
    // Once the second container is written, the first one, finished but
    // still registered, cannot be replaced either.
    while (c.creator->status() == 2 && entries(c.log, "finalize").empty())
        c.creator->nextUnit(true, out);
    c.creator->nextUnit(true, out);
    EXPECT_EQ("it -> second -> writer_ -> status () == 0: A container whose writing has begun cannot be substituted.",
              StructuralFixtures::messageOf<K::Exceptions::OperationNotAllowed>(
                  [&] { c.substitute(1, c.essence(packages(1))); }));
    // Goes on with the same creator and output: the refused calls must not have disturbed the
    // writing.
    c.run(out);
    EXPECT_EQ(4u, c.creator->status());
    // Three packages of the first container, two of the replacement.
    Bytes const file = bytesOf(out);
    Bytes const essence = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01");
    unsigned items = 0;
    for (std::size_t at = 0, value = 0; at < file.size(); at += itemSize(file, at, value))
        items += std::equal(essence.begin(), essence.end(), file.begin() + at) ? 1 : 0;
    EXPECT_EQ(5u, items);
}

TEST(PullCreatorRun, AGenericStreamBeingWrittenIsRefusedForItsMissingIndexSID)
{
    // The stream is the only one: the header makes it current.
    Creator c;
    unsigned const stream = c.stream(packages(2));
    K::DataIO::Chain out;
    c.creator->nextUnit(true, out);
    ASSERT_EQ(2u, c.creator->status());
    // The index SID is checked before the current container: a stream has none, so InvalidValue is
    // thrown where a container would give OperationNotAllowed.
    EXPECT_EQ("currentIndexSID > 0: IndexSID value must be greater than 0!",
              StructuralFixtures::messageOf<K::Exceptions::InvalidValue>(
                  [&] { c.substitute(stream, c.essence(packages(1))); }));
    c.run(out);
    EXPECT_EQ(4u, c.creator->status());
}

TEST(PullCreatorRun, AContainerSubstitutedWithoutEssenceIsReadButGivesTheFileNoEssenceAndNoEssenceContainerData)
{
    Creator c;
    c.add(c.essence(packages(3)));
    // The last argument has the replacement read without its essence reaching the file.
    EXPECT_EQ(1u, c.substitute(1, c.essence(packages(3)), true));
    K::DataIO::Chain out;
    c.run(out);
    EXPECT_EQ(4u, c.creator->status());
    // Finalized once it was done: read to its end. The writer, and with it
    // the replacement, is gone once the container has been written.
    EXPECT_EQ(1u, entries(c.log, "finalize").size());
    EXPECT_EQ(2u, entries(c.log, "source destroyed").size());
    EXPECT_EQ(0u, c.header.storage->essenceContainerDataCount());
    Bytes const file = bytesOf(out);
    Bytes const essence = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01");
    // Searches byte by byte rather than by items, so the key would be found at any place in the
    // file.
    EXPECT_EQ(file.end(), std::search(file.begin(), file.end(), essence.begin(), essence.end()));
}

} // namespace
