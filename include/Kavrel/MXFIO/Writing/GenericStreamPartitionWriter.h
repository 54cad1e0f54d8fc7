#ifndef KAVREL_MXFIO_WRITING_GENERICSTREAMPARTITIONWRITER_H
#define KAVREL_MXFIO_WRITING_GENERICSTREAMPARTITIONWRITER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/CommonPartitionWriter.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <memory>

namespace Kavrel
{
namespace GenericStream
{
class Source;
}

namespace MXFIO
{

/// The partition writer of one generic stream: body partitions of status
/// 0x11 that carry the stream's BodySID, no metadata and no index, followed
/// by the ready-made KLV items of a client's GenericStream::Source, which
/// the writer owns. After an item ends (complete) it pads the unit to the
/// source's KAG with one fill item. Its pack fills use the writer's own KAG
/// (kagSize(u32)).
///
/// Failures: a null source, Exceptions::InvalidValue at construction.
/// writePartition refuses, before writing anything, with
/// Exceptions::InvalidValue: metadata, no essence, a run-in and any kind
/// but a body partition; then the checks of CommonPartitionWriter.
/// The source's exceptions pass through.
class KAVREL_API GenericStreamPartitionWriter : public CommonPartitionWriter
{
    KAVREL_ALLOCATION_OPERATORS
public:
    GenericStreamPartitionWriter(std::unique_ptr<GenericStream::Source> source, unsigned int bodySID);
    ~GenericStreamPartitionWriter() override;

    unsigned int bodySID() const override;
    /// The checks above, then writeGenericStreamPartition; status, metadata
    /// and writeIndex are ignored.
    PartitionResult writePartition(Metadata::PartitionMetadata* metadata,
                                   Packs::PartitionPack::PartitionKind partitionKind,
                                   Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
                                   unsigned long long previousPartition, unsigned long long footerPartition,
                                   Types::UniversalLabel const& operationalPattern,
                                   std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                   bool writeIndex, bool writeEssence, bool isLastPartition,
                                   unsigned long long runInSize, DataIO::Chain& out,
                                   DataIO::Chain const& extraData) override;
    /// One call of the source per unit, appended straight to out; 2 once
    /// the source is done or has ended, without asking it again. Needs no
    /// partition written first.
    unsigned int writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                           Templates::Rational<long long>& duration) override;
    /// 0 before the first partition, then 2 once finished, else 1.
    unsigned int status() const override;

    /// A body partition of status 0x11 with the stream's data to follow.
    PartitionResult writeGenericStreamPartition(unsigned long long thisPartition,
                                                unsigned long long previousPartition,
                                                unsigned long long footerPartition,
                                                Types::UniversalLabel const& operationalPattern,
                                                std::unique_ptr<Types::Batch> essenceContainers,
                                                bool isLastPartition, DataIO::Chain& out,
                                                DataIO::Chain const& extraData);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
