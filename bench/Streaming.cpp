// Reading a file while it is written, over a growing file in memory.
//
// AppendToReadable: a writer thread appends one 4000-byte essence element
// (an edit unit) every 2 ms to a body partition; the reader, waiting at the
// end of the file, walks the body and reads each value. Reported: the
// latency from the append of an edit unit's last byte to its value being
// read, median and maximum in microseconds, over 200 edit units per run;
// beside it (FinishedFile) the same walk over the finished file, the cost
// of a read that does not wait.
//
// StalledWriter: the reader waits for an element whose value never comes,
// until the source's wait hook gives up after 500 ms. Reported: the CPU
// time the waiting thread used, in milliseconds and as a share of the wall
// time (it sleeps in 10 ms steps: near zero).
//
// Rescan: the streaming index-table provider over a file of 1,000 index
// partitions, asked to look on every call; each iteration appends one more
// partition and asks for the last segment: one look at the new bytes, the
// walk back to the partition known last and the read of the new segment.
// Beside it (PackRead) the least such a look must do: read the new
// partition pack at its offset through a reader.

#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Seeking/IndexTableCompleteCache.h>
#include <Kavrel/MXFIO/Seeking/IndexTableStreamingProvider.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>

#include "GrowingFile.h"
#include "SeekingFiles.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include <sys/resource.h>

using namespace Kavrel;
using Growing::GrowingFile;
using SeekingFiles::Bytes;

namespace
{

typedef std::chrono::steady_clock Clock;

std::size_t const UNITS = 200;
std::size_t const ELEMENT = 4000;

/// A header, one body partition of UNITS elements and nothing after it.
struct BodyFile
{
    BodyFile()
    {
        Bytes element = SeekingFiles::hexBytes("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 01");
        element.push_back(0x83);
        SeekingFiles::put(element, ELEMENT - 20, 3);
        element.resize(ELEMENT, 0x5a);
        SeekingFiles::File const file = SeekingFiles::build(std::vector<Bytes>(1, Bytes()), Bytes());
        // Header and the empty body pack, then the elements.
        bytes.assign(file.bytes.begin(), file.bytes.begin() + static_cast<long>(file.packOffsets[2]));
        bodyStart = bytes.size();
        for (std::size_t i = 0; i < UNITS; ++i)
            SeekingFiles::append(bytes, element);
    }
    Bytes bytes;
    std::size_t bodyStart = 0;
};

BodyFile const& bodyFile()
{
    static BodyFile const file;
    return file;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void AppendToReadable(benchmark::State& state)
{
    BodyFile const& f = bodyFile();
    std::vector<double> latencies;
    std::vector<unsigned char> value(ELEMENT);
    for (auto _ : state)
    {
        GrowingFile file(Bytes(f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.bodyStart)));
        MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
        std::vector<Clock::time_point> appended(UNITS);
        std::thread writer([&] {
            for (std::size_t i = 0; i < UNITS; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                appended[i] = Clock::now();
                file.append(f.bytes.data() + f.bodyStart + i * ELEMENT, ELEMENT);
            }
            file.close();
        });
        // The pack is read once what follows it has begun to arrive.
        MXFIO::Partition* body = reader.nextPartition(reader.headerPartition());
        body->rewind();
        std::size_t n = 0;
        while (std::unique_ptr<KLV::Packet> packet = body->nextBodyKLV(0))
        {
            packet->value().readValue(value.data(), packet->length());
            Clock::time_point const read = Clock::now();
            if (n < UNITS)
                latencies.push_back(std::chrono::duration<double, std::micro>(read - appended[n]).count());
            ++n;
        }
        writer.join();
        benchmark::DoNotOptimize(value.data());
    }
    state.counters["median_us"] = median(latencies);
    state.counters["max_us"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["units"] = static_cast<double>(latencies.size());
}
BENCHMARK(AppendToReadable)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void FinishedFile(benchmark::State& state)
{
    BodyFile const& f = bodyFile();
    std::vector<unsigned char> value(ELEMENT);
    GrowingFile file(f.bytes);
    file.close();
    MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Partition* body = reader.nextPartition(reader.headerPartition());
    for (auto _ : state)
    {
        body->rewind();
        while (std::unique_ptr<KLV::Packet> packet = body->nextBodyKLV(0))
            packet->value().readValue(value.data(), packet->length());
        benchmark::DoNotOptimize(value.data());
    }
    state.counters["units"] = static_cast<double>(UNITS);
}
BENCHMARK(FinishedFile)->Unit(benchmark::kMicrosecond);

double threadCpuMilliseconds()
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
}

void StalledWriter(benchmark::State& state)
{
    BodyFile const& f = bodyFile();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state)
    {
        // The body pack and half an element: the writer died there.
        GrowingFile file(Bytes(f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.bodyStart + ELEMENT / 2)));
        MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
        MXFIO::Partition* body = reader.nextPartition(reader.headerPartition());
        body->rewind();
        file.waitLimit(500);
        std::vector<unsigned char> value(ELEMENT);
        double const cpuBefore = threadCpuMilliseconds();
        Clock::time_point const before = Clock::now();
        std::unique_ptr<KLV::Packet> packet = body->nextBodyKLV(0);
        unsigned long long const got = packet->value().read(value.data(), packet->length());
        wall += std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        cpu += threadCpuMilliseconds() - cpuBefore;
        benchmark::DoNotOptimize(got);
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(StalledWriter)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

class EveryCall : public MXFIO::ContentStorageProfile
{
public:
    KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int* milliseconds) const override
    {
        *milliseconds = 0;
        return KNOWLEDGESTATUS_ABSOLUTE;
    }
};

