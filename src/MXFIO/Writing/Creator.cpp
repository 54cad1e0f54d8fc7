#include <Kavrel/MXFIO/Writing/Creator.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/ChainDataSinkAdapter.h>
#include <Kavrel/DataIO/ChainSinkDataAdapter.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/RandomAccessDataSink.h>
#include <Kavrel/DataIO/RandomAccessible.h>
#include <Kavrel/MXFIO/Writing/CreatorListener.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Writing/MetadataSink.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

// A fill item's key and 4-byte length: the least a gap must hold.
unsigned int const fillItemMinimum = 20;
// Blocks of a rewritten head: a pack and a few sets fit one.
unsigned long long const rewriteBlockSize = 10240;

typedef Packs::PartitionPack PP;

// Moves sink to position, refusing a sink that stops short of it (a seek
// past the end lands on the end, where the bytes would not belong).
void seekExactly(DataIO::RandomAccessible& sink, unsigned long long position)
{
    unsigned long long const reached = sink.seek(position);
    KAVREL_ENFORCE(reached == position, Exceptions::IOError, "reached == position",
                   "The sink cannot be positioned where the bytes belong");
}

} // namespace

class Creator::Impl : public CreatorListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Two patches may come with one unit (a clip-wrapped element that both
    // starts and ends in it): every one of them must be applied.
    typedef std::multimap<unsigned long long, FutureUpdaterPtr> UpdaterMap;

    Impl(PartitionMetadataPtr metadata, DataIO::DataSink& sink, unsigned long long runInLength)
        : metadata_(metadata), sink_(sink), adapter_(sink), footerPartition_(0), runInLength_(runInLength),
          headerRewritten_(false), patchesApplied_(0)
    {
    }
    ~Impl() override {}

    void handlePartition(unsigned long long offset, PartitionPackPtr pack, unsigned long long packLength) override
    {
        KAVREL_ASSERT(pack.get() != 0, "pack.get () != 0");
        footerPartition_ = pack->footerPartition();
        PackField const field = {pack, packLength};
        offsetPartitionPacksMap_.insert(std::make_pair(offset, field));
    }

    void handleFutureUpdater(unsigned long long offset, FutureUpdaterPtr updater) override
    {
        futureUpdaters_.insert(std::make_pair(offset, updater));
    }

    PartitionMetadataPtr metadata_;
    DataIO::DataSink& sink_;
    DataIO::ChainSinkDataAdapter adapter_;
    PartitionPackMap offsetPartitionPacksMap_;
    unsigned long long footerPartition_;
    UpdaterMap futureUpdaters_;
    // Bytes the sink held before the header partition pack: partition and
    // patch offsets count without them, the sink's positions with them.
    unsigned long long runInLength_;
    // The closing steps taken: the header rewritten once the footer was
    // written, and the number of patches the last finishWork applied.
    bool headerRewritten_;
    std::size_t patchesApplied_;
};

Creator::Creator(PartitionMetadataPtr metadata, DataIO::DataSink& sink, unsigned long long metadataSpareSpace,
                 unsigned long long metadataMaximumSpace, OPBuilders::WrappingContext wrappingContext)
    : PullCreator(metadata, metadataSpareSpace, metadataMaximumSpace, sink.absoluteOffset(), wrappingContext),
      impl_(new Impl(metadata, sink, sink.absoluteOffset()))
{
    addListener(impl_.get());
}

Creator::Creator(bool indexesAfterEssence, PartitionMetadataPtr metadata, DataIO::DataSink& sink,
                 unsigned long long metadataSpareSpace, unsigned long long metadataMaximumSpace,
                 OPBuilders::WrappingContext wrappingContext)
    : PullCreator(indexesAfterEssence, metadata, metadataSpareSpace, metadataMaximumSpace, sink.absoluteOffset(),
                  wrappingContext),
      impl_(new Impl(metadata, sink, sink.absoluteOffset()))
{
    addListener(impl_.get());
}

Creator::~Creator()
{
    reportUnfinished();
    // The pull creator outlives the Impl by a little: it must not call it
    // in between.
    removeListener(impl_.get());
    impl_.reset();
}

