/*
 * Forward declarations suffice for the visitor interfaces because their visits take the sets by
 * reference, which keeps the class headers out of every visitor; code that uses a set's members,
 * or converts it to its base, must include that class's own header.
 */
#ifndef KAVREL_METADATA_STRUCTURAL_VISITORS_STRUCTURALCLASSES_H
#define KAVREL_METADATA_STRUCTURAL_VISITORS_STRUCTURALCLASSES_H

// The structural classes, declared, for the visitors that name them all.

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class AES3AudioEssenceDescriptor;
// Named by an extra overload of NonConstDelegateMetadataSetVisitor, not by the two visitor
// interfaces.
class ANCPacketsDescriptor;
class AVCSubDescriptor;
class ApplicationObject;
class ApplicationPlugInObject;
class ApplicationReferencedObject;
class CDCIEssenceDescriptor;
class ContentStorage;
class DMSegment;
class DMSourceClip;
class DescriptiveFramework;
class DescriptiveObject;
class EssenceContainerData;
class EventTrack;
class FileDescriptor;
class Filler;
class GenericDataEssenceDescriptor;
class GenericDescriptor;
class GenericPackage;
class GenericPictureEssenceDescriptor;
class GenericSoundEssenceDescriptor;
class Identification;
class JPEG2000PictureSubDescriptor;
class Locator;
class MPEG2VideoDescriptor;
class MPEGAudioDescriptor;
class MaterialPackage;
class MultipleDescriptor;
class NetworkLocator;
class PackageMarkerObject;
class PhysicalDescriptor;
class Preface;
class RGBAEssenceDescriptor;
class SMPTE331MTimeDateItemDescriptor;
class Sequence;
class SourceClip;
class SourcePackage;
class StaticTrack;
class StructuralComponent;
class SubDescriptor;
class TextLocator;
class TimecodeComponent;
class TimelineTrack;
class Track;
class TrackableMetadataSet;
class UnknownChunkSet;
// Like ANCPacketsDescriptor, needed for an overload that only the delegate declares.
class VBIDataDescriptor;
class WAVEAudioEssenceDescriptor;
class WAVEAudioPhysicalDescriptor;

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
