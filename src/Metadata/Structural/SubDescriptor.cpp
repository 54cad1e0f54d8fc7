/*
 * Ties SubDescriptor to its base TrackableMetadataSet as an abstract set with visitor support and
 * no attributes of its own here.
 */
#include <Kavrel/Metadata/Structural/SubDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_ABSTRACT_CLASS(SubDescriptor, TrackableMetadataSet)
KAVREL_STRUCTURAL_ACCEPT(SubDescriptor)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
