/*
 * Runs the file-backed source, sink and slice source against real files and checks positions, byte
 * contents, block sizes and exact error texts. The fixture gives each test its own temporary
 * directory, and a path obtained from its helpers is remembered so that teardown can delete the
 * file and then the directory. Files are filled with a pattern computed from the offset, so an
 * expected byte follows from its position alone. Results written by a sink are read back through a
 * separate standard stream, usually after an inner scope has closed the sink. The device tests
 * need a writable /dev/full and skip themselves otherwise.
 */
#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Exceptions/IOError.h>

#include "BioTestSupport.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Kavrel;
using namespace Kavrel::DataIO;
using Kavrel::DataIO::File::FileDataSink;
using Kavrel::DataIO::File::FileDataSource;
using Kavrel::DataIO::File::FileSliceSource;

namespace
{

// Widens byte by byte without decoding, which is right for plain ASCII only; the reverse narrowing
// in read() relies on the same.
std::wstring widen(std::string const& s)
{
    return std::wstring(s.begin(), s.end());
}

// Takes the error number as an argument instead of reading errno, so an expectation can be built
// before the failing call is made.
std::wstring systemText(int error)
{
    return widen(std::strerror(error));
}

class FileBackEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kavrel-bio-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so any file a test leaves behind must be listed
        // in files_. The result of unlink is ignored, which lets a listed path that was never
        // created pass.
        for (std::string const& f : files_)
            ::unlink(f.c_str());
        ::rmdir(dir_.c_str());
    }

    // A file of size bytes, byte i being i mod 251.
    std::wstring makeFile(char const* name, std::size_t size)
    {
        std::string const path = dir_ + "/" + name;
        files_.push_back(path);
        std::vector<char> bytes(size);
        // 251 is prime, so the pattern does not line up with power-of-two blocks: offset 65536
        // holds 25 while offset 0 holds 0, and a block read from the wrong place shows.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        return widen(path);
    }
    std::wstring pathOf(char const* name)
    {
        // Registers the path without creating anything, for tests that need the file to be absent
        // or leave its creation to a sink.
        std::string const path = dir_ + "/" + name;
        files_.push_back(path);
        return widen(path);
    }
    static std::string read(std::wstring const& path)
    {
        // Reads what is on disk through a stream of its own, so bytes still held in a sink's
        // buffer do not appear. A file that cannot be opened yields an empty string.
        std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string dir_;
    std::vector<std::string> files_;
};

// Counts what is asked of it; blocks come from the memory block factory.
class RecordingFactory : public BlockFactory
{
public:
    // Keeps a reference to the caller's vector, which must outlive the factory; the sizes can then
    // still be checked once the factory is gone.
    explicit RecordingFactory(std::vector<unsigned long long>& sizes) : sizes_(sizes) {}
    BlockHolder create(unsigned long long size) override
    {
        sizes_.push_back(size);
        return Memory::MemoryBlockFactory::instance()->create(size);
    }

private:
    std::vector<unsigned long long>& sizes_;
};

} // namespace

TEST_F(FileBackEnd, OpeningAMissingFileNamesItAndTheSystemError)
{
    std::wstring const path = pathOf("missing.mxf");
    std::wstring const expected = L"file_ != 0: Error opening: '" + path + L"'. " + systemText(ENOENT);
    BioTest::expectMessage<Exceptions::IOError>([&] { FileDataSource source(path.c_str(), -1); }, expected);
    // With true as the second argument the sink extends an existing file and does not create a
    // missing one; with false it does create it, as the sink test below shows.
    BioTest::expectMessage<Exceptions::IOError>([&] { FileDataSink sink(path.c_str(), true, -1); }, expected);
    BioTest::expectMessage<Exceptions::IOError>([&] { FileSliceSource source(path.c_str(), 0, 0); }, expected);
}

