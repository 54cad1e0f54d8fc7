// Random option sets over fake containers and generic streams: every file
// the creator writes is walked item by item here, with nothing of the
// library's reading side, and must hold together: one KLV item after the
// other to the last byte, a chain of partition packs whose offsets, previous
// and footer links, spans and KAG grids agree, status bytes that follow the
// metadata they carry, and a random index pack that lists every partition.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>

#include "PullCreatorTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace PullCreatorTestSupport;
using Rational = K::Templates::Rational<long long>;

namespace
{

Bytes const& packPrefix()
{
    static Bytes const b = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01");
    return b;
}
Bytes const& primerKey()
{
    static Bytes const b = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 05 01 00");
    return b;
}
Bytes const& ripKey()
{
    static Bytes const b = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 11 01 00");
    return b;
}
Bytes const& indexKey()
{
    static Bytes const b = indexTableSegmentKey();
    return b;
}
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
    void handlePartition(unsigned long long offset, PartitionPackPtr, unsigned long long length) override
    {
        partitions.push_back(offset);
        lengths.push_back(length);
    }
    void handleFutureUpdater(unsigned long long, FutureUpdaterPtr) override {}
};

struct Options
{
    bool variant = false;
    unsigned containers = 1;
    unsigned streams = 0;
    unsigned queued = 0;
    bool substitute = false;
    bool streamFirst = false;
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
    unsigned footerKag = 0;
    bool align = false;
    bool closed = true;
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

Options randomOptions(std::mt19937& random)
{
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
    o.runIn = pick(4) == 0 ? 1 + pick(300) : 0;
    o.runInAligned = pick(2) == 0;
    unsigned const raws[] = {0, 20, 57, 300};
    o.raw = raws[pick(4)];
    o.rawLast = raws[pick(4)];
    o.afterEssence = pick(3) == 0;
    return o;
}

struct Walked
{
    struct Pack
    {
        unsigned long long offset = 0;
        unsigned kind = 0;
        unsigned status = 0;
        unsigned long long kag = 0;
        unsigned long long thisPartition = 0;
        unsigned long long previousPartition = 0;
        unsigned long long footerPartition = 0;
        unsigned long long headerByteCount = 0;
        unsigned long long indexByteCount = 0;
        unsigned long long indexSID = 0;
        unsigned long long bodySID = 0;
    };
    std::vector<Pack> packs;
    std::vector<std::pair<unsigned long long, unsigned long long>> rip;
    bool ripSeen = false;
    unsigned essenceItems = 0;
    unsigned streamItems = 0;
};

unsigned long long field(Bytes const& b, std::size_t at, int width)
{
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | b[at + i];
    return v;
}

/// KLV item at offset: value offset and value length; false when it does not fit.
bool klvAt(Bytes const& file, std::size_t at, std::size_t& value, unsigned long long& length)
{
    if (at + 17 > file.size())
        return false;
    unsigned char const first = file[at + 16];
    if (first < 0x80)
    {
        length = first;
        value = at + 17;
    }
    else
    {
        int const n = first & 0x7f;
        if (n == 0 || n > 8 || at + 17 + n > file.size())
            return false;
        length = field(file, at + 17, n);
        value = at + 17 + n;
    }
    return length <= file.size() - value;
}

bool keyIs(Bytes const& file, std::size_t at, Bytes const& key)
{
    return std::equal(key.begin(), key.end(), file.begin() + at);
}

bool isFill(Bytes const& file, std::size_t at)
{
    // The version byte (7) of the fill key differs between writers.
    static Bytes const key = hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00");
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 7 && file[at + i] != key[i])
            return false;
    return true;
}

