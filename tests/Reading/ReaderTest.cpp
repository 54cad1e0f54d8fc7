// The random-access reader: the header partition behind a run-in, partition
// packs read and cached once per offset, walks along the chain both ways,
// the RIP from the end of the file, and walks that end on damaged chains.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "ReadingFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

using namespace Kavrel;
using namespace ReadingFixtures;
using MXFIO::Partition;

namespace
{

// Each Opened owns its bytes, counting source and reader, so the partition cache and the read
// counters start empty for every object.
typedef OpenedWith<MXFIO::Reader> Opened;

// Lists file offsets, run-in included, in the order nextPartition yields them. There is no step
// limit, so use it only on chains expected to end; a walk that might go round needs a counter, as
// in the looping test.
std::vector<unsigned long long> forward(MXFIO::Reader& reader)
{
    std::vector<unsigned long long> offsets;
    for (Partition* p = reader.headerPartition(); p != nullptr; p = reader.nextPartition(p))
        offsets.push_back(p->partitionAbsoluteOffset());
    return offsets;
}

} // namespace

TEST(Reader, HeaderBehindARunInOfStrayBytesWithinTheMaximum)
{
    Bytes runIn(1000, 0x00);
    runIn[10] = 0x06; // a lone key byte is no key
    Opened o(build(fourPartitions(), false, runIn));
    Partition* header = o.reader.headerPartition();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(1000u, header->partitionAbsoluteOffset());
    ASSERT_NE(nullptr, o.reader.runIn());
    // The run-in is readable as a source of its own: exactly the 1000 bytes before the header, the
    // stray 06 among them.
    EXPECT_EQ(1000u, o.reader.runIn()->totalLength());
    Bytes read(1000);
    EXPECT_EQ(1000u, o.reader.runIn()->read(read.data(), 1000));
    EXPECT_EQ(runIn, read);
    // Pack offsets are turned into file offsets by adding the run-in.
    std::vector<unsigned long long> expected;
    // The builder's offsets already include the run-in, while the packs store positions relative
    // to the header. The body pack says 234 and must be found at 1234.
    for (unsigned long long offset : o.layout.offsets)
        expected.push_back(offset);
    EXPECT_EQ(expected, forward(o.reader));
    // A second request returns the same object, so pointers from the walk stay comparable with it.
    EXPECT_EQ(header, o.reader.headerPartition());

    // One byte less than the run-in needs. With no header found there is no run-in to report
    // either, so both answers are null.
    Opened tooSmall(build(fourPartitions(), false, runIn), 999);
    EXPECT_EQ(nullptr, tooSmall.reader.headerPartition());
    EXPECT_EQ(nullptr, tooSmall.reader.runIn());
}

TEST(Reader, WholeKlvsBeforeTheHeaderCountInFullAgainstTheRunInButNotBetweenPartitions)
{
    // A single fill item of 1000 bytes: 16 of key, 4 of length and 980 of value. All of them
    // count, so a maximum of 1000 just suffices and 999 does not.
    Bytes const runIn = fill(1000);
    // The reader is a temporary that dies with this statement, so its partition pointer may be
    // compared with null but not kept.
    EXPECT_NE(nullptr, Opened(build(fourPartitions(), false, runIn), 1000).reader.headerPartition());
    EXPECT_EQ(nullptr, Opened(build(fourPartitions(), false, runIn), 999).reader.headerPartition());

    // A body of 900 bytes of essence is passed over with a budget of 10.
    Opened o(build(fourPartitions(), false), 10);
    EXPECT_EQ(o.layout.offsets, forward(o.reader));
}

