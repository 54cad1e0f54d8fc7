#include <Kavrel/MXFIO/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/Reader.h>

namespace Kavrel
{
namespace MXFIO
{

IndexTableParseOnRequestProvider::IndexTableParseOnRequestProvider(Templates::SharedPtr<IndexTableCache> cache,
                                                                   Reader& reader, unsigned int indexSID)
    : IndexTableProviderBase(cache, indexSID), reader_(reader), currentPartition_(nullptr), exhausted_(false)
{
}

IndexTableParseOnRequestProvider::~IndexTableParseOnRequestProvider() {}

void IndexTableParseOnRequestProvider::advance()
{
    if (exhausted_)
        return;
    currentPartition_ = currentPartition_ == nullptr ? reader_.headerPartition()
                                                     : reader_.nextIndexPartition(currentPartition_, indexSID());
    if (currentPartition_ == nullptr)
        exhausted_ = true;
}

SharedIndexSegment IndexTableParseOnRequestProvider::lookForSegment(long long editUnit)
{
    // Every search starts after the partition the last one stopped at: the
    // segments of partitions read before are in the cache already.
    advance();
    while (!exhausted_)
    {
        SharedIndexSegment found = loadPartitionSegments(currentPartition_, editUnit);
        if (found.get() != nullptr)
            return found;
        advance();
    }
    return SharedIndexSegment();
}

} // namespace MXFIO
} // namespace Kavrel
