/*
 * Defines TimecodeComponent, a leaf set under StructuralComponent whose attributes together
 * describe a run of timecode.
 */
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>

#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The start is a Position and the duration a Length, while the rounded base is a plain UInt16.
// Drop-frame counting is a separate Boolean, so the base alone does not tell how the timecode
// counts.
KAVREL_STRUCTURAL_LEAF_CLASS(TimecodeComponent, StructuralComponent, timecodeComponent)
KAVREL_STRUCTURAL_ACCEPT(TimecodeComponent)

KAVREL_STRUCTURAL_SIMPLE(TimecodeComponent, dataDefinition, Types::UniversalLabel, dataDefinition)
KAVREL_STRUCTURAL_SIMPLE(TimecodeComponent, duration, Types::Length, duration)
KAVREL_STRUCTURAL_SIMPLE(TimecodeComponent, roundedTimecodeBase, Types::UInt16, roundedTimecodeBase)
KAVREL_STRUCTURAL_SIMPLE(TimecodeComponent, startTimecode, Types::Position, startTimecode)
KAVREL_STRUCTURAL_SIMPLE(TimecodeComponent, dropFrame, Types::Boolean, dropFrame)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
