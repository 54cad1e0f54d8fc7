// Random option sets over fake containers and generic streams: every file
// the creator writes is walked item by item (WrittenFileWalk.h), with nothing of the
// library's reading side, and must hold together: one KLV item after the
// other to the last byte, a chain of partition packs whose offsets, previous
// and footer links, spans and KAG grids agree, status bytes that follow the
// metadata they carry, and a random index pack that lists every partition.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>

#include "PullCreatorTestSupport.h"

#include <WrittenFileWalk.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace PullCreatorTestSupport;
using namespace WrittenFileWalk;
using Rational = K::Templates::Rational<long long>;

namespace
{

// The key written into each container package and counted again in the walked file. It must differ
// from streamKey, or the two counts would mix.
Bytes const& essenceKey()
{
    static Bytes const b = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01");
    return b;
}
Bytes const& streamKey()
{
    static Bytes const b = hex("06 0e 2b 34 01 01 01 0c 0d 01 05 09 01 00 00 00");
    return b;
}

/// Counts what the creator reports.
struct Reports : K::MXFIO::CreatorListener
{
    std::vector<unsigned long long> partitions;
    std::vector<unsigned long long> lengths;
    // Calls must come in file order, since the test compares entry i with partition i of the walk.
    void handlePartition(unsigned long long offset, PartitionPackPtr, unsigned long long length) override
    {
        partitions.push_back(offset);
        lengths.push_back(length);
    }
    void handleFutureUpdater(unsigned long long, FutureUpdaterPtr) override {}
};

// One set of creator settings and fake sources. randomOptions draws the fields and text() prints
// them in the trace of a failing round, so a new field belongs in both.
struct Options
{
    bool variant = false;
    unsigned containers = 1;
    unsigned streams = 0;
    // Number of sources registered ahead of the containers that are read but give the file no
    // bytes.
    unsigned queued = 0;
    bool substitute = false;
    bool streamFirst = false;
    // Steps in each source, generic streams included.
    unsigned packages = 5;
    unsigned sourceKag = 1;
    bool hasEssence = true;
    bool hasIndex = true;
    bool separate = false;
    bool onNext = false;
    bool useFirst = false;
    unsigned editUnits = 0;
    Rational seconds{0, 1};
    Rational period{0, 1};
    unsigned repetition = 0;
    bool footerMetadata = true;
    bool rip = true;
    unsigned nonEssenceKag = 1;
    // 0 leaves footerKagAlignSize uncalled, so the footer keeps the KAG that nonEssenceKAGSize
    // gave it.
    unsigned footerKag = 0;
    bool align = false;
    bool closed = true;
    // Hands nextUnit a fixed partition status in place of the closed flag.
    bool explicitStatus = false;
    unsigned long long runIn = 0;
    bool runInAligned = false;
    unsigned long long raw = 0;
    unsigned long long rawLast = 0;
    bool afterEssence = false;

