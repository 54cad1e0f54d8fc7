/*
 * Defines the MPEG audio descriptor, which adds a 32-bit bit rate to the properties it inherits
 * from GenericSoundEssenceDescriptor.
 */
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>

#include <Kavrel/Types/UInt32.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(MPEGAudioDescriptor, GenericSoundEssenceDescriptor, mpegAudioDescriptor)
KAVREL_STRUCTURAL_ACCEPT(MPEGAudioDescriptor)

KAVREL_STRUCTURAL_SIMPLE(MPEGAudioDescriptor, mpegAudioBitRate, Types::UInt32, mpegAudioBitRate)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
