#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>

#include <Kavrel/IndexTables/IndexEntry.h>

#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace IndexTables
{

class IndexTableSegmentWithGOPInfo::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() = default;
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    GOPInfo& record(std::size_t i) { return *gopInfoVector_[i]; }

    std::vector<Templates::SharedPtr<GOPInfo>> gopInfoVector_;
    GOPIndex2SizeMap gopIndex2SizeMap_;
    int firstGOPStart_ = -1;
};

namespace
{

// Largest position an 8-bit position field holds.
long long const maximumPosition = 127;

bool isGOPStart(IndexEntry const& entry)
{
    return !entry.forwardPrediction() && !entry.backwardPrediction();
}

// A position that the 8-bit field cannot hold stays unknown rather than
// wrapping into a position of another entry.
signed char toPosition(long long position)
{
    return position >= 0 && position <= maximumPosition ? static_cast<signed char>(position)
                                                         : static_cast<signed char>(-1);
}

bool hasAllEntries(IndexTableSegment const& segment)
{
    return segment.indexEntryArray() != nullptr &&
           static_cast<long long>(segment.indexEntryCount()) == segment.indexDuration().value();
}

// start + duration == nextStart, without the signed overflow that values from
// a file could cause: an overflowing sum adjoins nothing.
bool adjoins(IndexTableSegment const& earlier, IndexTableSegment const& later)
{
    long long end = 0;
    if (__builtin_add_overflow(earlier.indexStartPosition().value(), earlier.indexDuration().value(), &end))
        return false;
    return end == later.indexStartPosition().value();
}

} // namespace

IndexTableSegmentWithGOPInfo::IndexTableSegmentWithGOPInfo(KLV::Packet& packet,
                                                           IndexTableSegmentListener* listener)
    : IndexTableSegment(packet, listener), impl_(new Impl)
{
    if (indexEntryArray() == nullptr)
        return;

    unsigned int const n = indexEntryCount();
    Impl& gop = *impl_;
    gop.gopInfoVector_.reserve(n);
    for (unsigned int i = 0; i < n; ++i)
        gop.gopInfoVector_.push_back(Templates::SharedPtr<GOPInfo>(new GOPInfo));

    long long gopStart = -1;
    int current = 0;
    bool closed = true;
    for (unsigned int i = 0; i < n; ++i)
    {
        IndexEntry const& entry = indexEntry(i);
        long long const position = i;
        if (isGOPStart(entry))
        {
            long long const length = gopStart >= 0 ? position - gopStart : position;
            if (gop.firstGOPStart_ == -1)
                gop.firstGOPStart_ = static_cast<int>(i);
            gopStart = position;
            if (length != 0)
            {
                GOPStructuralInfo info;
                info.length = static_cast<unsigned int>(length);
                info.closed = closed;
                gop.gopIndex2SizeMap_[current] = info;
                ++current;
                closed = true;
            }
        }
        else if (entry.keyFrameOffset() < gopStart - position)
        {
            // The key frame lies before the GOP's first entry (for leading
            // entries, before the segment).
            closed = false;
        }

        GOPInfo& info = gop.record(i);
        info.gopIndex = current;
        if (gopStart >= 0)
        {
            info.gopPosition = toPosition(position - gopStart);
            if (info.gopPosition >= 0)
            {
                long long const shown = position + entry.temporalOffset();
                if (shown >= 0 && shown < static_cast<long long>(n))
                {
                    GOPInfo& displayed = gop.record(static_cast<std::size_t>(shown));
                    displayed.displayGOPPosition = info.gopPosition;
                    displayed.displayGOPIndex = current;
                }
            }
        }
    }
    long long const length = gopStart >= 0 ? static_cast<long long>(n) - gopStart : static_cast<long long>(n);
    if (length != 0)
    {
        GOPStructuralInfo info;
        info.length = static_cast<unsigned int>(length);
        info.closed = closed;
        gop.gopIndex2SizeMap_[current] = info;
    }
}

IndexTableSegmentWithGOPInfo::~IndexTableSegmentWithGOPInfo() = default;

Templates::SharedPtr<GOPInfo const> IndexTableSegmentWithGOPInfo::gopInfo(unsigned int index) const
{
    KAVREL_ENFORCE(index < impl_->gopInfoVector_.size(), Exceptions::IndexOutOfBounds,
                   "index < gopInfoVector_.size ()", "The IndexTableSegment is smaller than the given index.");
    return impl_->gopInfoVector_[index];
}

IndexTableSegmentWithGOPInfo::GOPIndex2SizeMap const& IndexTableSegmentWithGOPInfo::gopIndex2SizeMap() const
{
    return impl_->gopIndex2SizeMap_;
}

namespace
{

// Completes the records of two adjoining segments across their boundary:
// display positions of P's last GOP that fall into N, and N's leading entries,
// which continue P's last GOP.
void updatePair(IndexTableSegmentWithGOPInfo const& previous, IndexTableSegmentWithGOPInfo::Impl& p,
                IndexTableSegmentWithGOPInfo const& next, IndexTableSegmentWithGOPInfo::Impl& n);

} // namespace

