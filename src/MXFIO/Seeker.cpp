#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
#include <Kavrel/IndexTables/DeltaEntryArray.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/ContentStorageProfile.h>
#include <Kavrel/MXFIO/EssenceUtils.h>
#include <Kavrel/MXFIO/IndexTableCompleteCache.h>
#include <Kavrel/MXFIO/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/IndexTablePositionEstimateProvider.h>
#include <Kavrel/MXFIO/IndexTableStreamingProvider.h>
#include <Kavrel/MXFIO/Partition.h>
#include <Kavrel/MXFIO/PartitionProvider.h>
#include <Kavrel/MXFIO/Reader2.h>
#include <Kavrel/MXFIO/Seeker.h>
#include <Kavrel/MXFIO/StreamingPartitionProvider.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"
#include "DataIO/StreamingWait.h"
#include "MXFIO/SegmentRange.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <memory>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

unsigned int const TRACK_MASK = 0xFF00FFFFu;
unsigned char const SYSTEM_ITEM_TYPE = 0x04;

typedef IndexTables::IndexTableSegmentWithGOPInfo Segment;

bool isConstantByteCount(Segment const& s)
{
    return s.indexEntryCount() == 0 && s.editUnitByteCount() != nullptr && s.editUnitByteCount()->value() != 0;
}

/// Puts the source back where it stood, on every way out.
class PositionGuard
{
public:
    explicit PositionGuard(DataIO::RandomAccessDataSource& source) : source_(source), saved_(source.absoluteOffset()) {}
    ~PositionGuard()
    {
        try
        {
            if (source_.absoluteOffset() != saved_)
                source_.seek(saved_);
        }
        catch (...)
        {
            // A destructor may not throw; the position is then lost, as
            // the failing source would lose it anyway.
        }
    }
    PositionGuard(PositionGuard const&) = delete;
    PositionGuard& operator=(PositionGuard const&) = delete;

private:
    DataIO::RandomAccessDataSource& source_;
    unsigned long long saved_;
};

Templates::Rational<long long> quotient(unsigned long long offset, unsigned long long count)
{
    return Templates::Rational<long long>(static_cast<long long>(offset), static_cast<long long>(count));
}

} // namespace

