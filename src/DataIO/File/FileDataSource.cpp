/*
 * Reads a file by forwarding to FileImpl, which keeps the position and does its own buffering.
 */
#include <Kavrel/DataIO/File/FileDataSource.h>

#include "DataIO/File/FileImpl.h"

namespace Kavrel
{
namespace DataIO
{
namespace File
{

class FileDataSource::Impl final : public FileImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // FileImpl compares the mode with exactly this string to choose reading through the descriptor
    // and its own buffer. A negative bufferSize selects its default size; 0 sends each read
    // directly to the caller's memory.
    Impl(wchar_t const* path, int bufferSize) : FileImpl(path, L"rb", bufferSize) {}
};

FileDataSource::FileDataSource(wchar_t const* path, int bufferSize) : impl_(new Impl(path, bufferSize)) {}

FileDataSource::~FileDataSource() = default;

unsigned long long FileDataSource::absoluteOffset() const
{
    return impl_->absoluteOffset();
}

bool FileDataSource::endOfStream() const
{
    // True as soon as nothing remains, without a read having to fail first.
    return impl_->remaining() == 0;
}

unsigned long long FileDataSource::read(unsigned char* buffer, unsigned long long size)
{
    return impl_->readBuffered(buffer, size);
}

unsigned long long FileDataSource::skip(unsigned long long size)
{
    return impl_->skip(size);
}

unsigned long long FileDataSource::remaining() const
{
    return impl_->remaining();
}

unsigned long long FileDataSource::discard()
{
    return impl_->skip(impl_->remaining());
}

unsigned long long FileDataSource::seek(unsigned long long position)
{
    return impl_->seek(position);
}

} // namespace File
} // namespace DataIO
} // namespace Kavrel
