#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/Exceptions/IOError.h>

#include "BioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Kavrel;
using Kavrel::DataIO::File::FileDataSource;
using Kavrel::DataIO::File::FileSliceSource;

namespace
{

class FileSourceBuffer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kavrel-perf-fsb-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override
    {
        for (std::string const& f : files_)
            ::unlink(f.c_str());
        ::rmdir(dir_.c_str());
    }

    // A file whose byte i is a hash of i, so that a byte from the wrong place
    // shows.
    std::wstring makeFile(char const* name, std::size_t size)
    {
        std::string const path = dir_ + "/" + name;
        files_.push_back(path);
        bytes_.resize(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes_[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes_.data()), static_cast<std::streamsize>(size));
        return std::wstring(path.begin(), path.end());
    }

    void patch(std::wstring const& path, std::size_t offset, char byte)
    {
        std::fstream file(std::string(path.begin(), path.end()), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.put(byte);
    }

    std::string dir_;
    std::vector<std::string> files_;
    std::vector<unsigned char> bytes_;
};

} // namespace

// Reads of every size, skips and seeks in both directions land on the right
// bytes whatever the buffer: across its end, inside it, far beyond it, and
// with reads larger than the buffer that go around it. Buffers of two blocks
// and more are filled from the start of the block that holds the position,
// also when their size is no multiple of a block.
TEST_F(FileSourceBuffer, EveryMoveDeliversTheBytesOfTheFile)
{
    std::size_t const size = 300000;
    std::wstring const path = makeFile("walk.bin", size);
    for (int bufferSize : {0, 1, 7, 4096, 8191, 8192, 10000, 65536, 1 << 20, -1})
    {
        SCOPED_TRACE(bufferSize);
        FileDataSource source(path.c_str(), bufferSize);
        std::uint32_t state = 12345;
        auto next = [&state](std::uint32_t limit) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % limit;
        };
        std::vector<unsigned char> buffer(200000);
        unsigned long long position = 0;
        for (int step = 0; step < 3000; ++step)
        {
            std::uint32_t const what = next(10);
            if (what < 6)
            {
                // Mostly the few bytes of keys and lengths, now and then a lot.
                unsigned long long const wanted = what == 0 ? next(200000) : next(40);
                unsigned long long const expected = std::min<unsigned long long>(wanted, size - position);
                ASSERT_EQ(expected, source.read(buffer.data(), wanted));
                ASSERT_EQ(0, std::memcmp(buffer.data(), bytes_.data() + position, expected)) << position;
                position += expected;
            }
            else if (what < 9)
            {
                unsigned long long const wanted = what == 6 ? next(100000) : next(300);
                unsigned long long const expected = std::min<unsigned long long>(wanted, size - position);
                ASSERT_EQ(expected, source.skip(wanted));
                position += expected;
            }
            else
            {
                // Back a little (often still inside the buffer) or anywhere.
                unsigned long long target = next(2) == 0 && position > 50 ? position - next(50) : next(size + 1000);
                ASSERT_EQ(std::min<unsigned long long>(target, size), source.seek(target));
                position = std::min<unsigned long long>(target, size);
            }
            ASSERT_EQ(position, source.absoluteOffset());
            ASSERT_EQ(size - position, source.remaining());
            ASSERT_EQ(position == size, source.endOfStream());
        }
    }
}

namespace
{

// What this process has read through system calls so far: bytes and calls.
struct SystemReads
{
    unsigned long long bytes = 0;
    unsigned long long calls = 0;
};

SystemReads systemReads()
{
    SystemReads r;
    std::ifstream io("/proc/self/io");
    std::string name;
    unsigned long long value = 0;
    while (io >> name >> value)
    {
        if (name == "rchar:")
            r.bytes = value;
        else if (name == "syscr:")
            r.calls = value;
    }
    return r;
}

} // namespace

