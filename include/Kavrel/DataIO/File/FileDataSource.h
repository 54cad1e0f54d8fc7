#ifndef KAVREL_DATAIO_FILE_FILEDATASOURCE_H
#define KAVREL_DATAIO_FILE_FILEDATASOURCE_H

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

/// Reads a file as a random-access source through a buffered stream. The
/// length is taken once at opening: bytes that another process appends later
/// are not seen. Reads, skips and seeks past the end stop at the end.
class KAVREL_API FileDataSource : public RandomAccessDataSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Opens path for reading. bufferSize 0 makes the stream unbuffered, a
    /// positive value gives it a buffer of that many bytes, a negative one
    /// keeps the default buffering. Exceptions::IOError, naming the path and
    /// the system's reason, when the file cannot be opened;
    /// Exceptions::InvalidValue when the buffering cannot be set.
    FileDataSource(wchar_t const* path, int bufferSize);
    /// Closes the file.
    ~FileDataSource() override;
    FileDataSource(FileDataSource const&) = delete;
    FileDataSource& operator=(FileDataSource const&) = delete;

    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    /// Exceptions::IOError with the system's reason when the stream fails; a
    /// short count without failure is the end of the file.
    unsigned long long read(unsigned char* buffer, unsigned long long size) override;
    unsigned long long skip(unsigned long long size) override;
    unsigned long long remaining() const override;
    unsigned long long discard() override;
    /// Exceptions::IOError with the system's reason when the stream cannot
    /// seek.
    unsigned long long seek(unsigned long long position) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace File
} // namespace DataIO
} // namespace Kavrel

#endif
