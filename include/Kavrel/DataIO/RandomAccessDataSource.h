#ifndef KAVREL_DATAIO_RANDOMACCESSDATASOURCE_H
#define KAVREL_DATAIO_RANDOMACCESSDATASOURCE_H

#include <Kavrel/DataIO/BoundedDataSource.h>
#include <Kavrel/DataIO/RandomAccessible.h>

namespace Kavrel
{
namespace DataIO
{

/// A bounded data source that can also seek.
class KAVREL_API RandomAccessDataSource : public virtual BoundedDataSource, public virtual RandomAccessible
{
public:
    ~RandomAccessDataSource() override {}
};

} // namespace DataIO
} // namespace Kavrel

#endif
