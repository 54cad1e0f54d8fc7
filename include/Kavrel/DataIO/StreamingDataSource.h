#ifndef KAVREL_DATAIO_STREAMINGDATASOURCE_H
#define KAVREL_DATAIO_STREAMINGDATASOURCE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// Marker of a data source that may still grow while it is read. Readers
/// that find it on a source wait for data instead of taking a short read as
/// the end of the stream: in 10 ms steps, until the bytes arrive, the stream
/// ends, the final size (when known) is reached, or keepWaiting declines.
/// A wait that ends short leaves the read short, which the reader reports
/// as it reports the end of any other source.
class KAVREL_API StreamingDataSource
{
public:
    virtual ~StreamingDataSource() {}

    /// True, with size written, when the source knows how long its stream
    /// will be in the end; nobody waits for bytes beyond that. The library
    /// never implements it; false by default.
    virtual bool finalSize(unsigned long long& size)
    {
        (void)size;
        return false;
    }

    /// Asked before every 10 ms wait of one read, with the milliseconds that
    /// read has already waited: false gives up the wait (a time-out, or a
    /// client cancelling). True by default: wait as long as it takes.
    virtual bool keepWaiting(unsigned long long waitedMilliseconds)
    {
        (void)waitedMilliseconds;
        return true;
    }
};

} // namespace DataIO
} // namespace Kavrel

#endif
