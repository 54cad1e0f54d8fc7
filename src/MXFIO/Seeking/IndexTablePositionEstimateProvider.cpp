/*
 * Predicts from the average number of edit units per partition which partition indexes a position,
 * and loads partitions as the search reaches them. The constructor turns the random index pack
 * into a list of records, ends it with an extra one for the footer, and derives the average from
 * where the footer's index starts. A lookup that misses the cache goes through converge, which
 * calls loadPartition for records not yet read. Footer records come with their partition set and
 * are not loaded here, so the cache must already hold the footer's segments.
 */
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Seeking/IndexTablePositionEstimateProvider.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SegmentRange.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

class IndexTablePositionEstimateProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Reader2& reader, unsigned int bodySID)
        : reader_(reader), bodySID_(bodySID), averageIndexDuration_(0), runInLength_(0), wholeIndexInFooter_(false)
    {
    }

    Reader2& reader_;
    unsigned int bodySID_;
    unsigned long long averageIndexDuration_;
    unsigned long long runInLength_;
    bool wholeIndexInFooter_;
    // Never empty once loadRIPInfo has run, and the last record is the extra one for the footer.
    std::vector<std::unique_ptr<PartitionInfo>> partitionVector_;
};

IndexTablePositionEstimateProvider::IndexTablePositionEstimateProvider(
    Templates::SharedPtr<IndexTableCache> cache, Reader2& reader, unsigned int indexSID, unsigned int bodySID,
    unsigned long long footerIndexStart, unsigned long long footerIndexDuration, Partition* footerPartition)
    : IndexTableProviderBase(cache, indexSID), impl_(new Impl(reader, bodySID))
{
    // Has to be set before loadRIPInfo, which needs it to recognise the footer among the RIP
    // entries.
    if (reader.runIn() != nullptr)
        impl_->runInLength_ = reader.runIn()->totalLength();
    loadRIPInfo(footerPartition, footerIndexStart, footerIndexDuration);
    calculateAverage();
    KAVREL_ASSERT(impl_->averageIndexDuration_ > 0, "averageIndexDuration_ > 0");
}

IndexTablePositionEstimateProvider::~IndexTablePositionEstimateProvider() {}

unsigned long long IndexTablePositionEstimateProvider::averageIndexDuration() const
{
    return impl_->averageIndexDuration_;
}

std::vector<std::unique_ptr<IndexTablePositionEstimateProvider::PartitionInfo>> const&
IndexTablePositionEstimateProvider::partitionInfos() const
{
    return impl_->partitionVector_;
}

void IndexTablePositionEstimateProvider::loadRIPInfo(Partition* footer, unsigned long long footerIndexStart,
                                                     unsigned long long footerIndexDuration)
{
    Templates::SharedPtr<Packs::RandomIndexPack> rip = impl_->reader_.rip();
    KAVREL_ASSERT(rip.get() != nullptr, "px_ != 0");
    long long const start = static_cast<long long>(footerIndexStart);
    long long const duration = static_cast<long long>(footerIndexDuration);
    for (Packs::RandomIndexPack::OffsetIndexedMap::const_iterator it = rip->offsetIndexedBegin();
         it != rip->offsetIndexedEnd(); ++it)
    {
        std::unique_ptr<PartitionInfo> info(new PartitionInfo{nullptr, it->first, -1, -1});
        // RIP offsets leave out the run-in, the partition's absolute offset includes it: with a
        // run-in of 100, the entry 5000 matches a footer at 5100. The first comparison keeps the
        // sum from wrapping.
        if (footer != nullptr && it->first <= ULLONG_MAX - impl_->runInLength_ &&
            it->first + impl_->runInLength_ == footer->partitionAbsoluteOffset())
            *info = PartitionInfo{footer, it->first, start, duration};
        impl_->partitionVector_.push_back(std::move(info));
    }
    unsigned long long const footerOffset = footer != nullptr ? footer->partitionAbsoluteOffset() : 0;
    // Appended even if the loop has met the footer, because calculateAverage reads the last record
    // and takes two off the count. Its offset includes the run-in, unlike those from the RIP.
    impl_->partitionVector_.push_back(
        std::unique_ptr<PartitionInfo>(new PartitionInfo{footer, footerOffset, start, duration}));
}

void IndexTablePositionEstimateProvider::calculateAverage()
{
    PartitionInfo const* footerInfo = impl_->partitionVector_.empty() ? nullptr : impl_->partitionVector_.back().get();
    KAVREL_ASSERT(footerInfo != nullptr && footerInfo->partition != nullptr,
                  "footerInfo != 0 && footerInfo -> partition != 0");
    if (footerInfo->indexStartPosition == 0)
    {
        impl_->averageIndexDuration_ = static_cast<unsigned long long>(footerInfo->indexDuration);
        impl_->wholeIndexInFooter_ = true;
        return;
    }
    KAVREL_ASSERT(impl_->partitionVector_.size() >= 3, "partitionVector_.size () >= 3");
    // Six records and a footer index starting at 1000 give 1000 / 4 = 250. A start smaller than
    // the divisor gives 0, which the constructor's assertion rejects, since converge divides by
    // the average.
    impl_->averageIndexDuration_ = static_cast<unsigned long long>(footerInfo->indexStartPosition) /
                            static_cast<unsigned long long>(impl_->partitionVector_.size() - 2);
}