class Seeker::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    struct ElementInfo
    {
        IndexTables::DeltaEntry deltaEntry;
        unsigned int elementPosition;
    };
    typedef std::map<unsigned int, ElementInfo> ElementMap;

    Impl(Reader& reader, unsigned int bodySID, unsigned int indexSID, bool streaming)
        : deltaEntryArray_(nullptr), editUnitByteCount_(0), averageEditUnitByteCount_(-1, 1), indexEditRate_(0, 1),
          temporalReorderingTrackNumber_(0), largestEditUnitCount_(0), largestStreamOffset_(0), reader_(reader),
          reader2_(dynamic_cast<Reader2*>(&reader)), bodySID_(bodySID), indexSID_(indexSID), streaming_(streaming)
    {
    }

    ElementMap elements_;
    Templates::SharedPtr<IndexTableProvider> indexTableProvider_;
    IndexTables::DeltaEntryArray const* deltaEntryArray_;
    Templates::SharedPtr<PartitionProvider> partitionProvider_;
    unsigned int editUnitByteCount_;
    Templates::Rational<long long> averageEditUnitByteCount_;
    Templates::Rational<int> indexEditRate_;
    unsigned int temporalReorderingTrackNumber_;
    unsigned long long largestEditUnitCount_;
    unsigned long long largestStreamOffset_;
    Reader& reader_;
    Reader2* reader2_;
    unsigned int bodySID_;
    unsigned int indexSID_;
    bool streaming_;
    // The frame-wrapped walk found one element holding whole constant-size
    // edit units: the container is a clip, whatever its label says.
    bool elementHoldsEditUnits_ = false;
    // Fill items that open the container's body, before its first element:
    // a constant-size edit unit is counted from the element that opens it.
    unsigned long long leadingFill_ = 0;
    // The first segment keeps deltaEntryArray_ alive.
    SharedIndexSegment firstSegment_;
    // Stream offsets of constant-byte-count segments already worked out,
    // so that a chain of them is summed once and not on every lookup.
    // Hashed: a lookup among thousands of chained segments costs one probe,
    // not a walk down a tree that no longer fits the caches.
    mutable std::unordered_map<Segment const*, unsigned long long> segmentStarts_;

    // The cache the providers fill; its size grows with every segment it
    // takes and never shrinks, so an unchanged size means unchanged answers.
    Templates::SharedPtr<IndexTableCompleteCache> cache_;
    // Where the cached segments form one gapless chain of constant-byte-count
    // segments from edit unit 0 (no overlap, nothing else cached), the chain
    // flattened: run i covers [runStarts_[i], runStarts_[i + 1]) (the last up
    // to runsEnd_) and begins at runs_[i].byteStart. A lookup is then one
    // binary search over contiguous starts instead of a walk through
    // segment objects scattered over the heap. Built only once the cache has
    // stood still for as many lookups as it holds segments, so a cache that
    // grows on every lookup pays at most one more walk per lookup.
    struct Run
    {
        unsigned long long byteStart;
        unsigned long long byteCount;
    };
    mutable std::vector<long long> runStarts_;
    mutable std::vector<Run> runs_;
    mutable long long runsEnd_ = 0;
    mutable unsigned long long runsFor_ = ULLONG_MAX; // the cache size the runs describe
    mutable unsigned long long sizeSeen_ = ULLONG_MAX;
    mutable unsigned long long lookupsSinceGrowth_ = 0;

    /// True when the runs answered: offset, or outsideIndex past 64 bits.
    bool runOffset(long long editUnit, bool& outsideIndex, unsigned long long& offset) const;
    void buildRuns() const;
    /// The run holding editUnit, which lies in [runStarts_.front(), runsEnd_).
    std::size_t runAt(long long editUnit) const;

    DataIO::RandomAccessDataSource& source() const { return reader_.source(); }

    bool tryPositionEstimate(Templates::SharedPtr<IndexTableCache> const& cache);
    void chooseProviders(Templates::SharedPtr<ContentStorageProfile> const& profile);
    void evaluateProfileForFixedEditUnitCount(Templates::SharedPtr<ContentStorageProfile> const& profile);

    bool byteOffsetForEditUnitWithVBEIndex(long long editUnit, bool& outsideIndex, unsigned long long& offset) const;
    bool segmentStartByteOffset(Segment const& segment, unsigned long long& offset) const;
    bool byteOffsetForElement(long long editUnit, unsigned int trackNumber, unsigned long long& offset,
                              unsigned int depth) const;
    void updateAverage()
    {
        averageEditUnitByteCount_ = quotient(largestStreamOffset_, largestEditUnitCount_);
    }

    /// The entry of an edit unit: its segment and entry number, or false.
    bool indexEntryOf(long long editUnit, SharedIndexSegment& segment, unsigned int& entry) const;
    ElementMap::const_iterator elementAt(unsigned int position) const;

    void getIndexEntryGOPInfo(long long editUnit, IndexTables::IndexEntry const** indexEntry,
                              Templates::SharedPtr<IndexTables::GOPInfo const>* gopInfo,
                              Segment::GOPIndex2SizeMap const** gopIndex2SizeMap) const;
    void loadMissingGOPInfoFromOtherSegments(unsigned int entry, SharedIndexSegment const& segment,
                                             Templates::SharedPtr<IndexTables::GOPInfo const>* gopInfo) const;

    /// Where the partition's body ends: at the next partition, else at the
    /// end of the source; never past a footer that follows it. Open for a
    /// growing file.
    unsigned long long partitionEnd(Partition* partition) const
    {
        // The body of a growing file may still be being written: a next
        // partition that is already there bounds the walk as in a finished
        // file (a damaged body must not lend it the next partition's KLVs);
        // otherwise the walk stops at the next pack it meets or when the
        // bytes stop coming, and nothing is waited for here.
        if (streaming_)
        {
            DataIO::NoWaitScope const noWait;
            unsigned long long end = ULLONG_MAX;
            try
            {
                Partition* next = reader_.nextPartition(partition);
                if (next != nullptr)
                    end = next->partitionAbsoluteOffset();
            }
            catch (Exceptions::BaseException const&)
            {
            }
            return std::min(end, footerAfter(partition));
        }
        DataIO::RandomAccessDataSource& s = source();
        unsigned long long const position = s.absoluteOffset();
        unsigned long long const rest = s.remaining();
        unsigned long long end = rest > ULLONG_MAX - position ? ULLONG_MAX : position + rest;
        try
        {
            Partition* next = reader_.nextPartition(partition);
            if (next != nullptr)
                end = next->partitionAbsoluteOffset();
        }
        catch (Exceptions::BaseException const&)
        {
            // A broken chain after the partition: its body runs on to the
            // end of what the source holds, or to the footer.
        }
        // A body KLV whose length covers the next pack hides it from the
        // walk; the footer the file names is not hidden so.
        return std::min(end, footerAfter(partition));
    }

    /// The offset of the footer the file names when it lies after the
    /// partition, else the largest offset.
    unsigned long long footerAfter(Partition* partition) const
    {
        Partition* footer = nullptr;
        try
        {
            footer = reader2_ != nullptr ? reader2_->footerPartition() : nullptr;
        }
        catch (Exceptions::BaseException const&)
        {
        }
        if (footer != nullptr && footer->partitionAbsoluteOffset() > partition->partitionAbsoluteOffset())
            return footer->partitionAbsoluteOffset();
        return ULLONG_MAX;
    }

    /// false: the edit unit is complete (the track repeats).
    bool enterElement(unsigned int trackNumber, unsigned int& slice, unsigned long long& delta);
    void fillTrackNumbersFromKLVKeys(Partition* partition, unsigned int maxSkip, unsigned int& slice,
                                     unsigned long long& sliceToElementDelta, bool skipByteCountCheck);
};

