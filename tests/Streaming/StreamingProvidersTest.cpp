// The providers of a growing file over small files written byte by byte and
// handed to the reader as they grow: which partitions the partition provider
// takes in, when the index provider looks at the file and which index
// partitions it reads, and the seeker's choice of both.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Seeking/IndexTableCompleteCache.h>
#include <Kavrel/MXFIO/Seeking/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTableStreamingProvider.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Seeking/PartitionProvider.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/MXFIO/Seeking/StreamingPartitionProvider.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Position.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../Seeking/SeekingFixtures.h"
#include "GrowingFile.h"

using namespace Kavrel;
using namespace ReadingFixtures;
using Growing::GrowingFile;
using SeekingFixtures::Segment;

namespace
{

// Builds small MXF layouts in memory, lets a GrowingFile hold a prefix of one and checks what the
// streaming providers answer as bytes are appended or cut off. indexedFile and twoBodies give a
// Layout whose offsets mark where the partitions start; Grown cuts the bytes at such an offset and
// later grows the file towards the rest. A Reader2 over that file feeds a partition provider, an
// index provider or a Seeker, and ScanProfile sets how soon and how far the index provider looks.
// Order matters throughout: the size at construction decides what the first look sees, and growth
// shows in the lookups after it.
typedef MXFIO::ContentStorageProfile Profile;

/// A profile that answers the two rescan queries as told.
class ScanProfile : public Profile
{
public:
    // The order is interval status, interval in milliseconds, range status, range in bytes. A
    // value goes with the status before it, so a test can hand over a number together with a
    // status that makes it not count.
    ScanProfile(KnowledgeStatus intervalStatus, unsigned int interval, KnowledgeStatus rangeStatus,
                unsigned long long range)
        : intervalStatus_(intervalStatus), interval_(interval), rangeStatus_(rangeStatus), range_(range)
    {
    }
    // The edit units per partition stay unknown, so the provider has to work out its own estimate
    // from the index it has read.
    KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    // Writes the range whatever the status is. A caller has to look at the returned status before
    // using the number, and OnlyAbsoluteAnswersOfTheProfileCount depends on the number being there
    // even when the status is unknown.
    KnowledgeStatus lastPartitionSearchRange(unsigned long long* bytes) const override
    {
        *bytes = range_;
        return rangeStatus_;
    }
    // Like the range, the interval is written even with a status of unknown or estimate. An
    // interval of 0 with an absolute status makes the index provider look at the file on every
    // call.
    KnowledgeStatus rescanInterval(unsigned int* milliseconds) const override
    {
        *milliseconds = interval_;
        return intervalStatus_;
    }

private:
    // The answers are fixed at construction. A test that wants others mid-way hands the provider a
    // second profile through setProfile.
    KnowledgeStatus intervalStatus_;
    unsigned int interval_;
    KnowledgeStatus rangeStatus_;
    unsigned long long range_;
};

/// Every call scans.
ScanProfile const& alwaysScan()
{
    // Static, so the reference handed out stays valid for as long as a provider might use it. The
    // range status is unknown, which leaves the provider's own search range in force.
    static ScanProfile const profile(Profile::KNOWLEDGESTATUS_ABSOLUTE, 0, Profile::KNOWLEDGESTATUS_UNKNOWN, 0);
    return profile;
}

Templates::SharedPtr<MXFIO::IndexTableCache> newCache()
{
    // The numbers agree with the IndexSID 2 and BodySID 1 that indexedFile writes. A new cache per
    // call keeps segments found in one test out of the next.
    return Templates::SharedPtr<MXFIO::IndexTableCache>(new MXFIO::IndexTableCompleteCache(2, 1));
}

/// A header without index, then one partition per range, each indexing it
/// (IndexSID 2, CBE 100 bytes) and carrying its 1000-byte body of BodySID
/// 1, then (when footer) an empty footer; nobody names the footer, as in a
/// file still being written.
Layout indexedFile(std::vector<std::pair<long long, long long>> const& ranges, bool footer, bool withRIP = false)
{
    // The one element made here is the header, so the partition of ranges[i] is at offsets[i + 1],
    // and a footer, if asked for, comes at offsets[ranges.size() + 1].
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    unsigned long long bodyOffset = 0;
    unsigned char instance = 1;
    for (auto const& r : ranges)
    {
        PartitionShape p;
        p.indexSID = 2;
        // A range is a start and a duration, not a start and an end: {10, 10} indexes [10, 20),
        // and {5, 20} indexes [5, 25).
        Segment s = Segment::cbe(r.first, r.second, 100);
        // Counts up from 1, so that segments of one file differ in their instance number. The
        // counter is one byte wide and would start to repeat beyond 255 ranges.
        s.instance = instance++;
        p.index = s.bytes();
        p.bodySID = 1;
        p.bodyOffset = bodyOffset;
        p.body = essence(1000);
        // Must advance by the length of the body just given, or the BodyOffsets in the packs would
        // no longer match the bytes in the file.
        bodyOffset += 1000;
        parts.push_back(p);
    }
    if (footer)
    {
        PartitionShape f;
        f.kind = FOOTER;
        parts.push_back(f);
    }
    return build(parts, withRIP, Bytes(), false);
}

/// A growing file holding the first size bytes of bytes.
struct Grown
{
    // Size must not exceed all.size(), since the range copied into the file is not checked. The
    // whole layout is kept in bytes so that growTo can take the missing part from it later.
    Grown(Bytes const& all, std::size_t size) : bytes(all), file(Bytes(all.begin(), all.begin() + size))
    {
        // With a bound of 0, a read past the present end comes back short at once instead of
        // waiting for a writer that this single-threaded test does not have.
        file.waitLimit(0);
    }
    // Appends the bytes between the present size and the new one. The new size must not be below
    // the present one, because the unsigned difference would wrap. After a truncate it restores
    // the original bytes from the cut onwards.
    void growTo(std::size_t size) { file.append(bytes.data() + file.size(), size - file.size()); }
    Bytes bytes;
    GrowingFile file;
};

// ---- the partition provider

TEST(StreamingPartitionProvider, AReaderWithOnlyAHeaderOfAnotherBodySIDGivesNothing)
{
    Layout const l = indexedFile({{0, 1}}, false);
    // Cut where the first body partition would start, so the file ends with the header, whose
    // BodySID is not the 1 asked for below.
    Grown g(l.bytes, l.offsets[1]);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    // Loads the header before the provider is built: the provider then has a partition to pass
    // over, rather than a reader that knows none.
    ASSERT_NE(nullptr, reader.headerPartition());
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    EXPECT_TRUE(provider.partitions().empty());
    EXPECT_EQ(nullptr, provider.lastStoredPartition());
    EXPECT_EQ(nullptr, provider.partition(0, 0));
    EXPECT_EQ(nullptr, provider.partition(100, 0));
}

/// Header, a body of 5000 bytes at BodyOffset 0 and one of 4000 at 5000.
Layout twoBodies()
{
    // The second BodyOffset has to equal the length of the first body, 5000. The two bodies
    // together cover the stream offsets 0 to 8999.
    std::vector<PartitionShape> parts(3);
    parts[0].kind = HEADER;
    parts[1].bodySID = 1;
    parts[1].body = essence(5000);
    parts[2].bodySID = 1;
    parts[2].bodyOffset = 5000;
    parts[2].body = essence(4000);
    return build(parts, false, Bytes(), false);
}

// The newest partition has no successor to mark its end, so its body size comes from the file size
// at the time of the lookup. An earlier partition ends where the next one starts.
TEST(StreamingPartitionProvider, TheNewestBodyRunsToTheCurrentEndOfTheFile)
{
    Layout const l = twoBodies();
    unsigned long long const secondBody = l.offsets[2] + PACK_SIZE;
    // 3000 of the second body's 4000 bytes are there. It starts at 5000, so 7999 is the last
    // offset that can be answered and 8000 gives null.
    Grown g(l.bytes, secondBody + 3000);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* first = reader.nextPartition(reader.headerPartition());
    MXFIO::Partition* second = reader.nextPartition(first);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(second, reader.lastLoadedPartition());
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    EXPECT_EQ(2u, provider.partitions().size());
    EXPECT_EQ(first, provider.partition(0, 0));
    EXPECT_EQ(first, provider.partition(4999, 0));
    EXPECT_EQ(second, provider.partition(5000, 0));
    EXPECT_EQ(second, provider.partition(7999, 0));
    EXPECT_EQ(nullptr, provider.partition(8000, 0));
    EXPECT_EQ(5000u, provider.partitionBodySize(provider.partitions().begin()));
    // No partition is loaded and the provider is not told: the next lookup has to see the larger
    // size by itself. The end moves from 8000 to 9000.
    g.growTo(secondBody + 4000);
    EXPECT_EQ(second, provider.partition(8000, 0));
    EXPECT_EQ(second, provider.partition(8999, 0));
    EXPECT_EQ(nullptr, provider.partition(9000, 0));
}

// Covers a file that shrinks beneath both reader and provider. What lay beyond the cut must be
// dropped by both, or offsets would be answered with partitions whose bytes are gone or have been
// replaced.
TEST(StreamingPartitionProvider, AFileRewrittenShorterIsAnsweredFromWhatItHoldsNow)
{
    // Written first: header, three bodies of 1000 bytes at BodyOffsets 0,
    // 1000, 2000 and a RIP. Rewritten from the second body on: one body of
    // 2500 bytes at BodyOffset 1000, and nothing after it yet.
    std::vector<PartitionShape> parts(4);
    parts[0].kind = HEADER;
    for (int i = 1; i < 4; ++i)
    {
        parts[i].bodySID = 1;
        parts[i].bodyOffset = 1000 * static_cast<unsigned long long>(i - 1);
        parts[i].body = essence(1000);
    }
    Layout const first = build(parts, true, Bytes(), false);
    parts.resize(3);
    parts[2].body = essence(2500);
    Layout const rewritten = build(parts, false, Bytes(), false);
    // Both layouts agree up to the second body partition, so cutting there and appending the tail
    // of the other one gives a consistent file.
    ASSERT_EQ(first.offsets[2], rewritten.offsets[2]);

    Grown g(first.bytes, first.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* p1 = reader.nextPartition(reader.headerPartition());
    MXFIO::Partition* p2 = reader.nextPartition(p1);
    MXFIO::Partition* p3 = reader.nextPartition(p2);
    ASSERT_NE(nullptr, p3);
    // Loaded now so that the check after the cut shows it being forgotten, rather than never
    // having been there.
    ASSERT_TRUE(reader.loadRIP());
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    EXPECT_EQ(p3, provider.partition(2500, 0));

    // The writer starts again at the second body: its pack and the third
    // are gone, and so is the RIP.
    g.file.truncate(first.offsets[2]);
    // No call on the reader comes between the cut and this lookup, so it is the lookup that has to
    // notice the shorter file. The reader's last partition and RIP, checked further down, have
    // been reset by then.
    EXPECT_EQ(p1, provider.partition(500, 0));
    EXPECT_EQ(nullptr, provider.partition(1500, 0));
    EXPECT_EQ(nullptr, provider.partition(2500, 0));
    EXPECT_EQ(1u, provider.partitions().size());
    EXPECT_EQ(p1, reader.lastLoadedPartition());
    EXPECT_EQ(nullptr, reader.rip().get());

    // What it writes now is read afresh.
    g.file.append(Bytes(rewritten.bytes.begin() + static_cast<long>(first.offsets[2]), rewritten.bytes.end()));
    MXFIO::Partition* again = reader.nextPartition(p1);
    ASSERT_NE(nullptr, again);
    // The offset is the same as before but the object must be a new one. As p2 is still alive, its
    // address cannot have been reused, so different pointers do prove a fresh read.
    EXPECT_NE(p2, again);
    EXPECT_EQ(first.offsets[2], again->partitionAbsoluteOffset());
    // The rewritten body covers 1000 to 3499. Offset 3000 belonged to no partition in the first
    // writing, where the third body ended at 2999.
    EXPECT_EQ(again, provider.partition(1500, 0));
    EXPECT_EQ(again, provider.partition(3000, 0));
    EXPECT_EQ(nullptr, provider.partition(3500, 0));
    EXPECT_EQ(2u, provider.partitions().size());
    // This offset was the start of the third partition before. It now lies inside the 2500-byte
    // body of the second, so the search must come back with that one.
    EXPECT_EQ(again, reader.find(first.offsets[3]));
    // The partitions dropped are still there for who holds them.
    EXPECT_EQ(2000u, p3->partitionPack().bodyOffset());
}

// The provider has no call for announcing a partition here. It has to compare what it took in with
// what the reader has cached by the time of the next lookup.
TEST(StreamingPartitionProvider, APartitionCachedBetweenTwoLookupsIsTakenInByTheSecond)
{
    std::vector<PartitionShape> parts(4);
    parts[0].kind = HEADER;
    for (int i = 1; i < 4; ++i)
    {
        parts[i].bodySID = 1;
        parts[i].bodyOffset = 1000 * static_cast<unsigned long long>(i - 1);
        parts[i].body = essence(1000);
    }
    Layout const l = build(parts, false, Bytes(), false);
    // One byte short of the third partition, so the second body holds 1000 to 1998 for now. Offset
    // 1999, asked for at the end, exists only after the growth.
    Grown g(l.bytes, l.offsets[3] - 1);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* first = reader.nextPartition(reader.headerPartition());
    MXFIO::Partition* second = reader.nextPartition(first);
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    EXPECT_EQ(second, provider.partition(1500, 1));
    EXPECT_EQ(nullptr, provider.partition(2500, 2));

    g.growTo(l.bytes.size());
    // Loading it through the reader is all that happens before the next lookup. The provider,
    // built and already used with two partitions, must pick up the third from there.
    MXFIO::Partition* third = reader.nextPartition(second);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(third, provider.partition(2500, 2));
    EXPECT_EQ(3u, provider.partitions().size());
    // The second is now followed by the third: its body ends there.
    EXPECT_EQ(second, provider.partition(1999, 1));
    EXPECT_EQ(first, provider.partition(10, 0));
}

// Neither partition sets a BodyOffset, so both claim the same one, and the provider's map has room
// for one of them. The entry expected is the one that carries the 1000 bytes, although it comes
// later in the file; with the empty one, offset 500 would have no answer.
TEST(StreamingPartitionProvider, OfTwoPartitionsWithOneBodyOffsetTheOneEnteredFirstStays)
{
    std::vector<PartitionShape> parts(3);
    parts[0].kind = HEADER;
    parts[1].bodySID = 1;
    parts[2].bodySID = 1;
    parts[2].body = essence(1000);
    Layout const l = build(parts, false, Bytes(), false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* empty = reader.nextPartition(reader.headerPartition());
    MXFIO::Partition* full = reader.nextPartition(empty);
    ASSERT_NE(nullptr, full);
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    ASSERT_EQ(1u, provider.partitions().size());
    EXPECT_EQ(full, provider.partitions().begin()->second);
    EXPECT_EQ(full, provider.partition(500, 0));
}

// The first body starts at BodyOffset 100, as when the start of a stream is absent. An offset
// below the first entry has no predecessor in the map and must give null, not the first partition.
// The answered range is 100 to 1099.
TEST(StreamingPartitionProvider, AnOffsetBeforeTheFirstBodyGivesNothing)
{
    std::vector<PartitionShape> parts(2);
    parts[0].kind = HEADER;
    parts[1].bodySID = 1;
    parts[1].bodyOffset = 100;
    parts[1].body = essence(1000);
    Layout const l = build(parts, false, Bytes(), false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* body = reader.nextPartition(reader.headerPartition());
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    EXPECT_EQ(nullptr, provider.partition(50, 0));
    EXPECT_EQ(body, provider.partition(100, 0));
    EXPECT_EQ(body, provider.partition(1099, 0));
    EXPECT_EQ(nullptr, provider.partition(1100, 0));
}

// The pack of the newest partition has come, its index not yet: it has no
// body bytes so far, which is no inconsistency.
TEST(StreamingPartitionProvider, ANewestPartitionWhoseIndexHasNotArrivedHoldsNothingYet)
{
    Layout const l = indexedFile({{0, 1}}, false);
    // Ends 10 bytes after the pack, inside the index segment, before the first body byte.
    Grown g(l.bytes, l.offsets[1] + PACK_SIZE + 10);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    ASSERT_NE(nullptr, reader.headerPartition());
    MXFIO::Partition* body = reader.partitionAtOffset(l.offsets[1]);
    ASSERT_NE(nullptr, body);
    MXFIO::StreamingPartitionProvider provider(reader, 1);
    // Dereferencing begin() relies on the partition having been taken in despite its lack of body
    // bytes. Its size is then 0, so even offset 0 lies outside it until the rest arrives.
    EXPECT_EQ(0u, provider.partitionBodySize(provider.partitions().begin()));
    EXPECT_EQ(nullptr, provider.partition(0, 0));
    g.growTo(l.bytes.size());
    EXPECT_EQ(body, provider.partition(0, 0));
}

// ---- the index-table provider

TEST(IndexTableStreamingProvider, NoHeaderPartitionNoStreaming)
{
    // 300 zero bytes hold no partition pack, so the reader finds no header. The wait limit is set
    // before the reader is made, so that the search for one does not wait for more bytes.
    GrowingFile file(Bytes(300, 0));
    file.waitLimit(0);
    MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    READING_EXPECT_THROW_MESSAGE(MXFIO::IndexTableStreamingProvider(newCache(), reader, 2, nullptr),
                                 Exceptions::InvalidFormat,
                                 "headerPartition != 0: Cannot stream MXF file without header partition!");
}

// A constant-size segment of duration 0 in the header holds for the whole container, however long
// it gets. The provider then has no reason to search, which is why lastSearchOffset stays at 0
// even with a profile that asks for a look on every call.
TEST(IndexTableStreamingProvider, AHeaderIndexingTheWholeFileEndsTheLooking)
{
    std::vector<PartitionShape> parts(2);
    parts[0].kind = HEADER;
    parts[0].indexSID = 2;
    parts[0].index = Segment::cbe(0, 0, 1000).bytes();
    parts[0].bodySID = 1;
    parts[0].body = essence(1000);
    parts[1].bodySID = 1;
    parts[1].bodyOffset = 1000;
    parts[1].body = essence(1000);
    Layout const l = build(parts, false, Bytes(), false);
    Grown g(l.bytes, l.offsets[1]);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &alwaysScan());
    EXPECT_TRUE(provider.indexFromHeaderOnly());
    EXPECT_EQ(0u, provider.lastSearchOffset());
    g.growTo(l.bytes.size());
    // Far beyond the two 1000-byte bodies, yet it is answered: with duration 0 the segment has no
    // end to compare the edit unit with.
    MXFIO::SharedIndexSegment s = provider.indexSegment(123456);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(1000u, s->editUnitByteCount()->value());
    EXPECT_NE(nullptr, provider.lastAvailableSegment().get());
    EXPECT_EQ(0u, provider.lastSearchOffset());
    EXPECT_EQ(nullptr, provider.lastFoundPartition());
    EXPECT_EQ(1u, provider.partitionOffsets().size());
}

TEST(IndexTableStreamingProvider, WithinTheRescanIntervalTheFileIsNotLookedAtAgain)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}}, false);
    Grown g(l.bytes, l.offsets[2]);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    // Taken before the provider makes its first look, so the time measured later is never shorter
    // than the time since that look. If it is below the interval, the provider was within the
    // interval too.
    auto const before = std::chrono::steady_clock::now();
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, nullptr);
    // Without a profile the provider uses its own values: 5000 milliseconds between looks and a
    // search range of 0x50000000 bytes.
    EXPECT_EQ(5000u, provider.rescanInterval());
    EXPECT_EQ(0x50000000ull, provider.lastPartitionSearchRange());
    EXPECT_EQ(l.offsets[2], provider.lastSearchOffset());
    // The header counts as well, though it has no index: one entry for it and one for the
    // partition indexing [0, 10).
    EXPECT_EQ(2u, provider.partitionOffsets().size());
    ASSERT_NE(nullptr, provider.indexSegment(5).get());

    g.growTo(l.bytes.size());
    MXFIO::SharedIndexSegment const early = provider.indexSegment(15);
    // (A machine too busy to make the call within the interval has rightly
    // looked again.)
    if (std::chrono::steady_clock::now() - before < std::chrono::milliseconds(5000))
    {
        EXPECT_EQ(nullptr, early.get());
        EXPECT_EQ(l.offsets[2], provider.lastSearchOffset());
        EXPECT_EQ(2u, provider.partitionOffsets().size());
    }

    // Asked to look on every call, it finds the new partition at once.
    provider.setProfile(alwaysScan());
    // Setting the profile takes effect at once: the interval is 0, and the lookup after it looks
    // at the file even though the 5000 milliseconds from the first look may not have passed.
    EXPECT_EQ(0u, provider.rescanInterval());
    MXFIO::SharedIndexSegment s = provider.indexSegment(15);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(10, s->indexStartPosition().value());
    EXPECT_EQ(l.bytes.size(), provider.lastSearchOffset());
    // A look at a file that did not grow changes nothing.
    provider.indexSegment(500);
    EXPECT_EQ(l.bytes.size(), provider.lastSearchOffset());
    EXPECT_EQ(3u, provider.partitionOffsets().size());
}

