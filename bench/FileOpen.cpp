// Opening an MXF file: a sparse 20 GB file of 1,000 partitions (a header, 998
// body partitions of one 20 MB essence element each, whose values are holes
// left by seeking past the end, and a footer), with the footer named by the
// header pack, named only by the RIP, or by neither (found from the end).
// Reported: the reads of the source (calls, and reads at a new place, which
// is what reaches the disk through the source's buffer) and the bytes read to
// reach the footer, the time to open, and a walk over every partition.
//
// Beside it, the push parser over a 256 MiB file of 64 KiB essence elements
// in the page cache, against read(2) of the same bytes: the parser skips
// every value, so it should cover the file at least as fast (ratio >= 1),
// whatever the buffer of its source: a buffer whose bytes were passed over
// is not taken for reading on. The counter "ratio" is the read(2) time over
// the parser's time in the same run.
//
// The files are made under /tmp once per run and removed at the end unless
// KAVREL_BENCH_KEEP_FILE is set. The packs are written with the library's own
// pack writers.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Reading/SequentialReader.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Kavrel;

namespace
{

typedef std::vector<unsigned char> Bytes;

class BytesSink : public DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes.size(); }
    Bytes bytes;
};

unsigned int const PARTITIONS = 1000;
unsigned long long const ELEMENT = 20000000; // bytes of each body's one element

enum Variant
{
    HEADER_NAMES_FOOTER = 0,
    RIP_NAMES_FOOTER = 1,
    NOTHING_NAMES_FOOTER = 2
};

std::string sparsePath(int variant)
{
    return "/tmp/kavrel-bench-open-" + std::to_string(::getpid()) + "-" + std::to_string(variant) + ".mxf";
}

std::string const STREAM_PATH = "/tmp/kavrel-bench-open-stream-" + std::to_string(::getpid()) + ".mxf";

Bytes packBytes(Packs::PartitionPack::PartitionKind kind, unsigned long long thisPartition,
                unsigned long long previous, unsigned long long footer, unsigned int bodySID,
                unsigned long long bodyOffset)
{
    Packs::PartitionPack pack(Packs::buildPartitionPackKey(kind, Packs::PartitionPack::PARTITION_CLOSED_COMPLETE),
                              1, thisPartition, bodyOffset,
                              Types::UniversalLabel(L"06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.01.00",
                                                    Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL),
                              std::unique_ptr<Types::Batch>());
    pack.previousPartition(previous);
    pack.footerPartition(footer);
    pack.bodySID(bodySID);
    BytesSink sink;
    pack.serialize(sink);
    return sink.bytes;
}

/// The key and 8-byte length of an essence element of length bytes.
Bytes elementHeader(unsigned long long length)
{
    Bytes b = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x01, 0x87};
    for (int i = 6; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(length >> (8 * i)));
    return b;
}

bool writeAt(int fd, Bytes const& bytes, unsigned long long offset)
{
    return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(bytes.size());
}

