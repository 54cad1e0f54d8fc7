/*
 * Defines SourceClip, which points at a package and a track by storing their identifiers rather
 * than references to the sets. The overloads that take a Track or GenericPackage check ownership,
 * extract the identifier and pass it to the plain setters. Package and track are set by separate
 * calls, and only the package is resolved back to an object.
 */
#include <Kavrel/Metadata/Structural/SourceClip.h>

#include <Kavrel/Metadata/Structural/DistiguishedValue.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_CLASS(SourceClip, StructuralComponent, sourceClip)
KAVREL_STRUCTURAL_ACCEPT(SourceClip)

KAVREL_STRUCTURAL_SIMPLE(SourceClip, dataDefinition, Types::UniversalLabel, dataDefinition)
KAVREL_STRUCTURAL_SIMPLE(SourceClip, duration, Types::Length, duration)
KAVREL_STRUCTURAL_SIMPLE(SourceClip, startPosition, Types::Position, startPosition)
KAVREL_STRUCTURAL_SIMPLE(SourceClip, sourcePackageUID, Types::UMID32, sourcePackageID)

void SourceClip::sourceTrackID(Types::UInt32 const* value)
{
    // A null value is passed on and empties the property, unlike sourceTrack(nullptr), which
    // stores the number 0.
    setSimpleAttribute<Types::UInt32>(this, StructuralMetadataULs::sourceTrackID(), value);
}

Types::UInt32 const* SourceClip::sourceTrack() const
{
    // This returns the stored number, including 0, and not a Track; finding the track is left to
    // the caller.
    return getSimpleAttribute<Types::UInt32, SimpleElement>(this, StructuralMetadataULs::sourceTrackID());
}

void SourceClip::sourceTrack(Track const* track)
{
    if (track == nullptr)
    {
        // Track 0 is the value that says "no source track", not an absent one.
        Types::UInt32 const none(0);
        sourceTrackID(&none);
        return;
    }
    // The clip must already share an owner with the track, since only the bare number is kept and
    // nothing in it tells which file it came from.
    assertSameOwner(this, track, "this -> owner () == toSet -> owner ()");
    sourceTrackID(track->trackID());
}

GenericPackage* SourceClip::sourcePackage() const
{
    Types::UMID32 const* uid = sourcePackageUID();
    // An absent identifier and the null UMID both mean there is no package to look up, so a clip
    // set with sourcePackage(nullptr) reads back as null.
    if (uid == nullptr || *uid == DistiguishedValue::nullUMID32())
        return nullptr;
    // The lookup goes by the value of the packageUID property, starting from this clip.
    return getMetadataSet<GenericPackage, Types::UMID32>(this, StructuralMetadataULs::packageUID(), *uid);
}

void SourceClip::sourcePackage(GenericPackage const* package)
{
    if (package == nullptr)
    {
        // The null UMID ends a chain of packages; an empty property would
        // make the clip incomplete instead.
        sourcePackageUID(&DistiguishedValue::nullUMID32());
        return;
    }
    assertSameOwner(this, package, "this -> owner () == toSet -> owner ()");
    sourcePackageUID(package->packageUID());
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
