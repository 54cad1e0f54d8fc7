/*
 * Defines the AVC coding parameters as a sub-descriptor, a set that accompanies a descriptor
 * instead of being a file descriptor itself. Because its base is SubDescriptor, it can be attached
 * through GenericDescriptor::addLinkedSubDescriptor, and picture geometry stays in the picture
 * descriptor.
 */
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>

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

// The value types set the ranges. Profile, level, decoding delay and reference frame count are
// UInt8 and stop at 255, GOP size and B picture count are UInt16 and stop at 65535, and the bit
// rates are UInt32, since a rate such as 50000000 would not fit in 16 bits. The two parameter set
// flags are UInt8, unlike avcConstantBPictureFlag, so they can carry more than true or false.
KAVREL_STRUCTURAL_CLASS(AVCSubDescriptor, SubDescriptor, avcSubDescriptor)
KAVREL_STRUCTURAL_ACCEPT(AVCSubDescriptor)

KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcDecodingDelay, Types::UInt8, avcDecodingDelay)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcConstantBPictureFlag, Types::Boolean, avcConstantBPictureFlag)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcCodedContentKind, Types::UInt8, avcCodedContentKind)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcClosedGOPIndicator, Types::Boolean, avcClosedGOPIndicator)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcIdenticalGOPIndicator, Types::Boolean, avcIdenticalGOPIndicator)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcMaximumGOPSize, Types::UInt16, avcMaximumGOPSize)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcMaximumBPictureCount, Types::UInt16, avcMaximumBPictureCount)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcMaximumBitrate, Types::UInt32, avcMaximumBitrate)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcAverageBitrate, Types::UInt32, avcAverageBitrate)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcProfile, Types::UInt8, avcProfile)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcProfileConstraint, Types::UInt8, avcProfileConstraint)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcLevel, Types::UInt8, avcLevel)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcMaximumRefFrames, Types::UInt8, avcMaximumRefFrames)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcSequenceParameterSetFlag, Types::UInt8, avcSequenceParameterSetFlag)
KAVREL_STRUCTURAL_SIMPLE(AVCSubDescriptor, avcPictureParameterSetFlag, Types::UInt8, avcPictureParameterSetFlag)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