// Reading a file front to back in small pieces fills the whole buffer at a
// time, while a walk that reads each element's key and length and skips its
// value reads little more than the keys, although every key lies just behind
// what the buffer held: the skipped bytes are no sign of reading on.
TEST_F(FileSourceBuffer, FillsGrowOnlyWhileTheBytesAreRead)
{
    if (!std::ifstream("/proc/self/io"))
        GTEST_SKIP() << "no /proc/self/io here";
    std::size_t const element = 65536;
    std::size_t const count = 128;
    std::wstring const path = makeFile("walk.bin", element * count);
    struct Case
    {
        char const* what;
        std::size_t piece; // read, then skip the rest of the element
        bool skipRest;
        unsigned long long mostBytes; // read through the system
        unsigned long long mostCalls;
    };
    Case const cases[] = {
        {"read through", 1000, false, element * count + 2 * element, count + 16},
        {"keys only", 20, true, count * 2 * 4096 + element, count + 16},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        FileDataSource source(path.c_str(), static_cast<int>(element));
        std::vector<unsigned char> piece(c.piece);
        SystemReads const before = systemReads();
        std::size_t at = 0;
        while (at < element * count)
        {
            std::size_t const n = std::min(c.piece, element * count - at);
            ASSERT_EQ(n, source.read(piece.data(), n));
            ASSERT_EQ(0, std::memcmp(piece.data(), bytes_.data() + at, n)) << at;
            at += n;
            if (c.skipRest)
            {
                ASSERT_EQ(element - n, source.skip(element - n));
                at += element - n;
            }
        }
        SystemReads const after = systemReads();
        EXPECT_LE(after.bytes - before.bytes, c.mostBytes);
        EXPECT_LE(after.calls - before.calls, c.mostCalls);
    }
}

// Every read of a slice source goes straight into the block it hands over,
// whatever the buffer a file source has by default: one system read per
// block, two where the block lies a few bytes past the file position modulo
// the page size (read shifted), and no byte read twice.
TEST_F(FileSourceBuffer, SliceSourceReadsStraightIntoItsBlocks)
{
    if (!std::ifstream("/proc/self/io"))
        GTEST_SKIP() << "no /proc/self/io here";
    std::size_t const size = 64 * 65536 + 100;
    std::wstring const path = makeFile("slices.bin", size);
    FileSliceSource source(path.c_str(), 0, 0);
    SystemReads const before = systemReads();
    std::size_t at = 0;
    unsigned long long slices = 0;
    while (at < size)
    {
        std::unique_ptr<DataIO::Slice> slice = source.read(1);
        ASSERT_EQ(std::min<std::size_t>(65536, size - at), slice->size());
        ASSERT_EQ(0, std::memcmp(slice->begin(), bytes_.data() + at, slice->size())) << at;
        at += slice->size();
        ++slices;
    }
    SystemReads const after = systemReads();
    // Reading the counters costs two calls and a few hundred bytes of its own.
    EXPECT_LE(after.bytes - before.bytes, size + 4096);
    EXPECT_GE(after.calls - before.calls, slices);
    EXPECT_LE(after.calls - before.calls, 2 * slices + 4);
}

