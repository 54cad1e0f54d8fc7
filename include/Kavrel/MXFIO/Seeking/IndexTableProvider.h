#ifndef KAVREL_MXFIO_SEEKING_INDEXTABLEPROVIDER_H
#define KAVREL_MXFIO_SEEKING_INDEXTABLEPROVIDER_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MXFIO
{

/// An index table segment read from a file, shared between the cache that
/// keeps it and whoever asked for it; null means none.
typedef Templates::SharedPtr<IndexTables::IndexTableSegmentWithGOPInfo const> SharedIndexSegment;

/// Hands out the index table segments of one essence container by the edit
/// unit they cover. Segments handed out are immutable and may outlive the
/// provider.
class KAVREL_API IndexTableProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~IndexTableProvider() {}
    /// The segment covering editUnit, or null.
    virtual SharedIndexSegment indexSegment(long long editUnit) = 0;
    /// The segment with the greatest IndexStartPosition known so far, or null.
    virtual SharedIndexSegment lastAvailableSegment() = 0;
};

/// A provider that also takes the segments others read.
class KAVREL_API IndexTableCache : public IndexTableProvider
{
public:
    /// Keeps segment (null is ignored).
    virtual void cache(SharedIndexSegment segment) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
