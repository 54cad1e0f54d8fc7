// A LastModifiedDateUpdaterListener commit after the names of some tracks
// were edited, against the climb done by asking PartitionMetadata::parentSets
// for every stamped set and its ancestors, which looks through every element
// of every set on each call.
//
//   Commit/n/k:     the listener's commit after k tracks of a header of about
//                   n sets were renamed; it keeps a parent map, so its time
//                   should follow k and not n
//   Rename/n/k:     the k renames themselves, for scale: what one edit
//                   costs at each size (its index and listeners grow as log n
//                   and leave the caches as the header grows)
//   ParentSets/n/k: the same stamps written by the parentSets climb, once
//                   per path as it goes, the cost the listener avoids
//
// Runs at 5,000 and 20,000 sets with the first 1,000 tracks renamed (so
// 1,000 tracks and 250 packages, the content storage and the Preface
// change), and at 20,000 with 100. At the end it prints the time per renamed track at each header
// size and the ratio (1 for no growth with the header), the ratio of 1,000
// to 100 tracks (10 for linear in the sets changed), and the listener
// against the parentSets climb at each size.
//
// Layout: per package 4 timeline tracks, each with a sequence of one source
// clip, so 13 sets a package, under one content storage and the Preface.
// The edits themselves are not timed.

#include <Kavrel/Metadata/Listeners/LastModifiedDateUpdaterListener.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Factories/TimeStamp.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UTF16String.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
namespace St = Kavrel::Metadata::Structural;

namespace
{

typedef std::chrono::steady_clock Clock;

unsigned int const TRACKS = 4;
unsigned int const SETS_PER_PACKAGE = 1 + TRACKS * 3;

struct Header
{
    std::unique_ptr<Metadata::PartitionMetadata> metadata;
    std::vector<St::TimelineTrack*> tracks;
};

/// About n sets (whole packages).
std::unique_ptr<Header> build(std::size_t n)
{
    std::unique_ptr<Header> h(new Header());
    h->metadata.reset(new Metadata::PartitionMetadata(std::unique_ptr<Metadata::PartitionDictionary>(
        new Metadata::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(),
                                          std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())))));
    Metadata::PartitionMetadata& m = *h->metadata;
    St::Preface* preface = St::createMetadataSet<St::Preface>(m, St::StructuralMetadataKeys::preface());
    St::ContentStorage* storage =
        St::createMetadataSet<St::ContentStorage>(m, St::StructuralMetadataKeys::contentStorage());
    preface->contentStorage(storage);
    std::size_t const packages = n / SETS_PER_PACKAGE;
    for (std::size_t p = 0; p < packages; ++p)
    {
        St::MaterialPackage* package =
            St::createMetadataSet<St::MaterialPackage>(m, St::StructuralMetadataKeys::materialPackage());
        storage->appendPackage(package);
        for (unsigned int t = 0; t < TRACKS; ++t)
        {
            St::TimelineTrack* track =
                St::createMetadataSet<St::TimelineTrack>(m, St::StructuralMetadataKeys::timelineTrack());
            St::Sequence* sequence = St::createMetadataSet<St::Sequence>(m, St::StructuralMetadataKeys::sequence());
            St::SourceClip* clip = St::createMetadataSet<St::SourceClip>(m, St::StructuralMetadataKeys::sourceClip());
            sequence->addStructuralComponent(0, clip);
            track->sequence(sequence);
            package->addTrack(t, track);
            h->tracks.push_back(track);
        }
    }
    return h;
}

/// Renames the first k tracks: the same sets change, and the same packages
/// lie above them, whatever the size of the header.
void rename(Header& h, std::size_t k, unsigned int round)
{
    std::wstring const name = L"edit " + std::to_wstring(round);
    Types::UTF16String const value(name.c_str());
    for (std::size_t i = 0; i < k; ++i)
        h.tracks[i]->trackName(&value);
}

/// The climb through parentSets: every set above a renamed track stamped,
/// once per path.
void stampUp(Metadata::PartitionMetadata& metadata, Metadata::MetadataSet* set, Types::Timestamp const& date)
{
    if (St::GenericPackage* package = dynamic_cast<St::GenericPackage*>(set))
        package->packageModifiedDate(&date);
    if (St::Preface* preface = dynamic_cast<St::Preface*>(set))
        preface->lastModifiedDate(&date);
    std::vector<Metadata::MetadataSet*> parents;
    metadata.parentSets(set, parents);
    for (Metadata::MetadataSet* parent : parents)
        stampUp(metadata, parent, date);
}

