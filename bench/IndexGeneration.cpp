// Index generation while wrapping one hour of 25 fps long-GOP video (90,000
// content packages; also ten minutes, 12-picture groups I B B P B B ..., a CBE sound element
// in a second slice), with a body partition every 10 seconds (and with a
// single body partition, so that segments grow to their full size), beside the
// same run storing the entries alone into segments (no builder, no
// partitions) as the baseline. Counters: entries per second; for the
// strategies (1, 1) against (2, 2) the segments kept at the end and the
// largest heap in use while generating (glibc's mallinfo2), which must stay
// bounded for (1, 1) and grows with the stream for (2, 2).

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/GenericContainer/IndexEntryBuilder.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/Types/UInt8.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>

using namespace Kavrel;

namespace
{

unsigned long long const PARTITION_PACKAGES = 250;

class CountingSink : public DataIO::DataSink
{
public:
    void write(unsigned char const*, unsigned long long size) override { bytes_ += size; }
    unsigned long long absoluteOffset() const override { return bytes_; }

private:
    unsigned long long bytes_ = 0;
};

GenericContainer::IndexSegmentInfo layout()
{
    GenericContainer::IndexSegmentInfo info(Templates::Rational<int>(25, 1), 20, 0,
                                            GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, false);
    GenericContainer::IndexSegmentInfo::IndexEntryData picture{};
    picture.temporalDependencies = true;
    picture.padAfter = true;
    GenericContainer::IndexSegmentInfo::IndexEntryData sound{};
    sound.entryByteCount = 3860;
    sound.boundedEditUnitSize = 3840;
    sound.cbe = true;
    info.indexEntryData(picture);
    info.indexEntryData(sound);
    return info;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void generate(benchmark::State& state, MXFIO::IndexTableGeneration strategy,
              unsigned long long partitionPackages = PARTITION_PACKAGES)
{
    unsigned long long const PACKAGES = 25ULL * 60 * static_cast<unsigned long long>(state.range(0));
    static signed char const references[12] = {2, 0, 1, 5, 3, 4, 8, 6, 7, 11, 9, 10};
    static unsigned char const flags[12] = {0xC0, 0x33, 0x33, 0x22, 0x33, 0x33,
                                            0x22, 0x33, 0x33, 0x22, 0x33, 0x33};
    std::size_t peak = 0;
    std::size_t kept = 0;
    for (auto _ : state)
    {
        std::size_t const before = heapInUse();
        std::size_t most = 0;
        {
            GenericContainer::DefaultIndexTableGenerator generator;
            generator.setupIndexSegments(layout());
            generator.bodySID(1);
            generator.indexSID(2);
            generator.indexStrategies(strategy, strategy, MXFIO::INDEX_TABLE_SEGMENT_TYPE_AUTO);
            GenericContainer::IndexEntryBuilder builder;
            builder.indexTableGenerator(&generator);
            CountingSink sink;
            unsigned long long bytes = 0;
            for (unsigned long long n = 0; n < PACKAGES; ++n)
            {
                if (n % partitionPackages == 0)
                {
                    generator.updateIndex();
                    if (generator.rawIndexByteCount(false) != 0)
                        generator.writeIndexSegments(false, sink);
                    most = std::max(most, heapInUse() - before);
                }
                builder.prepareNewEntry(bytes);
                unsigned int sliceOffset = 60000 + static_cast<unsigned int>(n % 7) * 512;
                builder.processAnalyzerIndexEntrySliceOffset(true, 100, sliceOffset);
                builder.processAnalyzerIndexEntry(n, true, flags[n % 12], references[n % 12]);
                builder.appendIndexEntry();
                bytes += sliceOffset + 3860;
                generator.currentContentInfo(n + 1, bytes);
            }
            generator.updateIndex();
            if (generator.rawIndexByteCount(true) != 0)
                generator.writeIndexSegments(true, sink);
            most = std::max(most, heapInUse() - before);
            kept = generator.sizeOfSegmentList();
            benchmark::DoNotOptimize(sink.absoluteOffset());
        }
        peak = std::max(peak, most);
    }
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(PACKAGES) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peakHeapKiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["segmentsKept"] = static_cast<double>(kept);
}

void BM_GenerateNewSegments(benchmark::State& state)
{
    generate(state, MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS);
}

void BM_GenerateAllSegments(benchmark::State& state)
{
    generate(state, MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS);
}

// One body partition for the whole stream: every segment grows to its full
// size before the next begins, with corrections reaching into it throughout.
void BM_GenerateOneBodyPartition(benchmark::State& state)
{
    generate(state, MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, ~0ULL);
}

// The baseline: the same entries appended to segments of 5,000 directly.
void BM_StoreEntriesOnly(benchmark::State& state)
{
    unsigned long long const PACKAGES = 25ULL * 60 * static_cast<unsigned long long>(state.range(0));
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<IndexTables::IndexTableSegment>> segments;
        unsigned long long bytes = 0;
        for (unsigned long long n = 0; n < PACKAGES; ++n)
        {
            if (n % 5000 == 0)
            {
                segments.emplace_back(new IndexTables::IndexTableSegment(4));
                segments.back()->sliceCount(Types::UInt8(1));
            }
            IndexTables::IndexEntry entry(bytes);
            entry.addSliceOffset(0, 60000 + static_cast<unsigned int>(n % 7) * 512);
            entry.flags(0x33);
            IndexTables::IndexTableSegment& segment = *segments.back();
            segment.addIndexEntry(segment.indexEntryCount(), entry);
            bytes += 64000;
        }
        benchmark::DoNotOptimize(segments.data());
    }
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(PACKAGES) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

// The argument is the stream's length in minutes: the rate per entry of
// (1, 1) does not fall with the length.
BENCHMARK(BM_StoreEntriesOnly)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateNewSegments)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAllSegments)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateOneBodyPartition)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