/// The sparse file of one variant; its size.
unsigned long long makeSparse(int variant)
{
    int fd = ::open(sparsePath(variant).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return 0;
    unsigned long long const packSize = packBytes(Packs::PartitionPack::HEADER_PARTITION, 0, 0, 0, 0, 0).size();
    unsigned long long const bodySize = packSize + elementHeader(0).size() + ELEMENT;
    unsigned long long const footer = packSize + (PARTITIONS - 2) * bodySize;
    bool ok = writeAt(fd, packBytes(Packs::PartitionPack::HEADER_PARTITION, 0, 0,
                                    variant == HEADER_NAMES_FOOTER ? footer : 0, 0, 0),
                      0);
    Packs::RandomIndexPack rip;
    rip.add(0, 0);
    unsigned long long previous = 0;
    for (unsigned int i = 1; ok && i + 1 < PARTITIONS; ++i)
    {
        unsigned long long const at = packSize + (i - 1) * bodySize;
        ok = writeAt(fd, packBytes(Packs::PartitionPack::BODY_PARTITION, at, previous, 0, 1, (i - 1) * (ELEMENT + 24)),
                     at) &&
             writeAt(fd, elementHeader(ELEMENT), at + packSize);
        rip.add(1, at);
        previous = at;
    }
    ok = ok && writeAt(fd, packBytes(Packs::PartitionPack::FOOTER_PARTITION, footer, previous, footer, 0, 0), footer);
    rip.add(0, footer);
    unsigned long long size = footer + packSize;
    if (ok && variant == RIP_NAMES_FOOTER)
    {
        BytesSink sink;
        rip.serialize(sink);
        ok = writeAt(fd, sink.bytes, size);
        size += sink.bytes.size();
    }
    ::close(fd);
    return ok ? size : 0;
}

/// The page-cached file of the push parser: partitions of 64 elements of
/// 64 KiB each.
unsigned long long makeStream()
{
    int fd = ::open(STREAM_PATH.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return 0;
    Bytes element = elementHeader(65536 - 24);
    element.resize(65536, 0x5a);
    unsigned long long position = 0;
    unsigned long long previous = 0;
    bool ok = true;
    for (unsigned int p = 0; ok && p < 64; ++p)
    {
        Bytes const pack = packBytes(p == 0 ? Packs::PartitionPack::HEADER_PARTITION : Packs::PartitionPack::BODY_PARTITION,
                                     position, previous, 0, 1, 0);
        ok = writeAt(fd, pack, position);
        previous = position;
        position += pack.size();
        for (unsigned int e = 0; ok && e < 64; ++e, position += element.size())
            ok = writeAt(fd, element, position);
    }
    ::close(fd);
    return ok ? position : 0;
}

/// Counts the reads of a source: calls, bytes, and reads that start
/// elsewhere than the previous one ended.
class CountingSource : public DataIO::RandomAccessDataSource
{
public:
    explicit CountingSource(DataIO::RandomAccessDataSource& source) : source_(source) {}
    unsigned long long absoluteOffset() const override { return source_.absoluteOffset(); }
    bool endOfStream() const override { return source_.endOfStream(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        unsigned long long const at = source_.absoluteOffset();
        if (reads == 0 || at != end_)
            ++places;
        ++reads;
        unsigned long long const n = source_.read(buffer, size);
        bytes += n;
        end_ = at + n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override { return source_.skip(size); }
    unsigned long long remaining() const override { return source_.remaining(); }
    unsigned long long discard() override { return source_.discard(); }
    unsigned long long seek(unsigned long long position) override { return source_.seek(position); }

    unsigned long long reads = 0, places = 0, bytes = 0;

private:
    DataIO::RandomAccessDataSource& source_;
    unsigned long long end_ = 0;
};

std::wstring wide(std::string const& s)
{
    return std::wstring(s.begin(), s.end());
}

void BM_OpenToFooter(benchmark::State& state)
{
    int const variant = static_cast<int>(state.range(0));
    if (makeSparse(variant) == 0)
    {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    std::wstring const path = wide(sparsePath(variant));
    unsigned long long reads = 0, places = 0, bytes = 0;
    for (auto _ : state)
    {
        DataIO::File::FileDataSource file(path.c_str(), 64 * 1024);
        CountingSource source(file);
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        if (variant == RIP_NAMES_FOOTER)
            reader.loadRIP();
        reader.headerPartition();
        MXFIO::Partition* footer = reader.footerPartition();
        if (footer == nullptr)
        {
            state.SkipWithError("no footer");
            return;
        }
        benchmark::DoNotOptimize(footer);
        reads = source.reads;
        places = source.places;
        bytes = source.bytes;
    }
    state.counters["reads"] = static_cast<double>(reads);
    state.counters["readPlaces"] = static_cast<double>(places);
    state.counters["bytesRead"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OpenToFooter)->Arg(HEADER_NAMES_FOOTER)->Arg(RIP_NAMES_FOOTER)->Arg(NOTHING_NAMES_FOOTER)
    ->Unit(benchmark::kMicrosecond);

void BM_WalkAllPartitions(benchmark::State& state)
{
    int const variant = static_cast<int>(state.range(0));
    if (makeSparse(variant) == 0)
    {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    std::wstring const path = wide(sparsePath(variant));
    unsigned long long count = 0, bytes = 0, places = 0;
    for (auto _ : state)
    {
        DataIO::File::FileDataSource file(path.c_str(), 64 * 1024);
        CountingSource source(file);
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        if (variant == RIP_NAMES_FOOTER)
            reader.loadRIP();
        count = 0;
        for (MXFIO::Partition* p = reader.headerPartition(); p != nullptr; p = reader.nextPartition(p))
            ++count;
        bytes = source.bytes;
        places = source.places;
    }
    if (count != PARTITIONS)
        state.SkipWithError("not every partition was found");
    state.counters["partitions"] = static_cast<double>(count);
    state.counters["readPlaces"] = static_cast<double>(places);
    state.counters["bytesRead"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WalkAllPartitions)->Arg(HEADER_NAMES_FOOTER)->Arg(RIP_NAMES_FOOTER)->Unit(benchmark::kMillisecond);

/// read(2) of the stream file into buffer: the bytes read.
unsigned long long readSyscall(std::vector<unsigned char>& buffer)
{
    int fd = ::open(STREAM_PATH.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned long long total = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
        total += static_cast<unsigned long long>(n);
    ::close(fd);
    return total;
}

void BM_PushParser(benchmark::State& state)
{
    unsigned long long const size = makeStream();
    if (size == 0)
    {
        state.SkipWithError("cannot make the stream file");
        return;
    }
    typedef std::chrono::steady_clock Clock;
    std::wstring const path = wide(STREAM_PATH);
    int const buffer = static_cast<int>(state.range(0));
    unsigned long long items = 0;
    std::vector<unsigned char> readBuffer(1 << 20);
    Clock::duration parserTime{};
    Clock::duration readTime{};
    for (auto _ : state)
    {
        Clock::time_point const t0 = Clock::now();
        {
            DataIO::File::FileDataSource source(path.c_str(), buffer);
            MXFIO::SequentialReader parser(source, Kavrel::MetaMetadata::standardDictionary());
            items = 0;
            while (parser.next(0))
                ++items;
        }
        Clock::time_point const t1 = Clock::now();
        benchmark::DoNotOptimize(readSyscall(readBuffer));
        readTime += Clock::now() - t1;
        parserTime += t1 - t0;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items));
    // read(2) of the same file in 1 MiB blocks in the same run, over the
    // parser's time (aim: at least 1).
    state.counters["ratio"] = static_cast<double>(readTime.count()) / static_cast<double>(parserTime.count());
}
// The source's buffer: every skip over a value lands just behind a buffer
// load, which must not make the next load as large as the elements.
BENCHMARK(BM_PushParser)->Arg(0)->Arg(4096)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytes(benchmark::State& state)
{
    unsigned long long const size = makeStream();
    std::vector<unsigned char> buffer(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(readSyscall(buffer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::getenv("KAVREL_BENCH_KEEP_FILE") == nullptr)
    {
        for (int v = 0; v < 3; ++v)
            ::unlink(sparsePath(v).c_str());
        ::unlink(STREAM_PATH.c_str());
    }
    return 0;
}
