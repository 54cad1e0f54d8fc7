#ifndef KAVREL_METADATA_PARTITIONMETADATAHELPERS_H
#define KAVREL_METADATA_PARTITIONMETADATAHELPERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Packs/PartitionPack.h>

namespace Kavrel
{
namespace Metadata
{

class PartitionMetadata;

/// The partition status the header metadata supports: open incomplete (1),
/// closed incomplete (2), open complete (3) or closed complete (4). The
/// metadata is incomplete when incompleteElements finds anything, and closed
/// when closed is true and openElements finds nothing (openElements is not
/// asked when closed is false). The queries' failures pass through.
KAVREL_API Packs::PartitionPack::PartitionStatus verifyPartitionMetadataStatus(PartitionMetadata const& metadata,
                                                                               bool closed);

} // namespace Metadata
} // namespace Kavrel

#endif
