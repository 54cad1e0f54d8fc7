#ifndef KAVREL_PROTECTED_DATAIO_FILE_FILEIMPL_H
#define KAVREL_PROTECTED_DATAIO_FILE_FILEIMPL_H

#include <Kavrel/Platform/Allocation.h>

#include <cstdio>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

/// The core of the file back-end: an open buffered stream, the position and
/// the known length of the file. The length is the size at opening, extended
/// by writes past it; it is never read from the disk again.
class FileImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Opens path with mode; bufferSize 0 is unbuffered, positive a buffer
    /// of that size, negative the stream's default.
    FileImpl(wchar_t const* path, wchar_t const* mode, int bufferSize);
    /// Closes the stream; a failure to write buffered bytes is lost here.
    virtual ~FileImpl();
    FileImpl(FileImpl const&) = delete;
    FileImpl& operator=(FileImpl const&) = delete;

    virtual unsigned long long read(unsigned char* buffer, unsigned long long howMuch);
    virtual unsigned long long write(unsigned char const* data, unsigned long long howMuch);
    /// Moves to the smaller of position and the known length.
    virtual unsigned long long seek(unsigned long long position);
    virtual unsigned long long absoluteOffset() const;
    virtual unsigned long long remaining() const;
    void flush();

    /// Seeks position + toSkip (stopping at the end); the bytes passed over.
    unsigned long long skip(unsigned long long toSkip);

protected:
    unsigned long long currentPosition_;
    std::FILE* file_;
    unsigned long long length_;

private:
    // The stream's buffer when a size is asked for: the C library may ignore
    // the size when it allocates the buffer itself.
    unsigned char* buffer_;
    unsigned long bufferSize_;
};

} // namespace File
} // namespace DataIO
} // namespace Kavrel

#endif
