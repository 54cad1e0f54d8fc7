// Index entries of edit units: display and random-access positions, the
// GOP facts of an entry, PosTable values.

#include <Kavrel/IndexTables/IndexEntry.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SeekerImpl.h"
#include "MXFIO/Seeking/SegmentRange.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

using namespace SeekerSupport;

// Turns an edit unit into a segment and an index into that segment's entries. With a segment
// starting at 100, edit unit 105 gives entry 5. Both outputs are written only on success, so after
// false a caller still holds what it had before.
bool Seeker::Impl::indexEntryOf(long long editUnit, SharedIndexSegment& segment, unsigned int& entry) const
{
    SharedIndexSegment found = indexTableProvider_->indexSegment(editUnit);
    if (found.get() == nullptr)
        return false;
    long long const start = found->indexStartPosition().value();
    // Before the segment's start is outside it, never an entry before the first.
    if (editUnit < start)
        return false;
    // The difference is taken in unsigned arithmetic because two signed 64-bit positions can lie
    // further apart than a signed value holds; the check above has ruled out a negative result.
    unsigned long long const r = static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(start);
    // A segment without entries, such as one of constant byte count, ends here even for its first
    // edit unit, since 0 >= 0.
    if (r >= found->indexEntryCount())
        return false;
    segment = found;
    entry = static_cast<unsigned int>(r);
    return true;
}

// Adds the entry's temporal offset to the edit unit: 10 with an offset of 2 gives 12. Without an
// entry, or when the sum overflows, position stays untouched.
bool Seeker::seekPosition(long long editUnit, long long& position) const
{
    PositionGuard guard(impl_->source());
    SharedIndexSegment segment;
    unsigned int r = 0;
    long long shown = 0;
    if (!impl_->indexEntryOf(editUnit, segment, r) ||
        __builtin_add_overflow(editUnit, static_cast<long long>(segment->indexEntry(r).temporalOffset()), &shown))
        return false;
    position = shown;
    return true;
}

// Takes two lookups: the temporal offset at editUnit leads to a displayed edit unit, and the key
// frame offset is then read from that unit's entry, not from the first one. For edit unit 10 with
// temporal offset 2 and a key frame offset of -3 at entry 12, the result is 9.
bool Seeker::seekToRandomAccessPosition(long long editUnit, long long& position) const
{
    PositionGuard guard(impl_->source());
    SharedIndexSegment segment;
    unsigned int r = 0;
    // Edit units past the signed 64-bit range, from a damaged index, are
    // no place to start from.
    long long displayed = 0;
    if (!impl_->indexEntryOf(editUnit, segment, r) ||
        __builtin_add_overflow(editUnit, static_cast<long long>(segment->indexEntry(r).temporalOffset()), &displayed))
        return false;
    long long start = displayed;
    // A displayed edit unit without an entry is no failure: start keeps the displayed position and
    // the call succeeds. Only an overflowing sum returns false here.
    if (impl_->indexEntryOf(displayed, segment, r) &&
        __builtin_add_overflow(displayed, static_cast<long long>(segment->indexEntry(r).keyFrameOffset()), &start))
        return false;
    position = start;
    return true;
}

void Seeker::Impl::loadMissingGOPInfoFromOtherSegments(unsigned int entry, SharedIndexSegment const& segment,
                                                       Templates::SharedPtr<IndexTables::GOPInfo const>* gopInfo) const
{
    long long const start = segment->indexStartPosition().value();
    SharedIndexSegment previous;
    // A segment starting at 0 has no predecessor to ask for.
    if (start > 0)
        previous = indexTableProvider_->indexSegment(start - 1);
    SharedIndexSegment next = indexTableProvider_->indexSegment(segmentEnd(start, segment->indexDuration().value()));
    // A lookup may find the segment itself (one of duration 0 covers what
    // reaches it): it is no neighbour.
    if (previous.get() == segment.get())
        previous = SharedIndexSegment();
    if (next.get() == segment.get())
        next = SharedIndexSegment();
    // One neighbour is enough, the other being passed as null. With neither, the segment is
    // completed from itself, for this entry only.
    if (previous.get() != nullptr || next.get() != nullptr)
        segment->updateMissingInfo(previous.get(), next.get());
    else
        segment->updateMissingIndex(entry, segment.get());
    *gopInfo = segment->gopInfo(entry);
}

// When the edit unit has no entry the outputs are left alone, so callers must set them to null
// first and test them afterwards. The entry and the size map are plain pointers into the segment
// and do not keep it alive.
void Seeker::Impl::getIndexEntryGOPInfo(long long editUnit, IndexTables::IndexEntry const** indexEntry,
                                        Templates::SharedPtr<IndexTables::GOPInfo const>* gopInfo,
                                        Segment::GOPIndex2SizeMap const** gopIndex2SizeMap) const
{
    KAVREL_ASSERT(indexEntry != nullptr, "indexEntry != 0");
    KAVREL_ASSERT(gopInfo != nullptr, "gopInfo != 0");
    KAVREL_ASSERT(gopIndex2SizeMap != nullptr, "gopIndex2SizeMap != 0");
    SharedIndexSegment segment;
    unsigned int r = 0;
    if (!indexEntryOf(editUnit, segment, r))
        return;
    *indexEntry = &segment->indexEntry(r);
    *gopInfo = segment->gopInfo(r);
    *gopIndex2SizeMap = &segment->gopIndex2SizeMap();
    // A position of -1 means unknown; the neighbouring segments are consulted only when one of the
    // two is missing.
    if (gopInfo->get() != nullptr && ((*gopInfo)->gopPosition == -1 || (*gopInfo)->displayGOPPosition == -1))
        loadMissingGOPInfoFromOtherSegments(r, segment, gopInfo);
}

