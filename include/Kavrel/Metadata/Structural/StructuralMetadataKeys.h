#ifndef KAVREL_METADATA_STRUCTURAL_STRUCTURALMETADATAKEYS_H
#define KAVREL_METADATA_STRUCTURAL_STRUCTURALMETADATAKEYS_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The keys of the SMPTE 377M structural sets: one per concrete structural
/// class (06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.xx.00, a local set with
/// 2-byte tags and 2-byte lengths), by which each class's constructor and the
/// set factory know it, followed by four keys that no structural class uses,
/// offered to clients: the cryptographic framework and context, and the P2
/// static and event frameworks.
///
/// Every function returns the same constant object on every call; the
/// objects exist while the library is loaded, so a caller may keep the
/// reference. A call never fails and never allocates.
class KAVREL_API StructuralMetadataKeys
{
public:
    StructuralMetadataKeys() = delete;

    static KLV::Key const& fillerObject();
    static KLV::Key const& aes3AudioEssenceDescriptor();
    static KLV::Key const& ancPacketsDescriptor();
    static KLV::Key const& applicationPlugInObject();
    static KLV::Key const& applicationReferencedObject();
    static KLV::Key const& cdciEssenceDescriptor();
    static KLV::Key const& contentStorage();
    static KLV::Key const& dmSegment();
    static KLV::Key const& dmSourceClip();
    static KLV::Key const& essenceContainerData();
    static KLV::Key const& fileDescriptor();
    static KLV::Key const& genericDataEssenceDescriptor();
    static KLV::Key const& genericPictureEssenceDescriptor();
    static KLV::Key const& genericSoundEssenceDescriptor();
    static KLV::Key const& eventTrack();
    static KLV::Key const& identification();
    static KLV::Key const& jpeg2000PictureSubDescriptor();
    static KLV::Key const& avcSubDescriptor();
    static KLV::Key const& materialPackage();
    static KLV::Key const& mpegAudioDescriptor();
    static KLV::Key const& mpeg2VideoDescriptor();
    static KLV::Key const& multipleDescriptor();
    static KLV::Key const& networkLocator();
    static KLV::Key const& packageMarkerObject();
    static KLV::Key const& preface();
    static KLV::Key const& rgbaEssenceDescriptor();
    static KLV::Key const& sequence();
    static KLV::Key const& smpte331MTimeDateItemDescriptor();
    static KLV::Key const& sourceClip();
    static KLV::Key const& sourcePackage();
    static KLV::Key const& staticTrack();
    static KLV::Key const& textLocator();
    static KLV::Key const& timecodeComponent();
    static KLV::Key const& timelineTrack();
    static KLV::Key const& unknownChunkSet();
    static KLV::Key const& vbiDataDescriptor();
    static KLV::Key const& waveAudioEssenceDescriptor();
    static KLV::Key const& waveAudioPhysicalDescriptor();

    // Keys that no structural class uses.
    static KLV::Key const& cryptographicFramework();
    static KLV::Key const& cryptographicContext();
    static KLV::Key const& p2_static_framework();
    static KLV::Key const& p2_event_framework();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
