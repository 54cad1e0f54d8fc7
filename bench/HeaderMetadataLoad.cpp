// The header metadata of whole files, loaded as a reader loads it (the
// header partition's metadata(): primer, every set parsed, the listeners
// installed by default) and written back (serializedSize, then serialize into
// a memory sink), each beside a plain KLV walk over the same header bytes in
// the same run. The files: made by the shared tools' make-big-header.py with
// 2,000 and 20,000 sets, and the corpus file with the largest header.
//
//   Load/f:       Reader2 over the file in memory, then the header partition's
//                 metadata() (only metadata() is timed)
//   LoadWrite/f:  the same, then serializedSize(true, true) and serialize
//   Write/f:      serializedSize and serialize alone (loading untimed)
//
// Counters: items/s are sets/s; x_walk is the time over that of the walk of
// the same bytes, measured in the same run (the best of several walks).
// After the runs a summary prints, per file, the ratios, how the time per
// set grows from 2,000 to 20,000 sets (1 for linear growth), and the memory
// the loaded metadata holds, over the header's bytes.
//
// The big files are made under /tmp once per run and removed at the end.

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>

#include "AllocatedBytes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kavrel;
typedef Metadata::PartitionMetadata PM;

namespace
{

typedef std::chrono::steady_clock Clock;
typedef std::vector<unsigned char> Bytes;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Bytes readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Subject
{
    std::string name;
    Bytes file;
    unsigned long long metadataStart = 0;
    unsigned long long metadataEnd = 0;
    std::size_t sets = 0;
    double walkSeconds = 0;
};

/// The header partition of the file, through the reader as a client opens it.
struct Opened
{
    explicit Opened(Subject const& subject)
        : source(subject.file.data(), subject.file.size()), reader(source, Kavrel::MetaMetadata::standardDictionary(), 0),
          header(reader.headerPartition())
    {
    }
    DataIO::Memory::MemoryDataSource source;
    MXFIO::Reader2 reader;
    MXFIO::Partition* header;
};

/// Every packet of the header metadata, primer included; returns the sets
/// (the packets after the primer).
std::size_t walk(Subject const& subject)
{
    DataIO::Memory::MemoryDataSource source(subject.file.data(), subject.file.size());
    source.seek(subject.metadataStart);
    KLV::Reader reader(source);
    std::size_t packets = 0;
    while (source.absoluteOffset() < subject.metadataEnd)
    {
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        if (!KLV::isFillItem(packet->key()))
            ++packets;
    }
    return packets - 1;
}

double bestWalk(Subject const& subject)
{
    double best = 1e9;
    double spent = 0;
    for (int i = 0; i < 5 || spent < 0.2; ++i)
    {
        Clock::time_point const start = Clock::now();
        benchmark::DoNotOptimize(walk(subject));
        double const took = secondsSince(start);
        best = std::min(best, took);
        spent += took;
    }
    return best;
}

std::string toolsDirectory()
{
    return std::string(KAVREL_CORPUS_DIR) + "/../tools";
}

std::vector<std::string> madeFiles;

Subject makeSubject(std::string const& name, std::string const& path)
{
    Subject subject;
    subject.name = name;
    subject.file = readFile(path);
    Opened opened(subject);
    subject.metadataStart = opened.header->metadataAbsoluteOffset();
    subject.metadataEnd = subject.metadataStart + opened.header->partitionPack().headerByteCount();
    subject.sets = walk(subject);
    subject.walkSeconds = bestWalk(subject);
    return subject;
}

std::vector<Subject>& subjects()
{
    static std::vector<Subject> all = [] {
        std::vector<Subject> made;
        for (unsigned int sets : {2000u, 20000u})
        {
            std::string const path = "/tmp/kavrel-bench-header-" + std::to_string(sets) + ".mxf";
            std::string const command = "python3 " + toolsDirectory() + "/make-big-header.py " +
                                        std::to_string(sets) + " " + path + " > /dev/null";
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("cannot run " + command);
            madeFiles.push_back(path);
            made.push_back(makeSubject("big" + std::to_string(sets), path));
        }
        made.push_back(makeSubject("corpus", std::string(KAVREL_CORPUS_DIR) + "/bmx_utf8_text_no_essence.mxf"));
        return made;
    }();
    return all;
}

/// Seconds per iteration of each benchmark and file, for the summary.
std::map<std::string, std::map<std::string, double>> perIteration;

void finish(benchmark::State& state, char const* what, Subject const& subject, double seconds)
{
    state.SetItemsProcessed(state.iterations() * subject.sets);
    state.counters["sets"] = static_cast<double>(subject.sets);
    double const each = seconds / static_cast<double>(state.iterations());
    state.counters["x_walk"] = each / subject.walkSeconds;
    perIteration[what][subject.name] = each;
}

void write(PM& metadata)
{
    unsigned long long const size = metadata.serializedSize(true, true);
    DataIO::Memory::MemoryDataSink sink(size);
    metadata.serialize(sink, true, PM::SERIALIZATIONORDER_KEY, true);
    if (sink.serializedSize() != size)
        throw std::runtime_error("serializedSize disagrees with serialize");
}

void Load(benchmark::State& state)
{
    Subject const& subject = subjects()[static_cast<std::size_t>(state.range(0))];
    double total = 0;
    for (auto _ : state)
    {
        Opened opened(subject);
        Clock::time_point const start = Clock::now();
        Templates::SharedPtr<PM> metadata = opened.header->metadata();
        double const took = secondsSince(start);
        state.SetIterationTime(took);
        total += took;
        if (metadata->size() + 1 < subject.sets)
            throw std::runtime_error("sets missed");
    }
    finish(state, "Load", subject, total);
}

void LoadWrite(benchmark::State& state)
{
    Subject const& subject = subjects()[static_cast<std::size_t>(state.range(0))];
    double total = 0;
    for (auto _ : state)
    {
        Opened opened(subject);
        Clock::time_point const start = Clock::now();
        Templates::SharedPtr<PM> metadata = opened.header->metadata();
        write(*metadata);
        double const took = secondsSince(start);
        state.SetIterationTime(took);
        total += took;
    }
    finish(state, "LoadWrite", subject, total);
}

void Write(benchmark::State& state)
{
    Subject const& subject = subjects()[static_cast<std::size_t>(state.range(0))];
    double total = 0;
    for (auto _ : state)
    {
        Opened opened(subject);
        Templates::SharedPtr<PM> metadata = opened.header->metadata();
        Clock::time_point const start = Clock::now();
        write(*metadata);
        double const took = secondsSince(start);
        state.SetIterationTime(took);
        total += took;
    }
    finish(state, "Write", subject, total);
}

/// The bytes the loaded metadata holds when the load ends (nothing of the
/// load is freed before it ends but the packets, one at a time, so this is
/// its peak to within a packet).
long long peakOfLoad(Subject const& subject)
{
    Opened opened(subject);
    std::size_t const before = TestSupport::allocatedBytes();
    Templates::SharedPtr<PM> metadata = opened.header->metadata();
    return static_cast<long long>(TestSupport::allocatedBytes()) - static_cast<long long>(before);
}

void summary()
{
    std::printf("\n%-8s %8s %10s %10s %10s %10s %14s\n", "file", "sets", "walk_ms", "load_x", "loadwr_x",
                "write_x", "held/bytes");
    for (Subject const& s : subjects())
    {
        long long const peak = peakOfLoad(s);
        std::printf("%-8s %8zu %10.3f %10.2f %10.2f %10.2f %14.2f\n", s.name.c_str(), s.sets, s.walkSeconds * 1e3,
                    perIteration["Load"][s.name] / s.walkSeconds, perIteration["LoadWrite"][s.name] / s.walkSeconds,
                    perIteration["Write"][s.name] / s.walkSeconds,
                    peak < 0 ? -1.0 : static_cast<double>(peak) / static_cast<double>(s.metadataEnd - s.metadataStart));
    }
    std::vector<Subject> const& s = subjects();
    for (char const* what : {"Load", "LoadWrite", "Write"})
    {
        double const small = perIteration[what]["big2000"], large = perIteration[what]["big20000"];
        if (small > 0 && large > 0)
            std::printf("growth %-9s 10x the sets (%zu -> %zu): %.2fx the time\n", what, s[0].sets, s[1].sets,
                        large / small);
    }
}

} // namespace

BENCHMARK(Load)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWrite)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    subjects();
    benchmark::RunSpecifiedBenchmarks();
    summary();
    benchmark::Shutdown();
    for (std::string const& path : madeFiles)
        std::remove(path.c_str());
    return 0;
}
