#ifndef KAVREL_DATAIO_CHAINSINK_H
#define KAVREL_DATAIO_CHAINSINK_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

class Chain;

/// Takes a whole chain of slices at once, for writers whose output travels
/// as chains. The interface holds no data.
class KAVREL_API ChainSink
{
public:
    virtual ~ChainSink();
    /// Writes every slice of chain, in order; the chain is left unchanged.
    /// Failures of the target pass through, with the slices before the
    /// failing one already written.
    virtual void write(Chain const& chain) = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
