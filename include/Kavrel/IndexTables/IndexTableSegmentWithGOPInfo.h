#ifndef KAVREL_INDEXTABLES_INDEXTABLESEGMENTWITHGOPINFO_H
#define KAVREL_INDEXTABLES_INDEXTABLESEGMENTWITHGOPINFO_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/GOPInfo.h>
#include <Kavrel/IndexTables/GOPStructuralInfo.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <map>

namespace Kavrel
{
namespace KLV
{
class Packet;
}

namespace IndexTables
{

class IndexTableSegmentListener;

/// An index table segment read from a file that also knows the GOP structure
/// of its index entries: for each entry its GOP, its position there in stored
/// order and where its edit unit is displayed; for each GOP its length and
/// whether it is closed.
///
/// GOPs are numbered from 0 in stored order; entries before the first GOP
/// start (which continue a GOP of the previous segment) form GOP 0. Records
/// that the segment cannot complete alone are completed, on demand, from the
/// neighbouring segments. The records are mutable state: the completing
/// operations are const and also write into the neighbours they are given, so
/// the segments of one index are completed from one thread at a time.
class KAVREL_API IndexTableSegmentWithGOPInfo : public IndexTableSegment
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// GOP number to length and closedness, ordered by number.
    typedef std::map<int, GOPStructuralInfo> GOPIndex2SizeMap;

    /// Reads the segment and derives the GOP structure of its index entries.
    IndexTableSegmentWithGOPInfo(KLV::Packet& packet, IndexTableSegmentListener* listener);
    ~IndexTableSegmentWithGOPInfo() override;
    IndexTableSegmentWithGOPInfo(IndexTableSegmentWithGOPInfo const&) = delete;
    IndexTableSegmentWithGOPInfo& operator=(IndexTableSegmentWithGOPInfo const&) = delete;

    /// The record of the entry at index; Exceptions::IndexOutOfBounds when
    /// index is not below the number of records.
    Templates::SharedPtr<GOPInfo const> gopInfo(unsigned int index) const;

    GOPIndex2SizeMap const& gopIndex2SizeMap() const;

    /// Completes records across the boundaries with the segment before and
    /// the segment after (either may be null). A neighbour without an index
    /// entry array, or whose number of entries differs from its duration, is
    /// passed over. Exceptions::InvalidIndexSegment for a neighbour that does
    /// not adjoin this segment; Exceptions::NotImplemented when the earlier
    /// segment of a pair holds no GOP start whose positions are known.
    void updateMissingInfo(IndexTableSegmentWithGOPInfo const* previous,
                           IndexTableSegmentWithGOPInfo const* next) const;

    /// Fallback for one entry when no neighbour is at hand: places the
    /// display position of the entry's edit unit at reference's duration,
    /// just past the last entry of the segment (reference is usually the
    /// segment itself).
    void updateMissingIndex(unsigned int index, IndexTableSegmentWithGOPInfo const* reference) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
