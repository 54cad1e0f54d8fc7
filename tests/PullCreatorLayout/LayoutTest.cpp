// Files written by the pull creator in each layout its options allow, read
// back by a plain KLV walk: the partitions in order with their contents,
// the essence between them, and the random index pack.

#include "LayoutSupport.h"

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Writing/PartitionMetadataSerializationListener.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>

#include <algorithm>

using namespace LayoutSupport;

namespace
{

// Configures a freshly made Writer: options and containers are set before the first unit is
// pulled. The constructor argument can't be changed here, so LayoutCase holds it apart.
typedef std::function<void(Writer&)> Setup;

// A frame-wrapped shape of n elements, 100 bytes and 1/25 long each. The 40 index bytes make an
// index visible as x in the layout string. With n = 0 the container has an index but no essence,
// and tests then push their own steps. Writer::add also derives the package tag from track, so two
// containers in one file need different tracks.
EssenceShape units(unsigned int n, unsigned char track = 1)
{
    EssenceShape s;
    s.units = n;
    s.indexBytes = 40;
    s.track = track;
    return s;
}

// Adds 60 bytes of index that come once the essence has ended. They are what puts an x on the
// footer in the layouts below, where units() leaves the footer without one.
EssenceShape afterEssence(unsigned int n, unsigned char track = 1)
{
    EssenceShape s = units(n, track);
    s.afterEssence = true;
    s.lastIndexBytes = 60;
    return s;
}

/// Writes the file and checks what holds in every layout: a consistent walk
/// and a listener that was told every partition.
Walk written(Writer& w, std::vector<unsigned int>* statuses = nullptr, unsigned long long runIn = 0)
{
    // pull gives up after 10000 units, so the status check below is what tells a finished file
    // from one that was cut off by the limit.
    Bytes const file = w.pull(statuses);
    EXPECT_EQ(4u, w.creator->status());
    // The creator is told the size of a run-in but its output does not contain one. Zeros stand in
    // its place so that the walked offsets can be compared with those the listener was given.
    Walk const walked = walk(Bytes(runIn, 0) + file, runIn);
    // Problems are reported as non-fatal failures, so the caller still gets the walk and its
    // layout comparison shows where the file went astray.
    for (std::string const& p : walked.problems)
        ADD_FAILURE() << p;
    expectListenerAgrees(w.recorder, walked);
    return walked;
}

// One row of the layout table. The flag goes to the Writer constructor, then setup runs, then the
// file is written and its layout string compared.
struct LayoutCase
{
    char const* name;
    bool indexesAfterEssence;
    Setup setup;
    // H, B and F are header, body and footer partitions, and the digit is the body SID, 0 when the
    // partition carries no container or stream. An m marks header metadata, an x index bytes, eN a
    // run of N essence KLVs, and R the random index pack. H1mx e3 is thus a header for body SID 1
    // with metadata and index, followed by three elements.
    char const* layout;
};

} // namespace

TEST(PullCreatorLayout, OneContainerWithDefaultsGoesFromHeaderThroughEssenceToFooterAndRIP)
{
    Writer w;
    // The returned value is the body SID. The container's index takes the next number, so the
    // index SID checked below is 2, and a second container would get 3 and 4.
    ASSERT_EQ(1u, w.add(units(3)));
    EXPECT_EQ(0u, w.creator->status());
    std::vector<unsigned int> statuses;
    Walk const f = written(w, &statuses);
    EXPECT_EQ("H1mx e3 B0x F0m R", f.layout());
    // Five units for three elements: the header alone, one unit per element, and a last one that
    // completes the file. The status turns to 3 once the third element is out, and the index
    // partition gets no unit of its own.
    EXPECT_EQ((std::vector<unsigned int>{2, 2, 2, 3, 4}), statuses);

    ASSERT_EQ(3u, f.partitions.size());
    WalkedPartition const& header = f.partitions[0];
    WalkedPartition const& index = f.partitions[1];
    WalkedPartition const& footer = f.partitions[2];
    EXPECT_EQ(0u, header.offset);
    EXPECT_EQ(2u, header.indexSID);
    EXPECT_EQ(40u, header.indexByteCount);
    EXPECT_EQ(0u, index.bodySID);
    EXPECT_EQ(2u, index.indexSID);
    EXPECT_EQ(0u, index.headerByteCount);
    // Asking for closed partitions does not decide this value: a partition without metadata
    // reports 4, while header and footer below share the status that comes from the metadata.
    EXPECT_EQ(4u, index.status);
    // Pack, metadata, 40 index bytes and 3 elements of 100 bytes add up without gaps because the
    // container's KAG is 1. A larger grid would put fill between them and the sum would no longer
    // hold.
    EXPECT_EQ(header.offset + header.packLength + header.headerByteCount + header.indexByteCount + 3 * 100,
              index.offset);
    EXPECT_EQ(index.offset, footer.previousPartition);
    EXPECT_EQ(footer.offset, footer.footerPartition);
    EXPECT_EQ(footer.status, header.status);
    typedef std::pair<unsigned long long, unsigned long long> E;
    // The random index pack pairs body SID and offset in file order. Partitions without essence
    // are listed too, with SID 0.
    EXPECT_EQ((std::vector<E>{E(1, 0), E(0, index.offset), E(0, footer.offset)}), f.rip);
    EXPECT_EQ(1, std::count(w.log.begin(), w.log.end(), std::string("finalize")));
}

