#ifndef KAVREL_INDEXTABLES_INDEXTABLE_H
#define KAVREL_INDEXTABLES_INDEXTABLE_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <cstddef>
#include <map>
#include <memory>

namespace Kavrel
{
namespace IndexTables
{

/// The segments of one index (one IndexSID over one essence container),
/// ordered by the first edit unit each indexes. The table owns its segments.
class KAVREL_API IndexTable
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// IndexStartPosition to segment; segments of equal start keep the order
    /// in which they were added.
    typedef std::multimap<long long, IndexTableSegment const*> SegmentMap;
    typedef SegmentMap::const_iterator SegmentIterator;

    IndexTable(unsigned int indexSID, unsigned int bodySID);
    /// Deletes every segment held.
    virtual ~IndexTable();
    IndexTable(IndexTable const&) = delete;
    IndexTable& operator=(IndexTable const&) = delete;

    unsigned int indexSID() const;
    unsigned int bodySID() const;

    /// Number of segments held.
    std::size_t size() const;

    SegmentIterator segmentIteratorBegin() const;
    SegmentIterator segmentIteratorEnd() const;

    /// Takes the segment over. Its BodySID, and its IndexSID when it has one,
    /// must be the table's (Exceptions::InvalidID otherwise; the segment is
    /// then deleted and the table unchanged). Without addDuplicates a segment
    /// whose start and duration equal those of one held already is deleted
    /// instead of stored.
    void add(std::unique_ptr<IndexTableSegment> segment, bool addDuplicates);

    /// The segment that covers editUnit, or null. A segment of duration 0
    /// covers every edit unit from its start on; among segments of equal
    /// start the one added last is met first.
    IndexTableSegment const* find(long long editUnit) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
