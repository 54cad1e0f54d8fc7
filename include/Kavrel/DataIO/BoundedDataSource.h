#ifndef KAVREL_DATAIO_BOUNDEDDATASOURCE_H
#define KAVREL_DATAIO_BOUNDEDDATASOURCE_H

#include <Kavrel/DataIO/DataSource.h>

namespace Kavrel
{
namespace DataIO
{

/// A data source that knows its end.
class KAVREL_API BoundedDataSource : public DataSource
{
public:
    ~BoundedDataSource() override {}
    /// Bytes between the position and the end.
    virtual unsigned long long remaining() const = 0;
    /// Consumes everything that remains.
    virtual unsigned long long discard() = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