// Status 4 is final. The fresh chain shows that the refusal comes before any bytes are appended,
// and the status stays as it was.
TEST(PullCreatorLayout, AfterTheFileIsCompleteNextUnitRefusesAndAppendsNothing)
{
    Writer w;
    w.add(units(1));
    w.pull();
    ASSERT_EQ(4u, w.creator->status());
    K::DataIO::Chain out;
    EXPECT_EQ("Invalid status", StructuralFixtures::messageOf<K::Exceptions::Assertion>(
                                     [&] { w.creator->nextUnit(true, out); }));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(4u, w.creator->status());
}

// The table pins the exact partition sequence for each combination of options. A change in the
// creator that moves one index or metadata block shows up as a differing string, and the walk
// checks in written() apply to each row as well.
TEST(PullCreatorLayout, EveryLayoutOfTheOptionsIsWalkedConsistently)
{
    using R = RL;
    std::vector<LayoutCase> const cases = {
        {"defaults", false, [](Writer& w) { w.add(units(3)); }, "H1mx e3 B0x F0m R"},
        {"edit units per partition", false,
         [](Writer& w) {
             // An element counts as one edit unit, so five elements split 2, 2 and 1. The index
             // after the last element goes to a partition with body SID 0.
             w.creator->masterEditUnitsPerPartition(2);
             w.add(units(5));
         },
         "H1mx e2 B1x e2 B1x e1 B0x F0m R"},
        {"seconds per partition", false,
         [](Writer& w) {
             // Elements last 1/25, so 2/25 is used up after two of them and the cut matches that
             // of two edit units per partition.
             w.creator->masterSecondsPerPartition(R(2, 25));
             w.add(units(5));
         },
         "H1mx e2 B1x e2 B1x e1 B0x F0m R"},
        {"both plans, whichever comes first", false,
         [](Writer& w) {
             // Three edit units would allow three elements, but 2/25 is reached after two. The
             // earlier limit cuts, so the split is again 2, 2 and 1.
             w.creator->masterEditUnitsPerPartition(3);
             w.creator->masterSecondsPerPartition(R(2, 25));
             w.add(units(5));
         },
         "H1mx e2 B1x e2 B1x e1 B0x F0m R"},
        {"separate index partitions", false,
         [](Writer& w) {
             // Index bytes leave the partitions that carry essence, the header included. Each B1
             // is therefore preceded by a B0x that holds the index.
             w.creator->masterEditUnitsPerPartition(2);
             w.creator->createSeparatePartitionsForIndex(true);
             w.add(units(5));
         },
         "H1m e2 B0x B1 e2 B0x B1 e1 B0x F0m R"},
        {"index on the next body partition", false,
         [](Writer& w) {
             // The first body partition goes without an index, and the next one, B1x, carries it.
             // The header keeps its own index.
             w.creator->masterEditUnitsPerPartition(2);
             w.creator->indexTableIsOnNextBodyPartition(true);
             w.add(units(5));
         },
         "H1mx e2 B1 e2 B1x e1 B0x F0m R"},
        {"metadata every second partition", false,
         [](Writer& w) {
             // Counting starts after the header, which has metadata anyway. The first body
             // partition goes without, the second gets it, and the index partition, being the
             // third, goes without again.
             w.creator->masterEditUnitsPerPartition(2);
             w.creator->metadataRepetitionPeriod(2);
             w.add(units(5));
         },
         "H1mx e2 B1x e2 B1mx e1 B0x F0m R"},
        {"metadata in every partition", false,
         [](Writer& w) {
             w.creator->masterEditUnitsPerPartition(2);
             w.creator->metadataRepetitionPeriod(1);
             w.add(units(5));
         },
         "H1mx e2 B1mx e2 B1mx e1 B0mx F0m R"},
        {"a period above 2^31 is a long one, not a negative one", false,
         [](Writer& w) {
             // Read as a signed 32-bit number this period would be negative and any count would
             // exceed it, giving metadata in every partition. Taken as unsigned, it is not reached
             // by the three partitions here.
             w.creator->masterEditUnitsPerPartition(2);
             w.creator->metadataRepetitionPeriod(0x80000001u);
             w.add(units(5));
         },
         "H1mx e2 B1x e2 B1x e1 B0x F0m R"},
        {"metadata every third partition, index partitions counting too", false,
         [](Writer& w) {
             // The count runs over B0x, B1, B0x, B1, B0x, B1, B0x. Metadata lands on the third and
             // sixth, one an index partition and the other an essence partition.
             w.creator->masterEditUnitsPerPartition(1);
             w.creator->createSeparatePartitionsForIndex(true);
             w.creator->metadataRepetitionPeriod(3);
             w.add(units(4));
         },
         "H1m e1 B0x B1 e1 B0mx B1 e1 B0x B1m e1 B0x F0m R"},
        {"header without essence", false,
         [](Writer& w) {
             // Without essence the header also loses its body SID and the index, and both move to
             // the first body partition.
             w.creator->headerPartitionHasEssence(false);
             w.add(units(3));
         },
         "H0m B1x e3 B0x F0m R"},
        {"header without essence, first container's index", false,
         [](Writer& w) {
             // The first container's index is written in the header, whose body SID stays 0, and
             // again in the body partition that starts its essence.
             w.creator->headerPartitionHasEssence(false);
             w.creator->useFirstContainerForIndexTableGenerationOnHeader(true);
             w.add(units(3));
         },
         "H0mx B1x e3 B0x F0m R"},
        {"header without index", false,
         [](Writer& w) {
             w.creator->headerPartitionHasIndex(false);
             w.add(units(3));
         },
         "H1m e3 B0x F0m R"},
        {"no RIP", false,
         [](Writer& w) {
             w.creator->writeRIP(false, false);
             w.add(units(3));
         },
         "H1mx e3 B0x F0m"},
        {"footer without metadata", false,
         [](Writer& w) {
             w.creator->footerHasMetadata(false);
             w.add(units(3));
         },
         "H1mx e3 B0x F0 R"},
        {"indexes after the essence go in the footer", false, [](Writer& w) { w.add(afterEssence(3)); },
         "H1mx e3 F0mx R"},
        {"index on the next body partition before the footer", false,
         [](Writer& w) {
             // The late index gets a body partition ahead of the footer, and the footer carries
             // index bytes as well.
             w.creator->indexTableIsOnNextBodyPartition(true);
             w.add(afterEssence(3));
         },
         "H1mx e3 B0x F0mx R"},
        {"two containers, one after the other", false,
         [](Writer& w) {
             // Without a multiplex period the first container runs to its end before the second
             // starts. Each then gets its own index partition, hence two B0x in a row.
             w.add(units(3, 1));
             w.add(units(2, 2));
         },
         "H1mx e3 B3x e2 B0x B0x F0m R"},
        {"two containers with indexes after the essence", false,
         [](Writer& w) {
             // With late indexes the last of them shares the footer, so two containers leave one
             // B0x here instead of two.
             w.add(afterEssence(3, 1));
             w.add(afterEssence(2, 2));
         },
         "H1mx e3 B3x e2 B0x F0mx R"},
        {"three containers with indexes after the essence", false,
         [](Writer& w) {
             // Three index partitions and a footer index are expected here, while the variant with
             // the same containers expects two and the footer index. The two rows are not
             // interchangeable.
             w.add(afterEssence(1, 1));
             w.add(afterEssence(1, 2));
             w.add(afterEssence(1, 3));
         },
         "H1mx e1 B3x e1 B5x e1 B0x B0x B0x F0mx R"},
        {"multiplexed by 3/10", false,
         [](Writer& w) {
             // A period of 3/10 is 7.5 elements of 1/25. The first turn runs to 8 elements, or
             // 0.32, and the extra 0.02 is taken off the next, leaving 0.28, exactly 7. The third
             // turn has a full period again but only 5 elements remain: 8 + 7 + 5 = 20.
             w.creator->partitionMultiplexPeriod(R(3, 10));
             w.add(units(20, 1));
             w.add(units(20, 2));
         },
         "H1mx e8 B3x e8 B1x e7 B3x e7 B1x e5 B3x e5 B0x B0x F0m R"},
        {"multiplexed by 1/1, each turn using up its period exactly", false,
         [](Writer& w) {
             // 25 elements of 1/25 fill the period with nothing to carry, so both turns are equal.
             // The containers end just as a turn does, and no empty turn follows.
             w.creator->partitionMultiplexPeriod(R(1, 1));
             w.add(units(50, 1));
             w.add(units(50, 2));
         },
         "H1mx e25 B3x e25 B1x e25 B3x e25 B0x B0x F0m R"},
        {"multiplexed by 3/10, a finished container leaving the rotation", false,
         [](Writer& w) {
             // The third container has 5 elements, fewer than a turn allows, and ends within its
             // first turn. The other two keep the 8, 7, 5 rhythm, so its leaving doesn't disturb
             // what they carry over.
             w.creator->partitionMultiplexPeriod(R(3, 10));
             w.add(units(20, 1));
             w.add(units(20, 2));
             w.add(units(5, 3));
         },
         "H1mx e8 B3x e8 B5x e5 B1x e7 B3x e7 B1x e5 B3x e5 B0x B0x B0x F0m R"},
        {"multiplexing a single container", false,
         [](Writer& w) {
             // The period runs out after every element, yet no partition is started, since there
             // is no other container to switch to.
             w.creator->partitionMultiplexPeriod(R(1, 25));
             w.add(units(3));
         },
         "H1mx e3 B0x F0m R"},
        {"metadata only", false, [](Writer&) {}, "H0m F0m R"},
        {"metadata only, header without essence", false,
         [](Writer& w) { w.creator->headerPartitionHasEssence(false); }, "H0m F0m R"},
        {"indexes after essence variant", true, [](Writer& w) { w.add(units(3)); }, "H1mx e3 F0m R"},
        {"indexes after essence variant, footer index", true, [](Writer& w) { w.add(afterEssence(3)); },
         "H1mx e3 F0mx R"},
        {"indexes after essence variant, plan", true,
         [](Writer& w) {
             // The variant still puts an index at each planned cut. What it drops is the separate
             // index partition after the last element: the late index goes straight to the footer.
             w.creator->masterEditUnitsPerPartition(2);
             w.add(afterEssence(5));
         },
         "H1mx e2 B1x e2 B1x e1 F0mx R"},
        {"indexes after essence variant, two containers", true,
         [](Writer& w) {
             w.add(afterEssence(3, 1));
             w.add(afterEssence(2, 2));
         },
         "H1mx e3 B3x e2 B0x F0mx R"},
        {"indexes after essence variant, three containers", true,
         [](Writer& w) {
             w.add(afterEssence(1, 1));
             w.add(afterEssence(1, 2));
             w.add(afterEssence(1, 3));
         },
         "H1mx e1 B3x e1 B5x e1 B0x B0x F0mx R"},
        {"indexes after essence variant, multiplexed", true,
         [](Writer& w) {
             // Ten elements per container: the first turn takes 8, the second could take 7 but
             // finds 2. One late index gets a partition, the other the footer.
             w.creator->partitionMultiplexPeriod(R(3, 10));
             w.add(afterEssence(10, 1));
             w.add(afterEssence(10, 2));
         },
         "H1mx e8 B3x e8 B1x e2 B3x e2 B0x F0mx R"},
    };
    for (LayoutCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets its own writer, since a creator that has completed a file refuses further
        // units.
        Writer w(c.indexesAfterEssence);
        c.setup(w);
        EXPECT_EQ(c.layout, written(w).layout());
    }
}

