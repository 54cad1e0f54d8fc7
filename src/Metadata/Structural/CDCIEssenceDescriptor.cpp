/*
 * Defines the properties of colour difference pictures, such as component depth, subsampling and
 * reference levels, on top of the geometry in GenericPictureEssenceDescriptor. The properties are
 * set one by one, so keeping related ones consistent is left to the caller.
 */
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>

#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// Depth and levels belong together: 8-bit video usually has black at 16, white at 235 and a colour
// range of 225, while 10-bit video has 64, 940 and 897. Changing componentDepth alone leaves the
// old levels in place.
KAVREL_STRUCTURAL_CLASS(CDCIEssenceDescriptor, GenericPictureEssenceDescriptor, cdciEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(CDCIEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, componentDepth, Types::UInt32, componentDepth)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, horizontalSubsampling, Types::UInt32, horizontalSubsampling)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, verticalSubsampling, Types::UInt32, verticalSubsampling)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, colorSiting, Types::UInt8, colorSiting)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, reversedByteOrder, Types::Boolean, reversedByteOrder)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, paddingBits, Types::Int16, paddingBits)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, alphaSampleDepth, Types::UInt32, alphaSampleDepth)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, blackRefLevel, Types::UInt32, blackRefLevel)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, whiteRefLevel, Types::UInt32, whiteRefLevel)
KAVREL_STRUCTURAL_SIMPLE(CDCIEssenceDescriptor, colorRange, Types::UInt32, colorRange)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
