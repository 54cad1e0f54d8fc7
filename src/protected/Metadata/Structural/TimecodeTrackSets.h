#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_TIMECODETRACKSETS_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_TIMECODETRACKSETS_H

// Whether a track carries timecode, asked of any metadata set through its
// elements, so that plain sets and the typed classes answer alike.

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;

namespace Structural
{

/// True when track has a Sequence that resolves, through its owner's index,
/// to a set whose DataDefinition is a timecode label. False for a set whose
/// class lacks either property, for an empty or unresolved reference, and
/// for a set without an owner.
bool isTimeCodeTrackSet(MetadataSet const& track);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
