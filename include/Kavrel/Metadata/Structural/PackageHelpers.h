#ifndef KAVREL_METADATA_STRUCTURAL_PACKAGEHELPERS_H
#define KAVREL_METADATA_STRUCTURAL_PACKAGEHELPERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// True for a label of the timecode group: DataDefinitionULs::
/// timecode12MInactive(), timecode12MActive() and timecode309M().
KAVREL_API bool isTimecodeDataDefinition(Types::UniversalLabel const& label);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
