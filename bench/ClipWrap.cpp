// Clip wrapping of a picture stream (250 edit units of 250,000 bytes,
// 50 Mbit/s at 25 fps) into one element with a patched length on a 512-byte
// KAG, written to a memory sink, beside a raw write of the same essence
// slices to the same sink in the same run. The worker moves the analyzer's
// slices instead of copying them, so the wrapped write should cost little
// more than the raw one: the ratio counter is raw time over wrapping time
// (aim: at least 0.8). The worker keeps its own index generator, so the
// index entry of every edit unit is still built.

#include "GenericContainer/ClipWrapper/Worker_impl.h"

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{

namespace K = Kavrel;
namespace GC = Kavrel::GenericContainer;

unsigned int const PICTURE_BYTES = 250000;
unsigned int const EDIT_UNITS = 250;

/// Copies what it is given into one buffer, from its start again once full,
/// as a file's page cache would take it.
class Sink : public K::DataIO::DataSink
{
public:
    Sink() : buffer_(64u << 20) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        while (size != 0)
        {
            if (at_ == buffer_.size())
                at_ = 0;
            unsigned long long const n = std::min<unsigned long long>(size, buffer_.size() - at_);
            std::memcpy(buffer_.data() + at_, data, n);
            at_ += n;
            data += n;
            size -= n;
            total_ += n;
        }
    }
    unsigned long long absoluteOffset() const override { return total_; }
    void write(K::DataIO::Chain const& chain)
    {
        for (K::DataIO::Slice const& s : chain)
            write(s.begin(), s.size());
    }

private:
    std::vector<unsigned char> buffer_;
    std::size_t at_ = 0;
    unsigned long long total_ = 0;
};

class Picture : public GC::PictureAnalyzer
{
public:
    explicit Picture(K::DataIO::Block* block) : block_(block) {}
    void editRate(K::Templates::Rational<int> const&) override {}
    void maximumToSkip(std::uint64_t) override {}
    std::uint64_t maximumToSkip() const override { return 0; }
    bool preload() override { return true; }
    bool setMetadata(K::Metadata::PartitionMetadata&, K::Metadata::Structural::SourcePackage*, std::uint32_t,
                     std::uint32_t) override
    {
        return true;
    }
    bool nextEditUnit(GC::EditUnit& unit) override
    {
        if (delivered_ == EDIT_UNITS)
            return false;
        unit.data.push_back(std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(block_, 0, PICTURE_BYTES)));
        unit.duration = K::Templates::Rational<int>(1, 25);
        unit.valid = true;
        ++delivered_;
        return true;
    }
    bool finalize() override { return true; }
    K::Types::UniversalLabel universalLabel() const override
    {
        static unsigned char const zero[16] = {};
        return K::Types::UniversalLabel(zero);
    }
    bool isCBE() const override { return false; }
    std::uint32_t boundedEditUnitSize() const override { return 0; }
    bool containsTemporalDependencies() const override { return false; }
    K::Templates::Rational<int> editRate() const override { return K::Templates::Rational<int>(25); }
    K::Utils::TimeCode currentTimeCode() const override { return K::Utils::TimeCode(); }
    std::uint8_t itemTypeIdentifier() const override { return 0x15; }
    std::uint8_t essenceElementType() const override { return 0x05; }
    std::uint32_t requiredKAGSize() const override { return 512; }
    bool done() override { return delivered_ == EDIT_UNITS; }
    void boundedEditUnitSize(int) override {}

private:
    K::DataIO::Block* block_;
    unsigned int delivered_ = 0;
};

struct Essence
{
    Essence() : holder(K::DataIO::Memory::MemoryBlockFactory::instance()->create(PICTURE_BYTES))
    {
        for (unsigned int i = 0; i < PICTURE_BYTES; ++i)
            holder.block()->buffer()[i] = static_cast<unsigned char>(i * 7);
    }
    K::DataIO::BlockHolder holder;
};

void wrapClip(Essence const& essence, Sink& sink)
{
    static K::Metadata::Structural::SourcePackage* const none = nullptr;
    unsigned char zero[16] = {};
    GC::ClipWrapper::Wrapper wrapper(none, K::Types::UniversalLabel(zero), K::Templates::Rational<int>(25),
                                     K::Templates::SharedPtr<K::DataIO::BufferSliceSource>(), 0);
    wrapper.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(new Picture(essence.holder.block())));
    std::unique_ptr<GC::Source> source = wrapper.commit();
    K::MXFIO::KLVSource::FutureUpdaterPtr patch;
    unsigned long long patchOffset = 0;
    for (;;)
    {
        K::DataIO::Chain chain;
        bool complete = false;
        K::MXFIO::KLVSource::FutureUpdaterPtr updater;
        K::Templates::Rational<long long> duration(0);
        unsigned long long const offset = sink.absoluteOffset();
        bool const more = source->next(chain, complete, updater, duration);
        if (updater.get() != nullptr)
        {
            patch = updater;
            patchOffset = offset;
        }
        sink.write(chain);
        if (!more)
            break;
    }
    source->finalize();
    K::DataIO::Chain keyAndLength;
    unsigned long long position = 0;
    patch->update(patchOffset, position, keyAndLength);
    sink.write(keyAndLength);
}

void writeRaw(Essence const& essence, Sink& sink)
{
    for (unsigned int i = 0; i < EDIT_UNITS; ++i)
    {
        K::DataIO::Slice const slice(essence.holder.block(), 0, PICTURE_BYTES);
        sink.write(slice.begin(), slice.size());
    }
}

void BM_ClipWrap(benchmark::State& state)
{
    Essence essence;
    Sink sink;
    for (auto _ : state)
        wrapClip(essence, sink);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * EDIT_UNITS * PICTURE_BYTES);
}
BENCHMARK(BM_ClipWrap)->Unit(benchmark::kMillisecond);

void BM_RawWrite(benchmark::State& state)
{
    Essence essence;
    Sink sink;
    for (auto _ : state)
        writeRaw(essence, sink);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * EDIT_UNITS * PICTURE_BYTES);
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

// Both in turn on the same sink, each timed on its own;
// ratio = raw write time / clip wrapping time.
void BM_ClipWrapBesideRawWrite(benchmark::State& state)
{
    typedef std::chrono::steady_clock Clock;
    Essence essence;
    Sink sink;
    Clock::duration wrapTime{};
    Clock::duration rawTime{};
    for (auto _ : state)
    {
        Clock::time_point const t0 = Clock::now();
        wrapClip(essence, sink);
        Clock::time_point const t1 = Clock::now();
        writeRaw(essence, sink);
        Clock::time_point const t2 = Clock::now();
        wrapTime += t1 - t0;
        rawTime += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(rawTime.count()) / static_cast<double>(wrapTime.count());
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * 2 * EDIT_UNITS * PICTURE_BYTES);
}
BENCHMARK(BM_ClipWrapBesideRawWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
