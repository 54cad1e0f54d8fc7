#ifndef KAVREL_MXFIO_WRITING_BASEPARTITIONWRITER_H
#define KAVREL_MXFIO_WRITING_BASEPARTITIONWRITER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/CommonPartitionWriter.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class ContentStorage;
}
} // namespace Metadata

namespace MXFIO
{

/// The partition writer that writes header metadata and index segments: by
/// itself the writer of a file's header and footer (no essence, no SIDs, no
/// index), and the base of the essence container writer, which fills in the
/// index and essence-container hooks that do nothing here. It borrows the
/// metadata it writes for the call.
///
/// A partition head it writes is: the pack, fill to the KAG, the header
/// metadata with its primer, the listener's extra bytes, one fill item up to
/// HeaderByteCount, the index segments with their fill.
///
/// HeaderByteCount is the metadata's serialized size (dark sets and primer
/// included) plus the extra bytes, plus the spare space (bounded by the
/// maximum when one is set and not yet reached), raised to the next KAG
/// boundary that leaves room for a fill item. Spare space of 1 to 19 bytes,
/// too short for a fill item's key and length, is raised to 20 bytes, or
/// left out when the maximum has no room for 20, so that the fill after the
/// metadata can always be written.
///
/// Failures: writeHeader, writeBody and writeFooter refuse a null metadata
/// with Exceptions::Assertion; a HeaderByteCount beyond 64
/// bits (spare space near 2^64) is Exceptions::InvalidValue, raised before
/// anything is written; the checks of
/// CommonPartitionWriter and the failures of the metadata's serialization
/// pass through.
class KAVREL_API BasePartitionWriter : public CommonPartitionWriter
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit BasePartitionWriter(OPBuilders::WrappingContext const& wrappingContext);
    ~BasePartitionWriter() override;

    unsigned long long headerByteCount(Metadata::PartitionMetadata& metadata,
                                       unsigned long long extraBytes) const override;
    /// As the common form, except that a footer pack is padded to the larger
    /// of kagSize() and endOfFooterKAGSize() when the latter is set.
    PartitionResult writePartitionPack(Metadata::PartitionMetadata* metadata,
                                       Packs::PartitionPack::PartitionKind partitionKind,
                                       Packs::PartitionPack::PartitionStatus status,
                                       unsigned long long thisPartition, unsigned long long previousPartition,
                                       unsigned long long footerPartition,
                                       Types::UniversalLabel const& operationalPattern,
                                       std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                       bool writeIndex, bool writeEssence, bool isLastPartition,
                                       unsigned int packKAG, DataIO::DataSink& sink,
                                       DataIO::Chain const& extraData) override;
    /// updateIndex(), the common pack, then the metadata when asked and the
    /// index segments when asked and due.
    PartitionResult doWritePartition(Metadata::PartitionMetadata* metadata,
                                     Packs::PartitionPack::PartitionKind partitionKind,
                                     Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
                                     unsigned long long previousPartition, unsigned long long footerPartition,
                                     Types::UniversalLabel const& operationalPattern,
                                     std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                     bool writeIndex, bool writeEssence, bool isLastPartition,
                                     unsigned long long runInSize, DataIO::DataSink& sink,
                                     DataIO::Chain const& extraData) override;

    /// Hooks of an essence writer; here they do nothing.
    virtual void updateIndex();
    virtual void writeIndexSegments(bool isLastPartition, DataIO::DataSink& sink);
    virtual void updateEssenceContainerData(Metadata::PartitionMetadata& metadata,
                                            Metadata::Structural::ContentStorage* storage);
    virtual void finalizeEssenceMetadata();
    virtual void serializationOrder(Metadata::PartitionMetadata::SerializationOrder order);
    virtual Metadata::PartitionMetadata::SerializationOrder serializationOrder() const;
    /// False here.
    virtual bool indexesAfterEndOfEssence() const;
    /// KAG of the fill after the footer pack when larger than the writer's;
    /// 0 (the default) for none.
    virtual unsigned int endOfFooterKAGSize() const;
    virtual void endOfFooterKAGSize(unsigned int kag);

    /// Bytes of fill reserved after the header metadata.
    void metadataSpareSpace(unsigned long long bytes);
    /// Cap on metadata plus spare space; 0 for none.
    void metadataMaximumSpace(unsigned long long bytes);

    /// Serializes metadata (dark sets, primer, the writer's order), then
    /// extraData, then one fill item up to HeaderByteCount and the KAG fill.
    /// A null metadata writes nothing.
    void writeMetadata(Metadata::PartitionMetadata* metadata, DataIO::DataSink& sink,
                       DataIO::Chain const& extraData);

    /// A header partition (offset 0, not the last) with the operational
    /// pattern and essence containers of metadata's Preface.
    PartitionResult writeHeader(Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionStatus status,
                                unsigned long long footerPartition, bool writeMetadata, bool writeIndex,
                                bool writeEssence, unsigned long long runInSize, DataIO::Chain& out,
                                DataIO::Chain const& extraData);
    /// A body partition without run-in, labels from metadata's Preface.
    PartitionResult writeBody(Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionStatus status,
                              unsigned long long thisPartition, unsigned long long previousPartition,
                              unsigned long long footerPartition, bool writeMetadata, bool writeIndex,
                              bool writeEssence, bool isLastPartition, DataIO::Chain& out,
                              DataIO::Chain const& extraData);
    /// The footer at thisPartition (also its FooterPartition): no essence,
    /// the last partition, labels from metadata's Preface.
    PartitionResult writeFooter(Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionStatus status,
                                unsigned long long thisPartition, unsigned long long previousPartition,
                                bool writeMetadata, bool writeIndex, DataIO::Chain& out,
                                DataIO::Chain const& extraData);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
