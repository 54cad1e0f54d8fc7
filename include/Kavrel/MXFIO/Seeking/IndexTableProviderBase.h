#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLEPROVIDERBASE_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLEPROVIDERBASE_H

#include <Kavrel/MXFIO/Seeking/IndexTableProvider.h>
#include <Kavrel/Templates/Pimpl.h>

#include <vector>

namespace Kavrel
{
namespace IndexTables
{
class IndexTableSegment;
}

namespace MXFIO
{

class Partition;

/// False for null, for a segment with EditUnitByteCount 0 and for one with
/// neither a byte count nor index entries: such a segment locates nothing.
KAVREL_API bool isSegmentUseful(IndexTables::IndexTableSegment const* segment);

/// Reads the index table segments of partition (none when it is null or its
/// pack carries another IndexSID) and caches every useful one; returns them
/// in partition order. Moves the reader's source. An Exceptions::
/// InvalidFormat is raised again as a new one with the caught what() text;
/// any other library error ends the reading with what was gathered.
KAVREL_API std::vector<SharedIndexSegment> loadPartitionSegments(Partition const* partition, unsigned int indexSID,
                                                                 IndexTableCache& cache);

/// The common part of the providers: answers from the shared cache and
/// calls the strategy's own search only on a miss.
///
/// Shares the cache with the seeker. Exceptions::Assertion from every
/// operation when built without one.
class KAVREL_API IndexTableProviderBase : public IndexTableProvider
{
public:
    IndexTableProviderBase(Templates::SharedPtr<IndexTableCache> cache, unsigned int indexSID);
    ~IndexTableProviderBase() override;

    /// The cache's answer, else lookForSegment(editUnit).
    SharedIndexSegment indexSegment(long long editUnit) override;
    /// The cache's answer.
    SharedIndexSegment lastAvailableSegment() override;

protected:
    /// The strategy's search after a cache miss; null when it finds none.
    virtual SharedIndexSegment lookForSegment(long long editUnit) = 0;

    /// Reads and caches the segments of partition and returns the first,
    /// in partition order, covering editUnit or of duration below 1; null
    /// for a negative editUnit (the segments are cached all the same).
    SharedIndexSegment loadPartitionSegments(Partition const* partition, long long editUnit);

    IndexTableCache& cache() const;
    Templates::SharedPtr<IndexTableCache> const& sharedCache() const;
    unsigned int indexSID() const;

public:
    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