void IndexTableSegmentWithGOPInfo::updateMissingInfo(IndexTableSegmentWithGOPInfo const* previous,
                                                     IndexTableSegmentWithGOPInfo const* next) const
{
    if (indexEntryArray() == nullptr)
        return;
    if (previous != nullptr && hasAllEntries(*previous))
    {
        KAVREL_ENFORCE(adjoins(*previous, *this), Exceptions::InvalidIndexSegment,
                       "previous -> indexStartPosition ().value () + previous -> indexDuration ().value () == "
                       "this -> indexStartPosition ().value ()",
                       "Trying to update non-consecutive IndexTableSegmentWithGOPInfo's.");
        updatePair(*previous, *previous->impl_, *this, *impl_);
    }
    if (next != nullptr && hasAllEntries(*next))
    {
        KAVREL_ENFORCE(adjoins(*this, *next), Exceptions::InvalidIndexSegment,
                       "this -> indexStartPosition ().value () + this -> indexDuration ().value () == "
                       "next -> indexStartPosition ().value ()",
                       "Trying to update non-consecutive IndexTableSegmentWithGOPInfo's.");
        updatePair(*this, *impl_, *next, *next->impl_);
    }
}

void IndexTableSegmentWithGOPInfo::updateMissingIndex(unsigned int index,
                                                      IndexTableSegmentWithGOPInfo const* reference) const
{
    KAVREL_ASSERT(reference != nullptr, "reference != 0");
    long long const duration = reference->indexDuration().value();
    if (static_cast<long long>(index) >= duration)
        return;
    if (reference->indexStartPosition().value() == 0 && index == 0)
        return;
    if (index >= impl_->gopInfoVector_.size())
        return;
    // duration > index >= 0, so the distance cannot overflow; a distance
    // beyond 128 gives a position the field cannot hold.
    long long const distance = duration - static_cast<long long>(index);
    if (distance > maximumPosition + 1)
        return;
    GOPInfo& info = impl_->record(index);
    long long const position = distance + info.gopPosition;
    if (position <= maximumPosition)
        info.displayGOPPosition = static_cast<signed char>(position);
}

namespace
{

void updatePair(IndexTableSegmentWithGOPInfo const& previous, IndexTableSegmentWithGOPInfo::Impl& p,
                IndexTableSegmentWithGOPInfo const& next, IndexTableSegmentWithGOPInfo::Impl& n)
{
    long long const sizeP = static_cast<long long>(p.gopInfoVector_.size());
    long long const sizeN = static_cast<long long>(n.gopInfoVector_.size());

    // A segment without entries holds no GOP start either.
    long long const last = sizeP > 0 ? static_cast<long long>(p.record(sizeP - 1).gopPosition) : -1;
    KAVREL_ENFORCE(last >= 0, Exceptions::NotImplemented, "lastInfoFromPrevious.gopPosition >= 0",
                   "Not supported: IndexTableSegment duration is smaller than GOP length.");

    // P's last GOP is the one that holds its last entry. Its number is one
    // below the count of P's own GOPs; the count of P's map would be too high
    // once an earlier update has given P the entry -1 of its own predecessor.
    int const lastGOP = p.record(sizeP - 1).gopIndex;

    // Edit units of P's last GOP displayed in N. When P's last GOP began in an
    // earlier segment, its start is not among P's entries and nothing is done.
    if (last + 1 <= sizeP)
    {
        for (long long k = sizeP - 1 - last; k < sizeP; ++k)
        {
            GOPInfo const& from = p.record(static_cast<std::size_t>(k));
            long long const shown = k + previous.indexEntry(static_cast<unsigned int>(k)).temporalOffset();
            if (shown < sizeP || shown - sizeP >= sizeN)
                continue;
            GOPInfo& displayed = n.record(static_cast<std::size_t>(shown - sizeP));
            displayed.displayGOPPosition = from.gopPosition;
            if (from.gopIndex == lastGOP && n.firstGOPStart_ != 0)
            {
                // P's last GOP goes on into N's leading entries: N's GOP 0.
                displayed.displayGOPIndex = 0;
            }
            else
            {
                int const relative = from.gopIndex - (lastGOP + 1);
                IndexTableSegmentWithGOPInfo::GOPIndex2SizeMap::const_iterator const source =
                    p.gopIndex2SizeMap_.find(from.gopIndex);
                if (source != p.gopIndex2SizeMap_.end() && n.gopIndex2SizeMap_.count(relative) == 0)
                {
                    GOPStructuralInfo const info = source->second;
                    n.gopIndex2SizeMap_[relative] = info;
                }
                displayed.displayGOPIndex = relative;
            }
        }
    }

    // N's leading entries continue the count of P's last GOP.
    long long const leading = n.firstGOPStart_ < 0 ? sizeN : static_cast<long long>(n.firstGOPStart_);
    for (long long k = 0; k < leading; ++k)
    {
        GOPInfo& info = n.record(static_cast<std::size_t>(k));
        info.gopPosition = toPosition(last + 1 + k);
        if (info.gopPosition < 0)
            continue;
        long long const shown = k + next.indexEntry(static_cast<unsigned int>(k)).temporalOffset();
        if (shown < 0)
        {
            if (sizeP + shown >= 0)
            {
                GOPInfo& displayed = p.record(static_cast<std::size_t>(sizeP + shown));
                displayed.displayGOPPosition = info.gopPosition;
                displayed.displayGOPIndex = lastGOP;
            }
        }
        else if (shown < sizeN)
        {
            n.record(static_cast<std::size_t>(shown)).displayGOPPosition = info.gopPosition;
        }
    }
}

} // namespace

} // namespace IndexTables
} // namespace Kavrel
