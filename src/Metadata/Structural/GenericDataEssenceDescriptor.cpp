/*
 * Defines the file descriptor for data essence, adding the label of its coding.
 */
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>

#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// This class is not a leaf: ANCPacketsDescriptor derives from it and is visited as this type.
KAVREL_STRUCTURAL_CLASS(GenericDataEssenceDescriptor, FileDescriptor, genericDataEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(GenericDataEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(GenericDataEssenceDescriptor, dataEssenceCoding, Types::UniversalLabel, dataEssenceCoding)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
