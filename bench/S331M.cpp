// The SMPTE 331M multiplexer over 10 s of 8-channel 24-bit PCM at 25/1
// (250 elements), beside a memcpy of the same output in element-sized
// pieces, and the demultiplexer over those elements. The counter "ratio" of
// muxStereoPairsBesideMemcpy is the memcpy time over the time of the
// multiplexer of two stereo pairs and two mono channels, both measured in
// each iteration (aim: at least 0.25).

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Essence/Converters/S331MDemux.h>
#include <Kavrel/Essence/Converters/S331MMux.h>
#include <Kavrel/Essence/SampleCountSelector.h>
#include <Kavrel/KLV/Value.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace Kavrel;

namespace
{

unsigned long long const ELEMENTS = 250;
unsigned long long const SAMPLES = 1920;
unsigned long long const PCM_SIZE = ELEMENTS * SAMPLES * 24;
unsigned long long const ELEMENT_SIZE = 4 + 32 * SAMPLES;
unsigned long long const SLICE = 2ULL << 20;

DataIO::Block* pcm()
{
    static DataIO::BlockHolder holder = [] {
        DataIO::BlockHolder h = DataIO::Memory::MemoryBlockFactory::instance()->create(PCM_SIZE);
        unsigned char* p = h.block()->buffer();
        unsigned long long state = 88172645463325252ULL;
        for (unsigned long long i = 0; i < PCM_SIZE; i += 8)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::memcpy(p + i, &state, 8);
        }
        return h;
    }();
    return holder.block();
}

Templates::SharedPtr<DataIO::SliceSource> pcmSource(unsigned long long offset, unsigned long long size)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    for (unsigned long long at = offset; at < offset + size; at += SLICE)
        pipe->write(std::unique_ptr<DataIO::Slice>(
            new DataIO::Slice(pcm(), at, std::min(SLICE, offset + size - at))));
    pipe->close();
    return Templates::SharedPtr<DataIO::SliceSource>(pipe);
}

unsigned long long runMux(Essence::Converters::S331MMux& mux, std::vector<std::vector<unsigned char>>* keep)
{
    unsigned long long bytes = 0;
    for (;;)
    {
        std::unique_ptr<DataIO::Slice> element = mux.read(0);
        if (element->size() == 0)
            break;
        bytes += element->size();
        if (keep)
            keep->push_back(std::vector<unsigned char>(element->begin(), element->end()));
        benchmark::DoNotOptimize(element->begin());
    }
    return bytes;
}

void muxEightChannels(benchmark::State& state)
{
    for (auto _ : state)
    {
        Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
        mux.addPCMStream(pcmSource(0, PCM_SIZE), 24, 24, 8, 48000, 24);
        if (runMux(mux, nullptr) != ELEMENTS * ELEMENT_SIZE)
            state.SkipWithError("unexpected output size");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS * ELEMENT_SIZE));
}
BENCHMARK(muxEightChannels)->Unit(benchmark::kMillisecond);

// Two stereo inputs and two mono channels: channels 6-7 silent. False when
// the output is not the size expected.
bool muxStereoPairsOnce()
{
    unsigned long long const quarter = PCM_SIZE / 4;
    Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    mux.addPCMStream(pcmSource(0, quarter), 24, 24, 2, 48000, 6);
    mux.addPCMStream(pcmSource(quarter, quarter), 24, 24, 2, 48000, 6);
    mux.addPCMStream(pcmSource(2 * quarter, quarter / 2), 24, 24, 1, 48000, 3);
    mux.addPCMStream(pcmSource(2 * quarter + quarter / 2, quarter / 2), 24, 24, 1, 48000, 3);
    return runMux(mux, nullptr) == ELEMENTS * ELEMENT_SIZE;
}

void muxStereoPairs(benchmark::State& state)
{
    for (auto _ : state)
        if (!muxStereoPairsOnce())
            state.SkipWithError("unexpected output size");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS * ELEMENT_SIZE));
}
BENCHMARK(muxStereoPairs)->Unit(benchmark::kMillisecond);

// The baseline: the same output bytes copied element by element into new
// blocks, as the multiplexer makes them.
void copyTheOutputOnce()
{
    static std::vector<unsigned char> from(ELEMENTS * ELEMENT_SIZE, 0x5A);
    DataIO::Memory::MemoryBlockFactory* factory = DataIO::Memory::MemoryBlockFactory::instance();
    for (unsigned long long e = 0; e < ELEMENTS; ++e)
    {
        DataIO::BlockHolder block = factory->create(ELEMENT_SIZE);
        std::memcpy(block.block()->buffer(), from.data() + e * ELEMENT_SIZE, ELEMENT_SIZE);
        std::unique_ptr<DataIO::Slice> slice(new DataIO::Slice(block.block(), 0, ELEMENT_SIZE));
        benchmark::DoNotOptimize(slice->begin());
    }
}

void memcpyOfTheOutput(benchmark::State& state)
{
    for (auto _ : state)
        copyTheOutputOnce();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS * ELEMENT_SIZE));
}
BENCHMARK(memcpyOfTheOutput)->Unit(benchmark::kMillisecond);

// Both in turn, each timed on its own after an untimed run of its own, so
// that each finds its input in the cache as in the benchmarks above (run
// cold, the copy of the output would be the one slowed down most);
// ratio = memcpy time / multiplexer time.
void muxStereoPairsBesideMemcpy(benchmark::State& state)
{
    typedef std::chrono::steady_clock Clock;
    Clock::duration muxTime{};
    Clock::duration copyTime{};
    for (auto _ : state)
    {
        bool sized = muxStereoPairsOnce();
        Clock::time_point const t0 = Clock::now();
        sized = muxStereoPairsOnce() && sized;
        Clock::time_point const t1 = Clock::now();
        copyTheOutputOnce();
        Clock::time_point const t2 = Clock::now();
        copyTheOutputOnce();
        Clock::time_point const t3 = Clock::now();
        if (!sized)
            state.SkipWithError("unexpected output size");
        muxTime += t1 - t0;
        copyTime += t3 - t2;
    }
    state.counters["ratio"] = static_cast<double>(copyTime.count()) / static_cast<double>(muxTime.count());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS));
}
BENCHMARK(muxStereoPairsBesideMemcpy)->Unit(benchmark::kMillisecond);

class CountingDemux : public Essence::Converters::S331MDemux
{
public:
    explicit CountingDemux(unsigned char perGroup) : S331MDemux(perGroup) {}
    void handleGroupInfo(unsigned char, Templates::Rational<int> const&, unsigned char) override {}
    void handleGroupData(unsigned char, KLV::Value& pcm) override { bytes += pcm.remaining(); }
    unsigned long long bytes = 0;
};

void demux(benchmark::State& state)
{
    static std::vector<std::vector<unsigned char>> elements = [] {
        std::vector<std::vector<unsigned char>> out;
        Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
        mux.addPCMStream(pcmSource(0, PCM_SIZE), 24, 24, 8, 48000, 24);
        runMux(mux, &out);
        return out;
    }();
    for (auto _ : state)
    {
        CountingDemux d(static_cast<unsigned char>(state.range(0)));
        for (auto const& e : elements)
        {
            DataIO::Memory::MemoryDataSource source(e.data(), e.size());
            KLV::Value value(source, e.size());
            d.handleData(value);
        }
        if (d.bytes != PCM_SIZE)
            state.SkipWithError("unexpected PCM size");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ELEMENTS * ELEMENT_SIZE));
}
BENCHMARK(demux)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
