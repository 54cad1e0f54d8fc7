// Walks every packet of two synthetic files in the page cache with the KLV
// reader over a file data source, leaving the values unread, beside two
// yardsticks over the same bytes: plain read(2) of the whole file, and a loop
// in memory that parses nothing but key prefix and BER length.
//
//   essence: 200 KB essence elements (frame-wrapped picture, say)
//   sets:    100-byte local sets (header metadata)
//
// Counters: packets/s; bytes_per_second is the size of the file walked.
// BM_StrayBytes_ReaderSearch: the key search over 16 MiB of stray bytes,
// with ratio to a memchr scan of them.

#include <Kavrel/DataIO/BufferAlignDataSource.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Reader.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Kavrel;

namespace
{

struct Layout
{
    char const* path;
    wchar_t const* widePath;
    std::size_t packetSize; // key + length + value
    std::size_t fileSize;
};

Layout const ESSENCE = {"/tmp/kavrel-bench-klv-essence.bin", L"/tmp/kavrel-bench-klv-essence.bin", 200 * 1024,
                        512u << 20};
Layout const SETS = {"/tmp/kavrel-bench-klv-sets.bin", L"/tmp/kavrel-bench-klv-sets.bin", 100, 64u << 20};

unsigned char const ELEMENT_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                                       0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00};
unsigned char const SET_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                   0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x30, 0x00};

// Key, 4-byte BER length (as MXF writers usually code it), value.
std::vector<unsigned char> makeBytes(Layout const& layout, unsigned char const* key)
{
    std::size_t const count = layout.fileSize / layout.packetSize;
    std::size_t const valueSize = layout.packetSize - 20;
    std::vector<unsigned char> bytes;
    bytes.reserve(count * layout.packetSize);
    for (std::size_t i = 0; i < count; ++i)
    {
        bytes.insert(bytes.end(), key, key + 16);
        bytes.push_back(0x83);
        bytes.push_back(static_cast<unsigned char>(valueSize >> 16));
        bytes.push_back(static_cast<unsigned char>(valueSize >> 8));
        bytes.push_back(static_cast<unsigned char>(valueSize));
        bytes.resize(bytes.size() + valueSize, static_cast<unsigned char>(i));
    }
    return bytes;
}

// The bytes of a file, written once per run and read back once so that they
// are in the page cache.
class Fixture
{
public:
    Fixture(Layout const& layout, unsigned char const* key) : layout_(layout), bytes_(makeBytes(layout, key))
    {
        std::FILE* file = std::fopen(layout.path, "wb");
        if (file == nullptr || std::fwrite(bytes_.data(), 1, bytes_.size(), file) != bytes_.size())
            throw std::runtime_error("cannot write the benchmark file");
        std::fclose(file);
        plainRead(); // warm the page cache
    }
    ~Fixture() { std::remove(layout_.path); }

    std::size_t packets() const { return bytes_.size() / layout_.packetSize; }
    std::vector<unsigned char> const& bytes() const { return bytes_; }
    Layout const& layout() const { return layout_; }

    std::size_t plainRead() const
    {
        int const fd = ::open(layout_.path, O_RDONLY);
        std::vector<unsigned char> buffer(1 << 20);
        std::size_t total = 0;
        for (;;)
        {
            ssize_t const got = ::read(fd, buffer.data(), buffer.size());
            if (got <= 0)
                break;
            total += static_cast<std::size_t>(got);
        }
        ::close(fd);
        return total;
    }

private:
    Layout layout_;
    std::vector<unsigned char> bytes_;
};

Fixture& essence()
{
    static Fixture fixture(ESSENCE, ELEMENT_KEY);
    return fixture;
}

Fixture& sets()
{
    static Fixture fixture(SETS, SET_KEY);
    return fixture;
}

void finish(benchmark::State& state, Fixture const& fixture, std::size_t packetsPerIteration)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bytes().size()));
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(state.iterations() * packetsPerIteration),
                                                     benchmark::Counter::kIsRate);
}

