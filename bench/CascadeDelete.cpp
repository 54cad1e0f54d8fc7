// cascadeDelete of a material package through the relationship manager: the
// package owns t timeline tracks, each a sequence of c source clips, listed
// by a content storage under a preface that also names the package as its
// primary package (weakly). Built untimed with createMetadataSet over the
// standard dictionary; the cascade alone is timed, which removes
// 1 + 2t + t*c sets and cuts the content storage's item and the preface's
// reference.
//
//   Cascade/10/10:   121 sets removed
//   Cascade/100/100: 10,201 sets removed
//
// Counters: items/s are sets removed per second. The time per set at
// 100 x 100 over that at 10 x 10 is how the cost grows: 1 for linear growth,
// about 1.9 for n log n (log 10,201 / log 121), about 84 for a quadratic
// cascade.

#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/Listeners/MetadataSetRelationshipManager.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace Kavrel;
namespace Md = Kavrel::Metadata;
typedef Kavrel::Types::UniversalLabel P;
typedef Kavrel::KLV::Key C;

namespace
{

typedef std::chrono::steady_clock Clock;

Md::MetadataSet* create(Md::PartitionMetadata& metadata, C setClass)
{
    return metadata.createMetadataSet(setClass);
}

Md::ReferenceElement& reference(Md::MetadataSet& set, P property)
{
    return dynamic_cast<Md::ReferenceElement&>(*set.find(property));
}

Md::CollectionReferenceElement& references(Md::MetadataSet& set, P property)
{
    return dynamic_cast<Md::CollectionReferenceElement&>(*set.find(property));
}

struct Header
{
    std::unique_ptr<Md::PartitionMetadata> metadata;
    Templates::SharedPtr<Md::Listeners::MetadataSetRelationshipManager> manager;
    Md::MetadataSet* package = nullptr;
};

Header build(int tracks, int clips)
{
    Header header;
    header.metadata.reset(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())))));
    Md::PartitionMetadata& metadata = *header.metadata;
    header.manager = Templates::SharedPtr<Md::Listeners::MetadataSetRelationshipManager>(
        new Md::Listeners::MetadataSetRelationshipManager(&metadata));
    metadata.addMetadataListener(header.manager, false);

    Md::MetadataSet* preface = create(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    Md::MetadataSet* storage = create(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    reference(*preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage()).set(storage);
    header.package = create(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    references(*storage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).append(header.package);
    reference(*preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).set(header.package);
    for (int t = 0; t < tracks; ++t)
    {
        Md::MetadataSet* track = create(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
        references(*header.package, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()).append(track);
        Md::MetadataSet* sequence = create(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
        reference(*track, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence()).set(sequence);
        for (int c = 0; c < clips; ++c)
            references(*sequence, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).append(create(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip()));
    }
    return header;
}

void Cascade(benchmark::State& state)
{
    int const tracks = static_cast<int>(state.range(0));
    int const clips = static_cast<int>(state.range(1));
    long long const removed = 1 + 2LL * tracks + static_cast<long long>(tracks) * clips;
    for (auto _ : state)
    {
        Header header = build(tracks, clips);
        unsigned int const before = header.metadata->size();
        Clock::time_point const start = Clock::now();
        bool const done = header.manager->cascadeDelete(header.package);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!done || before - header.metadata->size() != removed)
            throw std::runtime_error("the cascade did not remove the package with what it owns");
        benchmark::DoNotOptimize(header.metadata->size());
    }
    state.SetItemsProcessed(state.iterations() * removed);
}

BENCHMARK(Cascade)->Args({10, 10})->Args({100, 100})->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
