/*
 * Locates index segments in a file that may still be growing, using a reader of its own over the
 * caller's source. searchForLastPartition scans the new tail, limited by the rescan interval, and
 * records the index partitions it finds; their segments are read later, when converge or
 * lastAvailableSegment reaches the record. Records sit in a map by offset, with a vector of the
 * same offsets for access by number, and both must agree when converge runs. A lookup that misses
 * the cache scans first, then narrows a range of records with the average entries per partition.
 */
#include <Kavrel/MXFIO/Seeking/IndexTableStreamingProvider.h>

#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SegmentRange.h"
#include "MXFIO/StreamEnd.h"

#include <algorithm>
#include <iterator>
#include <chrono>
#include <climits>
#include <limits>
#include <map>
#include <memory>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

unsigned long long const STREAMING_RUN_IN = 0x10000;
// 1280 MiB, the most of the file's tail that one scan searches unless the profile sets another
// range.
unsigned long long const DEFAULT_SEARCH_RANGE = 0x50000000ull;
// In milliseconds, as it is compared with differences of clockSnap.
unsigned int const DEFAULT_RESCAN_INTERVAL = 5000;
/// How far back before the previous end of the file a scan looks as well:
/// a partition pack that was only partly written at the last scan starts
/// before it, and would otherwise never be found. Packs are a few hundred
/// bytes; every pack in the overlap is read again by each scan.
unsigned long long const SCAN_OVERLAP = 0x1000;

/// Milliseconds of a monotonic clock, in 32 bits. The rescan interval is
/// measured to the millisecond, whatever the wall clock does (a second
/// boundary, midnight, a correction of the system time); the unsigned
/// difference of two snaps stays right across the wrap every 49 days.
unsigned int clockSnap()
{
    std::chrono::steady_clock::duration const now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Such a footer alone does not end the scans: searchForLastPartition also wants an unchanged file
// size and a RIP that loads.
bool isClosedCompleteFooter(Partition const* partition)
{
    if (partition == nullptr)
        return false;
    Packs::PartitionPack const& pack = partition->partitionPack();
    return pack.partitionKind() == Packs::PartitionPack::FOOTER_PARTITION && !pack.isOpen() && pack.isComplete();
}

} // namespace

class IndexTableStreamingProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::map<unsigned long long, std::unique_ptr<PartitionInfo>> InfoMap;

    explicit Impl(Reader2& reader)
        : streamingReader_(new Reader2(reader.source(), reader.dictionary(), STREAMING_RUN_IN)),
          lastFoundPartition_(nullptr), lastScanTime_(0), lastSearchOffset_(0), averageEntriesPerIndexPartition_(0),
          averagedPartitions_(0), lastPartitionSearchRange_(DEFAULT_SEARCH_RANGE),
          rescanInterval_(DEFAULT_RESCAN_INTERVAL), indexFromHeaderOnly_(false), scanned_(false), streamEnded_(false)
    {
    }

    /// A file smaller than at the last scan has been rewritten: what the
    /// scans learnt beyond its new end is gone, and the next scan searches
    /// its tail afresh.
    void forgetBeyond(unsigned long long fileSize)
    {
        // With records at 0, 1000 and 5000 and a new size of 3000, the one at 5000 goes here. The
        // one at 1000 follows in the loop below if its metadata would start beyond 3000.
        partitionInfoMap_.erase(partitionInfoMap_.lower_bound(fileSize), partitionInfoMap_.end());
        // A pack cut by the new end is gone as well.
        while (!partitionInfoMap_.empty() &&
               partitionInfoMap_.rbegin()->second->partition->metadataAbsoluteOffset() > fileSize)
            partitionInfoMap_.erase(std::prev(partitionInfoMap_.end()));
        partitionOffsetVector_.clear();
        for (InfoMap::const_iterator it = partitionInfoMap_.begin(); it != partitionInfoMap_.end(); ++it)
            partitionOffsetVector_.push_back(it->first);
        // With 0 here the next scan counts the whole file as growth, and with the null pointer
        // below any partition it finds counts as new.
        lastSearchOffset_ = 0;
        lastFoundPartition_ = nullptr;
    }

    std::unique_ptr<Reader2> streamingReader_;
    // Compared by pointer with what the next scan finds: the same partition means that there is
    // nothing new to record.
    Partition* lastFoundPartition_;
    unsigned int lastScanTime_;
    // File size at the last scan that saw growth. A smaller size later on means that the file was
    // rewritten.
    unsigned long long lastSearchOffset_;
    // Must allow the same thread to lock it again: lookForSegment holds it while converge locks it
    // once more.
    mutable Platform::Synchronization::Mutex mutex_;
    // Running mean over the partitions whose segments were loaded, rounded down; 0 until there is
    // something to go by.
    unsigned long long averageEntriesPerIndexPartition_;
    unsigned int averagedPartitions_;
    unsigned long long lastPartitionSearchRange_;
    unsigned int rescanInterval_;
    // Owns the records. A scan that finds the file rewritten may erase some, which ends the
    // pointers partitionInfo gave out for them.
    InfoMap partitionInfoMap_;
    // The map's keys in ascending order, so that converge can get from a record number to an
    // offset.
    std::vector<unsigned long long> partitionOffsetVector_;
    // Set when a segment in the header has no positive duration and so leaves its end open; no
    // scan is made after that.
    bool indexFromHeaderOnly_;
    // The clock says nothing about the first scan: it is always made, also
    // within the interval of the clock's start.
    bool scanned_;
    // Once set it stays set, and no further scan is made.
    bool streamEnded_;
};

