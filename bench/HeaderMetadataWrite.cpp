// Header metadata of about n sets (a Preface, a content storage and packages
// of three tracks, each track with a sequence of one source clip, all of the
// standard dictionary, every item under its static tag) loaded and
// written back, beside a KLV walk over the same bytes in the same run. Each
// runs at 1,000 and 20,000 sets: the time per set at 20,000 over that at
// 1,000 is how the cost grows (1 for linear growth).
//
//   KLVWalk/n:          nextKLV over every packet of the header bytes
//   LoadWrite/n/order:  new PartitionMetadata, load of every set,
//                       serializedSize(true, true), then serialize(true,
//                       order, true) into a memory sink
//   Write/n/order:      serializedSize and serialize alone (loading untimed)
//   SerializeAgain/n/order: serialize alone, the size asked once before
//   SetSizeWalk/n:      MetadataSet::serializedSize of every set in key order,
//                       the one pass over the sets any writer makes: how
//                       its cost per set grows shows what the memory the
//                       sets are spread over costs by itself
//   SecondSize/n:       serializedSize asked again with nothing changed
//                       (the first ask untimed)
//
// Counters: items/s are sets/s.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <DictionaryFacts.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Kavrel;
typedef Kavrel::Types::UniversalLabel P;
typedef Kavrel::KLV::Key C;
typedef Metadata::PartitionMetadata PM;

