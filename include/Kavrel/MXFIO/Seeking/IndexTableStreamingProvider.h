#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLESTREAMINGPROVIDER_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLESTREAMINGPROVIDER_H

#include <Kavrel/MXFIO/Seeking/IndexTableProviderBase.h>
#include <Kavrel/Templates/Pimpl.h>

#include <cstddef>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

class ContentStorageProfile;
class Reader2;

/// Finds the index table segments of a file that is still being written.
/// At most once per rescan interval it looks at the bytes added since its
/// last look (no more than the last-partition search range of them), finds
/// the last partition there and walks back through the index partitions of
/// its IndexSID to learn those it has not seen. A cache miss then predicts,
/// from the average edit units indexed per partition, which known index
/// partition holds the edit unit, reads it and corrects the guess.
///
/// Owns a Reader2 of its own over the given reader's source and dictionary
/// (the streaming partition provider borrows it, see streamingReader(), and
/// must not outlive this provider); shares the cache. Each partition's
/// segments are read at most once. A header partition holding a segment of
/// duration 0 or less for edit unit 0 indexes the whole file: the file is
/// never looked at again. Nor is it once the stream has ended: its final
/// size reached, or a closed complete footer followed by a random index
/// pack found and the size the same at the next look. A file that shrank
/// (rewritten) forgets what its scans learnt past its new end and is
/// searched again from there.
///
/// Exceptions::InvalidFormat from the constructor for a file without header
/// partition. A recursive mutex of
/// its own guards the scans and the partition records; the cache is not
/// under it.
class KAVREL_API IndexTableStreamingProvider : public IndexTableProviderBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    struct PartitionInfo
    {
        Partition* partition;
        bool loadedSegments;
        long long indexStartPosition;
        long long indexDuration;
    };

    /// profile may be null; it is asked at once (see setProfile) and not kept.
    IndexTableStreamingProvider(Templates::SharedPtr<IndexTableCache> cache, Reader2& reader, unsigned int indexSID,
                                ContentStorageProfile const* profile);
    ~IndexTableStreamingProvider() override;

    /// Takes the profile's rescan interval, then its last-partition search
    /// range, each only when the answer is KNOWLEDGESTATUS_ABSOLUTE.
    void setProfile(ContentStorageProfile const& profile);
    /// The provider's own reader.
    Reader2& streamingReader() const;

    /// Scans when due, reads the segments of the partition nearest the end
    /// of the file if not yet read, then the cached segment with the highest
    /// start.
    SharedIndexSegment lastAvailableSegment() override;

    /// Milliseconds between two scans; 5000 unless a profile said otherwise.
    unsigned int rescanInterval() const;
    /// Bytes before the end of the file searched for the last partition;
    /// 0x50000000 unless a profile said otherwise.
    unsigned long long lastPartitionSearchRange() const;
    /// The header's segments index the whole file.
    bool indexFromHeaderOnly() const;
    /// The stream has ended: no scan looks at the file again.
    bool streamEnded() const;
    /// The size of the file at the latest scan that found new bytes.
    unsigned long long lastSearchOffset() const;
    /// The last partition found by the latest scan, or null.
    Partition* lastFoundPartition() const;
    /// Edit units indexed per loaded partition, on average.
    unsigned long long averageEntriesPerIndexPartition() const;
    /// File offsets of the index partitions known, ascending.
    std::vector<unsigned long long> partitionOffsets() const;
    /// The record of the partition at that file offset, or null.
    PartitionInfo const* partitionInfo(unsigned long long offset) const;

    class Impl;

protected:
    /// Scans when due, then searches the known index partitions. Null when
    /// none is known or none holds the edit unit.
    SharedIndexSegment lookForSegment(long long editUnit) override;

private:
    void loadHeaderPartitionInformation();
    void searchForLastPartition();
    void consolidatePartitionOffsetVector(unsigned long long startOffset);
    SharedIndexSegment loadPartitionIndexes(PartitionInfo* partitionInfo, long long position);
    void adjustAverageEntriesPerIndexPartition(PartitionInfo* partitionInfo);
    SharedIndexSegment converge(long long position, std::size_t low, std::size_t high, int estimate);

    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
