#ifndef KAVREL_DATAIO_RANDOMACCESSIBLE_H
#define KAVREL_DATAIO_RANDOMACCESSIBLE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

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