TEST_F(FileBackEnd, SourceReadsSkipsAndSeeksWithEveryBuffering)
{
    std::wstring const path = makeFile("source.bin", 1000);
    // 16 is smaller than several of the moves below, while 4096 holds the whole 1000-byte file;
    // the results must not depend on it.
    for (int bufferSize : {0, 16, 4096, -1})
    {
        FileDataSource source(path.c_str(), bufferSize);
        unsigned char buffer[2000];
        EXPECT_EQ(1000u, source.remaining());
        EXPECT_EQ(0u, source.read(buffer, 0));
        EXPECT_EQ(10u, source.read(buffer, 10));
        EXPECT_EQ(9, buffer[9]);
        EXPECT_EQ(90u, source.skip(90));
        EXPECT_EQ(100u, source.absoluteOffset());
        EXPECT_EQ(1u, source.read(buffer, 1));
        EXPECT_EQ(100, buffer[0]);
        // A seek past the end stops at the end and returns the position reached, here 1000 instead
        // of 5000. Reading there gives 0 bytes and no error.
        EXPECT_EQ(1000u, source.seek(5000));
        EXPECT_EQ(0u, source.read(buffer, 1));
        EXPECT_TRUE(source.endOfStream());
        EXPECT_EQ(990u, source.seek(990));
        // skip returns the distance really moved: from 990 only 10 of the 50 bytes are left.
        EXPECT_EQ(10u, source.skip(50));
        EXPECT_EQ(500u, source.seek(500));
        EXPECT_EQ(500u, source.read(buffer, 2000)); // more than remains
        // The read began at 500, so index 499 is file offset 999, whose value is 246.
        EXPECT_EQ(static_cast<unsigned char>(999 % 251), buffer[499]);
        EXPECT_EQ(0u, source.read(buffer, 2000));
        EXPECT_EQ(20u, source.seek(20));
        // Consumes everything up to the end and returns the count, 1000 - 20.
        EXPECT_EQ(980u, source.discard());
        EXPECT_TRUE(source.endOfStream());
    }
    std::wstring const empty = makeFile("empty.bin", 0);
    FileDataSource source(empty.c_str(), -1);
    EXPECT_TRUE(source.endOfStream());
}

TEST_F(FileBackEnd, SinkCreatesTruncatesAndAppends)
{
    std::wstring const path = makeFile("sink.bin", 1000);
    {
        FileDataSink sink(path.c_str(), true, -1);
        EXPECT_EQ(1000u, sink.absoluteOffset());
        sink.write(reinterpret_cast<unsigned char const*>("tail"), 4);
    }
    // The sink's scope has to end first, since closing it is what brings the buffered bytes to
    // disk.
    std::string const appended = read(path);
    ASSERT_EQ(1004u, appended.size());
    EXPECT_EQ(std::string(1, char(999 % 251)) + "tail", appended.substr(999));
    {
        // Opening with false truncates at once: the file ends up empty although nothing is
        // written.
        FileDataSink sink(path.c_str(), false, 0);
        EXPECT_EQ(0u, sink.absoluteOffset());
    }
    EXPECT_EQ("", read(path));

    std::wstring const fresh = pathOf("fresh.bin");
    {
        FileDataSink sink(fresh.c_str(), false, 64);
        sink.write(reinterpret_cast<unsigned char const*>("abc"), 3);
        // Three bytes do not fill the 64-byte buffer, so without the flush they could not be
        // expected on disk while the sink is open.
        sink.flush();
        EXPECT_EQ("abc", read(fresh));
    }
}

// Writing a length back into a header after the body must not move the end:
// a seek to the end afterwards lands on the real end of the file.
TEST_F(FileBackEnd, OverwritingAfterASeekKeepsTheLength)
{
    std::wstring const path = pathOf("patched.bin");
    {
        FileDataSink sink(path.c_str(), false, 4096);
        std::vector<unsigned char> body(100, 'b');
        sink.write(body.data(), body.size());
        EXPECT_EQ(10u, sink.seek(10));
        sink.write(reinterpret_cast<unsigned char const*>("PATCHED"), 7);
        EXPECT_EQ(17u, sink.absoluteOffset());
        // The largest offset is cut to the true end, 100, and not to 17, where the last write
        // stopped.
        EXPECT_EQ(100u, sink.seek(~0ULL));
        EXPECT_EQ(96u, sink.seek(96));
        // Covers offsets 96 to 103: four bytes are overwritten and four extend the file, so the
        // next seek is cut to 104 and the final byte makes 105.
        sink.write(reinterpret_cast<unsigned char const*>("12345678"), 8); // partly past the end
        EXPECT_EQ(104u, sink.seek(1000));
        sink.write(reinterpret_cast<unsigned char const*>("!"), 1);
    }
    std::string const written = read(path);
    ASSERT_EQ(105u, written.size());
    EXPECT_EQ("bbbbbbbbbbPATCHEDbbb", written.substr(0, 20));
    EXPECT_EQ("12345678!", written.substr(96));
}

