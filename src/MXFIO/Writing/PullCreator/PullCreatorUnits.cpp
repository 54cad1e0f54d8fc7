// The unit state machine of the pull creator: one step per nextUnit, the
// draining of queued sources and the end of the essence, for both variants
// of the state.

#include "MXFIO/Writing/PullCreatorImpl.h"

#include <Kavrel/Metadata/PartitionMetadataHelpers.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

namespace
{

typedef PullCreator::Impl::ContainerMap ContainerMap;

/// A stream other than the current one still has essence to deliver.
bool anotherContainerWaits(ContainerMap const& containers, ContainerMap::const_iterator current)
{
    ContainerMap::const_iterator it = containers.begin();
    for (++it; it != containers.end(); ++it)
        if (it != current && !finished(*it->second))
            return true;
    return false;
}

/// With separate index partitions, the index the current container has
/// pending goes in a partition of its own ahead of its body partition.
void separateIndexPartition(PullCreator::Impl& impl, PullCreator::Impl::PartitionStatus status, DataIO::Chain& out)
{
    if (impl.createSeparatePartitionsForIndex_ && impl.currentHandler().writer_->indexByteCount(false) != 0)
        impl.writeIndexPartition(impl.position_ + out.data_size(), status, Packs::PartitionPack::BODY_PARTITION, out,
                                 false);
}

} // namespace

PullCreator::Impl::PartitionStatus PullCreator::Impl::metadataStatus(bool closed) const
{
    return Metadata::verifyPartitionMetadataStatus(*metadata_, closed);
}

unsigned int PullCreator::Impl::writeUnit(PartitionStatus status, bool statusFromMetadata, bool closed,
                                          DataIO::Chain& out)
{
    if (status_ > BEFORE_FOOTER)
        throw Exceptions::Assertion("Invalid status", __FILE__, __LINE__);

    // The unit is assembled in a chain of its own: every offset inside it is
    // then position_ plus what the unit holds so far, without walking the
    // caller's chain, which may hold the whole file. Whatever was appended
    // reaches the caller even when a step throws.
    DataIO::Chain unit;
    try
    {
        switch (status_)
        {
        case BEFORE_HEADER:
            statusBeforeHeader(statusFromMetadata ? metadataStatus(closed) : status, unit);
            break;
        case READING_QUEUED_SOURCES:
            readQueuedSource();
            break;
        case AFTER_HEADER:
            statusAfterHeader(status, unit);
            break;
        default:
            writeFooterUnit(statusFromMetadata ? metadataStatus(closed) : status, unit);
            break;
        }
    }
    catch (...)
    {
        out.append(unit);
        throw;
    }
    position_ += unit.data_size();
    out.append(unit);
    return status_;
}

void PullCreator::Impl::statusBeforeHeader(PartitionStatus status, DataIO::Chain& out)
{
    currentContainer_ = containers_.begin();
    if (containers_.size() > 1)
        ++currentContainer_;
    currentQueuedSource_ = queuedSources_.begin();

    prepareHeaderMetadata();
    writeHeaderPartition(position_, status, out);

    // Only an essence container's essence can follow the header metadata
    // (the header step makes that container current); a generic stream, or
    // no container at all, starts with a partition of its own.
    partitionDue_ = !(layoutProperties_.headerPartitionHasEssence && currentContainer_ != containers_.begin() &&
                      currentHandler().essenceContainer() != 0);
    if (!queuedSources_.empty())
        status_ = READING_QUEUED_SOURCES;
    else if (onlyNullHandler())
        status_ = BEFORE_FOOTER;
    else
        status_ = AFTER_HEADER;
    // A file without essence has no container to switch to. A container
    // whose writer wrote the header (for its index) and has no essence to
    // deliver is already finished: the search would pass over it and it
    // would never be finalized, or find nothing at all. The first essence
    // step finds it finished and completes it instead, without a partition
    // of its own.
    if (partitionDue_ && !onlyNullHandler())
    {
        if (finished(currentHandler()))
            partitionDue_ = false;
        else
            switchContainerIfNeeded();
    }
    // When a generic stream has the smaller BodySID, the container whose
    // writer wrote the header is not current; finished already, no search
    // would ever make it current, so it is finalized now.
    ContainerMap::iterator it = containers_.begin();
    for (++it; it != containers_.end(); ++it)
        if (it != currentContainer_ && finished(*it->second))
            it->second->finalizeEssenceMetadata();
}

void PullCreator::Impl::readQueuedSource()
{
    if (currentQueuedSource_ == queuedSources_.end())
    {
        status_ = onlyNullHandler() ? BEFORE_FOOTER : AFTER_HEADER;
        return;
    }
    GenericContainer::Source& source = **currentQueuedSource_;
    DataIO::Chain scratch;
    bool complete = false;
    KLVSource::FutureUpdaterPtr updater;
    Templates::Rational<long long> duration(0, 1);
    source.next(scratch, complete, updater, duration);
    bool const finished = scratch.empty() || source.done();
    if (finished)
    {
        source.finalize();
        ++currentQueuedSource_;
    }
}

