#ifndef KAVREL_DATAIO_SLICESOURCE_H
#define KAVREL_DATAIO_SLICESOURCE_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Export.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

/// A source that hands out its stream as slices of shared blocks. It has one
/// position, shared by everyone who reads through it.
class KAVREL_API SliceSource
{
public:
    virtual ~SliceSource() {}
    /// The next piece of the stream as a new slice that the caller owns. size
    /// is a wish: each source says how it honours it. An empty slice, or null,
    /// means nothing is available now (the end, or not yet); readers treat
    /// both alike.
    virtual std::unique_ptr<Slice> read(unsigned long long size) = 0;
    /// Offset in the stream of the next byte read would deliver.
    virtual unsigned long long absoluteOffset() const = 0;
    /// True when the stream is exhausted and nothing more will come.
    virtual bool endOfStream() const = 0;
    /// Passes over up to size bytes; returns the number passed over.
    virtual unsigned long long skip(unsigned long long size) = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