TEST_F(FileBackEnd, DeviceFailuresAreReported)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    std::wstring const full = L"/dev/full";
    unsigned char const bytes[8] = {};
    {
        // On Linux each write to /dev/full fails with ENOSPC. Without a buffer the error surfaces
        // in write itself; with one, as below, it surfaces only at the flush.
        FileDataSink sink(full.c_str(), false, 0);
        BioTest::expectMessage<Exceptions::IOError>(
            [&] { sink.write(bytes, 8); }, L"writeResult == howMuch: Error writing to file. " + systemText(ENOSPC));
    }
    {
        FileDataSink sink(full.c_str(), false, 1024);
        sink.write(bytes, 8); // buffered
        BioTest::expectMessage<Exceptions::IOError>([&] { sink.flush(); },
                                                    L"::fflush (file_) == 0: Error flushing file. " +
                                                        systemText(ENOSPC));
    }
}

TEST_F(FileBackEnd, AWriteFailureAtDestructionIsReportedNotLost)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    std::wstring const full = L"/dev/full";
    unsigned char const bytes[8] = {};
    // Must exist before the sink and outlive it, because the report is made while the sink is
    // being destroyed.
    PlatformTestSupport::LogCapture log;
    {
        FileDataSink sink(full.c_str(), false, 1024);
        sink.write(bytes, 8); // buffered: only closing tries to write it
    } // a destructor cannot throw: the failure goes to the report of unthrown errors
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("kavrel", log.lines[0].name);
    EXPECT_NE(std::wstring::npos,
              log.lines[0].text.find(L"::fclose (file_) == 0: Error closing file. " + systemText(ENOSPC)))
        << log.lines[0].text;

    // Closing what was flushed, or what was only read, has nothing to report.
    log.lines.clear();
    std::wstring const path = pathOf("flushed.bin");
    {
        FileDataSink sink(path.c_str(), false, 1024);
        sink.write(bytes, 8);
        sink.flush();
    }
    {
        // Appends 8 bytes to the 8 already flushed, hence 16 at the end. They are left to the
        // destructor to write, which reports nothing when it succeeds.
        FileDataSink sink(path.c_str(), true, 1024);
        sink.write(bytes, 8);
    }
    {
        FileDataSource source(path.c_str(), -1);
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(16u, read(path).size());
}

TEST_F(FileBackEnd, APathTooLongToOpenIsAnIOErrorWithItsLength)
{
    // A single name of 1100 characters is beyond what common file systems accept. With the slash
    // it adds 1101 to the directory's length, the number the message must contain.
    std::wstring const path = widen(dir_) + L"/" + std::wstring(1100, L'a');
    std::wstring const length = std::to_wstring(dir_.size() + 1101) + L" bytes";
    for (int kind = 0; kind < 3; ++kind)
    {
        try
        {
            if (kind == 0)
                FileDataSource source(path.c_str(), -1);
            else if (kind == 1)
                FileDataSink sink(path.c_str(), false, -1);
            else
                FileSliceSource source(path.c_str(), 0, 0);
            // Reached only when the constructor did not throw; the object itself is already
            // destroyed by then.
            ADD_FAILURE() << "opened " << kind;
        }
        catch (Exceptions::IOError const& e)
        {
            EXPECT_NE(std::wstring::npos, std::wstring(e.message()).find(length)) << kind;
        }
    }
}

