// The end of a file written by the pull creator: index partitions without
// essence, the containers that give up their place before the footer, the
// footer partition and the random index pack.

#include "MXFIO/Writing/PullCreatorImpl.h"

#include <Kavrel/DataIO/ChainDataSinkAdapter.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

// After the essence ends, the registry is cut down to the containers that still owe an index, and
// the one left in front supplies the writer for the closing unit. That unit appends an index
// partition if one is due, then the footer and, on request, the random index pack to a single
// chain. Offsets are therefore position_ plus what the chain already holds. Index partitions are
// also written earlier, ahead of a container's body partition. Both kinds read previousPartition_
// and report to recordPartition, so calls must follow file order.
void PullCreator::Impl::writeIndexPartition(unsigned long long position, PartitionStatus status, PartitionKind kind,
                                            DataIO::Chain& out, bool isLast)
{
    BaseSourceHandler& handler = currentHandler();
    bool const index = handler.writer_->indexByteCount(false) != 0;
    decisions_.partition(isLast ? OPBuilders::WrappingDecisions::LAST_INDEX : OPBuilders::WrappingDecisions::INDEX,
                         partitionFacts(index, false, decisions_.partitionsWithEssence() == 0), 0);

    DataIO::Chain extra;
    collectExtraData(position, kind, extra);

    // The call moves the repetition countdown, so it is made once per partition and its answer
    // kept.
    bool const writeMetadata = metadataDue();
    PartitionRequest request(*metadata_, kind, status, extra);
    request.thisPartition = position;
    request.previousPartition = previousPartition_;
    request.writeMetadata = writeMetadata;
    request.writeIndex = true;
    AbstractPartitionWriter::PartitionResult const written = handler.writePartition(request, out);
    // Recorded under 0, since no container's essence is in this partition.
    recordPartition(0, position, written);
}

void PullCreator::Impl::removeContainersWithoutIndexesForFooterPartition()
{
    ContainerMap::iterator it = containers_.begin();
    KAVREL_ASSERT(it != containers_.end(), "it != end");
    for (++it; it != containers_.end();)
    {
        if (it->second->indexesAfterEndOfEssence())
            ++it;
        else
            it = containers_.erase(it);
    }
    // Key 0 stays only when nothing else does. With keys 0, 1 and 2, where only 2 keeps its index
    // for later, 1 goes, then 0, and 2 writes the footer.
    if (containers_.size() > 1)
        containers_.erase(containers_.begin());
    currentContainer_ = containers_.begin();
}

void PullCreator::Impl::writeFooterUnit(PartitionStatus status, DataIO::Chain& out)
{
    unsigned long long footer = position_ + out.data_size();
    if (indexTableIsOnNextBodyPartition_ && currentHandler().writer_->indexByteCount(false) != 0)
    {
        writeIndexPartition(footer, status, Packs::PartitionPack::BODY_PARTITION, out, true);
        // The index partition has lengthened the chain: with position_ 1000 and 200 bytes written,
        // the footer moves from 1000 to 1200.
        footer = position_ + out.data_size();
    }
    writeFooter(footer, status, out);
    if (layoutProperties_.writeRIP)
    {
        // The pack is small: blocks of 1 KiB rather than those of partition heads.
        DataIO::ChainDataSinkAdapter sink(out, 0, 1024, DataIO::Memory::MemoryBlockFactory::instance());
        rip_.serialize(sink);
    }
    // Any further writeUnit call now throws.
    status_ = FILE_COMPLETE;
}

void PullCreator::Impl::writeFooter(unsigned long long position, PartitionStatus status, DataIO::Chain& out)
{
    KAVREL_ASSERT(status_ == BEFORE_FOOTER, "status_ == BEFORE_FOOTER");
    footerPartition_ = position;
    KAVREL_ASSERT(containers_.size() > 0, "containers_.size () > 0");
    BaseSourceHandler& current = currentHandler();
    current.writer_->kagSize(footerKagAlignSize_);
    GenericContainerSourceHandler* handler = current.essenceContainer();
    // A generic stream yields null here and cannot write the footer.
    KAVREL_ASSERT(handler != 0, "handler != 0");

    DataIO::Chain extra;
    collectExtraData(position, Packs::PartitionPack::FOOTER_PARTITION, extra);

    BasePartitionWriter& writer = handler->baseWriter();
    OPBuilders::PartitionFacts facts =
        partitionFacts(writer.indexByteCount(true) != 0, false, !writer.indexesAfterEndOfEssence());
    decisions_.footer(facts, *metadata_);

    AbstractPartitionWriter::PartitionResult const written =
        writer.writeFooter(metadata_.get(), status, footerPartition_, previousPartition_,
                           layoutProperties_.footerHasMetadata, true, out, extra);
    recordPartition(0, footerPartition_, written);
}

} // namespace MXFIO
} // namespace Kavrel
