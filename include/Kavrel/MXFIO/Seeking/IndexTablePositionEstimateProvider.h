#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLEPOSITIONESTIMATEPROVIDER_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLEPOSITIONESTIMATEPROVIDER_H

#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>
#include <Kavrel/Templates/Pimpl.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

class Reader2;

/// Finds the index partition of an edit unit through the random index pack:
/// guesses from the average number of edit units indexed per partition
/// which RIP entry holds it, loads that partition and narrows the guess.
/// Built from the first footer segments (their start and the span they
/// index); a footer indexing from edit unit 0 holds the whole index, and
/// misses are then null at once.
///
/// Borrows the reader and its partitions; owns one record per RIP entry
/// (plus one for the footer), each partition loaded at most once.
/// Exceptions::Assertion without a RIP or a footer partition, and when no
/// average can be made. One thread at a time.
class KAVREL_API IndexTablePositionEstimateProvider : public IndexTableProviderBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    struct PartitionInfo
    {
        Partition* partition;
        unsigned long long offset;
        long long indexStartPosition;
        long long indexDuration;
    };

    IndexTablePositionEstimateProvider(Templates::SharedPtr<IndexTableCache> cache, Reader2& reader,
                                       unsigned int indexSID, unsigned int bodySID,
                                       unsigned long long footerIndexStart, unsigned long long footerIndexDuration,
                                       Partition* footerPartition);
    ~IndexTablePositionEstimateProvider() override;

    /// Estimated edit units indexed per partition.
    unsigned long long averageIndexDuration() const;
    /// The records, in RIP order, the footer last.
    std::vector<std::unique_ptr<PartitionInfo>> const& partitionInfos() const;

    class Impl;

protected:
    /// Null for a negative edit unit. Exceptions::Assertion for a RIP offset
    /// with no partition behind it and for segments ending before they
    /// start; errors of the segments pass.
    SharedIndexSegment lookForSegment(long long editUnit) override;

private:
    void loadRIPInfo(Partition* footer, unsigned long long footerIndexStart, unsigned long long footerIndexDuration);
    void calculateAverage();
    SharedIndexSegment loadPartition(PartitionInfo* info, long long position);
    SharedIndexSegment converge(long long position, std::size_t low, std::size_t high);

    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
