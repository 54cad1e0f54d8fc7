#ifndef KAVREL_DATAIO_DATASINK_H
#define KAVREL_DATAIO_DATASINK_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// A byte sink: every write succeeds completely or throws.
class KAVREL_API DataSink
{
public:
    virtual ~DataSink() {}
    virtual void write(unsigned char const* data, unsigned long long size) = 0;
    /// Position at which the next byte will be written.
    virtual unsigned long long absoluteOffset() const = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
