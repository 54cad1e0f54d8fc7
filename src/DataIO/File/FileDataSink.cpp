/*
 * Writes a file by forwarding each call to FileImpl, which does the buffering, tracks position and
 * length and raises the errors; the choice of open mode is made here.
 */
#include <Kavrel/DataIO/File/FileDataSink.h>

#include "DataIO/File/FileImpl.h"

namespace Kavrel
{
namespace DataIO
{
namespace File
{

class FileDataSink::Impl final : public FileImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // "r+b" needs an existing file and keeps its content, and still allows writing elsewhere after
    // a seek; "wb" creates the file or empties it.
    Impl(wchar_t const* path, bool append, int bufferSize) : FileImpl(path, append ? L"r+b" : L"wb", bufferSize)
    {
        if (append)
            seek(length_);
    }
};

FileDataSink::FileDataSink(wchar_t const* path, bool append, int bufferSize)
    : impl_(new Impl(path, append, bufferSize))
{
}

FileDataSink::~FileDataSink() = default;

void FileDataSink::write(unsigned char const* data, unsigned long long size)
{
    // The returned count can be ignored, as FileImpl::write throws on a short write.
    impl_->write(data, size);
}

unsigned long long FileDataSink::absoluteOffset() const
{
    return impl_->absoluteOffset();
}

unsigned long long FileDataSink::seek(unsigned long long position)
{
    return impl_->seek(position);
}

void FileDataSink::flush()
{
    impl_->flush();
}

} // namespace File
} // namespace DataIO
} // namespace Kavrel
