// Written by scripts/generate-standard-dictionary.py from the SMPTE Metadata Registers; do not edit.
#include <Kavrel/Metadata/Structural/StandardLabels.h>

#include "Metadata/Structural/ConstantCatalogue.h"

#define KAVREL_SOUND_CODING_ULS(X) \
    X(smpte382mDefaultUncompressedSoundCoding, "06.0e.2b.34.04.01.01.0a.04.02.02.01.01.00.00.00") \
    X(undefinedSoundCoding, "06.0e.2b.34.04.01.01.01.04.02.02.01.7f.00.00.00") \
    X(aiffUncompressedCoding, "06.0e.2b.34.04.01.01.07.04.02.02.01.7e.00.00.00") \
    X(aLawCodedAudioDefault, "06.0e.2b.34.04.01.01.03.04.02.02.02.03.01.01.00") \
    X(mpeg2Layer1CompressedAudio, "06.0e.2b.34.04.01.01.01.04.02.02.02.03.02.06.00") \
    X(mpeg2aacCompressedAudio, "06.0e.2b.34.04.01.01.03.04.02.02.02.03.03.01.00") \
    X(dolbyECompressedAudio, "06.0e.2b.34.04.01.01.01.04.02.02.02.03.02.1c.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(SoundCodingULs, Types::UniversalLabel, 16, KAVREL_SOUND_CODING_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
