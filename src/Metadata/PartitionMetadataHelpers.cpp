/*
 * Derives a partition's status from its metadata: the caller asks for closed or open, and the
 * elements still open or incomplete decide what is returned.
 */
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>

#include <Kavrel/Metadata/PartitionMetadata.h>

#include <vector>

namespace Kavrel
{
namespace Metadata
{

Packs::PartitionPack::PartitionStatus verifyPartitionMetadataStatus(PartitionMetadata const& metadata, bool closed)
{
    std::vector<Element*> incomplete;
    metadata.incompleteElements(incomplete);
    bool isClosed = false;
    // One open element is enough to turn a request for closed into an open status, without an
    // error.
    if (closed)
    {
        std::vector<Element*> open;
        metadata.openElements(open);
        isClosed = open.empty();
    }
    if (!incomplete.empty())
        return isClosed ? Packs::PartitionPack::PARTITION_CLOSED_INCOMPLETE
                        : Packs::PartitionPack::PARTITION_OPEN_INCOMPLETE;
    return isClosed ? Packs::PartitionPack::PARTITION_CLOSED_COMPLETE : Packs::PartitionPack::PARTITION_OPEN_COMPLETE;
}

} // namespace Metadata
} // namespace Kavrel
