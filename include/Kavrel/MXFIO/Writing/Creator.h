#ifndef KAVREL_MXFIO_WRITING_CREATOR_H
#define KAVREL_MXFIO_WRITING_CREATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/PullCreator.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <functional>
#include <map>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
class RandomAccessDataSink;
} // namespace DataIO

namespace MXFIO
{

/// The push form of the pull creator: every unit goes straight into the
/// data sink given at construction. The creator keeps every partition pack
/// it wrote and every deferred patch handed out with the essence, so that
/// once the essence is written the client can rewrite partition heads in
/// place (a new status, the final FooterPartition, the final header
/// metadata while it still fits) and apply the patches (the lengths of
/// clip-wrapped elements).
///
/// Owns: the kept packs and patches (shared with the pull creator's
/// writers). Shares: the header metadata. Borrows: the sink, which must
/// outlive the creator, and the random-access sink of finishWork.
///
/// Whatever the sink holds when the creator is built is the run-in: the
/// partition offsets (the keys of partitionPacks(), the arguments of
/// updatePartition) count from the header partition pack, the sink's
/// positions include the run-in.
///
/// Refuses: an offset no partition was written at (Exceptions::InvalidValue),
/// a rewrite that no longer fits the partition's head (result false,
/// nothing written, the kept pack unchanged), a rewrite on a sink that
/// neither stands on the partition nor can seek there, or cannot reach it
/// (Exceptions::Assertion, Exceptions::IOError), a patch not ready at
/// finishWork (Exceptions::Assertion). The pull creator's, the sink's, the
/// metadata's and the patches' failures pass through.
///
/// A creator destroyed after writing units but before its file was
/// finished (footer written, header rewritten after it, every patch
/// applied) cannot throw: unless an exception is leaving at the time (the
/// client then has that error), it reports what is missing through
/// Exceptions::reportUnthrown as Exceptions::InvalidState, at the log's
/// error level, which reaches stderr unless the client set a log sink.
///
/// One thread at a time.
class KAVREL_API Creator : public PullCreator
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::SharedPtr<Packs::PartitionPack, Templates::LockedCounter> PartitionPackPtr;

    /// A partition pack as written, and the bytes of the pack with its KAG
    /// fill.
    struct PackField
    {
        PartitionPackPtr pack;
        unsigned long long length;
    };
    /// Partition offset (from the header partition pack) to its pack.
    typedef std::map<unsigned long long, PackField> PartitionPackMap;

    /// The run-in is sink.absoluteOffset(); the other arguments go to the
    /// pull creator as they are.
    Creator(PartitionMetadataPtr metadata, DataIO::DataSink& sink, unsigned long long metadataSpareSpace,
            unsigned long long metadataMaximumSpace, OPBuilders::WrappingContext wrappingContext);
    Creator(bool indexesAfterEssence, PartitionMetadataPtr metadata, DataIO::DataSink& sink,
            unsigned long long metadataSpareSpace, unsigned long long metadataMaximumSpace,
            OPBuilders::WrappingContext wrappingContext);
    ~Creator() override;
    Creator(Creator const&) = delete;
    Creator& operator=(Creator const&) = delete;

    /// Writes the next unit (nextUnit with closed) to the sink at its
    /// current position and returns the creator status after it. A unit
    /// that fails reaches the sink not at all.
    virtual unsigned int writeUnit(bool closed);
    /// The same with the given status for every partition.
    unsigned int writeUnit(Packs::PartitionPack::PartitionStatus status);

    /// Closes the file in one call, the closing steps in their order: the
    /// units still due with writeUnit(true), update called when only the
    /// footer is left (before the footer carries the header metadata) and
    /// again before the header is rewritten, then updatePartition(0, true),
    /// which rewrites the header with the footer's offset and the status
    /// its metadata supports, then finishWork(sink), and sink is put back
    /// where it stood before the patches (the end of the file, when it is the
    /// sink the creator writes into). update is the client's (an OP builder's
    /// update(), say) and may be empty. sink is the random-access view of
    /// the sink the creator writes into. Returns updatePartition's result:
    /// false when the header metadata no longer fits the header partition,
    /// which then stays as first written. The steps' own failures pass
    /// through; the steps stay public for a client that needs them apart.
    bool finish(DataIO::RandomAccessDataSink& sink, std::function<void()> const& update = std::function<void()>());

    /// Applies every patch, in ascending order of the offset it was handed
    /// out at, at the position it names plus the run-in, and leaves sink at
    /// the end of the last patch. A patch that is not ready throws
    /// Exceptions::Assertion, the earlier ones written; a
    /// position the sink cannot seek to throws Exceptions::IOError. The
    /// patches stay kept.
    void finishWork(DataIO::RandomAccessDataSink& sink);

    /// Rewrites the head of the partition at offset with status (0x11 kept
    /// for a generic stream partition, 4 for a partition without metadata)
    /// and the FooterPartition of the last partition written: the pack and
    /// its fill, then, when the partition holds header metadata, the
    /// metadata as it is now with the serialization listener's extra bytes
    /// and a fill up to the kept HeaderByteCount. The sink must stand on
    /// the partition (offset plus run-in) or be a DataIO::RandomAccessible
    /// that the creator moves there and back again afterwards.
    ///
    /// Returns false, with nothing written and the kept pack unchanged, when
    /// the metadata no longer fits HeaderByteCount or the pack no longer
    /// fits its kept length with a fill item. Exceptions::InvalidValue for
    /// an offset where no partition was written; Exceptions::Assertion for
    /// a sink elsewhere that cannot seek; Exceptions::IOError when the seek
    /// does not reach the partition; the fill's Exceptions::InvalidValue
    /// when the metadata ends 1 to 19 bytes short of HeaderByteCount. On
    /// any of these the sink is not written.
    bool updatePartition(unsigned long long offset, Packs::PartitionPack::PartitionStatus status);
    /// The same with the status the header metadata supports now, closed
    /// or open. Exceptions::Assertion without metadata.
    bool updatePartition(unsigned long long offset, bool closed);

    /// The partitions written so far, by offset, as kept.
    PartitionPackMap const& partitionPacks() const;

    class Impl;

private:
    /// The report of the destructor; never throws.
    void reportUnfinished() const noexcept;

    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
