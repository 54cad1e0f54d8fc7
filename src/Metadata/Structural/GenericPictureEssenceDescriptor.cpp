/*
 * Defines the geometry and coding properties common to picture descriptors such as
 * CDCIEssenceDescriptor. An image is described by a stored, a sampled and a displayed rectangle;
 * sizes are unsigned, while the offsets that place the sampled and displayed areas are signed. The
 * accessors do not derive one rectangle from another, so a caller that changes the stored size has
 * to adjust the others itself. Most properties hold a single value, but videoLineMap is an array
 * that is changed by adding and removing entries.
 */
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>

#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/SignalStandard.h>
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

KAVREL_STRUCTURAL_CLASS(GenericPictureEssenceDescriptor, FileDescriptor, genericPictureEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(GenericPictureEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, signalStandard, Types::SignalStandard, signalStandard)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, frameLayout, Types::UInt8, frameLayout)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, storedWidth, Types::UInt32, storedWidth)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, storedHeight, Types::UInt32, storedHeight)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, storedF2Offset, Types::Int32, storedF2Offset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, sampledWidth, Types::UInt32, sampledWidth)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, sampledHeight, Types::UInt32, sampledHeight)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, sampledXOffset, Types::Int32, sampledXOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, sampledYOffset, Types::Int32, sampledYOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, displayHeight, Types::UInt32, displayHeight)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, displayWidth, Types::UInt32, displayWidth)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, displayXOffset, Types::Int32, displayXOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, displayYOffset, Types::Int32, displayYOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, displayF2Offset, Types::Int32, displayF2Offset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, aspectRatio, Types::Rational, aspectRatio)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, activeFormatDescriptor, Types::UInt8, activeFormatDescriptor)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, alphaTransparency, Types::UInt8, alphaTransparency)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, captureGamma, Types::UniversalLabel, captureGamma)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, imageAlignmentOffset, Types::UInt32, imageAlignmentOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, imageStartOffset, Types::UInt32, imageStartOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, imageEndOffset, Types::UInt32, imageEndOffset)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, fieldDominance, Types::UInt8, fieldDominance)
KAVREL_STRUCTURAL_SIMPLE(GenericPictureEssenceDescriptor, pictureEssenceCoding, Types::UniversalLabel,
                         pictureEssenceCoding)
KAVREL_STRUCTURAL_ARRAY(GenericPictureEssenceDescriptor, videoLineMapCount, videoLineMap, addVideoLineMap,
                        removeVideoLineMap, Types::Int32, videoLineMap)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