// The interval is measured in milliseconds, not in whole seconds of the
// wall clock: a look is made once it has passed, and none before.
TEST(IndexTableStreamingProvider, TheRescanIntervalIsMeasuredToTheMillisecond)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}}, false);
    Grown g(l.bytes, l.offsets[2]);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    ScanProfile const brief(Profile::KNOWLEDGESTATUS_ABSOLUTE, 300, Profile::KNOWLEDGESTATUS_UNKNOWN, 0);
    auto const before = std::chrono::steady_clock::now();
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &brief);
    EXPECT_EQ(2u, provider.partitionOffsets().size());
    g.growTo(l.bytes.size());
    MXFIO::SharedIndexSegment const early = provider.indexSegment(15);
    if (std::chrono::steady_clock::now() - before < std::chrono::milliseconds(300))
    {
        EXPECT_EQ(nullptr, early.get());
        EXPECT_EQ(2u, provider.partitionOffsets().size());
    }
    // Longer than the 300 milliseconds of the profile. Whether or not the early call looked again,
    // at least 350 milliseconds lie between the last look and the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    MXFIO::SharedIndexSegment const late = provider.indexSegment(15);
    ASSERT_NE(nullptr, late.get());
    EXPECT_EQ(10, late->indexStartPosition().value());
    EXPECT_EQ(3u, provider.partitionOffsets().size());
    EXPECT_EQ(l.bytes.size(), provider.lastSearchOffset());
}

