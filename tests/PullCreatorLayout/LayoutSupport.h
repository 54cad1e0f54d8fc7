#ifndef KAVREL_TESTS_PULLCREATORLAYOUT_LAYOUTSUPPORT_H
#define KAVREL_TESTS_PULLCREATORLAYOUT_LAYOUTSUPPORT_H

// What the layout tests share: header metadata, fake essence containers and
// generic streams whose bytes are well-formed KLV (frame elements, index
// segments of a chosen size), a listener that records what it is told, a
// pull loop, and the plain KLV walk of a written file (WrittenFileWalk.h)
// to check what was written against what the listener was told.

#include <PartitionWritingFixtures.h>
#include <WrittenFileWalk.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/MXFIO/Writing/CreatorListener.h>
#include <Kavrel/MXFIO/Writing/PullCreator.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>

#include <gtest/gtest.h>

#include <functional>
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
struct EssenceShape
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
    FakeEssence(std::vector<std::string>* log, EssenceShape const& shape, S::SourcePackage* p) : StubEssence(log, false)
    {
        for (unsigned int i = 0; i < shape.units; ++i)
        {
            Bytes const element = itemBytes(elementKey(shape.track), shape.elementBytes);
            steps.push_back(Step{true, element, true, 1, shape.durationDen});
        }
        KLVIndexGenerator* g = new KLVIndexGenerator(log);
        g->raw = shape.indexBytes;
        g->rawLast = shape.lastIndexBytes;
        g->afterEssence = shape.afterEssence;
        generator.reset(g);
        kag = shape.kag;
        package = p;
        cbeAnswer = shape.cbe;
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

    unsigned int add(EssenceShape const& shape,
                     K::MXFIO::IndexTableGeneration body = K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                     K::MXFIO::IndexTableGeneration last = K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS)
    {
        std::unique_ptr<K::GenericContainer::Source> s(
            new FakeEssence(&log, shape, file.newPackage(static_cast<unsigned char>(0x40 + shape.track))));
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

using WrittenFileWalk::Walk;
using WrittenFileWalk::WalkedPartition;
using WrittenFileWalk::walk;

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