namespace
{

// Each package takes 1 + 3 * 3 = 10 sets. The last track of a package is the timecode track and
// those before it are picture.
unsigned int const TRACKS = 3;

typedef std::chrono::steady_clock Clock;

// The clock is steady, so a change of the system time during a run cannot bend the result.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

typedef std::vector<unsigned char> Bytes;

// Appends the low width bytes of value, most significant first: put(out, 0x1234, 2) adds 0x12,
// 0x34. Higher bytes are dropped without notice, so the caller picks a width that holds the value,
// at most 8.
void put(Bytes& out, unsigned long long value, int width)
{
    // The index is signed because the loop ends by going below zero.
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

Bytes number(unsigned long long value, int width)
{
    Bytes bytes;
    put(bytes, value, width);
    return bytes;
}

/// The InstanceUID of set serial: eight bytes 0x3c, then the serial.
Bytes uid(std::size_t serial)
{
    // Round brackets matter here: they give eight copies of 0x3c, where braces would give a vector
    // of the two values 8 and 0x3c.
    Bytes bytes(8, 0x3c);
    put(bytes, serial, 8);
    return bytes;
}

// Codes a list of set references as a batch: a 4-byte count, the 4-byte item size 16, then one uid
// per target. Three targets give 8 + 3 * 16 = 56 bytes, an empty list just the 8-byte head. The
// 2-byte item length in Writer::set leaves room for 4,095 targets (65,528 bytes).
Bytes references(std::vector<std::size_t> const& targets)
{
    Bytes bytes = number(targets.size(), 4);
    put(bytes, 16, 4);
    for (std::size_t target : targets)
    {
        Bytes const id = uid(target);
        bytes.insert(bytes.end(), id.begin(), id.end());
    }
    return bytes;
}

Bytes label(Types::UniversalLabel const& ul)
{
    return Bytes(ul.rawBuffer(), ul.rawBuffer() + 16);
}

// Builds the sets one after another in out and counts them. It codes the bytes by hand, so making
// the input does not depend on the serialize code being timed.
class Writer
{
public:
    // Appends one local set: 16-byte key, 4-byte length, then the items, each as 2-byte tag,
    // 2-byte length and value. The items are taken by value because the InstanceUID is put in
    // front of them.
    void set(C setClass, std::size_t serial, std::vector<std::pair<P, Bytes>> items)
    {
        // The same uid(serial) is what other sets write to refer to this one, so a reference may
        // be written before its target exists.
        items.insert(items.begin(), std::make_pair(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uid(serial)));
        Bytes value;
        for (std::pair<P, Bytes> const& item : items)
        {
            // These tags mean something to a reader only through a primer that lists them, which
            // is why header() puts staticPrimer() in front of the sets.
            put(value, DictionaryFacts::staticTagNumber(item.first), 2);
            put(value, item.second.size(), 2);
            value.insert(value.end(), item.second.begin(), item.second.end());
        }
        out.insert(out.end(), setClass.rawBuffer(), setClass.rawBuffer() + 16);
        // BER long form: 0x83 says that three length bytes follow, so a set's value must stay
        // below 16 MiB.
        out.push_back(0x83);
        put(out, value.size(), 3);
        out.insert(out.end(), value.begin(), value.end());
        ++sets;
    }
    Bytes out;
    std::size_t sets = 0;
};

/// The primer pack of every static tag.
std::unique_ptr<Packs::PrimerPack> staticPrimer()
{
    std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
    DictionaryFacts::addStaticTags(*primer);
    return primer;
}

// The primer pack is not counted in sets, so a walk over bytes meets sets + 1 packets.
struct Header
{
    Bytes bytes; // primer pack, then the sets
    std::size_t sets = 0;
};

/// A header of about n sets.
Header const& header(std::size_t n)
{
    // Each size is built once and then shared by the benchmarks. A std::map keeps its elements in
    // place when others are added, so the references handed out stay valid.
    static std::map<std::size_t, Header> made;
    Header& header = made[n];
    // A finished header holds at least the primer, so empty bytes mean that this size has just
    // been added to the map and is still to be built.
    if (!header.bytes.empty())
        return header;
    std::size_t const perPackage = 1 + 3 * TRACKS;
    // Two sets go to the preface and the content storage, and the division rounds down: n = 1,000
    // gives 99 packages and 992 sets, n = 20,000 gives 1,999 packages and 19,992 sets. n must be
    // at least 2, since the subtraction is unsigned.
    std::size_t const packages = (n - 2) / perPackage;
    Writer writer;
    std::vector<std::size_t> packageIds;
    // Serials follow a fixed plan, 0 for the preface, 1 for the content storage and 2 + 10 * p for
    // package p, because the content storage lists the packages before they are written.
    for (std::size_t p = 0; p < packages; ++p)
        packageIds.push_back(2 + p * perPackage);
    writer.set(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), 0, {{Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage(), uid(1)}});
    writer.set(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), 1, {{Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), references(packageIds)}});
    for (std::size_t p = 0; p < packages; ++p)
    {
        std::size_t const id = packageIds[p];
        std::vector<std::size_t> tracks;
        // Track t has serial id + 1 + 3 * t, its sequence the next one and its clip the one after.
        // Package 0 has id 2, tracks 3, 6 and 9 and a last clip 11, so package 1 starts at 12 with
        // no serial used twice.
        for (unsigned int t = 0; t < TRACKS; ++t)
            tracks.push_back(id + 1 + 3 * t);
        // A package UID is 32 bytes, 16 fixed ones and then the 16 of uid(id), which make it
        // differ from package to package.
        Bytes packageUID(16, 0x06);
        Bytes const tail = uid(id);
        packageUID.insert(packageUID.end(), tail.begin(), tail.end());
        // The first package is the material package, all later ones are source packages.
        writer.set(p == 0 ? Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage() : Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage(), id,
                   {{Kavrel::Metadata::Structural::StructuralMetadataULs::packageUID(), packageUID}, {Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), references(tracks)}});
        for (unsigned int t = 0; t < TRACKS; ++t)
        {
            std::size_t const track = tracks[t];
            Bytes const definition = label(t + 1 == TRACKS ? Metadata::Structural::DataDefinitionULs::timecode12MActive()
                                                           : Metadata::Structural::DataDefinitionULs::picture());
            // The edit rate is a rational of two 32-bit halves, numerator first, so (25 << 32) | 1
            // is written as 00 00 00 19 00 00 00 01, or 25/1.
            writer.set(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), track,
                       {{Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), number(t + 1, 4)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), number(t, 4)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::editRate(), number((25ull << 32) | 1, 8)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::origin(), number(0, 8)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), uid(track + 1)}});
            writer.set(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), track + 1,
                       {{Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), definition},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), number(1000, 8)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents(), references({track + 2})}});
            // The clip names the UID of the package it lies in and the ID of its own track, so its
            // source is found within the same package.
            writer.set(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip(), track + 2,
                       {{Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), definition},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), number(1000, 8)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::startPosition(), number(0, 8)},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::sourcePackageID(), packageUID},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::sourceTrackID(), number(t + 1, 4)}});
        }
    }
    DataIO::Memory::MemoryDataSink primer;
    staticPrimer()->serialize(primer);
    // The primer must come first, since loaded() takes the first packet as the primer pack.
    header.bytes.assign(primer.rawBuffer(), primer.rawBuffer() + primer.serializedSize());
    header.bytes.insert(header.bytes.end(), writer.out.begin(), writer.out.end());
    header.sets = writer.sets;
    return header;
}

// Reads the primer, builds a dictionary on it and loads the sets in stored order. The result is
// new on each call, so no caller sees state left by an earlier run.
std::unique_ptr<PM> loaded(Header const& header)
{
    DataIO::Memory::MemoryDataSource source(header.bytes.data(), header.bytes.size());
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    // The limit 0 allows no stray bytes before a key; the header is packed without gaps.
    std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
    std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack(*packet));
    // Releasing the packet here and after each load keeps one alive at a time; a plain assignment
    // would create the next before destroying the last.
    packet.reset();
    // Ownership moves inwards: the dictionary takes the primer and the metadata takes the
    // dictionary, so primer is null from here on.
    std::unique_ptr<PM> metadata(new PM(std::unique_ptr<Metadata::PartitionDictionary>(
        new Metadata::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)))));
    for (std::size_t i = 0; i < header.sets; ++i)
    {
        packet = reader.nextKLV(skipped, 0);
        metadata->load(*packet);
        packet.reset();
    }
    return metadata;
}

