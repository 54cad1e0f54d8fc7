#ifndef KAVREL_DATAIO_RANDOMACCESSDATASOURCESLICE_H
#define KAVREL_DATAIO_RANDOMACCESSDATASOURCESLICE_H

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{

/// A window [begin, end) of another random-access source, shown as a source of
/// its own: positions count from the window's start and the data seems to end
/// at the window's end. It copies nothing and keeps no position of its own:
/// reading it moves the wrapped source, which the caller keeps alive.
///
/// Nothing is read or moved at construction; seek(0) to start at the window's
/// first byte. While the wrapped source stands before the window, the window
/// reports position 0 and its full length, and the first read or skip moves
/// the source to the window's start; while it stands at or after the end,
/// nothing remains. No read ever goes past the window's end.
class KAVREL_API RandomAccessDataSourceSlice : public RandomAccessDataSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// end is an absolute offset in source, not a length.
    RandomAccessDataSourceSlice(RandomAccessDataSource& source, unsigned long long begin, unsigned long long end);
    ~RandomAccessDataSourceSlice() override;
    RandomAccessDataSourceSlice(RandomAccessDataSourceSlice const&) = delete;
    RandomAccessDataSourceSlice& operator=(RandomAccessDataSourceSlice const&) = delete;

    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    unsigned long long read(unsigned char* buffer, unsigned long long size) override;
    unsigned long long skip(unsigned long long size) override;
    unsigned long long remaining() const override;
    /// Seeks the source to the window's end and returns the source's answer:
    /// an absolute offset in the source, not a count.
    unsigned long long discard() override;
    /// Seeks the source to begin + position, at most to the window's end;
    /// returns the position reached, relative to the window.
    unsigned long long seek(unsigned long long position) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