TEST(PullCreatorLayout, MultiplexedContainersCarryTheirBodyOffsetsIntoEachTurn)
{
    Writer w;
    w.creator->partitionMultiplexPeriod(RL(3, 10));
    w.add(units(20, 1));
    w.add(units(20, 2));
    Walk const f = written(w);
    // Header, five body partitions for the remaining turns, two index partitions and the footer.
    ASSERT_EQ(9u, f.partitions.size());
    // Turns of 8, 7 and 5 packages: A's second turn starts after 8 of its
    // own, its third after 15.
    EXPECT_EQ(1u, f.partitions[2].bodySID);
    // The body offset counts the container's own essence only: 8 elements of 100 bytes, although
    // the other container's 800 bytes lie in between. Pack and index bytes don't count either.
    EXPECT_EQ(800u, f.partitions[2].bodyOffset);
    EXPECT_EQ(3u, f.partitions[3].bodySID);
    EXPECT_EQ(800u, f.partitions[3].bodyOffset);
    EXPECT_EQ(1500u, f.partitions[4].bodyOffset);
    EXPECT_EQ(1500u, f.partitions[5].bodyOffset);
}

TEST(PullCreatorLayout, QueuedSourcesAreReadAfterTheHeaderWithoutReachingTheFile)
{
    Writer w;
    // Track 9 gives the queued elements a key unlike that of the real container.
    EssenceShape queued = units(2, 9);
    std::unique_ptr<K::GenericContainer::Source> s(new FakeEssence(&w.log, queued, w.file.newPackage(0x77)));
    // The fourth argument queues the source. It gets 0 instead of a body SID and uses up no
    // number, so the container added next is still 1.
    EXPECT_EQ(0u, w.creator->addEssenceContainer(std::move(s), K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                                                 K::MXFIO::INDEX_TABLE_GENERATION_NONE, true,
                                                 K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE));
    w.add(units(3));
    std::vector<unsigned int> statuses;
    Walk const f = written(w, &statuses);
    EXPECT_EQ("H1mx e3 B0x F0m R", f.layout());
    // Header, two pieces of the queued source (finalized with the second),
    // an empty unit that moves on, then the container.
    EXPECT_EQ((std::vector<unsigned int>{1, 1, 1, 2, 2, 2, 3, 4}), statuses);
    // One finalize for the queued source and one for the container.
    EXPECT_EQ(2, std::count(w.log.begin(), w.log.end(), std::string("finalize")));
}