TEST(IndexTableStreamingProvider, OnlyAbsoluteAnswersOfTheProfileCount)
{
    Layout const l = indexedFile({{0, 10}}, false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    // An estimated interval of 10 is passed over and the default of 5000 stays, while the absolute
    // range of 4096 is taken. The two answers are judged separately.
    ScanProfile const estimate(Profile::KNOWLEDGESTATUS_ESTIMATE, 10, Profile::KNOWLEDGESTATUS_ABSOLUTE, 4096);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &estimate);
    EXPECT_EQ(5000u, provider.rescanInterval());
    EXPECT_EQ(4096u, provider.lastPartitionSearchRange());
    ScanProfile const absolute(Profile::KNOWLEDGESTATUS_ABSOLUTE, 250, Profile::KNOWLEDGESTATUS_UNKNOWN, 7);
    provider.setProfile(absolute);
    EXPECT_EQ(250u, provider.rescanInterval());
    // The second profile's range of 7 has the status unknown. The value in force remains 4096,
    // from the profile before, and does not fall back to the default.
    EXPECT_EQ(4096u, provider.lastPartitionSearchRange());
}

TEST(IndexTableStreamingProvider, AGrowthBeyondTheSearchRangeIsWalkedBackThrough)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}}, true);
    // The first look sees the header alone. The five index partitions and the footer then arrive
    // in one step, more than 5000 bytes against a search range of 200.
    Grown g(l.bytes, l.offsets[1]);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    ScanProfile const narrow(Profile::KNOWLEDGESTATUS_ABSOLUTE, 0, Profile::KNOWLEDGESTATUS_ABSOLUTE, 200);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &narrow);
    EXPECT_EQ(1u, provider.partitionOffsets().size());
    g.growTo(l.bytes.size());
    EXPECT_NE(nullptr, provider.lastAvailableSegment().get());
    // Only the footer lies in the last 200 bytes; the walk back from it
    // finds the five index partitions.
    ASSERT_NE(nullptr, provider.lastFoundPartition());
    EXPECT_EQ(l.offsets[6], provider.lastFoundPartition()->partitionAbsoluteOffset());
    // Header and five index partitions, in file order. The footer at offsets[6] is what the search
    // found, but it carries no index and is not in the list.
    std::vector<unsigned long long> const expected(l.offsets.begin(), l.offsets.begin() + 6);
    EXPECT_EQ(expected, provider.partitionOffsets());
    MXFIO::SharedIndexSegment s = provider.indexSegment(33);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(30, s->indexStartPosition().value());
}

