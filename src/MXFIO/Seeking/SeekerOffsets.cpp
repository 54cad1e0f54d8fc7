// Edit unit and element to stream offset: from the constant byte count,
// the index (with the flattened runs of a chain of constant-byte-count
// segments), else the running average; the partition holding an offset.

#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SeekerImpl.h"
#include "MXFIO/Seeking/SegmentRange.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

using namespace SeekerSupport;

bool Seeker::Impl::segmentStartByteOffset(Segment const& segment, unsigned long long& offset) const
{
    KAVREL_ASSERT(isConstantByteCount(segment), "segment.indexEntryCount () == 0 && segment.editUnitByteCount () != "
                                                "0 && segment.editUnitByteCount () -> value () != 0");
    std::unordered_map<Segment const*, unsigned long long>::const_iterator const known =
        segmentStarts_.find(&segment);
    if (known != segmentStarts_.end())
    {
        offset = known->second;
        return true;
    }
    // Walk back to a segment whose start is known (one starting at 0, or
    // one worked out before), then sum forward, remembering every start on
    // the way: a chain of segments is summed once, not on every lookup.
    std::vector<Segment const*> pending; // starts unknown, latest first
    std::vector<SharedIndexSegment> held;
    Segment const* current = &segment;
    for (;;)
    {
        if (segmentStarts_.count(current) != 0)
            break;
        long long const position = current->indexStartPosition().value();
        if (position < 1)
        {
            segmentStarts_[current] = 0;
            break;
        }
        SharedIndexSegment previous = indexTableProvider_->indexSegment(position - 1);
        // Each previous segment starts before the one after it, so the walk
        // ends within as many steps as there are segments.
        if (previous.get() == nullptr || previous->indexStartPosition().value() >= position)
            return false;
        if (!isConstantByteCount(*previous))
            Templates::enforcementFailed<Exceptions::NotImplemented>(
                "previousSegment -> indexEntryCount () == 0 && previousSegment -> editUnitByteCount () != 0 && "
                "previousSegment -> editUnitByteCount () -> value () != 0",
                "Mixed mode of CBE and VBE IndexTableSegments is not supported.", __FILE__, __LINE__);
        pending.push_back(current);
        held.push_back(previous);
        current = previous.get();
    }
    unsigned long long start = segmentStarts_[current];
    for (std::size_t i = pending.size(); i-- > 0;)
    {
        // Spans beyond 64 bits, from a damaged index, place nothing.
        unsigned long long span = 0;
        long long const duration = current->indexDuration().value();
        if (duration < 0 ||
            __builtin_mul_overflow(static_cast<unsigned long long>(current->editUnitByteCount()->value()),
                                   static_cast<unsigned long long>(duration), &span) ||
            __builtin_add_overflow(start, span, &start))
            return false;
        current = pending[i];
        segmentStarts_[current] = start;
    }
    offset = segmentStarts_[&segment];
    return true;
}

std::size_t Seeker::Impl::runAt(long long editUnit) const
{
    // Chains mostly hold segments of one duration (one per partition): the
    // run is where the edit unit lies in proportion, found in one probe;
    // from there a gallop outwards then a binary search over what it
    // brackets, so uneven runs cost the log of how far the guess was off.
    std::size_t const n = runStarts_.size();
    long long const first = runStarts_.front();
    unsigned long long const span = static_cast<unsigned long long>(runsEnd_) - static_cast<unsigned long long>(first);
    unsigned long long const into = static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(first);
    std::size_t const guess = static_cast<std::size_t>(static_cast<unsigned __int128>(into) * n / span);
    std::vector<long long>::const_iterator lo, hi;
    if (runStarts_[guess] <= editUnit)
    {
        if (guess + 1 == n || runStarts_[guess + 1] > editUnit)
            return guess;
        std::size_t step = 1;
        std::size_t below = guess + 1; // starts at or before editUnit
        while (below + step < n && runStarts_[below + step] <= editUnit)
        {
            below += step;
            step *= 2;
        }
        lo = runStarts_.begin() + static_cast<std::ptrdiff_t>(below);
        hi = runStarts_.begin() + static_cast<std::ptrdiff_t>(std::min(n, below + step));
    }
    else
    {
        std::size_t step = 1;
        std::size_t above = guess; // starts after editUnit
        while (above >= step && runStarts_[above - step] > editUnit)
        {
            above -= step;
            step *= 2;
        }
        lo = runStarts_.begin() + static_cast<std::ptrdiff_t>(above >= step ? above - step : 0);
        hi = runStarts_.begin() + static_cast<std::ptrdiff_t>(above);
    }
    return static_cast<std::size_t>(std::upper_bound(lo, hi, editUnit) - runStarts_.begin()) - 1;
}

