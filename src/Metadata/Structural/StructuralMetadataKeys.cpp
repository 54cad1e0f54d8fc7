#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// The structural set keys: one per concrete structural class, then the four
// that the library only offers.
#define KAVREL_STRUCTURAL_METADATA_KEYS(X) \
    X(fillerObject, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.09.00") \
    X(aes3AudioEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.47.00") \
    X(ancPacketsDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.5c.00") \
    X(applicationPlugInObject, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.61.00") \
    X(applicationReferencedObject, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.62.00") \
    X(cdciEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.28.00") \
    X(contentStorage, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.18.00") \
    X(dmSegment, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.41.00") \
    X(dmSourceClip, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.45.00") \
    X(essenceContainerData, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.23.00") \
    X(fileDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.25.00") \
    X(genericDataEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.43.00") \
    X(genericPictureEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.27.00") \
    X(genericSoundEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.42.00") \
    X(eventTrack, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.39.00") \
    X(identification, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.30.00") \
    X(jpeg2000PictureSubDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.5a.00") \
    X(avcSubDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.6e.00") \
    X(materialPackage, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.36.00") \
    X(mpegAudioDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.5e.00") \
    X(mpeg2VideoDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.51.00") \
    X(multipleDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.44.00") \
    X(networkLocator, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.32.00") \
    X(packageMarkerObject, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.60.00") \
    X(preface, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00") \
    X(rgbaEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.29.00") \
    X(sequence, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.0f.00") \
    X(smpte331MTimeDateItemDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.46.00") \
    X(sourceClip, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.11.00") \
    X(sourcePackage, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.37.00") \
    X(staticTrack, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.3a.00") \
    X(textLocator, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.33.00") \
    X(timecodeComponent, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.14.00") \
    X(timelineTrack, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.3b.00") \
    X(unknownChunkSet, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.4f.00") \
    X(vbiDataDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.5b.00") \
    X(waveAudioEssenceDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.48.00") \
    X(waveAudioPhysicalDescriptor, "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.50.00") \
    X(cryptographicFramework, "06.0e.2b.34.02.53.01.01.0d.01.04.01.02.01.00.00") \
    X(cryptographicContext, "06.0e.2b.34.02.53.01.01.0d.01.04.01.02.02.00.00") \
    X(p2_static_framework, "06.0e.2b.34.01.01.01.09.0e.0e.01.01.11.01.01.00") \
    X(p2_event_framework, "06.0e.2b.34.01.01.01.09.0e.0e.01.01.11.01.02.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(StructuralMetadataKeys, KLV::Key, 16, KAVREL_STRUCTURAL_METADATA_KEYS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
