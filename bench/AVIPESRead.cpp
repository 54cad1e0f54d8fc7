// Parsing essence files that are already in the page cache, beside read(2)
// of the same bytes into one reused buffer in the same run:
// - the PES parser following the video stream of a ~100 MB MPEG program
//   stream (the fixture ps_mpeg2_mp2.vob repeated), payload handed out;
// - the AVI reader walking a ~100 MB AVI file (the fixture avi_mjpeg_pcm.avi
//   with its 'movi' chunks repeated), every chunk handed out.
// The counter "ratio" of a parse is the read(2) time over the parser's time,
// both measured in each iteration (aim for the PES parser with default
// blocks: at least 0.5).
//
// Both files are made in /tmp when the benchmarks start and removed at exit.
// The fixtures are found in $KAVREL_ESSENCE_DIR, else in ../shared/essence
// beside the source tree.

#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/AVI/AVIReader.h>
#include <Kavrel/Essence/MPEG/PESParser.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Kavrel;

namespace
{

typedef std::vector<unsigned char> Bytes;

unsigned long long const TARGET_SIZE = 100ULL * 1000 * 1000;
std::size_t const READ_SIZE = 2 * 1024 * 1024;

std::string essenceDir()
{
    if (char const* dir = std::getenv("KAVREL_ESSENCE_DIR"))
        return dir;
    std::string here(__FILE__);
    return here.substr(0, here.rfind('/')) + "/../../shared/essence";
}

Bytes fixture(char const* name)
{
    std::ifstream in(essenceDir() + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned int le32(unsigned char const* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned int>(p[3]) << 24;
}

void putLe32(unsigned char* p, unsigned long long v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct BenchFile
{
    std::string path;
    std::wstring widePath;
    unsigned long long size = 0;
    bool ready = false;
};

std::vector<std::string>& madeFiles()
{
    static std::vector<std::string> files;
    return files;
}

void removeFiles()
{
    for (std::string const& f : madeFiles())
        ::unlink(f.c_str());
}

bool writeFile(BenchFile& file, char const* name, Bytes const& bytes)
{
    file.path = std::string("/tmp/kavrel-bench-") + name + "-" + std::to_string(::getpid());
    file.widePath.assign(file.path.begin(), file.path.end());
    int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    if (madeFiles().empty())
        std::atexit(&removeFiles);
    madeFiles().push_back(file.path);
    bool const ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    file.size = bytes.size();
    file.ready = ok;
    return ok;
}

// The program stream repeated to about TARGET_SIZE bytes.
BenchFile const& programStream()
{
    static BenchFile const file = [] {
        BenchFile f;
        Bytes const one = fixture("ps_mpeg2_mp2.vob");
        if (one.empty())
            return f;
        Bytes all;
        all.reserve(TARGET_SIZE + one.size());
        while (all.size() < TARGET_SIZE)
            all.insert(all.end(), one.begin(), one.end());
        writeFile(f, "pes", all);
        return f;
    }();
    return file;
}

// The AVI file with the contents of its 'movi' list repeated, the sizes of
// 'movi' and 'RIFF' made to match; the 'idx1' behind it is left out.
BenchFile const& aviFile()
{
    static BenchFile const file = [] {
        BenchFile f;
        Bytes const one = fixture("avi_mjpeg_pcm.avi");
        if (one.size() < 12)
            return f;
        // The top-level children of the 'AVI ' form, up to 'movi'.
        std::size_t at = 12;
        while (at + 12 <= one.size())
        {
            unsigned int const size = le32(&one[at + 4]);
            if (std::memcmp(&one[at], "LIST", 4) == 0 && std::memcmp(&one[at + 8], "movi", 4) == 0)
                break;
            at += 8 + size + (size & 1);
        }
        if (at + 12 > one.size())
            return f;
        unsigned int const moviSize = le32(&one[at + 4]);
        Bytes const head(one.begin(), one.begin() + static_cast<long>(at + 12));
        Bytes const chunks(one.begin() + static_cast<long>(at + 12), one.begin() + static_cast<long>(at + 8 + moviSize));
        Bytes all = head;
        all.reserve(TARGET_SIZE + chunks.size());
        while (all.size() < TARGET_SIZE)
            all.insert(all.end(), chunks.begin(), chunks.end());
        putLe32(&all[at + 4], all.size() - at - 8);
        putLe32(&all[4], all.size() - 8);
        writeFile(f, "avi", all);
        return f;
    }();
    return file;
}

bool warm(BenchFile const& file, benchmark::State& state)
{
    if (!file.ready)
    {
        state.SkipWithError("cannot make the file (essence fixtures missing?)");
        return false;
    }
    std::vector<unsigned char> buffer(READ_SIZE);
    int fd = ::open(file.path.c_str(), O_RDONLY);
    while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0)
    {
    }
    if (fd >= 0)
        ::close(fd);
    return true;
}

void report(benchmark::State& state, BenchFile const& file)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

/// read(2) of the whole file into buffer: the bytes read.
unsigned long long readAll(BenchFile const& file, std::vector<unsigned char>& buffer)
{
    int fd = ::open(file.path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned long long total = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
        total += static_cast<unsigned long long>(got);
    ::close(fd);
    return total;
}

void readSyscall(benchmark::State& state, BenchFile const& file)
{
    if (!warm(file, state))
        return;
    std::vector<unsigned char> buffer(READ_SIZE);
    for (auto _ : state)
    {
        unsigned long long const total = readAll(file, buffer);
        benchmark::DoNotOptimize(total);
        if (total != file.size)
            state.SkipWithError("short read");
    }
    report(state, file);
}

// Runs parse over a new file slice source per iteration, whose smallest
// block is range(0) (0: its default); parse returns what it counted.
template <class Parse>
void parseFile(benchmark::State& state, BenchFile const& file, char const* counter, Parse parse)
{
    if (!warm(file, state))
        return;
    typedef std::chrono::steady_clock Clock;
    double count = 0;
    std::vector<unsigned char> buffer(READ_SIZE);
    Clock::duration parseTime{};
    Clock::duration readTime{};
    for (auto _ : state)
    {
        Clock::time_point const t0 = Clock::now();
        {
            Templates::SharedPtr<DataIO::SliceSource> source(new DataIO::File::FileSliceSource(
                file.widePath.c_str(), static_cast<unsigned long long>(state.range(0)), 0));
            count = parse(source);
        }
        Clock::time_point const t1 = Clock::now();
        benchmark::DoNotOptimize(readAll(file, buffer));
        readTime += Clock::now() - t1;
        parseTime += t1 - t0;
    }
    state.counters[counter] = count;
    // read(2) of the same file in the same run over the parser's time.
    state.counters["ratio"] = static_cast<double>(readTime.count()) / static_cast<double>(parseTime.count());
    report(state, file);
}

// The video payload through the parser.
void BM_PES_Parse(benchmark::State& state)
{
    parseFile(state, programStream(), "payload MB", [](Templates::SharedPtr<DataIO::SliceSource> const& source) {
        Essence::MPEG::PESParser parser(source, 1ULL << 20, false);
        unsigned long long payload = 0;
        while (!parser.endOfStream())
        {
            std::unique_ptr<DataIO::Slice> s = parser.read(READ_SIZE);
            if (!s)
                break;
            if (s->size() > 0)
                benchmark::DoNotOptimize(s->begin()[s->size() - 1]);
            payload += s->size();
        }
        return static_cast<double>(payload) / 1e6;
    });
}

void BM_PES_ReadSyscall(benchmark::State& state)
{
    readSyscall(state, programStream());
}

void BM_AVI_ReadSyscall(benchmark::State& state)
{
    readSyscall(state, aviFile());
}

// Every chunk through the reader.
void BM_AVI_Read(benchmark::State& state)
{
    parseFile(state, aviFile(), "chunks", [](Templates::SharedPtr<DataIO::SliceSource> const& source) {
        DataIO::SliceReader reader(source);
        Essence::AVI::AVIReader avi(reader);
        unsigned long long chunks = 0;
        if (avi.initialize() == nullptr)
            return -1.0;
        unsigned int id = 0;
        DataIO::Chain data;
        while (avi.read(id, data))
        {
            if (!data.empty())
            {
                benchmark::DoNotOptimize(data.begin()->begin()[0]);
                ++chunks;
                data.clear();
            }
        }
        return static_cast<double>(chunks);
    });
}

BENCHMARK(BM_PES_ReadSyscall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PES_Parse)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AVI_ReadSyscall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AVI_Read)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
