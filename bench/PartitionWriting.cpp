// The chain sink that partition heads are assembled through, beside memcpy
// into one buffer, for 10^6 writes of 16 to 200 bytes; and
// PartitionWriter::writeData moving 1 MiB essence units from a source into
// the output chain.
//
// Counters: bytes_copied is what writeData copied of the essence it
// delivered (0 when every slice was moved); slices counts the slices the
// adapter left in its chain.

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/ChainDataSinkAdapter.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <benchmark/benchmark.h>

#include "BlockUnitSource.h"

#include <cstring>
#include <vector>

using namespace Kavrel;

namespace
{

std::size_t const WRITES = 1000000;

// Sizes 16 to 200, the spread of the small items of a partition head (keys,
// lengths, local set items, pack fields).
std::vector<unsigned> const& writeSizes()
{
    static std::vector<unsigned> const sizes = [] {
        std::vector<unsigned> s(WRITES);
        unsigned state = 7;
        for (unsigned& v : s)
        {
            state = state * 1103515245u + 12345u;
            v = 16 + (state >> 16) % 185;
        }
        return s;
    }();
    return sizes;
}

unsigned long long totalBytes()
{
    unsigned long long total = 0;
    for (unsigned s : writeSizes())
        total += s;
    return total;
}

unsigned char const* pattern()
{
    static std::vector<unsigned char> const bytes(256, 0x5a);
    return bytes.data();
}

void BM_ChainSinkAdapter(benchmark::State& state)
{
    std::vector<unsigned> const& sizes = writeSizes();
    unsigned long long slices = 0;
    for (auto _ : state)
    {
        DataIO::Chain chain;
        {
            DataIO::ChainDataSinkAdapter sink(chain, 0, 10240, DataIO::Memory::MemoryBlockFactory::instance());
            for (unsigned s : sizes)
                sink.write(pattern(), s);
        }
        benchmark::DoNotOptimize(chain.data_size());
        slices = 0;
        for (DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
            ++slices;
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * totalBytes()));
    state.counters["slices"] = static_cast<double>(slices);
}
BENCHMARK(BM_ChainSinkAdapter)->Unit(benchmark::kMillisecond);

void BM_MemcpyIntoOneBuffer(benchmark::State& state)
{
    std::vector<unsigned> const& sizes = writeSizes();
    std::vector<unsigned char> buffer(totalBytes());
    for (auto _ : state)
    {
        unsigned char* at = buffer.data();
        for (unsigned s : sizes)
        {
            std::memcpy(at, pattern(), s);
            at += s;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * totalBytes()));
}
BENCHMARK(BM_MemcpyIntoOneBuffer)->Unit(benchmark::kMillisecond);

void BM_PartitionWriterWriteData(benchmark::State& state)
{
    Bench::BlockUnitSource* source = new Bench::BlockUnitSource(1 << 20);
    MXFIO::PartitionWriter writer(std::unique_ptr<GenericContainer::Source>(source), 1, 2,
                                  MXFIO::INDEX_TABLE_GENERATION_NONE, MXFIO::INDEX_TABLE_GENERATION_NONE, false,
                                  MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE, OPBuilders::WrappingContext());
    unsigned long long copied = 0;
    unsigned long long delivered = 0;
    for (auto _ : state)
    {
        DataIO::Chain out;
        bool complete = false;
        MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
        Templates::Rational<long long> duration(0, 1);
        writer.writeData(out, complete, updater, duration);
        delivered += out.data_size();
        copied += source->copiedUnitBytes(out);
    }
    state.SetBytesProcessed(static_cast<long long>(delivered));
    state.counters["bytes_copied"] = static_cast<double>(copied);
}
BENCHMARK(BM_PartitionWriterWriteData);

} // namespace

BENCHMARK_MAIN();
