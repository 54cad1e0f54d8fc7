#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLEPARSEONREQUESTPROVIDER_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLEPARSEONREQUESTPROVIDER_H

#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>

namespace Kavrel
{
namespace MXFIO
{

class Reader;

/// Reads the index partitions of one IndexSID forward from the header
/// partition, on a cache miss only, and stops at the first that holds a
/// segment for the edit unit; the next miss goes on after it. Once the
/// last index partition is read, misses answer null without reading.
///
/// Borrows the reader (which must outlive it) and moves its source. One
/// thread at a time.
class KAVREL_API IndexTableParseOnRequestProvider : public IndexTableProviderBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    IndexTableParseOnRequestProvider(Templates::SharedPtr<IndexTableCache> cache, Reader& reader,
                                     unsigned int indexSID);
    ~IndexTableParseOnRequestProvider() override;

protected:
    /// Errors of the reader's walk and of the segments pass (see
    /// loadPartitionSegments).
    SharedIndexSegment lookForSegment(long long editUnit) override;

public:
    class Impl;

private:
    void advance();

    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
