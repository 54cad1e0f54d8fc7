/*
 * Collects the index table segments of one pair of index and body SIDs and finds the one that
 * covers an edit unit. add() checks the SIDs, takes ownership and files the segment under its
 * start position; find() searches backwards from the edit unit through those keys. Segments may
 * overlap or share a start, and then the later start, or the later added one, wins.
 */
#include <Kavrel/IndexTables/IndexTable.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace IndexTables
{

class IndexTable::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(unsigned int indexSID, unsigned int bodySID) : indexSID_(indexSID), bodySID_(bodySID) {}
    // The map holds plain pointers, so the segments taken over by add() have to be deleted here.
    ~Impl()
    {
        for (SegmentMap::value_type& entry : segments_)
            delete entry.second;
    }
    // A copy would hold the same pointers, and both destructors would delete them.
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    unsigned int indexSID_;
    unsigned int bodySID_;
    SegmentMap segments_;
};

namespace
{

// editUnit lies at or after start. The distance is taken in unsigned
// arithmetic, where it is exact, so that start and duration as read from a
// file cannot overflow a signed sum.
bool covers(IndexTableSegment const& segment, long long start, long long editUnit)
{
    // Duration 0 is taken as open-ended and covers whatever follows start. A start of 100 with
    // duration 50 covers 100 to 149: for 149 the distance 49 is below 50, for 150 it is not.
    long long const duration = segment.indexDuration().value();
    if (duration == 0)
        return true;
    if (duration < 0)
        return false;
    unsigned long long const distance =
        static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(start);
    return distance < static_cast<unsigned long long>(duration);
}

} // namespace

IndexTable::IndexTable(unsigned int indexSID, unsigned int bodySID) : impl_(new Impl(indexSID, bodySID)) {}

IndexTable::~IndexTable() = default;

unsigned int IndexTable::indexSID() const
{
    return impl_->indexSID_;
}

unsigned int IndexTable::bodySID() const
{
    return impl_->bodySID_;
}

std::size_t IndexTable::size() const
{
    return impl_->segments_.size();
}

IndexTable::SegmentIterator IndexTable::segmentIteratorBegin() const
{
    return impl_->segments_.begin();
}

IndexTable::SegmentIterator IndexTable::segmentIteratorEnd() const
{
    return impl_->segments_.end();
}

// A segment that is refused or dropped as a duplicate is deleted by the unique_ptr. Duplicate
// means equal start and equal duration; other contents are not compared.
void IndexTable::add(std::unique_ptr<IndexTableSegment> segment, bool addDuplicates)
{
    KAVREL_ASSERT(segment.get() != nullptr, "segment.get () != 0");
    if (segment->bodySID().value() != impl_->bodySID_)
        KAVREL_THROW(Exceptions::InvalidID,
                     "Trying to load a IndexTable segment into a IndexTable with different bodySIDs");
    // The index SID is optional in a segment; one without it is accepted.
    Types::UInt32 const* indexSID = segment->indexSID();
    if (indexSID != nullptr && indexSID->value() != impl_->indexSID_)
        KAVREL_THROW(Exceptions::InvalidID,
                     "Trying to load a IndexTable segment into a IndexTable with different indexSIDs");

    long long const start = segment->indexStartPosition().value();
    if (!addDuplicates)
    {
        long long const duration = segment->indexDuration().value();
        std::pair<SegmentMap::iterator, SegmentMap::iterator> const held = impl_->segments_.equal_range(start);
        for (SegmentMap::iterator it = held.first; it != held.second; ++it)
        {
            if (it->second->indexDuration().value() == duration)
                return; // the unique_ptr deletes the duplicate
        }
    }
    // Equal keys go after those held already, which keeps the order of adding.
    impl_->segments_.insert(SegmentMap::value_type(start, segment.get()));
    // Released only after the insert, so that an exception from the map leaves the segment with
    // its unique_ptr.
    segment.release();
}

IndexTableSegment const* IndexTable::find(long long editUnit) const
{
    SegmentMap const& segments = impl_->segments_;
    // The first segment that starts after editUnit; those before it start at or before editUnit,
    // as covers() requires.
    SegmentMap::const_iterator it = segments.upper_bound(editUnit);
    // The nearest segment may end too early while an earlier, longer one still covers editUnit, so
    // the walk goes on to the beginning if need be.
    while (it != segments.begin())
    {
        --it;
        if (covers(*it->second, it->first, editUnit))
            return it->second;
    }
    return nullptr;
}

} // namespace IndexTables
} // namespace Kavrel
