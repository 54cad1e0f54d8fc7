// Frame wrapping of one picture and eight sound tracks at 25 fps (a 250,000
// byte picture, 50 Mbit/s, and eight tracks of 1920 24-bit samples) on a
// 512-byte KAG, so that every element is followed by a fill item, beside a
// memcpy of the same essence bytes in the same run. The engine moves the
// analyzers' slices instead of copying them, so wrapping a content package
// should cost no more than copying its essence once: the ratio counter is
// memcpy time over wrapping time (aim: at least 1). The engine keeps its own
// index generator, with the strategies at NONE, so that the index entry of
// every package is still built.
//
// Counters: packages per second, and the allocations per content package of
// the whole wrapping (allocs) and of the engine alone (engine_allocs: less
// the one slice each analyzer makes per edit unit), counted at the memory
// manager behind the library's objects and at the global operator new.

#include "EndlessAnalyzer.h"
#include "GenericContainer/BaseWorkerImpl.h"

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/MXFIO/Writing/IndexTableGeneration.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{

std::atomic<unsigned long long> allocations{0};

} // namespace

// The memory manager behind every library object, reached through the
// linker's --wrap (see bench/CMakeLists.txt).
extern "C" void* __real__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(unsigned long size);
extern "C" void* __wrap__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(unsigned long size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __real__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(size);
}

// Kept out of line, so that the compiler sees no new paired with free.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

namespace K = Kavrel;
namespace GC = Kavrel::GenericContainer;

unsigned int const PICTURE_BYTES = 250000;
unsigned int const SOUND_BYTES = 1920 * 3;
unsigned int const SOUND_TRACKS = 8;
unsigned int const KAG = 512;

template <class Tag>
using Endless = Bench::Endless<Tag>;

K::KLV::Key elementKey(unsigned char item, unsigned char number)
{
    unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                               0x0D, 0x01, 0x03, 0x01, item, 0x01, 0x01, number};
    return K::KLV::Key(bytes);
}

/// The container, its analyzers' blocks and a memcpy target of their size.
struct Setup
{
    Setup()
    {
        unsigned char zero[16] = {};
        GC::ContainerData data(K::Templates::SharedPtr<K::Metadata::PartitionMetadata>(),
                               K::Templates::Rational<int>(25), KAG, K::Types::UniversalLabel(zero), nullptr);
        picture = new Endless<GC::PictureAnalyzer>(PICTURE_BYTES, KAG);
        data.entries_.push_back(
            GC::AnalyzerEntry(K::Templates::SharedPtr<GC::EssenceAnalyzer>(picture), elementKey(0x15, 1)));
        data.referenceAnalyzer_ = picture;
        for (unsigned char i = 0; i < SOUND_TRACKS; ++i)
        {
            sounds.push_back(new Endless<GC::SoundAnalyzer>(SOUND_BYTES, KAG));
            data.entries_.push_back(GC::AnalyzerEntry(K::Templates::SharedPtr<GC::EssenceAnalyzer>(sounds.back()),
                                                      elementKey(0x16, static_cast<unsigned char>(i + 1))));
        }
        worker.reset(new GC::BaseWorkerImpl(GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME, data));
        K::MXFIO::IndexTableGenerator* g = worker->indexTableGenerator();
        g->bodySID(1);
        g->indexSID(2);
        g->indexStrategies(K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                           K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
        target.resize(PICTURE_BYTES + SOUND_TRACKS * SOUND_BYTES);
    }

    /// One content package, made and dropped; its size.
    unsigned long long wrap()
    {
        K::DataIO::Chain chain;
        bool complete = false;
        K::MXFIO::KLVSource::FutureUpdaterPtr updater;
        K::Templates::Rational<long long> duration(0);
        worker->next(chain, complete, updater, duration);
        unsigned long long const size = chain.data_size();
        benchmark::DoNotOptimize(size);
        return size;
    }

    /// The same essence bytes copied once.
    void copy()
    {
        unsigned char* out = target.data();
        std::memcpy(out, picture->buffer(), PICTURE_BYTES);
        out += PICTURE_BYTES;
        for (auto* s : sounds)
        {
            std::memcpy(out, s->buffer(), SOUND_BYTES);
            out += SOUND_BYTES;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }

    Endless<GC::PictureAnalyzer>* picture;
    std::vector<Endless<GC::SoundAnalyzer>*> sounds;
    std::unique_ptr<GC::BaseWorkerImpl> worker;
    std::vector<unsigned char> target;
};

unsigned long long const ESSENCE_BYTES = PICTURE_BYTES + SOUND_TRACKS * SOUND_BYTES;

void BM_Wrap(benchmark::State& state)
{
    Setup setup;
    setup.wrap(); // the first package sets the caches up
    unsigned long long const before = allocations.load();
    unsigned long long packages = 0;
    for (auto _ : state)
    {
        setup.wrap();
        ++packages;
    }
    double const perPackage = static_cast<double>(allocations.load() - before) / static_cast<double>(packages);
    state.SetBytesProcessed(static_cast<long long>(ESSENCE_BYTES * packages));
    state.counters["packages"] = benchmark::Counter(static_cast<double>(packages), benchmark::Counter::kIsRate);
    state.counters["allocs"] = perPackage;
    state.counters["engine_allocs"] = perPackage - (1 + SOUND_TRACKS);
}
BENCHMARK(BM_Wrap);

void BM_Memcpy(benchmark::State& state)
{
    Setup setup;
    unsigned long long packages = 0;
    for (auto _ : state)
    {
        setup.copy();
        ++packages;
    }
    state.SetBytesProcessed(static_cast<long long>(ESSENCE_BYTES * packages));
    state.counters["packages"] = benchmark::Counter(static_cast<double>(packages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Memcpy);

// Both in turn, package by package, so that they meet the same machine
// state; ratio = memcpy time / wrapping time.
void BM_WrapBesideMemcpy(benchmark::State& state)
{
    typedef std::chrono::steady_clock Clock;
    Setup setup;
    setup.wrap();
    Clock::duration wrapTime{};
    Clock::duration copyTime{};
    unsigned long long packages = 0;
    for (auto _ : state)
    {
        Clock::time_point const t0 = Clock::now();
        setup.wrap();
        Clock::time_point const t1 = Clock::now();
        setup.copy();
        Clock::time_point const t2 = Clock::now();
        wrapTime += t1 - t0;
        copyTime += t2 - t1;
        ++packages;
    }
    state.SetBytesProcessed(static_cast<long long>(ESSENCE_BYTES * packages));
    state.counters["ratio"] = static_cast<double>(copyTime.count()) / static_cast<double>(wrapTime.count());
    state.counters["wrap_ns"] = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(wrapTime).count()) / static_cast<double>(packages);
    state.counters["memcpy_ns"] = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(copyTime).count()) / static_cast<double>(packages);
}
BENCHMARK(BM_WrapBesideMemcpy);

} // namespace

BENCHMARK_MAIN();
