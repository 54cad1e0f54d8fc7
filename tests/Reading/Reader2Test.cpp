// The footer-locating reader: the footer through the header pack, the RIP
// or a search from the end, the last partition of a file without footer,
// RIPs rebuilt from the chain, partitions at a pack offset, and searches that
// stay bounded on damaged and long files.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "ReadingFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Kavrel;
using namespace ReadingFixtures;
using MXFIO::Partition;

namespace
{

typedef OpenedWith<MXFIO::Reader2> Opened;

bool isFooter(Partition const* p)
{
    return p != nullptr && p->partitionPack().partitionKind() == Packs::PartitionPack::FOOTER_PARTITION;
}

/// Partitions without footer: a header and a body whose last element is
/// lastEssence bytes long.
std::vector<PartitionShape> endingInABody(std::size_t lastEssence)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts.resize(2);
    parts[1].body = join(parts[1].body, essence(lastEssence));
    return parts;
}

} // namespace

TEST(Reader2, TheFooterTheHeaderNamesTakesTwoPackReads)
{
    Opened o(build(fourPartitions(), false));
    Partition* footer = o.reader.footerPartition();
    ASSERT_TRUE(isFooter(footer));
    EXPECT_EQ(o.layout.offsets[3], footer->partitionAbsoluteOffset());
    // The header pack and the footer pack, each with a peek after it; no
    // body byte is read.
    EXPECT_LT(o.source.bytesRead, 2 * (PACK_SIZE + 16) + 20);
    unsigned long long const reads = o.source.reads;
    EXPECT_EQ(footer, o.reader.footerPartition());
    EXPECT_EQ(footer, o.reader.lastPartition());
    EXPECT_EQ(reads, o.source.reads);
}

TEST(Reader2, TheFooterComesFromTheRipWhenTheHeaderDoesNotNameIt)
{
    Opened o(build(fourPartitions(), true, Bytes(), false));
    ASSERT_TRUE(o.reader.loadRIP());
    EXPECT_EQ(nullptr, o.reader.lastPartitionFromHeaderFooterOffset());
    Partition* footer = o.reader.footerPartition();
    ASSERT_TRUE(isFooter(footer));
    EXPECT_EQ(o.layout.offsets[3], footer->partitionAbsoluteOffset());
    EXPECT_EQ(footer, o.reader.find(o.layout.offsets[3]));
    unsigned long long const reads = o.source.reads;
    EXPECT_EQ(footer, o.reader.footerPartition());
    EXPECT_EQ(reads, o.source.reads);
}

TEST(Reader2, AFileEndingInABodyHasNoFooterAndThatBodyIsLast)
{
    Opened o(build(endingInABody(100), false, Bytes(), false));
    EXPECT_EQ(nullptr, o.reader.footerPartition());
    Partition* last = o.reader.lastPartition();
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(o.layout.offsets[1], last->partitionAbsoluteOffset());
    EXPECT_EQ(nullptr, o.reader.searchLastPartition(true));
}

TEST(Reader2, TheBackwardSearchStepsBackWindowByWindow)
{
    // The footer pack stands 7000 bytes before the end: the first window
    // (the last 6144 bytes and 16 more) misses it, the second finds it.
    std::vector<PartitionShape> parts = fourPartitions();
    parts[1].body = join(parts[1].body, essence(20000));
    parts[3].body = fill(7000 - PACK_SIZE);
    Opened o(build(parts, false, Bytes(), false));
    ASSERT_EQ(7000u, o.layout.bytes.size() - o.layout.offsets[3]);
    Partition* footer = o.reader.searchLastPartition(true);
    ASSERT_TRUE(isFooter(footer));
    EXPECT_EQ(o.layout.offsets[3], footer->partitionAbsoluteOffset());
    EXPECT_EQ(footer, o.reader.footerPartition());
}

TEST(Reader2, ASmallFileIsSearchedFromItsStart)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    Opened o(build(parts, false));
    Partition* last = o.reader.searchLastPartition(false);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(0u, last->partitionAbsoluteOffset());
    EXPECT_EQ(nullptr, o.reader.footerPartition());
    EXPECT_EQ(last, o.reader.lastPartition());
}

TEST(Reader2, NoPartitionAnywhereIsAnError)
{
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(20000)})
    {
        SCOPED_TRACE(size);
        CountingSource source(Bytes(size, 0x33));
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        READING_EXPECT_THROW_MESSAGE(reader.searchLastPartition(false), Exceptions::InvalidFormat,
                                     "partition != 0: No partition found");
        READING_EXPECT_THROW_MESSAGE(reader.lastPartition(), Exceptions::InvalidFormat,
                                     "partition != 0: No partition found");
        EXPECT_EQ(nullptr, reader.footerPartition());
        READING_EXPECT_THROW_MESSAGE(reader.lastPartitionFromHeaderFooterOffset(), Exceptions::InvalidFormat,
                                     "header != 0: No header partition found");
        READING_EXPECT_THROW_MESSAGE(reader.backwardFirstPartitionWithFinalMetadata(), Exceptions::InvalidFormat,
                                     "header != 0: No header partition found");
    }
}

