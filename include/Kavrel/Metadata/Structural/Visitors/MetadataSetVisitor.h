/*
 * Double dispatch for read-only work on structural sets: code holding only a base reference calls
 * accept on the set, and the set calls back the visit overload for its class. The visits are pure
 * virtual and nothing here forwards from a class to its base, so a concrete visitor has to
 * implement them all, including the ones it ignores. The class keeps no state; whatever a visitor
 * collects lives in the derived class.
 */
#ifndef KAVREL_METADATA_STRUCTURAL_VISITORS_METADATASETVISITOR_H
#define KAVREL_METADATA_STRUCTURAL_VISITORS_METADATASETVISITOR_H

#include <Kavrel/Metadata/Structural/Visitors/StructuralClasses.h>
#include <Kavrel/Metadata/Visitors/MetadataSetVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Visitors
{

/// A visitor that a structural set's const accept recognises: it calls the
/// visit of the set's own class (a filler: StructuralComponent; ANC packets
/// and VBI data descriptors: GenericDataEssenceDescriptor). A plain set, or
/// any set given a visitor that is not of this class, calls
/// visit(MetadataSet const&).
class KAVREL_API MetadataSetVisitor : public Metadata::Visitors::MetadataSetVisitor
{
public:
    // The one virtual function declared here that is not pure. Destructors of derived visitors
    // call it, so its definition must be linked in.
    ~MetadataSetVisitor() override;
    using Metadata::Visitors::MetadataSetVisitor::visit;
    // Reached only by a set whose accept resolves to this class; a Track, for example, has its own
    // accept and goes to visit(Track const&).
    virtual void visit(TrackableMetadataSet const& set) = 0;
    virtual void visit(Preface const& set) = 0;
    virtual void visit(Identification const& set) = 0;
    virtual void visit(ContentStorage const& set) = 0;
    virtual void visit(EssenceContainerData const& set) = 0;
    virtual void visit(GenericPackage const& set) = 0;
    virtual void visit(MaterialPackage const& set) = 0;
    virtual void visit(SourcePackage const& set) = 0;
    virtual void visit(Track const& set) = 0;
    // A TimelineTrack arrives here and not in visit(Track const&), although it is a Track: its own
    // accept selects this overload. Handling common to all tracks must therefore be called from
    // each track visit.
    virtual void visit(TimelineTrack const& set) = 0;
    virtual void visit(EventTrack const& set) = 0;
    virtual void visit(StaticTrack const& set) = 0;
    virtual void visit(Sequence const& set) = 0;
    virtual void visit(StructuralComponent const& set) = 0;
    virtual void visit(SourceClip const& set) = 0;
    virtual void visit(TimecodeComponent const& set) = 0;
    virtual void visit(DMSegment const& set) = 0;
    // Separate from visit(SourceClip const&), so a visitor that treats both kinds of clip alike
    // has to implement both.
    virtual void visit(DMSourceClip const& set) = 0;
    virtual void visit(PackageMarkerObject const& set) = 0;
    virtual void visit(ApplicationObject const& set) = 0;
    virtual void visit(ApplicationPlugInObject const& set) = 0;
    virtual void visit(ApplicationReferencedObject const& set) = 0;
    virtual void visit(DescriptiveFramework const& set) = 0;
    virtual void visit(DescriptiveObject const& set) = 0;
    virtual void visit(GenericDescriptor const& set) = 0;
    virtual void visit(FileDescriptor const& set) = 0;
    virtual void visit(GenericPictureEssenceDescriptor const& set) = 0;
    virtual void visit(CDCIEssenceDescriptor const& set) = 0;
    virtual void visit(RGBAEssenceDescriptor const& set) = 0;
    virtual void visit(GenericSoundEssenceDescriptor const& set) = 0;
    virtual void visit(GenericDataEssenceDescriptor const& set) = 0;
    virtual void visit(MPEG2VideoDescriptor const& set) = 0;
    virtual void visit(MPEGAudioDescriptor const& set) = 0;
    virtual void visit(SMPTE331MTimeDateItemDescriptor const& set) = 0;
    virtual void visit(WAVEAudioEssenceDescriptor const& set) = 0;
    virtual void visit(AES3AudioEssenceDescriptor const& set) = 0;
    virtual void visit(PhysicalDescriptor const& set) = 0;
    virtual void visit(WAVEAudioPhysicalDescriptor const& set) = 0;
    virtual void visit(MultipleDescriptor const& set) = 0;
    virtual void visit(Locator const& set) = 0;
    virtual void visit(NetworkLocator const& set) = 0;
    virtual void visit(TextLocator const& set) = 0;
    virtual void visit(UnknownChunkSet const& set) = 0;
    virtual void visit(SubDescriptor const& set) = 0;
    virtual void visit(JPEG2000PictureSubDescriptor const& set) = 0;
    // A further structural class with its own visit needs a pure virtual here and a declaration in
    // StructuralClasses.h; each concrete visitor then stays abstract until it overrides the new
    // visit.
    virtual void visit(AVCSubDescriptor const& set) = 0;
};

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
