/*
 * Defines the abstract base of packages, with their identity, name, dates and tracks, and a lookup
 * of a track by its ID. The packageUID kept here is what ContentStorage and EssenceContainerData
 * search for.
 */
#include <Kavrel/Metadata/Structural/GenericPackage.h>

#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_ABSTRACT_CLASS(GenericPackage, TrackableMetadataSet)
KAVREL_STRUCTURAL_ACCEPT(GenericPackage)

KAVREL_STRUCTURAL_SIMPLE(GenericPackage, packageUID, Types::UMID32, packageUID)
KAVREL_STRUCTURAL_SIMPLE(GenericPackage, packageName, Types::UTF16String, packageName)
KAVREL_STRUCTURAL_SIMPLE(GenericPackage, packageCreationDate, Types::Timestamp, packageCreationDate)
KAVREL_STRUCTURAL_SIMPLE(GenericPackage, packageModifiedDate, Types::Timestamp, packageModifiedDate)
KAVREL_STRUCTURAL_ARRAY_REFS(GenericPackage, tracksCount, track, addTrack, removeTrack, Track, tracks)

Track* GenericPackage::track(Types::UInt32 const& trackID) const
{
    // Through the virtual operations, so that a subclass's view of its tracks
    // is the one searched.
    unsigned int const count = tracksCount();
    // IDs and positions are separate numbers: with track IDs 2, 5 and 7, asking for 5 returns the
    // track at index 1.
    for (unsigned int index = 0; index < count; ++index)
    {
        // The plain unsigned argument selects the overload that takes a position, not this one.
        Track* candidate = track(index);
        if (candidate == nullptr)
            continue;
        Types::UInt32 const* id = candidate->trackID();
        // A track without an ID cannot match, and if two tracks share an ID the lower index wins.
        if (id != nullptr && *id == trackID)
            return candidate;
    }
    return nullptr;
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