TEST(Reader2, AHeaderNamingSomethingElseThanAFooter)
{
    std::vector<PartitionShape> parts = fourPartitions();
    Layout plain = build(parts, false);
    parts[0].footerPartition = plain.offsets[1];
    Opened o(build(parts, true));
    ASSERT_TRUE(o.reader.loadRIP());
    READING_EXPECT_THROW_MESSAGE(o.reader.lastPartitionFromHeaderFooterOffset(), Exceptions::InvalidFormat,
                                 "Footer not found where indicated in header partition");
    // footerPartition answers none at once, without going on to the RIP...
    EXPECT_EQ(nullptr, o.reader.footerPartition());
    // ... lastPartition goes on with it.
    Partition* last = o.reader.lastPartition();
    ASSERT_TRUE(isFooter(last));
    EXPECT_EQ(last, o.reader.footerPartition());

    // A FooterPartition beyond the end of the file names nothing.
    parts[0].footerPartition = 1u << 30;
    Opened beyond(build(parts, false));
    EXPECT_EQ(nullptr, beyond.reader.lastPartitionFromHeaderFooterOffset());
    EXPECT_TRUE(isFooter(beyond.reader.footerPartition()));
}

TEST(Reader2, ARipWhoseLastEntryIsACachedBodyIsRefused)
{
    Layout layout = build(fourPartitions(), false);
    layout.bytes = join(layout.bytes, rip({{0, 0}, {1, layout.offsets[1]}}));
    Opened o(layout);
    ASSERT_TRUE(o.reader.loadRIP());
    // Not cached yet: whatever stands there is the answer.
    Partition* body = o.reader.lastPartitionFromRIP();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(layout.offsets[1], body->partitionAbsoluteOffset());
    READING_EXPECT_THROW_MESSAGE(
        o.reader.lastPartitionFromRIP(), Exceptions::InvalidFormat,
        "partition -> partitionPack ().partitionKind () == PartitionPack::FOOTER_PARTITION: Last Partition indicated "
        "by RIP is not a Footer Partition");
}

TEST(Reader2, ARipIsRebuiltFromTheFooterBehindARunIn)
{
    Opened o(build(fourPartitions(), false, Bytes(1000, 0)));
    ASSERT_NE(nullptr, o.reader.headerPartition());
    EXPECT_TRUE(o.reader.loadRipFromFooter());
    Packs::RandomIndexPack const& rip = *o.reader.rip();
    std::vector<std::pair<unsigned long long, unsigned int>> entries(rip.offsetIndexedBegin(), rip.offsetIndexedEnd());
    ASSERT_EQ(4u, entries.size());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(o.layout.offsets[i] - 1000, entries[i].first);
    EXPECT_EQ(1u, entries[1].second);
    Partition* footer = o.reader.lastPartitionFromRIP();
    ASSERT_TRUE(isFooter(footer));
    EXPECT_EQ(o.layout.offsets[3], footer->partitionAbsoluteOffset());

    // With a RIP in the file, that one is loaded.
    Opened withRip(build(fourPartitions(), true));
    EXPECT_TRUE(withRip.reader.loadRipFromFooter());
    EXPECT_EQ(4u, withRip.reader.rip()->size());

    // Without a footer there is nothing to rebuild from.
    Opened none(build(endingInABody(100), false, Bytes(), false));
    EXPECT_FALSE(none.reader.loadRipFromFooter());
}

TEST(Reader2, PartitionAtOffsetReadsOnceAndFindsNothingElsewhere)
{
    Opened o(build(fourPartitions(), false, Bytes(1000, 0)));
    ASSERT_NE(nullptr, o.reader.headerPartition());
    Partition* index = o.reader.partitionAtOffset(o.layout.offsets[2] - 1000);
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(o.layout.offsets[2], index->partitionAbsoluteOffset());
    unsigned long long const reads = o.source.reads;
    EXPECT_EQ(index, o.reader.partitionAtOffset(o.layout.offsets[2] - 1000));
    EXPECT_EQ(reads, o.source.reads);
    // Inside the body's essence no pack starts, and none may be skipped to.
    EXPECT_EQ(nullptr, o.reader.partitionAtOffset(o.layout.offsets[1] - 1000 + PACK_SIZE + 30));
}

