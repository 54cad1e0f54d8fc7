#ifndef KAVREL_MXFIO_WRITING_COMMONPARTITIONWRITER_H
#define KAVREL_MXFIO_WRITING_COMMONPARTITIONWRITER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/AbstractPartitionWriter.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}

namespace MXFIO
{

/// The partition writer of a stream without essence or metadata, and the
/// base of the others: it builds, checks and writes the partition pack and
/// the KAG fill after it. It keeps its own copy of the wrapping context, of
/// which it reads only the version written into the pack.
///
/// Its answers: BodySID, IndexSID, BodyOffset, HeaderByteCount and
/// IndexByteCount 0; status 0 before its first partition, 2 after it; its
/// KAG 1 until kagSize(u32) sets it.
///
/// writePartition refuses, before writing anything, with
/// Exceptions::Assertion: thisPartition below previousPartition or beyond
/// a known footer, a generic stream partition with metadata or outside a
/// body partition, a footer that is not the last partition, carries
/// essence, has no offset or a run-in, and metadata asked for but null.
/// The pack's own checks of kind and status pass through.
/// A partition without metadata is written as closed and complete whatever
/// status was asked. Bytes already appended stay in the chain on a failure.
class KAVREL_API CommonPartitionWriter : public AbstractPartitionWriter
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit CommonPartitionWriter(OPBuilders::WrappingContext const& wrappingContext);
    ~CommonPartitionWriter() override;
    CommonPartitionWriter(CommonPartitionWriter const&) = delete;
    CommonPartitionWriter& operator=(CommonPartitionWriter const&) = delete;

    unsigned int bodySID() const override;
    unsigned int indexSID() const override;
    unsigned long long bodyOffset() const override;
    unsigned long long headerByteCount(Metadata::PartitionMetadata& metadata,
                                       unsigned long long extraBytes) const override;
    unsigned int indexByteCount(bool isLastPartition) const override;
    /// Turns the last-partition mode on for a footer or the last partition,
    /// then writes through doWritePartition into a chain sink whose offsets
    /// start at runInSize.
    PartitionResult writePartition(Metadata::PartitionMetadata* metadata,
                                   Packs::PartitionPack::PartitionKind partitionKind,
                                   Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
                                   unsigned long long previousPartition, unsigned long long footerPartition,
                                   Types::UniversalLabel const& operationalPattern,
                                   std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                   bool writeIndex, bool writeEssence, bool isLastPartition,
                                   unsigned long long runInSize, DataIO::Chain& out,
                                   DataIO::Chain const& extraData) override;
    /// Delivers nothing: complete set, updater emptied, result 2.
    /// Exceptions::Assertion before any partition.
    unsigned int writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                           Templates::Rational<long long>& duration) override;
    unsigned int status() const override;
    void kagSize(unsigned int kag) override;
    unsigned int kagSize() const override;

    /// Writes the pack (made by createPartitionPack) and pads to the next
    /// multiple of kagSize() on the sink's offsets; packKAG is the KAGSize
    /// written into the pack.
    virtual PartitionResult writePartitionPack(Metadata::PartitionMetadata* metadata,
                                               Packs::PartitionPack::PartitionKind partitionKind,
                                               Packs::PartitionPack::PartitionStatus status,
                                               unsigned long long thisPartition,
                                               unsigned long long previousPartition,
                                               unsigned long long footerPartition,
                                               Types::UniversalLabel const& operationalPattern,
                                               std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                               bool writeIndex, bool writeEssence, bool isLastPartition,
                                               unsigned int packKAG, DataIO::DataSink& sink,
                                               DataIO::Chain const& extraData);
    /// The checks, then writePartitionPack with the effective metadata and
    /// status, and the KAG of the pack (0 behind a run-in).
    virtual PartitionResult doWritePartition(Metadata::PartitionMetadata* metadata,
                                             Packs::PartitionPack::PartitionKind partitionKind,
                                             Packs::PartitionPack::PartitionStatus status,
                                             unsigned long long thisPartition, unsigned long long previousPartition,
                                             unsigned long long footerPartition,
                                             Types::UniversalLabel const& operationalPattern,
                                             std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                             bool writeIndex, bool writeEssence, bool isLastPartition,
                                             unsigned long long runInSize, DataIO::DataSink& sink,
                                             DataIO::Chain const& extraData);

    /// The pack of a partition with these arguments, its fields asked of the
    /// writer's answers (BodyOffset, BodySID, IndexByteCount, IndexSID,
    /// HeaderByteCount).
    PartitionPackPtr createPartitionPack(Metadata::PartitionMetadata* metadata,
                                         Packs::PartitionPack::PartitionKind partitionKind,
                                         Packs::PartitionPack::PartitionStatus status,
                                         unsigned long long thisPartition, unsigned long long previousPartition,
                                         unsigned long long footerPartition,
                                         Types::UniversalLabel const& operationalPattern,
                                         std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                         bool writeIndex, bool writeEssence, bool isLastPartition,
                                         unsigned int packKAG, DataIO::Chain const& extraData) const;

    class Impl;

protected:
    /// Set once the first partition pack and its fill are written.
    bool firstPartitionWritten() const;
    /// Set when a footer or the last partition is being or has been written.
    bool lastPartitionMode() const;
    OPBuilders::WrappingContext const& wrappingContext() const;
    /// writePartitionPack with the KAG of the fill after the pack chosen by
    /// the caller: the pack, then one fill item to the next multiple of
    /// fillKAG on the sink's offsets.
    PartitionResult writePackWithFill(Metadata::PartitionMetadata* metadata,
                                      Packs::PartitionPack::PartitionKind partitionKind,
                                      Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
                                      unsigned long long previousPartition, unsigned long long footerPartition,
                                      Types::UniversalLabel const& operationalPattern,
                                      std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                      bool writeIndex, bool writeEssence, bool isLastPartition, unsigned int packKAG,
                                      unsigned int fillKAG, DataIO::DataSink& sink, DataIO::Chain const& extraData);

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
