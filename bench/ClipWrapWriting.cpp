// Writing a clip-wrapped OP-Atom style file (one picture element of 512
// edit units of 1 MiB, its length patched at the end, a VBE index in the
// footer) through the clip wrapper and the push creator into a file sink,
// beside the same essence bytes written straight to the same kind of sink
// in the same iteration. The ratio counter is raw time over wrapped time
// (aim: at least 0.8), each the fastest of the iterations, the order of the
// two swapped from one iteration to the next.
//
// Then the time finishWork takes to patch the element's length once the
// file is written, at two essence sizes: it seeks once and writes the
// length, so it must not grow with the essence.
//
// The files go to the temporary directory ("TMP", else "TEMP", else /tmp)
// and are removed after each iteration. Writing into the page cache of a
// shared machine varies from run to run; compare within one run.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>
#include <Kavrel/MXFIO/Writing/Creator.h>

#include "EndlessAnalyzer.h"
#include "WritingSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

using namespace Kavrel;
using Bench::scratchPath;
using Bench::wide;

namespace
{

unsigned int const unitBytes = 1u << 20;
unsigned int const throughputUnits = 512;
int const sinkBuffer = 1 << 20;

/// The endless picture analyzer, ended after count edit units.
class Counted : public Bench::Endless<GenericContainer::PictureAnalyzer>
{
public:
    explicit Counted(unsigned int count) : Endless(unitBytes, 1), count_(count) {}
    bool nextEditUnit(GenericContainer::EditUnit& unit) override
    {
        if (delivered_ >= count_)
            return false;
        ++delivered_;
        return Endless::nextEditUnit(unit);
    }
    bool done() override { return delivered_ >= count_; }

private:
    unsigned int count_;
    unsigned int delivered_ = 0;
};

/// Header metadata with a Preface (OP-Atom) and a content storage, for the
/// wrapper to add its file package to.
MXFIO::PullCreator::PartitionMetadataPtr header()
{
    unsigned char const op[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x02,
                                  0x0d, 0x01, 0x02, 0x01, 0x10, 0x00, 0x00, 0x00};
    return Bench::minimalHeader(op);
}

/// One clip-wrapped file of units edit units, written through the push
/// creator; the header is rewritten closed. The sink stays open so that
/// the caller can patch the length.
struct ClipFile
{
    MXFIO::PullCreator::PartitionMetadataPtr metadata;
    DataIO::File::FileDataSink sink;
    MXFIO::Creator creator;

    ClipFile(std::string const& path, unsigned int units)
        : metadata(header()), sink(wide(path).c_str(), false, sinkBuffer),
          creator(metadata, sink, 0, 0, OPBuilders::WrappingContext())
    {
        unsigned char const jpeg2000Clip[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x07,
                                                0x0d, 0x01, 0x03, 0x01, 0x02, 0x0c, 0x02, 0x00};
        GenericContainer::ClipWrapper::Wrapper wrapper(metadata, Types::UniversalLabel(jpeg2000Clip),
                                                       Templates::Rational<int>(25),
                                                       Templates::SharedPtr<DataIO::BufferSliceSource>(), 0);
        wrapper.addAnalyzer(Templates::SharedPtr<GenericContainer::EssenceAnalyzer>(new Counted(units)));
        creator.headerPartitionHasEssence(false);
        creator.addEssenceContainer(wrapper.commit(), MXFIO::INDEX_TABLE_GENERATION_NONE,
                                    MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS, false,
                                    MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
        while (creator.writeUnit(true) != 4)
        {
        }
        creator.updatePartition(0, true);
    }
};

typedef std::chrono::steady_clock Clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The clip-wrapped file, finished, timed.
double wrapped(std::string const& path)
{
    Clock::time_point const start = Clock::now();
    {
        ClipFile f(path, throughputUnits);
        f.creator.finishWork(f.sink);
        f.sink.flush();
    }
    return since(start);
}

/// The same essence bytes straight into the same kind of sink, timed.
double raw(std::string const& path, Counted& essence)
{
    Clock::time_point const start = Clock::now();
    {
        DataIO::File::FileDataSink sink(wide(path).c_str(), false, sinkBuffer);
        for (unsigned int i = 0; i < throughputUnits; ++i)
            sink.write(essence.buffer(), essence.size());
        sink.flush();
    }
    return since(start);
}

void BM_ClipWrapWritingBesideRawWrite(benchmark::State& state)
{
    std::string const path = scratchPath("bench_ClipWrapWriting");
    Counted essence(0);
    double fastestRaw = std::numeric_limits<double>::max();
    double fastestWrapped = std::numeric_limits<double>::max();
    bool wrappedFirst = false;
    for (auto _ : state)
    {
        double w, r;
        if (wrappedFirst)
        {
            w = wrapped(path);
            std::remove(path.c_str());
            r = raw(path, essence);
        }
        else
        {
            r = raw(path, essence);
            std::remove(path.c_str());
            w = wrapped(path);
        }
        std::remove(path.c_str());
        wrappedFirst = !wrappedFirst;
        fastestRaw = std::min(fastestRaw, r);
        fastestWrapped = std::min(fastestWrapped, w);
        state.SetIterationTime(w);
    }
    double const bytes = static_cast<double>(throughputUnits) * unitBytes;
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes));
    state.counters["raw_MiB_per_s"] = bytes / fastestRaw / (1 << 20);
    state.counters["wrapped_MiB_per_s"] = bytes / fastestWrapped / (1 << 20);
    state.counters["ratio"] = fastestRaw / fastestWrapped;
}
BENCHMARK(BM_ClipWrapWritingBesideRawWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

/// finishWork alone on a clip of state.range(0) edit units of 1 MiB: the
/// file is written and flushed outside the timing.
void BM_FinishWork(benchmark::State& state)
{
    std::string const path = scratchPath("bench_ClipWrapWriting_finish");
    unsigned int const units = static_cast<unsigned int>(state.range(0));
    for (auto _ : state)
    {
        {
            ClipFile f(path, units);
            f.sink.flush();
            Clock::time_point const start = Clock::now();
            f.creator.finishWork(f.sink);
            f.sink.flush();
            state.SetIterationTime(since(start));
        }
        std::remove(path.c_str());
    }
    state.counters["essence_MiB"] = units;
}
BENCHMARK(BM_FinishWork)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5)->Arg(16)->Arg(512);

} // namespace

BENCHMARK_MAIN();
