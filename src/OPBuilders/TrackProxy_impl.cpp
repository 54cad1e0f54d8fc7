/*
 * Assembles one timeline track from clips that refer to tracks of file packages. The constructor
 * creates the track and its sequence at once, if need be with an unknown edit rate and a null data
 * definition, which the first added track then supplies. Both addClip() forms check the file
 * track, adopt what is still open and pass a clip to appendClip(), which adds it to the proxy's
 * list and to the sequence. update() finally sums the clip durations and writes rate, data
 * definition and length into the metadata.
 */
#include "OPBuilders/TrackProxy_impl.h"

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Exceptions/Raise.h"
#include "OPBuilders/ClipData.h"
#include "Metadata/Structural/DataDefinitionMatch.h"

#include <memory>
#include <string>

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;

TrackProxy::~TrackProxy() = default;

TrackProxy_impl::TrackProxy_impl(ProxyBase const& base, long long origin, std::uint32_t trackNumber,
                                 Templates::Rational<int> const* editRate)
    : ProxyBase(base), origin_(origin), trackNumber_(trackNumber), timelineTrack_(nullptr), sequence_(nullptr),
      editRate_(editRate != nullptr ? *editRate : UNKNOWN_RATE), dataDefinition_(St::StructuralMetadataULs::null()),
      duration_(UNKNOWN_DURATION)
{
    // The sequence has to exist first, because createTrack() attaches it to the new track.
    sequence_ = createSequence(*this, dataDefinition_);
    std::wstring const name = L"Track " + std::to_wstring(trackNumber_);
    timelineTrack_ = createTrack(*this, 0, trackNumber_, editRate_, origin_, name.c_str(), sequence_);
}

// The proxy owns its ClipData objects. Unlike the failure paths of appendClip(), this does not
// call discardClip().
TrackProxy_impl::~TrackProxy_impl()
{
    for (ClipData* clip : clips_)
        delete clip;
}

St::TimelineTrack& TrackProxy_impl::track() const
{
    KAVREL_ASSERT(timelineTrack_ != nullptr, "timelineTrack_ != 0");
    return *timelineTrack_;
}

// Changes nothing in the proxy, so a refused track leaves it as it was. A track that passes has an
// edit rate, a sequence and a data definition, and rateFor() and adoptTrack() rely on that without
// testing again.
St::TimelineTrack const* TrackProxy_impl::checkTrack(St::Track const& track) const
{
    St::TimelineTrack const* tt = dynamic_cast<St::TimelineTrack const*>(&track);
    KAVREL_ENFORCE(tt != nullptr, Exceptions::InvalidFormat, "tt != 0", "Only Timeline Tracks are allowed");
    Types::Rational const* rate = tt->editRate();
    KAVREL_ENFORCE(rate != nullptr, Exceptions::InvalidFormat, "rate != 0", "Track has no Edit Rate");
    St::Sequence const* seq = tt->sequence();
    KAVREL_ENFORCE(seq != nullptr, Exceptions::InvalidFormat, "seq != 0", "Track has no Sequence");
    Types::UniversalLabel const* dataDefinition = seq->dataDefinition();
    KAVREL_ENFORCE(dataDefinition != nullptr, Exceptions::InvalidFormat, "dataDefinition != 0",
                   "Sequence has no Data Definition");
    // While the proxy's data definition is null the first track may bring any; from then on each
    // added track has to match it.
    KAVREL_ENFORCE(dataDefinition_ == St::StructuralMetadataULs::null() ||
                       St::Detail::sameDataDefinition(dataDefinition_, *dataDefinition),
                   Exceptions::InvalidFormat, "dataDefinition_ == *dataDefinition",
                   "Adding tracks with different Data Definitions");
    return tt;
}

// A rate the proxy already has wins: a proxy at 25/1 given a file track at 50/1 stays at 25/1. The
// track must have passed checkTrack().
Templates::Rational<int> TrackProxy_impl::rateFor(St::TimelineTrack const& track) const
{
    return editRate_ == UNKNOWN_RATE ? track.editRate()->value() : editRate_;
}

