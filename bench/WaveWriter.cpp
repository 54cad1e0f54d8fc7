// The Wave writer into a file sink, beside writing the same bytes (a 44-byte
// header, the data, the header again at the start) straight into the same
// kind of sink. The writer passes every slice through as it is.
//
// Each run writes the file /tmp/kavrel-bench-wavewriter-<pid>.wav (default
// 1 GiB of data), which is removed when the program ends.
// KAVREL_BENCH_WAVE_BYTES sets the data size in bytes, for a quick run;
// KAVREL_BENCH_WAVE_DIR another directory (a memory file system such as
// /dev/shm keeps the disk's write-back out of the figures). On a disk, the
// write-back of earlier runs slows later ones: compare the two with
// --benchmark_enable_random_interleaving=true.

#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Essence/Wave/WaveWriter.h>

#include <benchmark/benchmark.h>

#include "WaveBenchSize.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace Kavrel;

namespace
{

unsigned long long const SLICE_SIZE = 2 * 1024 * 1024;
int const SINK_BUFFER = 1024 * 1024;

using WaveBench::dataSize;

std::string const& path()
{
    static std::string const p = [] {
        char const* dir = std::getenv("KAVREL_BENCH_WAVE_DIR");
        return std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/kavrel-bench-wavewriter-" +
               std::to_string(::getpid()) + ".wav";
    }();
    return p;
}

std::wstring const& widePath()
{
    static std::wstring const p(path().begin(), path().end());
    return p;
}

void removeFile()
{
    ::unlink(path().c_str());
}

// One block of samples, written again and again.
DataIO::Slice const& samples()
{
    static DataIO::Slice const* slice = [] {
        // The path is made first, so that it outlives the clean-up at exit.
        path();
        std::atexit(&removeFile);
        DataIO::BlockHolder holder = DataIO::Memory::MemoryBlockFactory::instance()->create(SLICE_SIZE);
        for (unsigned long long i = 0; i < SLICE_SIZE; ++i)
            holder.block()->buffer()[i] = static_cast<unsigned char>(i * 131 + 7);
        return new DataIO::Slice(holder.block(), 0, SLICE_SIZE);
    }();
    return *slice;
}

void report(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dataSize()));
    state.counters["GB/s"] =
        benchmark::Counter(static_cast<double>(dataSize()) / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Write>
void writeData(DataIO::Slice const& block, Write write)
{
    for (unsigned long long left = dataSize(); left > 0;)
    {
        unsigned long long const n = std::min(left, block.size());
        if (n == block.size())
            write(block);
        else
        {
            DataIO::Slice part(block);
            part.chopEnd(block.size() - n);
            write(part);
        }
        left -= n;
    }
}

// The same bytes as the writer's: a header, the data, the header again.
void BM_FileDataSinkWrite(benchmark::State& state)
{
    DataIO::Slice const& block = samples();
    unsigned char header[44] = {'R', 'I', 'F', 'F'};
    for (auto _ : state)
    {
        DataIO::File::FileDataSink sink(widePath().c_str(), false, SINK_BUFFER);
        sink.write(header, sizeof header);
        writeData(block, [&](DataIO::Slice const& s) { sink.write(s.begin(), s.size()); });
        sink.seek(0);
        sink.write(header, sizeof header);
        sink.flush();
    }
    report(state);
}

void BM_WaveWriter(benchmark::State& state)
{
    DataIO::Slice const& block = samples();
    for (auto _ : state)
    {
        DataIO::File::FileDataSink sink(widePath().c_str(), false, SINK_BUFFER);
        Essence::Wave::WaveWriter writer(sink, 16, 48000, 2, 1);
        writeData(block, [&](DataIO::Slice const& s) { writer.write(s); });
        writer.finishData();
        sink.seek(0);
        writer.updateHeader();
        sink.flush();
    }
    report(state);
}

BENCHMARK(BM_FileDataSinkWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
