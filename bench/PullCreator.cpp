// The pull creator writing an endless frame-wrapped container: the cost of
// one unit with 1-byte content packages (the creator's own overhead per
// unit), the throughput with 1 MiB packages beside memcpy of the same bytes,
// and a body partition before every edit unit against none.
//
// The source hands out windows of one block, as a wrapper hands out the
// slices it read; the creator is expected to move them without copying.
// Counters: bytes_copied is essence the creator copied (0 when every
// essence slice reached the chain as handed out).

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/MXFIO/Writing/PullCreator.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UMID32.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include "BlockUnitSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;

namespace
{

/// Header metadata with a Preface (OP1a) and a content storage, and a
/// creator over it with the package source registered and the header
/// already written.
struct Writer
{
    Bench::BlockUnitSource* source;
    std::unique_ptr<MXFIO::PullCreator> creator;

    Writer(unsigned long long packageSize, unsigned int editUnitsPerPartition)
    {
        std::unique_ptr<Metadata::PartitionDictionary> dictionary(new Metadata::PartitionDictionary(
            Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())));
        MXFIO::PullCreator::PartitionMetadataPtr metadata(new Metadata::PartitionMetadata(std::move(dictionary)));
        typedef Metadata::Structural::StructuralMetadataKeys Keys;
        Metadata::Structural::Preface* preface =
            Metadata::Structural::createMetadataSet<Metadata::Structural::Preface>(*metadata, Keys::preface());
        Metadata::Structural::ContentStorage* storage =
            Metadata::Structural::createMetadataSet<Metadata::Structural::ContentStorage>(*metadata,
                                                                                           Keys::contentStorage());
        preface->contentStorage(storage);
        unsigned char const op[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                                      0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00};
        Types::UniversalLabel const label(op);
        preface->operationalPattern(&label);
        Metadata::Structural::SourcePackage* package =
            Metadata::Structural::createMetadataSet<Metadata::Structural::SourcePackage>(*metadata,
                                                                                          Keys::sourcePackage());
        std::vector<unsigned char> umid(32, 0x5a);
        unsigned char const umidLabel[12] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0d, 0x20};
        std::copy(umidLabel, umidLabel + 12, umid.begin());
        umid[12] = 0x13;
        Types::UMID32 const uid(umid.data());
        package->packageUID(&uid);
        storage->appendPackage(package);
        creator.reset(new MXFIO::PullCreator(metadata, 0, 0, 0, OPBuilders::WrappingContext()));
        creator->masterEditUnitsPerPartition(editUnitsPerPartition);
        source = new Bench::BlockUnitSource(packageSize);
        source->package = package;
        creator->addEssenceContainer(std::unique_ptr<GenericContainer::Source>(source),
                                     MXFIO::INDEX_TABLE_GENERATION_NONE, MXFIO::INDEX_TABLE_GENERATION_NONE, false,
                                     MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
        DataIO::Chain header;
        creator->nextUnit(true, header);
    }
};

void BM_PullCreatorOneBytePackages(benchmark::State& state)
{
    Writer w(1, 0);
    for (auto _ : state)
    {
        DataIO::Chain out;
        w.creator->nextUnit(true, out);
        benchmark::DoNotOptimize(out.data_size());
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()));
}
BENCHMARK(BM_PullCreatorOneBytePackages);

void BM_PullCreatorMiBPackages(benchmark::State& state)
{
    unsigned long long const size = 1 << 20;
    Writer w(size, 0);
    unsigned long long copied = 0;
    for (auto _ : state)
    {
        DataIO::Chain out;
        w.creator->nextUnit(true, out);
        copied += w.source->copiedUnitBytes(out);
        benchmark::DoNotOptimize(out.data_size());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * size));
    state.counters["bytes_copied"] = static_cast<double>(copied);
}
BENCHMARK(BM_PullCreatorMiBPackages);

void BM_MemcpyMiB(benchmark::State& state)
{
    unsigned long long const size = 1 << 20;
    std::vector<unsigned char> from(size, 0x5a);
    std::vector<unsigned char> to(size);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * size));
}
BENCHMARK(BM_MemcpyMiB);

/// Items are edit units: with a partition before every one, each takes two
/// units (the partition head, then the package).
void editUnits(benchmark::State& state, unsigned int editUnitsPerPartition)
{
    Writer w(1, editUnitsPerPartition);
    unsigned long long const before = w.source->units;
    unsigned long long bytes = 0;
    for (auto _ : state)
    {
        DataIO::Chain out;
        w.creator->nextUnit(true, out);
        bytes += out.data_size();
    }
    state.SetItemsProcessed(static_cast<long long>(w.source->units - before));
    state.counters["bytes_per_edit_unit"] =
        w.source->units > before ? static_cast<double>(bytes) / static_cast<double>(w.source->units - before) : 0;
}

void BM_PullCreatorNoBodyPartitions(benchmark::State& state)
{
    editUnits(state, 0);
}
BENCHMARK(BM_PullCreatorNoBodyPartitions);

void BM_PullCreatorBodyPartitionPerEditUnit(benchmark::State& state)
{
    editUnits(state, 1);
}
BENCHMARK(BM_PullCreatorBodyPartitionPerEditUnit);

} // namespace

BENCHMARK_MAIN();
