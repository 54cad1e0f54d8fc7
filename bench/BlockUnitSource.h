#ifndef KAVREL_BENCH_BLOCKUNITSOURCE_H
#define KAVREL_BENCH_BLOCKUNITSOURCE_H

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Bench
{

/// An index table generator that never has segments.
struct NoIndex : Kavrel::MXFIO::IndexTableGenerator
{
    void updateIndex() override {}
    unsigned long long rawIndexByteCount(bool) const override { return 0; }
    void writeIndexSegments(bool, Kavrel::DataIO::DataSink&) override {}
    void indexSID(unsigned int) override {}
    void bodySID(unsigned int) override {}
    void indexStrategies(Kavrel::MXFIO::IndexTableGeneration, Kavrel::MXFIO::IndexTableGeneration,
                         Kavrel::MXFIO::IndexTableSegmentType) override
    {
    }
    Kavrel::MXFIO::IndexTableSegmentType indexSegmentType() const override
    {
        return Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE;
    }
    bool indexesAfterEndOfEssence() const override { return false; }
};

/// Endless frame-wrapped units of a fixed size at 25/1, each a window of the
/// same block, as a wrapper hands out the slices it read: the unit's bytes
/// exist once. units counts the units handed out.
struct BlockUnitSource : Kavrel::GenericContainer::Source
{
    explicit BlockUnitSource(unsigned long long unitSize)
        : size(unitSize), block(Kavrel::DataIO::Memory::MemoryBlockFactory::instance()->create(unitSize))
    {
        std::memset(block.block()->buffer(), 0x5a, unitSize);
    }

    bool next(Kavrel::DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
              Kavrel::Templates::Rational<long long>& duration) override
    {
        out.push_back(std::unique_ptr<Kavrel::DataIO::Slice>(new Kavrel::DataIO::Slice(block.block(), 0, size)));
        complete = true;
        updater = FutureUpdaterPtr();
        duration = Kavrel::Templates::Rational<long long>(1, 25);
        ++units;
        return true;
    }
    bool done() const override { return false; }
    unsigned int kagSize() const override { return 1; }
    void finalize() override {}
    Kavrel::Metadata::Structural::SourcePackage* sourcePackage() override { return package; }
    Kavrel::Types::UniversalLabel const& essenceContainerUL() const override { return ul; }
    Kavrel::Templates::Rational<int> const& packageRate() const override { return rate; }
    bool isCBE() const override { return true; }
    void indexTableGenerator(std::unique_ptr<Kavrel::MXFIO::IndexTableGenerator> g) override { owned = std::move(g); }
    Kavrel::MXFIO::IndexTableGenerator* indexTableGenerator() override { return owned.get(); }

    /// Bytes of out in slices of the unit size that do not lie in the block.
    unsigned long long copiedUnitBytes(Kavrel::DataIO::Chain const& out) const
    {
        unsigned char const* shared = block.block()->buffer();
        unsigned long long copied = 0;
        for (Kavrel::DataIO::Chain::const_iterator it = out.begin(); it != out.end(); ++it)
            if (it->size() == size && (it->begin() < shared || it->end() > shared + size))
                copied += it->size();
        return copied;
    }

    unsigned long long size;
    Kavrel::DataIO::BlockHolder block;
    std::unique_ptr<Kavrel::MXFIO::IndexTableGenerator> owned{new NoIndex()};
    Kavrel::Types::UniversalLabel ul{std::vector<unsigned char>(16, 0).data()};
    Kavrel::Templates::Rational<int> rate{25, 1};
    unsigned long long units = 0;
    /// The file package a file writer links the container to; none by default.
    Kavrel::Metadata::Structural::SourcePackage* package = nullptr;
};

} // namespace Bench

#endif
