// Header metadata of n sets built through the structural classes and walked
// through their accessors, as a reader does: content storage → packages →
// tracks → sequences → components, and each source clip's package by its
// PackageUID. Every step is a reference (or value) resolved through the
// owner's index, so the time per resolution must grow no faster than log n.
// Runs at 2,000, 20,000 and 200,000 sets; at the end the time per
// resolution at each size over that at the size below is printed (1 for no
// growth, about 1.3 for log n, 10 for linear). For Walk and IndexFind the
// step from 2,000 to 20,000 also leaves the processor's caches (the sets of
// 20,000 no longer fit), so every node a lookup passes costs a memory
// access; Hot shows the growth without that step.
//
//   Walk/n:      every package, track, sequence, component and source
//                package of the header, through the typed accessors
//   Hot/n:       the same walk over the first 181 packages only (the whole
//                of the 2,000-set header), so that the sets walked stay in
//                the caches at every size and only the index grows: the
//                growth of reference resolution itself
//   IndexFind/n: as many InstanceUID lookups as Walk/n makes resolutions,
//                told straight to PartitionMetadata::find: the index alone
//
// Layout: per package 2 timeline tracks, each with a sequence of 3 source
// clips, so 11 sets a package, and one content storage. Each clip names the
// package before it. Counters: items/s are resolutions/s.

#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UUID.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Kavrel;
namespace St = Kavrel::Metadata::Structural;

namespace
{

typedef std::chrono::steady_clock Clock;

unsigned int const TRACKS = 2;
unsigned int const CLIPS = 3;
unsigned int const SETS_PER_PACKAGE = 1 + TRACKS * (2 + CLIPS);

struct Header
{
    std::unique_ptr<Metadata::PartitionMetadata> metadata;
    St::ContentStorage* storage = nullptr;
    std::vector<Types::UUID> uids; // every set's InstanceUID, for IndexFind
};

Types::UMID32 packageUID(std::size_t serial)
{
    unsigned char bytes[32] = {0x06, 0x0a, 0x2b, 0x34};
    for (int i = 0; i < 8; ++i)
        bytes[31 - i] = static_cast<unsigned char>(serial >> (8 * i));
    return Types::UMID32(bytes);
}

template <class T>
T* make(Header& header, KLV::Key const& key)
{
    T* set = St::createMetadataSet<T>(*header.metadata, key);
    header.uids.push_back(*set->instanceUID());
    return set;
}

/// About n sets (whole packages), built once per size.
Header& header(std::size_t n)
{
    static std::map<std::size_t, Header> built;
    Header& h = built[n];
    if (h.metadata)
        return h;
    h.metadata.reset(new Metadata::PartitionMetadata(std::unique_ptr<Metadata::PartitionDictionary>(
        new Metadata::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(),
                                          std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())))));
    h.storage = make<St::ContentStorage>(h, St::StructuralMetadataKeys::contentStorage());
    std::size_t const packages = n / SETS_PER_PACKAGE;
    for (std::size_t p = 0; p < packages; ++p)
    {
        St::MaterialPackage* package = make<St::MaterialPackage>(h, St::StructuralMetadataKeys::materialPackage());
        Types::UMID32 const uid = packageUID(p);
        package->packageUID(&uid);
        h.storage->appendPackage(package);
        for (unsigned int t = 0; t < TRACKS; ++t)
        {
            St::TimelineTrack* track = make<St::TimelineTrack>(h, St::StructuralMetadataKeys::timelineTrack());
            Types::UInt32 const id(t + 1);
            track->trackID(&id);
            St::Sequence* sequence = make<St::Sequence>(h, St::StructuralMetadataKeys::sequence());
            track->sequence(sequence);
            package->addTrack(t, track);
            Types::UMID32 const source = packageUID(p == 0 ? 0 : p - 1);
            for (unsigned int c = 0; c < CLIPS; ++c)
            {
                St::SourceClip* clip = make<St::SourceClip>(h, St::StructuralMetadataKeys::sourceClip());
                clip->sourcePackageUID(&source);
                sequence->addStructuralComponent(c, clip);
            }
        }
    }
    return h;
}

