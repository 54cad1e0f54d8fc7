/*
 * Builds index table segments while a container is written and hands them out partition by
 * partition. The strategies, SIDs and the content package layout are set first; the first call
 * that needs them resolves the automatic segment type and begins a segment. After that,
 * currentContentInfo reports progress, writeIndexEntry appends to the newest segment, and
 * updateIndex closes it and begins another. rawIndexByteCount and writeIndexSegments then pick the
 * segments due for a partition, following the strategy for the last or for earlier partitions. A
 * constant index keeps one single segment without entries; a variable index grows by entries, and
 * its empty segments are passed over.
 */
#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>

#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>

#include "Exceptions/Raise.h"

#include <memory>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

using MXFIO::IndexTableGeneration;
using MXFIO::IndexTableSegmentType;

typedef IndexSegmentInfo::IndexEntryData ElementData;

// A frame-wrapped element's key and BER length when the layout gives none:
// the engine's own generator is configured before the engine knows its fill
// size, and a fill item after a CBE element would otherwise be placed inside
// the element.
unsigned int const DEFAULT_ELEMENT_KL_LENGTH = 16 + 4;

} // namespace

class DefaultIndexTableGenerator::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Iterators into the segment list are kept across calls, so code that erases segments must not
    // remove the one lastWritten_ refers to.
    typedef SegmentList::iterator Iterator;

    explicit Impl(DefaultIndexTableGenerator* owner)
        : bodySID_(0u),
          indexSID_(0u),
          notLast_(MXFIO::INDEX_TABLE_GENERATION_NONE),
          last_(MXFIO::INDEX_TABLE_GENERATION_NONE),
          lastWritten_(segments_.end()),
          anySerialized_(false),
          constantIndex_(false),
          segmentType_(MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS),
          curContentPackagesCount_(0),
          sliceAndPositionInformation_(false),
          resolved_(false),
          owner_(owner),
          wrappingContext_(nullptr),
          openEntries_(0)
    {
    }

    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    // With neither strategy asking for an index no segment is ever begun, so the code that reaches
    // for the newest segment has to check this first.
    bool noStrategy() const { return notLast_ == 0 && last_ == 0; }

    IndexTableGeneration strategyFor(bool last) const { return last ? last_ : notLast_; }

    // A constant index locates edit unit n at n times its byte count and has
    // no entries; an element whose size varies leaves it no byte count, and
    // the segment would send every edit unit to the start of the container,
    // unless the engine pads every frame-wrapped content package to one size.
    void requireConstantSizeFor(MXFIO::IndexTableSegmentType type, IndexTableGeneration notLast,
                                IndexTableGeneration last) const
    {
        // Called from indexStrategies and again from resolve. The first call can judge nothing
        // while the layout is missing, so the second catches a layout that was given later.
        if (!indexSegmentInfo_ || type >= MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE ||
            (notLast == MXFIO::INDEX_TABLE_GENERATION_NONE && last == MXFIO::INDEX_TABLE_GENERATION_NONE))
            return;
        IndexSegmentInfo const& info = *indexSegmentInfo_;
        // Padding makes up for varying elements only in frame wrapping, so a clip goes through the
        // element check even when a padded size is set.
        if (info.paddedSize() != 0 && info.wrapKind() != IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP)
            return;
        for (unsigned int i = 0; i < info.indexEntryDataCount(); ++i)
            KAVREL_ENFORCE(info.indexEntryData(i)->entryByteCount != 0, Exceptions::InvalidValue,
                           "entryByteCount != 0",
                           "A CBE index type was asked for a container with an element whose size varies, which "
                           "only a VBE index can locate: ask for INDEX_TABLE_SEGMENT_TYPE_VBE or "
                           "INDEX_TABLE_SEGMENT_TYPE_AUTO.");
    }

    // Resolution happens once; a first segment is begun with it.
    void resolve()
    {
        if (resolved_)
            return;
        // Has to precede the choice below, while the type is still the one the caller asked for.
        requireConstantSizeFor(segmentType_, notLast_, last_);
        if (indexSegmentInfo_)
        {
            IndexSegmentInfo const& info = *indexSegmentInfo_;
            unsigned int const n = info.indexEntryDataCount();
            bool cbe = true;
            // One element without a byte count is enough to make the whole content package
            // variable.
            for (unsigned int i = 0; i < n; ++i)
                if (info.indexEntryData(i)->entryByteCount == 0)
                    cbe = false;
            if (segmentType_ == MXFIO::INDEX_TABLE_SEGMENT_TYPE_AUTO ||
                segmentType_ == MXFIO::INDEX_TABLE_SEGMENT_TYPE_AUTO_FILL)
            {
                bool const fill = segmentType_ == MXFIO::INDEX_TABLE_SEGMENT_TYPE_AUTO_FILL;
                // Elements of 1000 and 200 bytes give CBE; if the second has no byte count, the
                // result is VBE. The asked-for fill variant is kept in both cases.
                if (cbe)
                    segmentType_ = fill ? MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_FILL : MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE;
                else
                    segmentType_ = fill ? MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL : MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
                // Position-table values live in index entries, which only a
                // variable index has.
                if (info.extendedTable())
                {
                    if (segmentType_ == MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE)
                        segmentType_ = MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
                    else if (segmentType_ == MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_FILL)
                        segmentType_ = MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL;
                }
                else if (n == 1 && cbe)
                    segmentType_ = MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS;
            }
            // Relies on the order of the enumerators: the constant types come before
            // INDEX_TABLE_SEGMENT_TYPE_VBE, the variable ones from there on.
            constantIndex_ = segmentType_ < MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
        }
        resolved_ = true;
        startSegment();
    }

    // Closes the newest segment, if there is one, and begins the next at the current content
    // package count. The order matters: the old duration is set first, the new segment is filled,
    // and only then are segments dropped that are no longer needed.
    void startSegment()
    {
        if (noStrategy())
            return;
        // A constant index has exactly one segment, whose duration stays 0.
        if (constantIndex_ && !segments_.empty())
            return;
        if (!segments_.empty())
        {
            IndexTables::IndexTableSegment& current = *segments_.back();
            unsigned long long const start =
                static_cast<unsigned long long>(current.indexStartPosition().value());
            // The reported content package count may therefore never fall below the start of the
            // open segment.
            KAVREL_ASSERT(curContentPackagesCount_ >= start, "curContentPackagesCount_ >= start");
            // A segment begun at 100 and closed at a count of 250 gets duration 150, and its
            // successor starts at 250, so that the two join without a gap.
            current.indexDuration(Types::Length(static_cast<long long>(curContentPackagesCount_ - start)));
        }
        KAVREL_ENFORCE(indexSegmentInfo_ != nullptr, Exceptions::InvalidState, "indexSegmentInfo_.get () != 0",
                       "DefaultIndexTableGenerator has no content package layout: setupIndexSegments was not called.");

        SegmentPtr segment(new IndexTables::IndexTableSegment(4));
        if (indexSegmentInfo_->wrapKind() == IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP)
            fillClipSegment(*segment);
        else
            fillFrameSegment(*segment);

        // A segment that received no entries indexes nothing, so the new one takes its place
        // instead of following it.
        if (!constantIndex_ && !segments_.empty() && segments_.back()->indexEntryCount() == 0)
        {
            Iterator const empty = std::prev(segments_.end());
            // Only segments with entries are ever written, so this is never
            // the last written one; the check keeps the iterator valid anyway.
            if (empty != lastWritten_)
                segments_.erase(empty);
        }
        // When both strategies ask only for new segments, the ones before the last written will
        // not be asked for again and can go. The last written one stays, because firstToConsider
        // steps on from it. With any other strategy the old segments may be needed again and are
        // kept.
        if (notLast_ == MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS &&
            last_ == MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS && anySerialized_ && lastWritten_ != segments_.end())
            segments_.erase(segments_.begin(), lastWritten_);
        segments_.push_back(segment);
        // Reaches a constant segment at once. A new variable segment has no entries yet and is
        // skipped, so it gets its flags in a later call, such as the one in count.
        applyWrappingContext();
    }

    // Copies the SIDs as they are now; a SID changed later affects only segments begun after that.
    // The duration stays 0 until the next segment begins, and the byte count is overwritten only
    // for a constant index.
    void fillCommonItems(IndexTables::IndexTableSegment& segment) const
    {
        segment.bodySID(bodySID_);
        segment.indexSID(indexSID_);
        segment.indexEditRate(Types::Rational(indexSegmentInfo_->indexRate()));
        segment.indexStartPosition(Types::Position(static_cast<long long>(curContentPackagesCount_)));
        segment.indexDuration(Types::Length(0LL));
        segment.editUnitByteCount(Types::UInt32(0u));
    }

    // One delta entry per element (and per indexed fill item), walking the
    // content package with the slice, delta and position-table counters.
    void fillFrameSegment(IndexTables::IndexTableSegment& segment)
    {
        IndexSegmentInfo const& info = *indexSegmentInfo_;
        unsigned int const n = info.indexEntryDataCount();
        if (n == 0)
            return;
        fillCommonItems(segment);

        int const type = segmentType_;
        bool const indexedFill =
            type == MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_FILL || type == MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL;
        bool const variable = type >= MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
        unsigned int const klLength = info.klLength() != 0 ? info.klLength() : DEFAULT_ELEMENT_KL_LENGTH;

        // A slice is a run of elements whose offsets are known in advance, and delta is the offset
        // within it. With elements of 1000 bytes, variable size and 200 bytes inside one item, the
        // entries are slice 0 delta 0, slice 0 delta 1000 and slice 1 delta 0.
        unsigned char slice = 0;
        unsigned int delta = 0;
        unsigned char posTables = 0;
        unsigned int itemBytes = 0;
        unsigned int editUnitBytes = 0;
        bool allFixed = true;
        for (unsigned int i = 0; i < n; ++i)
        {
            ElementData const& e = *info.indexEntryData(i);
            unsigned int const size = e.entryByteCount;
            if (size == 0)
                allFixed = false;

            // -1 marks an element subject to temporal reordering and wins over a time window.
            // Otherwise a time-window element gets a position table number counted from 1, and 0
            // means neither applies.
            signed char const posTableIndex =
                e.temporalDependencies ? -1 : (e.timeWindow ? static_cast<signed char>(posTables + 1) : 0);
            if (type != MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS)
            {
                addDelta(segment, posTableIndex, slice, delta);
                // Overwritten for each element, so the segment ends up with the number of the last
                // slice that has an entry.
                segment.sliceCount(Types::UInt8(slice));
                if (posTableIndex > 0 && variable)
                    segment.posTableCount(Types::UInt8(static_cast<unsigned char>(posTables + 1)));
            }

            unsigned int x = size;
            if (indexedFill && e.padAfter)
            {
                // A constant element's fill has a fixed offset: at delta 0, with an edit unit of
                // 1000 bytes and the default key and length size of 20, it starts at 1020. The
                // slice goes on, and x keeps the element's size.
                if (e.cbe)
                    addDelta(segment, 0, slice, delta + e.boundedEditUnitSize + klLength);
                else
                {
                    // The fill after a variable element starts where the
                    // element ends: a slice of its own.
                    ++slice;
                    addDelta(segment, 0, slice, 0);
                    segment.sliceCount(Types::UInt8(slice));
                    // The fill itself varies in size too. As the element has no byte count, the
                    // check further down opens yet another slice: the element is in slice 0, its
                    // fill in slice 1 and the next element in slice 2.
                    delta = 0;
                    x = 0;
                }
            }

            itemBytes += x;
            if (e.lastOfItem)
            {
                // Adds the padding that fills up the item, so the next item starts at the right
                // offset. With elements of 1000 and 200 bytes in an item of 1536, itemBytes is
                // 1200, the last element counts 200 + 336 = 536, and delta arrives at 1536.
                x += (e.itemSize != 0 ? e.itemSize : info.paddedSize()) - itemBytes;
                itemBytes = 0;
            }
            delta += x;

            // Nothing after a variable element has a predictable offset, so a new slice begins
            // there. An element with a time window ends its slice as well, even if its size is
            // constant.
            if (size == 0 || e.timeWindow)
            {
                ++slice;
                delta = 0;
                if (variable)
                {
                    // Raised only after the element's own entry was made, so that the next
                    // time-window element gets the following table number.
                    if (posTableIndex > 0)
                        ++posTables;
                    sliceAndPositionInformation_ = true;
                }
            }
            else if (variable)
                sliceAndPositionInformation_ = true;
            editUnitBytes += x;
        }
        // A variable index locates its edit units by its entries; a segment
        // with entries and a byte count says two things at once, and readers
        // refuse it even when every element happens to have the same size.
        if (variable)
            return;
        // Elements of 1000 and 200 bytes without padding give 1200, which puts edit unit 3 at byte
        // 3600 of the essence.
        if (allFixed)
            segment.editUnitByteCount(Types::UInt32(editUnitBytes));
        // Comes second on purpose: when the engine pads each content package, the padded size is
        // the true distance between edit units and replaces the sum.
        if (info.paddedSize() != 0)
            segment.editUnitByteCount(Types::UInt32(info.paddedSize()));
    }

    void fillClipSegment(IndexTables::IndexTableSegment& segment)
    {
        IndexSegmentInfo const& info = *indexSegmentInfo_;
        unsigned int const n = info.indexEntryDataCount();
        // The elements of several clips lie one after another and not interleaved per edit unit,
        // so one set of delta entries can't describe them.
        if (n > 1)
            KAVREL_THROW(Exceptions::NotImplemented,
                         "Cannot generate IndexTables for more then one Clip wrapped element. Please use OP1b or "
                         "higher or discard indexTables.");
        if (n == 0)
            return;
        fillCommonItems(segment);

        ElementData const& e = *info.indexEntryData(0);
        // Only when the type was resolved before the layout was given.
        if (segmentType_ == MXFIO::INDEX_TABLE_SEGMENT_TYPE_AUTO)
        {
            segmentType_ = e.entryByteCount != 0 ? MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS
                                                 : MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
            constantIndex_ = segmentType_ < MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
        }
        int const type = segmentType_;
        signed char const posTableIndex = e.temporalDependencies ? -1 : (e.timeWindow ? 1 : 0);
        if (type != MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS)
        {
            // With a single element the edit unit starts at that element, hence slice 0 and delta
            // 0.
            addDelta(segment, posTableIndex, 0, 0);
            segment.sliceCount(Types::UInt8(0));
            if (posTableIndex > 0 && type >= MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE)
                segment.posTableCount(Types::UInt8(1));
        }
        if (type >= MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE)
            sliceAndPositionInformation_ = true;
        // As for frame wrapping: entries and a byte count never together.
        else if (e.entryByteCount != 0)
            segment.editUnitByteCount(Types::UInt32(e.entryByteCount));
    }

    static void addDelta(IndexTables::IndexTableSegment& segment, signed char posTableIndex, unsigned char slice,
                         unsigned int delta)
    {
        segment.addDeltaEntry(segment.deltaEntryCount(), IndexTables::DeltaEntry(posTableIndex, slice, delta));
    }

    // A segment without index entries is neither written nor flagged, unless
    // it is the one segment of a constant index.
    bool carriesIndex(IndexTables::IndexTableSegment const& segment) const
    {
        return constantIndex_ || segment.indexEntryCount() != 0;
    }

    // Goes through all segments each time, because a value may become known only after a segment
    // was begun. write doesn't call this, so a segment is written with the flags set by the latest
    // startSegment, count or setWrappingContext.
    void applyWrappingContext()
    {
        if (!wrappingContext_)
            return;
        OPBuilders::WrappingContext const& context = *wrappingContext_;
        for (SegmentPtr const& segment : segments_)
        {
            if (!carriesIndex(*segment))
                continue;
            // A flag is set only if the context both wants it and knows its value; otherwise the
            // segment's own state is left alone.
            if (context.singleIndexLocation.use && context.singleIndexLocation.known)
                segment->singleIndexLocation(Types::Boolean(context.singleIndexLocation.value));
            if (context.singleEssenceLocation.use && context.singleEssenceLocation.known)
                segment->singleEssenceLocation(Types::Boolean(context.singleEssenceLocation.value));
            if (context.forwardIndexDirection.use && context.forwardIndexDirection.known)
                segment->forwardIndexDirection(Types::Boolean(context.forwardIndexDirection.value));
        }
    }

    // The first segment a partition of strategy g considers; asserts, when
    // asked to, that strategy NEW_SEGMENTS finds one after the last written.
    Iterator firstToConsider(IndexTableGeneration g, bool enforce)
    {
        // The single segment is offered again even after it was written, which is how the last
        // partition can repeat it.
        if (constantIndex_)
            return segments_.begin();
        // The test against the end matters when anySerialized_ was set from outside and nothing
        // has been written here: there is then no segment to step on from, and the list is taken
        // from its beginning.
        if (g == MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS && anySerialized_ && lastWritten_ != segments_.end())
        {
            Iterator next = std::next(lastWritten_);
            if (enforce)
                KAVREL_ASSERT(next != segments_.end(), "temp != segments_.end ()");
            return next;
        }
        return segments_.begin();
    }

    // The first segment that holds one of the open entries (the end when
    // none is open): it and every later one wait for the group to close.
    Iterator firstHeldBack(bool last)
    {
        // The last partition holds nothing back, since no later one could take what is left.
        if (last || openEntries_ == 0 || constantIndex_)
            return segments_.end();
        unsigned long long remaining = openEntries_;
        Iterator it = segments_.end();
        // Walks backwards, taking each segment's entries off the open ones. With segments of 100
        // and 3 entries and 5 open, the newest covers 3 and the remaining 2 lie in the older one,
        // so both wait. With 30 entries in the newest, only that one waits.
        while (it != segments_.begin())
        {
            --it;
            unsigned int const entries = (*it)->indexEntryCount();
            if (entries >= remaining)
                return it;
            remaining -= entries;
        }
        // More entries are open than the segments hold, so none of them may be written yet.
        return segments_.begin();
    }

    // Uses the same start, end and carriesIndex test as write, so that the size announced for a
    // partition fits the segments written into it. No entry should be added between the two calls.
    unsigned long long count(bool last)
    {
        resolve();
        // Flags learned since the segments were begun have to be in place before they are
        // measured, as an added item can change the serialized size.
        applyWrappingContext();
        IndexTableGeneration const g = strategyFor(last);
        if (noStrategy() || g == MXFIO::INDEX_TABLE_GENERATION_NONE)
            return 0;
        // The single constant segment goes into the first partition that
        // carries index, and into the last one again.
        if (!last && constantIndex_ && anySerialized_)
            return 0;
        Iterator const end = firstHeldBack(last);
        unsigned long long total = 0;
        for (Iterator it = firstToConsider(g, true); it != end && it != segments_.end(); ++it)
            if (carriesIndex(**it))
                total += (*it)->serializedSize();
        return total & 0xFFFFFFFFULL;
    }

    void write(bool last, DataIO::DataSink& sink)
    {
        resolve();
        IndexTableGeneration const g = strategyFor(last);
        if (noStrategy() || g == MXFIO::INDEX_TABLE_GENERATION_NONE)
            return;
        Iterator const end = firstHeldBack(last);
        for (Iterator it = firstToConsider(g, true); it != end && it != segments_.end(); ++it)
        {
            if (!carriesIndex(**it))
                continue;
            owner_->writeIndexSegment(**it, sink);
            anySerialized_ = true;
            // Moved on with each segment, so it ends at the last one actually written; segments
            // skipped for lack of entries don't count.
            lastWritten_ = it;
        }
    }

    void addEntry(IndexTables::IndexEntry const& entry)
    {
        resolve();
        // A constant index computes positions from the byte count, so its entries are dropped
        // without an error.
        if (constantIndex_)
            return;
        // Checked before adding: the entry that takes a segment over the limit still belongs to
        // it, and the next one opens a new segment. The content package count must be up to date
        // by then, as it ends the old segment and starts the new one.
        if (owner_->isCurrentFull())
            owner_->updateIndex();
        if (noStrategy())
            return;
        KAVREL_ASSERT(!segments_.empty(), "segment != 0");
        IndexTables::IndexTableSegment& segment = *segments_.back();
        segment.addIndexEntry(segment.indexEntryCount(), entry);
    }

    Types::UInt32 bodySID_;
    Types::UInt32 indexSID_;
    IndexTableGeneration notLast_;
    IndexTableGeneration last_;
    SegmentList segments_;
    // Equals the end of the list until a segment has been written.
    Iterator lastWritten_;
    bool anySerialized_;
    bool constantIndex_;
    IndexTableSegmentType segmentType_;
    unsigned long long curContentPackagesCount_;
    std::unique_ptr<IndexSegmentInfo> indexSegmentInfo_;
    bool sliceAndPositionInformation_;
    bool resolved_;
    // Way back to the generator, through which the fullness check, the change of segment and the
    // writing of a segment are called.
    DefaultIndexTableGenerator* owner_;
    OPBuilders::WrappingContext* wrappingContext_;
    // How many of the newest entries belong to a group that is not closed yet.
    unsigned long long openEntries_;
};