IndexTableStreamingProvider::IndexTableStreamingProvider(Templates::SharedPtr<IndexTableCache> cache,
                                                         Reader2& reader, unsigned int indexSID,
                                                         ContentStorageProfile const* profile)
    : IndexTableProviderBase(cache, indexSID), impl_(new Impl(reader))
{
    Partition* headerPartition = impl_->streamingReader_->headerPartition();
    KAVREL_ENFORCE(headerPartition != nullptr, Exceptions::InvalidFormat, "headerPartition != 0",
                   "Cannot stream MXF file without header partition!");
    // The profile comes before the first scan, so that its search range already applies there. The
    // header is recorded before that scan too, which gives the scan a known record to connect to.
    if (profile != nullptr)
        setProfile(*profile);
    loadHeaderPartitionInformation();
    searchForLastPartition();
}

IndexTableStreamingProvider::~IndexTableStreamingProvider()
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    impl_->partitionInfoMap_.clear();
}

void IndexTableStreamingProvider::setProfile(ContentStorageProfile const& profile)
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    unsigned int interval = 0;
    // A value with any other status leaves the current setting as it is.
    if (profile.rescanInterval(&interval) == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE)
        impl_->rescanInterval_ = interval;
    unsigned long long range = 0;
    if (profile.lastPartitionSearchRange(&range) == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE)
        impl_->lastPartitionSearchRange_ = range;
}

// The mutex is not held while the caller uses the reader.
Reader2& IndexTableStreamingProvider::streamingReader() const
{
    return *impl_->streamingReader_;
}

void IndexTableStreamingProvider::loadHeaderPartitionInformation()
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    Partition* header = impl_->streamingReader_->headerPartition();
    unsigned long long const offset = header->partitionAbsoluteOffset();
    // The start and duration of -1 stand until loadPartitionIndexes finds segments.
    PartitionInfo* record = new PartitionInfo{header, false, -1, -1};
    impl_->partitionInfoMap_[offset].reset(record);
    consolidatePartitionOffsetVector(offset);
    // Position 0 asks for the segment at the start of the content, and one with an open end is
    // returned as well.
    SharedIndexSegment const segment = loadPartitionIndexes(record, 0);
    if (segment.get() != nullptr && segment->indexDuration().value() <= 0)
        impl_->indexFromHeaderOnly_ = true;
}

