#include <Kavrel/Metadata/Structural/StructuralComponent.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// No accept of its own: a component whose class has none is visited as a
// trackable set.
KAVREL_STRUCTURAL_ABSTRACT_CLASS(StructuralComponent, TrackableMetadataSet)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