DefaultIndexTableGenerator::DefaultIndexTableGenerator() : impl_(new Impl(this)) {}

DefaultIndexTableGenerator::~DefaultIndexTableGenerator() = default;

void DefaultIndexTableGenerator::updateIndex()
{
    // The first call resolves, which begins a first segment; the one begun
    // here then replaces it while it is still empty.
    impl_->resolve();
    impl_->startSegment();
}

unsigned long long DefaultIndexTableGenerator::rawIndexByteCount(bool last) const
{
    return impl_->count(last);
}

void DefaultIndexTableGenerator::writeIndexSegments(bool last, DataIO::DataSink& sink)
{
    impl_->write(last, sink);
}

void DefaultIndexTableGenerator::indexSID(unsigned int sid)
{
    // Has to be set before the first call that resolves, or the first segment carries the old
    // value; the same goes for bodySID.
    impl_->indexSID_ = Types::UInt32(sid);
}

void DefaultIndexTableGenerator::bodySID(unsigned int sid)
{
    impl_->bodySID_ = Types::UInt32(sid);
}

void DefaultIndexTableGenerator::indexStrategies(MXFIO::IndexTableGeneration notLast,
                                                 MXFIO::IndexTableGeneration last,
                                                 MXFIO::IndexTableSegmentType type)
{
    // Checked before anything is stored, so a refused type leaves the earlier settings untouched.
    impl_->requireConstantSizeFor(type, notLast, last);
    impl_->notLast_ = notLast;
    impl_->last_ = last;
    impl_->segmentType_ = type;
}

