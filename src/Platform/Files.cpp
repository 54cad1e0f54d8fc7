#include <Kavrel/Platform/Files.h>
#include <Kavrel/Platform/Text.h>

#include "Exceptions/Raise.h"

#include <cerrno>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Kavrel
{
namespace Platform
{

namespace
{

// The most UTF-8 bytes that the narrow form of a text can take.
std::size_t const MAXIMUM_NARROW_BYTES = 1023;

[[noreturn]] void openFailed(wchar_t const* path, std::wstring const& detail = std::wstring())
{
    std::wstring message(L"Error opening file: ('");
    message += path;
    message += L"'): ";
    message += lastErrorMessage();
    message += detail;
    throw Exceptions::IOError(message.c_str(), __FILE__, __LINE__);
}

// The UTF-8 form of a path to open. A character that is no Unicode scalar
// value would be encoded as something no other program writes (or replaced
// by a placeholder), so that a different file would be opened: refuse it.
// A path longer than the narrow form holds is the caller's to shorten.
std::string pathToOpen(wchar_t const* path)
{
    if (path == nullptr)
        return std::string();
    std::size_t bytes = 0;
    for (wchar_t const* p = path; *p != 0; ++p)
    {
        long c = static_cast<long>(*p);
        if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            errno = EILSEQ;
            openFailed(path);
        }
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    if (bytes > MAXIMUM_NARROW_BYTES)
    {
        errno = ENAMETOOLONG;
        openFailed(path, L" (the path takes " + std::to_wstring(bytes) + L" bytes in UTF-8, at most " +
                             std::to_wstring(MAXIMUM_NARROW_BYTES) + L" can be opened)");
    }
    return wstringToString(path);
}

struct StreamCloser
{
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
typedef std::unique_ptr<std::FILE, StreamCloser> Stream;

} // namespace

std::FILE* fopen(wchar_t const* path, wchar_t const* mode)
{
    std::string narrowPath = pathToOpen(path);
    std::string narrowMode = wstringToString(mode);
    return std::fopen(narrowPath.c_str(), narrowMode.c_str());
}

bool fileSeek(std::FILE* stream, long long offset)
{
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

long long getFileSize(std::FILE* stream)
{
    return getFileSize(::fileno(stream));
}

long long getFileSize(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
    {
        std::wstring message(L"Error getting file size: ");
        message += lastErrorMessage();
        throw Exceptions::IOError(message.c_str(), __FILE__, __LINE__);
    }
    return static_cast<long long>(status.st_size);
}

int open(wchar_t const* path, bool, bool readOnly)
{
    std::string narrowPath = pathToOpen(path);
    int descriptor = ::open(narrowPath.c_str(), readOnly ? O_RDONLY : O_RDWR);
    if (descriptor < 0)
        openFailed(path == nullptr ? L"" : path);
    return descriptor;
}

unsigned int read(int descriptor, unsigned char* buffer, unsigned int size)
{
    ssize_t result;
    // A signal arriving during the read is no error of the file.
    do
        result = ::read(descriptor, buffer, size);
    while (result < 0 && errno == EINTR);
    if (result < 0)
    {
        std::wstring message(L"Error reading from file: ");
        message += lastErrorMessage();
        throw Exceptions::IOError(message.c_str(), __FILE__, __LINE__);
    }
    return static_cast<unsigned int>(result);
}

bool fileSeek(int descriptor, long long offset)
{
    return ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int close(int descriptor)
{
    return ::close(descriptor);
}

bool unlink(wchar_t const* path)
{
    // Removing a file under a path that does not convert exactly could
    // remove some other file: refuse, reporting by the result only.
    std::string narrowPath;
    try
    {
        narrowPath = pathToOpen(path);
    }
    catch (Exceptions::IOError const&)
    {
        // errno tells which: EILSEQ or ENAMETOOLONG.
        return false;
    }
    return ::unlink(narrowPath.c_str()) == 0;
}

void copyFile(wchar_t const* from, wchar_t const* to)
{
    Stream fi(Platform::fopen(from, L"rb"));
    KAVREL_ENFORCE(fi != nullptr, Exceptions::IOError, "fi != 0", "Error opening file");

    // Opening the target with "wb" empties it: when it is the source itself
    // that would destroy the bytes about to be copied.
    struct stat source;
    struct stat target;
    std::string narrowTo = pathToOpen(to);
    if (::fstat(::fileno(fi.get()), &source) == 0 && ::stat(narrowTo.c_str(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino)
        KAVREL_THROW(Exceptions::IOError, "Error copying file: source and target are the same file");

    Stream fo(Platform::fopen(to, L"wb"));
    KAVREL_ENFORCE(fo != nullptr, Exceptions::IOError, "fo != 0", "Error opening file");

    std::size_t const chunk = 65536;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[chunk]);
    for (;;)
    {
        std::size_t readResult = std::fread(buffer.get(), 1, chunk, fi.get());
        KAVREL_ENFORCE(std::ferror(fi.get()) == 0, Exceptions::IOError, "readResult >= 0", "Error reading file");
        if (readResult > 0)
        {
            std::size_t writeResult = std::fwrite(buffer.get(), 1, readResult, fo.get());
            KAVREL_ENFORCE(writeResult == readResult, Exceptions::IOError, "writeResult >= 0", "Error writing file");
        }
        if (readResult < chunk)
            break;
    }

    // Buffered bytes reach the disk only here; a failure is a failed copy.
    int closeResult = std::fclose(fo.release());
    KAVREL_ENFORCE(closeResult == 0, Exceptions::IOError, "closeResult == 0", "Error writing file");
}

} // namespace Platform
} // namespace Kavrel
