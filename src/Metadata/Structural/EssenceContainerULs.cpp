// Written by scripts/generate-standard-dictionary.py from the SMPTE Metadata Registers; do not edit.
#include <Kavrel/Metadata/Structural/StandardLabels.h>

#include "Metadata/Structural/ConstantCatalogue.h"

#define KAVREL_ESSENCE_CONTAINER_ULS(X) \
    X(frameWrappedBroadcastWaveAudioData, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00") \
    X(clipWrappedBroadcastWaveAudioData, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00") \
    X(frameWrappedAES3AudioData, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.03.00") \
    X(clipWrappedAES3AudioData, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.04.00") \
    X(frameWrappedALawAudio, "06.0e.2b.34.04.01.01.03.0d.01.03.01.02.0a.01.00") \
    X(clipWrappedALawAudio, "06.0e.2b.34.04.01.01.03.0d.01.03.01.02.0a.02.00") \
    X(frameWrappedMPEGESVideoStream0SID, "06.0e.2b.34.04.01.01.02.0d.01.03.01.02.04.60.01") \
    X(clipWrappedMPEGESVideoStream0SID, "06.0e.2b.34.04.01.01.02.0d.01.03.01.02.04.60.02") \
    X(frameWrappedSMPTED10625x50I50MbpsDefinedTemplate, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01") \
    X(frameWrappedSMPTED10525x5994I50MbpsDefinedTemplate, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.02.01") \
    X(frameWrappedSMPTED10625x50I40MbpsDefinedTemplate, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.03.01") \
    X(frameWrappedSMPTED10525x5994I40MbpsDefinedTemplate, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.04.01") \
    X(frameWrappedSMPTED10625x50I30MbpsDefinedTemplate, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.01") \
    X(frameWrappedSMPTED10525x5994I30MbpsDefinedTemplate, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.06.01") \
    X(fuFrameWrappedUndefinedInterlacePictureElement, "06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.01.00") \
    X(cnClipWrappedPictureElement, "06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.02.00") \
    X(p1FrameWrappedPictureElement, "06.0e.2b.34.04.01.01.0d.0d.01.03.01.02.0c.06.00") \
    X(f1FieldWrappedPictureElement, "06.0e.2b.34.04.01.01.0d.0d.01.03.01.02.0c.05.00") \
    X(avcByteStreamWithVideoStream0SIDFrameWrapped, "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.01") \
    X(avcByteStreamWithVideoStream0SIDClipWrapped, "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.02") \
    X(avcnalUnitStreamWithVideoStream0SIDFrameWrapped, "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.0f.60.01") \
    X(avcnalUnitStreamWithVideoStream0SIDClipWrapped, "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.0f.60.02") \
    X(frameWrappedVC3Pictures, "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.01.00") \
    X(clipWrappedVC3Pictures, "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00") \
    X(frameWrappedUncompressedNonStandardVideoLineFormat, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.7f.01") \
    X(clipWrappedUncompressedNonStandardVideoLineFormat, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.7f.02") \
    X(frameWrappedUncompressed625x50I720422, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.05") \
    X(frameWrappedUncompressed525x5994I720422, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.01") \
    X(frameWrappedUncompressed1080x50I1920422, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.02.29") \
    X(frameWrappedUncompressed1080x5994I1920422, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.02.39") \
    X(frameWrappedUncompressed1080x25P1920422, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.02.21") \
    X(frameWrappedUncompressed720x50P1280422, "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.03.19") \
    X(genericEssenceMultipleMappings, "06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(EssenceContainerULs, Types::UniversalLabel, 16, KAVREL_ESSENCE_CONTAINER_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