TEST(IndexTableStreamingProvider, ALookupReadsOnlyThePartitionsTheEstimateVisits)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}}, false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, nullptr);
    ASSERT_EQ(6u, provider.partitionOffsets().size());
    MXFIO::SharedIndexSegment last = provider.lastAvailableSegment();
    ASSERT_NE(nullptr, last.get());
    EXPECT_EQ(40, last->indexStartPosition().value());
    // Fifty edit units over five index partitions. This average is what turns an edit unit into a
    // first guess at a partition: 25 / 10 = 2.
    EXPECT_EQ(10u, provider.averageEntriesPerIndexPartition());
    MXFIO::SharedIndexSegment s = provider.indexSegment(25);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(20, s->indexStartPosition().value());
    // Edit unit 25 at 10 per partition: the second index partition (10 to
    // 20) first, then the third; the first and fourth stay unread.
    std::vector<bool> loaded;
    for (std::size_t i = 1; i <= 5; ++i)
        loaded.push_back(provider.partitionInfo(l.offsets[i])->loadedSegments);
    // The fifth is loaded because lastAvailableSegment read it above, not because of the lookup of
    // 25.
    EXPECT_EQ((std::vector<bool>{false, true, true, false, true}), loaded);
    // The last segment covers [40, 50), so 50 is the first edit unit without an entry.
    EXPECT_EQ(nullptr, provider.indexSegment(50).get());
}

