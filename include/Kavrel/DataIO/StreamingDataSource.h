#ifndef KAVREL_DATAIO_STREAMINGDATASOURCE_H
#define KAVREL_DATAIO_STREAMINGDATASOURCE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// Marker of a data source that may still grow while it is read. Readers
/// that find it on a source wait for data instead of taking a short read as
/// the end of the stream.
///
/// A client's growing source may also tell the final size of its stream
/// once it knows it; the library only asks and never implements it.
class KAVREL_API StreamingDataSource
{
public:
    virtual ~StreamingDataSource() {}

    /// True, with size written, when the source knows the final size of its
    /// stream. Without an override the size is not known: false, and size
    /// is left as it is.
    virtual bool finalSize(unsigned long long& size)
    {
        (void)size;
        return false;
    }
};

} // namespace DataIO
} // namespace Kavrel

#endif
