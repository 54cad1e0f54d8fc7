// SliceReader::readAligned of whole frames over a FileSliceSource, beside
// fread into one reused buffer, over a 1 GiB file in the page cache.
//
// Counters: bytes_copied is what the reader copied beyond the file read
// itself (non-zero only for frames that straddle two blocks); the reported
// bytes per second are the frame bytes delivered.

#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/DataIO/SliceReader.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Kavrel;

namespace
{

unsigned long long const FILE_SIZE = 1ULL << 30;

std::string const& benchFile()
{
    static std::string const path = "/tmp/kavrel-slices-bench-" + std::to_string(::getpid()) + ".bin";
    return path;
}

void createFile()
{
    std::FILE* f = std::fopen(benchFile().c_str(), "wb");
    if (f == nullptr)
    {
        std::perror("bench file");
        std::exit(1);
    }
    std::vector<unsigned char> chunk(1 << 20);
    unsigned state = 12345;
    for (unsigned char& b : chunk)
    {
        state = state * 1103515245u + 12345u;
        b = static_cast<unsigned char>(state >> 16);
    }
    for (unsigned long long written = 0; written < FILE_SIZE; written += chunk.size())
        std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
}

std::wstring widePath()
{
    std::string const& p = benchFile();
    return std::wstring(p.begin(), p.end());
}

// Passes the file source through and remembers the windows it delivered, so
// that a frame can be told shared (inside one delivered slice) or copied.
class ObservingSource : public DataIO::SliceSource
{
public:
    ObservingSource(unsigned long long minimum, unsigned long long maximum)
        : file_(widePath().c_str(), minimum, maximum)
    {
    }
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override
    {
        std::unique_ptr<DataIO::Slice> s = file_.read(size);
        previous_ = last_;
        last_ = Range{s->begin(), s->end()};
        return s;
    }
    unsigned long long absoluteOffset() const override { return file_.absoluteOffset(); }
    bool endOfStream() const override { return file_.endOfStream(); }
    unsigned long long skip(unsigned long long size) override { return file_.skip(size); }

    bool delivered(DataIO::Slice const& s) const { return last_.holds(s) || previous_.holds(s); }

private:
    struct Range
    {
        unsigned char const* begin = nullptr;
        unsigned char const* end = nullptr;
        bool holds(DataIO::Slice const& s) const { return s.begin() >= begin && s.end() <= end && begin != nullptr; }
    };
    DataIO::File::FileSliceSource file_;
    Range last_;
    Range previous_;
};

void sliceReaderFrames(benchmark::State& state, unsigned long long frame, unsigned long long blockSize)
{
    unsigned long long copied = 0;
    unsigned long long frames = 0;
    for (auto _ : state)
    {
        ObservingSource* source = new ObservingSource(blockSize, blockSize);
        DataIO::SliceReader reader((Templates::SharedPtr<DataIO::SliceSource>(source)));
        for (unsigned long long left = FILE_SIZE; left >= frame; left -= frame)
        {
            std::unique_ptr<DataIO::Slice> s = reader.readAligned(frame);
            benchmark::DoNotOptimize(s->begin());
            if (!source->delivered(*s))
                copied += frame;
            ++frames;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(frames * frame));
    state.counters["bytes_copied"] = benchmark::Counter(static_cast<double>(copied) / state.iterations());
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
}

void freadFrames(benchmark::State& state, unsigned long long frame)
{
    std::vector<unsigned char> buffer(frame);
    unsigned long long frames = 0;
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(benchFile().c_str(), "rb");
        while (std::fread(buffer.data(), 1, frame, f) == frame)
        {
            benchmark::DoNotOptimize(buffer.data());
            ++frames;
        }
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(frames * frame));
    state.counters["bytes_copied"] = benchmark::Counter(0);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    createFile();
    unsigned long long const frames[] = {200 * 1000, 1200 * 1000};
    for (unsigned long long frame : frames)
    {
        std::string const name = std::to_string(frame / 1000) + "KB";
        benchmark::RegisterBenchmark(("fread/" + name).c_str(), freadFrames, frame)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
        // Blocks of the frame size (the source's default sizes): every frame
        // is one block, shared.
        benchmark::RegisterBenchmark(("SliceReader_readAligned/" + name + "/frame_blocks").c_str(),
                                     sliceReaderFrames, frame, 0ULL)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
        // 2 MiB blocks: frames share blocks, and those that straddle two are
        // joined into one copy.
        benchmark::RegisterBenchmark(("SliceReader_readAligned/" + name + "/2MiB_blocks").c_str(),
                                     sliceReaderFrames, frame, 2ULL << 20)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(benchFile().c_str());
    return 0;
}
