// The element table: the elements of an edit unit, read from the first
// edit unit of a partition's body and matched with the delta entries.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>

#include "DataIO/StreamingWait.h"
#include "Exceptions/Raise.h"
#include "MXFIO/Seeking/SeekerImpl.h"
#include "MXFIO/Seeking/SegmentRange.h"

#include <algorithm>
#include <memory>

namespace Kavrel
{
namespace MXFIO
{

using namespace SeekerSupport;

unsigned long long Seeker::Impl::partitionEnd(Partition* partition) const
{
    // The body of a growing file may still be being written: a next
    // partition that is already there bounds the walk as in a finished
    // file (a damaged body must not lend it the next partition's KLVs);
    // otherwise the walk stops at the next pack it meets or when the
    // bytes stop coming, and nothing is waited for here.
    if (streaming_)
    {
        DataIO::NoWaitScope const noWait;
        unsigned long long end = ULLONG_MAX;
        try
        {
            Partition* next = reader_.nextPartition(partition);
            if (next != nullptr)
                end = next->partitionAbsoluteOffset();
        }
        catch (Exceptions::BaseException const&)
        {
        }
        return std::min(end, footerAfter(partition));
    }
    DataIO::RandomAccessDataSource& s = source();
    unsigned long long const position = s.absoluteOffset();
    unsigned long long const rest = s.remaining();
    unsigned long long end = rest > ULLONG_MAX - position ? ULLONG_MAX : position + rest;
    try
    {
        Partition* next = reader_.nextPartition(partition);
        if (next != nullptr)
            end = next->partitionAbsoluteOffset();
    }
    catch (Exceptions::BaseException const&)
    {
        // A broken chain after the partition: its body runs on to the
        // end of what the source holds, or to the footer.
    }
    // A body KLV whose length covers the next pack hides it from the
    // walk; the footer the file names is not hidden so.
    return std::min(end, footerAfter(partition));
}

unsigned long long Seeker::Impl::footerAfter(Partition* partition) const
{
    Partition* footer = nullptr;
    try
    {
        footer = reader2_ != nullptr ? reader2_->footerPartition() : nullptr;
    }
    catch (Exceptions::BaseException const&)
    {
    }
    if (footer != nullptr && footer->partitionAbsoluteOffset() > partition->partitionAbsoluteOffset())
        return footer->partitionAbsoluteOffset();
    return ULLONG_MAX;
}

Seeker::Impl::ElementMap::const_iterator Seeker::Impl::elementAt(unsigned int position) const
{
    for (ElementMap::const_iterator it = elements_.begin(); it != elements_.end(); ++it)
        if (it->second.elementPosition == position)
            return it;
    throw Exceptions::Assertion("Invalid element Position", __FILE__, __LINE__);
}

bool Seeker::Impl::enterElement(unsigned int trackNumber, unsigned int& slice, unsigned long long& delta)
{
    unsigned int const n = static_cast<unsigned int>(elements_.size());
    IndexTables::DeltaEntry chosen(0, static_cast<unsigned char>(slice), static_cast<unsigned int>(delta));
    if (deltaEntryArray_ != nullptr && deltaEntryArray_->size() > n)
    {
        chosen = deltaEntryArray_->at(n);
        if (chosen.slice() != slice)
        {
            delta = 0;
            ++slice;
        }
        if (chosen.elementDelta() < delta)
            deltaEntryArray_ = nullptr;
    }
    if (elements_.count(trackNumber & TRACK_MASK) != 0)
        return false;
    if (deltaEntryArray_ != nullptr && chosen.elementDelta() != delta)
        return true;
    if (chosen.posTableIndex() == -1)
        temporalReorderingTrackNumber_ = trackNumber;
    elements_.insert(ElementMap::value_type(trackNumber & TRACK_MASK, ElementInfo{chosen, n}));
    return true;
}

void Seeker::Impl::fillTrackNumbersFromKLVKeys(Partition* partition, unsigned int maxSkip, unsigned int& slice,
                                               unsigned long long& sliceToElementDelta, bool skipByteCountCheck)
{
    unsigned long long const bodyEnd = partitionEnd(partition);
    partition->rewind();
    std::unique_ptr<KLV::Packet> packet = partition->nextBodyKLV(maxSkip);
    // What a disagreement with the constant byte count is checked against:
    // the elements met and the value length of the first.
    unsigned int elementsMet = 0;
    bool repeated = false;
    unsigned long long firstValueLength = 0;
    unsigned long long leadingFill = 0;
    try
    {
        while (packet)
        {
            // A KLV that runs past the body, or one read after it, is no
            // element of this body: what follows is another partition.
            unsigned long long const start = packet->keyAbsoluteOffset();
            if (start > bodyEnd || packet->klvLength() > bodyEnd - start)
                break;
            if (!KLV::isFillItem(packet->key()))
            {
                if (!enterElement(key2TrackNumber(packet->key()), slice, sliceToElementDelta))
                {
                    repeated = true;
                    break;
                }
                if (elementsMet++ == 0)
                    firstValueLength = packet->length();
            }
            else if (elementsMet == 0)
            {
                // Fill before the first element opens no edit unit: it is
                // no part of the first one's bytes.
                leadingFill += packet->klvLength();
                packet.reset();
                packet = partition->nextBodyKLV(maxSkip);
                continue;
            }
            sliceToElementDelta += packet->klvLength();
            packet.reset();
            packet = partition->nextBodyKLV(maxSkip);
        }
    }
    catch (Exceptions::KeyNotFound const&)
    {
        return;
    }
    catch (Exceptions::NotEnoughData const&)
    {
        return;
    }
    if (editUnitByteCount_ == 0 || skipByteCountCheck || sliceToElementDelta == editUnitByteCount_)
    {
        if (editUnitByteCount_ != 0 && elementsMet != 0)
            leadingFill_ = leadingFill;
        return;
    }
    // A body that is one element (fill around it aside) whose value is a
    // whole number of constant-size edit units is a clip under a
    // frame-wrapped label, as some OP-Atom writers make sound, and pictures
    // too, one of them included: its edit units are cut out of that
    // element as the index describes.
    if (elementsMet == 1 && !repeated && firstValueLength / editUnitByteCount_ >= 1 &&
        firstValueLength % editUnitByteCount_ == 0)
    {
        elementHoldsEditUnits_ = true;
        return;
    }
    Templates::enforcementFailed<Exceptions::InvalidFormat>("sliceToElementDelta == editUnitByteCount_",
                                                               "Edit Unit Byte Count is different from the expected.",
                                                               __FILE__, __LINE__);
}

void Seeker::fillTrackNumbers(Partition* partition, unsigned int maxSkip, bool clipWrapped, bool skipByteCountCheck)
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    if (partition == nullptr)
        return;
    unsigned int slice = 0;
    unsigned long long delta = 0;
    if (!clipWrapped)
        d.fillTrackNumbersFromKLVKeys(partition, maxSkip, slice, delta, skipByteCountCheck);
    else
    {
        partition->rewind();
        d.source().seek(partition->bodyAbsoluteOffset());
        unsigned long long skipped = 0;
        KLV::Key const key = d.reader_.klvReader().peekNextKey(skipped, maxSkip);
        KAVREL_ENFORCE(!KLV::isFillItem(key), Exceptions::InvalidFormat, "!KLV::isFillItem (key)",
                       "Expected Essence KLV on clip-wrapped body partition");
        d.enterElement(key2TrackNumber(key), slice, delta);
    }
    if (d.editUnitByteCount_ != 0 && d.editUnitByteCount_ != delta)
        d.averageEditUnitByteCount_ = Templates::Rational<long long>(-1, 1);
}

bool Seeker::elementHoldsEditUnits() const
{
    return impl_->elementHoldsEditUnits_;
}

std::vector<unsigned int> Seeker::elements() const
{
    Impl const& d = *impl_;
    std::vector<unsigned int> result;
    result.reserve(d.elements_.size());
    for (unsigned int position = 0; position < d.elements_.size(); ++position)
        result.push_back(d.elementAt(position)->first);
    return result;
}

unsigned int Seeker::elementIndexForTrack(KLV::Key const& key, bool next) const
{
    Impl const& d = *impl_;
    PositionGuard guard(d.source());
    Impl::ElementMap::const_iterator const it = d.elements_.find(key2TrackNumber(key) & TRACK_MASK);
    if (it == d.elements_.end())
        return 0;
    if (!next)
        return it->second.elementPosition;
    unsigned int const after = it->second.elementPosition + 1;
    return after == d.elements_.size() ? 0 : after;
}

bool Seeker::trackNumberExists(unsigned int trackNumber) const
{
    PositionGuard guard(impl_->source());
    return impl_->elements_.count(trackNumber & TRACK_MASK) != 0;
}

bool Seeker::temporalReordering(unsigned int trackNumber) const
{
    PositionGuard guard(impl_->source());
    Impl::ElementMap::const_iterator const it = impl_->elements_.find(trackNumber & TRACK_MASK);
    return it != impl_->elements_.end() && it->second.deltaEntry.posTableIndex() < 0;
}

unsigned int Seeker::maximumEditUnitSize(unsigned int trackNumber, long long editUnit)
{
    Impl& d = *impl_;
    PositionGuard guard(d.source());
    Impl::ElementMap::const_iterator const it = d.elements_.find(trackNumber & TRACK_MASK);
    if (it == d.elements_.end())
        return 0;
    SharedIndexSegment first = d.indexTableProvider_->indexSegment(0);
    if (first.get() == nullptr || first->editUnitByteCount() == nullptr)
        return 0;
    unsigned int const b = first->editUnitByteCount()->value();
    long long const duration = first->indexDuration().value();
    if (duration >= 1 && segmentEnd(first->indexStartPosition().value(), duration) < editUnit)
        return 0;
    unsigned int const p = it->second.elementPosition;
    if (d.deltaEntryArray_ == nullptr || d.deltaEntryArray_->size() <= p)
        return b;
    IndexTables::DeltaEntry const& here = d.deltaEntryArray_->at(p);
    if (p + 1 == d.deltaEntryArray_->size())
        return here.elementDelta() < b ? b - here.elementDelta() : b;
    IndexTables::DeltaEntry const& following = d.deltaEntryArray_->at(p + 1);
    if (following.slice() == here.slice() && here.elementDelta() < following.elementDelta())
        return following.elementDelta() - here.elementDelta();
    return b;
}

} // namespace MXFIO
} // namespace Kavrel