// A read lands whole and in place whatever the distance of the caller's
// memory to the file position modulo the page size (a few bytes past it, a
// large read is read shifted and moved back, and a copy out of the buffer
// runs back to front; elsewhere a copy of a kilobyte or more out of the
// buffer runs in wide stores), touches no byte around the destination, and ends
// early where a file cut behind the source ends.
TEST_F(FileSourceBuffer, ReadsLandInPlaceAtEveryDistance)
{
    std::size_t const size = 300000;
    struct Case
    {
        int buffer; // of the source: 4096 reads straight, 262144 through it
        std::size_t position;
        std::size_t distance; // destination minus position, modulo 4096
        std::size_t length;
        std::size_t cutTo; // the file's size once opened (0: not cut)
    };
    // The cuts end in the shifted part, in the last 64 bytes read on their
    // own, and just before them.
    Case const cases[] = {
        {4096, 0, 0, 200000, 0},
        {4096, 0, 1, 200000, 0},
        {4096, 5, 16, 200000, 0},
        {4096, 4096, 63, 65536, 0},
        {4096, 100, 64, 200000, 0},
        {4096, 7, 4095, 200000, 0},
        {4096, 10, 20, 65536, 0},
        {4096, 1000, 16, 200000, 150000},
        {4096, 1000, 16, 200000, 201000 - 10},
        {4096, 1000, 16, 200000, 201000 - 64},
        {4096, 1000, 16, 200000, 201000 - 65},
        {262144, 0, 1, 11520, 0},
        {262144, 25, 16, 11520, 0},
        {262144, 4000, 63, 11520, 0},
        {262144, 4000, 64, 11520, 0},
        {262144, 77, 16, 1000, 0},
        // Out of the buffer in wide stores: a destination off their
        // boundary, a length no multiple of them, the smallest such copy.
        {262144, 0, 0, 4000, 0},
        {262144, 25, 100, 11520, 0},
        {262144, 1, 3000, 5003, 0},
        {262144, 9, 200, 1024, 0},
        {262144, 3, 31, 200000, 0},
        {262144, 250000, 16, 20000, 0}, // across the end of the first fill
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.position << " " << c.distance << " " << c.length
                                        << " " << c.cutTo);
        // A file of its own: a cut one is not made whole again.
        std::wstring const path = makeFile("straight.bin", size);
        FileDataSource source(path.c_str(), c.buffer);
        if (c.cutTo != 0)
        {
            ASSERT_EQ(0, ::truncate(files_.back().c_str(), static_cast<off_t>(c.cutTo)));
        }
        ASSERT_EQ(c.position, source.seek(c.position));
        std::vector<unsigned char> memory(c.length + 3 * 4096, 0xa5);
        std::uintptr_t const base = reinterpret_cast<std::uintptr_t>(memory.data()) + 4096;
        std::size_t const lead =
            static_cast<std::size_t>((c.position + c.distance + 4096 * 2 - base % 4096) % 4096) + 4096;
        unsigned char* const destination = memory.data() + lead;
        ASSERT_EQ(c.distance, (reinterpret_cast<std::uintptr_t>(destination) - c.position) % 4096);
        std::size_t const expected =
            c.cutTo == 0 ? c.length : std::min(c.length, c.cutTo > c.position ? c.cutTo - c.position : 0);
        EXPECT_EQ(expected, source.read(destination, c.length));
        EXPECT_EQ(c.position + expected, source.absoluteOffset());
        EXPECT_EQ(0, std::memcmp(destination, bytes_.data() + c.position, expected));
        for (std::size_t i = 0; i < lead; ++i)
            ASSERT_EQ(0xa5, memory[i]) << "before, at " << i;
        for (std::size_t i = lead + c.length; i < memory.size(); ++i)
            ASSERT_EQ(0xa5, memory[i]) << "after, at " << i;
    }
}

// A skip or a seek that lands inside the buffered bytes takes them from the
// buffer: a byte changed on disk meanwhile is not seen there, while a seek
// far away reads the file again.
TEST_F(FileSourceBuffer, MovesInsideTheBufferKeepItsBytes)
{
    std::wstring const path = makeFile("moves.bin", 200000);
    FileDataSource source(path.c_str(), 65536);
    unsigned char byte = 0;
    ASSERT_EQ(1u, source.read(&byte, 1));
    patch(path, 1000, static_cast<char>(~bytes_[1000]));
    patch(path, 150000, static_cast<char>(~bytes_[150000]));
    EXPECT_EQ(1500u, source.skip(1500));
    EXPECT_EQ(1000u, source.seek(1000));
    ASSERT_EQ(1u, source.read(&byte, 1));
    EXPECT_EQ(bytes_[1000], byte);
    EXPECT_EQ(150000u, source.seek(150000));
    ASSERT_EQ(1u, source.read(&byte, 1));
    EXPECT_EQ(static_cast<unsigned char>(~bytes_[150000]), byte);
}

