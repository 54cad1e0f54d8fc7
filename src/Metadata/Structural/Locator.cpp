#include <Kavrel/Metadata/Structural/Locator.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_ABSTRACT_CLASS(Locator, TrackableMetadataSet)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