bool Seeker::Impl::tryPositionEstimate(Templates::SharedPtr<IndexTableCache> const& cache)
{
    KAVREL_ASSERT(cache.get() != nullptr, "indexTableCache.get () != 0");
    if (reader2_ == nullptr || reader_.rip().get() == nullptr)
        return false;
    Partition* footer = reader2_->footerPartition();
    if (footer == nullptr)
        return false;
    std::vector<SharedIndexSegment> segments = loadPartitionSegments(footer, indexSID_, *cache);
    if (segments.empty())
        segments = loadPartitionSegments(reader_.previousIndexPartition(footer, indexSID_), indexSID_, *cache);
    if (segments.empty())
        return false;
    long long const start = segments.front()->indexStartPosition().value();
    long long end = 0;
    for (SharedIndexSegment const& s : segments)
        end = std::max(end, segmentEnd(s->indexStartPosition().value(), s->indexDuration().value()));
    if (end <= start || start < 0)
        return false;
    // A footer that indexes only the tail of a file with too few RIP
    // entries gives no average to estimate with: no estimate, and the
    // partitions are read on request instead.
    unsigned long long const records = reader_.rip()->size() + 1;
    if (start != 0 && (records < 3 || static_cast<unsigned long long>(start) / (records - 2) == 0))
        return false;
    indexTableProvider_.reset(new IndexTablePositionEstimateProvider(
        cache, *reader2_, indexSID_, bodySID_, static_cast<unsigned long long>(start),
        static_cast<unsigned long long>(end - start), footer));
    return true;
}

