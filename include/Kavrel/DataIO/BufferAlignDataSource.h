#ifndef KAVREL_DATAIO_BUFFERALIGNDATASOURCE_H
#define KAVREL_DATAIO_BUFFERALIGNDATASOURCE_H

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{

/// A random-access source over another one that may only be positioned at
/// multiples of an alignment (a file opened for unbuffered access, say).
/// Every seek of the wrapped source goes to a multiple of the alignment; every
/// read of it asks for a multiple of the alignment straight into the caller's
/// memory, or for a whole buffer (less only at the end). Callers see ordinary
/// byte positions. With alignment 1 and no buffer everything passes through.
///
/// The wrapped source is borrowed, not owned; nobody else should move it while
/// this object is in use.
class KAVREL_API BufferAlignDataSource : public RandomAccessDataSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Throws Exceptions::InvalidValue when align is 0, when bufferSize is 0
    /// and align is not 1, or when bufferSize is smaller than align - 1.
    /// Reads nothing and does not move the source.
    BufferAlignDataSource(RandomAccessDataSource& source, unsigned int align, unsigned int bufferSize);
    ~BufferAlignDataSource() override;
    BufferAlignDataSource(BufferAlignDataSource const&) = delete;
    BufferAlignDataSource& operator=(BufferAlignDataSource const&) = delete;

    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    unsigned long long read(unsigned char* buffer, unsigned long long size) override;
    unsigned long long skip(unsigned long long size) override;
    unsigned long long remaining() const override;
    /// The same as skip(remaining()).
    unsigned long long discard() override;
    /// Moves to position, or to the end when it lies beyond; returns the
    /// position reached. A seek inside the buffered bytes does not touch the
    /// wrapped source.
    unsigned long long seek(unsigned long long position) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
