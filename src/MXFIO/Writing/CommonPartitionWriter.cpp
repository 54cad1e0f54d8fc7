/*
 * Checks the arguments of a partition, builds its pack and writes it with the fill behind it. A
 * call runs from writePartition, which wraps the output chain in a sink, through doWritePartition
 * and writePartitionPack to writePackWithFill, which has the pack created and serializes it. The
 * SIDs, body offset and byte counts are 0 here, so a writer that carries essence, metadata or an
 * index must supply its own answers. Header metadata and index segments are not written here, only
 * announced in the pack.
 */
#include <Kavrel/MXFIO/Writing/CommonPartitionWriter.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/ChainDataSinkAdapter.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

namespace
{
// Partition heads are assembled in blocks of this size.
unsigned long long const partitionBlockSize = 10240;
} // namespace

// State shared by the steps of writing: what has happened so far, the grid, and the context whose
// version numbers go into each pack.
class CommonPartitionWriter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(OPBuilders::WrappingContext const& context)
        : firstPartitionWritten_(false), lastPartitionMode_(false), kagSize_(1), wrappingContext_(context)
    {
    }

    // Set once a pack has been written; status and writeData depend on it.
    bool firstPartitionWritten_;
    // Switched on by writePartition and not switched off again here.
    bool lastPartitionMode_;
    // Starts at 1, a grid on which every offset lies, so no fill is needed until a larger KAG is
    // set.
    unsigned int kagSize_;
    OPBuilders::WrappingContext wrappingContext_;
};

CommonPartitionWriter::CommonPartitionWriter(OPBuilders::WrappingContext const& wrappingContext)
    : impl_(new Impl(wrappingContext))
{
}

CommonPartitionWriter::~CommonPartitionWriter() {}

// Zero means that the partition holds no essence; createPartitionPack asks for the value only when
// essence is to be written.
unsigned int CommonPartitionWriter::bodySID() const
{
    return 0;
}

unsigned int CommonPartitionWriter::indexSID() const
{
    return 0;
}

unsigned long long CommonPartitionWriter::bodyOffset() const
{
    return 0;
}

// Metadata written by a derived writer must be matched by its own count, or the pack would
// announce none.
unsigned long long CommonPartitionWriter::headerByteCount(Metadata::PartitionMetadata&, unsigned long long) const
{
    return 0;
}

// Zero also keeps the IndexSID at 0, even when the caller asks for an index.
unsigned int CommonPartitionWriter::indexByteCount(bool) const
{
    return 0;
}

// Last-partition mode begins when the partition is its own footer, say both offsets 5000, or when
// it is the last one and no footer offset is given. With this partition at 5000 and the footer at
// 9000 the mode stays as it was.
AbstractPartitionWriter::PartitionResult CommonPartitionWriter::writePartition(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned long long runInSize,
    DataIO::Chain& out, DataIO::Chain const& extraData)
{
    // Before anything is written, so that the KAG of this very partition
    // already follows the mode.
    if ((footerPartition != 0 && footerPartition == thisPartition) || (footerPartition == 0 && isLastPartition))
        impl_->lastPartitionMode_ = true;
    // The sink starts counting at the run-in size, so offsets and fills are reckoned with the
    // run-in included.
    DataIO::ChainDataSinkAdapter sink(out, runInSize, partitionBlockSize,
                                      DataIO::Memory::MemoryBlockFactory::instance());
    return doWritePartition(metadata, partitionKind, status, thisPartition, previousPartition, footerPartition,
                            operationalPattern, std::move(essenceContainers), writeMetadata, writeIndex,
                            writeEssence, isLastPartition, runInSize, sink, extraData);
}

// There is no data to add here: the chain stays untouched, no updater is handed out and the writer
// reports itself complete at once. A partition must have been written first.
unsigned int CommonPartitionWriter::writeData(DataIO::Chain&, bool& complete, FutureUpdaterPtr& updater,
                                              Templates::Rational<long long>&)
{
    KAVREL_ASSERT(impl_->firstPartitionWritten_, "firstPartitionWritten_");
    complete = true;
    updater = FutureUpdaterPtr();
    return 2;
}

unsigned int CommonPartitionWriter::status() const
{
    return impl_->firstPartitionWritten_ ? 2 : 0;
}

void CommonPartitionWriter::kagSize(unsigned int kag)
{
    impl_->kagSize_ = kag;
}

unsigned int CommonPartitionWriter::kagSize() const
{
    return impl_->kagSize_;
}

// Fills up to the writer's own KAG. BasePartitionWriter has its own version, which can widen the
// fill for a footer while the KAG stated in the pack stays the same.
AbstractPartitionWriter::PartitionResult CommonPartitionWriter::writePartitionPack(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned int packKAG,
    DataIO::DataSink& sink, DataIO::Chain const& extraData)
{
    return writePackWithFill(metadata, partitionKind, status, thisPartition, previousPartition, footerPartition,
                             operationalPattern, std::move(essenceContainers), writeMetadata, writeIndex,
                             writeEssence, isLastPartition, packKAG, kagSize(), sink, extraData);
}

// Takes the KAG stated in the pack and the KAG used for the fill separately, since the two may
// differ. The length returned covers pack and fill but not the metadata: a pack of 120 bytes at
// offset 0 on a KAG of 512 gives 512.
AbstractPartitionWriter::PartitionResult CommonPartitionWriter::writePackWithFill(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned int packKAG,
    unsigned int fillKAG, DataIO::DataSink& sink, DataIO::Chain const& extraData)
{
    PartitionPackPtr pack = createPartitionPack(metadata, partitionKind, status, thisPartition, previousPartition,
                                                footerPartition, operationalPattern, std::move(essenceContainers),
                                                writeMetadata, writeIndex, writeEssence, isLastPartition, packKAG,
                                                extraData);
    // The grid is the sink's offsets: the caller's run-in counts in it.
    unsigned long long const before = sink.absoluteOffset();
    pack->serialize(sink);
    Utils::kagAlign(sink, fillKAG, 4);
    return PartitionResult(pack, sink.absoluteOffset() - before);
}

