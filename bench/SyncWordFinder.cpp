// SyncWordFinder over 256 MiB without a sync word, in memory through a slice
// source, beside memmem for the same three bytes (00 00 01).

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

using namespace Kavrel;

namespace
{

unsigned long long const SIZE = 256ULL << 20;
unsigned long long const SLICE = 2ULL << 20; // what a file slice source delivers by default

// Pseudo-random bytes with every 00 00 01 broken up.
DataIO::Block* data()
{
    // Built on the first call and shared by both benchmarks. The static holder keeps the block
    // alive, so the raw pointer returned below stays valid between runs.
    static DataIO::BlockHolder holder = [] {
        DataIO::BlockHolder h = DataIO::Memory::MemoryBlockFactory::instance()->create(SIZE);
        unsigned char* p = h.block()->buffer();
        unsigned long long state = 88172645463325252ULL;
        // SIZE is a multiple of 8, so the last 8-byte copy ends exactly at the block's end.
        for (unsigned long long i = 0; i < SIZE; i += 8)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::memcpy(p + i, &state, 8);
        }
        // One pass is enough: writing 2 adds neither a 0 nor a 1, so no new match can arise.
        for (unsigned long long i = 2; i < SIZE; ++i)
            if (p[i] == 1 && p[i - 1] == 0 && p[i - 2] == 0)
                p[i] = 2;
        return h;
    }();
    return holder.block();
}

void syncWordFinder(benchmark::State& state)
{
    // Fetched before the loop, so filling the block is not timed.
    DataIO::Block* block = data();
    for (auto _ : state)
    {
        // Reading uses the source up, so each iteration queues its 128 slices (256 MiB / 2 MiB)
        // anew, within the timing.
        DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
        for (unsigned long long at = 0; at < SIZE; at += SLICE)
            pipe->write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block, at, SLICE)));
        pipe->close();
        // Without the extra parentheses this would declare a function.
        DataIO::SliceReader reader((Templates::SharedPtr<DataIO::SliceSource>(pipe)));
        // The value holds the first byte lowest: 00 00 01 becomes 0x010000, and the mask covers
        // those three bytes.
        DataIO::SyncWordFinder finder(reader, 0x10000, 0xFFFFFF);
        DataIO::SyncResult result;
        bool const found = finder.find(SIZE, result);
        // A miss must also hand back all SIZE bytes as previousData, which shows the search
        // covered the whole input.
        if (found || result.previousData.data_size() != SIZE)
            state.SkipWithError("unexpected search result");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

void memmemSearch(benchmark::State& state)
{
    unsigned char const* p = data()->buffer();
    static unsigned char const needle[3] = {0, 0, 1};
    for (auto _ : state)
    {
        void const* hit = ::memmem(p, SIZE, needle, 3);
        benchmark::DoNotOptimize(hit);
        if (hit != nullptr)
            state.SkipWithError("unexpected match");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

} // namespace

BENCHMARK(memmemSearch)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(syncWordFinder)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
