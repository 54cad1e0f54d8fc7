// The four index-table search strategies over small files built byte by
// byte: which partitions each reads, and when.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Seeking/IndexTableCompleteCache.h>
#include <Kavrel/MXFIO/Seeking/IndexTableFullFileParseProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTableNullProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTablePositionEstimateProvider.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>

#include <gtest/gtest.h>

#include "SeekingFixtures.h"

using namespace Kavrel;
using SeekingFixtures::Segment;
using namespace ReadingFixtures;

namespace
{

// Fixes the size at 1000 bytes per edit unit and sets the instance byte, so that several segments
// built for one file can be told apart.
Segment cbe(long long start, long long duration, unsigned char instance)
{
    Segment s = Segment::cbe(start, duration, 1000);
    s.instance = instance;
    return s;
}

/// A header, then one partition per range (indexing it with IndexSID 2 and
/// carrying a body of BodySID 1 with one 1000-byte element per edit unit up
/// to 10), then a footer that may index a range of its own.
std::vector<PartitionShape> rangedFile(std::vector<std::pair<long long, long long>> const& ranges,
                                      std::optional<std::pair<long long, long long>> footerRange,
                                      bool headerIndexesFirst = false)
{
    std::vector<PartitionShape> parts;
    PartitionShape header;
    header.kind = HEADER;
    parts.push_back(header);
    unsigned long long bodyOffset = 0;
    // Range i gets instance byte i + 1 and the footer gets 0x77 (119), so the segments of one file
    // stay distinct as long as it has fewer than 119 ranges.
    unsigned char instance = 1;
    for (std::size_t i = 0; i < ranges.size(); ++i)
    {
        // With headerIndexesFirst the first range goes into the header and no partition is added
        // for it, so range i sits in parts[i]; otherwise it sits in parts[i + 1]. The reference is
        // taken after the push_back and used only within this pass, because the next push_back may
        // move the elements.
        PartitionShape& target = (i == 0 && headerIndexesFirst) ? parts[0] : (parts.push_back(PartitionShape()), parts.back());
        target.indexSID = 2;
        target.index = cbe(ranges[i].first, ranges[i].second, instance++).bytes();
        target.bodySID = 1;
        target.bodyOffset = bodyOffset;
        target.body = essence(1000);
        // The offset grows by the size of the body, whatever the duration of the index range: the
        // three bodies of three ranges start at 0, 1000 and 2000.
        bodyOffset += 1000;
    }
    PartitionShape footer;
    footer.kind = FOOTER;
    // Without a range the footer keeps its default index fields, so the index then lies wholly in
    // the partitions before it.
    if (footerRange)
    {
        footer.indexSID = 2;
        footer.index = cbe(footerRange->first, footerRange->second, 0x77).bytes();
    }
    parts.push_back(footer);
    return parts;
}

// The downcast is unchecked, so this may be given only caches made by newCache, whose object is an
// IndexTableCompleteCache.
unsigned long long cached(Templates::SharedPtr<MXFIO::IndexTableCache> const& cache)
{
    return static_cast<MXFIO::IndexTableCompleteCache&>(*cache).size();
}

// 2 and 1 are the IndexSID and BodySID that rangedFile writes. Every test takes its own empty
// cache, so the counts start at 0.
Templates::SharedPtr<MXFIO::IndexTableCache> newCache()
{
    return Templates::SharedPtr<MXFIO::IndexTableCache>(new MXFIO::IndexTableCompleteCache(2, 1));
}

TEST(IndexTableParseOnRequestProvider, ReadsForwardOnlyAsFarAsTheEditUnit)
{
    // The first of the six ranges is in the header, so the five partitions after it hold 100 to
    // 599 and the footer indexes nothing.
    OpenedWith<MXFIO::Reader> f(
        build(rangedFile({{0, 100}, {100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}}, std::nullopt, true),
              false));
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::IndexTableParseOnRequestProvider provider(cache, f.reader, 2);
    ASSERT_NE(nullptr, provider.indexSegment(10).get());
    EXPECT_EQ(1u, cached(cache));
    // 450 lies in the fifth range, 400 to 499. Reading on from the header adds four segments to
    // the one already cached, which makes 5; a count of 6 would mean that the range from 500 had
    // been read too early.
    MXFIO::SharedIndexSegment s = provider.indexSegment(450);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(400, s->indexStartPosition().value());
    EXPECT_EQ(5u, cached(cache));
    // The counter is taken after both searches, so the equality below shows that edit unit 20
    // comes from the cache although the reading has moved far past it.
    unsigned long long const reads = f.source.reads;
    EXPECT_EQ(0, provider.indexSegment(20)->indexStartPosition().value());
    EXPECT_EQ(reads, f.source.reads);
}

TEST(IndexTableParseOnRequestProvider, OnceExhaustedMissesDoNotTouchTheFile)
{
    OpenedWith<MXFIO::Reader> f(build(rangedFile({{0, 100}, {100, 100}}, std::nullopt), false));
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::IndexTableParseOnRequestProvider provider(cache, f.reader, 2);
    // The ranges end at 199, so the search for 1000 runs through the whole file. It caches both
    // segments on the way and still finds no answer.
    EXPECT_EQ(nullptr, provider.indexSegment(1000).get());
    EXPECT_EQ(2u, cached(cache));
    unsigned long long const reads = f.source.reads;
    // One miss lies above the indexed range and one below it. With every partition already
    // visited, neither may cause another read.
    EXPECT_EQ(nullptr, provider.indexSegment(2000).get());
    EXPECT_EQ(nullptr, provider.indexSegment(-5).get());
    EXPECT_EQ(reads, f.source.reads);
    // Being exhausted stops only the reading: 150 is still answered by the cached segment that
    // starts at 100.
    EXPECT_NE(nullptr, provider.indexSegment(150).get());
}

// A segment of duration 0 holds whatever reaches it from its start on, but
// nothing before it: read from a partition, it is not the answer for an
// earlier edit unit.
TEST(IndexTableParseOnRequestProvider, ASegmentOfDurationZeroDoesNotHoldEarlierEditUnits)
{
    OpenedWith<MXFIO::Reader> f(build(rangedFile({{100, 0}}, std::nullopt, true), false));
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::IndexTableParseOnRequestProvider provider(cache, f.reader, 2);
    EXPECT_EQ(nullptr, provider.indexSegment(50).get());
    // The count of 1 shows that the partition was read and its segment kept. The null for 50
    // therefore comes from comparing it with the start, 100, and the later query for 150 can use
    // the same segment.
    EXPECT_EQ(1u, cached(cache));
    MXFIO::SharedIndexSegment s = provider.indexSegment(150);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(100, s->indexStartPosition().value());
}

TEST(IndexTablePositionEstimateProvider, AFooterIndexingFromZeroHoldsTheWholeIndex)
{
    OpenedWith<MXFIO::Reader2> f(build(rangedFile({{0, 100}, {100, 100}}, std::make_pair(0LL, 200LL)), true));
    // The RIP has to be loaded before the provider is built, since its constructor refuses to work
    // without one.
    ASSERT_TRUE(f.reader.loadRIP());
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    // The last arguments are the start and duration of the footer's segment, here 0 and 200, and
    // the footer partition. With a start of 0 the average is simply the footer's duration, 200.
    MXFIO::IndexTablePositionEstimateProvider provider(cache, f.reader, 2, 1, 0, 200, f.reader.footerPartition());
    EXPECT_EQ(200u, provider.averageIndexDuration());
    unsigned long long const reads = f.source.reads;
    // 50 lies inside the footer's range, yet the answer is null: nothing has put that segment into
    // the cache, and the provider does not read it from the file. A footer that starts at 0 leaves
    // no earlier partition to search.
    EXPECT_EQ(nullptr, provider.indexSegment(50).get());
    EXPECT_EQ(nullptr, provider.indexSegment(500).get());
    EXPECT_EQ(reads, f.source.reads);
}

// Header, four ranges and footer make six partitions but seven records, as the footer fills the
// last two. The footer's start of 400 divided by 7 - 2 = 5 gives the average of 80 edit units.
TEST(IndexTablePositionEstimateProvider, NarrowsFromTheAverageToThePartitionThatIndexesTheEditUnit)
{
    OpenedWith<MXFIO::Reader2> f(
        build(rangedFile({{0, 100}, {100, 100}, {200, 100}, {300, 100}}, std::make_pair(400LL, 100LL)), true));
    ASSERT_TRUE(f.reader.loadRIP());
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::Partition* footer = f.reader.footerPartition();
    MXFIO::IndexTablePositionEstimateProvider provider(cache, f.reader, 2, 1, 400, 100, footer);
    auto const& records = provider.partitionInfos();
    ASSERT_EQ(7u, records.size());
    EXPECT_EQ(80u, provider.averageIndexDuration());
    EXPECT_EQ(footer, records[5]->partition);
    EXPECT_EQ(footer, records[6]->partition);
    MXFIO::SharedIndexSegment s = provider.indexSegment(350);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(300, s->indexStartPosition().value());
    // A record takes over the start and duration of the segment read from its partition, so later
    // searches can use them as bounds.
    EXPECT_EQ(300, records[4]->indexStartPosition);
    EXPECT_EQ(100, records[4]->indexDuration);
    // Records 0 to 3 have no partition yet, which shows that the search for 350 stopped at record
    // 4 and did not go on towards the header.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, records[i]->partition) << i;
    // 50 predicts record 1, which holds it.
    EXPECT_EQ(0, provider.indexSegment(50)->indexStartPosition().value());
    EXPECT_EQ(nullptr, records[2]->partition);
    // -1 lies before the index and 700 beyond the footer's last edit unit, 499. Both give null,
    // not an exception.
    EXPECT_EQ(nullptr, provider.indexSegment(-1).get());
    EXPECT_EQ(nullptr, provider.indexSegment(700).get());
}

TEST(IndexTablePositionEstimateProvider, StepsOverAPartitionOfAnotherContainer)
{
    std::vector<PartitionShape> parts = rangedFile({{0, 100}, {100, 100}, {200, 100}, {300, 100}}, std::make_pair(400LL, 100LL));
    // Record 3 (the third range) becomes a partition of another container.
    parts[3].indexSID = 4;
    parts[3].bodySID = 3;
    // The other container's segment claims 0 to 99. Taken for part of IndexSID 2, it would give
    // the search a false bound.
    parts[3].index = Segment::cbe(0, 100, 1000).bytes();
    OpenedWith<MXFIO::Reader2> f(build(parts, true));
    ASSERT_TRUE(f.reader.loadRIP());
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::IndexTablePositionEstimateProvider provider(cache, f.reader, 2, 1, 400, 100, f.reader.footerPartition());
    // 190 predicts record 3: another container's, stepped over to record 4
    // (300 onwards), then narrowed down to record 2.
    MXFIO::SharedIndexSegment s = provider.indexSegment(190);
    // Record 2 holds 100 to 199 and so answers 190. Record 1 stays unread because the search ends
    // there.
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(100, s->indexStartPosition().value());
    EXPECT_EQ(nullptr, provider.partitionInfos()[1]->partition);
    // 250 belonged to the third range, whose partition now serves the other container, so no
    // segment of IndexSID 2 holds it.
    EXPECT_EQ(nullptr, provider.indexSegment(250).get());
}

TEST(IndexTablePositionEstimateProvider, RefusesWhatItCannotEstimate)
{
    // This file is built without a RIP and none is loaded, so the check on the RIP pointer fails
    // before anything is estimated.
    OpenedWith<MXFIO::Reader2> noRIP(build(rangedFile({{0, 100}}, std::make_pair(100LL, 100LL)), false));
    READING_EXPECT_THROW_MESSAGE(MXFIO::IndexTablePositionEstimateProvider(newCache(), noRIP.reader, 2, 1, 100, 100,
                                                                           noRIP.reader.footerPartition()),
                                 Exceptions::Assertion, "px_ != 0");
    OpenedWith<MXFIO::Reader2> f(build(rangedFile({{0, 100}}, std::make_pair(100LL, 100LL)), true));
    ASSERT_TRUE(f.reader.loadRIP());
    // The RIP is loaded this time, so the constructor gets as far as the check on the footer.
    READING_EXPECT_THROW_MESSAGE(MXFIO::IndexTablePositionEstimateProvider(newCache(), f.reader, 2, 1, 100, 100, nullptr),
                                 Exceptions::Assertion, "footerInfo != 0 && footerInfo -> partition != 0");
    // With a start of 0 the average is the duration, and that is 0 as well. A zero average is
    // refused because no record can be predicted from it.
    READING_EXPECT_THROW_MESSAGE(MXFIO::IndexTablePositionEstimateProvider(newCache(), f.reader, 2, 1, 0, 0,
                                                                           f.reader.footerPartition()),
                                 Exceptions::Assertion, "averageIndexDuration_ > 0");
}

TEST(IndexTableFullFileParseProvider, ReadsEveryIndexPartitionOnceAndNeverAgain)
{
    OpenedWith<MXFIO::Reader2> f(
        build(rangedFile({{0, 100}, {100, 100}, {200, 100}}, std::make_pair(300LL, 100LL)), true));
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    // The constructor does all the reading: three ranges and the footer's own give four segments
    // before the first query.
    MXFIO::IndexTableFullFileParseProvider provider(cache, f.reader, 2);
    EXPECT_EQ(4u, cached(cache));
    unsigned long long const reads = f.source.reads;
    // 399 is the last edit unit of the footer's range and 400 the first one past it, so the two
    // queries pin the end as exclusive.
    EXPECT_EQ(300, provider.indexSegment(399)->indexStartPosition().value());
    EXPECT_EQ(nullptr, provider.indexSegment(400).get());
    EXPECT_EQ(reads, f.source.reads);

    // A plain Reader without a RIP must give the same result by going through the partitions from
    // the header on. The footer indexes nothing here, so two segments are found.
    OpenedWith<MXFIO::Reader> plain(build(rangedFile({{0, 100}, {100, 100}}, std::nullopt), false));
    Templates::SharedPtr<MXFIO::IndexTableCache> forward = newCache();
    MXFIO::IndexTableFullFileParseProvider fromHeader(forward, plain.reader, 2);
    EXPECT_EQ(2u, cached(forward));
}

TEST(IndexTableFullFileParseProvider, IndexSIDZeroReadsNothing)
{
    OpenedWith<MXFIO::Reader> f(build(rangedFile({{0, 100}}, std::nullopt), false));
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::IndexTableFullFileParseProvider provider(cache, f.reader, 0);
    // The count is compared with 0 and not with an earlier reading, so neither opening the file
    // nor building the provider may read from the source.
    EXPECT_EQ(0u, f.source.reads);
    EXPECT_EQ(nullptr, provider.indexSegment(0).get());
}

TEST(IndexTableNullProvider, AnswersFromTheCacheOnly)
{
    Templates::SharedPtr<MXFIO::IndexTableCache> cache = newCache();
    MXFIO::IndexTableNullProvider provider(cache, 2);
    EXPECT_EQ(nullptr, provider.indexSegment(0).get());
    // The provider shares the cache with the test, so a segment added after construction is found
    // by the next query. It spans 0 to 9, which leaves 10 without an answer.
    cache->cache(Segment::cbe(0, 10, 1000).read());
    EXPECT_NE(nullptr, provider.indexSegment(0).get());
    EXPECT_EQ(nullptr, provider.indexSegment(10).get());
}

} // namespace
