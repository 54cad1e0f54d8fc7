/*
 * Answers common questions about a partition by finding its Preface and reading on from there.
 * Labels come straight from the Preface, while the test for external essence goes on through
 * ContentStorage to the packages.
 */
#include <Kavrel/Metadata/Structural/PrefaceHelpers.h>

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Exceptions/Raise.h"
#include "Metadata/Structural/PackageHelpersImpl.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The result refers to the object the Preface accessor points at, not to a copy, so it must not
// outlive that object. A missing pattern fails the assertion.
Types::UniversalLabel const& operationalPattern(PartitionMetadata const& metadata)
{
    Types::UniversalLabel const* ul = findPreface(metadata)->operationalPattern();
    KAVREL_ASSERT(ul != nullptr, "ul != 0");
    return *ul;
}

// Each label is copied into a new batch that the caller owns; a count of zero gives an empty
// batch, not null.
std::unique_ptr<Types::Batch> essenceContainers(PartitionMetadata const& metadata)
{
    Preface const* preface = findPreface(metadata);
    std::unique_ptr<Types::Batch> labels(new Types::Batch(16));
    unsigned int const count = preface->essenceContainersCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        Types::UniversalLabel const* ul = preface->essenceContainer(index);
        KAVREL_ASSERT(ul != nullptr, "ul != 0");
        labels->append(std::unique_ptr<Types::SimpleDataType>(new Types::UniversalLabel(*ul)));
    }
    return labels;
}

bool hasExternalEssence(PartitionMetadata const& metadata)
{
    ContentStorage const* contentStorage = findPreface(metadata)->contentStorage();
    // Missing storage is reported as InvalidFormat, a fault of the file, rather than as an
    // assertion.
    KAVREL_ENFORCE(contentStorage != nullptr, Exceptions::InvalidFormat, "contentStorage != 0",
                   "Preface has no ContentStorage");
    unsigned int const count = contentStorage->packagesCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        // Narrowing yields null for a package of another kind, which is then skipped. The first
        // external source package ends the search.
        SourcePackage const* package = Detail::narrowSet<SourcePackage>(contentStorage->package(index));
        if (package != nullptr && isExternalEssence(metadata, *package))
            return true;
    }
    return false;
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
