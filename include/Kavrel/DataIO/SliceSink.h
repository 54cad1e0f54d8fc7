#ifndef KAVREL_DATAIO_SLICESINK_H
#define KAVREL_DATAIO_SLICESINK_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Export.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

/// Takes slices over.
class KAVREL_API SliceSink
{
public:
    virtual ~SliceSink() {}
    /// The slice belongs to the sink afterwards. A sink that no longer accepts
    /// slices throws.
    virtual void write(std::unique_ptr<Slice> slice) = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
