/*
 * Double dispatch for code that changes structural sets or needs a mutable pointer to one: the
 * set's non-const accept calls the overload for its class. This level only fixes the interface and
 * holds no state. NonConstDelegateMetadataSetVisitor implements it by passing each set on towards
 * its base class, and GetMetadataSetVisitor uses that chain to turn a set reference into a typed
 * pointer.
 */
#ifndef KAVREL_METADATA_STRUCTURAL_VISITORS_NONCONSTMETADATASETVISITOR_H
#define KAVREL_METADATA_STRUCTURAL_VISITORS_NONCONSTMETADATASETVISITOR_H

#include <Kavrel/Metadata/Structural/Visitors/StructuralClasses.h>
#include <Kavrel/Metadata/Visitors/NonConstMetadataSetVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Visitors
{

/// The non-const form of MetadataSetVisitor: the same visits, reached the
/// same way, each given the set to change. Derive from
/// NonConstDelegateMetadataSetVisitor to handle only a few classes.
class KAVREL_API NonConstMetadataSetVisitor : public Metadata::Visitors::NonConstMetadataSetVisitor
{
public:
    // Virtual, so deleting a visitor through this type also runs the derived destructor.
    ~NonConstMetadataSetVisitor() override;
    using Metadata::Visitors::NonConstMetadataSetVisitor::visit;
    // The delegate overrides each visit of this interface; a visit added here needs an override
    // there too, or the delegate and GetMetadataSetVisitor become abstract.
    virtual void visit(TrackableMetadataSet& set) = 0;
    virtual void visit(Preface& set) = 0;
    virtual void visit(Identification& set) = 0;
    virtual void visit(ContentStorage& set) = 0;
    virtual void visit(EssenceContainerData& set) = 0;
    virtual void visit(GenericPackage& set) = 0;
    virtual void visit(MaterialPackage& set) = 0;
    virtual void visit(SourcePackage& set) = 0;
    virtual void visit(Track& set) = 0;
    virtual void visit(TimelineTrack& set) = 0;
    virtual void visit(EventTrack& set) = 0;
    virtual void visit(StaticTrack& set) = 0;
    // Example of the chain: a TimecodeComponent calls visit(TimecodeComponent&), the delegate
    // passes it on to this visit, and GetMetadataSetVisitor<StructuralComponent> stores it here.
    virtual void visit(StructuralComponent& set) = 0;
    virtual void visit(Sequence& set) = 0;
    virtual void visit(SourceClip& set) = 0;
    virtual void visit(TimecodeComponent& set) = 0;
    virtual void visit(DMSegment& set) = 0;
    virtual void visit(DMSourceClip& set) = 0;
    virtual void visit(PackageMarkerObject& set) = 0;
    virtual void visit(ApplicationObject& set) = 0;
    virtual void visit(ApplicationPlugInObject& set) = 0;
    virtual void visit(ApplicationReferencedObject& set) = 0;
    virtual void visit(DescriptiveFramework& set) = 0;
    virtual void visit(DescriptiveObject& set) = 0;
    virtual void visit(GenericDescriptor& set) = 0;
    virtual void visit(FileDescriptor& set) = 0;
    virtual void visit(GenericPictureEssenceDescriptor& set) = 0;
    virtual void visit(CDCIEssenceDescriptor& set) = 0;
    virtual void visit(RGBAEssenceDescriptor& set) = 0;
    virtual void visit(GenericSoundEssenceDescriptor& set) = 0;
    // The delegate adds overloads for ANCPacketsDescriptor and VBIDataDescriptor, but they are not
    // part of this interface, so a call through this type cannot select them.
    virtual void visit(GenericDataEssenceDescriptor& set) = 0;
    virtual void visit(MPEG2VideoDescriptor& set) = 0;
    virtual void visit(MPEGAudioDescriptor& set) = 0;
    virtual void visit(AES3AudioEssenceDescriptor& set) = 0;
    virtual void visit(SMPTE331MTimeDateItemDescriptor& set) = 0;
    virtual void visit(WAVEAudioEssenceDescriptor& set) = 0;
    virtual void visit(PhysicalDescriptor& set) = 0;
    virtual void visit(WAVEAudioPhysicalDescriptor& set) = 0;
    virtual void visit(MultipleDescriptor& set) = 0;
    virtual void visit(Locator& set) = 0;
    virtual void visit(NetworkLocator& set) = 0;
    virtual void visit(TextLocator& set) = 0;
    virtual void visit(UnknownChunkSet& set) = 0;
    virtual void visit(SubDescriptor& set) = 0;
    virtual void visit(JPEG2000PictureSubDescriptor& set) = 0;
    virtual void visit(AVCSubDescriptor& set) = 0;
};

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
