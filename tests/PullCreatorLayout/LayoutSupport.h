#ifndef KAVREL_TESTS_PULLCREATORLAYOUT_LAYOUTSUPPORT_H
#define KAVREL_TESTS_PULLCREATORLAYOUT_LAYOUTSUPPORT_H

// What the layout tests share: header metadata, fake essence containers and
// generic streams whose bytes are well-formed KLV (frame elements, index
// segments of a chosen size), a listener that records what it is told, a
// pull loop, and a plain KLV walk of a written file that reads back its
// partitions, the essence between them and the random index pack, checking
// the spans and offsets as it goes.

#include <PartitionWritingFixtures.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/MXFIO/CreatorListener.h>
#include <Kavrel/MXFIO/PullCreator.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace LayoutSupport
{

using namespace PartitionWritingFixtures;
using PP = K::Packs::PartitionPack;
typedef K::Templates::Rational<long long> RL;
typedef K::Templates::SharedPtr<Md::PartitionMetadata, K::Templates::LockedCounter> MetadataPtr;

/// Header metadata for a pull creator: a Preface (OP1a, one essence
/// container label) and a content storage; file packages come with each
/// fake source.
struct File
{
    Header header;
    MetadataPtr metadata;
    File() : metadata(header.metadata.release()) {}

    S::SourcePackage* newPackage(unsigned char tag)
    {
        S::SourcePackage* p = S::createMetadataSet<S::SourcePackage>(*metadata, Keys::sourcePackage());
        Bytes const umid = hex("06 0a 2b 34 01 01 01 05 01 01 0d 20 13 00 00 00") + Bytes(16, tag);
        K::Types::UMID32 const uid(umid.data());
        p->packageUID(&uid);
        header.storage->appendPackage(p);
        return p;
    }
};

inline Bytes elementKey(unsigned char track)
{
    return hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01") + Bytes(1, track);
}

/// What a fake container delivers and how its index behaves.
struct EssenceSpec
{
    unsigned int units = 3;
    unsigned long long elementBytes = 100;
    long long durationDen = 25;
    unsigned long long indexBytes = 0;
    unsigned long long lastIndexBytes = 0;
    bool afterEssence = false;
    bool cbe = true;
    unsigned int kag = 1;
    unsigned char track = 1;
};

/// A frame-wrapped essence container: units elements of elementBytes,
/// each 1/durationDen long.
struct FakeEssence : StubEssence
{
    bool cbeAnswer = true;
    FakeEssence(std::vector<std::string>* log, EssenceSpec const& spec, S::SourcePackage* p) : StubEssence(log, false)
    {
        for (unsigned int i = 0; i < spec.units; ++i)
        {
            Bytes const element = itemBytes(elementKey(spec.track), spec.elementBytes);
            steps.push_back(Step{true, element, true, 1, spec.durationDen});
        }
        KLVIndexGenerator* g = new KLVIndexGenerator(log);
        g->raw = spec.indexBytes;
        g->rawLast = spec.lastIndexBytes;
        g->afterEssence = spec.afterEssence;
        generator.reset(g);
        kag = spec.kag;
        package = p;
        cbeAnswer = spec.cbe;
    }
    bool isCBE() const override { return cbeAnswer; }
};

/// Appends one clip-wrapped element to a fake container: a single KLV whose
/// bytes arrive in pieces of pieceBytes (the first also carries the key and
/// length), each 1/durationDen long, complete only with the last. Anything
/// written between the pieces breaks the KLV, which the walk then reports.
inline void appendClipElement(FakeEssence& essence, unsigned char track, unsigned int pieces,
                              unsigned long long pieceBytes, long long durationDen)
{
    Bytes const element = itemBytes(elementKey(track), 20 + pieces * pieceBytes);
    for (unsigned int i = 0; i < pieces; ++i)
    {
        std::size_t const from = i == 0 ? 0 : 20 + i * pieceBytes;
        std::size_t const to = 20 + (i + 1) * pieceBytes;
        essence.steps.push_back(
            Step{true, Bytes(element.begin() + from, element.begin() + to), i + 1 == pieces, 1, durationDen});
    }
}

/// A generic stream of units KLV items of bytes each.
inline std::unique_ptr<K::GenericStream::Source> fakeStream(unsigned int units, unsigned long long bytes,
                                                           unsigned int kag = 1)
{
    std::unique_ptr<StubStream> s(new StubStream);
    s->kag = kag;
    for (unsigned int i = 0; i < units; ++i)
    {
        Bytes const item = itemBytes(hex("06 0e 2b 34 01 02 01 01 0d 01 05 09 01 00 00 00"), bytes);
        s->steps.push_back(Step{true, item, true, 0, 1});
    }
    return std::unique_ptr<K::GenericStream::Source>(s.release());
}

/// Everything a listener was told.
struct Recorder : K::MXFIO::CreatorListener
{
    struct Partition
    {
        unsigned long long offset;
        unsigned kind;
        unsigned long long packLength;
        unsigned long long previous;
    };
    std::vector<Partition> partitions;
    std::vector<unsigned long long> updaters;
    void handlePartition(unsigned long long offset, PartitionPackPtr pack, unsigned long long length) override
    {
        partitions.push_back(Partition{offset, static_cast<unsigned>(pack->partitionKind()), length,
                                       pack->previousPartition()});
    }
    void handleFutureUpdater(unsigned long long offset, FutureUpdaterPtr) override { updaters.push_back(offset); }
};

/// A creator over a file's metadata with the container registrations a test
/// makes; keeps the sources' log.
struct Writer
{
    File file;
    std::vector<std::string> log;
    Recorder recorder;
    std::unique_ptr<K::MXFIO::PullCreator> creator;

    explicit Writer(bool indexesAfterEssence = false, unsigned long long runIn = 0)
        : creator(new K::MXFIO::PullCreator(indexesAfterEssence, file.metadata, 0, 0, runIn,
                                            K::OPBuilders::WrappingContext()))
    {
        creator->addListener(&recorder);
    }

    unsigned int add(EssenceSpec const& spec,
                     K::MXFIO::IndexTableGeneration body = K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                     K::MXFIO::IndexTableGeneration last = K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS)
    {
        std::unique_ptr<K::GenericContainer::Source> s(
            new FakeEssence(&log, spec, file.newPackage(static_cast<unsigned char>(0x40 + spec.track))));
        return creator->addEssenceContainer(std::move(s), body, last, false, K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
    }

    /// Units until the file is complete (at most limit); the statuses after
    /// each unit and every byte.
    Bytes pull(std::vector<unsigned int>* statuses = nullptr, bool closed = true, unsigned limit = 10000)
    {
        K::DataIO::Chain out;
        for (unsigned i = 0; i < limit; ++i)
        {
            unsigned int const s = creator->nextUnit(closed, out);
            if (statuses != nullptr)
                statuses->push_back(s);
            if (s == 4)
                break;
        }
        return bytesOf(out);
    }
};

inline unsigned long long readBE(Bytes const& b, std::size_t at, int width)
{
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | b.at(at + i);
    return v;
}

/// One partition found by the walk.
struct WalkedPartition
{
    unsigned long long offset = 0;
    unsigned kind = 0;
    unsigned status = 0;
    unsigned long long kag = 0;
    unsigned long long thisPartition = 0, previousPartition = 0, footerPartition = 0;
    unsigned long long headerByteCount = 0, indexByteCount = 0;
    unsigned long long indexSID = 0, bodyOffset = 0, bodySID = 0;
    /// Pack KLV and the fill after it.
    unsigned long long packLength = 0;
    /// Essence KLVs (not fill) after the partition's metadata and index.
    unsigned elements = 0;
    unsigned long long essenceBytes = 0;
};

struct Walk
{
    std::vector<WalkedPartition> partitions;
    std::vector<std::pair<unsigned long long, unsigned long long>> rip; // (BodySID, offset)
    bool ripFound = false;
    std::vector<std::string> problems;

    /// Partitions and essence as one line: a partition is its kind letter
    /// (H, B, F) and BodySID, "m" when it carries metadata, "x" when it
    /// carries index; essence is "e" and the number of elements. "R" ends a
    /// file with a random index pack.
    std::string layout() const
    {
        std::ostringstream s;
        for (WalkedPartition const& p : partitions)
        {
            if (&p != &partitions.front())
                s << ' ';
            s << (p.kind == 2 ? 'H' : p.kind == 3 ? 'B' : 'F') << p.bodySID;
            if (p.headerByteCount != 0)
                s << 'm';
            if (p.indexByteCount != 0)
                s << 'x';
            if (p.elements != 0)
                s << " e" << p.elements;
        }
        if (ripFound)
            s << " R";
        return s.str();
    }
};

inline bool isFill(Bytes const& b, std::size_t at)
{
    static Bytes const prefix = hex("06 0e 2b 34 01 01 01");
    static Bytes const rest = hex("03 01 02 10 01 00 00 00");
    return std::equal(prefix.begin(), prefix.end(), b.begin() + at) &&
           std::equal(rest.begin(), rest.end(), b.begin() + at + 8);
}

inline bool isPack(Bytes const& b, std::size_t at)
{
    static Bytes const prefix = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01");
    return std::equal(prefix.begin(), prefix.end(), b.begin() + at) && b[at + 13] >= 2 && b[at + 13] <= 4;
}

inline bool isRIP(Bytes const& b, std::size_t at)
{
    static Bytes const key = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 11 01 00");
    return std::equal(key.begin(), key.end(), b.begin() + at);
}

/// The size of the KLV at at (key, BER length, value), 0 when it does not
/// fit in the file.
inline unsigned long long klvSize(Bytes const& b, std::size_t at)
{
    if (at + 17 > b.size())
        return 0;
    unsigned char const first = b[at + 16];
    unsigned long long length = first, header = 17;
    if (first & 0x80)
    {
        int const n = first & 0x7f;
        if (n == 0 || n > 8 || at + 17 + n > b.size())
            return 0;
        length = readBE(b, at + 17, n);
        header += n;
    }
    if (length > b.size() - at - header)
        return 0;
    return header + length;
}

/// Walks the KLVs of [from, to) and tells whether they end exactly at to.
inline bool spanIsKLVs(Bytes const& b, unsigned long long from, unsigned long long to)
{
    while (from < to)
    {
        unsigned long long const n = klvSize(b, from);
        if (n == 0)
            return false;
        from += n;
    }
    return from == to;
}

/// Walks a file from its first byte (after a run-in of runIn bytes): every
/// partition with its pack fields, checked spans and KAG grid, the essence
/// after it, and the random index pack, cross-checked against each other.
inline Walk walk(Bytes const& file, unsigned long long runIn = 0)
{
    Walk w;
    auto problem = [&w](std::string const& text) { w.problems.push_back(text); };
    std::size_t at = runIn;
    while (at < file.size())
    {
        unsigned long long const n = klvSize(file, at);
        if (n == 0)
        {
            problem("no KLV at " + std::to_string(at - runIn));
            break;
        }
        if (isPack(file, at))
        {
            WalkedPartition p;
            p.offset = at - runIn;
            p.kind = file[at + 13];
            p.status = file[at + 14];
            std::size_t const v = at + 20;
            p.kag = readBE(file, v + 4, 4);
            p.thisPartition = readBE(file, v + 8, 8);
            p.previousPartition = readBE(file, v + 16, 8);
            p.footerPartition = readBE(file, v + 24, 8);
            p.headerByteCount = readBE(file, v + 32, 8);
            p.indexByteCount = readBE(file, v + 40, 8);
            p.indexSID = readBE(file, v + 48, 4);
            p.bodyOffset = readBE(file, v + 52, 8);
            p.bodySID = readBE(file, v + 60, 4);
            std::size_t next = at + n;
            while (next < file.size() && isFill(file, next) && klvSize(file, next) != 0)
                next += klvSize(file, next);
            p.packLength = next - at;
            unsigned long long const grid = p.kag > 1 ? p.kag : 1;
            // The header of a run-in file counts its grid from the file's start.
            unsigned long long const base = (p.kind == 2 && p.kag == 0) ? 0 : at;
            if (p.kag > 1 && (next - base) % grid != 0)
                problem("partition at " + std::to_string(p.offset) + ": metadata off the KAG grid");
            if (p.thisPartition != p.offset)
                problem("partition at " + std::to_string(p.offset) + ": ThisPartition " +
                        std::to_string(p.thisPartition));
            unsigned long long const previous = w.partitions.empty() ? 0 : w.partitions.back().offset;
            if (p.previousPartition != previous)
                problem("partition at " + std::to_string(p.offset) + ": PreviousPartition " +
                        std::to_string(p.previousPartition));
            if (p.kind == 4 && p.footerPartition != p.offset)
                problem("footer's FooterPartition " + std::to_string(p.footerPartition));
            if (p.kind != 4 && p.footerPartition != 0)
                problem("partition at " + std::to_string(p.offset) + ": FooterPartition before the footer");
            if (p.headerByteCount == 0 && p.status != 4 && p.status != 0x11)
                problem("partition at " + std::to_string(p.offset) + ": no metadata, status " +
                        std::to_string(p.status));
            unsigned long long const metadataEnd = next + p.headerByteCount;
            unsigned long long const indexEnd = metadataEnd + p.indexByteCount;
            if (indexEnd > file.size() || !spanIsKLVs(file, next, metadataEnd) ||
                !spanIsKLVs(file, metadataEnd, indexEnd))
            {
                problem("partition at " + std::to_string(p.offset) + ": HeaderByteCount or IndexByteCount span");
                w.partitions.push_back(p);
                break;
            }
            if (p.kag > 1 && p.indexByteCount != 0 && (metadataEnd - base) % grid != 0)
                problem("partition at " + std::to_string(p.offset) + ": index off the KAG grid");
            if (p.headerByteCount != 0 && !(file[next + 13] == 0x05 && file[next + 14] == 0x01))
                problem("partition at " + std::to_string(p.offset) + ": metadata does not start with a primer");
            w.partitions.push_back(p);
            at = indexEnd;
            continue;
        }
        if (isRIP(file, at))
        {
            w.ripFound = true;
            unsigned long long const pairs = (n - 20 - 4) / 12;
            std::size_t const v = at + 20;
            for (unsigned long long i = 0; i < pairs; ++i)
                w.rip.push_back(std::make_pair(readBE(file, v + 12 * i, 4), readBE(file, v + 12 * i + 4, 8)));
            if (readBE(file, at + n - 4, 4) != n)
                problem("RIP's overall length");
            if (at + n != file.size())
                problem("bytes after the RIP");
            at += n;
            continue;
        }
        if (w.partitions.empty())
            problem("KLV before the header partition");
        else if (!isFill(file, at))
        {
            w.partitions.back().elements += 1;
            w.partitions.back().essenceBytes += n;
        }
        at += n;
    }
    if (w.ripFound)
    {
        if (w.rip.size() != w.partitions.size())
            problem("RIP has " + std::to_string(w.rip.size()) + " entries for " +
                    std::to_string(w.partitions.size()) + " partitions");
        for (std::size_t i = 0; i < w.rip.size() && i < w.partitions.size(); ++i)
        {
            WalkedPartition const& p = w.partitions[i];
            if (w.rip[i].second != p.offset)
                problem("RIP entry " + std::to_string(i) + " offset " + std::to_string(w.rip[i].second));
            if (w.rip[i].first != p.bodySID)
                problem("RIP entry " + std::to_string(i) + " BodySID " + std::to_string(w.rip[i].first));
        }
    }
    if (!w.partitions.empty() && w.partitions.front().kind != 2)
        problem("the file does not start with a header partition");
    if (!w.partitions.empty() && w.partitions.back().kind != 4)
        problem("the file does not end with a footer partition");
    return w;
}

/// The listener's record agrees with the partitions walked.
inline void expectListenerAgrees(Recorder const& r, Walk const& w)
{
    ASSERT_EQ(w.partitions.size(), r.partitions.size());
    for (std::size_t i = 0; i < r.partitions.size(); ++i)
    {
        EXPECT_EQ(w.partitions[i].offset, r.partitions[i].offset) << i;
        EXPECT_EQ(w.partitions[i].kind, r.partitions[i].kind) << i;
        EXPECT_EQ(w.partitions[i].packLength, r.partitions[i].packLength) << i;
        EXPECT_EQ(w.partitions[i].previousPartition, r.partitions[i].previous) << i;
    }
}

} // namespace LayoutSupport

#endif
