#ifndef KAVREL_DATAIO_FILE_FILEDATASINK_H
#define KAVREL_DATAIO_FILE_FILEDATASINK_H

#include <Kavrel/DataIO/RandomAccessDataSink.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

/// Writes a file as a random-access sink through a buffered stream. A seek
/// back and a write over existing bytes patches them in place; the known
/// length becomes the larger of the old length and the end of the write, and
/// seeks stop at that length.
class KAVREL_API FileDataSink : public RandomAccessDataSink
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// With append false the file is created or cut to 0 bytes; with append
    /// true it must exist, nothing is cut and writing continues at its end.
    /// bufferSize as for FileDataSource. Exceptions::IOError, naming the path
    /// and the system's reason, when it cannot be opened.
    FileDataSink(wchar_t const* path, bool append, int bufferSize);
    /// Closes the file, which writes out what is still buffered. A failure
    /// then cannot be thrown: it goes to Exceptions::reportUnthrown as an
    /// Exceptions::IOError with the system's reason. A caller
    /// who must act on it calls flush() first, which throws.
    ~FileDataSink() override;
    FileDataSink(FileDataSink const&) = delete;
    FileDataSink& operator=(FileDataSink const&) = delete;

    /// Writes all bytes or throws Exceptions::IOError with the system's
    /// reason.
    void write(unsigned char const* data, unsigned long long size) override;
    unsigned long long absoluteOffset() const override;
    unsigned long long seek(unsigned long long position) override;
    /// Pushes the buffered bytes to the file; Exceptions::IOError with the
    /// system's reason when the stream cannot write them.
    void flush();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace File
} // namespace DataIO
} // namespace Kavrel

#endif
