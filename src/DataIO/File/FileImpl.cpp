#include "DataIO/File/FileImpl.h"

#include <Kavrel/Platform/Files.h>
#include <Kavrel/Platform/Text.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>

#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Kavrel
{
namespace DataIO
{
namespace File
{

namespace
{

// The buffer of a reading file when no size is asked for. Sound read a
// picture period at a time (some 10 KB) passes through it: a quarter of a
// megabyte makes the system calls rare enough that the copy out of the
// buffer, which stays in the core's second-level cache, is all they cost.
unsigned long const DEFAULT_BUFFER_SIZE = 256 * 1024;
// What a fill asks for after a jump (when the buffer is larger).
unsigned long const MINIMUM_FILL_SIZE = 4096;
// Fills start on a multiple of this in the file, into a buffer that starts
// on a multiple of it in memory: the kernel then copies whole page-cache
// pages to whole pages. A copy whose destination lies a few bytes past its
// source modulo the page size runs several times slower on some processors
// (loads that seem to depend on the stores just made), and an essence
// element's value rarely starts on a page.
unsigned long const FILL_ALIGNMENT = 4096;
// Distances (destination minus source, modulo FILL_ALIGNMENT) below this
// make the kernel's copy slow; SHIFT moves a read out of them.
std::uintptr_t const SLOW_DISTANCE = 64;
unsigned long long const SHIFT = 64;
// Below this a read is not worth the second system call.
unsigned long long const STRAIGHT_SHIFT_MINIMUM = 65536;
// The most that one system read is asked for (Linux moves at most about
// 2 GiB at once).
unsigned long long const MAXIMUM_SYSTEM_READ = 1ULL << 30;

[[noreturn]] void bufferingFailed(wchar_t const* path, int bufferSize)
{
    std::wstring explanation(L"Error setting buffering mode in file: '");
    explanation += path;
    explanation += L"'. ";
    explanation += Platform::lastErrorMessage();
    if (bufferSize == 0)
        Templates::enforcementFailed<Exceptions::InvalidValue>("::setvbuf (file_, 0, _IONBF, 0) == 0", explanation,
                                                               __FILE__, __LINE__);
    Templates::enforcementFailed<Exceptions::InvalidValue>("::setvbuf (file_, 0, _IOFBF, bufferSize) == 0",
                                                           explanation, __FILE__, __LINE__);
}

[[noreturn]] void readFailed()
{
    std::wstring message(L"Error reading from file. ");
    message += Platform::lastErrorMessage();
    throw Exceptions::IOError(message.c_str(), __FILE__, __LINE__);
}

} // namespace

FileImpl::FileImpl(wchar_t const* path, wchar_t const* mode, int bufferSize)
    : currentPosition_(0), file_(nullptr), length_(0), descriptor_(-1), buffer_(nullptr), bufferMemory_(nullptr),
      bufferSize_(0), bufferStart_(0), bufferFill_(0), fillSize_(0), bufferTaken_(0)
{
    if (path == nullptr)
        path = L"";
    file_ = Platform::fopen(path, mode);
    if (file_ == nullptr)
    {
        std::wstring explanation(L"Error opening: '");
        explanation += path;
        explanation += L"'. ";
        explanation += Platform::lastErrorMessage();
        Templates::enforcementFailed<Exceptions::IOError>("file_ != 0", explanation, __FILE__, __LINE__);
    }
    try
    {
        long long const size = Platform::getFileSize(file_);
        length_ = size < 0 ? 0 : static_cast<unsigned long long>(size);
        if (std::wcscmp(mode, L"rb") == 0)
        {
            // The stream only lends its descriptor and never reads itself, so
            // it needs no buffer of its own.
            if (bufferSize >= 0 && ::setvbuf(file_, nullptr, _IONBF, 0) != 0)
                bufferingFailed(path, bufferSize);
            descriptor_ = ::fileno(file_);
            bufferSize_ = bufferSize < 0 ? DEFAULT_BUFFER_SIZE : static_cast<unsigned long>(bufferSize);
            fillSize_ = bufferSize_;
        }
        else if (bufferSize >= 0)
        {
            if (bufferSize > 0)
            {
                // The C library may ignore the size when it allocates the
                // buffer itself.
                bufferSize_ = static_cast<unsigned long>(bufferSize);
                buffer_ = bufferMemory_ = static_cast<unsigned char*>(Platform::malloc_alloc::allocate(bufferSize_));
            }
            int const result = bufferSize == 0
                                   ? ::setvbuf(file_, nullptr, _IONBF, 0)
                                   : ::setvbuf(file_, reinterpret_cast<char*>(buffer_), _IOFBF, bufferSize_);
            if (result != 0)
                bufferingFailed(path, bufferSize);
        }
    }
    catch (...)
    {
        std::fclose(file_);
        if (bufferMemory_ != nullptr)
            Platform::malloc_alloc::deallocate(bufferMemory_, bufferSize_);
        throw;
    }
}

FileImpl::~FileImpl()
{
    // Closing writes what the stream still buffers; a failure there (a full
    // disk, a device error) is the last word on the file's bytes and must
    // reach someone, though a destructor cannot throw it.
    if (std::fclose(file_) != 0)
    {
        try
        {
            std::wstring explanation(L"Error closing file. ");
            explanation += Platform::lastErrorMessage();
            Templates::enforcementFailed<Exceptions::IOError>("::fclose (file_) == 0", explanation, __FILE__,
                                                              __LINE__);
        }
        catch (Exceptions::BaseException const& fault)
        {
            Exceptions::reportUnthrown(fault);
        }
        catch (...)
        {
            // No memory left to say it with.
        }
    }
    if (bufferMemory_ != nullptr)
        Platform::malloc_alloc::deallocate(bufferMemory_, bufferSize_);
}

unsigned long long FileImpl::readAt(unsigned char* buffer, unsigned long long howMuch, unsigned long long offset)
{
    unsigned long long done = 0;
    while (done < howMuch)
    {
        std::size_t const ask = static_cast<std::size_t>(std::min(howMuch - done, MAXIMUM_SYSTEM_READ));
        ssize_t const got = ::pread(descriptor_, buffer + done, ask, static_cast<off_t>(offset + done));
        if (got < 0)
        {
            // A signal arriving during the read is no error of the file.
            if (errno == EINTR)
                continue;
            readFailed();
        }
        if (got == 0)
            break; // the file is shorter than it was when opened
        done += static_cast<unsigned long long>(got);
    }
    return done;
}

unsigned long long FileImpl::readStraight(unsigned char* buffer, unsigned long long howMuch,
                                         unsigned long long offset)
{
    // The kernel copies a page-cache page to memory that lies a few bytes
    // past it modulo the page size several times slower than to any other
    // place (each load waits for the stores just made). Such a read lands
    // SHIFT bytes further on and is moved back in place, the last SHIFT
    // bytes read on their own: the move costs far less than the slow copy.
    std::uintptr_t const distance =
        (reinterpret_cast<std::uintptr_t>(buffer) - static_cast<std::uintptr_t>(offset)) % FILL_ALIGNMENT;
    if (distance == 0 || distance >= SLOW_DISTANCE || howMuch < STRAIGHT_SHIFT_MINIMUM)
        return readAt(buffer, howMuch, offset);
    unsigned long long const head = howMuch - SHIFT;
    unsigned long long const got = readAt(buffer + SHIFT, head, offset);
    std::memmove(buffer, buffer + SHIFT, static_cast<std::size_t>(got));
    if (got < head)
        return got; // the file ended early
    return got + readAt(buffer + head, SHIFT, offset + head);
}

#if defined(__x86_64__)
namespace
{

// 32-byte stores on 32-byte boundaries, four loads ahead: from the
// second-level cache this moves about a third more a cycle than the C
// library's copy of some kilobytes (a string move on the processors that
// have a fast one, which stores unaligned to a buffer an allocator placed).
__attribute__((target("avx2"))) void copyWideForward(unsigned char* to, unsigned char const* from, std::size_t size)
{
    std::size_t const head = (32 - reinterpret_cast<std::uintptr_t>(to) % 32) % 32;
    std::memcpy(to, from, head);
    std::size_t done = head;
    for (; done + 128 <= size; done += 128)
    {
        __m256i const a = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from + done));
        __m256i const b = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from + done + 32));
        __m256i const c = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from + done + 64));
        __m256i const d = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from + done + 96));
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + done), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + done + 32), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + done + 64), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + done + 96), d);
    }
    std::memcpy(to + done, from + done, size - done);
}