void IndexTableStreamingProvider::searchForLastPartition()
{
    Impl& d = *impl_;
    Platform::Synchronization::ScopedLock lock(d.mutex_);
    if (d.indexFromHeaderOnly_ || d.streamEnded_)
        return;
    // The first scan skips this test. Later ones wait until the interval has passed since the
    // previous scan ended, so frequent lookups do not search the file each time.
    if (d.scanned_ && clockSnap() - d.lastScanTime_ < d.rescanInterval_)
        return;
    try
    {
        DataIO::RandomAccessDataSource& source = d.streamingReader_->source();
        unsigned long long const fileSize = currentSize(source);
        if (fileSize < d.lastSearchOffset_)
            d.forgetBeyond(fileSize);
        // Cannot wrap, because forgetBeyond has set the offset to 0 if the file shrank; the growth
        // is then the whole new size.
        unsigned long long const grown = fileSize - d.lastSearchOffset_;
        Partition* last = nullptr;
        if (grown != 0)
        {
            // If the file grew from 10,000,000 to 10,500,000 bytes, the range is 500,000 + 4,096 =
            // 504,096. The first scan has no overlap, as nothing was searched before.
            unsigned long long const overlap = std::min(d.lastSearchOffset_, SCAN_OVERLAP);
            unsigned long long const range = std::min(grown + overlap, d.lastPartitionSearchRange_);
            d.lastSearchOffset_ = fileSize;
            last = d.streamingReader_->lastPartition(range);
        }
        else if (isClosedCompleteFooter(d.lastFoundPartition_) && d.streamingReader_->loadRIP())
            // The writer finished the file and it has not grown since.
            d.streamEnded_ = true;
        if (last != nullptr && last != d.lastFoundPartition_)
        {
            d.lastFoundPartition_ = last;
            Partition* p = last;
            // The last partition may belong to another index SID; the walk then begins at the
            // nearest earlier one that carries this index.
            if (p->partitionPack().indexSID() != indexSID())
                p = d.streamingReader_->previousIndexPartition(p, indexSID());
            // Used if the walk gets to the front of the file without meeting a known record. It is
            // read before the loop adds new entries to the map.
            unsigned long long start = d.partitionInfoMap_.empty() ? 0 : d.partitionInfoMap_.begin()->first;
            for (; p != nullptr; p = d.streamingReader_->previousIndexPartition(p, indexSID()))
            {
                unsigned long long const offset = p->partitionAbsoluteOffset();
                // Offsets known as 0, 1000 and 2000 and a walk over 4000 and 3000 to 2000 stop
                // here with start 2000, and two records are new. Had the walk gone from 4000
                // straight to 1000, the record at 2000 would be dropped below.
                if (d.partitionInfoMap_.find(offset) != d.partitionInfoMap_.end())
                {
                    start = offset;
                    break;
                }
                d.partitionInfoMap_[offset].reset(new PartitionInfo{p, false, -1, -1});
            }
            // Known records beyond the one the walk stopped at are no longer
            // in the file (it was rewritten): they are dropped.
            while (!d.partitionOffsetVector_.empty() && d.partitionOffsetVector_.back() > start)
            {
                d.partitionInfoMap_.erase(d.partitionOffsetVector_.back());
                d.partitionOffsetVector_.pop_back();
            }
            // Until this call the new records are in the map but not yet in the vector.
            consolidatePartitionOffsetVector(start);
        }
        // Tested after the walk, so that the last partitions are recorded before the scans stop.
        if (finalSizeReached(source))
            d.streamEnded_ = true;
    }
    catch (...)
    {
        // A failed scan counts for the interval too; otherwise each lookup would repeat it at
        // once.
        d.scanned_ = true;
        d.lastScanTime_ = clockSnap();
        throw;
    }
    d.scanned_ = true;
    d.lastScanTime_ = clockSnap();
}

// Appends the offsets that follow startOffset in the map. A vector that is not empty must end with
// startOffset, which keeps it sorted and free of duplicates; an empty one is filled from the start
// of the map. The caller holds the mutex.
void IndexTableStreamingProvider::consolidatePartitionOffsetVector(unsigned long long startOffset)
{
    Impl& d = *impl_;
    Impl::InfoMap::const_iterator it = d.partitionInfoMap_.find(startOffset);
    if (d.partitionOffsetVector_.empty())
        it = d.partitionInfoMap_.begin();
    else
    {
        KAVREL_ASSERT(it != d.partitionInfoMap_.end() && it->first == d.partitionOffsetVector_.back(),
                      "partitionOffsetVector_.size () == 0 || it -> first == partitionOffsetVector_ "
                      "[partitionOffsetVector_.size () - 1]");
        ++it;
    }
    for (; it != d.partitionInfoMap_.end(); ++it)
        d.partitionOffsetVector_.push_back(it->first);
}

