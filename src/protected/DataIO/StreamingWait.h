#ifndef KAVREL_PROTECTED_DATAIO_STREAMINGWAIT_H
#define KAVREL_PROTECTED_DATAIO_STREAMINGWAIT_H

// The one wait for bytes that a growing source has not delivered yet, shared
// by the KLV reader's reads and the value's skips.

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Platform/Time.h>

namespace Kavrel
{
namespace DataIO
{

/// While one lives on a thread, no read or skip of that thread waits for a
/// growing source: a search over what the file holds now (its last
/// partition, say) takes the current end as the end instead of stalling
/// there until the writer has finished.
class NoWaitScope
{
public:
    NoWaitScope() { ++depth(); }
    ~NoWaitScope() { --depth(); }
    NoWaitScope(NoWaitScope const&) = delete;
    NoWaitScope& operator=(NoWaitScope const&) = delete;
    static bool active() { return depth() != 0; }

private:
    static unsigned int& depth()
    {
        static thread_local unsigned int d = 0;
        return d;
    }
};

/// Repeats transfer (a read or a skip of up to n bytes, returning the count)
/// until count bytes have come, given the got already come. Only a growing
/// source is waited on, in 10 ms steps, and only while its stream has not
/// ended, its final size (when it knows one) lies ahead and its keepWaiting
/// hook agrees (and no NoWaitScope is open); any other source has had its
/// one transfer. The hook is told how long the wait has gone on since bytes
/// last came, so that a slow writer is not taken for a dead one. Returns the
/// bytes that came in all; what the hook throws passes.
template <class Transfer>
unsigned long long waitForRest(DataSource& source, unsigned long long got, unsigned long long count,
                               Transfer transfer)
{
    if (got >= count || NoWaitScope::active())
        return got;
    StreamingDataSource* streaming = dynamic_cast<StreamingDataSource*>(&source);
    if (streaming == nullptr)
        return got;
    unsigned long long idle = 0;
    while (got < count && !source.endOfStream())
    {
        unsigned long long size = 0;
        if (streaming->finalSize(size) && source.absoluteOffset() >= size)
            break;
        if (!streaming->keepWaiting(idle))
            break;
        Platform::sleep(10);
        unsigned long long const came = transfer(count - got);
        got += came;
        idle = came != 0 ? 0 : idle + 10;
    }
    return got;
}

} // namespace DataIO
} // namespace Kavrel

#endif
