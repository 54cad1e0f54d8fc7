#ifndef KAVREL_DATAIO_RANDOMACCESSIBLE_H
#define KAVREL_DATAIO_RANDOMACCESSIBLE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// The seek a source or sink offers on top of its stream. The KLV reader and
/// the creator look for it by dynamic_cast; a stream without it is read or
/// written front to back only.
class KAVREL_API RandomAccessible
{
public:
    virtual ~RandomAccessible() {}
    /// Moves to position, or to the end when position lies beyond it;
    /// returns the position reached.
    virtual unsigned long long seek(unsigned long long position) = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