MXFIO::IndexTableSegmentType DefaultIndexTableGenerator::indexSegmentType() const
{
    // Resolves first, so the caller gets the concrete type chosen for the layout and not the
    // automatic one.
    impl_->resolve();
    return impl_->segmentType_;
}

bool DefaultIndexTableGenerator::indexesAfterEndOfEssence() const
{
    impl_->resolve();
    if (impl_->last_ == MXFIO::INDEX_TABLE_GENERATION_NONE)
        return false;
    if (impl_->last_ == MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS ||
        impl_->last_ == MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS)
        return true;
    // Under the remaining strategies only a variable index is placed after the essence.
    return !impl_->constantIndex_;
}

void DefaultIndexTableGenerator::setWrappingContext(OPBuilders::WrappingContext* context)
{
    // The context is kept by pointer and not owned, so it has to stay alive as long as it is set
    // here; null detaches it and leaves flags already set in the segments.
    impl_->wrappingContext_ = context;
    impl_->applyWrappingContext();
}

void DefaultIndexTableGenerator::setupIndexSegments(IndexSegmentInfo const& info)
{
    // The layout can be given only once, since segments may already have been built from it.
    KAVREL_ENFORCE(impl_->indexSegmentInfo_ == nullptr, Exceptions::InvalidState, "indexSegmentInfo_.get () == 0",
                   "DefaultIndexTableGenerator was already configured.");
    impl_->indexSegmentInfo_.reset(new IndexSegmentInfo(info));
}

