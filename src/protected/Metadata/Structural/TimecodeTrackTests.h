#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_TIMECODETRACKTESTS_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_TIMECODETRACKTESTS_H

// Whether a track carries timecode, asked of any metadata set: the
// serialization orders hold tracks as plain set pointers.

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;

namespace Structural
{

/// isTimeCodeTrack of track when it is a Track; false for any other set.
bool isTimeCodeTrackSet(MetadataSet const& track);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
