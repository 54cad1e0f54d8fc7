/*
 * Walks a mutable metadata set up its class hierarchy, one visit per level. The overloads made by
 * the macro call visit again with the set cast to the named base, so overload choice moves up
 * until MetadataSet is reached and the chain ends. A derived visitor can therefore override the
 * overload for a general class and receive its subclasses too. The set headers are included
 * because the cast to a base needs the derived class to be complete.
 */
#include <Kavrel/Metadata/Structural/Visitors/NonConstDelegateMetadataSetVisitor.h>

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#include <Kavrel/Metadata/Structural/ApplicationObject.h>
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>
#include <Kavrel/Metadata/Structural/ApplicationReferencedObject.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DMSegment.h>
#include <Kavrel/Metadata/Structural/DMSourceClip.h>
#include <Kavrel/Metadata/Structural/DescriptiveFramework.h>
#include <Kavrel/Metadata/Structural/DescriptiveObject.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/EventTrack.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#include <Kavrel/Metadata/Structural/Locator.h>
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>
#include <Kavrel/Metadata/Structural/PhysicalDescriptor.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StaticTrack.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>
#include <Kavrel/Metadata/Structural/SubDescriptor.h>
#include <Kavrel/Metadata/Structural/TextLocator.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Visitors
{

// Each visit hands the set on as its base class.
#define KAVREL_DELEGATE_VISIT(Class, Base) \
    void NonConstDelegateMetadataSetVisitor::visit(Class& set) { visit(static_cast<Base&>(set)); }

NonConstDelegateMetadataSetVisitor::~NonConstDelegateMetadataSetVisitor() {}

// End of the chain. A set that no override has caught on the way arrives here and is left
// unchanged, so a class the visitor does not handle is passed over without an error. Overriding
// this overload gives a catch-all for sets that no more specific override has stopped. An override
// further down that also wants the general treatment has to call the next visit itself, because
// the climb goes on only through the bodies defined here.
void NonConstDelegateMetadataSetVisitor::visit(MetadataSet&) {}

// The cast picks the next overload: passing the set uncast would select the same visit again and
// recurse without end. Name the direct base in each pair, since a base further up also compiles
// but skips the overrides in between. For example, an AES3AudioEssenceDescriptor climbs through
// WAVEAudioEssenceDescriptor, GenericSoundEssenceDescriptor, FileDescriptor, GenericDescriptor and
// TrackableMetadataSet to MetadataSet, six steps in all. Identification takes one step and
// bypasses TrackableMetadataSet. Sequence goes straight to TrackableMetadataSet, so an override
// for StructuralComponent does not see it.
KAVREL_DELEGATE_VISIT(TrackableMetadataSet, Metadata::MetadataSet)
KAVREL_DELEGATE_VISIT(Preface, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(Identification, Metadata::MetadataSet)
KAVREL_DELEGATE_VISIT(ContentStorage, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(EssenceContainerData, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(GenericPackage, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(MaterialPackage, GenericPackage)
KAVREL_DELEGATE_VISIT(SourcePackage, GenericPackage)
KAVREL_DELEGATE_VISIT(Track, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(TimelineTrack, Track)
KAVREL_DELEGATE_VISIT(EventTrack, Track)
KAVREL_DELEGATE_VISIT(StaticTrack, Track)
KAVREL_DELEGATE_VISIT(StructuralComponent, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(Sequence, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(SourceClip, StructuralComponent)
KAVREL_DELEGATE_VISIT(TimecodeComponent, StructuralComponent)
KAVREL_DELEGATE_VISIT(DMSegment, StructuralComponent)
KAVREL_DELEGATE_VISIT(DMSourceClip, StructuralComponent)
KAVREL_DELEGATE_VISIT(PackageMarkerObject, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(ApplicationObject, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(ApplicationPlugInObject, ApplicationObject)
KAVREL_DELEGATE_VISIT(ApplicationReferencedObject, ApplicationObject)
KAVREL_DELEGATE_VISIT(DescriptiveFramework, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(DescriptiveObject, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(GenericDescriptor, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(FileDescriptor, GenericDescriptor)
KAVREL_DELEGATE_VISIT(GenericPictureEssenceDescriptor, FileDescriptor)
KAVREL_DELEGATE_VISIT(CDCIEssenceDescriptor, GenericPictureEssenceDescriptor)
KAVREL_DELEGATE_VISIT(RGBAEssenceDescriptor, GenericPictureEssenceDescriptor)
KAVREL_DELEGATE_VISIT(GenericSoundEssenceDescriptor, FileDescriptor)
KAVREL_DELEGATE_VISIT(GenericDataEssenceDescriptor, FileDescriptor)
KAVREL_DELEGATE_VISIT(MPEG2VideoDescriptor, CDCIEssenceDescriptor)
KAVREL_DELEGATE_VISIT(MPEGAudioDescriptor, GenericSoundEssenceDescriptor)
KAVREL_DELEGATE_VISIT(AES3AudioEssenceDescriptor, WAVEAudioEssenceDescriptor)
KAVREL_DELEGATE_VISIT(SMPTE331MTimeDateItemDescriptor, FileDescriptor)
KAVREL_DELEGATE_VISIT(WAVEAudioEssenceDescriptor, GenericSoundEssenceDescriptor)
KAVREL_DELEGATE_VISIT(PhysicalDescriptor, GenericDescriptor)
KAVREL_DELEGATE_VISIT(WAVEAudioPhysicalDescriptor, PhysicalDescriptor)
KAVREL_DELEGATE_VISIT(MultipleDescriptor, FileDescriptor)
KAVREL_DELEGATE_VISIT(Locator, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(NetworkLocator, Locator)
KAVREL_DELEGATE_VISIT(TextLocator, Locator)
KAVREL_DELEGATE_VISIT(UnknownChunkSet, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(SubDescriptor, TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(JPEG2000PictureSubDescriptor, SubDescriptor)
KAVREL_DELEGATE_VISIT(AVCSubDescriptor, SubDescriptor)
KAVREL_DELEGATE_VISIT(ANCPacketsDescriptor, GenericDataEssenceDescriptor)
KAVREL_DELEGATE_VISIT(VBIDataDescriptor, GenericDataEssenceDescriptor)

#undef KAVREL_DELEGATE_VISIT

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