void Seeker::Impl::buildRuns() const
{
    runStarts_.clear();
    runs_.clear();
    runsEnd_ = 0;
    unsigned long long const size = cache_->size();
    runsFor_ = size;
    // Sized once for the whole chain: no allocation per segment.
    std::vector<long long> starts;
    std::vector<Run> runs;
    starts.reserve(static_cast<std::size_t>(size));
    runs.reserve(static_cast<std::size_t>(size));
    SharedIndexSegment segment = cache_->indexSegment(0);
    if (segment.get() == nullptr || segment->indexStartPosition().value() > 0)
        return;
    long long expected = segment->indexStartPosition().value();
    unsigned long long byteStart = 0;
    while (segment.get() != nullptr)
    {
        long long const start = segment->indexStartPosition().value();
        long long const duration = segment->indexDuration().value();
        unsigned long long span = 0;
        // Anything the lookup of a segment at a time would answer otherwise
        // (an overlap, a segment with entries, a range or a sum past what
        // the counters hold) leaves that lookup in charge.
        if (start != expected || duration < 1 || !isConstantByteCount(*segment) || starts.size() == size ||
            __builtin_add_overflow(start, duration, &expected) ||
            __builtin_mul_overflow(static_cast<unsigned long long>(segment->editUnitByteCount()->value()),
                                   static_cast<unsigned long long>(duration), &span))
            return;
        starts.push_back(start);
        runs.push_back(Run{byteStart, segment->editUnitByteCount()->value()});
        // The byte start of a next segment must be countable; the last
        // segment's end need not be.
        if (__builtin_add_overflow(byteStart, span, &byteStart))
        {
            if (cache_->indexSegment(expected).get() != nullptr)
                return;
            break;
        }
        segment = cache_->indexSegment(expected);
    }
    // A segment off the chain (behind a gap, or inside another) would be
    // found by the lookup but not by the runs.
    if (starts.size() != size)
        return;
    runStarts_.swap(starts);
    runs_.swap(runs);
    runsEnd_ = expected;
}

bool Seeker::Impl::runOffset(long long editUnit, bool& outsideIndex, unsigned long long& offset) const
{
    unsigned long long const size = cache_->size();
    if (size != runsFor_)
    {
        if (size != sizeSeen_)
        {
            sizeSeen_ = size;
            lookupsSinceGrowth_ = 0;
        }
        if (++lookupsSinceGrowth_ < size)
            return false;
        buildRuns();
    }
    if (runStarts_.empty() || editUnit < runStarts_.front() || editUnit >= runsEnd_)
        return false;
    std::size_t const i = runAt(editUnit);
    Run const& run = runs_[i];
    unsigned long long const r = static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(runStarts_[i]);
    unsigned long long into = 0;
    outsideIndex = __builtin_mul_overflow(run.byteCount, r, &into) || __builtin_add_overflow(into, run.byteStart, &offset);
    return true;
}

bool Seeker::Impl::byteOffsetForEditUnitWithVBEIndex(long long editUnit, bool& outsideIndex,
                                                     unsigned long long& offset) const
{
    outsideIndex = false;
    if (runOffset(editUnit, outsideIndex, offset))
        return true;
    SharedIndexSegment segment = indexTableProvider_->indexSegment(editUnit);
    if (segment.get() == nullptr)
    {
        if (indexTableProvider_->lastAvailableSegment().get() == nullptr)
            return false;
        outsideIndex = true;
        return true;
    }
    long long const start = segment->indexStartPosition().value();
    // An edit unit before the segment's start is outside the index, never
    // an entry before the first.
    if (editUnit < start)
    {
        outsideIndex = true;
        return true;
    }
    unsigned long long const r = static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(start);
    if (segment->indexEntryCount() == 0)
    {
        if (!isConstantByteCount(*segment))
            return false;
        unsigned long long segmentStart = 0;
        if (segmentStartByteOffset(*segment, segmentStart))
        {
            unsigned long long into = 0;
            if (!__builtin_mul_overflow(static_cast<unsigned long long>(segment->editUnitByteCount()->value()), r,
                                        &into) &&
                !__builtin_add_overflow(into, segmentStart, &offset))
                return true;
            // Past what 64 bits can count: no stream holds it.
            outsideIndex = true;
            return true;
        }
        if (indexTableProvider_->lastAvailableSegment().get() == nullptr)
            return false;
        outsideIndex = true;
        return true;
    }
    if (r >= segment->indexEntryCount())
    {
        outsideIndex = true;
        return true;
    }
    offset = segment->indexEntry(static_cast<unsigned int>(r)).streamOffset();
    return true;
}