void Seeker::Impl::chooseProviders(Templates::SharedPtr<ContentStorageProfile> const& profile)
{
    cache_.reset(new IndexTableCompleteCache(indexSID_, bodySID_));
    Templates::SharedPtr<IndexTableCache> cache(cache_);
    // A growing file read through a Reader2 gets providers that rescan the
    // end of the file as it grows, both over the index provider's reader.
    IndexTableStreamingProvider* streamingProvider = nullptr;
    if (streaming_ && reader2_ != nullptr)
    {
        streamingProvider = new IndexTableStreamingProvider(cache, *reader2_, indexSID_, profile.get());
        indexTableProvider_.reset(streamingProvider);
    }
    else if (!tryPositionEstimate(cache))
        indexTableProvider_.reset(new IndexTableParseOnRequestProvider(cache, reader_, indexSID_));
    if (streamingProvider != nullptr)
        partitionProvider_.reset(new StreamingPartitionProvider(streamingProvider->streamingReader(), bodySID_));
    else if (reader2_ != nullptr && reader_.rip().get() != nullptr)
        partitionProvider_.reset(new EstimatePartitionProvider(*reader2_, *reader_.rip(), bodySID_));
    else
    {
        bool const openEnded = streaming_ || (reader2_ != nullptr && reader2_->footerPartition() == nullptr);
        partitionProvider_.reset(new BasicPartitionProvider(reader_, bodySID_, openEnded));
    }
}

void Seeker::Impl::evaluateProfileForFixedEditUnitCount(Templates::SharedPtr<ContentStorageProfile> const& profile)
{
    KAVREL_ASSERT(profile.get() != nullptr, "profile.get () != 0");
    unsigned long long count = 0;
    if (profile->editUnitsPerPartition(&count) != ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE &&
        profile->editUnitsPerPartition(&count) != ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE)
        return;
    if (reader2_ == nullptr || reader_.rip().get() == nullptr)
        return;
    partitionProvider_.reset(new FixedEditUnitCountPartitionProvider(*reader2_, *reader_.rip(), bodySID_, profile));
}

Seeker::Seeker(Reader& reader, bool loadRIP, unsigned int bodySID, unsigned int indexSID, bool streaming,
               Templates::SharedPtr<ContentStorageProfile> profile)
    : impl_(new Impl(reader, bodySID, indexSID, streaming))
{
    Impl& d = *impl_;
    if (loadRIP)
        reader.loadRIP();
    d.chooseProviders(profile);
    SharedIndexSegment first = d.indexTableProvider_->indexSegment(0);
    if (first.get() != nullptr)
    {
        d.firstSegment_ = first;
        if (first->editUnitByteCount() != nullptr && first->editUnitByteCount()->value() != 0 &&
            first->indexDuration().value() < 1)
            d.editUnitByteCount_ = first->editUnitByteCount()->value();
        d.deltaEntryArray_ = first->deltaEntryArray();
        Types::Rational const& rate = first->indexEditRate();
        if (rate.denominator() != 0)
            d.indexEditRate_ = Templates::Rational<int>(rate.numerator(), rate.denominator());
    }
    if (profile.get() != nullptr)
        d.evaluateProfileForFixedEditUnitCount(profile);
}

Seeker::~Seeker() {}

void Seeker::setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile)
{
    if (profile.get() == nullptr)
        return;
    impl_->evaluateProfileForFixedEditUnitCount(profile);
    IndexTableStreamingProvider* streaming =
        dynamic_cast<IndexTableStreamingProvider*>(impl_->indexTableProvider_.get());
    if (streaming != nullptr)
        streaming->setProfile(*profile);
}

unsigned int Seeker::editUnitByteCount() const
{
    return impl_->editUnitByteCount_;
}

Templates::Rational<long long> Seeker::averageEditUnitByteCount() const
{
    return impl_->averageEditUnitByteCount_;
}

Templates::Rational<int> Seeker::indexEditRate() const
{
    return impl_->indexEditRate_;
}

unsigned int Seeker::temporalReorderingTrackNumber() const
{
    return impl_->temporalReorderingTrackNumber_;
}

Templates::SharedPtr<IndexTableProvider> Seeker::indexTableProvider() const
{
    return impl_->indexTableProvider_;
}