void DefaultIndexTableGenerator::currentContentInfo(unsigned long long contentPackages, unsigned long long)
{
    // Must run before the count changes: the first segment begins at the count found here. If the
    // first report is 1, the segment still starts at 0 and so covers the first content package.
    impl_->resolve();
    impl_->curContentPackagesCount_ = contentPackages;
}

unsigned char DefaultIndexTableGenerator::posTableCount() const
{
    impl_->resolve();
    // Stays 0 for a constant index, which has delta entries but no index entries to hold slice
    // offsets or position table values.
    if (!impl_->sliceAndPositionInformation_ || impl_->segments_.empty())
        return 0;
    Types::UInt8 const* count = impl_->segments_.back()->posTableCount();
    return count ? count->value() : 0;
}

unsigned char DefaultIndexTableGenerator::sliceCount() const
{
    impl_->resolve();
    if (!impl_->sliceAndPositionInformation_ || impl_->segments_.empty())
        return 0;
    Types::UInt8 const* count = impl_->segments_.back()->sliceCount();
    return count ? count->value() : 0;
}

void DefaultIndexTableGenerator::writeIndexEntry(IndexTables::IndexEntry const& entry)
{
    impl_->addEntry(entry);
}

bool DefaultIndexTableGenerator::isCurrentFull() const
{
    // The segment's size is kept as it grows; asking costs nothing per entry.
    return !impl_->segments_.empty() && impl_->segments_.back()->serializedSize() > MAXIMUM_SEGMENT_SIZE;
}