TEST(PullCreatorLayout, ClipWrappedEssenceDefersADuePartitionToTheEndOfTheElement)
{
    Writer w;
    w.creator->masterEditUnitsPerPartition(1);
    // Zero units leave the step list empty while keeping the 40 index bytes, so the pieces can be
    // pushed by hand with their own complete flags.
    EssenceShape shape = units(0);
    std::unique_ptr<FakeEssence> s(new FakeEssence(&w.log, shape, w.file.newPackage(0x41)));
    for (bool complete : {false, false, true, true})
        s->steps.push_back(Step{true, itemBytes(elementKey(1), 50), complete, 1, 25});
    w.creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(s.release()),
                                   K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                   K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false,
                                   K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
    // A partition is due after every edit unit. The first two pieces are not complete, so the cut
    // waits for the third, giving e3. The fourth is complete by itself and makes e1. Each piece is
    // a whole KLV of 50 bytes, which lets the walk count them.
    EXPECT_EQ("H1mx e3 B1x e1 B0x F0m R", written(w).layout());
}

// Body SIDs follow the order of adding, so the stream gets 1 and the container 3. The header
// nevertheless belongs to the container, and the stream's partition comes after its essence.
TEST(PullCreatorLayout, AGenericStreamWithTheSmallestBodySIDFollowsTheContainerThatCarriesTheHeader)
{
    Writer w;
    EXPECT_EQ(1u, w.creator->addGenericStream(fakeStream(2, 64), 1));
    EXPECT_EQ(3u, w.add(units(3)));
    Walk const f = written(w);
    EXPECT_EQ("H3mx e3 B1 e2 B0x F0m R", f.layout());
    ASSERT_EQ(4u, f.partitions.size());
    EXPECT_EQ(3u, f.rip[0].first);
    // A generic stream partition has a status value of its own, 0x11, rather than one of the usual
    // 1 to 4.
    EXPECT_EQ(0x11u, f.partitions[1].status);
}

// With a period of 1 a counted partition would carry metadata. The stream's B3 has none, while the
// index partition after it does.
TEST(PullCreatorLayout, GenericStreamPartitionsDoNotDrawOnTheMetadataRepetition)
{
    Writer w;
    w.creator->metadataRepetitionPeriod(1);
    w.add(units(2));
    w.creator->addGenericStream(fakeStream(2, 64), 1);
    EXPECT_EQ("H1mx e2 B3 e2 B0mx F0m R", written(w).layout());
}

// A stream can't share the header partition, so the header stays at body SID 0 and the stream
// starts in a body partition.
TEST(PullCreatorLayout, OnlyGenericStreamsStartWithAPartitionOfTheirOwn)
{
    Writer w;
    w.creator->addGenericStream(fakeStream(2, 64), 1);
    Walk const f = written(w);
    EXPECT_EQ("H0m B1 e2 F0m R", f.layout());
    EXPECT_EQ(0u, f.rip[0].first);
}

