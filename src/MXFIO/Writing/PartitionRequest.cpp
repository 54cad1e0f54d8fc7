/*
 * Collects the arguments of one writePartition call, with the operational pattern and essence
 * containers read from the metadata on construction. The offsets and flags can be set as fields
 * before writeWith passes everything on.
 */
#include "MXFIO/Writing/PartitionRequest.h"

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Metadata/Structural/PrefaceHelpers.h>

#include <utility>

namespace Kavrel
{
namespace MXFIO
{

PartitionRequest::PartitionRequest(Metadata::PartitionMetadata& metadata, Packs::PartitionPack::PartitionKind kind,
                                   Packs::PartitionPack::PartitionStatus status, DataIO::Chain const& extraData)
    : metadata(&metadata), kind(kind), status(status),
      operationalPattern(Metadata::Structural::operationalPattern(metadata)),
      essenceContainers(Metadata::Structural::essenceContainers(metadata)), extraData(extraData)
{
}

AbstractPartitionWriter::PartitionResult PartitionRequest::writeWith(AbstractPartitionWriter& writer,
                                                                     DataIO::Chain& out)
{
    // essenceContainers is moved out, so a request serves one call: a second would pass a null
    // batch.
    return writer.writePartition(metadata, kind, status, thisPartition, previousPartition, footerPartition,
                                 operationalPattern, std::move(essenceContainers), writeMetadata, writeIndex,
                                 writeEssence, isLastPartition, runInSize, out, extraData);
}

} // namespace MXFIO
} // namespace Kavrel
