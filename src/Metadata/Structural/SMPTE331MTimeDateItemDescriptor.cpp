/*
 * Defines a file descriptor for time and date items, with four single-value properties for rate,
 * drop frame, embedding and kind.
 */
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>

#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The spelling dateTimeEmbeded is shared with StructuralMetadataULs, where that name is mapped to
// the dictionary symbol DateTimeEmbedded. Changing it means changing both places and the callers
// together.
KAVREL_STRUCTURAL_LEAF_CLASS(SMPTE331MTimeDateItemDescriptor, FileDescriptor, smpte331MTimeDateItemDescriptor)
KAVREL_STRUCTURAL_ACCEPT(SMPTE331MTimeDateItemDescriptor)

KAVREL_STRUCTURAL_SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeRate, Types::Rational, dateTimeRate)
KAVREL_STRUCTURAL_SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeDropFrame, Types::Boolean, dateTimeDropFrame)
KAVREL_STRUCTURAL_SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeEmbeded, Types::Boolean, dateTimeEmbeded)
KAVREL_STRUCTURAL_SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeKind, Types::UniversalLabel, dateTimeKind)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
