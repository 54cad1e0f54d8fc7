// Header metadata of one partition in memory: n local sets (timeline tracks,
// sequences and source clips of the standard dictionary, each with a
// distinct InstanceUID, about six items, 2-byte tags and lengths) walked
// with the KLV reader and loaded into a partition metadata, then every set
// resolved by its InstanceUID through the index; and 1,000 sets removed by
// InstanceUID from a loaded metadata. Each runs at 2,000 and 20,000 sets:
// the time per set at 20,000 over that at 2,000 is how the cost grows
// (1 for linear growth, about 1.3 for n log n here).
//
//   LoadAndFind/n:  new PartitionMetadata, nextKLV and load for every set,
//                   find(InstanceUID, u) for every set
//   Remove1000/n:   removeMetadataSet of 1,000 sets spread over the n
//                   (loading untimed)
//   IndexRemove1000/n: the index's part of those removals alone: the
//                   removedElement events of every value of the 1,000 sets,
//                   told straight to the default index
//
// Counters: items/s are sets/s (loaded and found, or removed).

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UUID.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <DictionaryFacts.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Kavrel;
typedef Kavrel::Types::UniversalLabel P;

namespace
{

std::size_t const REMOVED = 1000;

// Only the part measured is timed (manual time): what comes before and
// after, loading or destroying thousands of sets, stays out, together with
// the allocator's tidying up of the memory they free.
typedef std::chrono::steady_clock Clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

typedef std::vector<unsigned char> Bytes;

void put(Bytes& out, unsigned long long value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

/// The InstanceUID of set serial: eight bytes 0x3c, then the serial.
Bytes instanceBytes(std::size_t serial)
{
    Bytes uid(8, 0x3c);
    put(uid, serial, 8);
    return uid;
}

Bytes dataDefinition()
{
    std::array<unsigned char, 16> const label = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                               0x01, 0x03, 0x02, 0x02, 0x01, 0x00, 0x00, 0x00};
    return Bytes(label.begin(), label.end());
}

/// The items of set serial, by property.
std::vector<std::pair<P, Bytes>> itemsOf(std::size_t serial, Kavrel::KLV::Key& setClass)
{
    std::vector<std::pair<P, Bytes>> items;
    auto add = [&](P property, Bytes value) { items.emplace_back(property, std::move(value)); };
    auto number = [](unsigned long long value, int width) {
        Bytes bytes;
        put(bytes, value, width);
        return bytes;
    };
    add(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), instanceBytes(serial));
    switch (serial % 3)
    {
    case 0:
        setClass = Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack();
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), number(serial % 8 + 1, 4));
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), number(serial, 4));
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), instanceBytes(serial + 1));
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::editRate(), number((25ull << 32) | 1, 8));
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::origin(), number(0, 8));
        break;
    case 1:
    {
        setClass = Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence();
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), dataDefinition());
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), number(1000, 8));
        Bytes components = number((1ull << 32) | 16, 8);
        Bytes const clip = instanceBytes(serial + 1);
        components.insert(components.end(), clip.begin(), clip.end());
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents(), components);
        break;
    }
    default:
    {
        setClass = Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip();
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), dataDefinition());
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), number(1000, 8));
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::startPosition(), number(0, 8));
        Bytes package(16, 0x06);
        Bytes const tail = instanceBytes(serial);
        package.insert(package.end(), tail.begin(), tail.end());
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::sourcePackageID(), package);
        add(Kavrel::Metadata::Structural::StructuralMetadataULs::sourceTrackID(), number(1, 4));
        break;
    }
    }
    return items;
}

/// n local sets, each with its static tags and 2-byte lengths.
Bytes const& sets(std::size_t n)
{
    static std::map<std::size_t, Bytes> made;
    Bytes& out = made[n];
    if (!out.empty())
        return out;
    for (std::size_t serial = 0; serial < n; ++serial)
    {
        Kavrel::KLV::Key setClass = Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack();
        Bytes items;
        for (std::pair<P, Bytes> const& item : itemsOf(serial, setClass))
        {
            put(items, DictionaryFacts::staticTagNumber(item.first), 2);
            put(items, item.second.size(), 2);
            items.insert(items.end(), item.second.begin(), item.second.end());
        }
        out.insert(out.end(), setClass.rawBuffer(), setClass.rawBuffer() + 16);
        out.push_back(0x83);
        put(out, items.size(), 3);
        out.insert(out.end(), items.begin(), items.end());
    }
    return out;
}

