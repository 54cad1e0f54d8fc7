#include "DataIO/File/FileImpl.h"

#include <Kavrel/Platform/Files.h>
#include <Kavrel/Platform/Text.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <string>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

FileImpl::FileImpl(wchar_t const* path, wchar_t const* mode, int bufferSize)
    : currentPosition_(0), file_(nullptr), length_(0), buffer_(nullptr), bufferSize_(0)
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
        if (bufferSize >= 0)
        {
            if (bufferSize > 0)
            {
                bufferSize_ = static_cast<unsigned long>(bufferSize);
                buffer_ = static_cast<unsigned char*>(Platform::malloc_alloc::allocate(bufferSize_));
            }
            int const result = bufferSize == 0
                                   ? ::setvbuf(file_, nullptr, _IONBF, 0)
                                   : ::setvbuf(file_, reinterpret_cast<char*>(buffer_), _IOFBF, bufferSize_);
            if (result != 0)
            {
                std::wstring explanation(L"Error setting buffering mode in file: '");
                explanation += path;
                explanation += L"'. ";
                explanation += Platform::lastErrorMessage();
                if (bufferSize == 0)
                    Templates::enforcementFailed<Exceptions::InvalidValue>("::setvbuf (file_, 0, _IONBF, 0) == 0",
                                                                           explanation, __FILE__, __LINE__);
                Templates::enforcementFailed<Exceptions::InvalidValue>(
                    "::setvbuf (file_, 0, _IOFBF, bufferSize) == 0", explanation, __FILE__, __LINE__);
            }
        }
    }
    catch (...)
    {
        std::fclose(file_);
        if (buffer_ != nullptr)
            Platform::malloc_alloc::deallocate(buffer_, bufferSize_);
        throw;
    }
}

FileImpl::~FileImpl()
{
    std::fclose(file_);
    if (buffer_ != nullptr)
        Platform::malloc_alloc::deallocate(buffer_, bufferSize_);
}

unsigned long long FileImpl::read(unsigned char* buffer, unsigned long long howMuch)
{
    unsigned long long const wanted = std::min(howMuch, remaining());
    if (wanted == 0)
        return 0;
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

unsigned long long FileImpl::seek(unsigned long long position)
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

unsigned long long FileImpl::absoluteOffset() const
{
    return currentPosition_;
}

unsigned long long FileImpl::remaining() const
{
    KAVREL_ASSERT(length_ >= currentPosition_, "length_ >= currentPosition_");
    return length_ - currentPosition_;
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

unsigned long long FileImpl::skip(unsigned long long toSkip)
{
    unsigned long long const positionBeforeSkip = currentPosition_;
    toSkip = std::min(toSkip, remaining());
    KAVREL_ASSERT(remaining() >= toSkip, "this -> remaining () >= toSkip");
    unsigned long long const currentOffset = seek(positionBeforeSkip + toSkip);
    KAVREL_ASSERT(currentOffset >= positionBeforeSkip, "currentOffset >= positionBeforeSkip");
    return currentOffset - positionBeforeSkip;
}

} // namespace File
} // namespace DataIO
} // namespace Kavrel