TEST(IndexTableStreamingProvider, AFileRewrittenShorterIsSearchedAfreshNotRefused)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}, {20, 10}}, false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &alwaysScan());
    EXPECT_EQ(4u, provider.partitionOffsets().size());
    // Cuts away the partitions for [10, 10) onwards, leaving the header and the one indexing [0,
    // 10). The last searched offset now lies behind the end of the file.
    g.file.truncate(l.offsets[2]);
    EXPECT_NO_THROW(provider.lastAvailableSegment());
    // Asked a second time because the state left by the look that noticed the shorter file has to
    // be usable as well.
    EXPECT_NO_THROW(provider.lastAvailableSegment());
    EXPECT_EQ(l.offsets[2], provider.lastSearchOffset());
    EXPECT_EQ((std::vector<unsigned long long>{l.offsets[0], l.offsets[1]}), provider.partitionOffsets());
    g.growTo(l.bytes.size());
    EXPECT_NO_THROW(provider.lastAvailableSegment());
    EXPECT_EQ(4u, provider.partitionOffsets().size());
    EXPECT_EQ(l.bytes.size(), provider.lastSearchOffset());
}

TEST(IndexTableStreamingProvider, AFinishedFileIsNotLookedAtAgain)
{
    std::vector<PartitionShape> parts(3);
    parts[0].kind = HEADER;
    parts[0].status = 1; // open, incomplete while written
    parts[1].indexSID = 2;
    parts[1].index = Segment::cbe(0, 10, 1000).bytes();
    parts[1].bodySID = 1;
    parts[1].body = essence(1000);
    parts[2].kind = FOOTER;
    parts[2].status = 4;
    Layout const l = build(parts, true, Bytes(), false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &alwaysScan());
    // The first look, made on construction, cannot tell whether the writer is still at work. It
    // takes a second look at an unchanged size to conclude that the stream has ended.
    EXPECT_FALSE(provider.streamEnded());
    provider.lastAvailableSegment(); // the same size again: the footer and RIP stand
    EXPECT_TRUE(provider.streamEnded());
    unsigned long long const looked = provider.lastSearchOffset();
    // More bytes after the end was concluded must not restart the search, even with a profile that
    // asks for a look on every call.
    g.file.append(essence(100));
    provider.lastAvailableSegment();
    EXPECT_EQ(looked, provider.lastSearchOffset());
}