void PullCreator::Impl::statusAfterHeader(PartitionStatus status, DataIO::Chain& out)
{
    if (!writingRemainingIndexes_ && (!partitionDue_ || !elementComplete_))
    {
        writeEssence(out);
        startAtCurrentContainer_ = false;
        if (!finished(currentHandler()))
        {
            applyPartitionDueRules();
            // Another container's essence must not land inside an element
            // that is still open: the switch waits for the element's end.
            if (elementComplete_ && multiplexPeriodReached())
                switchContainerIfNeeded();
        }
        else
            containerComplete(status, out, 0);
        return;
    }
    separateIndexPartition(*this, status, out);
    writePartition(position_ + out.data_size(), status, Packs::PartitionPack::BODY_PARTITION, out);
    if (writingRemainingIndexes_)
    {
        indexComplete();
        partitionDue_ = true;
    }
    else
        partitionDue_ = false;
}

void PullCreator::Impl::containerComplete(PartitionStatus status, DataIO::Chain& out,
                                          unsigned long long bytesBeforeUnit)
{
    KAVREL_ASSERT(status_ == AFTER_HEADER, "status_ == AFTER_HEADER");
    KAVREL_ASSERT(!writingRemainingIndexes_, "!writingRemainingIndexes_");
    currentHandler().finalizeEssenceMetadata();
    ContainerMap::iterator const next = findNextContainer();
    currentContainer_ = next;
    partitionDue_ = true;
    if (next == containers_.end())
        bodyComplete(status, out, bytesBeforeUnit);
    else
        makeCurrent(next);
}

void PullCreator::Impl::bodyComplete(PartitionStatus status, DataIO::Chain& out, unsigned long long bytesBeforeUnit)
{
    ContainerMap::iterator it = containers_.begin();
    for (++it; it != containers_.end(); ++it)
    {
        currentContainer_ = it;
        BaseSourceHandler& handler = currentHandler();
        if (handler.writer_->indexByteCount(false) != 0 && !handler.indexesAfterEndOfEssence())
            writeIndexPartition(position_ + out.data_size() - bytesBeforeUnit, status,
                                Packs::PartitionPack::BODY_PARTITION, out, true);
    }
    removeContainersWithoutIndexesForFooterPartition();
    it = containers_.begin();
    if (++it != containers_.end())
        for (++it; it != containers_.end(); ++it)
        {
            currentContainer_ = it;
            writeIndexPartition(position_ + out.data_size() - bytesBeforeUnit, status,
                                Packs::PartitionPack::BODY_PARTITION, out, true);
        }
    currentContainer_ = containers_.begin();
    writingRemainingIndexes_ = true;
    if (containers_.size() == 1)
        status_ = BEFORE_FOOTER;
}

void PullCreator::Impl::indexComplete()
{
    KAVREL_ASSERT(containers_.size() > 1, "containers_.size () > 1");
    KAVREL_ASSERT(currentContainer_ != containers_.end(), "currentContainer_ != containers_.end ()");
    currentContainer_ = containers_.erase(currentContainer_);
    if (containers_.size() == 1)
        status_ = BEFORE_FOOTER;
    KAVREL_ASSERT(currentContainer_ != containers_.end(), "currentContainer_ != containers_.end ()");
    KAVREL_ASSERT(currentHandler().indexesAfterEndOfEssence(),
                  "currentContainer_ -> second -> indexesAfterEndOfEssence ()");
}

void PullCreator::ImplIndexesAfterEssence::statusAfterHeader(PartitionStatus status, DataIO::Chain& out)
{
    if (allEssenceWritten_)
    {
        // Two or more containers keep their indexes for after the essence:
        // every one but the last writes them in a body partition of its own
        // without essence, the last one in the footer.
        separateIndexPartition(*this, status, out);
        writePartition(position_ + out.data_size(), status, Packs::PartitionPack::BODY_PARTITION, out);
        indexComplete();
        partitionDue_ = true;
        return;
    }
    if (!partitionDue_ || !elementComplete_)
    {
        writeEssence(out);
        // As in the base: a search that started at the current container
        // again would keep it past its period, and its next turn would then
        // begin with two periods spent.
        startAtCurrentContainer_ = false;
        if (!finished(currentHandler()))
        {
            applyPartitionDueRules();
            if (multiplexPeriodReached() && anotherContainerWaits(containers_, currentContainer_))
            {
                // The switch itself waits for the partition it starts.
                switchPending_ = true;
                partitionDue_ = true;
            }
        }
        else
        {
            containerCompletePending_ = true;
            partitionDue_ = true;
        }
        return;
    }
    separateIndexPartition(*this, status, out);
    if (switchPending_ && !containerCompletePending_)
    {
        switchContainerIfNeeded();
        switchPending_ = false;
    }
    if (containerCompletePending_)
    {
        containerComplete(status, out, 0);
        containerCompletePending_ = false;
        switchPending_ = false;
    }
    if (currentContainer_ != containers_.end() && !finished(currentHandler()) &&
        status_ != BEFORE_FOOTER && !allEssenceWritten_)
        writePartition(position_ + out.data_size(), status, Packs::PartitionPack::BODY_PARTITION, out);
    partitionDue_ = false;
}

void PullCreator::ImplIndexesAfterEssence::bodyComplete(PartitionStatus, DataIO::Chain&, unsigned long long)
{
    removeContainersWithoutIndexesForFooterPartition();
    currentContainer_ = containers_.begin();
    writingRemainingIndexes_ = true;
    if (containers_.size() == 1)
        status_ = BEFORE_FOOTER;
    allEssenceWritten_ = true;
}

} // namespace MXFIO
} // namespace Kavrel
