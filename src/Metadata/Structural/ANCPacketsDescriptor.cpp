/*
 * Defines a data essence descriptor that adds no properties of its own and is presented to
 * visitors as its base, GenericDataEssenceDescriptor.
 */
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(ANCPacketsDescriptor, GenericDataEssenceDescriptor, ancPacketsDescriptor)
KAVREL_STRUCTURAL_ACCEPT_AS(ANCPacketsDescriptor, GenericDataEssenceDescriptor)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
