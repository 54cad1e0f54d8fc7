/*
 * Defines the abstract base for descriptive objects, with the ID of a linked plug-in.
 */
#include <Kavrel/Metadata/Structural/DescriptiveObject.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The key differs from the one DescriptiveFramework uses for its accessor of the same name.
KAVREL_STRUCTURAL_ABSTRACT_CLASS(DescriptiveObject, TrackableMetadataSet)
KAVREL_STRUCTURAL_ACCEPT(DescriptiveObject)

KAVREL_STRUCTURAL_SIMPLE(DescriptiveObject, linkedDescriptivePlugInID, Types::UUID, linkedDescriptiveObjectPlugInID)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