// Reads the segments of a recorded partition into the cache, notes the range they span and updates
// the average. The caller holds the mutex and makes sure that the record is not loaded yet, since
// a second pass would count it twice in the average.
SharedIndexSegment IndexTableStreamingProvider::loadPartitionIndexes(PartitionInfo* partitionInfo, long long position)
{
    KAVREL_ASSERT(partitionInfo != nullptr, "partitionInfo != 0");
    KAVREL_ASSERT(partitionInfo->partition != nullptr, "partitionInfo -> partition != 0");
    KAVREL_ASSERT(partitionInfo->loadedSegments == false, "partitionInfo -> loadedSegments == false");
    KAVREL_ASSERT(sharedCache().get() != nullptr, "cache_.get () != 0");
    std::vector<SharedIndexSegment> const segments =
        MXFIO::loadPartitionSegments(partitionInfo->partition, indexSID(), cache());
    // Set even if there are no segments, so that such a partition is not read again. If loading
    // throws, the flag stays false and a later lookup tries again.
    partitionInfo->loadedSegments = true;
    // A partition without usable segments keeps -1 for start and duration and does not enter the
    // average.
    if (segments.empty())
        return SharedIndexSegment();
    // Smallest start and greatest end, so the order of the segments does not matter: 150 to 200
    // followed by 100 to 150 gives start 100 and duration 100.
    long long startPos = LLONG_MAX;
    long long endPos = LLONG_MIN;
    for (SharedIndexSegment const& s : segments)
    {
        startPos = std::min(startPos, s->indexStartPosition().value());
        endPos = std::max(endPos, segmentEnd(s->indexStartPosition().value(), s->indexDuration().value()));
    }
    KAVREL_ASSERT(endPos >= startPos, "endPos >= startPos");
    partitionInfo->indexStartPosition = startPos;
    partitionInfo->indexDuration = endPos - startPos;
    adjustAverageEntriesPerIndexPartition(partitionInfo);
    SharedIndexSegment result;
    for (SharedIndexSegment const& s : segments)
    {
        long long const duration = s->indexDuration().value();
        if (duration < 1 || segmentCovers(s->indexStartPosition().value(), duration, position))
            result = s;
    }
    return result;
}

void IndexTableStreamingProvider::adjustAverageEntriesPerIndexPartition(PartitionInfo* partitionInfo)
{
    Impl& d = *impl_;
    unsigned long long const n = d.averagedPartitions_++;
    unsigned long long const duration =
        partitionInfo->indexDuration > 0 ? static_cast<unsigned long long>(partitionInfo->indexDuration) : 0;
    // Two partitions averaging 100 and a third with 250 give (2 * 100 + 250) / 3 = 150. A duration
    // that is not positive counts as 0 and pulls the average down.
    d.averageEntriesPerIndexPartition_ = (n * d.averageEntriesPerIndexPartition_ + duration) / (n + 1);
}

// Scans for new partitions, then makes sure that the segments of the last known one are in the
// cache, which then gives the answer. Partitions before it may remain unread.
SharedIndexSegment IndexTableStreamingProvider::lastAvailableSegment()
{
    searchForLastPartition();
    {
        Platform::Synchronization::ScopedLock lock(impl_->mutex_);
        if (!impl_->partitionInfoMap_.empty())
        {
            PartitionInfo* last = impl_->partitionInfoMap_.rbegin()->second.get();
            // Position -1 is passed because the result is not used; loading is the purpose.
            if (!last->loadedSegments)
                loadPartitionIndexes(last, -1);
        }
    }
    return IndexTableProviderBase::lastAvailableSegment();
}

SharedIndexSegment IndexTableStreamingProvider::lookForSegment(long long editUnit)
{
    searchForLastPartition();
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    // Both tests protect converge: an empty vector would make size() - 1 wrap, and a negative
    // position would become huge when converted to unsigned.
    if (impl_->partitionOffsetVector_.empty() || editUnit < 0)
        return SharedIndexSegment();
    return converge(editUnit, 0, impl_->partitionOffsetVector_.size() - 1, -1);
}

