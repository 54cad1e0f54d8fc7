/*
 * Adds no segments of its own: the base class serves what the cache already holds, and every miss
 * yields an empty pointer.
 */
#include <Kavrel/MXFIO/Seeking/IndexTableNullProvider.h>

namespace Kavrel
{
namespace MXFIO
{

IndexTableNullProvider::IndexTableNullProvider(Templates::SharedPtr<IndexTableCache> cache, unsigned int indexSID)
    : IndexTableProviderBase(cache, indexSID)
{
}

IndexTableNullProvider::~IndexTableNullProvider() {}

SharedIndexSegment IndexTableNullProvider::lookForSegment(long long)
{
    return SharedIndexSegment();
}

} // namespace MXFIO
} // namespace Kavrel
