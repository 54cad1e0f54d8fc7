#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/MXFIO/Seeking/IndexTableCompleteCache.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt32.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

class IndexTableCompleteCache::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::multimap<long long, SharedIndexSegment> SegmentMap;

    Impl(unsigned int indexSID, unsigned int bodySID) : indexSID_(indexSID), bodySID_(bodySID), dirty_(false) {}

    unsigned int indexSID_;
    unsigned int bodySID_;
    SegmentMap segmentsByStart_;

    // The map in walk order with, per entry, the last edit unit it covers
    // (LLONG_MAX for a duration of 0 or less, which covers everything that
    // reaches it), and a max tree over those, so that the walk back to the
    // first covering entry is one descent instead of a step per entry.
    bool dirty_;
    std::vector<long long> starts_;
    std::vector<SharedIndexSegment const*> ordered_;
    std::vector<long long> tree_; // 1-based, leaves from leafBase_
    std::size_t leafBase_ = 1;

    /// start + duration - 1, exact for every start (a range reaching past
    /// LLONG_MAX covers it).
    static long long lastCoveredBy(long long start, long long duration)
    {
        if (duration <= 0 || start > LLONG_MAX - (duration - 1))
            return LLONG_MAX;
        return start + (duration - 1);
    }

    void rebuild()
    {
        starts_.clear();
        ordered_.clear();
        starts_.reserve(segmentsByStart_.size());
        ordered_.reserve(segmentsByStart_.size());
        std::vector<long long> ends;
        ends.reserve(segmentsByStart_.size());
        for (SegmentMap::const_iterator it = segmentsByStart_.begin(); it != segmentsByStart_.end(); ++it)
        {
            starts_.push_back(it->first);
            ordered_.push_back(&it->second);
            ends.push_back(lastCoveredBy(it->first, it->second->indexDuration().value()));
        }
        leafBase_ = 1;
        while (leafBase_ < ends.size())
            leafBase_ *= 2;
        tree_.assign(2 * leafBase_, LLONG_MIN);
        for (std::size_t i = 0; i < ends.size(); ++i)
            tree_[leafBase_ + i] = ends[i];
        for (std::size_t i = leafBase_ - 1; i >= 1; --i)
            tree_[i] = std::max(tree_[2 * i], tree_[2 * i + 1]);
        dirty_ = false;
    }

    /// The greatest leaf index <= last whose range reaches editUnit, or -1.
    long long lastCovering(std::size_t node, std::size_t lo, std::size_t hi, std::size_t last, long long editUnit) const
    {
        if (lo > last || tree_[node] < editUnit)
            return -1;
        if (lo == hi)
            return static_cast<long long>(lo);
        std::size_t const mid = lo + (hi - lo) / 2;
        long long const right = lastCovering(2 * node + 1, mid + 1, hi, last, editUnit);
        if (right >= 0)
            return right;
        return lastCovering(2 * node, lo, mid, last, editUnit);
    }
};

IndexTableCompleteCache::IndexTableCompleteCache(unsigned int indexSID, unsigned int bodySID)
    : impl_(new Impl(indexSID, bodySID))
{
}

IndexTableCompleteCache::~IndexTableCompleteCache() {}

SharedIndexSegment IndexTableCompleteCache::indexSegment(long long editUnit)
{
    Impl& d = *impl_;
    if (d.segmentsByStart_.empty())
        return SharedIndexSegment();
    if (d.dirty_)
        d.rebuild();
    // Only segments starting at or before editUnit take part: one starting
    // after it cannot hold it, whatever its duration.
    std::size_t const count =
        static_cast<std::size_t>(std::upper_bound(d.starts_.begin(), d.starts_.end(), editUnit) - d.starts_.begin());
    if (count == 0)
        return SharedIndexSegment();
    // In a chain of segments that follow one another, the last one starting
    // at or before editUnit holds it: no descent of the tree is needed.
    std::size_t const last = count - 1;
    long long const found = d.tree_[d.leafBase_ + last] >= editUnit
                                ? static_cast<long long>(last)
                                : d.lastCovering(1, 0, d.leafBase_ - 1, last, editUnit);
    if (found < 0)
        return SharedIndexSegment();
    return *d.ordered_[static_cast<std::size_t>(found)];
}

SharedIndexSegment IndexTableCompleteCache::lastAvailableSegment()
{
    Impl& d = *impl_;
    if (d.segmentsByStart_.empty())
        return SharedIndexSegment();
    return (--d.segmentsByStart_.end())->second;
}

void IndexTableCompleteCache::cache(SharedIndexSegment segment)
{
    Impl& d = *impl_;
    if (segment.get() == nullptr)
        return;
    if (segment->bodySID().value() != d.bodySID_)
        KAVREL_THROW(Exceptions::InvalidID, "Trying to cache an IndexTableSegment with different bodySID");
    if (segment->indexSID() != nullptr && segment->indexSID()->value() != d.indexSID_)
        KAVREL_THROW(Exceptions::InvalidID, "Trying to cache an IndexTableSegment with different indexSID");
    long long const start = segment->indexStartPosition().value();
    long long const duration = segment->indexDuration().value();
    std::pair<Impl::SegmentMap::iterator, Impl::SegmentMap::iterator> const same = d.segmentsByStart_.equal_range(start);
    for (Impl::SegmentMap::iterator it = same.first; it != same.second; ++it)
        if (it->second->indexDuration().value() == duration)
            return;
    d.segmentsByStart_.insert(same.second, Impl::SegmentMap::value_type(start, segment));
    d.dirty_ = true;
}

unsigned long long IndexTableCompleteCache::size() const
{
    return impl_->segmentsByStart_.size();
}

} // namespace MXFIO
} // namespace Kavrel
