/*
 * Defines Sequence, which holds an array of references to StructuralComponent along with a data
 * definition and a duration of its own.
 */
#include <Kavrel/Metadata/Structural/Sequence.h>

#include <Kavrel/Metadata/Structural/StructuralComponent.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The array is typed by the base class, so a SourceClip can be an entry. SourceClip uses the same
// dataDefinition and duration labels for its own properties.
KAVREL_STRUCTURAL_LEAF_CLASS(Sequence, TrackableMetadataSet, sequence)
KAVREL_STRUCTURAL_ACCEPT(Sequence)

KAVREL_STRUCTURAL_SIMPLE(Sequence, dataDefinition, Types::UniversalLabel, dataDefinition)
KAVREL_STRUCTURAL_SIMPLE(Sequence, duration, Types::Length, duration)
KAVREL_STRUCTURAL_ARRAY_REFS(Sequence, structuralComponentsCount, structuralComponent, addStructuralComponent,
                             removeStructuralComponent, StructuralComponent, structuralComponents)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
