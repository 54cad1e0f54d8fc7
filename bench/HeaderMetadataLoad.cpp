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
// set grows from 2,000 to 20,000 sets (1 for linear growth), and, measured in
// a process of its own for each file, the memory the loaded metadata holds
// and the growth of the peak resident size over the load, both over the
// header's bytes.
//
// The big files are made under /tmp once per run, named for the process, and
// removed at the end.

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

#include <sys/resource.h>
#include <unistd.h>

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
    std::string path;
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
    subject.path = path;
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
            // Named for this process: runs side by side must not remove each other's files.
            std::string const path = "/tmp/kavrel-bench-header-" + std::to_string(getpid()) + "-" +
                                     std::to_string(sets) + ".mxf";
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

/// What one load of the file at path costs in memory, measured in a process
/// of its own (this program, run with --memory-of=path), so that no block that
/// the library's allocator keeps from an earlier load serves it: the bytes
/// the C library has handed out for the loaded metadata when the load ends,
/// and the growth of the process's peak resident size over the load. Prints
/// "held peak"; -1 -1 when it cannot be run.
int memoryOfLoad(std::string const& path)
{
    Subject subject;
    subject.file = readFile(path);
    Opened opened(subject);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    long const peakBefore = usage.ru_maxrss;
    std::size_t const before = TestSupport::allocatedBytes();
    Templates::SharedPtr<PM> metadata = opened.header->metadata();
    long long const held = static_cast<long long>(TestSupport::allocatedBytes()) - static_cast<long long>(before);
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %lld\n", held, static_cast<long long>(usage.ru_maxrss - peakBefore) * 1024);
    return 0;
}

std::string programPath;

struct LoadMemory
{
    long long held = -1;
    long long peak = -1;
};

LoadMemory memoryInOwnProcess(std::string const& path)
{
    LoadMemory memory;
    std::string const command = "'" + programPath + "' --memory-of='" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return memory;
    if (std::fscanf(pipe, "%lld %lld", &memory.held, &memory.peak) != 2)
        memory = LoadMemory();
    pclose(pipe);
    return memory;
}

void summary()
{
    std::printf("\n%-8s %8s %10s %10s %10s %10s %12s %12s\n", "file", "sets", "walk_ms", "load_x", "loadwr_x",
                "write_x", "held/bytes", "peak/bytes");
    for (Subject const& s : subjects())
    {
        LoadMemory const memory = memoryInOwnProcess(s.path);
        double const bytes = static_cast<double>(s.metadataEnd - s.metadataStart);
        std::printf("%-8s %8zu %10.3f %10.2f %10.2f %10.2f %12.2f %12.2f\n", s.name.c_str(), s.sets,
                    s.walkSeconds * 1e3, perIteration["Load"][s.name] / s.walkSeconds,
                    perIteration["LoadWrite"][s.name] / s.walkSeconds, perIteration["Write"][s.name] / s.walkSeconds,
                    memory.held < 0 ? -1.0 : static_cast<double>(memory.held) / bytes,
                    memory.peak < 0 ? -1.0 : static_cast<double>(memory.peak) / bytes);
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
    std::string const memoryOption = "--memory-of=";
    if (argc == 2 && std::string(argv[1]).compare(0, memoryOption.size(), memoryOption) == 0)
        return memoryOfLoad(std::string(argv[1]).substr(memoryOption.size()));
    char self[4096];
    ssize_t const length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    programPath = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string(argv[0]);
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
