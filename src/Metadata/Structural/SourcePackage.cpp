/*
 * Defines SourcePackage as a GenericPackage that adds a descriptor, held through a strong
 * reference.
 */
#include <Kavrel/Metadata/Structural/SourcePackage.h>

#include <Kavrel/Metadata/Structural/GenericDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The descriptor is typed as GenericDescriptor, so any descriptor class derived from it fits here.
KAVREL_STRUCTURAL_LEAF_CLASS(SourcePackage, GenericPackage, sourcePackage)
KAVREL_STRUCTURAL_ACCEPT(SourcePackage)

KAVREL_STRUCTURAL_STRONG_REF_MUTABLE(SourcePackage, descriptor, GenericDescriptor, descriptor)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
