/*
 * Defines the RGBA picture descriptor as a leaf of GenericPictureEssenceDescriptor, adding the
 * component and alpha reference levels, the scanning direction, and the layouts of pixels and
 * palette.
 */
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>

#include <Kavrel/Types/DataValue.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/UInt32.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The palette itself is a plain DataValue, and its layout is a separate property of the same
// RGBALayout type as pixelLayout. Replacing one is a separate call from replacing the other, so
// code that changes a palette's format has to set both.
KAVREL_STRUCTURAL_LEAF_CLASS(RGBAEssenceDescriptor, GenericPictureEssenceDescriptor, rgbaEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(RGBAEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, componentMaxRef, Types::UInt32, componentMaxRef)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, componentMinRef, Types::UInt32, componentMinRef)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, alphaMaxRef, Types::UInt32, alphaMaxRef)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, alphaMinRef, Types::UInt32, alphaMinRef)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, scanningDirection, Types::Orientation, scanningDirection)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, pixelLayout, Types::RGBALayout, pixelLayout)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, palette, Types::DataValue, palette)
KAVREL_STRUCTURAL_SIMPLE(RGBAEssenceDescriptor, paletteLayout, Types::RGBALayout, paletteLayout)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
