/*
 * Defines Track, the abstract base that the timeline, event and static tracks share.
 */
#include <Kavrel/Metadata/Structural/Track.h>

#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The sequence is a strong reference to another set, declared in the mutable form, while the ID,
// number and name are simple values.
KAVREL_STRUCTURAL_ABSTRACT_CLASS(Track, TrackableMetadataSet)
KAVREL_STRUCTURAL_ACCEPT(Track)

KAVREL_STRUCTURAL_SIMPLE(Track, trackID, Types::UInt32, trackID)
KAVREL_STRUCTURAL_SIMPLE(Track, trackNumber, Types::UInt32, trackNumber)
KAVREL_STRUCTURAL_SIMPLE(Track, trackName, Types::UTF16String, trackName)
KAVREL_STRUCTURAL_STRONG_REF_MUTABLE(Track, sequence, Sequence, sequence)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