// Seconds per renamed track, by benchmark, header size and tracks renamed.
std::map<std::string, std::map<std::pair<std::size_t, std::size_t>, double>>& perTrack()
{
    static std::map<std::string, std::map<std::pair<std::size_t, std::size_t>, double>> seconds;
    return seconds;
}

/// Runs one benchmark over a header of range(0) sets with range(1) tracks
/// renamed per round: edit(h, k, round) untimed, then timed(h, k, round).
template <class Edit, class Timed>
void measure(benchmark::State& state, char const* name, Header& h, Edit edit, Timed timed)
{
    std::size_t const n = static_cast<std::size_t>(state.range(0));
    std::size_t const k = static_cast<std::size_t>(state.range(1));
    double total = 0;
    unsigned int round = 1;
    for (auto _ : state)
    {
        edit(h, k, round);
        Clock::time_point const start = Clock::now();
        timed(h, k, round);
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * k);
    state.counters["sets"] = static_cast<double>(h.metadata->size());
    perTrack()[name][std::make_pair(n, k)] = total / (static_cast<double>(state.iterations()) * k);
}

std::unique_ptr<Header> headerFor(benchmark::State const& state)
{
    return build(static_cast<std::size_t>(state.range(0)));
}

void Commit(benchmark::State& state)
{
    std::unique_ptr<Header> h = headerFor(state);
    Templates::SharedPtr<Metadata::Listeners::LastModifiedDateUpdaterListener> listener(
        new Metadata::Listeners::LastModifiedDateUpdaterListener());
    h->metadata->addMetadataListener(listener, false);
    // The first commit learns the tree once; it is not what is measured.
    rename(*h, static_cast<std::size_t>(state.range(1)), 0);
    listener->commit();
    measure(state, "Commit", *h, rename, [&](Header&, std::size_t, unsigned int) { listener->commit(); });
}

void Rename(benchmark::State& state)
{
    std::unique_ptr<Header> h = headerFor(state);
    measure(
        state, "Rename", *h, [](Header&, std::size_t, unsigned int) {}, rename);
}

void ParentSets(benchmark::State& state)
{
    std::unique_ptr<Header> h = headerFor(state);
    measure(state, "ParentSets", *h, rename, [](Header& header, std::size_t k, unsigned int) {
        Types::Timestamp const date = Types::Factories::TimeStamp::getCurrentDate();
        for (std::size_t i = 0; i < k; ++i)
            stampUp(*header.metadata, header.tracks[i], date);
    });
}

} // namespace

BENCHMARK(Commit)->Args({5000, 1000})->Args({20000, 1000})->Args({20000, 100})->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Rename)->Args({5000, 1000})->Args({20000, 1000})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ParentSets)
    ->Args({5000, 1000})
    ->Args({20000, 1000})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    auto& seconds = perTrack();
    auto report = [&](char const* name, std::pair<std::size_t, std::size_t> small,
                      std::pair<std::size_t, std::size_t> large, char const* what) {
        auto const& bySize = seconds[name];
        auto s = bySize.find(small);
        auto l = bySize.find(large);
        if (s == bySize.end() || l == bySize.end() || s->second <= 0)
            return;
        std::printf("%s: %.2f us per renamed track at %zu sets / %zu tracks, %.2f us at %zu / %zu: ratio %.2f (%s)\n",
                    name, s->second * 1e6, small.first, small.second, l->second * 1e6, large.first, large.second,
                    l->second / s->second, what);
    };
    report("Commit", {5000, 1000}, {20000, 1000}, "header 4 times larger");
    report("Rename", {5000, 1000}, {20000, 1000}, "the edits themselves, header 4 times larger");
    report("ParentSets", {5000, 1000}, {20000, 1000}, "header 4 times larger");
    auto const& commit = seconds["Commit"];
    auto c100 = commit.find({20000, 100});
    auto c1000 = commit.find({20000, 1000});
    if (c100 != commit.end() && c1000 != commit.end() && c100->second > 0)
        std::printf("Commit at 20000 sets: 1000 tracks renamed take %.2f times as long as 100 (10 is linear)\n",
                    c1000->second * 1000 / (c100->second * 100));
    for (std::size_t n : {std::size_t(5000), std::size_t(20000)})
    {
        auto c = commit.find({n, 1000});
        auto p = seconds["ParentSets"].find({n, 1000});
        if (c != commit.end() && p != seconds["ParentSets"].end() && c->second > 0)
            std::printf("At %zu sets, 1000 tracks: the parentSets climb takes %.0f times as long as the commit\n", n,
                        p->second / c->second);
    }
    benchmark::Shutdown();
    return 0;
}
