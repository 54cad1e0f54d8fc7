#ifndef KAVREL_MXFIO_WRITING_PARTITIONWRITER_H
#define KAVREL_MXFIO_WRITING_PARTITIONWRITER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>
#include <Kavrel/MXFIO/Writing/IndexTableGeneration.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <memory>

namespace Kavrel
{
namespace GenericContainer
{
class Source;
}

namespace MXFIO
{

/// The partition writer of one essence container. It owns the container's
/// source (and through it the index table generator), pulls the essence
/// from it, counts the bytes delivered (the BodyOffset of the next
/// partition), writes the container's index segments into the partitions
/// that carry them and creates the container's one EssenceContainerData set
/// in the header metadata, which owns it.
///
/// Its fills use the source's KAG, except in the footer or last partition,
/// which use the writer's own (kagSize(u32)).
///
/// Failures: a null source, Exceptions::Assertion; a source without an
/// index table generator, Exceptions::InvalidState; writeData after
/// finalizeEssenceMetadata, Exceptions::Assertion. The source's and
/// the generator's exceptions pass through.
class KAVREL_API PartitionWriter : public BasePartitionWriter
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the source over and hands the generator the SIDs and the index
    /// strategies. withoutEssence: the source is pulled and counted, but its
    /// bytes are dropped and no EssenceContainerData is made.
    PartitionWriter(std::unique_ptr<GenericContainer::Source> source, unsigned int bodySID, unsigned int indexSID,
                    IndexTableGeneration notLastGeneration, IndexTableGeneration lastGeneration,
                    bool withoutEssence, IndexTableSegmentType segmentType,
                    OPBuilders::WrappingContext const& wrappingContext);
    ~PartitionWriter() override;

    /// The owned source, still owned by the writer.
    GenericContainer::Source* source() const;

    unsigned int bodySID() const override;
    unsigned int indexSID() const override;
    unsigned long long bodyOffset() const override;
    /// The generator's segments padded to the KAG (the writer's own for the
    /// last partition, else the source's) with room for a fill item.
    unsigned int indexByteCount(bool isLastPartition) const override;
    /// Pulls the source until it delivers at least one byte or ends, and
    /// moves the bytes (no copy) to out; 2 at once when it ends without any.
    unsigned int writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                           Templates::Rational<long long>& duration) override;
    /// 0 before the first partition, 2 once finalized or the source is done,
    /// else 1.
    unsigned int status() const override;
    /// The writer's own KAG in last-partition mode, else the source's.
    unsigned int kagSize() const override;
    using BasePartitionWriter::kagSize;

    void updateIndex() override;
    void writeIndexSegments(bool isLastPartition, DataIO::DataSink& sink) override;
    /// Makes the container's EssenceContainerData set (BodySID, IndexSID, the
    /// source package) and appends it to storage, or to the Preface's
    /// content storage when storage is null (Exceptions::Assertion when
    /// there is none). Once only; never withoutEssence.
    void updateEssenceContainerData(Metadata::PartitionMetadata& metadata,
                                    Metadata::Structural::ContentStorage* storage) override;
    /// The source completes its file package; writeData refuses afterwards.
    void finalizeEssenceMetadata() override;
    bool indexesAfterEndOfEssence() const override;

    class Impl;

private:
    unsigned int indexKAG(bool isLastPartition) const;

    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