void Creator::reportUnfinished() const noexcept
{
    try
    {
        Impl const& d = *impl_;
        // A creator that wrote nothing left no file behind; one destroyed
        // while an exception leaves the client's code goes with the error
        // that stopped the writing, which the client already has.
        if (status() == 0 || std::uncaught_exceptions() > 0)
            return;
        std::vector<std::string> missing;
        if (status() != 4)
            missing.push_back("its footer was never written");
        if (!d.headerRewritten_)
            missing.push_back("its header partition was not rewritten after the footer (updatePartition), so it "
                              "still carries FooterPartition 0 and the status it was first written with");
        std::size_t const pending = d.futureUpdaters_.size() - std::min(d.patchesApplied_, d.futureUpdaters_.size());
        if (pending != 0)
            missing.push_back(std::to_string(pending) + " of its length patches were not applied (finishWork)");
        if (missing.empty())
            return;
        std::string text = "The creator was destroyed before its file was finished: ";
        for (std::size_t i = 0; i < missing.size(); ++i)
            text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
        text += ". Call finish before the creator goes.";
        Templates::enforcementFailed<Exceptions::InvalidState>("finished", text.c_str(), __FILE__, __LINE__);
    }
    catch (Exceptions::BaseException const& fault)
    {
        Exceptions::reportUnthrown(fault);
    }
    catch (...)
    {
        // Nothing is left to report with.
    }
}

unsigned int Creator::writeUnit(bool closed)
{
    DataIO::Chain unit;
    unsigned int const result = nextUnit(closed, unit);
    impl_->adapter_.write(unit);
    return result;
}

unsigned int Creator::writeUnit(Packs::PartitionPack::PartitionStatus status)
{
    DataIO::Chain unit;
    unsigned int const result = nextUnit(status, unit);
    impl_->adapter_.write(unit);
    return result;
}

void Creator::finishWork(DataIO::RandomAccessDataSink& sink)
{
    Impl& d = *impl_;
    DataIO::ChainSinkDataAdapter adapter(sink);
    for (Impl::UpdaterMap::iterator it = d.futureUpdaters_.begin(); it != d.futureUpdaters_.end(); ++it)
    {
        FutureUpdater& updater = *it->second;
        if (!updater.ready())
            Templates::enforcementFailed<Exceptions::Assertion>(
                "it -> second -> ready ()", "\"FutureUpdater not ready at the end of file creation\"", __FILE__,
                __LINE__);
        DataIO::Chain patch;
        unsigned long long position = 0;
        updater.update(it->first, position, patch);
        // The updater names a place counted from the header partition pack,
        // as its offset was; the sink counts the run-in too.
        seekExactly(sink, position + d.runInLength_);
        adapter.write(patch);
    }
    d.patchesApplied_ = d.futureUpdaters_.size();
}

bool Creator::finish(DataIO::RandomAccessDataSink& sink, std::function<void()> const& update)
{
    while (status() != 4)
    {
        if (status() == 3 && update)
            update();
        writeUnit(true);
    }
    if (update)
        update();
    bool const rewritten = updatePartition(0, true);
    unsigned long long const end = sink.absoluteOffset();
    finishWork(sink);
    // The patches lie inside the file: its end is where the next write of
    // the client's (a run-out, say) belongs.
    seekExactly(sink, end);
    return rewritten;
}

bool Creator::updatePartition(unsigned long long offset, bool closed)
{
    Impl const& d = *impl_;
    return updatePartition(offset, Metadata::verifyPartitionMetadataStatus(*d.metadata_, closed));
}

