#include <Kavrel/Metadata/Structural/Visitors/NonConstDelegateMetadataSetVisitor.h>

#include <Kavrel/Metadata/MetadataSet.h>
#if __has_include(<Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#define KAVREL_HAS_AES3AudioEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>)
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#define KAVREL_HAS_ANCPacketsDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/AVCSubDescriptor.h>)
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#define KAVREL_HAS_AVCSubDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/ApplicationObject.h>)
#include <Kavrel/Metadata/Structural/ApplicationObject.h>
#define KAVREL_HAS_ApplicationObject 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/ApplicationPlugInObject.h>)
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>
#define KAVREL_HAS_ApplicationPlugInObject 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/ApplicationReferencedObject.h>)
#include <Kavrel/Metadata/Structural/ApplicationReferencedObject.h>
#define KAVREL_HAS_ApplicationReferencedObject 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#define KAVREL_HAS_CDCIEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/ContentStorage.h>)
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#define KAVREL_HAS_ContentStorage 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/DMSegment.h>)
#include <Kavrel/Metadata/Structural/DMSegment.h>
#define KAVREL_HAS_DMSegment 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/DMSourceClip.h>)
#include <Kavrel/Metadata/Structural/DMSourceClip.h>
#define KAVREL_HAS_DMSourceClip 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/DescriptiveFramework.h>)
#include <Kavrel/Metadata/Structural/DescriptiveFramework.h>
#define KAVREL_HAS_DescriptiveFramework 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/DescriptiveObject.h>)
#include <Kavrel/Metadata/Structural/DescriptiveObject.h>
#define KAVREL_HAS_DescriptiveObject 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/EssenceContainerData.h>)
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#define KAVREL_HAS_EssenceContainerData 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/EventTrack.h>)
#include <Kavrel/Metadata/Structural/EventTrack.h>
#define KAVREL_HAS_EventTrack 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/FileDescriptor.h>)
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#define KAVREL_HAS_FileDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>
#define KAVREL_HAS_GenericDataEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/GenericDescriptor.h>)
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>
#define KAVREL_HAS_GenericDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/GenericPackage.h>)
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#define KAVREL_HAS_GenericPackage 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#define KAVREL_HAS_GenericPictureEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#define KAVREL_HAS_GenericSoundEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/Identification.h>)
#include <Kavrel/Metadata/Structural/Identification.h>
#define KAVREL_HAS_Identification 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>)
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#define KAVREL_HAS_JPEG2000PictureSubDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/Locator.h>)
#include <Kavrel/Metadata/Structural/Locator.h>
#define KAVREL_HAS_Locator 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>)
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#define KAVREL_HAS_MPEG2VideoDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>)
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>
#define KAVREL_HAS_MPEGAudioDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/MaterialPackage.h>)
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#define KAVREL_HAS_MaterialPackage 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/MultipleDescriptor.h>)
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#define KAVREL_HAS_MultipleDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/NetworkLocator.h>)
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#define KAVREL_HAS_NetworkLocator 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/PackageMarkerObject.h>)
#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>
#define KAVREL_HAS_PackageMarkerObject 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/PhysicalDescriptor.h>)
#include <Kavrel/Metadata/Structural/PhysicalDescriptor.h>
#define KAVREL_HAS_PhysicalDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/Preface.h>)
#include <Kavrel/Metadata/Structural/Preface.h>
#define KAVREL_HAS_Preface 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#define KAVREL_HAS_RGBAEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>)
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>
#define KAVREL_HAS_SMPTE331MTimeDateItemDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/Sequence.h>)
#include <Kavrel/Metadata/Structural/Sequence.h>
#define KAVREL_HAS_Sequence 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/SourceClip.h>)
#include <Kavrel/Metadata/Structural/SourceClip.h>
#define KAVREL_HAS_SourceClip 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/SourcePackage.h>)
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#define KAVREL_HAS_SourcePackage 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/StaticTrack.h>)
#include <Kavrel/Metadata/Structural/StaticTrack.h>
#define KAVREL_HAS_StaticTrack 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/StructuralComponent.h>)
#include <Kavrel/Metadata/Structural/StructuralComponent.h>
#define KAVREL_HAS_StructuralComponent 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/SubDescriptor.h>)
#include <Kavrel/Metadata/Structural/SubDescriptor.h>
#define KAVREL_HAS_SubDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/TextLocator.h>)
#include <Kavrel/Metadata/Structural/TextLocator.h>
#define KAVREL_HAS_TextLocator 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/TimecodeComponent.h>)
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#define KAVREL_HAS_TimecodeComponent 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/TimelineTrack.h>)
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#define KAVREL_HAS_TimelineTrack 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/Track.h>)
#include <Kavrel/Metadata/Structural/Track.h>
#define KAVREL_HAS_Track 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/TrackableMetadataSet.h>)
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#define KAVREL_HAS_TrackableMetadataSet 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/UnknownChunkSet.h>)
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#define KAVREL_HAS_UnknownChunkSet 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/VBIDataDescriptor.h>)
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>
#define KAVREL_HAS_VBIDataDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>)
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#define KAVREL_HAS_WAVEAudioEssenceDescriptor 1
#endif
#if __has_include(<Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>)
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>
#define KAVREL_HAS_WAVEAudioPhysicalDescriptor 1
#endif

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

