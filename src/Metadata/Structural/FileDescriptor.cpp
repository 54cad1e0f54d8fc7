/*
 * Defines the properties common to descriptors of file essence and links a descriptor to its
 * track. The link is stored as a track ID, so the setter takes a Track but the getter returns a
 * number.
 */
#include <Kavrel/Metadata/Structural/FileDescriptor.h>

#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_CLASS(FileDescriptor, GenericDescriptor, fileDescriptor)
KAVREL_STRUCTURAL_ACCEPT(FileDescriptor)

KAVREL_STRUCTURAL_SIMPLE(FileDescriptor, sampleRate, Types::Rational, sampleRate)
KAVREL_STRUCTURAL_SIMPLE(FileDescriptor, containerDuration, Types::Length, containerDuration)
KAVREL_STRUCTURAL_SIMPLE(FileDescriptor, essenceContainer, Types::UniversalLabel, essenceContainer)
KAVREL_STRUCTURAL_SIMPLE(FileDescriptor, codec, Types::UniversalLabel, codec)

Types::UInt32 const* FileDescriptor::linkedTrack() const
{
    // To get from this ID to the object, pass it to GenericPackage::track on the package that
    // holds the track.
    return getSimpleAttribute<Types::UInt32, SimpleElement>(this, StructuralMetadataULs::linkedTrackID());
}

void FileDescriptor::linkedTrack(Track const* track)
{
    Types::UInt32 const* trackID = nullptr;
    if (track != nullptr)
    {
        // A bare ID carries no hint of its owner, so a track from elsewhere could be mistaken for
        // a local one.
        assertSameOwner(this, track, "this -> owner () == toSet -> owner ()");
        trackID = track->trackID();
    }
    // The ID is null here for a null track and also for a track that has no ID yet.
    setSimpleAttribute<Types::UInt32>(this, StructuralMetadataULs::linkedTrackID(), trackID);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