/// One walk over the first packages of the content storage (all of them
/// when it has fewer); the number of sets resolved.
std::size_t walk(St::ContentStorage const& storage, std::size_t limit)
{
    std::size_t resolved = 0;
    unsigned int const packages = static_cast<unsigned int>(std::min<std::size_t>(storage.packagesCount(), limit));
    for (unsigned int p = 0; p < packages; ++p)
    {
        St::GenericPackage const* package = storage.package(p);
        if (package == nullptr)
            continue;
        ++resolved;
        unsigned int const tracks = package->tracksCount();
        for (unsigned int t = 0; t < tracks; ++t)
        {
            St::Track const* track = package->track(t);
            St::Sequence const* sequence = track != nullptr ? track->sequence() : nullptr;
            if (sequence == nullptr)
                continue;
            resolved += 2;
            unsigned int const components = sequence->structuralComponentsCount();
            for (unsigned int c = 0; c < components; ++c)
            {
                St::SourceClip const* clip = dynamic_cast<St::SourceClip const*>(sequence->structuralComponent(c));
                if (clip == nullptr)
                    continue;
                resolved += 1 + (clip->sourcePackage() != nullptr);
            }
        }
    }
    return resolved;
}

std::size_t expectedResolutions(std::size_t packages)
{
    return packages * (1 + TRACKS * (2 + 2 * CLIPS));
}

/// The packages of the smallest header: the walk that Hot runs in every
/// header.
std::size_t const HOT_PACKAGES = 2000 / SETS_PER_PACKAGE;

// Seconds per resolution, by benchmark and size, for the closing ratio.
std::map<std::string, std::map<std::size_t, double>>& perResolution()
{
    static std::map<std::string, std::map<std::size_t, double>> seconds;
    return seconds;
}

void walkPackages(benchmark::State& state, char const* name, std::size_t limit)
{
    std::size_t const n = static_cast<std::size_t>(state.range(0));
    Header& h = header(n);
    std::size_t const expected = expectedResolutions(std::min<std::size_t>(limit, n / SETS_PER_PACKAGE));
    if (walk(*h.storage, limit) != expected)
        throw std::runtime_error("a reference did not resolve");
    double total = 0;
    for (auto _ : state)
    {
        Clock::time_point const start = Clock::now();
        benchmark::DoNotOptimize(walk(*h.storage, limit));
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.SetItemsProcessed(state.iterations() * expected);
    state.counters["sets"] = static_cast<double>(h.metadata->size());
    perResolution()[name][n] = total / (static_cast<double>(state.iterations()) * expected);
}

void Walk(benchmark::State& state)
{
    walkPackages(state, "Walk", ~std::size_t(0));
}

void Hot(benchmark::State& state)
{
    walkPackages(state, "Hot", HOT_PACKAGES);
}

void IndexFind(benchmark::State& state)
{
    std::size_t const n = static_cast<std::size_t>(state.range(0));
    Header& h = header(n);
    std::size_t const expected = expectedResolutions(n / SETS_PER_PACKAGE);
    Types::UniversalLabel const& label = Metadata::MetadataULs::instanceUID();
    double total = 0;
    for (auto _ : state)
    {
        Clock::time_point const start = Clock::now();
        std::size_t found = 0;
        for (std::size_t i = 0; i < expected; ++i)
            found += h.metadata->find(label, h.uids[i % h.uids.size()]).size();
        benchmark::DoNotOptimize(found);
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.SetItemsProcessed(state.iterations() * expected);
    perResolution()["IndexFind"][n] = total / (static_cast<double>(state.iterations()) * expected);
}

} // namespace

BENCHMARK(Walk)->Arg(2000)->Arg(20000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Hot)->Arg(2000)->Arg(20000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IndexFind)->Arg(2000)->Arg(20000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (auto const& entry : perResolution())
    {
        // Each size against the one below it, tenfold smaller.
        std::map<std::size_t, double> const& bySize = entry.second;
        for (auto large = bySize.begin(); large != bySize.end(); ++large)
        {
            if (large == bySize.begin())
                continue;
            auto small = std::prev(large);
            if (small->second > 0)
                std::printf("%s: %.1f ns per resolution at %zu sets, %.1f ns at %zu: ratio %.2f\n",
                            entry.first.c_str(), small->second * 1e9, small->first, large->second * 1e9,
                            large->first, large->second / small->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
