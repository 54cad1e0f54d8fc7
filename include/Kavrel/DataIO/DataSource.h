#ifndef KAVREL_DATAIO_DATASOURCE_H
#define KAVREL_DATAIO_DATASOURCE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// A byte source with one current position, shared by everyone who reads
/// through it. Short reads are not errors: the count says how much came.
class KAVREL_API DataSource
{
public:
    virtual ~DataSource() {}
    /// Offset of the next byte read would deliver.
    virtual unsigned long long absoluteOffset() const = 0;
    /// True when no further byte can be delivered now.
    virtual bool endOfStream() const = 0;
    /// Copies up to size bytes; returns the count.
    virtual unsigned long long read(unsigned char* buffer, unsigned long long size) = 0;
    /// Passes over up to size bytes; returns the count.
    virtual unsigned long long skip(unsigned long long size) = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
