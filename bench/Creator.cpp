// The push creator writing a 1 GiB frame-wrapped file (1,024 content
// packages of 1 MiB, header rewritten closed at the end) into a file sink,
// beside the same essence bytes written straight to the same kind of sink.
// The ratio of the two throughputs is the creator's cost: every unit should
// reach the sink as the slices the source handed out, in large writes.
//
// The files go to the temporary directory ("TMP", else "TEMP", else /tmp)
// and are removed after each iteration, outside the timing. Writing a
// gigabyte into the page cache of a shared machine varies by a factor of
// two from run to run, so each benchmark is repeated and reports its
// fastest run ("_min") beside mean and median; compare the two minimums,
// best with --benchmark_enable_random_interleaving=true.

#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/Types/UMID32.h>

#include "BlockUnitSource.h"
#include "WritingSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <string>

using namespace Kavrel;
using Bench::scratchPath;
using Bench::wide;

namespace
{

unsigned long long const frameBytes = 1ull << 20;
unsigned long long const frames = 1024;
int const sinkBuffer = 1 << 20;

/// frames content packages, each one frame-wrapped picture element of
/// frameBytes (key, 4-byte length, value) in one shared block.
struct Frames : Bench::BlockUnitSource
{
    Metadata::Structural::SourcePackage* filePackage;

    explicit Frames(Metadata::Structural::SourcePackage* p) : BlockUnitSource(frameBytes), filePackage(p)
    {
        unsigned char const kl[20] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01,
                                      0x03, 0x01, 0x15, 0x01, 0x08, 0x01, 0x83, 0x0f, 0xff, 0xec};
        std::memcpy(block.block()->buffer(), kl, sizeof kl);
    }
    bool next(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
              Templates::Rational<long long>& duration) override
    {
        if (done())
        {
            complete = true;
            return false;
        }
        return BlockUnitSource::next(out, complete, updater, duration);
    }
    bool done() const override { return units >= frames; }
    Metadata::Structural::SourcePackage* sourcePackage() override { return filePackage; }
};

double fastest(std::vector<double> const& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}

/// Both benchmarks alike: a few whole files, each repeated for the fastest.
void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2)
        ->Repetitions(5)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true);
}

/// Header metadata with a Preface (OP1a), a content storage and the file
/// package of the frames.
MXFIO::PullCreator::PartitionMetadataPtr header(Metadata::Structural::SourcePackage*& package)
{
    typedef Metadata::Structural::StructuralMetadataKeys Keys;
    namespace S = Metadata::Structural;
    unsigned char const op[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                                  0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00};
    S::ContentStorage* storage = nullptr;
    MXFIO::PullCreator::PartitionMetadataPtr metadata = Bench::minimalHeader(op, &storage);
    package = S::createMetadataSet<S::SourcePackage>(*metadata, Keys::sourcePackage());
    unsigned char umid[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0d, 0x20, 0x13};
    Types::UMID32 const uid(umid);
    package->packageUID(&uid);
    storage->appendPackage(package);
    return metadata;
}

void BM_CreatorFileOneGiB(benchmark::State& state)
{
    std::string const path = scratchPath("bench_Creator_push");
    unsigned long long written = 0;
    for (auto _ : state)
    {
        {
            Metadata::Structural::SourcePackage* package = 0;
            MXFIO::PullCreator::PartitionMetadataPtr metadata = header(package);
            DataIO::File::FileDataSink sink(wide(path).c_str(), false, sinkBuffer);
            MXFIO::Creator creator(metadata, sink, 0, 0, OPBuilders::WrappingContext());
            creator.addEssenceContainer(std::unique_ptr<GenericContainer::Source>(new Frames(package)),
                                        MXFIO::INDEX_TABLE_GENERATION_NONE, MXFIO::INDEX_TABLE_GENERATION_NONE,
                                        false, MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
            while (creator.writeUnit(true) != 4)
            {
            }
            creator.updatePartition(0, true);
            written = sink.absoluteOffset();
            sink.flush();
        }
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * frames * frameBytes));
    state.counters["file_bytes"] = static_cast<double>(written);
}
BENCHMARK(BM_CreatorFileOneGiB)->Apply(repeated);

void BM_StraightFileOneGiB(benchmark::State& state)
{
    std::string const path = scratchPath("bench_Creator_straight");
    Bench::BlockUnitSource frame(frameBytes);
    unsigned char const* bytes = frame.block.block()->buffer();
    for (auto _ : state)
    {
        {
            DataIO::File::FileDataSink sink(wide(path).c_str(), false, sinkBuffer);
            for (unsigned long long i = 0; i < frames; ++i)
                sink.write(bytes, frameBytes);
            sink.flush();
        }
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * frames * frameBytes));
}
BENCHMARK(BM_StraightFileOneGiB)->Apply(repeated);

} // namespace

BENCHMARK_MAIN();