std::unique_ptr<Metadata::PartitionDictionary> makeDictionary()
{
    std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
    DictionaryFacts::addStaticTags(*primer);
    return std::unique_ptr<Metadata::PartitionDictionary>(
        new Metadata::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)));
}

std::unique_ptr<Metadata::PartitionMetadata> loaded(std::size_t n)
{
    Bytes const& bytes = sets(n);
    std::unique_ptr<Metadata::PartitionMetadata> metadata(new Metadata::PartitionMetadata(makeDictionary()));
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    KLV::Reader reader(source);
    for (std::size_t i = 0; i < n; ++i)
    {
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        metadata->load(*packet);
    }
    return metadata;
}

std::vector<Types::UUID> const& uuids(std::size_t n)
{
    static std::map<std::size_t, std::vector<Types::UUID>> made;
    std::vector<Types::UUID>& out = made[n];
    for (std::size_t serial = out.size(); serial < n; ++serial)
        out.emplace_back(instanceBytes(serial).data());
    return out;
}

void LoadAndFind(benchmark::State& state)
{
    std::size_t const n = static_cast<std::size_t>(state.range(0));
    std::vector<Types::UUID> const& all = uuids(n);
    // Once, outside the timing: every set loads and is found alone.
    {
        std::unique_ptr<Metadata::PartitionMetadata> metadata = loaded(n);
        if (metadata->size() != n)
            throw std::runtime_error("a set was not loaded");
        for (Types::UUID const& uuid : all)
        {
            if (metadata->find(Metadata::MetadataULs::instanceUID(), uuid).size() != 1)
                throw std::runtime_error("a set was not found by its InstanceUID");
        }
    }
    for (auto _ : state)
    {
        Clock::time_point const start = Clock::now();
        std::unique_ptr<Metadata::PartitionMetadata> metadata = loaded(n);
        std::size_t found = 0;
        for (Types::UUID const& uuid : all)
            found += metadata->find(Metadata::MetadataULs::instanceUID(), uuid).size();
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void Remove1000(benchmark::State& state)
{
    std::size_t const n = static_cast<std::size_t>(state.range(0));
    std::vector<Types::UUID> const& all = uuids(n);
    std::size_t const step = n / REMOVED;
    for (auto _ : state)
    {
        std::unique_ptr<Metadata::PartitionMetadata> metadata = loaded(n);
        Clock::time_point const start = Clock::now();
        std::size_t removed = 0;
        for (std::size_t i = 0; i < REMOVED; ++i)
            removed += metadata->removeMetadataSet(all[i * step]) ? 1 : 0;
        state.SetIterationTime(secondsSince(start));
        if (removed != REMOVED || metadata->size() != n - REMOVED)
            throw std::runtime_error("a set was not removed");
    }
    state.SetItemsProcessed(state.iterations() * REMOVED);
}

void IndexRemove1000(benchmark::State& state)
{
    std::size_t const n = static_cast<std::size_t>(state.range(0));
    std::vector<Types::UUID> const& all = uuids(n);
    std::size_t const step = n / REMOVED;
    Metadata::PartitionMetadataListenerHandler handler(nullptr);
    for (auto _ : state)
    {
        std::unique_ptr<Metadata::PartitionMetadata> metadata = loaded(n);
        Templates::SharedPtr<Metadata::Listeners::MetadataIndexListener> index(
            new Metadata::Listeners::DefaultMetadataIndexListener());
        metadata->setMetadataIndexListener(index);
        std::vector<Metadata::MetadataSet*> leaving;
        for (std::size_t i = 0; i < REMOVED; ++i)
            leaving.push_back(metadata->find(Metadata::MetadataULs::instanceUID(), all[i * step]).at(0));
        Clock::time_point const start = Clock::now();
        for (Metadata::MetadataSet* set : leaving)
        {
            for (Metadata::MetadataSet::ElementIterator it = set->begin(); it != set->end(); ++it)
            {
                auto const* element = dynamic_cast<Metadata::SimpleElement const*>(it->second);
                if (element != nullptr && element->value() != nullptr)
                    index->removedElement(*set, handler.getMetaElement(it->second), *it->second,
                                          *element->value());
            }
        }
        state.SetIterationTime(secondsSince(start));
        if (!index->find(Metadata::MetadataULs::instanceUID(), all[0]).empty())
            throw std::runtime_error("a value stayed in the index");
    }
    state.SetItemsProcessed(state.iterations() * REMOVED);
}

} // namespace

BENCHMARK(LoadAndFind)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Remove1000)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IndexRemove1000)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