TEST(IndexTableStreamingProvider, AFileAtItsFinalSizeIsNotLookedAtAgain)
{
    Layout const l = indexedFile({{0, 10}}, false);
    Grown g(l.bytes, l.bytes.size());
    // Told to the file before the provider is built. The first look then suffices to end the
    // stream, with neither a footer nor a RIP, which this layout lacks.
    g.file.knowFinalSize(l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &alwaysScan());
    EXPECT_TRUE(provider.streamEnded());
}

// A partition pack that was only partly written at one look starts before
// the end of the file then; the next look still finds it.
TEST(IndexTableStreamingProvider, APackCutByALookIsFoundByTheNext)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}}, false);
    // The first 40 bytes of the second index partition's pack are there, too few to read it. If
    // the next search started at this size, it would begin behind the pack's key and miss it.
    Grown g(l.bytes, l.offsets[2] + 40);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::IndexTableStreamingProvider provider(newCache(), reader, 2, &alwaysScan());
    EXPECT_EQ(2u, provider.partitionOffsets().size());
    g.growTo(l.bytes.size());
    MXFIO::SharedIndexSegment s = provider.indexSegment(12);
    ASSERT_NE(nullptr, s.get());
    EXPECT_EQ(10, s->indexStartPosition().value());
    EXPECT_EQ(3u, provider.partitionOffsets().size());
}