void DefaultIndexTableGenerator::setAnySerialized(bool anySerialized)
{
    // Clearing the flag makes firstToConsider start from the first segment again and lets a
    // constant segment be counted once more for an earlier partition; lastWritten_ is not touched.
    impl_->anySerialized_ = anySerialized;
}

void DefaultIndexTableGenerator::writeIndexSegment(IndexTables::IndexTableSegment& segment, DataIO::DataSink& sink)
{
    segment.serialize(sink);
}

bool DefaultIndexTableGenerator::noIndex() const
{
    // Answers for the partitions before the last one; the strategy for the last is not consulted.
    return impl_->notLast_ == MXFIO::INDEX_TABLE_GENERATION_NONE;
}

DefaultIndexTableGenerator::SegmentList::size_type DefaultIndexTableGenerator::sizeOfSegmentList() const
{
    return impl_->segments_.size();
}

DefaultIndexTableGenerator::SegmentIterator DefaultIndexTableGenerator::beginOfSegmentList() const
{
    return impl_->segments_.begin();
}

DefaultIndexTableGenerator::SegmentIterator DefaultIndexTableGenerator::endOfSegmentList() const
{
    return impl_->segments_.end();
}

DefaultIndexTableGenerator::SegmentIterator DefaultIndexTableGenerator::nextOfSegmentList(bool last) const
{
    MXFIO::IndexTableGeneration const g = impl_->strategyFor(last);
    if (g == MXFIO::INDEX_TABLE_GENERATION_NONE)
        return impl_->segments_.end();
    // Having no new segment is a normal answer for a caller that only looks, so the assertion is
    // off and the end of the list is returned.
    return impl_->firstToConsider(g, false);
}

void DefaultIndexTableGenerator::openIndexEntries(unsigned long long count)
{
    // Replaces the former number and doesn't add to it; 0 releases every segment for writing.
    impl_->openEntries_ = count;
}

} // namespace GenericContainer
} // namespace Kavrel