TEST(PullCreatorLayout, AGenericStreamAlignsItsItemsToItsKAG)
{
    Writer w;
    w.creator->addGenericStream(fakeStream(2, 100, 512), 512);
    Walk const f = written(w);
    EXPECT_EQ("H0m B1 e2 F0m R", f.layout());
    ASSERT_EQ(3u, f.partitions.size());
    // Each item is followed by a fill to the next 512 bytes of its unit.
    EXPECT_EQ(f.partitions[1].offset + f.partitions[1].packLength + 2 * 512, f.partitions[2].offset);
}

// With nothing to write between header and footer, the header's unit already returns 3 and the
// next one 4. The option about essence in the header makes no difference then.
TEST(PullCreatorLayout, MetadataOnlyFileGoesFromHeaderStraightToFooter)
{
    for (bool headerEssence : {true, false})
    {
        Writer w;
        w.creator->headerPartitionHasEssence(headerEssence);
        std::vector<unsigned int> statuses;
        EXPECT_EQ("H0m F0m R", written(w, &statuses).layout());
        EXPECT_EQ((std::vector<unsigned int>{3, 4}), statuses);
    }
}

// nextUnit takes either a closed flag or a partition status. Writer::pull passes the flag, so this
// test drives the creator itself to reach the other form.
TEST(PullCreatorLayout, TheGivenStatusReachesPartitionsWithMetadata)
{
    Writer w;
    w.creator->metadataRepetitionPeriod(2);
    w.creator->masterEditUnitsPerPartition(1);
    w.add(units(3));
    K::DataIO::Chain out;
    while (w.creator->nextUnit(PP::PARTITION_OPEN_INCOMPLETE, out) != 4)
    {
    }
    Walk const f = walk(bytesOf(out));
    EXPECT_TRUE(f.problems.empty());
    ASSERT_EQ("H1mx e1 B1x e1 B1mx e1 B0x F0m R", f.layout());
    std::vector<unsigned> statuses;
    for (WalkedPartition const& p : f.partitions)
        statuses.push_back(p.status);
    // Header, second body partition and footer carry metadata and show the requested 1. The two
    // partitions without metadata show 4, whatever was asked for.
    EXPECT_EQ((std::vector<unsigned>{1, 4, 1, 4, 1}), statuses);
}

TEST(PullCreatorLayout, ClosedUnitsGiveTheHeaderAndFooterTheMetadataStatus)
{
    for (bool closed : {true, false})
    {
        Writer w;
        w.creator->masterEditUnitsPerPartition(1);
        // A period of 1 puts metadata into both body partitions. Without it they would report 4
        // and the requested status could not be seen.
        w.creator->metadataRepetitionPeriod(1);
        w.add(units(2));
        // The expected value is derived from the metadata itself, because header and footer report
        // what it supports and not simply the flag that was passed.
        unsigned const expected = K::Metadata::verifyPartitionMetadataStatus(*w.file.metadata, closed);
        Walk const f = walk(w.pull(nullptr, closed));
        ASSERT_EQ("H1mx e1 B1mx e1 B0mx F0m R", f.layout());
        EXPECT_EQ(expected, f.partitions[0].status);
        EXPECT_EQ(expected, f.partitions[3].status);
        // Body and index partitions get the status asked for, not the metadata's.
        EXPECT_EQ(closed ? 2u : 1u, f.partitions[1].status);
        EXPECT_EQ(closed ? 2u : 1u, f.partitions[2].status);
    }
}

TEST(PullCreatorLayout, ARunInCountsInTheHeaderGridOnlyWhenAligned)
{
    for (bool aligned : {true, false})
    {
        SCOPED_TRACE(aligned);
        // The run-in size is fixed at construction, while whether it counts toward the grid is an
        // option set afterwards.
        Writer w(false, 100);
        w.creator->runInKagAligned(aligned);
        EssenceShape shape = units(2);
        shape.kag = 512;
        w.add(shape);
        Walk const f = written(w, nullptr, 100);
        ASSERT_FALSE(f.partitions.empty());
        WalkedPartition const& header = f.partitions[0];
        // When the run-in counts, the header pack states a KAG of 0 and 100 + packLength falls on
        // a multiple of 512. Otherwise it states 512 and packLength alone is a multiple. The
        // length includes the fill after the pack.
        EXPECT_EQ(aligned ? 0u : 512u, header.kag);
        EXPECT_EQ(0u, ((aligned ? 100 : 0) + header.packLength) % 512);
    }
}

TEST(PullCreatorLayout, FooterAndNonEssenceKAGsReachTheirPartitions)
{
    struct Case
    {
        unsigned footerKag;
        unsigned nonEssenceKag;
        bool footerFirst;
        unsigned long long expectedFooterKag;
    };
    // Setting the non-essence KAG also replaces the footer's, so the order of the two calls
    // decides. With 4096 then 512 the footer ends up at 512; with 512 then 4096 it keeps 4096. In
    // the first row 0 means the non-essence KAG is not set at all.
    for (Case const& c : {Case{512, 0, true, 512}, Case{4096, 512, true, 512}, Case{4096, 512, false, 4096}})
    {
        Writer w;
        // A header that carries essence would not be a non-essence partition, so the essence is
        // kept out of it to let the setting reach it.
        w.creator->headerPartitionHasEssence(false);
        if (c.footerFirst)
        {
            w.creator->footerKagAlignSize(c.footerKag);
            if (c.nonEssenceKag != 0)
                w.creator->nonEssenceKAGSize(c.nonEssenceKag);
        }
        else
        {
            w.creator->nonEssenceKAGSize(c.nonEssenceKag);
            w.creator->footerKagAlignSize(c.footerKag);
        }
        w.add(units(2));
        Walk const f = written(w);
        ASSERT_EQ(4u, f.partitions.size());
        EXPECT_EQ(c.nonEssenceKag == 0 ? 1u : c.nonEssenceKag, f.partitions[0].kag);
        EXPECT_EQ(c.expectedFooterKag, f.partitions[3].kag);
        EXPECT_EQ(0u, f.partitions[3].packLength % c.expectedFooterKag);
    }
}

