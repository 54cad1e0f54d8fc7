#ifndef KAVREL_MXFIO_WRITING_PARTITIONMETADATASERIALIZATIONLISTENER_H
#define KAVREL_MXFIO_WRITING_PARTITIONMETADATASERIALIZATIONLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Packs/PartitionPack.h>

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

/// The client's hook, called by the file writers before they write or
/// rewrite a partition: first beforeSerialization, then appendExtraData.
/// The interface holds no data.
class KAVREL_API PartitionMetadataSerializationListener
{
public:
    virtual ~PartitionMetadataSerializationListener();

    /// The partition at offset (counted from the header partition pack) of
    /// this kind is about to be written with metadata; the client may still
    /// change it.
    virtual void beforeSerialization(unsigned long long partitionOffset,
                                     Packs::PartitionPack::PartitionKind kind,
                                     Metadata::PartitionMetadata& metadata) = 0;
    /// Appends to an empty chain the bytes to write right after the header
    /// metadata, counted in the partition's HeaderByteCount.
    virtual void appendExtraData(DataIO::Chain& extraData) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