// Reads a record's partition, caches its segments and notes the range they span: segments at 100
// and 150 lasting 50 each give start 100 and duration 100. An empty result means that nothing
// usable was found or nothing covers the position; converge then goes by the noted range.
SharedIndexSegment IndexTablePositionEstimateProvider::loadPartition(PartitionInfo* info, long long position)
{
    KAVREL_ASSERT(info != nullptr, "info != 0");
    KAVREL_ASSERT(info->partition == nullptr, "info -> partition == 0");
    KAVREL_ASSERT(sharedCache().get() != nullptr, "cache_.get () != 0");
    info->partition = impl_->reader_.partitionAtOffset(info->offset);
    if (info->partition == nullptr)
        return SharedIndexSegment();
    std::vector<SharedIndexSegment> const segments = MXFIO::loadPartitionSegments(info->partition, indexSID(), cache());
    if (segments.empty())
        return SharedIndexSegment();
    long long const start = segments.front()->indexStartPosition().value();
    long long endPos = LLONG_MIN;
    for (SharedIndexSegment const& s : segments)
        endPos = std::max(endPos, segmentEnd(s->indexStartPosition().value(), s->indexDuration().value()));
    KAVREL_ASSERT(endPos > start, "endPos > info -> indexStartPosition");
    info->indexStartPosition = start;
    info->indexDuration = endPos - start;
    SharedIndexSegment result;
    // There is no early exit: where segments overlap, the last one that covers the position wins.
    for (SharedIndexSegment const& s : segments)
        if (segmentCovers(s->indexStartPosition().value(), s->indexDuration().value(), position))
            result = s;
    return result;
}

SharedIndexSegment IndexTablePositionEstimateProvider::converge(long long position, std::size_t low, std::size_t high)
{
    // Each round either narrows [low, high] and predicts again, or steps one
    // record towards an end of it, so the search ends within as many rounds
    // as there are records; narrowing loops rather than recurses, so that a
    // RIP of many partitions cannot exhaust the stack.
    for (;;)
    {
        // With an average of 250, position 600 predicts record 600 / 250 + 1 = 3. The prediction
        // is the same in each round, so the clamp does the moving: if record 3 starts at 700, high
        // becomes 2 and the next round tries record 2.
        std::size_t index =
            static_cast<std::size_t>(static_cast<unsigned long long>(position) / impl_->averageIndexDuration_ + 1);
        index = std::min(std::max(index, low), high);
        KAVREL_ASSERT(index < impl_->partitionVector_.size(), "index < partitionVector_.size ()");
        for (;;)
        {
            PartitionInfo* tryInfo = impl_->partitionVector_[index].get();
            if (tryInfo->partition == nullptr)
            {
                SharedIndexSegment found = loadPartition(tryInfo, position);
                if (found.get() != nullptr)
                    return found;
            }
            KAVREL_ASSERT(tryInfo->partition != nullptr, "tryInfo -> partition != 0");
            if (tryInfo->partition->partitionPack().indexSID() == indexSID())
            {
                if (position < tryInfo->indexStartPosition)
                {
                    if (index == 0 || index == low)
                        return SharedIndexSegment();
                    high = index - 1;
                    break;
                }
                // Holds as long as the segments of one partition leave no gap: a position inside
                // the range is found in the cache or right after loading.
                KAVREL_ASSERT(position >= segmentEnd(tryInfo->indexStartPosition, tryInfo->indexDuration),
                              "position >= tryInfo -> indexStartPosition + tryInfo -> indexDuration");
                if (index + 1 == impl_->partitionVector_.size() || index == high)
                    return SharedIndexSegment();
                low = index + 1;
                break;
            }
            // A partition with another index SID does not tell which way to go, so the search
            // steps up to high and then back down. From record 3 with high 5 and no index in 3 to
            // 5, it visits 4 and 5, then returns through 4 and 3 to 2, lowering high each time.
            if (index < high)
            {
                if (index == low)
                    low = index + 1;
                ++index;
            }
            else
            {
                if (index <= low)
                    return SharedIndexSegment();
                if (index == high)
                    high = index - 1;
                --index;
            }
        }
    }
}

SharedIndexSegment IndexTablePositionEstimateProvider::lookForSegment(long long editUnit)
{
    // Negative positions must stop here, as converge converts the position to unsigned and would
    // predict from a huge number.
    if (impl_->wholeIndexInFooter_ || editUnit < 0)
        return SharedIndexSegment();
    return converge(editUnit, 0, impl_->partitionVector_.size() - 1);
}

} // namespace MXFIO
} // namespace Kavrel