TEST(Reader2, LastPartitionOfARangeSearchesTheTailAgainOnEveryCall)
{
    Layout layout = build(endingInABody(100), false, Bytes(), false);
    Opened o(layout);
    Partition* last = o.reader.lastPartition(1u << 20);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(layout.offsets[1], last->partitionAbsoluteOffset());
    // A tail that holds no pack.
    EXPECT_EQ(nullptr, o.reader.lastPartition(500));
    EXPECT_EQ(last, o.reader.lastPartition(layout.bytes.size() - layout.offsets[1]));
}

TEST(Reader2, TheTailSearchStopsAtTheFirstReadThatFindsNothing)
{
    // A KLV whose length field has more than 9 bytes stops the tail search
    // where it stands; it must not be tried again and again.
    Layout layout = build(endingInABody(100), false, Bytes(), false);
    Bytes damaged = join(layout.bytes, join(essence(40), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 01 8c")));
    damaged = join(damaged, Bytes(20, 0));
    CountingSource source(damaged);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    Partition* last = reader.lastPartition(damaged.size());
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(layout.offsets[1], last->partitionAbsoluteOffset());
}

TEST(Reader2, TheBackwardSearchReadsOnlyTheTailOfALongFile)
{
    // A body of 3 MiB of essence in one element and no footer: the search
    // looks at the last MiB only, then walks forward over KLV lengths.
    Layout const layout = build(endingInABody(3u << 20), false, Bytes(), false);
    {
        Opened o(layout);
        Partition* last = o.reader.lastPartition();
        ASSERT_NE(nullptr, last);
        EXPECT_EQ(layout.offsets[1], last->partitionAbsoluteOffset());
        EXPECT_LT(o.source.bytesRead, (1u << 20) + 65536);
    }
    {
        Opened o(layout);
        EXPECT_EQ(nullptr, o.reader.footerPartition());
        EXPECT_LT(o.source.bytesRead, (1u << 20) + 65536);
    }

    // A footer followed by a fill item of 2 MiB, named by nothing.
    std::vector<PartitionShape> parts = fourPartitions();
    parts[3].body = fill(2u << 20);
    Opened o(build(parts, false, Bytes(), false));
    Partition* footer = o.reader.footerPartition();
    ASSERT_TRUE(isFooter(footer));
    EXPECT_EQ(o.layout.offsets[3], footer->partitionAbsoluteOffset());
    EXPECT_LT(o.source.bytesRead, (1u << 20) + 65536);
}

TEST(Reader2, ALongFileEndsInTheSamePartitionAsAShortOneOfTheSameChain)
{
    // The last body names a PreviousPartition beyond the body before it. A
    // short file is searched from the end and never judges that chain; a
    // long one, whose tail holds no pack, must not fail on it either.
    for (std::size_t lastEssence : {std::size_t(200), std::size_t(2u << 20)})
    {
        SCOPED_TRACE(lastEssence);
        std::vector<PartitionShape> parts = fourPartitions();
        parts.resize(3);
        parts[2].bodySID = 1;
        parts[2].body = essence(lastEssence);
        parts[2].previousPartition = 999999;
        Opened o(build(parts, false, Bytes(), false));
        Partition* last = o.reader.lastPartition();
        ASSERT_NE(nullptr, last);
        EXPECT_EQ(o.layout.offsets[2], last->partitionAbsoluteOffset());
        EXPECT_EQ(nullptr, o.reader.footerPartition());
    }
}

TEST(Reader2, BackwardFirstPartitionWithFinalMetadata)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts[0].status = 1;
    parts[3].metadata = join(primer(), darkSet(3));
    for (int footerStatus : {4, 1})
    {
        SCOPED_TRACE(footerStatus);
        parts[3].status = footerStatus;
        Opened o(build(parts, false));
        Partition* found = o.reader.backwardFirstPartitionWithFinalMetadata();
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(o.layout.offsets[3], found->partitionAbsoluteOffset());
    }
    // A closed header with metadata is taken at once.
    Opened closed(build(fourPartitions(), false));
    EXPECT_EQ(closed.reader.headerPartition(), closed.reader.backwardFirstPartitionWithFinalMetadata());
    // Without metadata anywhere but an open header, the header.
    parts[3].metadata.clear();
    Opened open(build(parts, false));
    EXPECT_EQ(open.reader.headerPartition(), open.reader.backwardFirstPartitionWithFinalMetadata());
}

TEST(Reader2, AFooterFollowedByPaddingIsFoundWhereTheHeaderNamesIt)
{
    // Bytes after a pack that start no key are no reason to refuse the pack:
    // its metadata simply starts right after it.
    Layout layout = build(fourPartitions(), false);
    layout.bytes = join(layout.bytes, Bytes(100, 0));
    Opened o(layout);
    Partition* footer = o.reader.footerPartition();
    ASSERT_TRUE(isFooter(footer));
    EXPECT_EQ(layout.offsets[3] + PACK_SIZE, footer->metadataAbsoluteOffset());
}
