/*
 * Defines the set that describes an application plug-in by its base class, instance ID, scheme and
 * environment.
 */
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The instance ID has the same UUID type as linkedApplicationPlugInInstanceID in
// ApplicationReferencedObject, which is how such an object names its plug-in, so changing it here
// leaves those links pointing at the old value.
KAVREL_STRUCTURAL_LEAF_CLASS(ApplicationPlugInObject, ApplicationObject, applicationPlugInObject)
KAVREL_STRUCTURAL_ACCEPT(ApplicationPlugInObject)
KAVREL_STRUCTURAL_SIMPLE(ApplicationPlugInObject, baseClass, Types::UniversalLabel, baseClass)
KAVREL_STRUCTURAL_SIMPLE(ApplicationPlugInObject, applicationPlugInInstanceID, Types::UUID, applicationPlugInInstanceID)
KAVREL_STRUCTURAL_SIMPLE(ApplicationPlugInObject, applicationScheme, Types::UniversalLabel, applicationScheme)
KAVREL_STRUCTURAL_SIMPLE(ApplicationPlugInObject, applicationEnvironmentID, Types::UTF16String,
                         applicationEnvironmentID)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
