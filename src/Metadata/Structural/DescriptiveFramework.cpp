/*
 * Defines the abstract base for descriptive frameworks, with the ID of a linked plug-in.
 */
#include <Kavrel/Metadata/Structural/DescriptiveFramework.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The accessor name is shared with DescriptiveObject, but the key is specific to frameworks.
KAVREL_STRUCTURAL_ABSTRACT_CLASS(DescriptiveFramework, TrackableMetadataSet)
KAVREL_STRUCTURAL_ACCEPT(DescriptiveFramework)

KAVREL_STRUCTURAL_SIMPLE(DescriptiveFramework, linkedDescriptivePlugInID, Types::UUID,
                         linkedDescriptiveFrameworkPlugInID)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
