// Reads a random index pack of about 100 MB (8.7 million pairs, the offsets
// ascending as writers write them) from a file in the page cache, beside the
// yardstick: the same value read in 1 MiB blocks and decoded into one vector
// of pairs, nothing else.
//
//   RipReadLibrary   the pack read as a reader reads it (file source, KLV
//                    reader, Packs::RandomIndexPack)
//   RipReadBaseline  the yardstick
//
// Counter: ratio, the library's time over the yardstick's in the same run.
// Peak memory: run one of them alone under /usr/bin/time -v, e.g.
//   bench_RandomIndexPack --benchmark_filter=Baseline --benchmark_min_time=1x
// (the file is written in blocks, so the pack's bytes are never held whole).

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Kavrel;

namespace
{

char const PATH[] = "/tmp/kavrel-bench-rip.bin";
wchar_t const WIDE_PATH[] = L"/tmp/kavrel-bench-rip.bin";
unsigned long long const PAIRS = 100ull * 1000 * 1000 / 12;

unsigned char const RIP_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                   0x0D, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00};

void put(std::vector<unsigned char>& out, unsigned long long value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

/// The pack written once per run, a block at a time: key, 9-byte BER length,
/// pairs of BodySID 1 + i % 4 at offsets 1000 i, the overall length.
class Fixture
{
public:
    Fixture()
    {
        std::FILE* file = std::fopen(PATH, "wb");
        if (file == nullptr)
            throw std::runtime_error("cannot write the benchmark file");
        std::vector<unsigned char> block(RIP_KEY, RIP_KEY + 16);
        block.push_back(0x88);
        put(block, PAIRS * 12 + 4, 8);
        for (unsigned long long i = 0; i < PAIRS; ++i)
        {
            put(block, 1 + i % 4, 4);
            put(block, 1000 * i, 8);
            if (block.size() >= (1u << 20))
            {
                std::fwrite(block.data(), 1, block.size(), file);
                block.clear();
            }
        }
        put(block, (16 + 9 + PAIRS * 12 + 4) & 0xffffffffu, 4);
        std::fwrite(block.data(), 1, block.size(), file);
        std::fclose(file);
    }
    ~Fixture() { std::remove(PATH); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double library()
{
    auto const start = std::chrono::steady_clock::now();
    DataIO::File::FileDataSource source(WIDE_PATH, 1 << 20);
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
    Packs::RandomIndexPack const rip(*packet);
    if (rip.size() != PAIRS)
        throw std::runtime_error("wrong pair count");
    benchmark::DoNotOptimize(rip.offsetIndexedBegin()->first);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double baseline()
{
    auto const start = std::chrono::steady_clock::now();
    DataIO::File::FileDataSource source(WIDE_PATH, 1 << 20);
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
    KLV::Value& value = packet->value();
    std::vector<std::pair<unsigned long long, unsigned int>> pairs;
    pairs.reserve(static_cast<std::size_t>((value.remaining() - 4) / 12));
    std::vector<unsigned char> block(12 * 87381);
    while (value.remaining() > 4)
    {
        std::size_t const n =
            static_cast<std::size_t>(std::min<unsigned long long>(block.size(), value.remaining() - 4));
        value.readValue(block.data(), n);
        for (unsigned char const* p = block.data(); p != block.data() + n; p += 12)
        {
            unsigned long long sid = 0, offset = 0;
            for (int i = 0; i < 4; ++i)
                sid = sid << 8 | p[i];
            for (int i = 4; i < 12; ++i)
                offset = offset << 8 | p[i];
            pairs.emplace_back(offset, static_cast<unsigned int>(sid));
        }
    }
    benchmark::DoNotOptimize(pairs.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RipReadLibrary(benchmark::State& state)
{
    fixture();
    double spent = 0;
    double yardstick = 0;
    for (auto _ : state)
    {
        double const t = library();
        state.SetIterationTime(t);
        spent += t;
        // The yardstick runs beside, outside the timing, for the ratio.
        state.PauseTiming();
        yardstick += baseline();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PAIRS * 12));
    state.counters["ratio"] = spent / yardstick;
}

void RipReadBaseline(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        state.SetIterationTime(baseline());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PAIRS * 12));
}

} // namespace

BENCHMARK(RipReadLibrary)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RipReadBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