// False leaves every output untouched. True does not promise all of them: inverseTemporalOffset is
// set only when both GOP positions are known, and closedGOP only when the entry's GOP is also
// found in the size map. Callers should preset both.
bool Seeker::fillEditUnitData(long long editUnit, signed char& temporalOffset, unsigned char& flags,
                              signed char& keyFrameOffset, signed char& inverseTemporalOffset,
                              unsigned short& temporalReference, bool& closedGOP) const
{
    PositionGuard guard(impl_->source());
    IndexTables::IndexEntry const* entry = nullptr;
    Templates::SharedPtr<IndexTables::GOPInfo const> info;
    Segment::GOPIndex2SizeMap const* gops = nullptr;
    impl_->getIndexEntryGOPInfo(editUnit, &entry, &info, &gops);
    if (entry == nullptr || info.get() == nullptr || gops == nullptr)
        return false;
    temporalOffset = entry->temporalOffset();
    flags = entry->flags();
    keyFrameOffset = entry->keyFrameOffset();
    // An unknown display position of -1 comes out as 65535.
    temporalReference = static_cast<unsigned short>(static_cast<short>(info->displayGOPPosition));
    bool const positionsKnown = info->gopPosition != -1 && info->displayGOPPosition != -1;
    if (positionsKnown)
    {
        int const a = info->gopIndex;
        int const b = info->displayGOPIndex;
        long long c = 0;
        // INT_MIN stands for no GOP index. Then, or when both positions lie in one GOP or either
        // GOP is not in the map, the distance c stays 0.
        if (a != b && a != INT_MIN && b != INT_MIN)
        {
            Segment::GOPIndex2SizeMap::const_iterator const low = gops->find(std::min(a, b));
            Segment::GOPIndex2SizeMap::const_iterator const high = gops->find(std::max(a, b));
            if (low != gops->end() && high != gops->end() && low != high)
            {
                // Sums the lengths from the lower GOP up to, but not including, the higher one.
                // Reaching high from low relies on the map being ordered by GOP index.
                for (Segment::GOPIndex2SizeMap::const_iterator it = low; it != high; ++it)
                    c += it->second.length;
                if (a < b)
                    c = -c;
            }
        }
        // Distance between the two positions across GOP borders. With gopIndex 3, displayGOPIndex
        // 4 and a length of 12 for GOP 3, c is -12; display position 0 and GOP position 11 then
        // give 0 + 12 - 11 = 1. Unsigned arithmetic lets extreme values wrap instead of
        // overflowing.
        int const inverse = static_cast<int>(static_cast<unsigned int>(info->displayGOPPosition) -
                                             static_cast<unsigned int>(c) -
                                             static_cast<unsigned int>(info->gopPosition));
        // Only the low eight bits are kept: -2 becomes 0xFE and reads back as -2.
        inverseTemporalOffset = static_cast<signed char>(static_cast<unsigned char>(inverse & 0xFF));
        if (info->gopIndex != INT_MIN)
        {
            Segment::GOPIndex2SizeMap::const_iterator const own = gops->find(info->gopIndex);
            if (own != gops->end())
                closedGOP = own->second.closed;
        }
    }
    return true;
}

// Answers 0/1 whenever there is no value to give, so a caller cannot tell a missing value from a
// stored zero.
Templates::Rational<long long> Seeker::posTableValue(long long editUnit, unsigned int trackNumber)
{
    Impl const& d = *impl_;
    PositionGuard guard(d.source());
    Impl::ElementMap::const_iterator const element = d.elements_.find(trackNumber & TRACK_MASK);
    if (element == d.elements_.end())
        return Templates::Rational<long long>(0, 1);
    // An element without a pos-table index (every sound and picture of a
    // constant byte count) needs no look at the index: asked at every edit
    // unit, the lookup would cost more than the element's delivery.
    int const k = element->second.deltaEntry.posTableIndex();
    if (k <= 0)
        return Templates::Rational<long long>(0, 1);
    SharedIndexSegment segment;
    unsigned int r = 0;
    if (!d.indexEntryOf(editUnit, segment, r))
        return Templates::Rational<long long>(0, 1);
    IndexTables::IndexEntry const& entry = segment->indexEntry(r);
    // The index counts from 1 while the table counts from 0: k = 2 reads posTable(1) and needs a
    // count of at least 2.
    if (k <= entry.posTableCount())
    {
        Templates::Rational<int> const value = entry.posTable(static_cast<unsigned char>(k - 1));
        return Templates::Rational<long long>(value.num, value.den);
    }
    return Templates::Rational<long long>(0, 1);
}

} // namespace MXFIO
} // namespace Kavrel