// Rejects combinations of arguments that contradict each other, settles the status, and then has
// the pack written. Derived writers add metadata and index after this returns.
AbstractPartitionWriter::PartitionResult CommonPartitionWriter::doWritePartition(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned long long runInSize,
    DataIO::DataSink& sink, DataIO::Chain const& extraData)
{
    typedef Packs::PartitionPack PP;
    KAVREL_ASSERT(thisPartition >= previousPartition, "thisPartition >= previousPartition");
    // A footer offset of 0 stands for one not known yet, so the order is checked only when it is
    // given.
    KAVREL_ASSERT(footerPartition == 0 || thisPartition <= footerPartition,
                  "footerPartition == 0 || thisPartition <= footerPartition");
    KAVREL_ASSERT(status != PP::PARTITION_GENERIC_STREAM || !writeMetadata,
                  "status != Packs::PartitionPack::PARTITION_GENERIC_STREAM || (status == "
                  "Packs::PartitionPack::PARTITION_GENERIC_STREAM && writeMetadata == false)");
    // A footer closes the file: it must be last, carry no essence, know its own offset and have no
    // run-in before it.
    if (partitionKind == PP::FOOTER_PARTITION)
    {
        KAVREL_ASSERT(isLastPartition, "isLastPartition");
        KAVREL_ASSERT(!writeEssence, "writeEssence == false");
        KAVREL_ASSERT(footerPartition != 0, "footerPartition != 0");
        KAVREL_ASSERT(runInSize == 0, "runInSize == 0");
    }
    if (status == PP::PARTITION_GENERIC_STREAM)
    {
        // Generic stream partitions exist only as body partitions, and they carry no header
        // metadata.
        KAVREL_ASSERT(partitionKind == PP::BODY_PARTITION,
                      "partitionKind == Packs::PartitionPack::BODY_PARTITION");
        metadata = 0;
        writeMetadata = false;
    }
    else if (writeMetadata)
        KAVREL_ASSERT(metadata != 0, "metadata != 0");
    else
    {
        // Without header metadata there is nothing left open or incomplete, so the status passed
        // in is replaced.
        status = PP::PARTITION_CLOSED_COMPLETE;
        metadata = 0;
    }
    // Behind a run-in the pack states a KAG of 0, although the fill after it still follows
    // kagSize.
    unsigned int const packKAG = runInSize == 0 ? kagSize() : 0;
    PartitionResult result =
        writePartitionPack(metadata, partitionKind, status, thisPartition, previousPartition, footerPartition,
                           operationalPattern, std::move(essenceContainers), writeMetadata, writeIndex,
                           writeEssence, isLastPartition, packKAG, sink, extraData);
    // Set only after the pack has been written, so a write that ends in an exception does not
    // count as a first partition.
    impl_->firstPartitionWritten_ = true;
    return result;
}

// Fills the pack from the answers of the writer. What the partition does not carry is set to 0, so
// that each SID and byte count matches what will follow the pack.
AbstractPartitionWriter::PartitionPackPtr CommonPartitionWriter::createPartitionPack(
    Metadata::PartitionMetadata* metadata, Packs::PartitionPack::PartitionKind partitionKind,
    Packs::PartitionPack::PartitionStatus status, unsigned long long thisPartition,
    unsigned long long previousPartition, unsigned long long footerPartition,
    Types::UniversalLabel const& operationalPattern, std::unique_ptr<Types::Batch> essenceContainers,
    bool writeMetadata, bool writeIndex, bool writeEssence, bool isLastPartition, unsigned int packKAG,
    DataIO::Chain const& extraData) const
{
    // The answers are asked in a fixed order, the one derived writers may
    // rely on.
    unsigned long long const offset = writeEssence ? bodyOffset() : 0;
    PartitionPackPtr pack(new Packs::PartitionPack(Packs::buildPartitionPackKey(partitionKind, status), packKAG,
                                                   thisPartition, offset, operationalPattern,
                                                   std::move(essenceContainers)));
    pack->bodySID(writeEssence ? bodySID() : 0);
    // An index of 0 bytes gets no IndexSID, even when writeIndex is set.
    pack->indexSID(writeIndex && indexByteCount(isLastPartition) != 0 ? indexSID() : 0);
    if (writeMetadata)
    {
        KAVREL_ASSERT(metadata != 0, "metadata != 0");
        // The extra data counts as part of the header metadata, so its size must be known before
        // the pack is written.
        pack->headerByteCount(headerByteCount(*metadata, extraData.data_size()));
    }
    else
        pack->headerByteCount(0);
    // Asked a second time after the IndexSID, so the count must not change between the two calls.
    pack->indexByteCount(writeIndex ? indexByteCount(isLastPartition) : 0);
    pack->footerPartition(footerPartition);
    pack->majorVersion(impl_->wrappingContext_.majorVersion);
    pack->minorVersion(impl_->wrappingContext_.minorVersion);
    pack->previousPartition(previousPartition);
    return pack;
}

bool CommonPartitionWriter::firstPartitionWritten() const
{
    return impl_->firstPartitionWritten_;
}

bool CommonPartitionWriter::lastPartitionMode() const
{
    return impl_->lastPartitionMode_;
}

OPBuilders::WrappingContext const& CommonPartitionWriter::wrappingContext() const
{
    return impl_->wrappingContext_;
}

} // namespace MXFIO
} // namespace Kavrel
