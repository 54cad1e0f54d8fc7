/*
 * Holds what the index table providers share: the cache, the index SID and the reading of one
 * partition's segments. A lookup asks the cache first and calls lookForSegment, which each
 * provider defines, on a miss. Providers load partitions through the free loadPartitionSegments or
 * the member of that name, and both put each usable segment into the cache, so that later lookups
 * find it there.
 */
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt32.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SegmentRange.h"

#include <memory>

namespace Kavrel
{
namespace MXFIO
{

// A segment can locate edit units in two ways: by a fixed nonzero size per edit unit, or by at
// least one index entry. Without either it is not cached.
bool isSegmentUseful(IndexTables::IndexTableSegment const* segment)
{
    if (segment == nullptr)
        return false;
    if (segment->editUnitByteCount() != nullptr && segment->editUnitByteCount()->value() != 0)
        return true;
    return segment->indexEntryArray() != nullptr && segment->indexEntryCount() > 0;
}

std::vector<SharedIndexSegment> loadPartitionSegments(Partition const* partition, unsigned int indexSID,
                                                     IndexTableCache& cache)
{
    std::vector<SharedIndexSegment> result;
    if (partition == nullptr || partition->partitionPack().indexSID() != indexSID)
        return result;
    try
    {
        // Starts at the partition's beginning again, whatever was read from it before.
        partition->rewind();
        for (std::unique_ptr<KLV::Packet> packet = partition->nextIndexTableSegmentsKLV(); packet;
             packet = partition->nextIndexTableSegmentsKLV())
        {
            SharedIndexSegment segment(new IndexTables::IndexTableSegmentWithGOPInfo(*packet, nullptr));
            if (!isSegmentUseful(segment.get()))
                continue;
            // The segment joins the result even if the cache drops it as a duplicate, as
            // IndexTableCompleteCache does for an equal start and duration, so callers still see
            // the partition's full range.
            cache.cache(segment);
            result.push_back(segment);
        }
    }
    catch (Exceptions::InvalidFormat const& e)
    {
        throw Exceptions::InvalidFormat(e.what(), __FILE__, __LINE__);
    }
    catch (Exceptions::BaseException const&)
    {
        // A damaged segment ends this partition's index: what came before it
        // still locates edit units.
    }
    return result;
}

class IndexTableProviderBase::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<IndexTableCache> cache, unsigned int indexSID) : cache_(cache), indexSID_(indexSID) {}

    Templates::SharedPtr<IndexTableCache> cache_;
    unsigned int indexSID_;
};

IndexTableProviderBase::IndexTableProviderBase(Templates::SharedPtr<IndexTableCache> cache, unsigned int indexSID)
    : impl_(new Impl(cache, indexSID))
{
}

IndexTableProviderBase::~IndexTableProviderBase() {}

IndexTableCache& IndexTableProviderBase::cache() const
{
    KAVREL_ASSERT(impl_->cache_.get() != nullptr, "cache_.get () != 0");
    return *impl_->cache_;
}

// Unlike cache(), this does not assert, so callers can test for a null pointer themselves.
Templates::SharedPtr<IndexTableCache> const& IndexTableProviderBase::sharedCache() const
{
    return impl_->cache_;
}

unsigned int IndexTableProviderBase::indexSID() const
{
    return impl_->indexSID_;
}

SharedIndexSegment IndexTableProviderBase::indexSegment(long long editUnit)
{
    SharedIndexSegment found = cache().indexSegment(editUnit);
    if (found.get() != nullptr)
        return found;
    return lookForSegment(editUnit);
}

SharedIndexSegment IndexTableProviderBase::lastAvailableSegment()
{
    return cache().lastAvailableSegment();
}

SharedIndexSegment IndexTableProviderBase::loadPartitionSegments(Partition const* partition, long long editUnit)
{
    std::vector<SharedIndexSegment> const segments = MXFIO::loadPartitionSegments(partition, impl_->indexSID_, cache());
    // A negative edit unit asks for loading alone; the segments are in the cache by now.
    if (editUnit < 0)
        return SharedIndexSegment();
    for (SharedIndexSegment const& s : segments)
    {
        long long const start = s->indexStartPosition().value();
        long long const duration = s->indexDuration().value();
        // A segment starting after the edit unit cannot hold it, whatever
        // its duration.
        if (start <= editUnit && (duration < 1 || segmentCovers(start, duration, editUnit)))
            return s;
    }
    return SharedIndexSegment();
}

} // namespace MXFIO
} // namespace Kavrel