// ---- the seeker's choice

TEST(StreamingSeeker, AGrowingFileThroughAReader2GetsTheStreamingProviders)
{
    Layout const l = indexedFile({{0, 10}}, false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    // The 1 and the 2 are the BodySID and IndexSID of the layout. The empty profile pointer leaves
    // the index provider with its default interval and range.
    MXFIO::Seeker seeker(reader, false, 1, 2, true, Templates::SharedPtr<Profile>());
    MXFIO::IndexTableStreamingProvider* index =
        dynamic_cast<MXFIO::IndexTableStreamingProvider*>(seeker.indexTableProvider().get());
    ASSERT_NE(nullptr, index);
    EXPECT_NE(nullptr, dynamic_cast<MXFIO::StreamingPartitionProvider*>(seeker.partitionProvider().get()));
    // A constant size over a segment of positive duration is used segment
    // by segment, not for the whole container.
    EXPECT_EQ(0u, seeker.editUnitByteCount());
    EXPECT_TRUE(seeker.containsIndexInformation());
    unsigned long long offset = 0;
    // Edit unit 3 of a segment starting at 0 with 100 bytes each: 3 * 100 = 300.
    ASSERT_TRUE(seeker.byteOffsetForEditUnit(3, offset));
    EXPECT_EQ(300u, offset);
    // The partition is one of the provider's own reader.
    MXFIO::Partition* p = seeker.partitionContainingRelativeOffset(offset, 3);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(l.offsets[1], p->partitionAbsoluteOffset());
    // The index provider reads through a reader of its own, so the partition returned above is
    // compared by its offset, not by a pointer from the local reader.
    EXPECT_NE(&reader, &index->streamingReader());

    // The seeker has to pass the new profile on to the index provider it already made; the 123
    // read from that provider shows that it did.
    seeker.setContentStorageProfile(Templates::SharedPtr<Profile>(
        new ScanProfile(Profile::KNOWLEDGESTATUS_ABSOLUTE, 123, Profile::KNOWLEDGESTATUS_UNKNOWN, 0)));
    EXPECT_EQ(123u, index->rescanInterval());
}

// A chain looked up often is answered from runs worked out once; a segment
// that the growing file brings later, overlapping it, changes the answers
// as it would have without them.
TEST(StreamingSeeker, ASegmentArrivingLaterChangesTheAnswersOfAChainLookedUpOften)
{
    Layout const l = indexedFile({{0, 10}, {10, 10}, {5, 20}}, false);
    // Ends before the partition indexing [5, 25), so the seeker first knows the two segments [0,
    // 10) and [10, 20), which join without overlap.
    Grown g(l.bytes, l.offsets[3]);
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Seeker seeker(reader, false, 1, 2, true,
                         Templates::SharedPtr<Profile>(new ScanProfile(Profile::KNOWLEDGESTATUS_ABSOLUTE, 0,
                                                                       Profile::KNOWLEDGESTATUS_UNKNOWN, 0)));
    // Gives the byte offset, or all bits set when the seeker has no answer, a value none of the
    // expected offsets takes.
    auto at = [&](long long editUnit) {
        unsigned long long offset = ~0ull;
        return seeker.byteOffsetForEditUnit(editUnit, offset) ? offset : ~0ull;
    };
    // Repeated so that the chain is looked up often before it changes. Edit unit 15 is 1000 bytes
    // of the first segment plus 5 * 100.
    for (int pass = 0; pass < 10; ++pass)
    {
        ASSERT_EQ(1500u, at(15)) << pass;
        ASSERT_EQ(700u, at(7)) << pass;
    }
    g.growTo(l.bytes.size());
    // [5, 25) starts after [0, 10), whose 10 edit units of 100 bytes it
    // follows; [10, 20), starting later, still holds 15.
    EXPECT_EQ(2700u, at(22));
    for (int pass = 0; pass < 10; ++pass)
    {
        // Edit unit 7 was at 700 and now falls to the later segment: 1000 + (7 - 5) * 100 = 1200.
        // Edit unit 4 lies before 5 and keeps its 400.
        ASSERT_EQ(1200u, at(7)) << pass;
        ASSERT_EQ(1500u, at(15)) << pass;
        ASSERT_EQ(400u, at(4)) << pass;
    }
}

// The same arguments as for a Reader2, but a plain Reader leads the seeker to the parse-on-request
// index provider and the basic partition provider.
TEST(StreamingSeeker, AGrowingFileThroughAPlainReaderIsWalkedOpenEnded)
{
    Layout const l = indexedFile({{0, 10}}, false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Seeker seeker(reader, false, 1, 2, true, Templates::SharedPtr<Profile>());
    EXPECT_NE(nullptr, dynamic_cast<MXFIO::IndexTableParseOnRequestProvider*>(seeker.indexTableProvider().get()));
    EXPECT_NE(nullptr, dynamic_cast<MXFIO::BasicPartitionProvider*>(seeker.partitionProvider().get()));
}

} // namespace

namespace
{

// Another reader of a growing file (the index provider's, looking at the
// newest partition) may leave the shared source at a later pack: the next
// partition is still the one after the current one, not that pack.
TEST(StreamingReaderWalk, ASourceLeftAtALaterPackDoesNotBreakTheChain)
{
    std::vector<PartitionShape> parts(3);
    parts[0].kind = HEADER;
    parts[1].bodySID = 1;
    parts[1].body = essence(1000);
    parts[2].bodySID = 1;
    parts[2].bodyOffset = 1000;
    parts[2].body = essence(1000);
    Layout const l = build(parts, false, Bytes(), false);
    Grown g(l.bytes, l.bytes.size());
    MXFIO::Reader2 reader(g.file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* header = reader.headerPartition();
    ASSERT_NE(nullptr, header);
    // Moves the source that the reader shares to the third partition's pack. The reader must go by
    // the header it is given and position the source itself; reading on from here would skip the
    // partition at offsets[1].
    g.file.seek(l.offsets[2]);
    MXFIO::Partition* next = reader.nextPartition(header);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(l.offsets[1], next->partitionAbsoluteOffset());
    EXPECT_EQ(l.offsets[2], reader.nextPartition(next)->partitionAbsoluteOffset());
}

} // namespace
