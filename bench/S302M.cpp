// Wave -> SMPTE 302M conversion and 302M -> PCM decoding of 64 MiB of PCM in
// memory, each beside a memcpy of the same output size. Rates are in bytes of
// PCM per second for the codecs; the memcpy rows count the bytes they copy,
// which is the codec's output, so the time per iteration is what compares.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Essence/AES3/S302M/Source.h>
#include <Kavrel/Essence/Converters/WaveToS302M.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Kavrel;

namespace
{

// Builds 64 MiB PCM test inputs in memory and times their conversion to 302M packets and the
// decoding back, with memcpy rows of matching output size. A Layout supplies the expected sizes,
// which the codec rows check their totals against and the memcpy rows use as copy lengths. The
// Wave block is built on first use, and the 302M block is converted from it; both are kept in
// static holders, so later runs share them. Each iteration wraps such a block in a new slice
// source and drains a new codec object.
unsigned long long const FRAMES_16 = (64ULL << 20) / 4;  // stereo 16-bit
// The division drops a fraction: 2796202 frames make 67108848 bytes, 16 short of 64 MiB, so that
// only whole frames are written.
unsigned long long const FRAMES_24 = (64ULL << 20) / 24; // 8 channels 24-bit
unsigned long long const SLICE = 2ULL << 20;              // what a file slice source delivers by default

struct Layout
{
    unsigned channels;
    unsigned bits;
    unsigned long long frames;

    unsigned long long pcmSize() const { return frames * channels * bits / 8; }
    // Each sample grows by 4 bits, and a packet holds whole frames in at most 65535 bytes after a
    // 4-byte header. Stereo 16-bit gives 5 bytes per frame, 13107 frames per packet and 1281
    // packets, the last one partial, so 83891204 bytes in all.
    unsigned long long s302mSize() const
    {
        unsigned long long const group = channels * (bits + 4) / 8;
        unsigned long long const perPacket = 65535 / group;
        unsigned long long const packets = (frames + perPacket - 1) / perPacket;
        return frames * group + 4 * packets;
    }
};

// The benchmark arguments index this table, so its order must match the Arg values below.
Layout const LAYOUTS[] = {{2, 16, FRAMES_16}, {8, 24, FRAMES_24}};

// Appends the low n bytes of v, least significant first as RIFF wants them: 48000 in 4 bytes
// becomes 80 BB 00 00.
void put(std::vector<unsigned char>& b, unsigned long long v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

DataIO::BlockHolder blockOf(std::vector<unsigned char> const& bytes)
{
    DataIO::BlockHolder h = DataIO::Memory::MemoryBlockFactory::instance()->create(bytes.size());
    std::memcpy(h.block()->buffer(), bytes.data(), bytes.size());
    return h;
}

// A Wave file of pseudo-random PCM.
DataIO::Block* wave(Layout const& layout)
{
    static DataIO::BlockHolder holders[2];
    // The slot depends on the bit depth alone, so two layouts of equal depth would share one
    // input.
    DataIO::BlockHolder& holder = holders[layout.bits == 16 ? 0 : 1];
    if (holder.block() == nullptr)
    {
        unsigned const block = layout.channels * layout.bits / 8;
        std::vector<unsigned char> b = {'R', 'I', 'F', 'F'};
        // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8 is 36, plus the
        // samples.
        put(b, 36 + layout.pcmSize(), 4);
        b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        put(b, 16, 4);
        put(b, 1, 2);
        put(b, layout.channels, 2);
        put(b, 48000, 4);
        put(b, 48000 * block, 4);
        put(b, block, 2);
        put(b, layout.bits, 2);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        put(b, layout.pcmSize(), 4);
        // The fixed seed repeats the same samples in every run; it must not be zero, as xorshift
        // would then yield only zeros.
        unsigned long long state = 88172645463325252ULL;
        for (unsigned long long i = 0; i < layout.pcmSize(); ++i)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            b.push_back(static_cast<unsigned char>(state));
        }
        holder = blockOf(b);
    }
    return holder.block();
}

// Queues the block as consecutive slices, the last one cut to what remains: the stereo file of 64
// MiB plus 44 bytes gives 32 full slices and one of 44 bytes.
Templates::SharedPtr<DataIO::SliceSource> inMemory(DataIO::Block* block)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    for (unsigned long long at = 0; at < block->size(); at += SLICE)
        pipe->write(std::unique_ptr<DataIO::Slice>(
            new DataIO::Slice(block, at, std::min(SLICE, block->size() - at))));
    // Everything is queued and the source closed before a codec reads, so one thread can fill and
    // then drain it.
    pipe->close();
    return Templates::SharedPtr<DataIO::SliceSource>(pipe);
}

// The 302M stream of a layout, made once by the converter.
DataIO::Block* stream(Layout const& layout)
{
    static DataIO::BlockHolder holders[2];
    DataIO::BlockHolder& holder = holders[layout.bits == 16 ? 0 : 1];
    if (holder.block() == nullptr)
    {
        Essence::Converters::WaveToS302M converter(inMemory(wave(layout)));
        std::vector<unsigned char> b;
        while (!converter.endOfStream())
        {
            // Leaves room for the largest packet, the header plus 65535 bytes, the same limit
            // s302mSize counts with.
            std::unique_ptr<DataIO::Slice> s = converter.read(4 + 65535);
            if (s->size() == 0)
                break;
            b.insert(b.end(), s->begin(), s->end());
        }
        holder = blockOf(b);
    }
    return holder.block();
}

void waveToS302M(benchmark::State& state)
{
    Layout const& layout = LAYOUTS[state.range(0)];
    // Fetched ahead of the loop, so building the input is not timed.
    DataIO::Block* input = wave(layout);
    for (auto _ : state)
    {
        Essence::Converters::WaveToS302M converter(inMemory(input));
        unsigned long long total = 0;
        while (!converter.endOfStream())
        {
            std::unique_ptr<DataIO::Slice> packet = converter.read(4 + 65535);
            if (packet->size() == 0)
                break;
            total += packet->size();
        }
        // An exact match is required, so a lost or differently sized packet fails the row instead
        // of distorting its rate.
        if (total != layout.s302mSize())
            state.SkipWithError("unexpected output size");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * layout.pcmSize()));
}

void s302mDecode(benchmark::State& state)
{
    Layout const& layout = LAYOUTS[state.range(0)];
    // The first call runs a whole conversion, which stays outside the timing.
    DataIO::Block* input = stream(layout);
    for (auto _ : state)
    {
        Essence::AES3::S302M::Source source(inMemory(input));
        unsigned long long total = 0;
        while (!source.endOfStream())
        {
            std::unique_ptr<DataIO::Slice> pcm = source.read(0);
            if (pcm->size() == 0)
                break;
            total += pcm->size();
        }
        if (total != layout.pcmSize())
            state.SkipWithError("unexpected output size");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * layout.pcmSize()));
}

// memcpy of size bytes between two buffers touched beforehand.
void copyOutput(benchmark::State& state, unsigned long long size)
{
    std::vector<unsigned char> from(size, 1);
    std::vector<unsigned char> to(size, 0);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler assume the copied bytes are read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void memcpyConversionOutput(benchmark::State& state)
{
    copyOutput(state, LAYOUTS[state.range(0)].s302mSize());
}

void memcpyDecodingOutput(benchmark::State& state)
{
    copyOutput(state, LAYOUTS[state.range(0)].pcmSize());
}

} // namespace

// Argument 0: stereo 16-bit; 1: eight channels 24-bit.
BENCHMARK(memcpyConversionOutput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(waveToS302M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(memcpyDecodingOutput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(s302mDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_MAIN();
