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
///
/// By default a read waits at most idleLimit() milliseconds (a minute)
/// without the source growing: a writer that has died must not leave its
/// reader waiting for ever. Then the read ends with Exceptions::IOError
/// (see keepWaiting). The limit is set per source with idleLimit(ms);
/// NO_IDLE_LIMIT waits as long as it takes. A source that overrides
/// keepWaiting decides itself and is not bound by the limit.
class KAVREL_API StreamingDataSource
{
public:
    /// A minute without growth.
    static constexpr unsigned long long DEFAULT_IDLE_LIMIT = 60000;
    /// Waits for ever.
    static constexpr unsigned long long NO_IDLE_LIMIT = ~0ULL;

    StreamingDataSource() : idleLimit_(DEFAULT_IDLE_LIMIT) {}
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
    /// read has waited since the source last delivered bytes to it (0 again
    /// whenever some arrive): false gives up the wait (a time-out, or a
    /// client cancelling). By default true while idleMilliseconds is below
    /// idleLimit(); then Exceptions::IOError, naming how long no byte has
    /// arrived.
    virtual bool keepWaiting(unsigned long long idleMilliseconds);

    /// The longest a read waits, by default, without the source growing.
    /// The reading thread reads it at every wait: set it before reading, or
    /// from that thread (a source cancelled from another thread says so in
    /// its own keepWaiting). 0 gives up at the first wait.
    unsigned long long idleLimit() const { return idleLimit_; }
    void idleLimit(unsigned long long milliseconds) { idleLimit_ = milliseconds; }

private:
    unsigned long long idleLimit_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
