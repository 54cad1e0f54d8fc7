#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLECOMPLETECACHE_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLECOMPLETECACHE_H

#include <Kavrel/MXFIO/Seeking/IndexTableProvider.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace MXFIO
{

/// Every index table segment of one essence container (one IndexSID and
/// BodySID) read so far, ordered by IndexStartPosition; segments of equal
/// start stay in the order they came. Nothing is ever removed.
///
/// Shares the segments it keeps. A lookup costs O(log n) in the segments
/// kept: the first lookup after new segments arrived rebuilds the search
/// tree once. One thread at a time.
class KAVREL_API IndexTableCompleteCache : public IndexTableCache
{
    KAVREL_ALLOCATION_OPERATORS
public:
    IndexTableCompleteCache(unsigned int indexSID, unsigned int bodySID);
    ~IndexTableCompleteCache() override;
    IndexTableCompleteCache(IndexTableCompleteCache const&) = delete;
    IndexTableCompleteCache& operator=(IndexTableCompleteCache const&) = delete;

    /// Walking back from the last segment starting at or before editUnit:
    /// the first that covers it or has a duration of 0 or less (which
    /// covers whatever reaches it). Null when none does, and when every
    /// segment starts after editUnit.
    SharedIndexSegment indexSegment(long long editUnit) override;
    /// The last segment of greatest start, or null.
    SharedIndexSegment lastAvailableSegment() override;
    /// Keeps segment unless one of the same start and duration is kept
    /// already. Exceptions::InvalidID for a segment of another BodySID or
    /// IndexSID; the cache is then unchanged.
    void cache(SharedIndexSegment segment) override;

    /// Number of segments kept.
    unsigned long long size() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
