/*
 * Defines the Preface set by expanding one accessor macro for each property, the macro being
 * picked by how the property is stored: a single value, a weak or strong reference, a batch of
 * labels, or an array of references. The class supplies only typed access, and helpers such as
 * operationalPattern() and hasExternalEssence() read a file's metadata through it.
 */
#include <Kavrel/Metadata/Structural/Preface.h>

#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Identification.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The last macro argument, preface, is also the name of this set's row in StructuralMetadataKeys.
// In the property macros below, the last argument is a name from StructuralMetadataULs, which can
// differ from the accessor's: identification goes with identificationList, and
// applicationMetadataScheme with applicationSchemesBatch.
KAVREL_STRUCTURAL_LEAF_CLASS(Preface, TrackableMetadataSet, preface)
KAVREL_STRUCTURAL_ACCEPT(Preface)

KAVREL_STRUCTURAL_SIMPLE(Preface, lastModifiedDate, Types::Timestamp, lastModifiedDate)
KAVREL_STRUCTURAL_SIMPLE(Preface, version, Types::VersionType, version)
KAVREL_STRUCTURAL_SIMPLE(Preface, objectModelVersion, Types::UInt32, objectModelVersion)
KAVREL_STRUCTURAL_WEAK_REF(Preface, primaryPackage, GenericPackage, primaryPackage)
KAVREL_STRUCTURAL_STRONG_REF(Preface, contentStorage, ContentStorage, contentStorage)
KAVREL_STRUCTURAL_SIMPLE(Preface, operationalPattern, Types::UniversalLabel, operationalPattern)
KAVREL_STRUCTURAL_BATCH(Preface, essenceContainersCount, essenceContainer, appendEssenceContainer,
                        removeEssenceContainer, Types::UniversalLabel, essenceContainers)
KAVREL_STRUCTURAL_BATCH(Preface, dmSchemesCount, dmScheme, appendDMScheme, removeDMScheme, Types::UniversalLabel,
                        dmSchemes)
KAVREL_STRUCTURAL_BATCH(Preface, applicationMetadataSchemesCount, applicationMetadataScheme,
                        appendApplicationMetadataScheme, removeApplicationMetadataScheme, Types::UniversalLabel,
                        applicationSchemesBatch)
KAVREL_STRUCTURAL_ARRAY_REFS(Preface, identificationsCount, identification, addIdentification, removeIdentification,
                             Identification, identificationList)
KAVREL_STRUCTURAL_SIMPLE(Preface, isRIPPresent, Types::Boolean, isRIPPresent)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
