// Frame multiplexing through the multiplexer's own engine, with and without
// a system item, in the same run: one picture (250,000 bytes, 50 Mbit/s at
// 25 fps) and eight sound tracks of 1920 24-bit samples on a 512-byte KAG,
// the one set up with the library's system item generator (a 97-byte system
// item of pack and package metadata set, with time code and continuity
// count), the other without. Each package goes, as a file writer would
// write it, slice by slice into an output buffer. The two containers are
// driven package by package in turn so that they meet the same machine
// state; the counter system_cost is the extra time the system item brings,
// as a share of the time without it (aim: below 0.05). engine_system_cost is
// the same share with the packages only made and dropped, the engine's own
// work alone: there the system item is one element more among ten.

#include "EndlessAnalyzer.h"

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>
#include <Kavrel/GenericContainer/Multiplexer/SystemItemGenerator.h>
#include <Kavrel/MXFIO/Writing/IndexTableGeneration.h>
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

namespace K = Kavrel;
namespace GC = Kavrel::GenericContainer;
namespace Mx = Kavrel::GenericContainer::Multiplexer;
typedef K::Templates::Rational<int> R;

unsigned int const PICTURE_BYTES = 250000;
unsigned int const SOUND_BYTES = 1920 * 3;
unsigned int const SOUND_TRACKS = 8;
unsigned int const KAG = 512;

template <class Tag>
using Endless = Bench::Endless<Tag>;

K::Types::UniversalLabel containerLabel()
{
    static unsigned char const bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03,
                                            0x0D, 0x01, 0x03, 0x01, 0x02, 0x7F, 0x01, 0x00};
    return K::Types::UniversalLabel(bytes);
}

/// One committed container, with or without a system item.
struct Container
{
    explicit Container(bool systemItem)
    {
        Mx::Mux mux(nullptr, containerLabel(), R(25));
        mux.kagSize(KAG);
        if (systemItem)
            mux.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(new Mx::SystemItemGenerator(
                                R(25), K::Utils::TimeCode(25, 10, 0, 0, 0, false, false), containerLabel())),
                            false, K::Templates::Rational<long long>(0));
        mux.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(
                            new Endless<GC::PictureAnalyzer>(PICTURE_BYTES, KAG, true, 0x15, 0x05)),
                        false, K::Templates::Rational<long long>(0));
        for (unsigned int i = 0; i < SOUND_TRACKS; ++i)
            mux.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(
                                new Endless<GC::SoundAnalyzer>(SOUND_BYTES, KAG, true, 0x16, 0x03)),
                            false, K::Templates::Rational<long long>(0));
        source = mux.commit();
        K::MXFIO::IndexTableGenerator* g = source->indexTableGenerator();
        g->bodySID(1);
        g->indexSID(2);
        g->indexStrategies(K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                           K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
        wrap(); // the first package sets the caches up
    }

    /// One content package, written to the output buffer when write (else
    /// made and dropped); its size.
    unsigned long long wrap(bool write = true)
    {
        K::DataIO::Chain chain;
        bool complete = false;
        K::MXFIO::KLVSource::FutureUpdaterPtr updater;
        K::Templates::Rational<long long> duration(0);
        source->next(chain, complete, updater, duration);
        unsigned long long const size = chain.data_size();
        if (write)
        {
            if (output->size() < size)
                output->resize(size);
            unsigned char* out = output->data();
            for (K::DataIO::Slice const& slice : chain)
            {
                std::memcpy(out, &*slice.begin(), slice.size());
                out += slice.size();
            }
            benchmark::DoNotOptimize(output->data());
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(size);
        return size;
    }

    std::unique_ptr<GC::Source> source;
    /// The written bytes; one buffer for both containers.
    std::vector<unsigned char>* output = &sharedOutput();

    static std::vector<unsigned char>& sharedOutput()
    {
        static std::vector<unsigned char> buffer;
        return buffer;
    }
};

/// The CPU time of this thread: the machine may be shared, and time spent
/// waiting for a processor is not the multiplexer's.
long long threadNanoseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

unsigned long long const ESSENCE_BYTES = PICTURE_BYTES + SOUND_TRACKS * SOUND_BYTES;

void multiplex(benchmark::State& state, bool systemItem)
{
    Container container(systemItem);
    unsigned long long packages = 0;
    for (auto _ : state)
    {
        container.wrap(true);
        ++packages;
    }
    state.SetBytesProcessed(static_cast<long long>(ESSENCE_BYTES * packages));
    state.counters["packages"] = benchmark::Counter(static_cast<double>(packages), benchmark::Counter::kIsRate);
}

void BM_MultiplexWithoutSystemItem(benchmark::State& state)
{
    multiplex(state, false);
}
BENCHMARK(BM_MultiplexWithoutSystemItem);

void BM_MultiplexWithSystemItem(benchmark::State& state)
{
    multiplex(state, true);
}
BENCHMARK(BM_MultiplexWithSystemItem);

// Both containers in turn, package by package, timed in thread CPU time; a cost is (time with - time
// without) / time without.
void BM_SystemItemCost(benchmark::State& state)
{
    Container without(false);
    Container with(true);
    long long times[2][2] = {}; // [written][with], thread CPU nanoseconds
    unsigned long long packages = 0;
    for (auto _ : state)
    {
        // Each goes first every other time, so that neither always finds the
        // caches as the other left them.
        for (int written = 0; written < 2; ++written)
            for (int turn = 0; turn < 2; ++turn)
            {
                int const which = (turn + static_cast<int>(packages & 1)) & 1;
                long long const t0 = threadNanoseconds();
                (which != 0 ? with : without).wrap(written != 0);
                times[written][which] += threadNanoseconds() - t0;
            }
        ++packages;
    }
    state.SetBytesProcessed(static_cast<long long>(4 * ESSENCE_BYTES * packages));
    auto cost = [&](int written) {
        double const a = static_cast<double>(times[written][0]);
        double const b = static_cast<double>(times[written][1]);
        return (b - a) / a;
    };
    double const n = static_cast<double>(packages);
    state.counters["system_cost"] = cost(1);
    state.counters["engine_system_cost"] = cost(0);
    state.counters["without_ns"] = static_cast<double>(times[1][0]) / n;
    state.counters["with_ns"] = static_cast<double>(times[1][1]) / n;
    state.counters["engine_without_ns"] = static_cast<double>(times[0][0]) / n;
    state.counters["engine_with_ns"] = static_cast<double>(times[0][1]) / n;
}
BENCHMARK(BM_SystemItemCost)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
