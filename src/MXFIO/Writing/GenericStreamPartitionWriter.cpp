/*
 * Writes body partitions that carry a generic stream, pulling the stream's bytes from a source
 * with one request per call. The partition entry points check the request and hand a largely fixed
 * set of arguments to CommonPartitionWriter. writeData then moves data from the source into the
 * caller's chain and pads behind a completed item up to the KAG grid. The finished_ flag ties the
 * methods together: writeData sets it, and status reports it once a first partition has been
 * written.
 */
#include <Kavrel/MXFIO/Writing/GenericStreamPartitionWriter.h>

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/GenericStream/Source.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

namespace Kavrel
{
namespace MXFIO
{

class GenericStreamPartitionWriter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(std::unique_ptr<GenericStream::Source> source, unsigned int bodySID)
        : source_(std::move(source)), bodySID_(bodySID), finished_(false)
    {
    }

    /// Appends one fill item of size bytes to out, cut from fillBlock_.
    void appendFill(DataIO::Chain& out, unsigned long long size);

    std::unique_ptr<GenericStream::Source> source_;
    unsigned int bodySID_;
    // Goes from false to true once and is not reset; after that the source is not asked again.
    bool finished_;
    // The fills after the stream's items are cut one after another from
    // this block, each slice keeping its own part alive: a stream of many
    // small items needs a new block only when one is used up, not one per
    // fill. The bytes behind fillUsed_ are not yet in any slice.
    DataIO::BlockHolder fillBlock_;
    // Stays at or below the size of the current block, which keeps the subtraction in appendFill
    // from wrapping.
    unsigned long long fillUsed_ = 0;
};

namespace
{

unsigned long long const fillBlockSize = 10240;

/// Writes into memory that the caller has made room in.
class MemorySink : public DataIO::DataSink
{
public:
    explicit MemorySink(unsigned char* at) : start_(at), at_(at) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        std::memcpy(at_, data, static_cast<std::size_t>(size));
        at_ += size;
    }
    unsigned long long absoluteOffset() const override { return static_cast<unsigned long long>(at_ - start_); }

private:
    unsigned char* start_;
    unsigned char* at_;
};

void refuse(wchar_t const* message)
{
    throw Exceptions::InvalidValue(message, __FILE__, __LINE__);
}

} // namespace

void GenericStreamPartitionWriter::Impl::appendFill(DataIO::Chain& out, unsigned long long size)
{
    DataIO::Block* block = fillBlock_.block();
    // With 10000 of 10240 bytes used, a fill of 300 does not fit in the remaining 240 and moves to
    // a new block, while a fill of 240 still uses the old one up.
    if (block == nullptr || size > block->size() - fillUsed_)
    {
        // Created before the old block is given up, so that a throw here leaves fillBlock_ and
        // fillUsed_ matching. A fill of 20000 bytes asks for a block of 20000, larger than the
        // usual size.
        DataIO::BlockHolder fresh = DataIO::Memory::MemoryBlockFactory::instance()->create(std::max(fillBlockSize, size));
        fillBlock_ = std::move(fresh);
        fillUsed_ = 0;
        block = fillBlock_.block();
    }
    MemorySink sink(block->buffer() + fillUsed_);
    Utils::writeFillKLV(sink, size, 4);
    out.push_back(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block, fillUsed_, size)));
    fillUsed_ += size;
}

GenericStreamPartitionWriter::GenericStreamPartitionWriter(std::unique_ptr<GenericStream::Source> source,
                                                           unsigned int bodySID)
    : CommonPartitionWriter(OPBuilders::WrappingContext())
{
    // Every operation needs the source; refused here rather than found
    // missing on the first unit.
    KAVREL_ENFORCE(source.get() != 0, Exceptions::InvalidValue, "source.get () != 0",
                   "A generic stream partition writer needs a source.");
    impl_.reset(new Impl(std::move(source), bodySID));
}

GenericStreamPartitionWriter::~GenericStreamPartitionWriter() {}

unsigned int GenericStreamPartitionWriter::bodySID() const
{
    return impl_->bodySID_;
}

// Takes the general argument list, refuses what a generic stream partition cannot have and
// forwards the rest. The metadata pointer, the status and the unnamed flag before writeEssence are
// not looked at: the call below puts in its own values.
AbstractPartitionWriter::PartitionResult GenericStreamPartitionWriter::writePartition(
    Metadata::PartitionMetadata*, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus, unsigned long long thisPartition, unsigned long long previousPartition,
    unsigned long long footerPartition, Types::UniversalLabel const& operationalPattern,
    std::unique_ptr<Types::Batch> essenceContainers, bool writeMetadata, bool, bool writeEssence,
    bool isLastPartition, unsigned long long runInSize, DataIO::Chain& out, DataIO::Chain const& extraData)
{
    if (writeMetadata)
        refuse(L"(writeMetadata == false): GenericStreamPartition does not contain metadata.");
    if (!writeEssence)
        refuse(L"(writeEssence == true): GenericStreamPartition must contain essence.");
    if (runInSize != 0)
        refuse(L"(runInSize == 0): GenericStreamPartition is a body partition and does not support runIn.");
    if (partitionKind != Packs::PartitionPack::BODY_PARTITION)
        refuse(L"(partitionKind == PartitionPack::BODY_PARTITION): GenericStreamPartition must be a body "
               L"partition.");
    return writeGenericStreamPartition(thisPartition, previousPartition, footerPartition, operationalPattern,
                                       std::move(essenceContainers), isLastPartition, out, extraData);
}

AbstractPartitionWriter::PartitionResult GenericStreamPartitionWriter::writeGenericStreamPartition(
    unsigned long long thisPartition, unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool isLastPartition, DataIO::Chain& out, DataIO::Chain const& extraData)
{
    // The fixed arguments are null metadata, the generic stream status, essence on and a run-in of
    // 0, whichever entry point was used.
    return CommonPartitionWriter::writePartition(
        0, Packs::PartitionPack::BODY_PARTITION, Packs::PartitionPack::PARTITION_GENERIC_STREAM, thisPartition,
        previousPartition, footerPartition, operationalPattern, std::move(essenceContainers), false, false, true,
        isLastPartition, 0, out, extraData);
}

unsigned int GenericStreamPartitionWriter::writeData(DataIO::Chain& out, bool& complete,
                                                     FutureUpdaterPtr& updater,
                                                     Templates::Rational<long long>& duration)
{
    Impl& d = *impl_;
    if (d.finished_)
        return 2;
    // A false return ends the stream at once, without a fill.
    if (!d.source_->next(out, complete, updater, duration))
    {
        d.finished_ = true;
        return 2;
    }
    unsigned int const kag = d.source_->kagSize();
    // An unfinished item gets no fill, as its next bytes must follow directly; a KAG of 0 turns
    // padding off.
    if (kag != 0 && complete)
    {
        // The grid is the start of out: the unit the file writer is filling.
        unsigned long long const fill = Utils::alignBytes(kag, out.data_size(), 20);
        if (fill != 0)
            d.appendFill(out, fill);
    }
    // Asked after the fill, so the last item is padded too and the caller learns of the end
    // together with its bytes.
    if (d.source_->done())
    {
        d.finished_ = true;
        return 2;
    }
    return 1;
}

// Gives 0 before the first partition, 1 while data may follow and 2 at the end.
unsigned int GenericStreamPartitionWriter::status() const
{
    if (!firstPartitionWritten())
        return 0;
    return impl_->finished_ ? 2 : 1;
}

} // namespace MXFIO
} // namespace Kavrel