Templates::SharedPtr<PartitionProvider> Seeker::partitionProvider() const
{
    return impl_->partitionProvider_;
}

bool Seeker::containsIndexInformation() const
{
    PositionGuard guard(impl_->source());
    return impl_->indexTableProvider_->lastAvailableSegment().get() != nullptr;
}

bool Seeker::containsFramePredictionInformation() const
{
    PositionGuard guard(impl_->source());
    SharedIndexSegment last = impl_->indexTableProvider_->lastAvailableSegment();
    return last.get() != nullptr && last->indexEntryCount() > 0;
}

// ---- Edit unit to byte offset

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

Seeker::Impl::ElementMap::const_iterator Seeker::Impl::elementAt(unsigned int position) const
{
    for (ElementMap::const_iterator it = elements_.begin(); it != elements_.end(); ++it)
        if (it->second.elementPosition == position)
            return it;
    throw Exceptions::Assertion("Invalid element Position", __FILE__, __LINE__);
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

// ---- Random access and GOP information

bool Seeker::Impl::indexEntryOf(long long editUnit, SharedIndexSegment& segment, unsigned int& entry) const
{
    SharedIndexSegment found = indexTableProvider_->indexSegment(editUnit);
    if (found.get() == nullptr)
        return false;
    long long const start = found->indexStartPosition().value();
    // Before the segment's start is outside it, never an entry before the first.
    if (editUnit < start)
        return false;
    unsigned long long const r = static_cast<unsigned long long>(editUnit) - static_cast<unsigned long long>(start);
    if (r >= found->indexEntryCount())
        return false;
    segment = found;
    entry = static_cast<unsigned int>(r);
    return true;
}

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
    if (start > 0)
        previous = indexTableProvider_->indexSegment(start - 1);
    SharedIndexSegment next = indexTableProvider_->indexSegment(segmentEnd(start, segment->indexDuration().value()));
    // A lookup may find the segment itself (one of duration 0 covers what
    // reaches it): it is no neighbour.
    if (previous.get() == segment.get())
        previous = SharedIndexSegment();
    if (next.get() == segment.get())
        next = SharedIndexSegment();
    if (previous.get() != nullptr || next.get() != nullptr)
        segment->updateMissingInfo(previous.get(), next.get());
    else
        segment->updateMissingIndex(entry, segment.get());
    *gopInfo = segment->gopInfo(entry);
}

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
    if (gopInfo->get() != nullptr && ((*gopInfo)->gopPosition == -1 || (*gopInfo)->displayGOPPosition == -1))
        loadMissingGOPInfoFromOtherSegments(r, segment, gopInfo);
}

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
    temporalReference = static_cast<unsigned short>(static_cast<short>(info->displayGOPPosition));
    bool const positionsKnown = info->gopPosition != -1 && info->displayGOPPosition != -1;
    if (positionsKnown)
    {
        int const a = info->gopIndex;
        int const b = info->displayGOPIndex;
        long long c = 0;
        if (a != b && a != INT_MIN && b != INT_MIN)
        {
            Segment::GOPIndex2SizeMap::const_iterator const low = gops->find(std::min(a, b));
            Segment::GOPIndex2SizeMap::const_iterator const high = gops->find(std::max(a, b));
            if (low != gops->end() && high != gops->end() && low != high)
            {
                for (Segment::GOPIndex2SizeMap::const_iterator it = low; it != high; ++it)
                    c += it->second.length;
                if (a < b)
                    c = -c;
            }
        }
        int const inverse = static_cast<int>(static_cast<unsigned int>(info->displayGOPPosition) -
                                             static_cast<unsigned int>(c) -
                                             static_cast<unsigned int>(info->gopPosition));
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
    if (k <= entry.posTableCount())
    {
        Templates::Rational<int> const value = entry.posTable(static_cast<unsigned char>(k - 1));
        return Templates::Rational<long long>(value.num, value.den);
    }
    return Templates::Rational<long long>(0, 1);
}

