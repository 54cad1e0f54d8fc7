// The Wave reader over a Wave file in the page cache, beside read(2) of the
// same file into one reused buffer. The reader copies no payload byte: what
// it costs beyond the file source's own read into fresh blocks is cutting
// slices.
//
// The file (default 1 GiB of data) is made in /tmp when the program starts
// and removed when it ends. KAVREL_BENCH_WAVE_BYTES sets the data size in
// bytes, for a quick run.

#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/Essence/Wave/WaveReader.h>

#include <benchmark/benchmark.h>

#include "WaveBenchSize.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Kavrel;

namespace
{

std::size_t const READ_SIZE = 2 * 1024 * 1024;

using WaveBench::dataSize;

std::string const& path()
{
    static std::string const p = "/tmp/kavrel-bench-wavereader-" + std::to_string(::getpid()) + ".wav";
    return p;
}

void put32(unsigned char* out, unsigned long long v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

void removeFile()
{
    ::unlink(path().c_str());
}

// 16-bit stereo at 48 kHz: a 44-byte header, then the data.
bool makeFile()
{
    int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16,  0,   0,   0,   1, 0, 2, 0, 0x80, 0xbb, 0, 0, 0, 0xee, 2, 0,
                                4,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
    put32(header + 4, 36 + dataSize());
    put32(header + 40, dataSize());
    bool ok = ::write(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    std::vector<unsigned char> chunk(READ_SIZE);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<unsigned char>(i * 131 + 7);
    for (unsigned long long left = dataSize(); ok && left > 0;)
    {
        std::size_t const n = static_cast<std::size_t>(std::min<unsigned long long>(left, chunk.size()));
        ok = ::write(fd, chunk.data(), n) == static_cast<ssize_t>(n);
        left -= n;
    }
    ::close(fd);
    return ok;
}

bool prepareFile()
{
    static bool const ready = [] {
        bool const made = makeFile();
        std::atexit(&removeFile);
        return made;
    }();
    return ready;
}

void report(benchmark::State& state, unsigned long long bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["GB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadSyscall(benchmark::State& state)
{
    if (!prepareFile())
        return state.SkipWithError("cannot create the file");
    std::vector<unsigned char> buffer(READ_SIZE);
    unsigned long long const expected = 44 + dataSize();
    for (auto _ : state)
    {
        int fd = ::open(path().c_str(), O_RDONLY);
        if (fd < 0)
            return state.SkipWithError("cannot open the file");
        unsigned long long total = 0;
        ssize_t got;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
        {
            benchmark::DoNotOptimize(buffer[static_cast<std::size_t>(got) - 1]);
            total += static_cast<unsigned long long>(got);
        }
        ::close(fd);
        if (total != expected)
            state.SkipWithError("short read");
    }
    report(state, expected);
}

void BM_WaveReader(benchmark::State& state)
{
    if (!prepareFile())
        return state.SkipWithError("cannot create the file");
    std::wstring const wide(path().begin(), path().end());
    for (auto _ : state)
    {
        Essence::Wave::WaveReader reader(Templates::SharedPtr<DataIO::SliceSource>(
            new DataIO::File::FileSliceSource(wide.c_str(), 0, 0)));
        unsigned long long total = 0;
        for (;;)
        {
            std::unique_ptr<DataIO::Slice> slice = reader.read(READ_SIZE);
            if (slice->size() == 0)
                break;
            benchmark::DoNotOptimize(slice->begin()[slice->size() - 1]);
            total += slice->size();
        }
        if (total != dataSize())
            state.SkipWithError("short read");
    }
    report(state, 44 + dataSize());
}

BENCHMARK(BM_ReadSyscall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveReader)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
