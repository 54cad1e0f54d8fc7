/*
 * Defines VBIDataDescriptor, which adds no attributes and takes the accept form that names its
 * base, GenericDataEssenceDescriptor.
 */
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(VBIDataDescriptor, GenericDataEssenceDescriptor, vbiDataDescriptor)
KAVREL_STRUCTURAL_ACCEPT_AS(VBIDataDescriptor, GenericDataEssenceDescriptor)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