void readerWalk(benchmark::State& state, Fixture& fixture, int bufferSize)
{
    std::size_t found = 0;
    for (auto _ : state)
    {
        DataIO::File::FileDataSource source(fixture.layout().widePath, bufferSize);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        found = 0;
        while (!source.endOfStream())
        {
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    if (found != fixture.packets())
        state.SkipWithError("wrong packet count");
    finish(state, fixture, found);
}

// The same over a buffer of the library's own in front of an unbuffered file
// source: a skip inside that buffer moves a pointer and costs no system call.
void readerWalkBufferAlign(benchmark::State& state, Fixture& fixture, unsigned int bufferSize)
{
    std::size_t found = 0;
    for (auto _ : state)
    {
        DataIO::File::FileDataSource file(fixture.layout().widePath, 0);
        DataIO::BufferAlignDataSource source(file, 1, bufferSize);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        found = 0;
        while (!source.endOfStream())
        {
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    if (found != fixture.packets())
        state.SkipWithError("wrong packet count");
    finish(state, fixture, found);
}

// The reader alone, without the file back-end: the same bytes in a memory
// source.
void readerOverMemory(benchmark::State& state, Fixture& fixture)
{
    DataIO::Memory::MemoryDataSource source(fixture.bytes().data(), fixture.bytes().size());
    std::size_t found = 0;
    for (auto _ : state)
    {
        source.seek(0);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        found = 0;
        while (!source.endOfStream())
        {
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    if (found != fixture.packets())
        state.SkipWithError("wrong packet count");
    finish(state, fixture, found);
}

// The upper bound: key prefix and BER length in memory, nothing else.
void memoryLoop(benchmark::State& state, Fixture& fixture)
{
    std::vector<unsigned char> const& bytes = fixture.bytes();
    std::size_t found = 0;
    for (auto _ : state)
    {
        unsigned char const* p = bytes.data();
        unsigned char const* const end = p + bytes.size();
        found = 0;
        while (end - p >= 17)
        {
            if (std::memcmp(p, ELEMENT_KEY, 4) != 0)
                break;
            unsigned char const first = p[16];
            unsigned long long length = first;
            std::size_t width = 1;
            if (first & 0x80)
            {
                width = (first & 0x7F) + 1u;
                length = 0;
                for (std::size_t i = 1; i < width; ++i)
                    length = length << 8 | p[16 + i];
            }
            p += 16 + width + length;
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    if (found != fixture.packets())
        state.SkipWithError("wrong packet count");
    finish(state, fixture, found);
}

void plainRead(benchmark::State& state, Fixture& fixture)
{
    for (auto _ : state)
    {
        std::size_t const total = fixture.plainRead();
        if (total != fixture.bytes().size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(total);
    }
    finish(state, fixture, fixture.packets());
}

// 16 MiB of stray bytes (no key start among them) before one key, searched
// with a limit that allows them all, over a memory source; the counter
// ratio is the search's time over a memchr scan of the same bytes for the
// key's first byte, timed in the same run.
std::vector<unsigned char> const& strayBytes()
{
    static std::vector<unsigned char> const bytes = [] {
        std::vector<unsigned char> b(16u << 20, 0x5a);
        b.insert(b.end(), SET_KEY, SET_KEY + 16);
        b.push_back(0x00);
        return b;
    }();
    return bytes;
}

double strayMemchr(std::vector<unsigned char> const& bytes)
{
    auto const start = std::chrono::steady_clock::now();
    unsigned char const* p = bytes.data();
    unsigned char const* const end = p + bytes.size();
    while ((p = static_cast<unsigned char const*>(std::memchr(p, SET_KEY[0], end - p))) != nullptr)
    {
        if (end - p >= 16 && std::memcmp(p, SET_KEY, 4) == 0)
            break;
        ++p;
    }
    benchmark::DoNotOptimize(p);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StrayBytes_ReaderSearch(benchmark::State& state)
{
    std::vector<unsigned char> const& bytes = strayBytes();
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    double spent = 0;
    double yardstick = 0;
    for (auto _ : state)
    {
        auto const start = std::chrono::steady_clock::now();
        source.seek(0);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, ~0ull);
        if (skipped != (16u << 20))
            state.SkipWithError("key not found where it is");
        double const t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t);
        spent += t;
        yardstick += strayMemchr(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["ratio"] = spent / yardstick;
}

// FileDataSource buffer sizes: 64 KB and the C library's default.
void BM_Essence_Reader64K(benchmark::State& state) { readerWalk(state, essence(), 64 << 10); }
void BM_Essence_ReaderDefaultBuffer(benchmark::State& state) { readerWalk(state, essence(), -1); }
void BM_Essence_ReaderBufferAlign64K(benchmark::State& state) { readerWalkBufferAlign(state, essence(), 64 << 10); }
void BM_Essence_MemoryLoop(benchmark::State& state) { memoryLoop(state, essence()); }
void BM_Essence_PlainRead(benchmark::State& state) { plainRead(state, essence()); }
void BM_Sets_Reader64K(benchmark::State& state) { readerWalk(state, sets(), 64 << 10); }
void BM_Sets_ReaderDefaultBuffer(benchmark::State& state) { readerWalk(state, sets(), -1); }
void BM_Sets_ReaderBufferAlign64K(benchmark::State& state) { readerWalkBufferAlign(state, sets(), 64 << 10); }
void BM_Sets_ReaderOverMemorySource(benchmark::State& state) { readerOverMemory(state, sets()); }
void BM_Sets_MemoryLoop(benchmark::State& state) { memoryLoop(state, sets()); }
void BM_Sets_PlainRead(benchmark::State& state) { plainRead(state, sets()); }

} // namespace

BENCHMARK(BM_Essence_Reader64K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Essence_ReaderDefaultBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Essence_ReaderBufferAlign64K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Essence_MemoryLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Essence_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sets_Reader64K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sets_ReaderDefaultBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sets_ReaderBufferAlign64K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sets_ReaderOverMemorySource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sets_MemoryLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sets_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrayBytes_ReaderSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
