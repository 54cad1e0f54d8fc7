/*
 * Defines the material package, a GenericPackage with one property of its own: a strong reference
 * to a PackageMarkerObject set.
 */
#include <Kavrel/Metadata/Structural/MaterialPackage.h>

#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(MaterialPackage, GenericPackage, materialPackage)
KAVREL_STRUCTURAL_ACCEPT(MaterialPackage)

KAVREL_STRUCTURAL_STRONG_REF(MaterialPackage, packageMarker, PackageMarkerObject, packageMarker)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
