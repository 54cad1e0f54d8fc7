// Reading a 1 GiB file that is already in the page cache, through the file
// slice source (default blocks) and the file data source (1 MiB buffer,
// 2 MiB reads), beside plain read(2) into one reused buffer.
//
// The file is made once as /tmp/kavrel-bench-fileread-1GiB.bin and reused by
// later runs; it is removed when the program ends unless the environment
// variable KAVREL_BENCH_KEEP_FILE is set.

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

char const* const PATH = "/tmp/kavrel-bench-fileread-1GiB.bin";
wchar_t const* const WIDE_PATH = L"/tmp/kavrel-bench-fileread-1GiB.bin";
unsigned long long const FILE_SIZE = 1ULL << 30;
std::size_t const READ_SIZE = 2 * 1024 * 1024;

void removeFile()
{
    if (std::getenv("KAVREL_BENCH_KEEP_FILE") == nullptr)
        ::unlink(PATH);
}

bool makeFile()
{
    struct stat status;
    if (::stat(PATH, &status) != 0 || static_cast<unsigned long long>(status.st_size) != FILE_SIZE)
    {
        int fd = ::open(PATH, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        std::vector<unsigned char> chunk(READ_SIZE);
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<unsigned char>(i * 131 + 7);
        for (unsigned long long written = 0; written < FILE_SIZE; written += chunk.size())
        {
            if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
            {
                ::close(fd);
                return false;
            }
        }
        ::close(fd);
    }
    // Read it once so that every run finds it in the page cache.
    int fd = ::open(PATH, O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<unsigned char> buffer(READ_SIZE);
    while (::read(fd, buffer.data(), buffer.size()) > 0)
    {
    }
    ::close(fd);
    return true;
}

// Made (or found) and read into the page cache once per run; removed at exit.
bool prepareFile()
{
    static bool const ready = [] {
        bool const made = makeFile();
        std::atexit(&removeFile);
        return made;
    }();
    return ready;
}

void report(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_SIZE));
    state.counters["GB/s"] =
        benchmark::Counter(static_cast<double>(FILE_SIZE) / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadSyscall(benchmark::State& state)
{
    if (!prepareFile())
    {
        state.SkipWithError("cannot create the file");
        return;
    }
    std::vector<unsigned char> buffer(READ_SIZE);
    for (auto _ : state)
    {
        int fd = ::open(PATH, O_RDONLY);
        if (fd < 0)
        {
            state.SkipWithError("cannot open the file");
            return;
        }
        unsigned long long total = 0;
        ssize_t got;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            total += static_cast<unsigned long long>(got);
        ::close(fd);
        benchmark::DoNotOptimize(total);
        if (total != FILE_SIZE)
            state.SkipWithError("short read");
    }
    report(state);
}

void BM_FileSliceSource(benchmark::State& state)
{
    if (!prepareFile())
    {
        state.SkipWithError("cannot create the file");
        return;
    }
    for (auto _ : state)
    {
        Kavrel::DataIO::File::FileSliceSource source(WIDE_PATH, 0, 0);
        unsigned long long total = 0;
        for (;;)
        {
            std::unique_ptr<Kavrel::DataIO::Slice> slice = source.read(READ_SIZE);
            if (slice->size() == 0)
                break;
            benchmark::DoNotOptimize(slice->begin()[slice->size() - 1]);
            total += slice->size();
        }
        if (total != FILE_SIZE)
            state.SkipWithError("short read");
    }
    report(state);
}

void BM_FileDataSource(benchmark::State& state)
{
    if (!prepareFile())
    {
        state.SkipWithError("cannot create the file");
        return;
    }
    std::vector<unsigned char> buffer(READ_SIZE);
    for (auto _ : state)
    {
        Kavrel::DataIO::File::FileDataSource source(WIDE_PATH, 1024 * 1024);
        unsigned long long total = 0;
        unsigned long long got;
        while ((got = source.read(buffer.data(), buffer.size())) > 0)
            total += got;
        benchmark::DoNotOptimize(buffer.data());
        if (total != FILE_SIZE)
            state.SkipWithError("short read");
    }
    report(state);
}

BENCHMARK(BM_ReadSyscall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileSliceSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileDataSource)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
