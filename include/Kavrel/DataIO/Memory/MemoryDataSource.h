#ifndef KAVREL_DATAIO_MEMORY_MEMORYDATASOURCE_H
#define KAVREL_DATAIO_MEMORY_MEMORYDATASOURCE_H

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

/// A random-access source over a private copy of a byte range, so that bytes
/// already in memory are parsed by the same code that reads files. Reads,
/// skips and seeks past the end stop at the end.
class KAVREL_API MemoryDataSource : public RandomAccessDataSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies size bytes from data; the caller's bytes are not needed
    /// afterwards. The position is 0.
    MemoryDataSource(unsigned char const* data, unsigned long long size);
    ~MemoryDataSource() override;
    MemoryDataSource(MemoryDataSource const&) = delete;
    MemoryDataSource& operator=(MemoryDataSource const&) = delete;

    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    /// Copies min(size, remaining()) bytes and returns the count.
    unsigned long long read(unsigned char* buffer, unsigned long long size) override;
    /// Advances by min(size, remaining()) and returns that count.
    unsigned long long skip(unsigned long long size) override;
    unsigned long long remaining() const override;
    /// Moves to the end; returns the number of bytes passed over.
    unsigned long long discard() override;
    /// Moves to the smaller of position and the size and returns it.
    unsigned long long seek(unsigned long long position) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel

#endif
