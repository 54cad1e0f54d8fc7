/*
 * Plugs a lookup without file access into the base's cache-first scheme, so segments must be
 * cached by others.
 */
#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLENULLPROVIDER_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLENULLPROVIDER_H

#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>

namespace Kavrel
{
namespace MXFIO
{

/// Answers from the cache only; never reads.
class KAVREL_API IndexTableNullProvider : public IndexTableProviderBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Without a cache, every later operation raises Exceptions::Assertion.
    IndexTableNullProvider(Templates::SharedPtr<IndexTableCache> cache, unsigned int indexSID);
    ~IndexTableNullProvider() override;

protected:
    // Called after the cache has missed, so the miss is final.
    SharedIndexSegment lookForSegment(long long editUnit) override;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
