#ifndef KAVREL_PROTECTED_MXFIO_WRITING_PARTITIONREQUEST_H
#define KAVREL_PROTECTED_MXFIO_WRITING_PARTITIONREQUEST_H

// One partition a partition writer is asked for, named field by field: the
// creator's and the convenience writers' calls fill what they mean instead
// of passing sixteen positional arguments, four of them flags that would
// swap unnoticed.

#include <Kavrel/MXFIO/Writing/AbstractPartitionWriter.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class Chain;
}
namespace Metadata
{
class PartitionMetadata;
}

namespace MXFIO
{

struct PartitionRequest
{
    /// A partition that carries the labels of the metadata's preface (the
    /// operational pattern and the essence containers, both required there)
    /// and extra bytes after the metadata (borrowed; empty: none).
    PartitionRequest(Metadata::PartitionMetadata& metadata, Packs::PartitionPack::PartitionKind kind,
                     Packs::PartitionPack::PartitionStatus status, DataIO::Chain const& extraData);

    /// Borrowed.
    Metadata::PartitionMetadata* metadata;
    Packs::PartitionPack::PartitionKind kind;
    Packs::PartitionPack::PartitionStatus status;
    unsigned long long thisPartition = 0;
    unsigned long long previousPartition = 0;
    /// 0 while the footer's place is unknown.
    unsigned long long footerPartition = 0;
    /// Borrowed from the preface.
    Types::UniversalLabel const& operationalPattern;
    /// Handed to the pack when the request is written.
    std::unique_ptr<Types::Batch> essenceContainers;
    bool writeMetadata = false;
    bool writeIndex = false;
    bool writeEssence = false;
    bool isLastPartition = false;
    unsigned long long runInSize = 0;
    /// Borrowed: the bytes written right after the metadata.
    DataIO::Chain const& extraData;

    /// The writer's writePartition with these fields, into out; the essence
    /// containers go to the pack. The writer's exceptions pass.
    AbstractPartitionWriter::PartitionResult writeWith(AbstractPartitionWriter& writer, DataIO::Chain& out);
};

} // namespace MXFIO
} // namespace Kavrel

#endif