// ---- Element table

bool Seeker::Impl::enterElement(unsigned int trackNumber, unsigned int& slice, unsigned long long& delta)
{
    unsigned int const n = static_cast<unsigned int>(elements_.size());
    IndexTables::DeltaEntry chosen(0, static_cast<unsigned char>(slice), static_cast<unsigned int>(delta));
    if (deltaEntryArray_ != nullptr && deltaEntryArray_->size() > n)
    {
        chosen = deltaEntryArray_->at(n);
        if (chosen.slice() != slice)
        {
            delta = 0;
            ++slice;
        }
        if (chosen.elementDelta() < delta)
            deltaEntryArray_ = nullptr;
    }
    if (elements_.count(trackNumber & TRACK_MASK) != 0)
        return false;
    if (deltaEntryArray_ != nullptr && chosen.elementDelta() != delta)
        return true;
    if (chosen.posTableIndex() == -1)
        temporalReorderingTrackNumber_ = trackNumber;
    elements_.insert(ElementMap::value_type(trackNumber & TRACK_MASK, ElementInfo{chosen, n}));
    return true;
}

void Seeker::Impl::fillTrackNumbersFromKLVKeys(Partition* partition, unsigned int maxSkip, unsigned int& slice,
                                               unsigned long long& sliceToElementDelta, bool skipByteCountCheck)
{
    unsigned long long const bodyEnd = partitionEnd(partition);
    partition->rewind();
    std::unique_ptr<KLV::Packet> packet = partition->nextBodyKLV(maxSkip);
    // What a disagreement with the constant byte count is checked against:
    // the elements met and the value length of the first.
    unsigned int elementsMet = 0;
    bool repeated = false;
    unsigned long long firstValueLength = 0;
    unsigned long long leadingFill = 0;
    try
    {
        while (packet)
        {
            // A KLV that runs past the body, or one read after it, is no
            // element of this body: what follows is another partition.
            unsigned long long const start = packet->keyAbsoluteOffset();
            if (start > bodyEnd || packet->klvLength() > bodyEnd - start)
                break;
            if (!KLV::isFillItem(packet->key()))
            {
                if (!enterElement(key2TrackNumber(packet->key()), slice, sliceToElementDelta))
                {
                    repeated = true;
                    break;
                }
                if (elementsMet++ == 0)
                    firstValueLength = packet->length();
            }
            else if (elementsMet == 0)
            {
                // Fill before the first element opens no edit unit: it is
                // no part of the first one's bytes.
                leadingFill += packet->klvLength();
                packet.reset();
                packet = partition->nextBodyKLV(maxSkip);
                continue;
            }
            sliceToElementDelta += packet->klvLength();
            packet.reset();
            packet = partition->nextBodyKLV(maxSkip);
        }
    }
    catch (Exceptions::KeyNotFound const&)
    {
        return;
    }
    catch (Exceptions::NotEnoughData const&)
    {
        return;
    }
    if (editUnitByteCount_ == 0 || skipByteCountCheck || sliceToElementDelta == editUnitByteCount_)
    {
        if (editUnitByteCount_ != 0 && elementsMet != 0)
            leadingFill_ = leadingFill;
        return;
    }
    // A body that is one element (fill around it aside) whose value is a
    // whole number of constant-size edit units is a clip under a
    // frame-wrapped label, as some OP-Atom writers make sound, and pictures
    // too, one of them included: its edit units are cut out of that
    // element as the index describes.
    if (elementsMet == 1 && !repeated && firstValueLength / editUnitByteCount_ >= 1 &&
        firstValueLength % editUnitByteCount_ == 0)
    {
        elementHoldsEditUnits_ = true;
        return;
    }
    Templates::enforcementFailed<Exceptions::InvalidFormat>("sliceToElementDelta == editUnitByteCount_",
                                                               "Edit Unit Byte Count is different from the expected.",
                                                               __FILE__, __LINE__);
}