/// serializedSize, then serialize; the two must agree.
void write(PM& metadata, PM::SerializationOrder order)
{
    unsigned long long const size = metadata.serializedSize(true, true);
    // The size is asked for first because it sets up the sink and is then checked against what was
    // really written.
    DataIO::Memory::MemoryDataSink sink(size);
    metadata.serialize(sink, true, order, true);
    if (sink.serializedSize() != size)
        throw std::runtime_error("serializedSize disagrees with serialize");
}

void KLVWalk(benchmark::State& state)
{
    Header const& h = header(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        DataIO::Memory::MemoryDataSource source(h.bytes.data(), h.bytes.size());
        KLV::Reader reader(source);
        std::size_t packets = 0;
        while (!source.endOfStream())
        {
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            ++packets;
        }
        // The one extra packet is the primer pack.
        if (packets != h.sets + 1)
            throw std::runtime_error("packets missed");
    }
    state.SetItemsProcessed(state.iterations() * h.sets);
    state.counters["sets"] = static_cast<double>(h.sets);
}

void LoadWrite(benchmark::State& state)
{
    Header const& h = header(static_cast<std::size_t>(state.range(0)));
    // The second benchmark argument, 0 or 1, is used directly as the enumerator's value.
    PM::SerializationOrder const order = static_cast<PM::SerializationOrder>(state.range(1));
    for (auto _ : state)
    {
        Clock::time_point const start = Clock::now();
        std::unique_ptr<PM> metadata = loaded(h);
        write(*metadata, order);
        // The time is taken while metadata is still alive. The sink inside write() is made and
        // freed within the timed span.
        state.SetIterationTime(secondsSince(start));
        // Destroying thousands of sets stays out of the timing.
    }
    state.SetItemsProcessed(state.iterations() * h.sets);
}

void Write(benchmark::State& state)
{
    Header const& h = header(static_cast<std::size_t>(state.range(0)));
    PM::SerializationOrder const order = static_cast<PM::SerializationOrder>(state.range(1));
    for (auto _ : state)
    {
        // Loaded afresh in each iteration, before the clock starts, so that write() meets metadata
        // whose size has not been asked yet.
        std::unique_ptr<PM> metadata = loaded(h);
        Clock::time_point const start = Clock::now();
        write(*metadata, order);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * h.sets);
}

void SerializeAgain(benchmark::State& state)
{
    Header const& h = header(static_cast<std::size_t>(state.range(0)));
    PM::SerializationOrder const order = static_cast<PM::SerializationOrder>(state.range(1));
    // One object serves all iterations, and its size is asked before the loop, so the loop times
    // serialize together with making and freeing the sink.
    std::unique_ptr<PM> metadata = loaded(h);
    unsigned long long const size = metadata->serializedSize(true, true);
    for (auto _ : state)
    {
        DataIO::Memory::MemoryDataSink sink(size);
        metadata->serialize(sink, true, order, true);
        if (sink.serializedSize() != size)
            throw std::runtime_error("serializedSize disagrees with serialize");
    }
    state.SetItemsProcessed(state.iterations() * h.sets);
}

void SetSizeWalk(benchmark::State& state)
{
    Header const& h = header(static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<PM> metadata = loaded(h);
    for (auto _ : state)
    {
        unsigned long long total = 0;
        for (PM::const_iterator it = metadata->begin(); it != metadata->end(); ++it)
            total += it->second->serializedSize(true);
        // Keeps the compiler from dropping the sum, and with it the walk, as unused.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * h.sets);
}

void SecondSize(benchmark::State& state)
{
    Header const& h = header(static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<PM> metadata = loaded(h);
    // The first ask does whatever work a fresh object needs; the loop then times repeats only and
    // checks that they give the same value.
    unsigned long long const first = metadata->serializedSize(true, true);
    for (auto _ : state)
    {
        unsigned long long const again = metadata->serializedSize(true, true);
        if (again != first)
            throw std::runtime_error("the size changed");
        benchmark::DoNotOptimize(again);
    }
    state.SetItemsProcessed(state.iterations() * h.sets);
}

} // namespace

BENCHMARK(KLVWalk)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
// Runs the four pairs of size and order. UseManualTime makes the library report what
// SetIterationTime was given, so it belongs only on benchmarks that call it in each iteration.
BENCHMARK(LoadWrite)->ArgsProduct({{1000, 20000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->ArgsProduct({{1000, 20000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);
// No manual time here: the loop body holds nothing to leave out, and SerializeAgain never calls
// SetIterationTime.
BENCHMARK(SerializeAgain)->ArgsProduct({{1000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(SetSizeWalk)->Arg(1000)->Arg(20000);
BENCHMARK(SecondSize)->Arg(1000)->Arg(20000);

BENCHMARK_MAIN();