// Asked while the library's statics are made, perhaps before the run-time
// support has looked at the processor: it is told to look first.
bool wideCopyAvailable()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

bool const WIDE_COPY = wideCopyAvailable();

} // namespace
#endif

void FileImpl::copyForward(unsigned char* to, unsigned char const* from, std::size_t size)
{
#if defined(__x86_64__)
    if (WIDE_COPY)
    {
        copyWideForward(to, from, size);
        return;
    }
#endif
    std::memcpy(to, from, size);
}

void FileImpl::copyBackward(unsigned char* to, unsigned char const* from, std::size_t size)
{
    std::size_t left = size;
    while (left >= 64)
    {
        left -= 64;
        unsigned char block[64];
        std::memcpy(block, from + left, 64);
        std::memcpy(to + left, block, 64);
    }
    std::memcpy(to, from, left);
}

void FileImpl::fill(unsigned long long offset, unsigned long long atLeast)
{
    if (buffer_ == nullptr)
    {
        // The deallocation is given bufferSize_; the allocator needs no size.
        bufferMemory_ = static_cast<unsigned char*>(Platform::malloc_alloc::allocate(bufferSize_ + FILL_ALIGNMENT));
        std::uintptr_t const address = reinterpret_cast<std::uintptr_t>(bufferMemory_);
        buffer_ = bufferMemory_ + (FILL_ALIGNMENT - address % FILL_ALIGNMENT) % FILL_ALIGNMENT;
    }
    if (bufferFill_ != 0)
    {
        // Reading on from (about) where the buffer ended, having read most
        // of it, asks for more next time; a jump or a buffer passed over for
        // less.
        unsigned long long const end = bufferStart_ + bufferFill_;
        if (offset >= end && offset - end < bufferFill_ && bufferTaken_ >= bufferFill_ / 2)
            fillSize_ = fillSize_ > bufferSize_ / 2 ? bufferSize_ : fillSize_ * 2;
        else
            fillSize_ = std::min(bufferSize_, MINIMUM_FILL_SIZE);
    }
    // The bytes before offset in its block come along when they fit (a
    // small buffer keeps all its room for what is asked).
    unsigned long long lead = offset % FILL_ALIGNMENT;
    if (bufferSize_ < 2 * FILL_ALIGNMENT || lead + atLeast > bufferSize_)
        lead = 0;
    unsigned long long const start = offset - lead;
    unsigned long long ask = std::max<unsigned long long>(fillSize_, lead + atLeast);
    // A fill that ends on a block boundary lets the next one start there.
    if (lead != 0 || offset % FILL_ALIGNMENT == 0)
        ask = std::max(ask - ask % FILL_ALIGNMENT, lead + atLeast);
    ask = std::min(ask, length_ - start);
    // Nothing stale survives a failed read.
    bufferFill_ = 0;
    bufferTaken_ = 0;
    bufferStart_ = start;
    bufferFill_ = readAt(buffer_, ask, start);
}

