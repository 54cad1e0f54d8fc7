/*
 * Writes the head of a partition in a fixed order: pack, header metadata with its spare space,
 * index segments. The header, body and footer entry points gather their arguments into a request
 * that is run against this writer, and the common writer checks them and places the pack. The
 * header byte count is worked out twice, once for the pack and once when the metadata is written.
 * The metadata, the extra data, the space settings and the grid offset must therefore stay the
 * same between the two, or the pack would announce a wrong length.
 */
#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Writing/MetadataSink.h"
#include "MXFIO/Writing/PartitionRequest.h"

#include <algorithm>
#include <limits>

namespace Kavrel
{
namespace MXFIO
{

namespace
{
// A fill item's key and 4-byte length: the least a gap must hold.
unsigned int const fillItemMinimum = 20;
} // namespace

class BasePartitionWriter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl()
        : endOfFooterKAGSize_(0), metadataSpareSpace_(0), metadataMaximumSpace_(0),
          serializationOrder_(static_cast<Metadata::PartitionMetadata::SerializationOrder>(0))
    {
    }

    // Least KAG size for the fill behind a footer pack; 0 leaves the writer's own KAG in force.
    unsigned int endOfFooterKAGSize_;
    /// Where the metadata of the partition being written starts, counted
    /// from the last point of the writer's KAG grid before it: 0 unless a
    /// footer KAG that is no multiple of the writer's ends the pack's fill
    /// between two points of that grid.
    unsigned long long metadataStartOffGrid_ = 0;
    // Fill wanted behind the metadata, before the fill that reaches the grid is added.
    unsigned long long metadataSpareSpace_;
    // Cap on metadata, extra data and spare space together; 0 means no cap. It limits only the
    // spare space: metadata that is larger by itself is still written whole, and the grid fill
    // comes on top.
    unsigned long long metadataMaximumSpace_;
    Metadata::PartitionMetadata::SerializationOrder serializationOrder_;
};

BasePartitionWriter::BasePartitionWriter(OPBuilders::WrappingContext const& wrappingContext)
    : CommonPartitionWriter(wrappingContext), impl_(new Impl())
{
}

BasePartitionWriter::~BasePartitionWriter() {}

// Adds metadata, extra data, spare space and grid fill. With 1000 bytes of metadata, a spare space
// of 500 and a cap of 1200, the spare space shrinks to 200. On a KAG of 512 starting on the grid,
// 1200 then grows to 1536.
unsigned long long BasePartitionWriter::headerByteCount(Metadata::PartitionMetadata& metadata,
                                                        unsigned long long extraBytes) const
{
    Impl const& d = *impl_;
    unsigned long long size = metadata.serializedSize(true, true) + extraBytes;
    unsigned long long spare = 0;
    if (d.metadataMaximumSpace_ > size)
        spare = std::min(d.metadataMaximumSpace_ - size, d.metadataSpareSpace_);
    else if (d.metadataMaximumSpace_ == 0)
        spare = d.metadataSpareSpace_;
    if (spare != 0 && spare < fillItemMinimum)
    {
        // Spare space is written as one fill item, which cannot be shorter
        // than its key and length. Raised to that, unless the cap forbids it.
        bool const room = d.metadataMaximumSpace_ == 0 || size + fillItemMinimum <= d.metadataMaximumSpace_;
        // With a spare space of 10 and 1190 bytes of metadata, a cap of 1300 leaves room and the
        // spare becomes 20. A cap of 1200 does not, and the spare is dropped.
        spare = room ? fillItemMinimum : 0;
    }
    // A count that wrapped would go into the pack before the metadata shows
    // it wrong.
    KAVREL_ENFORCE(spare <= std::numeric_limits<unsigned long long>::max() - size, Exceptions::InvalidValue,
                   "size + metadataSpareSpace <= 0xffffffffffffffff",
                   "The header metadata with its spare space exceeds what a byte count can hold.");
    size += spare;
    // The fill that ends the metadata on the grid belongs to the metadata, so
    // the grid is reckoned from where the metadata starts.
    return size + Utils::alignBytes(kagSize(), d.metadataStartOffGrid_ + size, fillItemMinimum);
}

// Picks the grid for the fill behind the pack, and for a footer predicts where its metadata will
// start. The prediction must come before the pack is built, because the pack's header byte count
// depends on it.
AbstractPartitionWriter::PartitionResult BasePartitionWriter::writePartitionPack(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned int packKAG,
    DataIO::DataSink& sink, DataIO::Chain const& extraData)
{
    unsigned int kag = kagSize();
    // Cleared for each partition, so that the offset of an earlier footer does not enter the byte
    // count of this one.
    impl_->metadataStartOffGrid_ = 0;
    if (partitionKind == Packs::PartitionPack::FOOTER_PARTITION && impl_->endOfFooterKAGSize_ != 0)
    {
        // The larger of the two wins, so a footer KAG below the writer's has no effect.
        kag = std::max(kag, impl_->endOfFooterKAGSize_);
        // A KAG of 0 would divide by zero below; a grid of 1 makes the remainder 0 and skips the
        // prediction.
        unsigned int const grid = kagSize() == 0 ? 1 : kagSize();
        if (kag % grid != 0)
        {
            // The pack is sized before it exists: an empty one plus its labels.
            Packs::PartitionPack const bare(Packs::buildPartitionPackKey(partitionKind, status), packKAG,
                                            thisPartition, 0, operationalPattern, nullptr);
            // Each label takes 16 bytes. They are counted here because the batch is moved away in
            // the call below.
            unsigned long long const labels = essenceContainers ? 16ull * essenceContainers->size() : 0;
            unsigned long long const packEnd = sink.absoluteOffset() + bare.serializedSize() + labels;
            // With a footer KAG of 700, a writer's KAG of 512 and a pack ending at 1000, the fill
            // runs to 1400, which lies 376 past the grid point 1024.
            impl_->metadataStartOffGrid_ = (packEnd + Utils::alignBytes(kag, packEnd, fillItemMinimum)) % grid;
        }
    }
    return writePackWithFill(metadata, partitionKind, status, thisPartition, previousPartition, footerPartition,
                             operationalPattern, std::move(essenceContainers), writeMetadata, writeIndex,
                             writeEssence, isLastPartition, packKAG, kag, sink, extraData);
}

AbstractPartitionWriter::PartitionResult BasePartitionWriter::doWritePartition(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned long long runInSize,
    DataIO::DataSink& sink, DataIO::Chain const& extraData)
{
    // The index must be current before the pack's IndexSID and IndexByteCount
    // are worked out.
    updateIndex();
    PartitionResult result = CommonPartitionWriter::doWritePartition(
        metadata, partitionKind, status, thisPartition, previousPartition, footerPartition, operationalPattern,
        std::move(essenceContainers), writeMetadata, writeIndex, writeEssence, isLastPartition, runInSize, sink,
        extraData);
    // The parameter hides the method of the same name, hence the explicit this.
    if (writeMetadata)
        this->writeMetadata(metadata, sink, extraData);
    // The same condition decides whether the pack gets an IndexSID, so the pack and the bytes
    // behind it agree on whether there is an index.
    if (writeIndex && indexByteCount(isLastPartition) != 0)
        writeIndexSegments(isLastPartition, sink);
    return result;
}

// Does nothing here. As the common writer reports an index of 0 bytes, this class adds no index
// segments unless a derived writer supplies the count and the segments.
void BasePartitionWriter::updateIndex() {}

void BasePartitionWriter::writeIndexSegments(bool, DataIO::DataSink&) {}

void BasePartitionWriter::updateEssenceContainerData(Metadata::PartitionMetadata&,
                                                     Metadata::Structural::ContentStorage*)
{
}

void BasePartitionWriter::finalizeEssenceMetadata() {}

void BasePartitionWriter::serializationOrder(Metadata::PartitionMetadata::SerializationOrder order)
{
    impl_->serializationOrder_ = order;
}

Metadata::PartitionMetadata::SerializationOrder BasePartitionWriter::serializationOrder() const
{
    return impl_->serializationOrder_;
}

bool BasePartitionWriter::indexesAfterEndOfEssence() const
{
    return false;
}

unsigned int BasePartitionWriter::endOfFooterKAGSize() const
{
    return impl_->endOfFooterKAGSize_;
}

// Read when a footer pack is written, so it must be set before then.
void BasePartitionWriter::endOfFooterKAGSize(unsigned int kag)
{
    impl_->endOfFooterKAGSize_ = kag;
}

// Values from 1 to 19 cannot be kept as they are: headerByteCount raises them to 20 or drops them.
void BasePartitionWriter::metadataSpareSpace(unsigned long long bytes)
{
    impl_->metadataSpareSpace_ = bytes;
}

void BasePartitionWriter::metadataMaximumSpace(unsigned long long bytes)
{
    impl_->metadataMaximumSpace_ = bytes;
}

// Writes the metadata, then the extra data, then one fill item that covers both the spare space
// and the way to the grid.
void BasePartitionWriter::writeMetadata(Metadata::PartitionMetadata* metadata, DataIO::DataSink& sink,
                                        DataIO::Chain const& extraData)
{
    if (metadata == 0)
        return;
    {
        MetadataSink metadataSink(sink);
        metadata->serialize(metadataSink, true, impl_->serializationOrder_, true);
    }
    // Slice by slice: the listener's bytes reach the sink without a copy of
    // their own.
    for (DataIO::Chain::const_iterator it = extraData.begin(); it != extraData.end(); ++it)
        sink.write(it->begin(), it->size());
    unsigned long long const extraBytes = extraData.data_size();
    unsigned long long const written = metadata->serializedSize(true, true) + extraBytes;
    // Must give the number the pack already carries. If 1000 bytes were written and the total is
    // 1536, the fill item takes 536.
    unsigned long long const total = headerByteCount(*metadata, extraBytes);
    KAVREL_ASSERT(total >= written, "headerByteCount >= serializedSize + extraBytes");
    // A gap is either 0 or at least 20 bytes, since headerByteCount adds no smaller piece, so the
    // fill item fits.
    if (total != written)
        Utils::writeFillKLV(sink, total - written, 4);
    Utils::kagAlign(sink, kagSize(), 4);
}

namespace
{

/// The labels come from the metadata, so it is required even where no
/// metadata is written.
Metadata::PartitionMetadata& required(Metadata::PartitionMetadata* metadata)
{
    KAVREL_ASSERT(metadata != 0, "metadata != 0");
    return *metadata;
}

} // namespace

// The only one of the three entry points that takes a run-in size. The partition's own offset and
// the previous one are left as the request sets them up.
AbstractPartitionWriter::PartitionResult BasePartitionWriter::writeHeader(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionStatus status,
    unsigned long long footerPartition, bool writeMetadata, bool writeIndex, bool writeEssence,
    unsigned long long runInSize, DataIO::Chain& out, DataIO::Chain const& extraData)
{
    PartitionRequest request(required(metadata), Packs::PartitionPack::HEADER_PARTITION, status, extraData);
    request.footerPartition = footerPartition;
    request.writeMetadata = writeMetadata;
    request.writeIndex = writeIndex;
    request.writeEssence = writeEssence;
    request.runInSize = runInSize;
    return request.writeWith(*this, out);
}

// A body partition can be the last one of a file without a footer. With a footer offset of 0,
// isLastPartition then switches the writer to last-partition mode.
AbstractPartitionWriter::PartitionResult BasePartitionWriter::writeBody(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionStatus status,
    unsigned long long thisPartition, unsigned long long previousPartition, unsigned long long footerPartition,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, DataIO::Chain& out,
    DataIO::Chain const& extraData)
{
    PartitionRequest request(required(metadata), Packs::PartitionPack::BODY_PARTITION, status, extraData);
    request.thisPartition = thisPartition;
    request.previousPartition = previousPartition;
    request.footerPartition = footerPartition;
    request.writeMetadata = writeMetadata;
    request.writeIndex = writeIndex;
    request.writeEssence = writeEssence;
    request.isLastPartition = isLastPartition;
    return request.writeWith(*this, out);
}

AbstractPartitionWriter::PartitionResult BasePartitionWriter::writeFooter(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionStatus status,
    unsigned long long thisPartition, unsigned long long previousPartition, bool writeMetadata, bool writeIndex,
    DataIO::Chain& out, DataIO::Chain const& extraData)
{
    PartitionRequest request(required(metadata), Packs::PartitionPack::FOOTER_PARTITION, status, extraData);
    request.thisPartition = thisPartition;
    request.previousPartition = previousPartition;
    // A footer names itself as the footer partition, by which writePartition recognises it.
    request.footerPartition = thisPartition;
    request.writeMetadata = writeMetadata;
    request.writeIndex = writeIndex;
    // The common writer refuses a footer that is not marked as the last partition.
    request.isLastPartition = true;
    return request.writeWith(*this, out);
}

} // namespace MXFIO
} // namespace Kavrel
