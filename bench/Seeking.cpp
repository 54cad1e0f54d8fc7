// The seeker turning edit units into stream offsets, over files built in
// memory: a constant edit-unit byte count, a chain of constant-byte-count
// segments (1,000 and 10,000 of them, so the cost per lookup in segments
// shows in one run), and a variable index of one hour at 25 fps (90,000
// entries in segments of 1,500). Lookups are warm (the index read and, for
// the chain, the segment starts worked out once) and reported as time per
// byteOffsetForEditUnit; the two chains are also timed in turn in one
// benchmark, whose counter "growth" is the cost at 10,000 segments over that
// at 1,000.
//
// Beside them, a cold partition lookup on files of 1,000 and 10,000 body
// partitions with a RIP: a new reader and seeker each time, then the
// partition holding a random edit unit. Reported: the partition packs read
// by the lookup alone (partitionsRead), by the RIP-driven estimate provider
// the seeker chooses and by the backward walk that bisects the RIP.

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include "SeekingFiles.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace Kavrel;

namespace
{

using namespace SeekingFiles;

/// A memory source that notes which partition packs are read.
class Source : public DataIO::RandomAccessDataSource
{
public:
    explicit Source(File const& file) : file_(file), packs_(file.packOffsets.begin(), file.packOffsets.end()) {}
    unsigned long long absoluteOffset() const override { return position_; }
    bool endOfStream() const override { return position_ >= file_.bytes.size(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        if (packs_.count(position_) != 0)
            packsRead.insert(position_);
        unsigned long long const n = std::min<unsigned long long>(size, remaining());
        if (n != 0)
            std::memcpy(buffer, file_.bytes.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, remaining());
        position_ += n;
        return n;
    }
    unsigned long long remaining() const override { return file_.bytes.size() - std::min<unsigned long long>(position_, file_.bytes.size()); }
    unsigned long long discard() override { return skip(remaining()); }
    unsigned long long seek(unsigned long long position) override
    {
        position_ = std::min<unsigned long long>(position, file_.bytes.size());
        return position_;
    }
    std::set<unsigned long long> packsRead;

private:
    File const& file_;
    std::set<unsigned long long> packs_;
    unsigned long long position_ = 0;
};

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

void lookups(benchmark::State& state, File const& file, long long editUnits)
{
    Source source(file);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Seeker seeker(reader, true, 1, 2, false, ProfilePtr());
    std::mt19937_64 random(7);
    std::vector<long long> wanted(4096);
    for (long long& e : wanted)
        e = static_cast<long long>(random() % static_cast<unsigned long long>(editUnits));
    unsigned long long offset = 0;
    for (long long e : wanted)
        if (!seeker.byteOffsetForEditUnit(e, offset))
            state.SkipWithError("edit unit not found");
    std::size_t i = 0;
    for (auto _ : state)
    {
        seeker.byteOffsetForEditUnit(wanted[i++ & 4095], offset);
        benchmark::DoNotOptimize(offset);
    }
}

void BM_ConstantByteCount(benchmark::State& state)
{
    static File const file = build(1, segment(0, 0, 1000, {}, 1));
    lookups(state, file, 90000);
}
BENCHMARK(BM_ConstantByteCount);

void BM_ChainedConstantSegments(benchmark::State& state)
{
    unsigned int const segments = static_cast<unsigned int>(state.range(0));
    Bytes index;
    for (unsigned int i = 0; i < segments; ++i)
        append(index, segment(90LL * i, 90, 1000 + i % 7, {}, i + 1));
    File const file = build(1, index);
    lookups(state, file, 90LL * segments);
    state.counters["segments"] = segments;
}
BENCHMARK(BM_ChainedConstantSegments)->Arg(1000)->Arg(10000);

/// A chain of constant-byte-count segments of 90 edit units each.
File chain(unsigned int segments)
{
    Bytes index;
    for (unsigned int i = 0; i < segments; ++i)
        append(index, segment(90LL * i, 90, 1000 + i % 7, {}, i + 1));
    return build(1, index);
}

/// Both chains looked up in turn in one run, 4096 random lookups at a time:
/// "growth" is the time per lookup among 10,000 segments over that among
/// 1,000 (aim: at most 1.3).
void BM_ChainedConstantSegmentsGrowth(benchmark::State& state)
{
    typedef std::chrono::steady_clock Clock;
    File const files[2] = {chain(1000), chain(10000)};
    std::unique_ptr<Source> sources[2];
    std::unique_ptr<MXFIO::Reader2> readers[2];
    std::unique_ptr<MXFIO::Seeker> seekers[2];
    std::vector<long long> wanted[2];
    std::mt19937_64 random(7);
    for (int k = 0; k < 2; ++k)
    {
        sources[k].reset(new Source(files[k]));
        readers[k].reset(new MXFIO::Reader2(*sources[k], Kavrel::MetaMetadata::standardDictionary(), 65536));
        seekers[k].reset(new MXFIO::Seeker(*readers[k], true, 1, 2, false, ProfilePtr()));
        unsigned long long const editUnits = 90ULL * (k == 0 ? 1000 : 10000);
        wanted[k].resize(4096);
        unsigned long long offset = 0;
        for (long long& e : wanted[k])
        {
            e = static_cast<long long>(random() % editUnits);
            if (!seekers[k]->byteOffsetForEditUnit(e, offset))
                state.SkipWithError("edit unit not found");
        }
    }
    Clock::duration times[2] = {};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k)
        {
            Clock::time_point const t0 = Clock::now();
            unsigned long long offset = 0;
            for (long long e : wanted[k])
            {
                seekers[k]->byteOffsetForEditUnit(e, offset);
                benchmark::DoNotOptimize(offset);
            }
            times[k] += Clock::now() - t0;
        }
    double const lookups = static_cast<double>(state.iterations()) * 4096;
    state.counters["ns 1000"] = std::chrono::duration<double, std::nano>(times[0]).count() / lookups;
    state.counters["ns 10000"] = std::chrono::duration<double, std::nano>(times[1]).count() / lookups;
    state.counters["growth"] = static_cast<double>(times[1].count()) / static_cast<double>(times[0].count());
}
BENCHMARK(BM_ChainedConstantSegmentsGrowth);

void BM_VariableOneHourAt25(benchmark::State& state)
{
    Bytes index;
    unsigned long long offset = 0;
    for (unsigned int s = 0; s < 60; ++s)
    {
        std::vector<unsigned long long> entries;
        for (unsigned int e = 0; e < 1500; ++e)
        {
            entries.push_back(offset);
            offset += e % 12 == 0 ? 150000 : 40000;
        }
        append(index, segment(1500LL * s, 1500, 0, entries, s + 1));
    }
    File const file = build(1, index);
    lookups(state, file, 90000);
}
BENCHMARK(BM_VariableOneHourAt25);

/// Cold lookups of random edit units: each on a new reader and seeker.
void coldLookups(benchmark::State& state, bool throughSeeker)
{
    unsigned int const partitions = static_cast<unsigned int>(state.range(0));
    File const file = build(partitions, segment(0, 0, 1000, {}, 1));
    std::mt19937_64 random(11);
    double read = 0;
    double worst = 0;
    double lookupsDone = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Made and destroyed outside the timing: only the lookup counts.
        std::unique_ptr<Source> source(new Source(file));
        std::unique_ptr<MXFIO::Reader2> reader(new MXFIO::Reader2(*source, Kavrel::MetaMetadata::standardDictionary(), 65536));
        std::unique_ptr<MXFIO::Seeker> seeker(new MXFIO::Seeker(*reader, true, 1, 2, false, ProfilePtr()));
        long long const editUnit = static_cast<long long>(random() % partitions);
        unsigned long long offset = 0;
        seeker->byteOffsetForEditUnit(editUnit, offset);
        source->packsRead.clear();
        state.ResumeTiming();
        MXFIO::Partition* found =
            throughSeeker ? seeker->partitionContainingRelativeOffset(offset, static_cast<unsigned long long>(editUnit))
                          : MXFIO::partitionContainingRelativeOffset(*reader, 1, offset, false);
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        if (found == nullptr)
            state.SkipWithError("no partition found");
        read += static_cast<double>(source->packsRead.size());
        worst = std::max(worst, static_cast<double>(source->packsRead.size()));
        lookupsDone += 1;
        seeker.reset();
        reader.reset();
        source.reset();
        state.ResumeTiming();
    }
    state.counters["partitionsRead"] = read / std::max(1.0, lookupsDone);
    state.counters["partitionsReadWorst"] = worst;
    state.counters["partitions"] = partitions;
}

void BM_ColdPartitionLookupEstimate(benchmark::State& state)
{
    coldLookups(state, true);
}
BENCHMARK(BM_ColdPartitionLookupEstimate)->Arg(1000)->Arg(10000)->Iterations(200);

void BM_ColdPartitionLookupBackwardWalk(benchmark::State& state)
{
    coldLookups(state, false);
}
BENCHMARK(BM_ColdPartitionLookupBackwardWalk)->Arg(1000)->Arg(10000)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
