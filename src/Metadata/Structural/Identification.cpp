/*
 * Defines the Identification set, a leaf class directly below MetadataSet, and an accessor for
 * each property it carries. The properties mix UUIDs, UTF-16 texts, product versions and a
 * timestamp, and each macro line fixes the value type that callers have to pass and receive.
 */
#include <Kavrel/Metadata/Structural/Identification.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The leaf form of the class macro: no class here takes Identification as its base.
KAVREL_STRUCTURAL_LEAF_CLASS(Identification, MetadataSet, identification)
KAVREL_STRUCTURAL_ACCEPT(Identification)

KAVREL_STRUCTURAL_SIMPLE(Identification, thisGenerationUID, Types::UUID, thisGenerationUID)
KAVREL_STRUCTURAL_SIMPLE(Identification, companyName, Types::UTF16String, companyName)
KAVREL_STRUCTURAL_SIMPLE(Identification, productName, Types::UTF16String, productName)
KAVREL_STRUCTURAL_SIMPLE(Identification, productVersion, Types::ProductVersion, productVersion)
KAVREL_STRUCTURAL_SIMPLE(Identification, versionString, Types::UTF16String, versionString)
KAVREL_STRUCTURAL_SIMPLE(Identification, productUID, Types::UUID, productUID)
KAVREL_STRUCTURAL_SIMPLE(Identification, modifiedDate, Types::Timestamp, modifiedDate)
KAVREL_STRUCTURAL_SIMPLE(Identification, toolkitVersion, Types::ProductVersion, toolkitVersion)
KAVREL_STRUCTURAL_SIMPLE(Identification, platform, Types::UTF16String, platform)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
