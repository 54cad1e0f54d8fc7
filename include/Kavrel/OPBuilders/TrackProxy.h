#ifndef KAVREL_OPBUILDERS_TRACKPROXY_H
#define KAVREL_OPBUILDERS_TRACKPROXY_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class SourcePackage;
class TimelineTrack;
class Track;
} // namespace Structural
} // namespace Metadata

namespace OPBuilders
{

/// The client's handle on one material track that an OP builder made. Each
/// addClip appends a SourceClip to the track's sequence that points at a
/// track of a file package of the same header metadata; durations, the
/// sequence's data definition and the final edit rate are written by the
/// builder's update(). The builder owns the proxy; it stays valid as long as
/// the builder.
///
/// A track made without an edit rate takes the rate of the first file track
/// it clips; every clip of one track must be of the same data definition.
/// Two or more clips make the file one of play-list items, a sub-clip one of
/// edit items.
class KAVREL_API TrackProxy
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~TrackProxy();

    /// Clips the whole of track, a track of package. Exceptions::InvalidFormat
    /// for a track that is not a timeline track or has no edit rate, sequence
    /// or data definition, and for one of another data definition than the
    /// tracks clipped before; a failing call leaves no SourceClip behind.
    virtual void addClip(Metadata::Structural::SourcePackage const& package,
                         Metadata::Structural::Track const& track) = 0;
    /// Clips duration edit units of track from start, both counted in edit
    /// units of this material track; the whole track (start 0 and its full
    /// Duration) is the call above. A negative duration is an unknown one: the
    /// SourceClip keeps Duration -1. Exceptions::Assertion when track has no
    /// sequence Duration or this track's edit rate is 0; the
    /// failures above otherwise. A failing call leaves no SourceClip behind.
    virtual void addClip(Metadata::Structural::SourcePackage const& package, Metadata::Structural::Track const& track,
                         long long start, long long duration) = 0;
    /// The material track. Exceptions::Assertion when it is missing.
    virtual Metadata::Structural::TimelineTrack& track() const = 0;

protected:
    TrackProxy() = default;
    TrackProxy(TrackProxy const&) = delete;
    TrackProxy& operator=(TrackProxy const&) = delete;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