// Takes effect for values still open, so later clips change neither the rate nor the data
// definition.
void TrackProxy_impl::adoptTrack(St::TimelineTrack const& track)
{
    editRate_ = rateFor(track);
    if (dataDefinition_ == St::StructuralMetadataULs::null())
        dataDefinition_ = *track.sequence()->dataDefinition();
}

// Takes ownership of clip from the start, even when it throws. On failure the clip is discarded
// and deleted and the list is as before, so a caller has nothing to undo.
void TrackProxy_impl::appendClip(ClipData* clip)
{
    std::unique_ptr<ClipData> owned(clip);
    try
    {
        clips_.push_back(clip);
    }
    catch (...)
    {
        owned->discardClip();
        throw;
    }
    // From here the list owns the clip; keeping it in owned as well would delete it twice.
    owned.release();
    try
    {
        // The index is the clip's position in the list, 0 for the first, which keeps the sequence
        // in the same order as clips_.
        sequence_->addStructuralComponent(static_cast<unsigned int>(clips_.size() - 1), clip->sourceClip());
    }
    catch (...)
    {
        // The pointer has to leave the list before the clip is deleted, or the destructor would
        // delete it again.
        clips_.pop_back();
        clip->discardClip();
        delete clip;
        throw;
    }
    if (clips_.size() > 1)
        opState_->raiseItemComplexity(2);
}

void TrackProxy_impl::addClip(St::SourcePackage const& package, St::Track const& track)
{
    St::TimelineTrack const* tt = checkTrack(track);
    adoptTrack(*tt);
    appendClip(new ClipData(*this, &package, tt, editRate_));
}

// Adds part of a track, with start and duration in edit units. A range that covers the whole track
// becomes a plain clip and does not raise the item complexity to 3: with a sequence of 250 units,
// 0 and 250 take the first path, 0 and 100 the second.
void TrackProxy_impl::addClip(St::SourcePackage const& package, St::Track const& track, long long start,
                              long long duration)
{
    St::Sequence const* sequence = track.sequence();
    KAVREL_ASSERT(sequence != nullptr && sequence->duration() != nullptr,
                  "sequence != 0 && sequence -> duration () != 0");
    if (start == 0 && duration == sequence->duration()->value())
    {
        addClip(package, track);
        return;
    }
    St::TimelineTrack const* tt = checkTrack(track);
    // The seconds come first: a rate that cannot express them fails before
    // a SourceClip exists that nothing would reference, and before the
    // proxy takes the file track's rate or data definition.
    Templates::Rational<long long> const seconds = editUnitsToSeconds(duration, rateFor(*tt));
    adoptTrack(*tt);
    appendClip(new SubClipData(*this, &package, tt, editRate_, start, seconds));
    // Comes after appendClip(), so a clip that could not be added does not affect the operational
    // pattern.
    opState_->raiseItemComplexity(3);
}

// Without clips nothing is written and the values from construction stay. Otherwise one clip of
// unknown duration makes the whole track unknown, which is written as length -1.
void TrackProxy_impl::update()
{
    if (clips_.empty())
        return;
    Templates::Rational<long long> total = UNKNOWN_DURATION;
    bool unknown = false;
    for (ClipData* clip : clips_)
    {
        // Each clip is updated even once the total is known to be unknown; just the summing is
        // skipped.
        clip->update();
        if (unknown || isUnknownDuration(clip->duration()))
        {
            unknown = true;
            continue;
        }
        if (total == UNKNOWN_DURATION)
            total = Templates::Rational<long long>(0);
        total += clip->duration();
    }
    duration_ = unknown ? UNKNOWN_DURATION : total;

    Types::Rational const rate(editRate_);
    timelineTrack_->editRate(&rate);
    sequence_->dataDefinition(&dataDefinition_);
    // Rounding happens once, on the sum. Two clips of 1/50 s at 25/1 make 1/25 s and so 1 unit,
    // while rounding each clip up would give 2.
    Types::Length const length(roundToEditUnits(duration_, editRate_));
    sequence_->duration(&length);
}

} // namespace OPBuilders
} // namespace Kavrel
