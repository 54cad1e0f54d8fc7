/*
 * Runs the wide-path file functions of Platform against real files and checks the outcome by other
 * means, such as iostreams, raw POSIX calls and directory listings. Most tests make their own
 * scratch directory, fill files with a computed byte pattern and compare what comes back. Failures
 * are reported in different ways: opening a stream on a missing file gives null, opening a
 * descriptor throws IOError, and unlink returns false. A path that cannot be turned into a narrow
 * one makes the stream open throw as well.
 */
#include <Kavrel/Exceptions/IOError.h>
#include <Kavrel/Platform/Files.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kavrel;

namespace
{

/// A fresh directory under /tmp, removed with everything in it.
class ScratchDir
{
public:
    ScratchDir()
    {
        // mkdtemp replaces the six X characters in place, so the template must be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/kavrel_plat_XXXXXX";
        char* made = ::mkdtemp(pattern);
        if (made)
            path_ = made;
    }
    ~ScratchDir()
    {
        // The names are collected completely before the first unlink, so the directory is not
        // changed while it is being read. rmdir needs it empty, which is why the files go first.
        for (std::string const& name : entries())
            ::unlink((path_ + "/" + name).c_str());
        ::rmdir(path_.c_str());
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // directory under the other.
    ScratchDir(ScratchDir const&) = delete;
    ScratchDir& operator=(ScratchDir const&) = delete;

    std::string narrow(char const* name) const { return path_ + "/" + name; }
    // Widens char by char without decoding, which is correct because the names used here are
    // ASCII.
    std::wstring wide(char const* name) const
    {
        std::string n = narrow(name);
        return std::wstring(n.begin(), n.end());
    }
    // Leaves out the two dot entries, so an empty result means that nothing was created. The order
    // is whatever readdir gives.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path_.c_str()))
        {
            while (struct dirent* entry = ::readdir(dir))
            {
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};

// Truncates an existing file. The stream is closed on return, so the bytes are visible to the next
// open.
void writeBytes(std::string const& path, std::vector<unsigned char> const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as empty.
std::vector<unsigned char> readBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The term i / 251 shifts the sequence every 251 bytes, so it does not simply repeat every 256.
// Bytes 65536 apart differ by 5 or 6, which makes a repeated or swapped copy chunk show up.
// Example: index 999 gives 6993 + 3 = 6996, and the low byte is 84.
std::vector<unsigned char> pattern(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Returns the message of the IOError, or a marker text if f returns normally. Exceptions of other
// types pass through and fail the test.
template <class F>
std::wstring ioErrorOf(F f)
{
    try
    {
        f();
    }
    catch (Exceptions::IOError const& e)
    {
        return e.message();
    }
    return L"(no IOError)";
}

} // namespace

TEST(PlatformFiles, StreamOpenSeekAndSize)
{
    ScratchDir dir;
    writeBytes(dir.narrow("data"), pattern(1000));
    std::FILE* f = Platform::fopen(dir.wide("data").c_str(), L"rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(1000, Platform::getFileSize(f));
    EXPECT_TRUE(Platform::fileSeek(f, 999));
    // The last byte of the file, reached by seeking to size minus one.
    EXPECT_EQ(pattern(1000)[999], std::fgetc(f));
    EXPECT_FALSE(Platform::fileSeek(f, -1));
    std::fclose(f);

    EXPECT_EQ(nullptr, Platform::fopen(dir.wide("missing").c_str(), L"rb"));

    std::FILE* w = Platform::fopen(dir.wide("new").c_str(), L"wb");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, Platform::getFileSize(w));
    std::fclose(w);
}

TEST(PlatformFiles, DescriptorOpenReadSeekClose)
{
    ScratchDir dir;
    std::vector<unsigned char> bytes = pattern(300);
    writeBytes(dir.narrow("data"), bytes);

    int fd = Platform::open(dir.wide("data").c_str(), false, true);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(300, Platform::getFileSize(fd));
    unsigned char buffer[400];
    // The buffer is larger than the file: the first read returns the 300 bytes there are, and the
    // next returns 0 for end of file without throwing.
    EXPECT_EQ(300u, Platform::read(fd, buffer, sizeof buffer));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), 300));
    EXPECT_EQ(0u, Platform::read(fd, buffer, sizeof buffer));
    EXPECT_TRUE(Platform::fileSeek(fd, 290));
    EXPECT_EQ(10u, Platform::read(fd, buffer, sizeof buffer));
    EXPECT_EQ(bytes[290], buffer[0]);
    EXPECT_FALSE(Platform::fileSeek(fd, -5));
    EXPECT_EQ(0, Platform::close(fd));
    // Closing again is reported by the result, not by an exception.
    EXPECT_EQ(-1, Platform::close(fd));

    // Read-only descriptors refuse writes; read-write ones take them.
    int ro = Platform::open(dir.wide("data").c_str(), true, true);
    EXPECT_EQ(-1, ::write(ro, "x", 1));
    Platform::close(ro);
    int rw = Platform::open(dir.wide("data").c_str(), false, false);
    EXPECT_EQ(1, ::write(rw, "x", 1));
    Platform::close(rw);
    // The pattern starts with byte 0, so an 'x' here can only come from the write through the
    // read-write descriptor.
    EXPECT_EQ('x', readBytes(dir.narrow("data"))[0]);
}

TEST(PlatformFiles, DescriptorFailuresCarryTheSystemText)
{
    ScratchDir dir;
    std::wstring missing = dir.wide("missing");
    EXPECT_EQ(L"Error opening file: ('" + missing + L"'): No such file or directory",
              ioErrorOf([&] { Platform::open(missing.c_str(), false, true); }));
    // Opening never creates the file.
    EXPECT_TRUE(dir.entries().empty());

    // -1 is never a valid descriptor, so the system reports EBADF for both calls.
    unsigned char buffer[4];
    EXPECT_EQ(L"Error reading from file: Bad file descriptor", ioErrorOf([&] { Platform::read(-1, buffer, 4); }));
    EXPECT_EQ(L"Error getting file size: Bad file descriptor", ioErrorOf([] { Platform::getFileSize(-1); }));
}

TEST(PlatformFiles, UnlinkReportsByItsResult)
{
    ScratchDir dir;
    writeBytes(dir.narrow("data"), pattern(1));
    EXPECT_TRUE(Platform::unlink(dir.wide("data").c_str()));
    EXPECT_FALSE(Platform::unlink(dir.wide("data").c_str()));
}

TEST(PlatformFiles, PathsThatAreNoUnicodeTextAreRefused)
{
    ScratchDir dir;
    // Each of these would otherwise reach a file whose name differs from the
    // one asked for (an encoded surrogate, or the "&#x00;" placeholder).
    std::wstring const bad[] = {
        dir.wide("a") + wchar_t(0xD800),
        dir.wide("a") + wchar_t(0xDFFF),
        dir.wide("a") + wchar_t(0x110000),
        dir.wide("a") + wchar_t(0x200000),
        dir.wide("a") + wchar_t(-1),
    };
    // This file exists before the loop. If a bad character were replaced by the placeholder text,
    // the "wb" open would empty the file and unlink would remove it. One entry of 3 bytes
    // afterwards shows that neither happened.
    std::string const placeholder = dir.narrow("a&#x00;");
    writeBytes(placeholder, pattern(3));
    for (std::wstring const& path : bad)
    {
        std::wstring message = ioErrorOf([&] { Platform::fopen(path.c_str(), L"wb"); });
        EXPECT_EQ(0u, message.find(L"Error opening file: ('" + path + L"'): ")) << std::hex << long(path.back());
        EXPECT_NE(L"(no IOError)", ioErrorOf([&] { Platform::open(path.c_str(), false, false); }));
        EXPECT_FALSE(Platform::unlink(path.c_str()));
    }
    std::vector<std::string> entries = dir.entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(3u, readBytes(placeholder).size());

    // The largest scalar value and characters just outside the surrogates open.
    std::wstring good = dir.wide("b") + wchar_t(0xD7FF) + wchar_t(0xE000) + wchar_t(0x10FFFF);
    std::FILE* f = Platform::fopen(good.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    // The expected name is spelled out in UTF-8: U+D7FF is ED 9F BF, U+E000 is EE 80 80 and
    // U+10FFFF is F4 8F BF BF. Looking it up with access checks the encoding independently of the
    // functions under test.
    EXPECT_EQ(0, ::access((dir.narrow("b") + "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF").c_str(), F_OK));
}

TEST(PlatformFiles, PathsLongerThanTheSystemTakesAreAnIOError)
{
    // The narrow form of a path has room for 1023 UTF-8 bytes; a longer path
    // is the caller's bad input, refused with its length like other paths
    // that cannot be opened.
    struct Row
    {
        std::wstring path;
        std::size_t utf8Bytes;
    };
    // The base is 20 ASCII characters, so its length counts the same in characters and in UTF-8
    // bytes.
    std::wstring const base = L"/nonexistent-kavrel/";
    Row const rows[] = {
        {base + std::wstring(1024 - base.size(), L'a'), 1024},
        {base + std::wstring(2000, L'a'), base.size() + 2000},
        // 2 bytes each: 20 + 2 x 502 = 1024.
        {base + std::wstring(502, wchar_t(0xE9)), 1024},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.utf8Bytes);
        std::wstring const length = std::to_wstring(row.utf8Bytes);
        std::wstring const message = ioErrorOf([&] { Platform::fopen(row.path.c_str(), L"rb"); });
        EXPECT_EQ(0u, message.find(L"Error opening file: ('" + row.path + L"'): "));
        EXPECT_NE(std::wstring::npos, message.find(length + L" bytes")) << message;
        EXPECT_NE(std::wstring::npos, ioErrorOf([&] { Platform::open(row.path.c_str(), false, true); })
                                          .find(length + L" bytes"));
        // Cleared first so that a value left by an earlier call cannot satisfy the check below.
        errno = 0;
        EXPECT_FALSE(Platform::unlink(row.path.c_str()));
        EXPECT_EQ(ENAMETOOLONG, errno);
        EXPECT_NE(L"(no IOError)", ioErrorOf([&] { Platform::copyFile(row.path.c_str(), L"/nonexistent-kavrel/b"); }));
    }

    // 1023 bytes still reach the system, which answers for itself.
    std::wstring const longest = base + std::wstring(1023 - base.size(), L'a');
    // Null instead of an IOError shows that the path passed the length check and the open itself
    // failed.
    EXPECT_EQ(nullptr, Platform::fopen(longest.c_str(), L"rb"));
    // 20 + 2 x 501 + 1 = 1023 bytes in only 522 characters, so the limit must be counted in bytes.
    std::wstring const alsoLongest = base + std::wstring(501, wchar_t(0xE9)) + L"a";
    EXPECT_EQ(nullptr, Platform::fopen(alsoLongest.c_str(), L"rb"));
}

TEST(PlatformFiles, CopyFileCopiesEveryByte)
{
    ScratchDir dir;
    // Empty, smaller than one chunk, exactly one chunk, and several chunks
    // with a tail.
    std::size_t const sizes[] = {0, 1, 65535, 65536, 65536 * 3 + 17};
    for (std::size_t size : sizes)
    {
        std::vector<unsigned char> bytes = pattern(size);
        writeBytes(dir.narrow("from"), bytes);
        // The target starts 100 bytes longer than the source. Without truncation the old tail
        // would remain and the comparison would fail, even for the empty source.
        writeBytes(dir.narrow("to"), pattern(size + 100)); // emptied first
        Platform::copyFile(dir.wide("from").c_str(), dir.wide("to").c_str());
        EXPECT_EQ(bytes, readBytes(dir.narrow("to"))) << size;
    }
}

TEST(PlatformFiles, CopyFileFailures)
{
    ScratchDir dir;
    writeBytes(dir.narrow("from"), pattern(10));
    // The text before the colon is the condition that failed, which tells the input (fi) from the
    // output (fo).
    EXPECT_EQ(L"fi != 0: Error opening file",
              ioErrorOf([&] { Platform::copyFile(dir.wide("missing").c_str(), dir.wide("to").c_str()); }));
    EXPECT_EQ(L"fo != 0: Error opening file",
              ioErrorOf([&] { Platform::copyFile(dir.wide("from").c_str(), dir.wide("no/such/dir").c_str()); }));

    // Copying a file onto itself must not empty it.
    EXPECT_NE(L"(no IOError)",
              ioErrorOf([&] { Platform::copyFile(dir.wide("from").c_str(), dir.wide("from").c_str()); }));
    EXPECT_EQ(pattern(10), readBytes(dir.narrow("from")));

    // A device that is always full: small copies fail when the output is
    // closed, large ones already while writing.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // Ten bytes fit into the output buffer, so the device first refuses them when closing flushes
    // it. Success may therefore not be reported before the close result is checked.
    EXPECT_EQ(L"closeResult == 0: Error writing file",
              ioErrorOf([&] { Platform::copyFile(dir.wide("from").c_str(), L"/dev/full"); }));
    writeBytes(dir.narrow("big"), pattern(65536 * 2));
    EXPECT_EQ(L"writeResult >= 0: Error writing file",
              ioErrorOf([&] { Platform::copyFile(dir.wide("big").c_str(), L"/dev/full"); }));
}
