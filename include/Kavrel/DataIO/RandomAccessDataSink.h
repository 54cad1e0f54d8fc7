#ifndef KAVREL_DATAIO_RANDOMACCESSDATASINK_H
#define KAVREL_DATAIO_RANDOMACCESSDATASINK_H

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/RandomAccessible.h>

namespace Kavrel
{
namespace DataIO
{

/// A data sink that can also seek.
class KAVREL_API RandomAccessDataSink : public virtual DataSink, public virtual RandomAccessible
{
public:
    ~RandomAccessDataSink() override {}
};

} // namespace DataIO
} // namespace Kavrel

#endif
