/*
 * Defines PhysicalDescriptor as an abstract layer over GenericDescriptor, with its own accept but
 * no properties and no set key.
 */
#include <Kavrel/Metadata/Structural/PhysicalDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_ABSTRACT_CLASS(PhysicalDescriptor, GenericDescriptor)
KAVREL_STRUCTURAL_ACCEPT(PhysicalDescriptor)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
