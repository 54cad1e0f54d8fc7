#ifndef KAVREL_METADATA_STRUCTURAL_PACKAGEHELPERS_H
#define KAVREL_METADATA_STRUCTURAL_PACKAGEHELPERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Utils/TimeCode.h>

#include <list>

// The steps that writers and readers of header metadata repeat: build a
// timeline track with its sequence, or a source clip, in one call; classify
// tracks by the data definition of their sequence; find a track's file
// descriptor and essence container label; a package's duration in seconds
// or as time code; whether a package's essence lies outside the file. The
// functions keep no state and borrow everything they are given.

namespace Kavrel
{
namespace Types
{
class UniversalLabel;
} // namespace Types
namespace Metadata
{

class PartitionMetadata;

namespace Structural
{

class FileDescriptor;
class GenericPackage;
class Sequence;
class SourceClip;
class SourcePackage;
class TimelineTrack;
class Track;

/// A new timeline track (TrackID, TrackNumber, EditRate, Origin) with a new
/// sequence (DataDefinition, Duration) as its sequence, appended as the last
/// track of package. When anything fails the new track and sequence are removed
/// from metadata again, track first, and the exception passes through unchanged
/// (Exceptions::InvalidChange when the package's tracks refuse another item,
/// Exceptions::Assertion for a package of another metadata, ...): the
/// metadata is left as it was, unless a listener refuses one of those
/// removals (the set then stays, a track that stays keeps its
/// sequence, and the first exception is still the one thrown).
/// Exceptions::Assertion when a new set to remove has lost its InstanceUID.
KAVREL_API TimelineTrack* createTimelineTrack(PartitionMetadata& metadata, GenericPackage& package,
                                              Types::UniversalLabel const& dataDefinition, unsigned int trackID,
                                              unsigned int trackNumber, Types::Position origin,
                                              Templates::Rational<int> editRate, long long duration);

/// A new source clip (DataDefinition, StartPosition, Duration, SourceTrackID 0
/// and the null SourcePackageID: no source) appended as the last component of
/// sequence. Exceptions::Assertion for a null sequence and
/// Exceptions::InvalidValue for a start position beyond a Position's range,
/// both before anything is created. When anything later fails
/// (Exceptions::Assertion for a sequence of another metadata, ...) the new
/// clip is removed again (unless a listener refuses that) and the exception
/// passes through: the metadata is left as it was.
KAVREL_API SourceClip* addSourceClip(PartitionMetadata& metadata, Sequence* sequence,
                                     Types::UniversalLabel const& dataDefinition, unsigned long long startPosition,
                                     long long duration);

/// Picture, sound or data. Data definitions are compared as SMPTE registers
/// them, ignoring the version byte (byte 8) in which writers differ; so are
/// they wherever the library classifies or matches tracks.
KAVREL_API bool isEssenceDataDefinition(Types::UniversalLabel const& dataDefinition);
/// SMPTE 12M inactive or active user bits, or SMPTE 309M.
KAVREL_API bool isTimecodeDataDefinition(Types::UniversalLabel const& dataDefinition);
/// True when track, its sequence and the sequence's data definition exist
/// and the label is an essence (resp. time-code) data definition; false for
/// a null track.
KAVREL_API bool isEssenceTrack(Track const* track);
KAVREL_API bool isTimeCodeTrack(Track const* track);

/// Appends the package's timeline tracks, in track order; tracks is not
/// cleared first.
KAVREL_API void getAllTimelineTracks(GenericPackage const& package, std::list<TimelineTrack*>& tracks);
/// Appends the package's timeline tracks of essence, in track order.
KAVREL_API void getAllEssenceTracks(GenericPackage const& package, std::list<TimelineTrack*>& tracks);
/// The first timeline track of time code, in track order; null when none.
KAVREL_API TimelineTrack* getTimecodeTrack(GenericPackage const& package);

/// The file descriptor of the track trackID: the package's descriptor, or of
/// a multiple descriptor the first sub-descriptor, that is a file descriptor
/// whose LinkedTrackID is trackID, or that has no LinkedTrackID when the
/// package has one track. Null when none is.
KAVREL_API FileDescriptor* fileDescriptorForTrack(SourcePackage const& package, unsigned int trackID);
/// The EssenceContainer label of the descriptor of track: the one
/// fileDescriptorForTrack finds, else the one descriptor (sub-descriptor of
/// a multiple descriptor) of the track's kind, sound or picture. Null when
/// the track is null or has no TrackID, or no single descriptor is found.
KAVREL_API Types::UniversalLabel const* essenceULOfTrack(SourcePackage const& package, TimelineTrack const* track);

/// The track's start and end in seconds: Origin and Origin + Duration (of
/// its sequence) edit units at its EditRate. False, with start and end
/// unchanged, for a null track, a missing Origin, Duration or EditRate, a
/// negative (unknown) Duration, an EditRate whose numerator or denominator is
/// not positive, and a position whose seconds do not fit 64 bits.
KAVREL_API bool trackBoundsInSeconds(TimelineTrack const* track, Templates::Rational<long long>& start,
                                     Templates::Rational<long long>& end);
/// From the earliest start to the latest end of the package's essence
/// tracks, in seconds; -1/1 when the package has no essence track or the
/// bounds of one cannot be computed (or the span does not fit 64 bits).
KAVREL_API Templates::Rational<long long> packageDurationInSeconds(GenericPackage const& package);

/// The DropFrame flag of the first component of the timecode track's sequence.
/// Exceptions::Assertion for a null track; Exceptions::InvalidFormat for a
/// track without sequence or without a resolvable first component, a first
/// component that is no timecode component, and one without DropFrame.
KAVREL_API bool isDropFrame(TimelineTrack const* timecodeTrack);
/// The StartTimecode of the package's timecode track at its rounded frame
/// rate; the empty time code when there is no timecode track, no time-code
/// component with a StartTimecode, or no frame rate (an EditRate that is
/// missing, not positive or above 255 frames a second once rounded up).
/// Exceptions::InvalidValue when the component asks for drop frame at a
/// frame rate other than 30 or 60; the failures of isDropFrame pass through.
KAVREL_API Utils::TimeCode startTimecode(GenericPackage const& package);
/// packageDurationInSeconds counted in frames of the timecode track's EditRate
/// (rounded up) at its rounded frame rate; the empty time code when there is no
/// frame rate, no duration, or the frame count does not fit 64 bits.
/// Exceptions::InvalidValue when the timecode track begins with a component
/// that is no timecode component (a Filler), and when its first component asks
/// for drop frame at a frame rate other than 30 or 60; the other failures of
/// isDropFrame pass through.
KAVREL_API Utils::TimeCode packageDurationAsTimeCode(GenericPackage const& package);

/// True when the package's descriptor has locators and no essence container
/// data of the content storage, or one without BodySID or with BodySID 0, holds
/// its essence. False without locators (the metadata is then not searched).
/// Exceptions::NotFound without a Preface; Exceptions::InvalidFormat when the
/// Preface has no content storage or the package no PackageUID.
KAVREL_API bool isExternalEssence(PartitionMetadata const& metadata, SourcePackage const& package);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
