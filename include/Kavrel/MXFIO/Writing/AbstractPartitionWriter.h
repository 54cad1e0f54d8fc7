#ifndef KAVREL_MXFIO_WRITING_ABSTRACTPARTITIONWRITER_H
#define KAVREL_MXFIO_WRITING_ABSTRACTPARTITIONWRITER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <memory>
#include <utility>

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

/// The writer of one stream of a file (the header and footer, an essence
/// container, a generic stream) as the file writer drives it: whole
/// partition heads through writePartition, the stream's next bytes through
/// writeData, both appended to a chain the caller hands in. The interface
/// holds no data.
///
/// Writer status, the result of status() and writeData(): 0 before the
/// writer's first partition, 1 while its source still has bytes to deliver,
/// 2 when it has nothing more.
class KAVREL_API AbstractPartitionWriter
{
public:
    typedef Templates::SharedPtr<Packs::PartitionPack, Templates::LockedCounter> PartitionPackPtr;
    typedef Templates::SharedPtr<FutureUpdater, Templates::LockedCounter> FutureUpdaterPtr;
    /// A partition written: its pack and the bytes of the pack together with
    /// the KAG fill after it.
    typedef std::pair<PartitionPackPtr, unsigned long long> PartitionResult;

    virtual ~AbstractPartitionWriter();

    /// BodySID of the stream, 0 when it has none.
    virtual unsigned int bodySID() const = 0;
    /// IndexSID of the stream, 0 when it has none.
    virtual unsigned int indexSID() const = 0;
    /// Stream bytes delivered so far: the BodyOffset of the next partition.
    virtual unsigned long long bodyOffset() const = 0;
    /// The HeaderByteCount a partition with this metadata and this many bytes
    /// of a serialization listener gets.
    virtual unsigned long long headerByteCount(Metadata::PartitionMetadata& metadata,
                                               unsigned long long extraBytes) const = 0;
    /// The IndexByteCount of the next partition (the last one may differ).
    virtual unsigned int indexByteCount(bool isLastPartition) const = 0;

    /// Appends one partition head to out: the pack, its KAG fill and, as
    /// asked, header metadata (with extraData after it) and index segments.
    /// Offsets count from the first byte of the header partition pack;
    /// footerPartition is 0 until the footer's offset is fixed. runInSize is
    /// where the partition starts in the grid its fills are computed on (a
    /// header partition behind a run-in). The batch is taken over.
    virtual PartitionResult writePartition(Metadata::PartitionMetadata* metadata,
                                           Packs::PartitionPack::PartitionKind partitionKind,
                                           Packs::PartitionPack::PartitionStatus status,
                                           unsigned long long thisPartition, unsigned long long previousPartition,
                                           unsigned long long footerPartition,
                                           Types::UniversalLabel const& operationalPattern,
                                           std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata,
                                           bool writeIndex, bool writeEssence, bool isLastPartition,
                                           unsigned long long runInSize, DataIO::Chain& out,
                                           DataIO::Chain const& extraData) = 0;
    /// Appends the stream's next bytes to out, with the meanings of
    /// KLVSource::next for complete, updater and duration (added to); the
    /// result is the writer status.
    virtual unsigned int writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                                   Templates::Rational<long long>& duration) = 0;
    virtual unsigned int status() const = 0;
    /// Sets the writer's own KAG.
    virtual void kagSize(unsigned int kag) = 0;
    /// The KAG of this writer's fills.
    virtual unsigned int kagSize() const = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
