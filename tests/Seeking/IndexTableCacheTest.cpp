// The index-table cache: insert and lookup rules, and the reading of one
// partition's segments into it.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Seeking/IndexTableCompleteCache.h>
#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "SeekingFixtures.h"

using namespace Kavrel;
using SeekingFixtures::Segment;
using namespace ReadingFixtures;

namespace
{

// Tests the cache of index table segments, the reading of one partition's segments into it, and
// the provider that asks the cache before it searches. Segments come from the fixtures in parsed
// form, or as bytes placed in a small file for the loading tests. Lookups go by start position and
// duration: among the segments starting at or before the edit unit, the greatest start is examined
// first, and for equal starts the one inserted last. Most checks compare pointers, so they prove
// which stored object was returned, not just an equal one.
MXFIO::SharedIndexSegment cbe(long long start, long long duration, unsigned char instance = 0x11)
{
    Segment s = Segment::cbe(start, duration, 1000);
    s.instance = instance;
    return s.read();
}

TEST(IndexTableCache, EmptyCacheAnswersNull)
{
    // The arguments are the IndexSID, 2, and then the BodySID, 1; segments that name other values
    // are refused.
    MXFIO::IndexTableCompleteCache cache(2, 1);
    EXPECT_EQ(nullptr, cache.indexSegment(0).get());
    EXPECT_EQ(nullptr, cache.lastAvailableSegment().get());
    // Caching a null segment is accepted and stores nothing.
    cache.cache(MXFIO::SharedIndexSegment());
    EXPECT_EQ(0u, cache.size());
}

TEST(IndexTableCache, SameStartAndDurationIsKeptOnceAnotherDurationIsExaminedFirst)
{
    MXFIO::IndexTableCompleteCache cache(2, 1);
    MXFIO::SharedIndexSegment first = cbe(0, 100);
    cache.cache(first);
    // The instance byte makes this a different segment, yet start and duration decide what counts
    // as a duplicate, so the first object stays.
    cache.cache(cbe(0, 100, 0x22));
    EXPECT_EQ(1u, cache.size());
    EXPECT_EQ(first.get(), cache.indexSegment(50).get());
    MXFIO::SharedIndexSegment longer = cbe(0, 200, 0x33);
    cache.cache(longer);
    EXPECT_EQ(2u, cache.size());
    // Both segments hold 50 and both start at 0; the one inserted later wins. Edit unit 150 lies
    // in the longer one alone.
    EXPECT_EQ(longer.get(), cache.indexSegment(50).get());
    EXPECT_EQ(longer.get(), cache.indexSegment(150).get());
    EXPECT_EQ(longer.get(), cache.lastAvailableSegment().get());
}

TEST(IndexTableCache, DurationZeroCoversWhatReachesIt)
{
    MXFIO::IndexTableCompleteCache cache(2, 1);
    MXFIO::SharedIndexSegment a = cbe(0, 100);
    MXFIO::SharedIndexSegment b = cbe(100, 0);
    // The later segment goes in first, so the answers below cannot depend on insertion in order of
    // start.
    cache.cache(b);
    cache.cache(a);
    EXPECT_EQ(a.get(), cache.indexSegment(50).get());
    // Duration 0 means no known end, so every edit unit from 100 on belongs to this segment, 500
    // included.
    EXPECT_EQ(b.get(), cache.indexSegment(500).get());
    // The last available segment is the one with the greatest start, not the one cached last,
    // which was the segment at 0.
    EXPECT_EQ(b.get(), cache.lastAvailableSegment().get());
}

// A segment that starts after the edit unit cannot hold it, whatever its
// duration: edit unit 5 is outside both.
TEST(IndexTableCache, NeverAnswersWithASegmentStartingAfterTheEditUnit)
{
    MXFIO::IndexTableCompleteCache zero(2, 1);
    zero.cache(cbe(10, 0));
    EXPECT_EQ(nullptr, zero.indexSegment(5).get());
    EXPECT_NE(nullptr, zero.indexSegment(10).get());
    MXFIO::IndexTableCompleteCache twenty(2, 1);
    twenty.cache(cbe(10, 20));
    EXPECT_EQ(nullptr, twenty.indexSegment(5).get());
    // Start 10 and duration 20 cover 10..29: the end is exclusive, so 30 is outside.
    EXPECT_EQ(nullptr, twenty.indexSegment(30).get());
    EXPECT_NE(nullptr, twenty.indexSegment(29).get());
    EXPECT_EQ(nullptr, twenty.indexSegment(-1).get());
}

TEST(IndexTableCache, WalksBackOverSegmentsThatDoNotReach)
{
    MXFIO::IndexTableCompleteCache cache(2, 1);
    MXFIO::SharedIndexSegment wide = cbe(0, 1000);
    cache.cache(wide);
    // Adds 49 short segments at 10, 20 and so on up to 490, each covering five edit units and
    // leaving a gap of five before the next.
    for (int i = 1; i < 50; ++i)
        cache.cache(cbe(i * 10, 5, static_cast<unsigned char>(i)));
    // The nearest start is 490, but that segment ends at 494. None of the short ones before it
    // reaches 497 either, so the search must go all the way back to the wide one.
    EXPECT_EQ(wide.get(), cache.indexSegment(497).get());
    EXPECT_NE(wide.get(), cache.indexSegment(492).get());
    EXPECT_EQ(490, cache.indexSegment(492)->indexStartPosition().value());
    EXPECT_EQ(nullptr, cache.indexSegment(1000).get());
}

/// The lookup as a walk: back from the last inserted of the greatest start
/// not above the edit unit, to the first that holds it or has no duration.
MXFIO::SharedIndexSegment walked(std::vector<MXFIO::SharedIndexSegment> const& stored, long long editUnit)
{
    std::vector<MXFIO::SharedIndexSegment> ordered(stored);
    // The sort must be stable: segments with equal starts keep their insertion order, so the
    // backward loop meets the last inserted first, as the cache does.
    std::stable_sort(ordered.begin(), ordered.end(), [](auto const& a, auto const& b) {
        return a->indexStartPosition().value() < b->indexStartPosition().value();
    });
    for (std::size_t i = ordered.size(); i-- > 0;)
    {
        long long const start = ordered[i]->indexStartPosition().value();
        long long const duration = ordered[i]->indexDuration().value();
        if (start > editUnit)
            continue;
        // editUnit - start fits: start <= editUnit.
        if (duration <= 0 || static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(start) <
                                 static_cast<unsigned long long>(duration))
            return ordered[i];
    }
    return MXFIO::SharedIndexSegment();
}

TEST(IndexTableCache, TheLookupAnswersAsTheWalkBackDoes)
{
    // The fixed seed repeats the same rounds on every run, so a reported round and unit can be
    // reproduced.
    std::mt19937 random(30);
    for (int round = 0; round < 200; ++round)
    {
        MXFIO::IndexTableCompleteCache cache(2, 1);
        std::vector<MXFIO::SharedIndexSegment> stored;
        int const count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
        {
            long long const start = static_cast<long long>(random() % 40);
            // Gives durations from -2 to 9, so open-ended segments occur often. The cast comes
            // before the subtraction to keep the result signed.
            long long const duration = static_cast<long long>(random() % 12) - 2;
            MXFIO::SharedIndexSegment s = cbe(start, duration, static_cast<unsigned char>(i));
            // The cache keeps the first of two segments with equal start and duration. The
            // reference list must drop the later one too, or it would return an object the cache
            // never stored and the pointers would differ.
            bool twin = false;
            for (auto const& t : stored)
                twin = twin || (t->indexStartPosition().value() == start && t->indexDuration().value() == duration);
            cache.cache(s);
            if (!twin)
                stored.push_back(s);
        }
        // Starts lie in 0..39 and the longest duration is 9, so bounded segments end by 47. The
        // range tests units before every start and beyond every bounded end.
        for (long long e = -2; e < 56; ++e)
            ASSERT_EQ(walked(stored, e).get(), cache.indexSegment(e).get()) << "round " << round << " unit " << e;
    }
    // At the top of the range: no duration, and a range reaching past it.
    MXFIO::IndexTableCompleteCache top(2, 1);
    MXFIO::SharedIndexSegment open = cbe(10, 0);
    top.cache(open);
    EXPECT_EQ(open.get(), top.indexSegment(LLONG_MAX).get());
    // Start plus duration would pass LLONG_MAX. The distance from the start to LLONG_MAX is 5,
    // less than 10, so the segment holds that unit.
    MXFIO::SharedIndexSegment last = cbe(LLONG_MAX - 5, 10, 0x22);
    top.cache(last);
    EXPECT_EQ(last.get(), top.indexSegment(LLONG_MAX).get());
    // Same start as the previous segment but inserted later, so it is examined first. It covers up
    // to LLONG_MAX - 1; for LLONG_MAX the distance 5 is not below 5, and the lookup falls back to
    // the previous segment.
    MXFIO::SharedIndexSegment exact = cbe(LLONG_MAX - 5, 5, 0x33);
    top.cache(exact);
    EXPECT_EQ(exact.get(), top.indexSegment(LLONG_MAX - 1).get());
    EXPECT_EQ(last.get(), top.indexSegment(LLONG_MAX).get());
}

TEST(IndexTableCache, RefusesSegmentsOfAnotherContainer)
{
    MXFIO::IndexTableCompleteCache cache(2, 1);
    Segment otherBody = Segment::cbe(0, 10, 1000);
    otherBody.bodySID = 3;
    READING_EXPECT_THROW_MESSAGE(cache.cache(otherBody.read()), Exceptions::InvalidID,
                                 "Trying to cache an IndexTableSegment with different bodySID");
    Segment otherIndex = Segment::cbe(0, 10, 1000);
    otherIndex.indexSID = 4u;
    READING_EXPECT_THROW_MESSAGE(cache.cache(otherIndex.read()), Exceptions::InvalidID,
                                 "Trying to cache an IndexTableSegment with different indexSID");
    // Both refusals come before anything is stored, so a failed call leaves the cache as it was.
    EXPECT_EQ(0u, cache.size());
    Segment noIndexSID = Segment::cbe(0, 10, 1000);
    // A segment that carries no IndexSID has nothing to contradict the cache's own, and is
    // accepted.
    noIndexSID.indexSID.reset();
    cache.cache(noIndexSID.read());
    EXPECT_EQ(1u, cache.size());
}

TEST(IndexTableCache, Usefulness)
{
    EXPECT_FALSE(MXFIO::isSegmentUseful(nullptr));
    // The temporary shared pointer lives until the end of the full expression, so the raw pointer
    // stays valid during the call.
    EXPECT_TRUE(MXFIO::isSegmentUseful(Segment::cbe(0, 0, 1).read().get()));
    // A segment is useful if it can locate an edit unit: by a byte count other than zero or by at
    // least one index entry. This one has neither, like the empty array and the bare segment
    // below.
    EXPECT_FALSE(MXFIO::isSegmentUseful(Segment::cbe(0, 0, 0).read().get()));
    EXPECT_TRUE(MXFIO::isSegmentUseful(Segment::vbe(0, {0}).read().get()));
    EXPECT_FALSE(MXFIO::isSegmentUseful(Segment::vbe(0, {}).read().get()));
    Segment bare;
    EXPECT_FALSE(MXFIO::isSegmentUseful(bare.read().get()));
}

/// Header, a partition of index segments, footer.
Layout indexedFile(Bytes const& index, unsigned int indexSID = 2)
{
    std::vector<PartitionShape> parts(3);
    parts[0].kind = HEADER;
    // This is the IndexSID in the partition pack. It is set apart from the one inside the
    // segments, so a test can make the two differ.
    parts[1].indexSID = indexSID;
    parts[1].index = index;
    parts[2].kind = FOOTER;
    return build(parts, false);
}

class NullStrategy : public MXFIO::IndexTableProviderBase
{
public:
    using MXFIO::IndexTableProviderBase::IndexTableProviderBase;
    using MXFIO::IndexTableProviderBase::loadPartitionSegments;
    // Counts the searches, which shows whether an answer came from the cache or went past it.
    int misses = 0;

protected:
    // Finds nothing on purpose: any segment the provider returns must therefore have come from the
    // cache.
    MXFIO::SharedIndexSegment lookForSegment(long long) override
    {
        ++misses;
        return MXFIO::SharedIndexSegment();
    }
};

TEST(IndexTableCache, PartitionSegmentsInPartitionOrderUselessOnesDropped)
{
    Segment second = Segment::vbe(10, {0, 100});
    second.instance = 0x22;
    // Of the four segments, the first has byte count 0 and the third has no entries; both are
    // dropped. The other two, starting at 0 and 10, are returned in file order and cached.
    OpenedWith<MXFIO::Reader> f(indexedFile(SeekingFixtures::segments(
        {Segment::cbe(0, 10, 0), Segment::cbe(0, 10, 1000), Segment::vbe(5, {}), second})));
    MXFIO::Partition* p = f.reader.nextPartition(f.reader.headerPartition());
    MXFIO::IndexTableCompleteCache cache(2, 1);
    std::vector<MXFIO::SharedIndexSegment> got = MXFIO::loadPartitionSegments(p, 2, cache);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(0, got[0]->indexStartPosition().value());
    EXPECT_EQ(10, got[1]->indexStartPosition().value());
    EXPECT_EQ(2u, cache.size());
}

TEST(IndexTableCache, NothingFromAPartitionOfAnotherIndexSIDOrOfUselessSegments)
{
    // The partition pack says IndexSID 7 while 2 is asked for, so its otherwise useful segment is
    // not read.
    OpenedWith<MXFIO::Reader> other(indexedFile(Segment::cbe(0, 10, 1000).bytes(), 7));
    MXFIO::IndexTableCompleteCache cache(2, 1);
    EXPECT_TRUE(MXFIO::loadPartitionSegments(other.reader.nextPartition(other.reader.headerPartition()), 2, cache)
                    .empty());
    // A null partition gives an empty result rather than an error.
    EXPECT_TRUE(MXFIO::loadPartitionSegments(nullptr, 2, cache).empty());
    OpenedWith<MXFIO::Reader> useless(
        indexedFile(SeekingFixtures::segments({Segment::cbe(0, 10, 0), Segment::vbe(0, {})})));
    EXPECT_TRUE(
        MXFIO::loadPartitionSegments(useless.reader.nextPartition(useless.reader.headerPartition()), 2, cache)
            .empty());
    EXPECT_EQ(0u, cache.size());
}

TEST(IndexTableCache, ADamagedSegmentEndsTheReadingWithWhatWasRead)
{
    // The second segment's IndexSID item claims more bytes than the set has.
    Bytes broken = Segment::cbe(0, 10, 1000).bytes();
    // Only this second segment is altered; the one named broken stays intact and is the one
    // expected in the result.
    Bytes damaged = Segment::cbe(10, 10, 1000).bytes();
    damaged[damaged.size() - 9] = 0x40;
    OpenedWith<MXFIO::Reader> f(indexedFile(join(broken, damaged)));
    MXFIO::IndexTableCompleteCache cache(2, 1);
    std::vector<MXFIO::SharedIndexSegment> got =
        MXFIO::loadPartitionSegments(f.reader.nextPartition(f.reader.headerPartition()), 2, cache);
    // The damage raises no error to the caller: the segment read before it is returned and stays
    // in the cache.
    EXPECT_EQ(1u, got.size());
    EXPECT_EQ(1u, cache.size());
}

TEST(IndexTableCache, IndexOverlappingTheBodyIsAFormatErrorRaisedAgain)
{
    std::vector<PartitionShape> parts(3);
    parts[0].kind = HEADER;
    parts[1].indexSID = 2;
    parts[1].bodySID = 1;
    parts[1].index = Segment::cbe(0, 10, 1000).bytes();
    // Declares 10 bytes fewer than the segment takes, so the body is expected to start before the
    // segment ends.
    parts[1].indexByteCount = parts[1].index.size() - 10;
    parts[1].body = essence(200);
    parts[2].kind = FOOTER;
    OpenedWith<MXFIO::Reader> f(build(parts, false));
    MXFIO::IndexTableCompleteCache cache(2, 1);
    MXFIO::Partition* p = f.reader.nextPartition(f.reader.headerPartition());
    // A try block replaces the usual macro because only parts of the message are compared: its
    // beginning and the text of the inner error.
    try
    {
        MXFIO::loadPartitionSegments(p, 2, cache);
        FAIL() << "no error";
    }
    catch (Exceptions::InvalidFormat const& e)
    {
        // Raised again with the what() text of the first, which names it.
        std::wstring const message = e.message();
        EXPECT_EQ(0u, message.find(L"Exception '"));
        EXPECT_NE(std::wstring::npos, message.find(L"Index table segment overlaps body offset"));
    }
}

TEST(IndexTableProviderBase, AnswersFromTheCacheAndSearchesOnAMiss)
{
    // The test and the provider share this cache object, so a segment the test inserts is visible
    // to the provider.
    Templates::SharedPtr<MXFIO::IndexTableCache> cache(new MXFIO::IndexTableCompleteCache(2, 1));
    NullStrategy provider(cache, 2);
    EXPECT_EQ(nullptr, provider.indexSegment(3).get());
    EXPECT_EQ(1, provider.misses);
    cache->cache(cbe(0, 10));
    EXPECT_NE(nullptr, provider.indexSegment(3).get());
    // The count is still 1: the second lookup was answered by the cache and did not reach the
    // search.
    EXPECT_EQ(1, provider.misses);
    EXPECT_EQ(cache->lastAvailableSegment().get(), provider.lastAvailableSegment().get());
}

TEST(IndexTableProviderBase, LoadingWithANegativeEditUnitCachesAndAnswersNull)
{
    OpenedWith<MXFIO::Reader> f(indexedFile(
        SeekingFixtures::segments({Segment::cbe(0, 10, 1000), Segment::vbe(10, {0, 5})})));
    Templates::SharedPtr<MXFIO::IndexTableCache> cache(new MXFIO::IndexTableCompleteCache(2, 1));
    NullStrategy provider(cache, 2);
    MXFIO::Partition* p = f.reader.nextPartition(f.reader.headerPartition());
    // A negative edit unit asks for loading alone: both segments are cached, though no segment is
    // returned.
    EXPECT_EQ(nullptr, provider.loadPartitionSegments(p, -1).get());
    // The cast gives access to size() and is valid because the object was created as an
    // IndexTableCompleteCache above.
    EXPECT_EQ(2u, static_cast<MXFIO::IndexTableCompleteCache&>(*cache).size());
    // Loading the same partition again with an edit unit answers with the segment holding it. The
    // second segment starts at 10 and has two entries, so it holds 10 and 11, while 12 gives null.
    MXFIO::SharedIndexSegment s = provider.loadPartitionSegments(p, 11);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(10, s->indexStartPosition().value());
    EXPECT_EQ(nullptr, provider.loadPartitionSegments(p, 12).get());
}

TEST(IndexTableProviderBase, WithoutACacheEveryOperationAsserts)
{
    NullStrategy provider(Templates::SharedPtr<MXFIO::IndexTableCache>(), 2);
    READING_EXPECT_THROW_MESSAGE(provider.indexSegment(0), Exceptions::Assertion, "cache_.get () != 0");
    READING_EXPECT_THROW_MESSAGE(provider.lastAvailableSegment(), Exceptions::Assertion, "cache_.get () != 0");
    // The missing cache is reported even though the partition is null too.
    READING_EXPECT_THROW_MESSAGE(provider.loadPartitionSegments(nullptr, 0), Exceptions::Assertion,
                                 "cache_.get () != 0");
}

} // namespace
