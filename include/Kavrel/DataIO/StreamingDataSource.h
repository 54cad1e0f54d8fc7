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
class KAVREL_API StreamingDataSource
{
public:
    virtual ~StreamingDataSource() {}
};

} // namespace DataIO
} // namespace Kavrel

#endif