void NonConstDelegateMetadataSetVisitor::visit(MetadataSet&) {}

#if defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(TrackableMetadataSet, Metadata::MetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(TrackableMetadataSet&) {}
#endif
#if defined(KAVREL_HAS_Preface) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(Preface, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(Preface&) {}
#endif
#if defined(KAVREL_HAS_Identification)
KAVREL_DELEGATE_VISIT(Identification, Metadata::MetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(Identification&) {}
#endif
#if defined(KAVREL_HAS_ContentStorage) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(ContentStorage, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(ContentStorage&) {}
#endif
#if defined(KAVREL_HAS_EssenceContainerData) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(EssenceContainerData, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(EssenceContainerData&) {}
#endif
#if defined(KAVREL_HAS_GenericPackage) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(GenericPackage, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(GenericPackage&) {}
#endif
#if defined(KAVREL_HAS_MaterialPackage) && defined(KAVREL_HAS_GenericPackage)
KAVREL_DELEGATE_VISIT(MaterialPackage, GenericPackage)
#else
void NonConstDelegateMetadataSetVisitor::visit(MaterialPackage&) {}
#endif
#if defined(KAVREL_HAS_SourcePackage) && defined(KAVREL_HAS_GenericPackage)
KAVREL_DELEGATE_VISIT(SourcePackage, GenericPackage)
#else
void NonConstDelegateMetadataSetVisitor::visit(SourcePackage&) {}
#endif
#if defined(KAVREL_HAS_Track) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(Track, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(Track&) {}
#endif
#if defined(KAVREL_HAS_TimelineTrack) && defined(KAVREL_HAS_Track)
KAVREL_DELEGATE_VISIT(TimelineTrack, Track)
#else
void NonConstDelegateMetadataSetVisitor::visit(TimelineTrack&) {}
#endif
#if defined(KAVREL_HAS_EventTrack) && defined(KAVREL_HAS_Track)
KAVREL_DELEGATE_VISIT(EventTrack, Track)
#else
void NonConstDelegateMetadataSetVisitor::visit(EventTrack&) {}
#endif
#if defined(KAVREL_HAS_StaticTrack) && defined(KAVREL_HAS_Track)
KAVREL_DELEGATE_VISIT(StaticTrack, Track)
#else
void NonConstDelegateMetadataSetVisitor::visit(StaticTrack&) {}
#endif
#if defined(KAVREL_HAS_StructuralComponent) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(StructuralComponent, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(StructuralComponent&) {}
#endif
#if defined(KAVREL_HAS_Sequence) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(Sequence, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(Sequence&) {}
#endif
#if defined(KAVREL_HAS_SourceClip) && defined(KAVREL_HAS_StructuralComponent)
KAVREL_DELEGATE_VISIT(SourceClip, StructuralComponent)
#else
void NonConstDelegateMetadataSetVisitor::visit(SourceClip&) {}
#endif
#if defined(KAVREL_HAS_TimecodeComponent) && defined(KAVREL_HAS_StructuralComponent)
KAVREL_DELEGATE_VISIT(TimecodeComponent, StructuralComponent)
#else
void NonConstDelegateMetadataSetVisitor::visit(TimecodeComponent&) {}
#endif
#if defined(KAVREL_HAS_DMSegment) && defined(KAVREL_HAS_StructuralComponent)
KAVREL_DELEGATE_VISIT(DMSegment, StructuralComponent)
#else
void NonConstDelegateMetadataSetVisitor::visit(DMSegment&) {}
#endif
#if defined(KAVREL_HAS_DMSourceClip) && defined(KAVREL_HAS_StructuralComponent)
KAVREL_DELEGATE_VISIT(DMSourceClip, StructuralComponent)
#else
void NonConstDelegateMetadataSetVisitor::visit(DMSourceClip&) {}
#endif
#if defined(KAVREL_HAS_PackageMarkerObject) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(PackageMarkerObject, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(PackageMarkerObject&) {}
#endif
#if defined(KAVREL_HAS_ApplicationObject) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(ApplicationObject, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(ApplicationObject&) {}
#endif
#if defined(KAVREL_HAS_ApplicationPlugInObject) && defined(KAVREL_HAS_ApplicationObject)
KAVREL_DELEGATE_VISIT(ApplicationPlugInObject, ApplicationObject)
#else
void NonConstDelegateMetadataSetVisitor::visit(ApplicationPlugInObject&) {}
#endif
#if defined(KAVREL_HAS_ApplicationReferencedObject) && defined(KAVREL_HAS_ApplicationObject)
KAVREL_DELEGATE_VISIT(ApplicationReferencedObject, ApplicationObject)
#else
void NonConstDelegateMetadataSetVisitor::visit(ApplicationReferencedObject&) {}
#endif
#if defined(KAVREL_HAS_DescriptiveFramework) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(DescriptiveFramework, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(DescriptiveFramework&) {}
#endif
#if defined(KAVREL_HAS_DescriptiveObject) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(DescriptiveObject, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(DescriptiveObject&) {}
#endif
#if defined(KAVREL_HAS_GenericDescriptor) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(GenericDescriptor, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(GenericDescriptor&) {}
#endif
#if defined(KAVREL_HAS_FileDescriptor) && defined(KAVREL_HAS_GenericDescriptor)
KAVREL_DELEGATE_VISIT(FileDescriptor, GenericDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(FileDescriptor&) {}
#endif
#if defined(KAVREL_HAS_GenericPictureEssenceDescriptor) && defined(KAVREL_HAS_FileDescriptor)
KAVREL_DELEGATE_VISIT(GenericPictureEssenceDescriptor, FileDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(GenericPictureEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_CDCIEssenceDescriptor) && defined(KAVREL_HAS_GenericPictureEssenceDescriptor)
KAVREL_DELEGATE_VISIT(CDCIEssenceDescriptor, GenericPictureEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(CDCIEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_RGBAEssenceDescriptor) && defined(KAVREL_HAS_GenericPictureEssenceDescriptor)
KAVREL_DELEGATE_VISIT(RGBAEssenceDescriptor, GenericPictureEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(RGBAEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_GenericSoundEssenceDescriptor) && defined(KAVREL_HAS_FileDescriptor)
KAVREL_DELEGATE_VISIT(GenericSoundEssenceDescriptor, FileDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(GenericSoundEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_GenericDataEssenceDescriptor) && defined(KAVREL_HAS_FileDescriptor)
KAVREL_DELEGATE_VISIT(GenericDataEssenceDescriptor, FileDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(GenericDataEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_MPEG2VideoDescriptor) && defined(KAVREL_HAS_CDCIEssenceDescriptor)
KAVREL_DELEGATE_VISIT(MPEG2VideoDescriptor, CDCIEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(MPEG2VideoDescriptor&) {}
#endif
#if defined(KAVREL_HAS_MPEGAudioDescriptor) && defined(KAVREL_HAS_GenericSoundEssenceDescriptor)
KAVREL_DELEGATE_VISIT(MPEGAudioDescriptor, GenericSoundEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(MPEGAudioDescriptor&) {}
#endif
#if defined(KAVREL_HAS_AES3AudioEssenceDescriptor) && defined(KAVREL_HAS_WAVEAudioEssenceDescriptor)
KAVREL_DELEGATE_VISIT(AES3AudioEssenceDescriptor, WAVEAudioEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(AES3AudioEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_SMPTE331MTimeDateItemDescriptor) && defined(KAVREL_HAS_FileDescriptor)
KAVREL_DELEGATE_VISIT(SMPTE331MTimeDateItemDescriptor, FileDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(SMPTE331MTimeDateItemDescriptor&) {}
#endif
#if defined(KAVREL_HAS_WAVEAudioEssenceDescriptor) && defined(KAVREL_HAS_GenericSoundEssenceDescriptor)
KAVREL_DELEGATE_VISIT(WAVEAudioEssenceDescriptor, GenericSoundEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(WAVEAudioEssenceDescriptor&) {}
#endif
#if defined(KAVREL_HAS_PhysicalDescriptor) && defined(KAVREL_HAS_GenericDescriptor)
KAVREL_DELEGATE_VISIT(PhysicalDescriptor, GenericDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(PhysicalDescriptor&) {}
#endif
#if defined(KAVREL_HAS_WAVEAudioPhysicalDescriptor) && defined(KAVREL_HAS_PhysicalDescriptor)
KAVREL_DELEGATE_VISIT(WAVEAudioPhysicalDescriptor, PhysicalDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(WAVEAudioPhysicalDescriptor&) {}
#endif
#if defined(KAVREL_HAS_MultipleDescriptor) && defined(KAVREL_HAS_FileDescriptor)
KAVREL_DELEGATE_VISIT(MultipleDescriptor, FileDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(MultipleDescriptor&) {}
#endif
#if defined(KAVREL_HAS_Locator) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(Locator, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(Locator&) {}
#endif
#if defined(KAVREL_HAS_NetworkLocator) && defined(KAVREL_HAS_Locator)
KAVREL_DELEGATE_VISIT(NetworkLocator, Locator)
#else
void NonConstDelegateMetadataSetVisitor::visit(NetworkLocator&) {}
#endif
#if defined(KAVREL_HAS_TextLocator) && defined(KAVREL_HAS_Locator)
KAVREL_DELEGATE_VISIT(TextLocator, Locator)
#else
void NonConstDelegateMetadataSetVisitor::visit(TextLocator&) {}
#endif
#if defined(KAVREL_HAS_UnknownChunkSet) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(UnknownChunkSet, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(UnknownChunkSet&) {}
#endif
#if defined(KAVREL_HAS_SubDescriptor) && defined(KAVREL_HAS_TrackableMetadataSet)
KAVREL_DELEGATE_VISIT(SubDescriptor, TrackableMetadataSet)
#else
void NonConstDelegateMetadataSetVisitor::visit(SubDescriptor&) {}
#endif
#if defined(KAVREL_HAS_JPEG2000PictureSubDescriptor) && defined(KAVREL_HAS_SubDescriptor)
KAVREL_DELEGATE_VISIT(JPEG2000PictureSubDescriptor, SubDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(JPEG2000PictureSubDescriptor&) {}
#endif
#if defined(KAVREL_HAS_AVCSubDescriptor) && defined(KAVREL_HAS_SubDescriptor)
KAVREL_DELEGATE_VISIT(AVCSubDescriptor, SubDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(AVCSubDescriptor&) {}
#endif
#if defined(KAVREL_HAS_ANCPacketsDescriptor) && defined(KAVREL_HAS_GenericDataEssenceDescriptor)
KAVREL_DELEGATE_VISIT(ANCPacketsDescriptor, GenericDataEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(ANCPacketsDescriptor&) {}
#endif
#if defined(KAVREL_HAS_VBIDataDescriptor) && defined(KAVREL_HAS_GenericDataEssenceDescriptor)
KAVREL_DELEGATE_VISIT(VBIDataDescriptor, GenericDataEssenceDescriptor)
#else
void NonConstDelegateMetadataSetVisitor::visit(VBIDataDescriptor&) {}
#endif

#undef KAVREL_DELEGATE_VISIT

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