TEST(Reader, WalksForwardAndBackOnePartitionObjectPerOffset)
{
    // The partitions start at 0, 234, 1242 and 1450: the header takes 108 + 46 for the primer + 2
    // * 40 for the sets, the body 108 + 900, the index partition 108 + 100. The file ends at 1558.
    Opened o(build(fourPartitions(), false));
    Partition* header = o.reader.headerPartition();
    ASSERT_NE(nullptr, header);
    std::vector<Partition*> walked;
    for (Partition* p = header; p != nullptr; p = o.reader.nextPartition(p))
        walked.push_back(p);
    ASSERT_EQ(4u, walked.size());
    for (std::size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(o.layout.offsets[i], walked[i]->partitionAbsoluteOffset());
    EXPECT_EQ(Packs::PartitionPack::FOOTER_PARTITION, walked[3]->partitionPack().partitionKind());
    // The end of the chain is a null result, not an exception; the walking loops here depend on
    // that.
    EXPECT_EQ(nullptr, o.reader.nextPartition(walked[3]));
    EXPECT_EQ(walked[3], o.reader.lastLoadedPartition());

    // Walking again reads nothing and meets the same objects.
    unsigned long long const reads = o.source.reads;
    std::vector<Partition*> again;
    for (Partition* p = header; p != nullptr; p = o.reader.nextPartition(p))
        again.push_back(p);
    EXPECT_EQ(walked, again);
    EXPECT_EQ(reads, o.source.reads);

    std::vector<Partition*> back;
    for (Partition* p = walked[3]; p != nullptr; p = o.reader.previousPartition(p))
        back.push_back(p);
    // Pointers are compared, not offsets: the way back must meet the cached objects themselves.
    EXPECT_EQ(std::vector<Partition*>(walked.rbegin(), walked.rend()), back);
    EXPECT_EQ(nullptr, o.reader.previousPartition(header));

    // Filtered walks never test the partition they start from.
    EXPECT_EQ(walked[1], o.reader.nextPartition(header, 1));
    EXPECT_EQ(nullptr, o.reader.nextPartition(walked[1], 1));
    // IndexSID 2 occurs in the third partition alone, so the search steps over the body partition,
    // whose IndexSID is 0.
    EXPECT_EQ(walked[2], o.reader.nextIndexPartition(header, 2));
    // Every partition has status 4 here, so the closed and complete filters both stop at the
    // direct neighbour.
    EXPECT_EQ(walked[1], o.reader.nextClosedPartition(header));
    EXPECT_EQ(walked[1], o.reader.nextCompletePartition(header));
    EXPECT_EQ(walked[1], o.reader.previousPartition(walked[3], 1));
    EXPECT_EQ(walked[2], o.reader.previousIndexPartition(walked[3], 2));
    EXPECT_EQ(nullptr, o.reader.previousIndexPartition(walked[2], 2));

    // find is no exact lookup: an offset inside a partition finds it.
    EXPECT_EQ(walked[1], o.reader.find(o.layout.offsets[1] + 150));
    EXPECT_EQ(walked[0], o.reader.find(0));
}

// Covers both ways of having no partition at or before an offset: nothing loaded yet, and an
// offset in front of the first one loaded.
TEST(Reader, FindBeforeEveryCachedPartitionFindsNothing)
{
    Opened o(build(fourPartitions(), false, Bytes(50, 0)));
    // find looks only at what is cached and loads nothing itself: offset 1000 lies in the body
    // partition, yet the answer is null.
    EXPECT_EQ(nullptr, o.reader.find(1000));
    EXPECT_EQ(nullptr, o.reader.lastLoadedPartition());
    ASSERT_NE(nullptr, o.reader.headerPartition());
    // The header starts at 50, right behind the run-in, so 49 is one byte too early.
    EXPECT_EQ(nullptr, o.reader.find(49));
}

TEST(Reader, NullStartsAreRefused)
{
    Opened o(build(fourPartitions(), false));
    // Both forward overloads report a null start as InvalidValue with a text of their own. The
    // remaining walks raise Assertion with the bare condition, so the two groups are checked
    // apart.
    READING_EXPECT_THROW_MESSAGE(o.reader.nextPartition(nullptr), Exceptions::InvalidValue,
                               "current != 0: Unexpected NULL pointer received on nextPartition call.");
    READING_EXPECT_THROW_MESSAGE(o.reader.nextPartition(nullptr, 1), Exceptions::InvalidValue,
                               "current != 0: Unexpected NULL pointer received on nextPartition call.");
    // Wrapping the calls in lambdas lets one expectation cover all six; none of them may return
    // quietly.
    for (auto call : std::vector<std::function<void()>>{
             [&] { o.reader.nextIndexPartition(nullptr, 1); }, [&] { o.reader.nextClosedPartition(nullptr); },
             [&] { o.reader.nextCompletePartition(nullptr); }, [&] { o.reader.previousPartition(nullptr); },
             [&] { o.reader.previousPartition(nullptr, 1); }, [&] { o.reader.previousIndexPartition(nullptr, 1); }})
        READING_EXPECT_THROW_MESSAGE(call(), Exceptions::Assertion, "current != 0");
}

TEST(Reader, OnePackFillIsPassedOverAndAFooterEndingTheFileHasItsMetadataAtItsEnd)
{
    std::vector<PartitionShape> parts(2);
    parts[0].kind = HEADER;
    // Two fills of 30 and 40 bytes that HeaderByteCount does not include; it stays 0 because the
    // shape has no metadata.
    parts[0].afterPack = join(fill(30), fill(40));
    parts[1].kind = FOOTER;
    Opened o(build(parts, false));
    Partition* header = o.reader.headerPartition();
    ASSERT_NE(nullptr, header);
    // 108 + 30 = 138: the first fill is skipped and the second, at 138, is taken as the place of
    // the metadata.
    EXPECT_EQ(PACK_SIZE + 30, header->metadataAbsoluteOffset());
    Partition* footer = o.reader.nextPartition(header);
    ASSERT_NE(nullptr, footer);
    // The footer pack starts at 178 and ends the file at 286. With nothing behind it to peek at,
    // metadata and body both start at 286 instead of failing.
    EXPECT_EQ(o.layout.bytes.size(), footer->metadataAbsoluteOffset());
    EXPECT_EQ(o.layout.bytes.size(), footer->bodyAbsoluteOffset());
}

TEST(Reader, APreviousPartitionBeyondTheCurrentPackIsRefused)
{
    std::vector<PartitionShape> parts = fourPartitions();
    // The body's pack claims a predecessor at 5000, but the header it is reached from has
    // ThisPartition 0. A predecessor may not lie beyond the pack the walk comes from.
    parts[1].previousPartition = 5000;
    Opened o(build(parts, false));
    READING_EXPECT_THROW_MESSAGE(
        o.reader.nextPartition(o.reader.headerPartition()), Exceptions::InvalidFormat,
        "next == 0 || next -> partitionPack ().previousPartition () <= current -> partitionPack ().thisPartition (): "
        "The Partition Pack has an invalid PreviousPartition value");
}

/// Damaged chains that would make a walk go round: each ends with an error.
TEST(Reader, CraftedLoopingChainsEndWithAnError)
{
    // damage edits the shapes before the final build and receives the offsets of the sound file,
    // so a case can name real positions. backward picks the direction of the walk that must meet
    // the damage.
    struct Case
    {
        char const* name;
        std::function<void(std::vector<PartitionShape>&, std::vector<unsigned long long> const&)> damage;
        bool backward;
        char const* message;
    };
    std::vector<Case> const cases = {
        {"index and body starts wrap round to the header",
         [](std::vector<PartitionShape>& p, std::vector<unsigned long long> const&) {
             p[0].headerByteCount = 0;
             // The value is 2^64 - 108. Added to the 108 bytes of the pack it gives 2^64, which
             // wraps to 0, so an unchecked body start would be the header again.
             p[0].indexByteCount = static_cast<long long>(ULLONG_MAX - PACK_SIZE + 1);
         },
         false,
         "bodyAbsoluteOffset () < 2^64: The Partition Pack's HeaderByteCount and IndexByteCount reach beyond any file"},
        {"byte counts beyond the end of the file",
         [](std::vector<PartitionShape>& p, std::vector<unsigned long long> const&) {
             // The body would start more than 1,000,000 bytes in, while the file has 1558. Seeking
             // there would only reach the end, so the count itself has to be refused.
             p[1].headerByteCount = 1000000;
         },
         false,
         "current -> bodyAbsoluteOffset () <= fileSize: The Partition Pack's byte counts reach beyond the end of the "
         "file"},
        {"a previous partition naming itself",
         [](std::vector<PartitionShape>& p, std::vector<unsigned long long> const& offsets) {
             // The footer at 1450 names 1450 as its predecessor, so a step back would stay where
             // it is.
             p[3].previousPartition = offsets[3];
         },
         true,
         "previous != current && previous != 0: A Partition has an invalid PreviousPartition value"},
        {"a previous partition no nearer the start",
         [](std::vector<PartitionShape>& p, std::vector<unsigned long long> const&) {
             // The footer steps back to the index partition as usual. The next step reaches the
             // body partition, whose claimed 100000 is not below 1242; ThisPartition must fall
             // with every step back.
             p[1].thisPartition = 100000;
         },
         true,
         "previous -> partitionPack ().thisPartition () < current -> partitionPack ().thisPartition (): Partitions "
         "have inconsistent ThisPartition values"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<PartitionShape> parts = fourPartitions();
        // Built twice: once for the sound offsets, then with the damage. The overrides change pack
        // fields but no sizes, so both files have the same layout.
        c.damage(parts, build(parts, false).offsets);
        Opened o(build(parts, false));
        try
        {
            if (c.backward)
            {
                // Every partition is cached first: the check holds for cached ones too.
                std::vector<Partition*> all;
                for (unsigned long long offset : o.layout.offsets)
                {
                    // Seeking to each pack and reading it directly avoids nextPartition, whose own
                    // check would refuse the footer naming itself before the backward walk began.
                    // The budget can be 0 because the source stands right on the key.
                    o.source.seek(offset);
                    unsigned long long skipped = 0;
                    bool essence = false;
                    all.push_back(o.reader.readPartition(0, true, skipped, essence));
                }
                Partition* p = o.reader.find(o.layout.offsets.back());
                // No partition has BodySID 99, so the filter never matches and the search has to
                // follow the chain until the damage stops it.
                for (int steps = 0; p != nullptr && steps < 100; ++steps)
                    p = o.reader.previousPartition(p, 99);
            }
            else
            {
                Partition* p = o.reader.headerPartition();
                // The limit of 100 steps turns a walk that goes round into a failed test instead
                // of a hang.
                for (int steps = 0; p != nullptr && steps < 100; ++steps)
                    p = o.reader.nextPartition(p);
            }
            // Reached when the walk ended with null or used up its steps; either way the damage
            // went unnoticed.
            ADD_FAILURE() << "no error";
        }
        catch (Exceptions::InvalidFormat const& e)
        {
            EXPECT_EQ(ByteFixtures::widen(c.message), std::wstring(e.message()));
        }
    }
}

TEST(Reader, AForwardWalkWithALyingRipEnds)
{
    // The body pack claims ThisPartition 0, which the RIP lists before the
    // body's true offset: going by the RIP would find the body again, and
    // again. The partition after it is looked for after its body instead.
    std::vector<PartitionShape> parts = fourPartitions();
    parts[1].thisPartition = 0;
    // The pack after the body must agree with the false 0, or the check of PreviousPartition
    // against the current ThisPartition would end the walk. The RIP still lists 234, as the
    // builder fills it from the true positions.
    parts[2].previousPartition = 0;
    Layout layout = build(parts, true);
    Opened o(layout);
    ASSERT_TRUE(o.reader.loadRIP());
    EXPECT_EQ(layout.offsets, forward(o.reader));

    // Where the next pack names the body's true offset, the chain is broken.
    parts[2].previousPartition.reset();
    // PreviousPartition is now 234 again, which is greater than the body's claimed 0, so the step
    // from the body throws. The step from the header still passes, with 0 against 0.
    Opened broken(build(parts, true));
    ASSERT_TRUE(broken.reader.loadRIP());
    Partition* body = broken.reader.nextPartition(broken.reader.headerPartition());
    ASSERT_NE(nullptr, body);
    EXPECT_THROW(broken.reader.nextPartition(body), Exceptions::InvalidFormat);

    // A RIP whose entries point back into the header.
    Layout lying = build(fourPartitions(), false);
    // None of the listed offsets reaches the body at 234, so the RIP can't lead the walk there;
    // the partitions have to be found from the bytes.
    lying.bytes = join(lying.bytes, rip({{0, 0}, {1, 0}, {0, 10}, {0, 20}}));
    Opened l(lying);
    ASSERT_TRUE(l.reader.loadRIP());
    EXPECT_EQ(lying.offsets, forward(l.reader));
}

TEST(Reader, WithARipTheWalkSeeksToTheNextEntry)
{
    Layout layout = build(fourPartitions(), true);
    Opened o(layout);
    ASSERT_TRUE(o.reader.loadRIP());
    ASSERT_EQ(4u, o.reader.rip()->size());
    Partition* header = o.reader.headerPartition();
    // Counted from after the header is loaded, so the limit below covers just the two steps. It is
    // 2 * (108 + 32) = 280 bytes, far less than the 900 bytes of essence between the packs.
    unsigned long long const before = o.source.bytesRead;
    Partition* body = o.reader.nextPartition(header);
    Partition* index = o.reader.nextPartition(body);
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(layout.offsets[2], index->partitionAbsoluteOffset());
    // No essence was read on the way: two packs, two fill peeks.
    EXPECT_LT(o.source.bytesRead - before, 2 * (PACK_SIZE + 32));
}

TEST(Reader, LoadRipAnswersFalseForWhatIsNoRip)
{
    Layout const good = build(fourPartitions(), true);
    struct Case
    {
        char const* name;
        Bytes bytes;
    };
    Bytes lengthTwenty = build(fourPartitions(), false).bytes;
    // The last four bytes of a file are read as the overall length of a RIP. 20 covers a key and a
    // length field but not the length number that closes the value.
    putBE(lengthTwenty, 20, 4);
    Bytes lengthOfFile = build(fourPartitions(), false).bytes;
    // The size includes the four bytes about to be added: 1558 + 4 = 1562. Such a RIP would start
    // at offset 0 and leave no room for a partition.
    putBE(lengthOfFile, lengthOfFile.size() + 4, 4);
    Bytes lengthWrongKey = good.bytes;
    // The RIP is 16 + 4 + 4 * 12 + 4 = 72 bytes long, so this is the first byte of its key. The
    // length stays right and only the key check can refuse it.
    lengthWrongKey[lengthWrongKey.size() - (16 + 4 + 4 * 12 + 4)] = 0x07;
    // The plain file ends with its footer pack, whose last field is 16, so that number stands
    // where the RIP length would be.
    std::vector<Case> const cases = {
        {"three bytes", hex("00 00 15")},
        {"overall length 20", lengthTwenty},
        {"overall length equal to the file size", lengthOfFile},
        {"no RIP key there", lengthWrongKey},
        {"a file without RIP", build(fourPartitions(), false).bytes},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingSource source(c.bytes);
        MXFIO::Reader reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        EXPECT_FALSE(reader.loadRIP());
        EXPECT_EQ(nullptr, reader.rip().get());
    }

    Opened o(good);
    ASSERT_TRUE(o.reader.loadRIP());
    Packs::RandomIndexPack const& rip = *o.reader.rip();
    ASSERT_EQ(4u, rip.size());
    // The iterators give the offset first and the BodySID second, the reverse of the pairs the
    // fixture writes.
    std::vector<std::pair<unsigned long long, unsigned int>> entries(rip.offsetIndexedBegin(), rip.offsetIndexedEnd());
    EXPECT_EQ(good.offsets[1], entries[1].first);
    EXPECT_EQ(1u, entries[1].second);

    std::unique_ptr<Packs::RandomIndexPack> other(new Packs::RandomIndexPack());
    other->add(7, 7);
    // Once a RIP is loaded, one handed in is refused and the four entries read from the file stay.
    EXPECT_FALSE(o.reader.loadRIP(std::move(other)));
    EXPECT_EQ(4u, o.reader.rip()->size());

    Opened empty(build(fourPartitions(), false));
    std::unique_ptr<Packs::RandomIndexPack> given(new Packs::RandomIndexPack());
    given->add(7, 7);
    // With none loaded the given RIP is taken as it is, although the file has no such pack and no
    // partition at offset 7.
    EXPECT_TRUE(empty.reader.loadRIP(std::move(given)));
    EXPECT_EQ(1u, empty.reader.rip()->size());
}

TEST(Reader, LoadRipReadsTheTailOnceUnlessTheRipIsLarger)
{
    // A small RIP comes with the read of its length; one of 6,000 entries
    // (72 KB) is read again from where its length says it starts.
    Layout small = build(fourPartitions(), true);
    Opened o(small);
    unsigned long long const before = o.source.reads;
    ASSERT_TRUE(o.reader.loadRIP());
    // The whole RIP is 72 bytes, so the read that fetches its length already holds it and no
    // second read is allowed.
    EXPECT_EQ(1u, o.source.reads - before);
    EXPECT_EQ(4u, o.reader.rip()->size());

    Layout large = build(fourPartitions(), false);
    std::vector<std::pair<unsigned int, unsigned long long>> entries;
    for (unsigned long long i = 0; i < 6000; ++i)
        entries.push_back({1, i * 16});
    // 6000 * 12 + 4 + 20 = 72024 bytes. The offsets are made up, as only the number of entries is
    // checked.
    large.bytes = join(large.bytes, rip(entries));
    Opened l(large);
    ASSERT_TRUE(l.reader.loadRIP());
    EXPECT_EQ(6000u, l.reader.rip()->size());
}

TEST(Reader, FirstPartitionWithFinalMetadata)
{
    std::vector<PartitionShape> parts = fourPartitions();
    parts[0].status = 1; // open, with metadata
    parts[3].metadata = join(primer(), darkSet(3));
    Opened o(build(parts, false));
    Partition* found = o.reader.firstPartitionWithFinalMetadata();
    ASSERT_NE(nullptr, found);
    // The header has metadata but is open, and the two body partitions are closed but have none.
    // The footer is the first to meet both conditions.
    EXPECT_EQ(o.layout.offsets[3], found->partitionAbsoluteOffset());

    parts[3].metadata.clear();
    Opened open(build(parts, false));
    // Without any final metadata the answer falls back to the header, open as it is, and not to
    // null.
    EXPECT_EQ(open.reader.headerPartition(), open.reader.firstPartitionWithFinalMetadata());

    // 200 zero bytes contain no key, so there is no header to fall back to and the call throws.
    CountingSource nothing(Bytes(200, 0));
    MXFIO::Reader none(nothing, Kavrel::MetaMetadata::standardDictionary(), 65536);
    READING_EXPECT_THROW_MESSAGE(none.firstPartitionWithFinalMetadata(), Exceptions::InvalidFormat,
                               "header != 0: No header partition found");
}

TEST(Reader, ABudgetOf2To63OrMoreIsNegativeAndFindsNothing)
{
    Opened o(build(fourPartitions(), false));
    // Starts at 7 to show that the call sets the count to 0 even when it finds nothing.
    unsigned long long skipped = 7;
    bool essence = false;
    // A pack lies right at the source's position, so it is the budget alone that makes this null:
    // 2^63 is negative as a signed number. One less is the greatest budget that works.
    EXPECT_EQ(nullptr, o.reader.readPartition(1ull << 63, false, skipped, essence));
    EXPECT_EQ(0u, skipped);
    EXPECT_NE(nullptr, o.reader.readPartition((1ull << 63) - 1, false, skipped, essence));
}

TEST(Reader, ReadPartitionCountsWhatItPassesOverAndNotesEssence)
{
    Opened o(build(fourPartitions(), false));
    // Places the source behind the body's pack, at 342, with 900 bytes of essence before the next
    // pack at 1242.
    o.source.seek(o.layout.offsets[1] + PACK_SIZE);
    unsigned long long skipped = 0;
    bool essence = false;
    // One byte short of the 900 needed. Essence is noted all the same, so the flag can be used
    // when no partition was found.
    EXPECT_EQ(nullptr, o.reader.readPartition(899, false, skipped, essence));
    EXPECT_TRUE(essence);
    // The failed search may have moved the source, so the second one is put back to the same
    // start.
    o.source.seek(o.layout.offsets[1] + PACK_SIZE);
    essence = false;
    Partition* p = o.reader.readPartition(900, false, skipped, essence);
    ASSERT_NE(nullptr, p);
    // skipped is not cleared between the calls, so 900 shows that each call counts afresh.
    EXPECT_EQ(900u, skipped);
    EXPECT_EQ(o.layout.offsets[2], p->partitionAbsoluteOffset());
}

TEST(Reader, APackThatDoesNotParsePassesItsError)
{
    Layout layout = build(fourPartitions(), false);
    // Without a run-in the header's key starts the file, so byte 14 is the status byte of that
    // key. The key is still taken for a partition pack, and its error reaches the caller instead
    // of being turned into a null header.
    layout.bytes[14] = 0x07; // status 7
    CountingSource source(layout.bytes);
    MXFIO::Reader reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    EXPECT_THROW(reader.headerPartition(), Exceptions::InvalidPartitionStatus);
}
