// The standard dictionary: building it from its table (what the first call
// of standardDictionary() does, once per process), and loading header
// metadata over it against loading the same sets over a dictionary of only
// the three classes they are of.
//
//   Build:       buildStandardDictionary(), each iteration a new one;
//                counters: build_ms, the time of one build, and ratio, that
//                time over the load of 1,000 sets below (the baseline
//                Load/standard, measured in the same run)
//   Load/small:  10,000 local sets (sequences, source clips, timeline
//                tracks, about six items each, 2-byte tags and lengths)
//                walked with the KLV reader and loaded into a partition
//                metadata over a dictionary of their three classes only
//   Load/standard: the same over the standard dictionary; ratio is its time
//                over Load/small's (1: the larger dictionary costs nothing)

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "DictionaryFacts.h"
#include "EditableDictionary.h"
#include "MetaMetadata/StandardDictionaryBuild.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Kavrel;

namespace
{

typedef std::chrono::steady_clock Clock;
typedef std::vector<unsigned char> Bytes;
typedef Metadata::Structural::StructuralMetadataKeys Keys;

std::size_t const SET_COUNT = 10000;

void put(Bytes& out, unsigned long long value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void item(Bytes& out, unsigned short tag, Bytes const& value)
{
    put(out, tag, 2);
    put(out, value.size(), 2);
    out.insert(out.end(), value.begin(), value.end());
}

Bytes uid(std::size_t serial, unsigned char kind)
{
    Bytes bytes(8, kind);
    put(bytes, serial, 8);
    return bytes;
}

/// Sets of the three classes in turn, with the items the structural writers
/// give them, under their static tags.
Bytes const& sets()
{
    static Bytes const bytes = [] {
        Bytes const picture = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                               0x01, 0x03, 0x02, 0x02, 0x01, 0x00, 0x00, 0x00};
        Bytes out;
        for (std::size_t i = 0; i < SET_COUNT; ++i)
        {
            Bytes items;
            KLV::Key const* key = nullptr;
            Bytes length;
            put(length, 100 + i % 7, 8);
            switch (i % 3)
            {
            case 0:
                key = &Keys::sequence();
                item(items, 0x3c0a, uid(i, 0x3c));
                item(items, 0x0201, picture);
                item(items, 0x0202, length);
                {
                    Bytes components;
                    put(components, 1, 4);
                    put(components, 16, 4);
                    Bytes const next = uid(i + 1, 0x3c);
                    components.insert(components.end(), next.begin(), next.end());
                    item(items, 0x1001, components);
                }
                break;
            case 1:
                key = &Keys::sourceClip();
                item(items, 0x3c0a, uid(i, 0x3c));
                item(items, 0x0201, picture);
                item(items, 0x0202, length);
                item(items, 0x1201, Bytes(8, 0));
                item(items, 0x1101, Bytes(32, 0));
                item(items, 0x1102, Bytes{0, 0, 0, 1});
                break;
            default:
                key = &Keys::timelineTrack();
                item(items, 0x3c0a, uid(i, 0x3c));
                item(items, 0x4801, Bytes{0, 0, 0, 2});
                item(items, 0x4804, Bytes{0x15, 0x01, 0x05, 0x00});
                item(items, 0x4b01, Bytes{0, 0, 0, 25, 0, 0, 0, 1});
                item(items, 0x4b02, Bytes(8, 0));
                item(items, 0x4803, uid(i - 1, 0x3c));
                break;
            }
            out.insert(out.end(), key->rawBuffer(), key->rawBuffer() + 16);
            out.push_back(0x83);
            put(out, items.size(), 3);
            out.insert(out.end(), items.begin(), items.end());
        }
        return out;
    }();
    return bytes;
}

/// The standard dictionary without every class but the three the sets are
/// of.
Templates::SharedPtr<MetaMetadata::Dictionary> const& small()
{
    static Templates::SharedPtr<MetaMetadata::Dictionary> const dictionary = [] {
        std::vector<KLV::Key> others;
        Templates::SharedPtr<MetaMetadata::Dictionary> const standard = MetaMetadata::standardDictionary();
        for (auto it = standard->metaMetadataSetBegin(); it != standard->metaMetadataSetEnd(); ++it)
            if (!(it->first == Keys::sequence()) && !(it->first == Keys::sourceClip()) &&
                !(it->first == Keys::timelineTrack()))
                others.push_back(it->first);
        return EditableDictionary::without(others);
    }();
    return dictionary;
}

/// Seconds to load the first count sets over dictionary.
double load(Templates::SharedPtr<MetaMetadata::Dictionary> const& dictionary, std::size_t count)
{
    std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
    DictionaryFacts::addStaticTags(*primer);
    Bytes const& bytes = sets();
    Clock::time_point const start = Clock::now();
    {
        Metadata::PartitionMetadata metadata(std::unique_ptr<Metadata::PartitionDictionary>(
            new Metadata::PartitionDictionary(dictionary, std::move(primer))));
        DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
        KLV::Reader reader(source);
        for (std::size_t i = 0; i < count; ++i)
        {
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            benchmark::DoNotOptimize(metadata.load(*packet));
        }
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
}

void Build(benchmark::State& state)
{
    double built = 0;
    double baseline = 0;
    for (auto _ : state)
    {
        Clock::time_point const start = Clock::now();
        Templates::SharedPtr<MetaMetadata::Dictionary> dictionary = MetaMetadata::buildStandardDictionary();
        benchmark::DoNotOptimize(dictionary.get());
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        built += seconds;
        state.PauseTiming();
        dictionary.reset();
        baseline += load(MetaMetadata::standardDictionary(), 1000);
        state.ResumeTiming();
    }
    state.counters["build_ms"] = 1000 * built / static_cast<double>(state.iterations());
    state.counters["ratio"] = built / baseline;
}

void Load(benchmark::State& state)
{
    bool const standard = state.range(0) != 0;
    double own = 0;
    double other = 0;
    for (auto _ : state)
    {
        double const seconds = load(standard ? MetaMetadata::standardDictionary() : small(), SET_COUNT);
        state.SetIterationTime(seconds);
        own += seconds;
        other += load(standard ? small() : MetaMetadata::standardDictionary(), SET_COUNT);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * SET_COUNT));
    state.counters["ratio"] = standard ? own / other : 1.0;
    state.SetLabel(standard ? "standard" : "small");
}

} // namespace

BENCHMARK(Build)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