TEST(PullCreatorLayout, AlignPrefaceToGridPutsThePrefaceOnTheNonEssenceGrid)
{
    Writer w;
    w.creator->headerPartitionHasEssence(false);
    w.creator->nonEssenceKAGSize(512);
    w.creator->alignPrefaceToGrid(true);
    w.add(units(1));
    // The raw bytes are needed for the search below, so the file is pulled and walked here instead
    // of through written(), which returns only the walk.
    Bytes const file = w.pull();
    Walk const f = walk(file);
    EXPECT_TRUE(f.problems.empty());
    Bytes const preface = hex("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 00");
    auto const at = std::search(file.begin(), file.end(), preface.begin(), preface.end());
    ASSERT_NE(file.end(), at);
    // There is no run-in, so the position in the file is also the position on the grid.
    EXPECT_EQ(0, (at - file.begin()) % 512);
}

TEST(PullCreatorLayout, IsRIPPresentFollowsWriteRIPWhenAsked)
{
    for (bool write : {true, false})
    {
        Writer w;
        // The second argument asks for the choice to be recorded in the Preface as well. The
        // property is read after the file is written and must be there for both answers, false
        // included.
        w.creator->writeRIP(write, true);
        w.add(units(1));
        Walk const f = written(w);
        EXPECT_EQ(write, f.ripFound);
        K::Types::Boolean const* present = w.file.header.preface->isRIPPresent();
        ASSERT_NE(nullptr, present);
        EXPECT_EQ(write, present->value());
    }
}

namespace
{

// Notes each call before a partition is serialized and supplies extra data. The test then checks
// both the notes and that the walk still finds a consistent file.
struct SerializationRecorder : K::MXFIO::PartitionMetadataSerializationListener
{
    std::vector<std::pair<unsigned long long, unsigned>> calls;
    void beforeSerialization(unsigned long long offset, PP::PartitionKind kind, Md::PartitionMetadata&) override
    {
        calls.push_back(std::make_pair(offset, static_cast<unsigned>(kind)));
    }
    void appendExtraData(K::DataIO::Chain& extra) override
    {
        // The extra data is a complete KLV item of 30 bytes. Loose bytes would break the KLV
        // sequence and the walk would report them.
        appendBytes(extra, itemBytes(hex("06 0e 2b 34 01 01 01 01 0f 0e 0d 0c 0b 0a 09 08"), 30));
    }
};

} // namespace

TEST(PullCreatorLayout, TheSerializationListenerIsToldEveryPartitionWithItsOffsetAndKind)
{
    Writer w;
    K::Templates::SharedPtr<SerializationRecorder, K::Templates::LockedCounter> listener(new SerializationRecorder);
    w.creator->setPartitionMetadataSerializationListener(
        K::MXFIO::PullCreator::SerializationListenerPtr(listener));
    w.creator->masterEditUnitsPerPartition(1);
    w.add(units(2));
    Walk const f = written(w);
    ASSERT_EQ("H1mx e1 B1x e1 B0x F0m R", f.layout());
    typedef std::pair<unsigned long long, unsigned> C;
    // Kinds are 2 for the header, 3 for body partitions and 4 for the footer. The listener is
    // called for the two body partitions too, although they carry no metadata.
    EXPECT_EQ((std::vector<C>{C(0, 2), C(f.partitions[1].offset, 3), C(f.partitions[2].offset, 3),
                              C(f.partitions[3].offset, 4)}),
              listener->calls);
}

namespace
{

// Ready from the start and changes no bytes, it merely hands its offset back as the position. The
// test is about where the updater is reported, not about what it does.
struct Patch : K::MXFIO::FutureUpdater
{
    void update(unsigned long long offset, unsigned long long& position, K::DataIO::Chain&) override
    {
        position = offset;
    }
    bool ready() const override { return true; }
};

/// A clip-wrapped container that hands out a patch with its first piece.
struct PatchingEssence : FakeEssence
{
    using FakeEssence::FakeEssence;
    bool next(K::DataIO::Chain& out, bool& complete, K::MXFIO::KLVSource::FutureUpdaterPtr& updater,
              RL& duration) override
    {
        // Taken before the base class runs, so the answer doesn't depend on what that call does to
        // the counter. The updater is set after it for a like reason: the base can't overwrite it.
        bool const first = calls == 0;
        bool const more = FakeEssence::next(out, complete, updater, duration);
        if (first)
            updater = K::MXFIO::KLVSource::FutureUpdaterPtr(new Patch);
        return more;
    }
};

// Refuses at the first partition it is told of, which is the header.
struct ThrowingListener : K::MXFIO::CreatorListener
{
    void handlePartition(unsigned long long, PartitionPackPtr, unsigned long long) override
    {
        throw K::Exceptions::InvalidState("listener refuses", __FILE__, __LINE__);
    }
    void handleFutureUpdater(unsigned long long, FutureUpdaterPtr) override {}
};

} // namespace