void Seeker::fillTrackNumbers(Partition* partition, unsigned int maxSkip, bool clipWrapped, bool skipByteCountCheck)
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    if (partition == nullptr)
        return;
    unsigned int slice = 0;
    unsigned long long delta = 0;
    if (!clipWrapped)
        d.fillTrackNumbersFromKLVKeys(partition, maxSkip, slice, delta, skipByteCountCheck);
    else
    {
        partition->rewind();
        d.source().seek(partition->bodyAbsoluteOffset());
        unsigned long long skipped = 0;
        KLV::Key const key = d.reader_.klvReader().peekNextKey(skipped, maxSkip);
        KAVREL_ENFORCE(!KLV::isFillItem(key), Exceptions::InvalidFormat, "!KLV::isFillItem (key)",
                       "Expected Essence KLV on clip-wrapped body partition");
        d.enterElement(key2TrackNumber(key), slice, delta);
    }
    if (d.editUnitByteCount_ != 0 && d.editUnitByteCount_ != delta)
        d.averageEditUnitByteCount_ = Templates::Rational<long long>(-1, 1);
}

bool Seeker::elementHoldsEditUnits() const
{
    return impl_->elementHoldsEditUnits_;
}

std::vector<unsigned int> Seeker::elements() const
{
    Impl const& d = *impl_;
    std::vector<unsigned int> result;
    result.reserve(d.elements_.size());
    for (unsigned int position = 0; position < d.elements_.size(); ++position)
        result.push_back(d.elementAt(position)->first);
    return result;
}

unsigned int Seeker::elementIndexForTrack(KLV::Key const& key, bool next) const
{
    Impl const& d = *impl_;
    PositionGuard guard(d.source());
    Impl::ElementMap::const_iterator const it = d.elements_.find(key2TrackNumber(key) & TRACK_MASK);
    if (it == d.elements_.end())
        return 0;
    if (!next)
        return it->second.elementPosition;
    unsigned int const after = it->second.elementPosition + 1;
    return after == d.elements_.size() ? 0 : after;
}

bool Seeker::trackNumberExists(unsigned int trackNumber) const
{
    PositionGuard guard(impl_->source());
    return impl_->elements_.count(trackNumber & TRACK_MASK) != 0;
}

bool Seeker::temporalReordering(unsigned int trackNumber) const
{
    PositionGuard guard(impl_->source());
    Impl::ElementMap::const_iterator const it = impl_->elements_.find(trackNumber & TRACK_MASK);
    return it != impl_->elements_.end() && it->second.deltaEntry.posTableIndex() < 0;
}

unsigned int Seeker::maximumEditUnitSize(unsigned int trackNumber, long long editUnit)
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    Impl::ElementMap::const_iterator const it = d.elements_.find(trackNumber & TRACK_MASK);
    if (it == d.elements_.end())
        return 0;
    SharedIndexSegment first = d.indexTableProvider_->indexSegment(0);
    if (first.get() == nullptr || first->editUnitByteCount() == nullptr)
        return 0;
    unsigned int const b = first->editUnitByteCount()->value();
    long long const duration = first->indexDuration().value();
    if (duration >= 1 && segmentEnd(first->indexStartPosition().value(), duration) < editUnit)
        return 0;
    unsigned int const p = it->second.elementPosition;
    if (d.deltaEntryArray_ == nullptr || d.deltaEntryArray_->size() <= p)
        return b;
    IndexTables::DeltaEntry const& here = d.deltaEntryArray_->at(p);
    if (p + 1 == d.deltaEntryArray_->size())
        return here.elementDelta() < b ? b - here.elementDelta() : b;
    IndexTables::DeltaEntry const& following = d.deltaEntryArray_->at(p + 1);
    if (following.slice() == here.slice() && here.elementDelta() < following.elementDelta())
        return following.elementDelta() - here.elementDelta();
    return b;
}

} // namespace MXFIO
} // namespace Kavrel