TEST_F(FileBackEnd, SliceSourceBlockSizes)
{
    std::wstring const path = makeFile("slices.bin", 16 * 1024 * 1024);
    {
        FileSliceSource source(path.c_str(), 0, 0);
        std::unique_ptr<Slice> small = source.read(10);
        // A request below the minimum is raised to it: 10 bytes asked for, 65536 delivered. The
        // large request further down is cut to 2097152 in the same way.
        EXPECT_EQ(65536u, small->size());
        EXPECT_EQ(0, small->begin()[0]);
        EXPECT_EQ(static_cast<unsigned char>(65535 % 251), small->begin()[65535]);
        std::unique_ptr<Slice> large = source.read(10485760);
        EXPECT_EQ(2097152u, large->size());
        EXPECT_EQ(static_cast<unsigned char>(65536 % 251), large->begin()[0]);
        EXPECT_EQ(65536u + 2097152u, source.absoluteOffset());
        EXPECT_EQ(16u * 1024 * 1024 - 65536 - 2097152, source.remaining());
        EXPECT_EQ(1000u, source.skip(1000));
        unsigned long long const rest = source.remaining();
        // The request far exceeds what is left, so the skip stops at the end and returns the exact
        // remainder.
        EXPECT_EQ(rest, source.skip(~0ULL >> 1));
        EXPECT_TRUE(source.endOfStream());
        std::unique_ptr<Slice> end = source.read(10);
        // At the end a read returns an empty slice, not a null pointer.
        ASSERT_NE(nullptr, end);
        EXPECT_EQ(0u, end->size());
    }
    std::vector<unsigned long long> sizes;
    {
        Templates::SharedPtr<BlockFactory> factory(new RecordingFactory(sizes));
        // The minimum of 4 MiB gives way to the upper limit of 2097152, so even a 1-byte request
        // yields a block of that size.
        FileSliceSource source(path.c_str(), factory, 4 * 1024 * 1024, 0);
        // One reference is held by the local pointer and one by the source.
        EXPECT_EQ(2, factory.useCount());
        EXPECT_EQ(2097152u, source.read(1)->size());
        // With limits of 100 and 1000, a request for 500 lies between them and is met exactly,
        // while 5000 is cut to 1000.
        FileSliceSource exact(path.c_str(), factory, 100, 1000);
        EXPECT_EQ(500u, exact.read(500)->size());
        EXPECT_EQ(1000u, exact.read(5000)->size());
    }
    // One entry per read, equal to the slice's size: the factory is asked for the final block
    // size, not for the caller's figure.
    EXPECT_EQ(std::vector<unsigned long long>({2097152u, 500u, 1000u}), sizes);

    // A slice source on the process-wide factory outlives its destruction.
    FileSliceSource source(path.c_str(), 0, 0);
    std::unique_ptr<Slice> before = source.read(1);
    // Destroyed between two reads and while the first slice is still held; the second read must
    // still get a block and continue at offset 65536.
    Memory::MemoryBlockFactory::destroy();
    std::unique_ptr<Slice> after = source.read(1);
    EXPECT_EQ(65536u, after->size());
    EXPECT_EQ(static_cast<unsigned char>(65536 % 251), after->begin()[0]);
}

// A slice source's remaining() can be refined by a class built on it, and is
// answered through the base like the other operations.
TEST_F(FileBackEnd, SliceSourceRemainingIsVirtual)
{
    struct Windowed : FileSliceSource
    {
        explicit Windowed(wchar_t const* path) : FileSliceSource(path, 0, 0) {}
        unsigned long long remaining() const override { return FileSliceSource::remaining() / 2; }
    };
    std::wstring const path = makeFile("window.bin", 1000);
    Windowed windowed(path.c_str());
    // The call goes through the base type on purpose: without virtual dispatch it would return
    // 1000 instead of 500.
    FileSliceSource const& base = windowed;
    EXPECT_EQ(500u, base.remaining());
}

// The stream's buffer has the size asked for: bytes changed on disk behind
// the first read but inside the buffer are not seen.
TEST_F(FileBackEnd, SourceBufferHasTheSizeAskedFor)
{
    std::wstring const path = makeFile("buffered.bin", 100000);
    FileDataSource source(path.c_str(), 65536);
    unsigned char byte = 0;
    // This one-byte read makes the source fill its 65536-byte buffer, which then includes offset
    // 50000 before the patch changes it.
    ASSERT_EQ(1u, source.read(&byte, 1));
    {
        // The inner scope closes the stream, so the changed byte has reached the file before the
        // source reads on.
        std::fstream patch(std::string(path.begin(), path.end()), std::ios::in | std::ios::out | std::ios::binary);
        patch.seekp(50000);
        patch.put('X');
    }
    std::vector<unsigned char> rest(50000);
    ASSERT_EQ(50000u, source.read(rest.data(), rest.size()));
    // The second read covers offsets 1 to 50000, so its last byte is the patched one. The old
    // value, 51, proves it came from the buffer; 'X' would be 88.
    EXPECT_EQ(static_cast<unsigned char>(50000 % 251), rest.back());
}
