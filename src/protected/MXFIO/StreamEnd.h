#ifndef KAVREL_PROTECTED_MXFIO_STREAMEND_H
#define KAVREL_PROTECTED_MXFIO_STREAMEND_H

// When a file that was read as growing has stopped growing for good.

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>

#include "DataIO/StreamingWait.h"

#include <climits>

namespace Kavrel
{
namespace MXFIO
{

/// Position plus remaining: the bytes the source holds now.
inline unsigned long long currentSize(DataIO::RandomAccessDataSource const& source)
{
    unsigned long long const position = source.absoluteOffset();
    unsigned long long const rest = source.remaining();
    return rest > ULLONG_MAX - position ? ULLONG_MAX : position + rest;
}

/// The source is a growing one that knows its final size, and holds it
/// all: nothing more will come.
inline bool finalSizeReached(DataIO::RandomAccessDataSource& source)
{
    DataIO::StreamingDataSource* streaming = dynamic_cast<DataIO::StreamingDataSource*>(&source);
    unsigned long long size = 0;
    return streaming != nullptr && streaming->finalSize(size) && currentSize(source) >= size;
}

/// Waits, as a read waits (see DataIO::waitForRest), until a growing
/// source holds size bytes; true when it does. Any other source is not
/// waited on.
inline bool waitForSize(DataIO::RandomAccessDataSource& source, unsigned long long size)
{
    unsigned long long now = currentSize(source);
    if (now >= size)
        return true;
    DataIO::waitForRest(source, now, size, [&source, &now](unsigned long long) {
        unsigned long long const later = currentSize(source);
        unsigned long long const grown = later > now ? later - now : 0;
        now = later;
        return grown;
    });
    return currentSize(source) >= size;
}

/// Where a value of length bytes starting at offset ends on a growing
/// source: at its last byte, never beyond the final size the source knows
/// (a damaged length then points at the end of the stream, not past it).
inline unsigned long long streamingValueEnd(DataIO::RandomAccessDataSource& source, unsigned long long offset,
                                            unsigned long long length)
{
    unsigned long long end = length > ULLONG_MAX - offset ? ULLONG_MAX : offset + length;
    DataIO::StreamingDataSource* streaming = dynamic_cast<DataIO::StreamingDataSource*>(&source);
    unsigned long long size = 0;
    if (streaming != nullptr && streaming->finalSize(size) && size < end)
        end = size < offset ? offset : size;
    return end;
}

} // namespace MXFIO
} // namespace Kavrel

#endif
