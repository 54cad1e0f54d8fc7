/*
 * Defines an application object that names its plug-in object by UUID.
 */
#include <Kavrel/Metadata/Structural/ApplicationReferencedObject.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The link is a plain value and not a reference to a set, so a caller has to match it against
// applicationPlugInInstanceID to reach the object.
KAVREL_STRUCTURAL_LEAF_CLASS(ApplicationReferencedObject, ApplicationObject, applicationReferencedObject)
KAVREL_STRUCTURAL_ACCEPT(ApplicationReferencedObject)
KAVREL_STRUCTURAL_SIMPLE(ApplicationReferencedObject, baseClass, Types::UniversalLabel, baseClass)
KAVREL_STRUCTURAL_SIMPLE(ApplicationReferencedObject, linkedApplicationPlugInInstanceID, Types::UUID,
                         linkedApplicationPlugInInstanceID)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
