/*
 * Defines the sound descriptor class and its property accessors through the structural accessor
 * macros. The class sits below FileDescriptor and is itself the base that MPEGAudioDescriptor
 * builds on. In PackageHelpers.cpp its type is what marks a descriptor as one for sound, when a
 * track has no descriptor linked to it.
 */
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>

#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// Declared with the non-leaf class macro, since MPEGAudioDescriptor names this class as its base.
KAVREL_STRUCTURAL_CLASS(GenericSoundEssenceDescriptor, FileDescriptor, genericSoundEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(GenericSoundEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, audioSamplingRate, Types::Rational, audioSamplingRate)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, lockedUnlocked, Types::Boolean, lockedUnlocked)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, audioRefLevel, Types::Int8, audioRefLevel)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, electroSpatialFormulation, Types::UInt8,
                         electroSpatialFormulation)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, channelCount, Types::UInt32, channelCount)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, quantizationBits, Types::UInt32, quantizationBits)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, dialNorm, Types::Int8, dialNorm)
KAVREL_STRUCTURAL_SIMPLE(GenericSoundEssenceDescriptor, soundEssenceCompression, Types::UniversalLabel,
                         soundEssenceCompression)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
