#ifndef KAVREL_PROTECTED_MXFIO_SEEKING_SEEKERIMPL_H
#define KAVREL_PROTECTED_MXFIO_SEEKING_SEEKERIMPL_H

// The seeker's state, shared by the files of its jobs: the choice of
// providers (Seeker.cpp), edit unit to byte offset (SeekerOffsets.cpp),
// random access and GOP information (SeekerGOP.cpp) and the element table
// (SeekerElements.cpp).

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
#include <Kavrel/IndexTables/DeltaEntryArray.h>
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/MXFIO/Seeking/IndexTableCompleteCache.h>
#include <Kavrel/MXFIO/Seeking/IndexTableProvider.h>
#include <Kavrel/MXFIO/Seeking/PartitionProvider.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt32.h>

#include <climits>
#include <map>
#include <unordered_map>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

namespace SeekerSupport
{

constexpr unsigned int TRACK_MASK = 0xFF00FFFFu;
constexpr unsigned char SYSTEM_ITEM_TYPE = 0x04;

typedef IndexTables::IndexTableSegmentWithGOPInfo Segment;

inline bool isConstantByteCount(Segment const& s)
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

inline Templates::Rational<long long> quotient(unsigned long long offset, unsigned long long count)
{
    return Templates::Rational<long long>(static_cast<long long>(offset), static_cast<long long>(count));
}

} // namespace SeekerSupport

class Seeker::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef SeekerSupport::Segment Segment;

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
        averageEditUnitByteCount_ = SeekerSupport::quotient(largestStreamOffset_, largestEditUnitCount_);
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
    unsigned long long partitionEnd(Partition* partition) const;

    /// The offset of the footer the file names when it lies after the
    /// partition, else the largest offset.
    unsigned long long footerAfter(Partition* partition) const;

    /// false: the edit unit is complete (the track repeats).
    bool enterElement(unsigned int trackNumber, unsigned int& slice, unsigned long long& delta);
    void fillTrackNumbersFromKLVKeys(Partition* partition, unsigned int maxSkip, unsigned int& slice,
                                     unsigned long long& sliceToElementDelta, bool skipByteCountCheck);
};

} // namespace MXFIO
} // namespace Kavrel

#endif
