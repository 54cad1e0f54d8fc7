#ifndef KAVREL_DATAIO_BUFFERSLICESOURCE_H
#define KAVREL_DATAIO_BUFFERSLICESOURCE_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSink.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

/// An in-memory pipe of slices: a producer writes them through the sink face,
/// a consumer reads them, first in first out, through the source face. A
/// consumer ahead of the producer gets empty slices; the end of the stream
/// comes only after close() and once everything has been read. No byte is
/// copied. Producer and consumer take turns on one thread; nothing locks.
class KAVREL_API BufferSliceSource : public SliceSource, public SliceSink
{
    KAVREL_ALLOCATION_OPERATORS
public:
    BufferSliceSource();
    ~BufferSliceSource() override;
    BufferSliceSource(BufferSliceSource const&) = delete;
    BufferSliceSource& operator=(BufferSliceSource const&) = delete;

    /// The oldest buffered slice whole (size is ignored), or an empty slice.
    std::unique_ptr<Slice> read(unsigned long long size) override;
    /// Bytes handed out or skipped since construction.
    unsigned long long absoluteOffset() const override;
    /// Nothing buffered and closed.
    bool endOfStream() const override;
    /// Passes over up to size buffered bytes; does not wait for more.
    unsigned long long skip(unsigned long long size) override;
    /// Appends slice (an empty one is dropped; one that continues the last
    /// buffered window of the same block merges into it). Throws
    /// Exceptions::IOError once closed.
    void write(std::unique_ptr<Slice> slice) override;
    /// Closes the pipe for writing; buffered slices stay readable.
    virtual void close();
    virtual bool closed() const;
    /// The bytes buffered now.
    virtual unsigned long long accessible() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
