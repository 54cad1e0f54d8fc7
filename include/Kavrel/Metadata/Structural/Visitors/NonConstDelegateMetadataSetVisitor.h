#ifndef KAVREL_METADATA_STRUCTURAL_VISITORS_NONCONSTDELEGATEMETADATASETVISITOR_H
#define KAVREL_METADATA_STRUCTURAL_VISITORS_NONCONSTDELEGATEMETADATASETVISITOR_H

#include <Kavrel/Metadata/Structural/Visitors/NonConstMetadataSetVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Visitors
{

/// Every visit passes the set on to the visit of its class's base, up to
/// visit(MetadataSet&), which does nothing. Override the visit of one class
/// to receive the sets of that class and of every class below it, with one
/// exception: a DMSourceClip goes to StructuralComponent, not SourceClip.
/// The visits of ANCPacketsDescriptor and VBIDataDescriptor pass on to
/// GenericDataEssenceDescriptor, but no set's accept calls them: those
/// descriptors are visited as GenericDataEssenceDescriptor.
class KAVREL_API NonConstDelegateMetadataSetVisitor : public NonConstMetadataSetVisitor
{
public:
    ~NonConstDelegateMetadataSetVisitor() override;
    void visit(MetadataSet& set) override;
    void visit(TrackableMetadataSet& set) override;
    void visit(Preface& set) override;
    void visit(Identification& set) override;
    void visit(ContentStorage& set) override;
    void visit(EssenceContainerData& set) override;
    void visit(GenericPackage& set) override;
    void visit(MaterialPackage& set) override;
    void visit(SourcePackage& set) override;
    void visit(Track& set) override;
    void visit(TimelineTrack& set) override;
    void visit(EventTrack& set) override;
    void visit(StaticTrack& set) override;
    void visit(StructuralComponent& set) override;
    void visit(Sequence& set) override;
    void visit(SourceClip& set) override;
    void visit(TimecodeComponent& set) override;
    void visit(DMSegment& set) override;
    void visit(DMSourceClip& set) override;
    void visit(PackageMarkerObject& set) override;
    void visit(ApplicationObject& set) override;
    void visit(ApplicationPlugInObject& set) override;
    void visit(ApplicationReferencedObject& set) override;
    void visit(DescriptiveFramework& set) override;
    void visit(DescriptiveObject& set) override;
    void visit(GenericDescriptor& set) override;
    void visit(FileDescriptor& set) override;
    void visit(GenericPictureEssenceDescriptor& set) override;
    void visit(CDCIEssenceDescriptor& set) override;
    void visit(RGBAEssenceDescriptor& set) override;
    void visit(GenericSoundEssenceDescriptor& set) override;
    void visit(GenericDataEssenceDescriptor& set) override;
    void visit(MPEG2VideoDescriptor& set) override;
    void visit(MPEGAudioDescriptor& set) override;
    void visit(AES3AudioEssenceDescriptor& set) override;
    void visit(SMPTE331MTimeDateItemDescriptor& set) override;
    void visit(WAVEAudioEssenceDescriptor& set) override;
    void visit(PhysicalDescriptor& set) override;
    void visit(WAVEAudioPhysicalDescriptor& set) override;
    void visit(MultipleDescriptor& set) override;
    void visit(Locator& set) override;
    void visit(NetworkLocator& set) override;
    void visit(TextLocator& set) override;
    void visit(UnknownChunkSet& set) override;
    void visit(SubDescriptor& set) override;
    void visit(JPEG2000PictureSubDescriptor& set) override;
    void visit(AVCSubDescriptor& set) override;
    virtual void visit(ANCPacketsDescriptor& set);
    virtual void visit(VBIDataDescriptor& set);
};

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