/// Header, then partitions each indexing one edit unit of its own
/// 1000-byte body (IndexSID 2, BodySID 1), no footer: partitions are
/// appended as the benchmark goes.
struct IndexedFile
{
    explicit IndexedFile(unsigned int partitions)
    {
        unsigned long long const packSize = SeekingFiles::pack(2, 0, 0, 0, 0, 0, 0, 0).size();
        Bytes element = SeekingFiles::hexBytes("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 01");
        element.push_back(0x83);
        SeekingFiles::put(element, 1000 - 20, 3);
        element.resize(1000, 0x5a);
        SeekingFiles::append(bytes, SeekingFiles::pack(2, 0, 0, 0, 0, 0, 0, 0));
        unsigned long long previous = 0;
        for (unsigned int i = 0; i < partitions; ++i)
        {
            Bytes const index = SeekingFiles::segment(i, 1, 1000, {}, i + 1);
            unsigned long long const at = bytes.size();
            offsets.push_back(at);
            SeekingFiles::append(bytes, SeekingFiles::pack(3, at, previous, 0, index.size(), 2, i * 1000ull, 1));
            SeekingFiles::append(bytes, index);
            SeekingFiles::append(bytes, element);
            previous = at;
            (void)packSize;
        }
        offsets.push_back(bytes.size());
    }
    Bytes bytes;
    std::vector<unsigned long long> offsets;
};

void Rescan(benchmark::State& state)
{
    static IndexedFile const f(3000);
    std::size_t next = 1000;
    GrowingFile file(Bytes(f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.offsets[next])));
    MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    EveryCall const profile;
    Templates::SharedPtr<MXFIO::IndexTableCache> cache(new MXFIO::IndexTableCompleteCache(2, 1));
    MXFIO::IndexTableStreamingProvider provider(cache, reader, 2, &profile);
    provider.lastAvailableSegment();
    for (auto _ : state)
    {
        state.PauseTiming();
        if (next + 1 >= f.offsets.size())
        {
            state.SkipWithError("file used up");
            break;
        }
        file.append(f.bytes.data() + f.offsets[next], f.offsets[next + 1] - f.offsets[next]);
        ++next;
        state.ResumeTiming();
        benchmark::DoNotOptimize(provider.lastAvailableSegment().get());
    }
    state.counters["partitions_known"] = static_cast<double>(provider.partitionOffsets().size());
}
BENCHMARK(Rescan)->Iterations(1500)->Unit(benchmark::kMicrosecond);

void PackRead(benchmark::State& state)
{
    static IndexedFile const f(3000);
    GrowingFile file(f.bytes);
    file.close();
    std::size_t next = 1000;
    std::unique_ptr<MXFIO::Reader2> reader(new MXFIO::Reader2(file, Kavrel::MetaMetadata::standardDictionary(), 65536));
    reader->headerPartition();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(reader->partitionAtOffset(f.offsets[next]));
        if (++next + 1 >= f.offsets.size())
            next = 1000;
    }
}
BENCHMARK(PackRead)->Iterations(1500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
