#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_TIMECODETRACKSETS_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_TIMECODETRACKSETS_H

// Whether a set the writer finds among a package's tracks carries timecode.

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;

namespace Structural
{

/// isTimeCodeTrack of track taken as a Track: true when its Sequence
/// resolves, through its owner's index, to a Sequence whose DataDefinition is
/// a timecode label. False for a set that is no Track, for an empty or
/// unresolved reference and for a target that is no Sequence; the typed
/// accessors' Exceptions::Assertion for a track without an owner.
bool isTimeCodeTrackSet(MetadataSet const& track);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
