/*
 * Creates the Source Clip that ties a material track to one track of a source package, and keeps
 * its start, duration and data definition up to date. Construction files a clip that holds only
 * its package and track references; update() writes the rest, so it has to run before the clip is
 * complete. ClipData measures the file track anew at each update, while SubClipData keeps the
 * start and duration it was given. Durations are held in seconds as rationals and become edit
 * units of editRate_ only when written.
 */
#include "OPBuilders/ClipData.h"

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UUID.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;

ClipData::ClipData(ProxyBase const& base, St::SourcePackage const* sourcePackage, St::TimelineTrack const* track,
                   Templates::Rational<int> const& editRate)
    : ProxyBase(base), sourcePackage_(sourcePackage), track_(track),
      sequence_(track != nullptr ? track->sequence() : nullptr), editRate_(editRate), duration_(UNKNOWN_DURATION),
      sourceClip_(nullptr)
{
    checkAndCreate();
}

ClipData::ClipData(ProxyBase const& base, St::SourcePackage const* sourcePackage, St::TimelineTrack const* track,
                   Templates::Rational<int> const& editRate, Templates::Rational<long long> const& duration)
    : ProxyBase(base), sourcePackage_(sourcePackage), track_(track),
      sequence_(track != nullptr ? track->sequence() : nullptr), editRate_(editRate), duration_(duration),
      sourceClip_(nullptr)
{
    checkAndCreate();
}

ClipData::~ClipData() = default;

void ClipData::checkAndCreate()
{
    // A null track has left sequence_ null by now, so it is refused here as well. Both checks
    // stand ahead of createClip(), so a refusal leaves no new set in the metadata.
    KAVREL_ENFORCE(sequence_ != nullptr, Exceptions::InvalidFormat, "sequence_ != 0", "Track has no sequence");
    KAVREL_ENFORCE(sequence_->dataDefinition() != nullptr, Exceptions::InvalidFormat,
                   "sequence_ -> dataDefinition () != 0", "Sequence has no data definition");
    createClip();
}

void ClipData::createClip()
{
    KAVREL_ASSERT(sourcePackage_ != nullptr, "sourcePackage_ != 0");
    KAVREL_ASSERT(track_ != nullptr, "track_ != 0");
    sourceClip_ = St::createMetadataSet<St::SourceClip>(*metadata_, St::StructuralMetadataKeys::sourceClip());
    try
    {
        sourceClip_->sourcePackage(sourcePackage_);
        sourceClip_->sourceTrack(track_);
    }
    catch (...)
    {
        // Both constructors end up here, and a constructor that throws leaves no object to hold
        // the clip. The half-filled set therefore has to leave the metadata before the exception
        // goes on.
        discardClip();
        throw;
    }
}

void ClipData::discardClip()
{
    if (sourceClip_ == nullptr)
        return;
    // Sets are removed by their instance UID; a clip without one is only forgotten here.
    Types::UUID const* uid = sourceClip_->instanceUID();
    if (uid != nullptr)
    {
        // A copy: the set, and the value it holds, go with the removal.
        Types::UUID const copy(*uid);
        try
        {
            metadata_->removeMetadataSet(copy);
        }
        catch (...)
        {
            // A listener refused: the clip stays filed but unreferenced; the
            // caller's failure is what matters.
        }
    }
    sourceClip_ = nullptr;
}

void ClipData::updateClip(long long duration)
{
    Types::Length const length(duration);
    sourceClip_->duration(&length);
}

void ClipData::update()
{
    // The file track's duration may change after it was first known: a
    // multiplexer ends every track of its container where the shortest
    // stream ended. A whole-track clip follows it at every update, so that
    // the material never claims essence the file does not hold.
    measure();
    writeClip();
}

void ClipData::measure()
{
    Types::Rational const* rate = track_->editRate();
    KAVREL_ENFORCE(rate != nullptr, Exceptions::InvalidFormat, "track_ -> editRate () != 0", "Track has no edit rate");
    Templates::Rational<int> const originalEditRate = rate->value();
    // One edit unit lasts denominator/numerator seconds, so a numerator of 0 has no length in
    // time.
    KAVREL_ENFORCE(originalEditRate.num != 0, Exceptions::InvalidFormat, "originalEditRate.numerator () != 0",
                   "Track edit rate is 0");
    // Unknown also stands for "nothing added yet", so an empty sequence stays unknown instead of
    // becoming 0. Lengths of 50 and 25 at 25/1 add up as 0 + 2 + 1 = 3 seconds.
    Templates::Rational<long long> d = UNKNOWN_DURATION;
    unsigned int const count = sequence_->structuralComponentsCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        St::SourceClip const* clip = dynamic_cast<St::SourceClip const*>(sequence_->structuralComponent(i));
        KAVREL_ENFORCE(clip != nullptr, Exceptions::InvalidFormat, "clip != 0",
                       "The sequence contains a Structural Component that is not a Source Clip.");
        Types::Length const* length = clip->duration();
        // One clip of missing or negative length makes the whole track unknown, and what was
        // summed so far is dropped.
        if (length == nullptr || length->value() < 0)
        {
            d = UNKNOWN_DURATION;
            break;
        }
        if (d == UNKNOWN_DURATION)
            d = Templates::Rational<long long>(0);
        d += editUnitsToSeconds(length->value(), originalEditRate);
    }
    // Stored only at the end, so an exception above leaves the previous duration in place.
    duration_ = d;
}

void ClipData::writeClip()
{
    Types::Position const start(0);
    sourceClip_->startPosition(&start);
    // The clip counts in editRate_, which may differ from the file track's rate, hence the way
    // through seconds: 50 units at 25/1 are 2 seconds, which are 48 units at 24/1.
    updateClip(roundToEditUnits(duration_, editRate_));
    Types::UniversalLabel const* dataDefinition = sequence_->dataDefinition();
    KAVREL_ASSERT(dataDefinition != nullptr, "sequence_ -> dataDefinition () != 0");
    sourceClip_->dataDefinition(dataDefinition);
}

SubClipData::SubClipData(ProxyBase const& base, St::SourcePackage const* sourcePackage,
                         St::TimelineTrack const* track, Templates::Rational<int> const& editRate,
                         long long startPosition, Templates::Rational<long long> const& duration)
    : ClipData(base, sourcePackage, track, editRate, duration), startPosition_(startPosition)
{
}

SubClipData::~SubClipData() = default;

void SubClipData::update()
{
    // The duration was given: it is never measured from the file track,
    // also when the caller gave it as unknown.
    writeClip();
    // This has to follow writeClip(), which sets the start to 0; in the other order the given
    // start would be lost.
    Types::Position const start(startPosition_);
    sourceClip_->startPosition(&start);
}

} // namespace OPBuilders
} // namespace Kavrel