// Tries a record, and if the position lies outside its range, guesses the next one from the
// distance to that range divided by the average. The record tried always leaves the range, so even
// a poor guess makes progress. An estimate of -1 means none, and the position itself is then
// divided by the average.
SharedIndexSegment IndexTableStreamingProvider::converge(long long position, std::size_t low, std::size_t high,
                                                         int estimate)
{
    Impl& d = *impl_;
    // Each round narrows [low, high] strictly, so the search ends within as
    // many rounds as there are records; it loops rather than recurses, so
    // that a long growing file cannot exhaust the stack.
    for (;;)
    {
        Platform::Synchronization::ScopedLock lock(d.mutex_);
        // Read before loading, so a partition loaded in this round affects the guesses from the
        // next round on.
        unsigned long long const average = d.averageEntriesPerIndexPartition_;
        std::size_t index = 0;
        if (estimate >= 0)
            index = static_cast<std::size_t>(estimate);
        else if (average != 0)
            index = static_cast<std::size_t>(static_cast<unsigned long long>(position) / average);
        // Estimates may lie outside the range still in question; this brings them back into it.
        index = std::min(std::max(index, low), high);
        KAVREL_ASSERT(index < d.partitionOffsetVector_.size(), "estimatedIndex < partitionOffsetVector_.size ()");
        Impl::InfoMap::iterator const it = d.partitionInfoMap_.find(d.partitionOffsetVector_[index]);
        KAVREL_ASSERT(!(it == d.partitionInfoMap_.end()), "!(it == partitionInfoMap_.end ())");
        PartitionInfo* tryInfo = it->second.get();
        KAVREL_ASSERT(tryInfo->partition != nullptr, "tryInfo -> partition != 0");
        if (!tryInfo->loadedSegments)
        {
            SharedIndexSegment found = loadPartitionIndexes(tryInfo, position);
            if (found.get() != nullptr)
                return found;
        }
        unsigned long long newEstimate64 = 0;
        bool haveEstimate = false;
        // A position inside the range of a loaded record should have been found in the cache or
        // just now, so two cases remain: before the range or after it. This relies on a
        // partition's segments leaving no gap.
        if (position < tryInfo->indexStartPosition)
        {
            // Nothing is left below this record, and index - 1 would wrap at 0.
            if (index == 0 || index == low)
                return SharedIndexSegment();
            if (average != 0)
            {
                // From record 5 starting at 1500, position 600 is 900 back, and 900 / 250 = 3
                // leads to record 2. If the step would pass record 0, no estimate is made and the
                // next round divides the position again.
                unsigned long long const back =
                    static_cast<unsigned long long>(tryInfo->indexStartPosition - position) / average;
                if (back <= index)
                {
                    newEstimate64 = index - back;
                    haveEstimate = true;
                }
            }
            high = index - 1;
        }
        else if (position >= segmentEnd(tryInfo->indexStartPosition, tryInfo->indexDuration))
        {
            // The position lies beyond the records still in question. In a growing file, a later
            // scan may find the partition that holds it.
            if (index + 1 == d.partitionOffsetVector_.size() || index == high)
                return SharedIndexSegment();
            if (average != 0)
            {
                // From record 2 ending at 500, position 1200 is 700 ahead, and 700 / 250 = 2 leads
                // to record 4.
                newEstimate64 =
                    index + static_cast<unsigned long long>(
                                position - segmentEnd(tryInfo->indexStartPosition, tryInfo->indexDuration)) /
                                average;
                haveEstimate = true;
            }
            low = index + 1;
        }
        else
            KAVREL_ASSERT(false, "tryInfo -> indexStartPosition > position || tryInfo -> indexStartPosition + "
                                 "tryInfo -> indexDuration <= position");
        // The estimate is carried as an int with -1 for none, so it has to fit before the cast;
        // the clamp to the range comes only in the next round.
        if (haveEstimate)
            KAVREL_ASSERT(newEstimate64 <= static_cast<unsigned long long>(std::numeric_limits<int>::max()),
                          "newEstimate64 <= Platform::UInt64 (std::numeric_limits <int>::max ())");
        estimate = haveEstimate ? static_cast<int>(newEstimate64) : -1;
    }
}

unsigned int IndexTableStreamingProvider::rescanInterval() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->rescanInterval_;
}

unsigned long long IndexTableStreamingProvider::lastPartitionSearchRange() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->lastPartitionSearchRange_;
}

bool IndexTableStreamingProvider::indexFromHeaderOnly() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->indexFromHeaderOnly_;
}

bool IndexTableStreamingProvider::streamEnded() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->streamEnded_;
}

unsigned long long IndexTableStreamingProvider::lastSearchOffset() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->lastSearchOffset_;
}

Partition* IndexTableStreamingProvider::lastFoundPartition() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->lastFoundPartition_;
}

unsigned long long IndexTableStreamingProvider::averageEntriesPerIndexPartition() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->averageEntriesPerIndexPartition_;
}

// Returns a copy made under the lock, so a later scan does not change what the caller holds.
std::vector<unsigned long long> IndexTableStreamingProvider::partitionOffsets() const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    return impl_->partitionOffsetVector_;
}

// Gives null for an offset without a record. The record stays owned by the map, so the pointer
// lasts only until a scan drops that entry or the provider is destroyed.
IndexTableStreamingProvider::PartitionInfo const* IndexTableStreamingProvider::partitionInfo(
    unsigned long long offset) const
{
    Platform::Synchronization::ScopedLock lock(impl_->mutex_);
    Impl::InfoMap::const_iterator const it = impl_->partitionInfoMap_.find(offset);
    return it == impl_->partitionInfoMap_.end() ? nullptr : it->second.get();
}

} // namespace MXFIO
} // namespace Kavrel