bool Creator::updatePartition(unsigned long long offset, Packs::PartitionPack::PartitionStatus status)
{
    Impl& d = *impl_;
    PartitionPackMap::iterator const it = d.offsetPartitionPacksMap_.find(offset);
    KAVREL_ENFORCE(it != d.offsetPartitionPacksMap_.end(), Exceptions::InvalidValue,
                   "it != impl_ -> offsetPartitionPacksMap_.end ()", "Invalid partition offset");
    PackField& kept = it->second;
    PP& keptPack = *kept.pack;

    PP::PartitionStatus newStatus = status;
    if (status == PP::PARTITION_GENERIC_STREAM || keptPack.isGenericStreamsPartition())
        newStatus = PP::PARTITION_GENERIC_STREAM;
    else if (keptPack.headerByteCount() == 0)
        // A partition without metadata is always closed and complete.
        newStatus = PP::PARTITION_CLOSED_COMPLETE;

    // The changes go into a copy: the kept pack must keep telling what the
    // file holds until the new head has reached it.
    PP pack(keptPack);
    pack.key(Packs::buildPartitionPackKey(pack.partitionKind(), newStatus));
    pack.footerPartition(d.footerPartition_);

    DataIO::Chain extra;
    SerializationListenerPtr const listener = getPartitionMetadataSerializationListener();
    if (listener.get() != 0)
    {
        listener->beforeSerialization(offset, pack.partitionKind(), *d.metadata_);
        listener->appendExtraData(extra);
    }

    unsigned long long const headerByteCount = pack.headerByteCount();
    unsigned long long need = 0;
    if (headerByteCount != 0)
    {
        need = d.metadata_->serializedSize(true, true) + extra.data_size();
        if (need + Utils::alignBytes(pack.kagSize(), need, fillItemMinimum) > headerByteCount)
            return false;
    }

    // The head is written where the partition is, never over what follows
    // another one: a sink elsewhere is moved there when it can be.
    unsigned long long const target = offset + d.runInLength_;
    unsigned long long const pos = d.sink_.absoluteOffset();
    DataIO::RandomAccessible* seekable = 0;
    if (pos != target)
    {
        seekable = dynamic_cast<DataIO::RandomAccessible*>(&d.sink_);
        if (seekable == 0)
        {
            KAVREL_ASSERT(pos >= target, "pos >= offset");
            KAVREL_ASSERT(pos == target, "pos == offset");
        }
    }

    unsigned long long const packBytes = pack.serializedSize();
    if (packBytes > kept.length)
        return false;
    unsigned long long const packFill = kept.length - packBytes;
    if (packFill != 0 && packFill < fillItemMinimum)
        return false;

    // The grid the partition was written on, whatever the sink's position:
    // each partition's fills count from its own first byte, the header's
    // from the file's when the run-in counts in its grid. Any other base
    // could make the last fill reach past the metadata space.
    unsigned long long const gridBase =
        pack.partitionKind() == PP::HEADER_PARTITION && runInKagAligned() ? d.runInLength_ : 0;
    DataIO::Chain head;
    DataIO::ChainDataSinkAdapter out(head, gridBase, rewriteBlockSize,
                                     DataIO::Memory::MemoryBlockFactory::instance());
    pack.serialize(out);
    if (packFill != 0)
        Utils::writeFillKLV(out, packFill, 4);
    if (headerByteCount != 0)
    {
        {
            // Counted from the metadata's start, as when the head was first
            // written: an aligned Preface then lands where it did.
            MetadataSink metadataSink(out);
            d.metadata_->serialize(metadataSink, true, serializationOrder(), true);
        }
        DataIO::ChainSinkDataAdapter(out).write(extra);
        if (headerByteCount != need)
            Utils::writeFillKLV(out, headerByteCount - need, 4);
        Utils::kagAlign(out, pack.kagSize(), 4);
    }
    // Whatever the grid, the head never reaches past the metadata space it
    // was given: the index segments or essence behind it stay intact.
    if (head.data_size() != kept.length + headerByteCount)
        return false;

    if (seekable != 0)
        seekExactly(*seekable, target);
    d.adapter_.write(head);
    if (seekable != 0)
        seekExactly(*seekable, pos);
    *kept.pack = pack;
    if (offset == 0 && this->status() == 4)
        d.headerRewritten_ = true;
    return true;
}

Creator::PartitionPackMap const& Creator::partitionPacks() const
{
    return impl_->offsetPartitionPacksMap_;
}

} // namespace MXFIO
} // namespace Kavrel
