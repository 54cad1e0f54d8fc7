/*
 * Builds one material package: a time code track made at construction, then essence tracks put in
 * front of it, each with a proxy owned here. addPackage() adds a track and a clip for every
 * essence track of a source package. update() refreshes the track proxies first and then derives
 * the time code duration from the span they cover, so durations are current only after it has run.
 * The constructor already files the package in the content storage, where the rest of the builder
 * finds it.
 */
#include "OPBuilders/MaterialPackageProxy_impl.h"

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Exceptions/Raise.h"
#include "OPBuilders/TrackProxy_impl.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>

namespace Kavrel
{
namespace OPBuilders
{

namespace St = Metadata::Structural;
using Types::Factories::UID;

MaterialPackageProxy::~MaterialPackageProxy() = default;

MaterialPackageProxy_impl::MaterialPackageProxy_impl(ProxyBase const& base, Types::Timestamp const* timestamp,
                                                     Utils::TimeCode const& startTimecode,
                                                     Templates::Rational<int> const& editRate,
                                                     std::uint32_t timecodeTrackNumber,
                                                     std::uint32_t timecodeTrackID, Types::UMID32 const* packageUID)
    : ProxyBase(base), timestamp_(timestamp), materialPackage_(nullptr), timecodeEditRate_(editRate),
      startTimecode_(startTimecode), timecodeSequence_(nullptr), timecodeComponent_(nullptr), timecodeTrack_(nullptr)
{
    Types::UniversalLabel const& timecode = St::DataDefinitionULs::timecode12MInactive();

    // The sets are made from the inside out: the track needs its sequence, and the package needs
    // the track.
    timecodeSequence_ = createSequence(*this, timecode);

    timecodeComponent_ =
        St::createMetadataSet<St::TimecodeComponent>(*metadata_, St::StructuralMetadataKeys::timecodeComponent());
    timecodeComponent_->dataDefinition(&timecode);
    Types::UInt16 const base16(startTimecode_.frameRate());
    timecodeComponent_->roundedTimecodeBase(&base16);
    Types::Boolean const dropFrame(startTimecode_.dropFrame());
    timecodeComponent_->dropFrame(&dropFrame);
    // The start is stored as a frame count, not as hours, minutes and seconds: 01:00:00:00 at 25
    // frames per second without drop frame is 3600 * 25 = 90000.
    Types::Position const start(startTimecode_.toFrameCounter());
    timecodeComponent_->startTimecode(&start);
    timecodeComponent_->generation(identification_);

    timecodeSequence_->addStructuralComponent(0, timecodeComponent_);
    timecodeTrack_ = createTrack(*this, timecodeTrackNumber, timecodeTrackID, timecodeEditRate_, 0, L"Timecode",
                                 timecodeSequence_);

    St::MaterialPackage* package =
        St::createMetadataSet<St::MaterialPackage>(*metadata_, St::StructuralMetadataKeys::materialPackage());
    // A UID from the caller is used as it is; without one, a new basic UMID is generated.
    if (packageUID != nullptr)
    {
        package->packageUID(packageUID);
    }
    else
    {
        Types::UMID32 const umid = UID::generateBasicUMID(static_cast<UID::MaterialType>(0x0D), UID::MNMI_SMPTE,
                                                          UID::INMI_RANDOM, UID::TIME_SNAP_VERSION_1, 0);
        package->packageUID(&umid);
    }
    package->packageCreationDate(timestamp_);
    package->packageModifiedDate(timestamp_);
    package->generation(identification_);
    package->addTrack(package->tracksCount(), timecodeTrack_);
    materialPackage_ = package;

    // Filed last, when the UID, the dates and the time code track are in place, so an exception
    // further up cannot leave a half-made package in the content storage.
    St::ContentStorage* contentStorage = preface_->contentStorage();
    KAVREL_ASSERT(contentStorage != nullptr, "contentStorage != 0");
    contentStorage->appendPackage(materialPackage_);
}

MaterialPackageProxy_impl::~MaterialPackageProxy_impl()
{
    // Only the proxies are deleted; the sets they stand for remain in the metadata.
    for (TrackProxy_impl* proxy : trackProxies_)
        delete proxy;
}

St::MaterialPackage& MaterialPackageProxy_impl::materialPackage() const
{
    KAVREL_ASSERT(materialPackage_ != nullptr, "materialPackage_ != 0");
    return *materialPackage_;
}

TrackProxy* MaterialPackageProxy_impl::addTrack(long long origin, Templates::Rational<int> const* editRate)
{
    St::MaterialPackage& package = materialPackage();
    Types::UInt32 const* timecodeID = timecodeTrack_->trackID();
    KAVREL_ASSERT(timecodeID != nullptr, "timecodeTrack -> trackID () != 0");
    // Numbers follow on from the time code track: with its ID at 1 and two proxies already made,
    // the new track gets 1 + 1 + 2 = 4.
    std::uint32_t number = timecodeID->value() + 1 + static_cast<std::uint32_t>(trackProxies_.size());
    // The package may hold tracks no proxy made (an OP-Atom commit copies
    // in the other files' tracks): a number one of them has already is
    // replaced by one past the largest in use.
    bool taken = false;
    std::uint32_t largest = 0;
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
    {
        St::Track const* track = package.track(i);
        Types::UInt32 const* id = track != nullptr ? track->trackID() : nullptr;
        if (id == nullptr)
            continue;
        taken = taken || id->value() == number;
        // Taken over all tracks with an ID, whether or not a clash has been found. If 4 is wanted
        // but IDs 1 to 6 are in use, the new track gets 7.
        largest = std::max(largest, id->value());
    }
    if (taken)
    {
        // One past the largest 32-bit value would wrap around to 0.
        KAVREL_ENFORCE(largest != std::numeric_limits<std::uint32_t>::max(), Exceptions::InvalidValue,
                       "largest < 0xffffffff", "The material package has no TrackID left for another track.");
        number = largest + 1;
    }
    std::unique_ptr<TrackProxy_impl> proxy(new TrackProxy_impl(*this, origin, number, editRate));
    // The proxy enters the list before its track enters the package, so the insert position below
    // is the size less one: 0 for the first track, 1 for the second.
    trackProxies_.push_back(proxy.get());
    TrackProxy_impl* added = proxy.release();
    try
    {
        // In front of the timecode track, which stays last.
        package.addTrack(static_cast<unsigned int>(trackProxies_.size() - 1), &added->track());
    }
    catch (...)
    {
        // The new proxy is the last entry, so this takes out exactly that one. Left in, it would
        // be deleted a second time by the destructor, and the next track's number and position
        // would be off by one.
        trackProxies_.pop_back();
        delete added;
        throw;
    }
    return added;
}

// Returns the new proxies in the order of the source tracks; they stay owned by this object.
// Tracks are added one at a time, so an exception part way leaves those already added in the
// package.
std::list<TrackProxy*> MaterialPackageProxy_impl::addPackage(long long origin, St::SourcePackage const& package)
{
    std::list<TrackProxy*> proxies;
    unsigned int const count = package.tracksCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        St::Track const* track = package.track(i);
        KAVREL_ASSERT(track != nullptr, "track != 0");
        St::Sequence const* seq = track->sequence();
        KAVREL_ASSERT(seq != nullptr, "seq != 0");
        KAVREL_ASSERT(seq->dataDefinition() != nullptr, "seq -> dataDefinition () != 0");
        // Time code and other tracks without essence get no counterpart, so the result may be
        // shorter than the source's track list, or empty.
        if (!St::isEssenceDataDefinition(*seq->dataDefinition()))
            continue;
        TrackProxy* proxy = addTrack(origin, nullptr);
        KAVREL_ASSERT(proxy != nullptr, "proxy != 0");
        KAVREL_ASSERT(static_cast<TrackProxy_impl*>(proxy)->timelineTrack() != nullptr, "&proxy -> track () != 0");
        proxy->addClip(package, *track);
        proxies.push_back(proxy);
    }
    return proxies;
}

void MaterialPackageProxy_impl::update()
{
    // The extremes make the first known track replace both values, whatever its origin, even a
    // negative one.
    Templates::Rational<long long> smallestOrigin(LLONG_MAX);
    Templates::Rational<long long> largestEnd(LLONG_MIN);
    bool unknown = false;
    for (TrackProxy_impl* proxy : trackProxies_)
    {
        // Comes before the test for unknown, since it brings the duration up to date and every
        // track has to be refreshed, even once the span is known to be unknown.
        proxy->update();
        if (unknown || isUnknownDuration(proxy->duration()))
        {
            unknown = true;
            continue;
        }
        // The origin counts edit units of its own track, like the Origin
        // written into it; the span is in seconds.
        Templates::Rational<long long> const start =
            proxy->origin() == 0 ? Templates::Rational<long long>(0)
                                 : editUnitsToSeconds(proxy->origin(), proxy->editRate());
        // With one track from 0 lasting 10 seconds, and another of origin 50 at 25/1 also lasting
        // 10, the ends are 10 and 12 seconds and the span is 12, or 300 units at a time code rate
        // of 25/1.
        Templates::Rational<long long> end = start;
        end += proxy->duration();
        if (start < smallestOrigin)
            smallestOrigin = start;
        if (largestEnd < end)
            largestEnd = end;
    }

    Templates::Rational<long long> span = UNKNOWN_DURATION;
    if (!trackProxies_.empty() && !unknown)
    {
        // At least one track has to end after the earliest start, so a package whose tracks all
        // have length 0 does not pass.
        KAVREL_ASSERT(smallestOrigin < largestEnd, "smallestOrigin < largestEnd");
        span = largestEnd;
        span -= smallestOrigin;
    }
    // With no tracks, or one of unknown duration, the unknown value goes through the same
    // conversion. The sequence holds just this one component, so both get the same length.
    Types::Length const length(roundToEditUnits(span, timecodeEditRate_));
    timecodeSequence_->duration(&length);
    timecodeComponent_->duration(&length);
}

} // namespace OPBuilders
} // namespace Kavrel