// A file that became shorter than its length at opening ends early: a short
// count, no error.
TEST_F(FileSourceBuffer, AFileCutBehindTheSourceEndsEarly)
{
    std::wstring const path = makeFile("cut.bin", 100000);
    for (int bufferSize : {0, 4096, -1})
    {
        SCOPED_TRACE(bufferSize);
        FileDataSource source(path.c_str(), bufferSize);
        ASSERT_EQ(0, ::truncate(files_.back().c_str(), 50000));
        std::vector<unsigned char> buffer(20000);
        EXPECT_EQ(10u, source.read(buffer.data(), 10));
        EXPECT_EQ(39990u, source.skip(39990));
        EXPECT_EQ(10000u, source.read(buffer.data(), buffer.size()));
        EXPECT_EQ(50000u, source.absoluteOffset());
        EXPECT_EQ(0, std::memcmp(buffer.data(), bytes_.data() + 40000, 10000));
        EXPECT_EQ(0u, source.read(buffer.data(), buffer.size()));
        EXPECT_EQ(50000u, source.remaining()); // the known length stays
        ASSERT_EQ(0, ::truncate(files_.back().c_str(), 100000)); // for the next round
    }
}

// A fill that starts at the block before the position and finds the file
// ending between the two delivers nothing of the bytes before the position;
// one that ends after it delivers only those from the position on.
TEST_F(FileSourceBuffer, AFileCutInsideTheBlockOfThePositionEndsThere)
{
    std::wstring const path = makeFile("cut-block.bin", 100000);
    for (int bufferSize : {10000, 65536, -1})
    {
        SCOPED_TRACE(bufferSize);
        FileDataSource source(path.c_str(), bufferSize);
        ASSERT_EQ(0, ::truncate(files_.back().c_str(), 50000));
        std::vector<unsigned char> buffer(2000);
        // 50005 lies 849 bytes into its block, which the file now ends in
        // 844 bytes after the block's start.
        EXPECT_EQ(50005u, source.seek(50005));
        EXPECT_EQ(0u, source.read(buffer.data(), 100));
        EXPECT_EQ(50005u, source.absoluteOffset());
        EXPECT_EQ(49000u, source.seek(49000));
        EXPECT_EQ(1000u, source.read(buffer.data(), buffer.size()));
        EXPECT_EQ(0, std::memcmp(buffer.data(), bytes_.data() + 49000, 1000));
        EXPECT_EQ(50000u, source.absoluteOffset());
        ASSERT_EQ(0, ::truncate(files_.back().c_str(), 100000));
    }
}

// A read the system refuses is an IOError with the system's text, and the
// position stays where it was. A directory opens as a stream but cannot be
// read.
TEST_F(FileSourceBuffer, AFailedReadIsReportedAndMovesNothing)
{
    std::wstring const path(dir_.begin(), dir_.end());
    for (int bufferSize : {0, 64, -1})
    {
        SCOPED_TRACE(bufferSize);
        FileDataSource source(path.c_str(), bufferSize);
        if (source.remaining() == 0)
            GTEST_SKIP() << "directories have no size here";
        unsigned char buffer[16];
        std::string const text = std::strerror(EISDIR);
        BioTest::expectMessage<Exceptions::IOError>([&] { source.read(buffer, sizeof buffer); },
                                                    L"Error reading from file. " +
                                                        std::wstring(text.begin(), text.end()));
        EXPECT_EQ(0u, source.absoluteOffset());
    }
}

// The slice source's blocks come straight from the file, also after skips.
TEST_F(FileSourceBuffer, SliceSourceReadsAroundSkips)
{
    std::wstring const path = makeFile("slices.bin", 300000);
    FileSliceSource source(path.c_str(), 100, 70000);
    std::unique_ptr<DataIO::Slice> first = source.read(150);
    ASSERT_EQ(150u, first->size());
    EXPECT_EQ(0, std::memcmp(first->begin(), bytes_.data(), 150));
    EXPECT_EQ(1000u, source.skip(1000));
    std::unique_ptr<DataIO::Slice> second = source.read(100000);
    ASSERT_EQ(70000u, second->size());
    EXPECT_EQ(0, std::memcmp(second->begin(), bytes_.data() + 1150, 70000));
    EXPECT_EQ(71150u, source.absoluteOffset());
}
