#include <Kavrel/Metadata/Structural/Filler.h>

#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(Filler, StructuralComponent, fillerObject)
// Structural visitors have no visit for fillers.
KAVREL_STRUCTURAL_ACCEPT_AS(Filler, StructuralComponent)

KAVREL_STRUCTURAL_SIMPLE(Filler, dataDefinition, Types::UniversalLabel, dataDefinition)
KAVREL_STRUCTURAL_SIMPLE(Filler, duration, Types::Length, duration)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
