#ifndef KAVREL_MXFIO_WRITING_ABSTRACTSIDGENERATOR_H
#define KAVREL_MXFIO_WRITING_ABSTRACTSIDGENERATOR_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace MXFIO
{

/// Numbers the streams of a file for the pull creator. n is the ordinal of
/// a registration: 1 for the first essence container or generic stream
/// registered, 2 for the second, and so on; containers and streams share
/// one count. The creator refuses an answer of 0. The interface holds no
/// data; the creator owns the generator installed in it.
class KAVREL_API AbstractSIDGenerator
{
public:
    virtual ~AbstractSIDGenerator();

    /// The BodySID of the n-th stream.
    virtual unsigned int bodySID(unsigned int n) = 0;
    /// The IndexSID of the n-th stream (asked for essence containers only).
    virtual unsigned int indexSID(unsigned int n) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
