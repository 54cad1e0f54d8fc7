/*
 * Defines the MPEG-2 video descriptor, a leaf class below CDCIEssenceDescriptor, and its
 * accessors. The yes-or-no properties are Boolean values, while the others are unsigned integers
 * of differing widths.
 */
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>

#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The value types set the ranges: maxGOP and bPictureCount end at 65535, codedContentType and
// profileAndLevel at 255, and bitRate has 32 bits.
KAVREL_STRUCTURAL_LEAF_CLASS(MPEG2VideoDescriptor, CDCIEssenceDescriptor, mpeg2VideoDescriptor)
KAVREL_STRUCTURAL_ACCEPT(MPEG2VideoDescriptor)

KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, singleSequence, Types::Boolean, singleSequence)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, constantBFrames, Types::Boolean, constantBFrames)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, codedContentType, Types::UInt8, codedContentType)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, lowDelay, Types::Boolean, lowDelay)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, closedGOP, Types::Boolean, closedGOP)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, identicalGOP, Types::Boolean, identicalGOP)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, maxGOP, Types::UInt16, maxGOP)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, bPictureCount, Types::UInt16, bPictureCount)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, bitRate, Types::UInt32, bitRate)
KAVREL_STRUCTURAL_SIMPLE(MPEG2VideoDescriptor, profileAndLevel, Types::UInt8, profileAndLevel)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