TEST(PullCreatorLayout, APatchReachesTheListenersWithTheOffsetOfTheUnitThatCarriesItsBytes)
{
    Writer w;
    w.creator->masterEditUnitsPerPartition(2);
    std::unique_ptr<K::GenericContainer::Source> s(new PatchingEssence(&w.log, units(3), w.file.newPackage(0x41)));
    w.creator->addEssenceContainer(std::move(s), K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                   K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false,
                                   K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
    Walk const f = written(w);
    ASSERT_EQ("H1mx e2 B1x e1 B0x F0m R", f.layout());
    WalkedPartition const& header = f.partitions[0];
    ASSERT_EQ(1u, w.recorder.updaters.size());
    // The header starts at 0, so the sum of its pack, metadata and index lengths is where the
    // first element begins. That is the offset reported, not the start of the partition. The later
    // elements bring no updater, hence the single entry.
    EXPECT_EQ(header.packLength + header.headerByteCount + header.indexByteCount, w.recorder.updaters[0]);
}

TEST(PullCreatorLayout, AListenerThatThrowsLeavesTheUnitsBytesWithTheCaller)
{
    Writer w;
    ThrowingListener listener;
    w.creator->addListener(&listener);
    w.add(units(1));
    K::DataIO::Chain out;
    EXPECT_THROW(w.creator->nextUnit(true, out), K::Exceptions::InvalidState);
    // The header's bytes are in the chain although the call threw, so they were appended before
    // the listeners were told. Walk problems are not checked, since the file stops after one unit.
    Walk const f = walk(bytesOf(out));
    ASSERT_FALSE(f.partitions.empty());
    EXPECT_EQ(2u, f.partitions[0].kind);
}

TEST(PullCreatorLayout, AHeaderWithoutMetadataIsRefusedBeforeAnythingIsAppended)
{
    // A null metadata pointer is accepted at construction and fails at the first unit. Both forms
    // of nextUnit are tried, and the status must stay 0 after each.
    K::MXFIO::PullCreator creator(MetadataPtr(), 0, 0, 0, K::OPBuilders::WrappingContext());
    K::DataIO::Chain out;
    EXPECT_EQ("px_ != 0",
              StructuralFixtures::messageOf<K::Exceptions::Assertion>([&] { creator.nextUnit(true, out); }));
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<K::Exceptions::Assertion>(
                              [&] { creator.nextUnit(PP::PARTITION_OPEN_INCOMPLETE, out); }));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, creator.status());
}

TEST(PullCreatorLayout, EssenceContainerDataIsMadeOncePerContainerUnlessTheClientMadeSome)
{
    {
        Writer w;
        w.add(units(1, 1));
        w.add(units(1, 2));
        w.creator->addGenericStream(fakeStream(1, 64), 1);
        written(w);
        // Two entries for three sources: the generic stream gets none.
        ASSERT_EQ(2u, w.file.header.storage->essenceContainerDataCount());
        for (unsigned i = 0; i < 2; ++i)
        {
            S::EssenceContainerData const* d = w.file.header.storage->essenceContainerData(i);
            // Numbers go up in pairs, so the entries hold 1 and 2, then 3 and 4.
            EXPECT_EQ(1u + 2 * i, d->bodySID()->value());
            EXPECT_EQ(2u + 2 * i, d->indexSID()->value());
        }
    }
    {
        Writer w;
        S::EssenceContainerData* own =
            S::createMetadataSet<S::EssenceContainerData>(*w.file.metadata, Keys::essenceContainerData());
        w.file.header.storage->appendEssenceContainerData(own);
        K::OPBuilders::WrappingContext context;
        context.precedingIndexTable.use = true;
        context.followingIndexTable.use = true;
        // The context is a constructor argument, so the creator is replaced before any container
        // is added. The recorder is not registered with the new one, which is why pull() is used
        // below and not written(), whose listener comparison would fail.
        w.creator.reset(new K::MXFIO::PullCreator(false, w.file.metadata, 0, 0, 0, context));
        w.add(units(2));
        w.pull();
        ASSERT_EQ(1u, w.file.header.storage->essenceContainerDataCount());
        // An entry made by the client stops the creator from adding its own, and its body SID is
        // left unset. The two index properties are still filled in, as the context asks for them.
        EXPECT_EQ(nullptr, own->bodySID());
        // Index in the header, the essence, index again after it: three
        // runs, so the index neither precedes nor follows the essence.
        ASSERT_NE(nullptr, own->precedingIndexTable());
        EXPECT_FALSE(own->precedingIndexTable()->value());
        ASSERT_NE(nullptr, own->followingIndexTable());
        EXPECT_FALSE(own->followingIndexTable()->value());
        EXPECT_EQ(nullptr, own->isSparse());
    }
}

TEST(PullCreatorLayout, AContainerSwitchWaitsForTheEndOfAClipWrappedElement)
{
    for (bool variant : {false, true})
    {
        SCOPED_TRACE(variant);
        Writer w(variant);
        // The period is one piece long, so a switch is due after the first piece and stays due
        // until the fourth completes the element. The first container is then finished, and the
        // second writes both elements in one partition with no one left to alternate with.
        w.creator->partitionMultiplexPeriod(RL(1, 25));
        std::unique_ptr<FakeEssence> clip(new FakeEssence(&w.log, units(0, 1), w.file.newPackage(0x41)));
        for (bool complete : {false, false, false, true})
            clip->steps.push_back(Step{true, itemBytes(elementKey(1), 50), complete, 1, 25});
        w.creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(clip.release()),
                                       K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                       K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false,
                                       K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
        w.add(units(2, 2));
        // The four pieces of the element stay together in the header
        // partition; the variant writes no index partitions after the essence.
        EXPECT_EQ(variant ? "H1mx e4 B3x e2 F0m R" : "H1mx e4 B3x e2 B0x B0x F0m R", written(w).layout());
    }
}