    std::string text() const
    {
        std::ostringstream o;
        o << "variant " << variant << " containers " << containers << " streams " << streams << " queued " << queued
          << " substitute " << substitute << " streamFirst "
          << streamFirst << " packages " << packages << " sourceKag " << sourceKag << " hasEssence " << hasEssence
          << " hasIndex " << hasIndex << " separate " << separate << " onNext " << onNext << " useFirst "
          << useFirst << " editUnits " << editUnits << " seconds " << seconds.num << "/" << seconds.den
          << " period " << period.num << "/" << period.den << " repetition " << repetition << " footerMetadata "
          << footerMetadata << " rip " << rip << " nonEssenceKag " << nonEssenceKag << " footerKag " << footerKag
          << " align " << align << " closed " << closed << " explicitStatus " << explicitStatus << " runIn "
          << runIn << " runInAligned " << runInAligned << " raw " << raw << " rawLast " << rawLast
          << " afterEssence " << afterEssence;
        return o.str();
    }
};

// The draws come in a fixed order from one generator, so adding, removing or moving a pick shifts
// the draws after it and with them the later rounds. Some picks depend on others: streamFirst
// takes a draw only when there is a stream.
Options randomOptions(std::mt19937& random)
{
    // The standard fixes the output of mt19937 but not that of its distributions, so a plain
    // remainder gives the same options with every standard library.
    auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    Options o;
    o.variant = pick(3) == 0;
    o.containers = pick(4);
    o.streams = pick(3) == 0 ? 1 : 0;
    o.streamFirst = o.streams != 0 && pick(2) == 0;
    o.queued = pick(4) == 0 ? 1 + pick(2) : 0;
    o.substitute = pick(4) == 0;
    o.packages = 1 + pick(12);
    o.sourceKag = pick(3) == 0 ? 512 : 1;
    o.hasEssence = pick(4) != 0;
    o.hasIndex = pick(4) != 0;
    o.separate = pick(4) == 0;
    o.onNext = pick(4) == 0;
    o.useFirst = pick(5) == 0;
    // Repeated values weigh the draw: 0 comes up in two of five cases, 7 in one.
    unsigned const units[] = {0, 0, 1, 3, 7};
    o.editUnits = units[pick(5)];
    Rational const seconds[] = {Rational(0, 1), Rational(0, 1), Rational(1, 5), Rational(1, 1)};
    o.seconds = seconds[pick(4)];
    Rational const periods[] = {Rational(0, 1), Rational(0, 1), Rational(3, 10), Rational(1, 5)};
    o.period = periods[pick(4)];
    o.repetition = pick(4);
    o.footerMetadata = pick(4) != 0;
    o.rip = pick(5) != 0;
    unsigned const kags[] = {1, 1, 256, 512};
    o.nonEssenceKag = kags[pick(4)];
    o.footerKag = pick(3) == 0 ? kags[pick(4)] : 0;
    o.align = pick(3) == 0;
    o.closed = pick(2) == 0;
    o.explicitStatus = pick(5) == 0;
    // About one round in four has a run-in, of 1 to 300 bytes.
    o.runIn = pick(4) == 0 ? 1 + pick(300) : 0;
    o.runInAligned = pick(2) == 0;
    unsigned const raws[] = {0, 20, 57, 300};
    o.raw = raws[pick(4)];
    o.rawLast = raws[pick(4)];
    o.afterEssence = pick(3) == 0;
    return o;
}

// Each round draws options, builds the creator and its sources, writes the file to its end, and
// then checks the walk against the options and the listener's record. The first failing round ends
// the test, with its options in the trace.
TEST(PullCreatorProperty, EveryRandomLayoutWalksAsAConsistentFile)
{
    std::mt19937 random(20261229);
    for (int round = 0; round < 400; ++round)
    {
        Options const o = randomOptions(random);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + o.text());
        Creator c(o.variant, 0, 0, o.runIn);
        PullCreator& p = *c.creator;
        Reports reports;
        p.addListener(&reports);
        p.headerPartitionHasEssence(o.hasEssence);
        p.headerPartitionHasIndex(o.hasIndex);
        p.createSeparatePartitionsForIndex(o.separate);
        p.indexTableIsOnNextBodyPartition(o.onNext);
        p.useFirstContainerForIndexTableGenerationOnHeader(o.useFirst);
        p.masterEditUnitsPerPartition(o.editUnits);
        p.masterSecondsPerPartition(o.seconds);
        p.partitionMultiplexPeriod(o.period);
        p.metadataRepetitionPeriod(o.repetition);
        p.footerHasMetadata(o.footerMetadata);
        p.writeRIP(o.rip, true);
        p.nonEssenceKAGSize(o.nonEssenceKag);
        // Comes after nonEssenceKAGSize, as the later of the two calls decides the footer's KAG.
        if (o.footerKag != 0)
            p.footerKagAlignSize(o.footerKag);
        p.alignPrefaceToGrid(o.align);
        p.runInKagAligned(o.runInAligned);

        // Counts the packages of the registered containers alone; queued sources and a substitute
        // add nothing.
        unsigned expectedEssence = 0;
        // Builds a source with o.packages steps. The sizes cycle through 24 to 56 in steps of 8,
        // shifted by n: for n = 1 they run 32, 40, 48, 56, 24. With a source KAG of 512 the size
        // is the KAG itself for each package.
        auto containerSource = [&](unsigned n) {
            std::vector<Step> steps;
            for (unsigned i = 0; i < o.packages; ++i)
            {
                std::size_t size = 24 + 8 * ((i + n) % 5);
                if (o.sourceKag > 1)
                    size = o.sourceKag;
                steps.push_back(Step{true, itemBytes(essenceKey(), size), true, 1, 25});
            }
            StubEssence* s = c.essence(steps, false);
            s->kag = o.sourceKag;
            KLVIndexGenerator* g = new KLVIndexGenerator(&c.log);
            g->raw = o.raw;
            g->rawLast = o.rawLast;
            g->afterEssence = o.afterEssence;
            // The generator belongs to the source from here on.
            s->generator.reset(g);
            return s;
        };
        // Sources read without essence: their bytes never reach the file.
        for (unsigned n = 0; n < o.queued; ++n)
            c.add(containerSource(n), true);
        auto addStream = [&] {
            std::vector<Step> steps;
            for (unsigned i = 0; i < o.packages; ++i)
                steps.push_back(Step{true, itemBytes(streamKey(), 40), true, 1, 25});
            c.stream(steps, 1);
        };
        // A generic stream may be registered before or after the containers, and either order must
        // give a consistent file.
        if (o.streamFirst)
            addStream();
        std::vector<unsigned> sids;
        for (unsigned n = 0; n < o.containers; ++n)
        {
            sids.push_back(c.add(containerSource(n)));
            expectedEssence += o.packages;
        }
        // Swaps the last container before the first unit, while no container is being written. The
        // replacement keeps the SID and has as many packages, so expectedEssence still holds.
        if (o.substitute && !sids.empty())
        {
            EXPECT_EQ(sids.back(), c.substitute(sids.back(), containerSource(7)));
        }
        if (o.streams != 0 && !o.streamFirst)
            addStream();

        K::DataIO::Chain out;
        unsigned units = 0;
        // Status 4 means the file is finished. The limit on units turns a creator that does not
        // finish into a failed assertion below rather than an endless loop.
        while (p.status() != 4 && units < 10000)
        {
            if (o.explicitStatus)
                p.nextUnit(K::Packs::PartitionPack::PARTITION_CLOSED_COMPLETE, out);
            else
                p.nextUnit(o.closed, out);
            ++units;
        }
        ASSERT_EQ(4u, p.status());
        Bytes const file = bytesOf(out);
        // A header behind a run-in that counts has its grid at the start of the run-in.
        Walk const w = walk(file, 0, o.runInAligned ? o.runIn : 0);
        for (std::string const& problem : w.problems)
            ADD_FAILURE() << problem;
        // The checks below read the walked partitions and rely on a walk without problems.
        if (HasFailure())
            return;

        // Essence and generic stream items all arrive.
        EXPECT_EQ(expectedEssence, w.elementsKeyed(file, essenceKey()));
        EXPECT_EQ(o.streams * o.packages, w.elementsKeyed(file, streamKey()));

        // The partition chain.
        ASSERT_FALSE(w.partitions.empty());
        // The run-in is not part of the output, so the header pack sits at 0 with one too. Kinds
        // are 2 for the header, 3 for body partitions and 4 for the footer.
        EXPECT_EQ(0u, w.partitions.front().offset);
        EXPECT_EQ(2u, w.partitions.front().kind);
        EXPECT_EQ(4u, w.partitions.back().kind);
        // Equal counts keep the index into reports.partitions below in range.
        ASSERT_EQ(w.partitions.size(), reports.partitions.size());
        for (std::size_t i = 0; i < w.partitions.size(); ++i)
        {
            WalkedPartition const& pk = w.partitions[i];
            SCOPED_TRACE("partition at " + std::to_string(pk.offset));
            EXPECT_EQ(pk.offset, reports.partitions[i]);
            if (i > 0 && i + 1 < w.partitions.size())
            {
                EXPECT_EQ(3u, pk.kind);
            }
            if (pk.indexByteCount != 0)
            {
                EXPECT_NE(0u, pk.indexSID);
            }
            // Status bytes.
            if (pk.status == 0x11)
            {
                // Status 0x11 has to be tested first: such a partition holds no metadata either,
                // and the next branch would demand 4 of it.
                EXPECT_EQ(3u, pk.kind);
                EXPECT_EQ(0u, pk.headerByteCount);
                EXPECT_EQ(0u, pk.indexByteCount);
            }
            else if (pk.headerByteCount == 0)
            {
                EXPECT_EQ(4u, pk.status) << "no metadata, closed complete";
            }
            else if (o.explicitStatus)
            {
                EXPECT_EQ(4u, pk.status);
            }
            else if (pk.kind == 3 && i + 2 == w.partitions.size())
            {
                // An index partition in the footer's unit shares the footer's status.
                unsigned const footer = K::Metadata::verifyPartitionMetadataStatus(*c.metadata, o.closed);
                // The partition before the footer may also be an ordinary body partition, with 2
                // for closed or 1 for open, so both values pass.
                EXPECT_TRUE(pk.status == (o.closed ? 2u : 1u) || pk.status == footer) << pk.status;
            }
            else if (pk.kind == 3)
            {
                EXPECT_EQ(o.closed ? 2u : 1u, pk.status);
            }
            else if (pk.kind == 4)
            {
                // The footer's status is what the final metadata supports.
                EXPECT_EQ(unsigned(K::Metadata::verifyPartitionMetadataStatus(*c.metadata, o.closed)), pk.status);
            }
            else
            {
                // Closed only when asked for, and only as far as the metadata allows.
                EXPECT_GE(pk.status, 1u);
                EXPECT_LE(pk.status, 4u);
                if (!o.closed)
                {
                    // 1 and 3 are the open statuses, 2 and 4 the closed ones, so a header that was
                    // not to be closed has an odd one.
                    EXPECT_EQ(1u, pk.status % 2);
                }
            }
        }
        if (!o.footerMetadata)
        {
            EXPECT_EQ(0u, w.partitions.back().headerByteCount);
        }

        // The random index pack.
        EXPECT_EQ(o.rip, w.ripFound);
        if (HasFailure())
            return;
    }
}

} // namespace
