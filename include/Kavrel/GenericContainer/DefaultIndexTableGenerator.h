#ifndef KAVREL_GENERICCONTAINER_DEFAULTINDEXTABLEGENERATOR_H
#define KAVREL_GENERICCONTAINER_DEFAULTINDEXTABLEGENERATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/GenericContainerIndexTableGenerator.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <list>

namespace Kavrel
{
namespace GenericContainer
{

/// The index table generator every wrapping engine makes for itself. It keeps
/// the container's index table segments in memory, oldest first: a segment
/// begins at every partition (updateIndex) and whenever the one under way has
/// grown past 64512 bytes. Each carries the delta entries of the content
/// package layout and, for a variable-size container, one index entry per
/// content package; a constant-size container has a single segment with an
/// edit unit byte count and no index entries.
///
/// Owns its segments and a copy of the layout; borrows the wrapping context.
/// The segment type given with the strategies is resolved once, at the first
/// use (AUTO and AUTO_FILL from the layout). With both strategies
/// INDEX_TABLE_GENERATION_NEW_SEGMENTS the segments written before the last
/// written one are dropped, so memory stays bounded; with ALL_SEGMENTS for
/// either partition kind every segment is kept.
///
/// Index entries whose temporal offsets an index entry builder may still
/// rewrite (openIndexEntries) hold back the segments they lie in from every
/// partition but the last, so that what reaches the file is final; the
/// builder releases them when their group closes and at the end of the
/// essence (IndexEntryBuilder::endOfEssence), which the wrapping engine must
/// signal for an index written before the footer to be whole.
///
/// Exceptions::InvalidState for a second setupIndexSegments and for a
/// segment to start without a layout; Exceptions::NotImplemented for a
/// clip-wrapped layout of more than one element; Exceptions::InvalidValue
/// from indexStrategies, or from the first use when the layout comes later,
/// for a CBE type (CBE_NO_DELTAS, CBE, CBE_FILL) given for a layout with an
/// element whose size varies while either strategy writes index. Not copyable; used from one
/// thread.
class KAVREL_API DefaultIndexTableGenerator : public GenericContainerIndexTableGenerator
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::SharedPtr<IndexTables::IndexTableSegment, Templates::LockedCounter> SegmentPtr;
    typedef std::list<SegmentPtr> SegmentList;
    typedef SegmentList::const_iterator SegmentIterator;

    /// The serialized size past which a segment is closed and the next begun.
    enum { MAXIMUM_SEGMENT_SIZE = 64512 };

    DefaultIndexTableGenerator();
    ~DefaultIndexTableGenerator() override;
    DefaultIndexTableGenerator(DefaultIndexTableGenerator const&) = delete;
    DefaultIndexTableGenerator& operator=(DefaultIndexTableGenerator const&) = delete;

    /// Closes the segment under way at the content package count last reported
    /// and begins the next; nothing for a constant index that has its segment,
    /// or when both strategies are NONE. Exceptions::Assertion when the count
    /// is below the segment's start.
    void updateIndex() override;
    /// The segments due for such a partition, after the wrapping-context
    /// flags are applied: the sum of their sizes (low 32 bits), 0 for none.
    /// A constant index counts in the first partition that carries index and
    /// in the last partition.
    unsigned long long rawIndexByteCount(bool last) const override;
    /// Writes the segments rawIndexByteCount(last) counts, each through
    /// writeIndexSegment. Exceptions::Assertion for NEW_SEGMENTS when nothing
    /// follows the last written segment.
    void writeIndexSegments(bool last, DataIO::DataSink& sink) override;
    void indexSID(unsigned int sid) override;
    void bodySID(unsigned int sid) override;
    void indexStrategies(MXFIO::IndexTableGeneration notLast, MXFIO::IndexTableGeneration last,
                         MXFIO::IndexTableSegmentType type) override;
    MXFIO::IndexTableSegmentType indexSegmentType() const override;
    /// False for a last-partition strategy NONE, true for NEW_SEGMENTS and
    /// ALL_SEGMENTS; for a larger value true only for a variable index.
    bool indexesAfterEndOfEssence() const override;
    /// SingleIndexLocation, SingleEssenceLocation and ForwardIndexDirection
    /// of every segment follow the context's flags that are used and known.
    void setWrappingContext(OPBuilders::WrappingContext* context) override;

    /// Keeps a copy of the layout. Exceptions::InvalidState for a second call.
    void setupIndexSegments(IndexSegmentInfo const& info) override;
    /// bytes is not used.
    void currentContentInfo(unsigned long long contentPackages, unsigned long long bytes) override;
    unsigned char posTableCount() const override;
    unsigned char sliceCount() const override;
    /// Adds a copy of entry to the segment under way, first beginning a new one
    /// when isCurrentFull(); nothing for a constant index or when both
    /// strategies are NONE. The entry must carry the segment's slice and
    /// position-table counts (the segment's Exceptions::InvalidElement).
    /// Exceptions::Assertion without a segment.
    void writeIndexEntry(IndexTables::IndexEntry const& entry) override;

    /// The segment under way is larger than MAXIMUM_SEGMENT_SIZE.
    virtual bool isCurrentFull() const;
    virtual void setAnySerialized(bool anySerialized);
    /// Serializes one segment into sink.
    virtual void writeIndexSegment(IndexTables::IndexTableSegment& segment, DataIO::DataSink& sink);

    /// The strategy for partitions other than the last is NONE.
    bool noIndex() const;
    SegmentList::size_type sizeOfSegmentList() const;
    SegmentIterator beginOfSegmentList() const;
    SegmentIterator endOfSegmentList() const;
    /// The first segment writeIndexSegments(last, ...) would consider; the
    /// end for a strategy NONE or when nothing follows the last written one.
    SegmentIterator nextOfSegmentList(bool last) const;

    /// The newest count index entries stored may still have their temporal
    /// offsets rewritten; the segments holding them are not written into a
    /// partition other than the last until a later call lowers the count.
    void openIndexEntries(unsigned long long count);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