bool Seeker::byteOffsetForEditUnit(long long editUnit, unsigned long long& offset) const
{
    Impl const& d = *impl_;
    PositionGuard guard(d.source());
    // Edit units before the first have no bytes.
    if (editUnit < 0)
        return false;
    if (d.editUnitByteCount_ != 0)
    {
        // An offset past what 64 bits can count lies in no stream.
        unsigned long long product = 0;
        if (__builtin_mul_overflow(static_cast<unsigned long long>(d.editUnitByteCount_),
                                   static_cast<unsigned long long>(editUnit), &product) ||
            __builtin_add_overflow(product, d.leadingFill_, &product))
            return false;
        offset = product;
        return true;
    }
    bool outsideIndex = false;
    unsigned long long found = 0;
    if (d.byteOffsetForEditUnitWithVBEIndex(editUnit, outsideIndex, found))
    {
        if (outsideIndex)
            return false;
        offset = found;
        return true;
    }
    Templates::Rational<long long> average = d.averageEditUnitByteCount_;
    if (average < 0)
    {
        // Nothing to estimate from: only the first edit unit's place is known.
        if (d.largestEditUnitCount_ == 0)
        {
            if (editUnit != 0)
                return false;
            offset = 0;
            return true;
        }
        average = quotient(d.largestStreamOffset_, d.largestEditUnitCount_);
    }
    long long const g = Utils::greatestCommonDivider(editUnit, average.den);
    long long product = 0;
    // An estimate past what 64 bits can count places nothing.
    if (average.num < 0 || __builtin_mul_overflow(average.num, editUnit / (g == 0 ? 1 : g), &product))
        return false;
    offset = static_cast<unsigned long long>(product) / static_cast<unsigned long long>(average.den / (g == 0 ? 1 : g));
    return true;
}

bool Seeker::Impl::byteOffsetForElement(long long editUnit, unsigned int trackNumber, unsigned long long& offset,
                                        unsigned int depth) const
{
    if (deltaEntryArray_ == nullptr)
        return false;
    ElementMap::const_iterator const element = elements_.find(trackNumber & TRACK_MASK);
    KAVREL_ENFORCE(element != elements_.end(), Exceptions::KeyNotFound, "element != elements_.end ()",
                   "Track number not in Essence container");
    unsigned int const p = element->second.elementPosition;
    if (p > 0 && depth < elements_.size())
    {
        ElementMap::const_iterator const previous = elementAt(p - 1);
        if ((previous->first >> 24) == SYSTEM_ITEM_TYPE)
            return byteOffsetForElement(editUnit, previous->first, offset, depth + 1);
    }
    SharedIndexSegment segment;
    unsigned int r = 0;
    if (!indexEntryOf(editUnit, segment, r))
        return false;
    IndexTables::IndexEntry const& entry = segment->indexEntry(r);
    unsigned char const s = element->second.deltaEntry.slice();
    if (s > entry.sliceOffsetCount())
        return false;
    unsigned long long result = entry.streamOffset();
    if (s > 0)
        result += entry.sliceOffset(static_cast<unsigned char>(s - 1));
    offset = result + element->second.deltaEntry.elementDelta();
    return true;
}

bool Seeker::byteOffsetForElement(long long editUnit, unsigned int trackNumber, unsigned long long& offset) const
{
    PositionGuard guard(impl_->source());
    return impl_->byteOffsetForElement(editUnit, trackNumber, offset, 0);
}

Partition* Seeker::partitionContainingRelativeOffset(unsigned long long offset, unsigned long long editUnit)
{
    PositionGuard guard(impl_->source());
    return impl_->partitionProvider_->partition(offset, editUnit);
}

void Seeker::editUnitCompleted(unsigned long long editUnits, unsigned long long offset)
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    if (d.editUnitByteCount_ != 0)
        return;
    unsigned long long const count = std::max(d.largestEditUnitCount_, editUnits);
    unsigned long long const largest = std::max(d.largestStreamOffset_, offset);
    Templates::Rational<long long> const average = quotient(largest, count);
    d.largestEditUnitCount_ = count;
    d.largestStreamOffset_ = largest;
    d.averageEditUnitByteCount_ = average;
}

void Seeker::recalculateAverageEditUnit(long long containerSize, Templates::Rational<long long> duration)
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    if (d.averageEditUnitByteCount_ > 0 || d.editUnitByteCount_ != 0)
        return;
    d.averageEditUnitByteCount_ = Templates::Rational<long long>(containerSize, 1);
    KAVREL_ASSERT(duration.num != 0, "r_num != zero");
    if (containerSize != 0)
    {
        Templates::Rational<long long> average(containerSize, 1);
        average /= Templates::Rational<long long>(duration.num, duration.den);
        d.averageEditUnitByteCount_ = average;
    }
}

long long Seeker::getDurationFromIndexTable() const
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    SharedIndexSegment last = d.indexTableProvider_->lastAvailableSegment();
    if (last.get() == nullptr)
        return -1;
    long long const end = segmentEnd(last->indexStartPosition().value(), last->indexDuration().value());
    bool haveOffset = false;
    unsigned long long o = 0;
    if (last->indexEntryArray() != nullptr)
    {
        try
        {
            o = last->indexEntry(last->indexEntryCount() - 1).streamOffset();
            haveOffset = true;
        }
        catch (Exceptions::IndexOutOfBounds const&)
        {
        }
    }
    if (haveOffset && end > 1 && d.editUnitByteCount_ == 0)
    {
        d.largestEditUnitCount_ = std::max(d.largestEditUnitCount_, static_cast<unsigned long long>(end - 1));
        d.largestStreamOffset_ = std::max(d.largestStreamOffset_, o);
        d.updateAverage();
    }
    return end;
}

} // namespace MXFIO
} // namespace Kavrel