/// Walks the file item by item and checks every boundary; adds failures.
Walked walk(Bytes const& file, Options const& o)
{
    Walked w;
    std::size_t at = 0;
    // Spans of the current partition: its metadata and index end there.
    std::size_t metadataEnd = 0, indexEnd = 0;
    // Between a pack and the first item after its fill.
    bool afterPack = false;
    while (at < file.size())
    {
        std::size_t value = 0;
        unsigned long long length = 0;
        if (!klvAt(file, at, value, length))
        {
            ADD_FAILURE() << "no KLV item at " << at;
            return w;
        }
        std::size_t const end = value + length;
        bool const fill = isFill(file, at);
        if (afterPack && !fill)
        {
            Walked::Pack const& p = w.packs.back();
            afterPack = false;
            if (p.headerByteCount != 0)
            {
                EXPECT_TRUE(keyIs(file, at, primerKey())) << "metadata starts with the primer pack at " << at;
            }
            else if (p.indexByteCount != 0)
            {
                EXPECT_TRUE(keyIs(file, at, indexKey())) << "index starts after the pack at " << at;
            }
            metadataEnd = at + p.headerByteCount;
            indexEnd = metadataEnd + p.indexByteCount;
            EXPECT_LE(indexEnd, file.size());
            if (p.kag > 1 && (p.headerByteCount != 0 || p.indexByteCount != 0))
            {
                // A header behind a run-in that counts has its grid at the start of the run-in.
                unsigned long long const base = p.offset == 0 && o.runInAligned ? o.runIn : 0;
                EXPECT_EQ(0u, (at - p.offset + base) % p.kag) << "start of the spans of the partition at " << p.offset;
                EXPECT_EQ(0u, (metadataEnd - p.offset + base) % p.kag) << "end of its metadata";
                EXPECT_EQ(0u, (indexEnd - p.offset + base) % p.kag) << "end of its index";
            }
        }
        if (keyIs(file, at, packPrefix()) && file[at + 13] >= 2 && file[at + 13] <= 4 && file[at + 15] == 0)
        {
            EXPECT_GE(at, indexEnd) << "a pack inside the spans of the partition before, at " << at;
            EXPECT_GE(length, 88u);
            Walked::Pack p;
            p.offset = at;
            p.kind = file[at + 13];
            p.status = file[at + 14];
            p.kag = field(file, value + 4, 4);
            p.thisPartition = field(file, value + 8, 8);
            p.previousPartition = field(file, value + 16, 8);
            p.footerPartition = field(file, value + 24, 8);
            p.headerByteCount = field(file, value + 32, 8);
            p.indexByteCount = field(file, value + 40, 8);
            p.indexSID = field(file, value + 48, 4);
            p.bodySID = field(file, value + 60, 4);
            w.packs.push_back(p);
            afterPack = true;
            metadataEnd = indexEnd = end;
        }
        else if (keyIs(file, at, ripKey()))
        {
            w.ripSeen = true;
            EXPECT_EQ(file.size(), end) << "the random index pack is the last item";
            EXPECT_EQ(0u, (length - 4) % 12);
            for (std::size_t i = value; i + 12 <= end - 4; i += 12)
                w.rip.push_back(std::make_pair(field(file, i, 4), field(file, i + 4, 8)));
            EXPECT_EQ(file.size() - at, field(file, end - 4, 4)) << "overall length of the random index pack";
        }
        else if (keyIs(file, at, essenceKey()))
        {
            ++w.essenceItems;
            EXPECT_GE(at, indexEnd) << "essence inside the spans of a partition, at " << at;
        }
        else if (keyIs(file, at, streamKey()))
        {
            ++w.streamItems;
            EXPECT_GE(at, indexEnd) << "stream data inside the spans of a partition, at " << at;
        }
        else if (keyIs(file, at, indexKey()))
        {
            EXPECT_TRUE(at >= metadataEnd && end <= indexEnd) << "index item outside an index span at " << at;
        }
        EXPECT_FALSE(at < metadataEnd && end > metadataEnd) << "an item straddles HeaderByteCount at " << at;
        EXPECT_FALSE(at < indexEnd && end > indexEnd) << "an item straddles IndexByteCount at " << at;
        at = end;
    }
    return w;
}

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
        if (o.footerKag != 0)
            p.footerKagAlignSize(o.footerKag);
        p.alignPrefaceToGrid(o.align);
        p.runInKagAligned(o.runInAligned);

        unsigned expectedEssence = 0;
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
        if (o.streamFirst)
            addStream();
        std::vector<unsigned> sids;
        for (unsigned n = 0; n < o.containers; ++n)
        {
            sids.push_back(c.add(containerSource(n)));
            expectedEssence += o.packages;
        }
        if (o.substitute && !sids.empty())
        {
            EXPECT_EQ(sids.back(), c.substitute(sids.back(), containerSource(7)));
        }
        if (o.streams != 0 && !o.streamFirst)
            addStream();

        K::DataIO::Chain out;
        unsigned units = 0;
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
        Walked const w = walk(file, o);
        if (HasFailure())
            return;

        // Essence and generic stream items all arrive.
        EXPECT_EQ(expectedEssence, w.essenceItems);
        EXPECT_EQ(o.streams * o.packages, w.streamItems);

        // The partition chain.
        ASSERT_FALSE(w.packs.empty());
        EXPECT_EQ(0u, w.packs.front().offset);
        EXPECT_EQ(2u, w.packs.front().kind);
        EXPECT_EQ(4u, w.packs.back().kind);
        ASSERT_EQ(w.packs.size(), reports.partitions.size());
        for (std::size_t i = 0; i < w.packs.size(); ++i)
        {
            Walked::Pack const& pk = w.packs[i];
            SCOPED_TRACE("partition at " + std::to_string(pk.offset));
            EXPECT_EQ(pk.offset, pk.thisPartition);
            EXPECT_EQ(pk.offset, reports.partitions[i]);
            EXPECT_EQ(i == 0 ? 0 : w.packs[i - 1].offset, pk.previousPartition);
            if (i > 0 && i + 1 < w.packs.size())
            {
                EXPECT_EQ(3u, pk.kind);
            }
            EXPECT_EQ(pk.kind == 4 ? pk.offset : 0u, pk.footerPartition);
            if (pk.indexByteCount != 0)
            {
                EXPECT_NE(0u, pk.indexSID);
            }
            // Status bytes.
            if (pk.status == 0x11)
            {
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
            else if (pk.kind == 3 && i + 2 == w.packs.size())
            {
                // An index partition in the footer's unit shares the footer's status.
                unsigned const footer = K::Metadata::verifyPartitionMetadataStatus(*c.metadata, o.closed);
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
                    EXPECT_EQ(1u, pk.status % 2);
                }
            }
        }
        if (!o.footerMetadata)
        {
            EXPECT_EQ(0u, w.packs.back().headerByteCount);
        }

        // The random index pack.
        EXPECT_EQ(o.rip, w.ripSeen);
        if (o.rip)
        {
            ASSERT_EQ(w.packs.size(), w.rip.size());
            for (std::size_t i = 0; i < w.packs.size(); ++i)
            {
                EXPECT_EQ(w.packs[i].offset, w.rip[i].second);
                EXPECT_EQ(w.packs[i].bodySID, w.rip[i].first) << "at " << w.packs[i].offset;
            }
        }
        if (HasFailure())
            return;
    }
}

} // namespace