unsigned long long FileImpl::read(unsigned char* buffer, unsigned long long howMuch)
{
    unsigned long long const wanted = std::min(howMuch, remaining());
    if (wanted == 0)
        return 0;
    if (descriptor_ < 0)
    {
        std::size_t const got = std::fread(buffer, 1, static_cast<std::size_t>(wanted), file_);
        if (got < wanted && std::ferror(file_))
        {
            std::wstring message(L"Error reading from file. ");
            message += Platform::lastErrorMessage();
            std::clearerr(file_);
            // The stream moved by what it delivered; put it back where we are.
            Platform::fileSeek(file_, static_cast<long long>(currentPosition_));
            throw Exceptions::IOError(message.c_str(), __FILE__, __LINE__);
        }
        currentPosition_ += got;
        return got;
    }

    unsigned long long done = 0;
    unsigned long long const offset = currentPosition_ - bufferStart_;
    if (currentPosition_ >= bufferStart_ && offset < bufferFill_)
    {
        done = std::min(wanted, bufferFill_ - offset);
        copyOut(buffer, buffer_ + offset, static_cast<std::size_t>(done));
        bufferTaken_ += done;
    }
    while (done < wanted)
    {
        unsigned long long const position = currentPosition_ + done;
        unsigned long long const rest = wanted - done;
        if (rest >= bufferSize_)
        {
            // Large reads go to the caller's memory without a detour.
            done += readStraight(buffer + done, rest, position);
            break;
        }
        fill(position, rest);
        // The fill may start before position; a file that shrank since it
        // was opened may leave nothing from position on.
        unsigned long long const lead = position - bufferStart_;
        if (bufferFill_ <= lead)
            break;
        unsigned long long const part = std::min(rest, bufferFill_ - lead);
        copyOut(buffer + done, buffer_ + lead, static_cast<std::size_t>(part));
        bufferTaken_ += part;
        done += part;
    }
    currentPosition_ += done;
    return done;
}

unsigned long long FileImpl::write(unsigned char const* data, unsigned long long howMuch)
{
    if (howMuch == 0)
        return 0;
    std::size_t const writeResult = std::fwrite(data, 1, static_cast<std::size_t>(howMuch), file_);
    if (writeResult != howMuch)
    {
        std::wstring explanation(L"Error writing to file. ");
        explanation += Platform::lastErrorMessage();
        std::clearerr(file_);
        Templates::enforcementFailed<Exceptions::IOError>("writeResult == howMuch", explanation, __FILE__,
                                                          __LINE__);
    }
    currentPosition_ += howMuch;
    // Bytes written over existing ones after a seek back do not lengthen the
    // file: the length is where the furthest write ended.
    length_ = std::max(length_, currentPosition_);
    return howMuch;
}

unsigned long long FileImpl::seekStream(unsigned long long position)
{
    unsigned long long const target = std::min(position, length_);
    if (!Platform::fileSeek(file_, static_cast<long long>(target)))
    {
        std::wstring explanation(L"Error seeking. ");
        explanation += Platform::lastErrorMessage();
        Templates::enforcementFailed<Exceptions::IOError>("Platform::fileSeek (file_, position)", explanation,
                                                          __FILE__, __LINE__);
    }
    currentPosition_ = target;
    return target;
}

void FileImpl::flush()
{
    if (std::fflush(file_) != 0)
    {
        std::wstring explanation(L"Error flushing file. ");
        explanation += Platform::lastErrorMessage();
        std::clearerr(file_);
        Templates::enforcementFailed<Exceptions::IOError>("::fflush (file_) == 0", explanation, __FILE__, __LINE__);
    }
}

} // namespace File
} // namespace DataIO
} // namespace Kavrel
