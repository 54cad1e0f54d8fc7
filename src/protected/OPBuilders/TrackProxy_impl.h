#ifndef KAVREL_PROTECTED_OPBUILDERS_TRACKPROXY_IMPL_H
#define KAVREL_PROTECTED_OPBUILDERS_TRACKPROXY_IMPL_H

#include <Kavrel/OPBuilders/TrackProxy.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "OPBuilders/ProxyBase.h"

#include <cstdint>
#include <list>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class Sequence;
class TimelineTrack;
} // namespace Structural
} // namespace Metadata

namespace OPBuilders
{

class ClipData;

/// A material track with its sequence and the clips added to it. Owns the
/// clip objects; the sets belong to the partition metadata.
class TrackProxy_impl : public TrackProxy, private ProxyBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Makes the material sequence and track (TrackNumber 0, TrackID
    /// trackNumber, "Track " and that number); the caller inserts the track
    /// into its package. A null editRate is unknownRate().
    TrackProxy_impl(ProxyBase const& base, long long origin, std::uint32_t trackNumber,
                    Templates::Rational<int> const* editRate);
    ~TrackProxy_impl() override;

    void addClip(Metadata::Structural::SourcePackage const& package,
                 Metadata::Structural::Track const& track) override;
    void addClip(Metadata::Structural::SourcePackage const& package, Metadata::Structural::Track const& track,
                 long long start, long long duration) override;
    Metadata::Structural::TimelineTrack& track() const override;

    /// Updates every clip, then writes the material track's EditRate and
    /// its sequence's DataDefinition and Duration. Without clips nothing is
    /// written.
    void update();

    long long origin() const { return origin_; }
    Templates::Rational<int> const& editRate() const { return editRate_; }
    /// Seconds; unknownDuration() until update() finds every clip known.
    Templates::Rational<long long> const& duration() const { return duration_; }
    std::list<ClipData*> const& clips() const { return clips_; }
    Metadata::Structural::TimelineTrack* timelineTrack() const { return timelineTrack_; }

private:
    /// Steps shared by both addClip forms: the file track's checks and the
    /// adoption of its rate and data definition.
    Metadata::Structural::TimelineTrack const* checkTrack(Metadata::Structural::Track const& track);
    /// Links clip last into the material sequence and raises the item
    /// complexity; on failure the clip and its SourceClip are discarded.
    void appendClip(ClipData* clip);

    long long origin_;
    std::uint32_t trackNumber_;
    Metadata::Structural::TimelineTrack* timelineTrack_;
    Metadata::Structural::Sequence* sequence_;
    Templates::Rational<int> editRate_;
    Types::UniversalLabel dataDefinition_;
    Templates::Rational<long long> duration_;
    std::list<ClipData*> clips_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
