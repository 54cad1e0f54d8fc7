#include <Kavrel/Metadata/Structural/ApplicationObject.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_ABSTRACT_CLASS(ApplicationObject, TrackableMetadataSet)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