TEST(PullCreatorLayout, AClipElementLongerThanTwoPeriodsUsesUpEveryWholePeriodItTook)
{
    // Periods of 2/25; A's elements are one KLV each, arriving in pieces of
    // 1/25. Its first element takes 5/25, two whole periods and 1/25 over:
    // that 1/25 is carried, so a single piece of 1/25 ends A's next turn.
    // Then two one-piece elements make a turn, and the last one is left.
    struct Case
    {
        bool variant;
        char const* layout;
    };
    for (Case const& c : {Case{false, "H1mx e1 B3x e2 B1x e1 B3x e2 B1x e2 B3x e2 B1x e1 B3x e2 B0x B0x F0m R"},
                          Case{true, "H1mx e1 B3x e2 B1x e1 B3x e2 B1x e2 B3x e2 B1x e1 B3x e2 F0m R"}})
    {
        SCOPED_TRACE(c.variant);
        Writer w(c.variant);
        w.creator->partitionMultiplexPeriod(RL(2, 25));
        std::unique_ptr<FakeEssence> clip(new FakeEssence(&w.log, units(0, 1), w.file.newPackage(0x41)));
        // The element sizes follow from the piece counts: 20 + 5 * 30 = 170 bytes for the first
        // and 20 + 30 = 50 for the other four.
        for (unsigned int pieces : {5, 1, 1, 1, 1})
            appendClipElement(*clip, 1, pieces, 30, 25);
        w.creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(clip.release()),
                                       K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                       K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false,
                                       K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
        // Eight elements make four full turns of 2/25, so this container has something to write
        // after each of the other's four turns.
        w.add(units(8, 2));
        Walk const f = written(w);
        EXPECT_EQ(c.layout, f.layout());
        // Each of A's turns holds whole elements: the five-piece one is a
        // single KLV of 170 bytes, the others of 50.
        ASSERT_LT(0u, f.partitions.size());
        // Had a switch cut into the first element, the header partition would hold fewer than its
        // 170 bytes.
        EXPECT_EQ(170u, f.partitions[0].essenceBytes);
        unsigned long long aBytes = 0;
        for (WalkedPartition const& p : f.partitions)
            if (p.bodySID == 1)
                aBytes += p.essenceBytes;
        EXPECT_EQ(170u + 4 * 50, aBytes);
    }
}

namespace
{

/// A source that counts how often it is asked whether it is done.
struct AskedEssence : FakeEssence
{
    using FakeEssence::FakeEssence;
    // Mutable because done() is const, and the count has to change inside it.
    mutable unsigned int doneCalls = 0;
    bool done() const override
    {
        ++doneCalls;
        return FakeEssence::done();
    }
};

} // namespace

TEST(PullCreatorLayout, AQueuedSourceWithoutBytesIsFinalizedAtOnceWithoutBeingAskedIfDone)
{
    Writer w;
    // The creator takes ownership. The plain pointer is kept to read the counter once the source
    // has been finalized.
    AskedEssence* queued = new AskedEssence(&w.log, units(0, 9), w.file.newPackage(0x77));
    w.creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(queued),
                                   K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NONE, true,
                                   K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
    K::DataIO::Chain out;
    EXPECT_EQ(1u, w.creator->nextUnit(true, out));
    unsigned long long const header = out.data_size();
    // The queue's turn for this source: it yields nothing, is finalized within the same call, and
    // the status stays 1.
    EXPECT_EQ(1u, w.creator->nextUnit(true, out));
    EXPECT_EQ(1, std::count(w.log.begin(), w.log.end(), std::string("finalize")));
    EXPECT_EQ(0u, queued->doneCalls);
    // No container: the empty unit after the queue moves straight to the footer.
    EXPECT_EQ(3u, w.creator->nextUnit(true, out));
    // Neither of the two units after the header added a byte.
    EXPECT_EQ(header, out.data_size());
    EXPECT_EQ(4u, w.creator->nextUnit(true, out));
    EXPECT_EQ("H0m F0m R", walk(bytesOf(out)).layout());
}

TEST(PullCreatorLayout, AFirstContainerWithoutEssenceThatWroteTheHeaderIsFinalizedAndTheFileCompletes)
{
    struct Case
    {
        bool variant;
        bool second;
        bool streamFirst;
        char const* layout;
    };
    // The header takes its index from the first container, which has no essence of its own, so the
    // body partition for it is missing in all five rows. Where a stream is added first it gets
    // body SID 1, and B1 e2 is the stream's. The variant rows lack the index partition before the
    // footer.
    for (Case const& c :
         {Case{false, false, false, "H0mx B0x F0m R"}, Case{true, false, false, "H0mx F0m R"},
          Case{false, true, false, "H0mx B3x e2 B0x B0x F0m R"}, Case{false, false, true, "H0mx B1 e2 B0x F0m R"},
          Case{true, false, true, "H0mx B1 e2 F0m R"}})
    {
        SCOPED_TRACE(std::string(c.variant ? "variant" : "base") + (c.second ? ", second container" : "") +
                     (c.streamFirst ? ", generic stream first" : ""));
        Writer w(c.variant);
        w.creator->headerPartitionHasEssence(false);
        w.creator->useFirstContainerForIndexTableGenerationOnHeader(true);
        if (c.streamFirst)
            w.creator->addGenericStream(fakeStream(2, 64), 1);
        w.add(units(0, 1));
        if (c.second)
            w.add(units(2, 2));
        EXPECT_EQ(c.layout, written(w).layout());
        // One finalize per container, including the one without essence. The generic stream adds
        // none to the log.
        EXPECT_EQ(c.second ? 2 : 1, std::count(w.log.begin(), w.log.end(), std::string("finalize")));
    }
}
