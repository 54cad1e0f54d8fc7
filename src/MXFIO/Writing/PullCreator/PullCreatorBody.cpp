// Essence, body partitions and the interleaving of containers by
// partitions: when a partition is due, which container is next, and what a
// body partition carries.

#include "MXFIO/Writing/PullCreatorImpl.h"


#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

void PullCreator::Impl::writeEssence(DataIO::Chain& out)
{
    KAVREL_ASSERT(status_ == AFTER_HEADER, "status_ == AFTER_HEADER");
    BaseSourceHandler::FutureUpdaterPtr updater;
    // The unit's chain holds nothing before the essence: it starts at
    // position_, which is where a patch of its first bytes belongs.
    currentHandler().writeData(out, elementComplete_, updater);
    if (updater.get() != 0)
        notifyFutureUpdater(position_, updater);
}

void PullCreator::Impl::applyPartitionDueRules()
{
    BaseSourceHandler& handler = currentHandler();
    unsigned int const editUnits = layoutProperties_.masterEditUnitsPerPartition;
    Templates::Rational<long long> const& seconds = layoutProperties_.masterSecondsPerPartition;
    bool const due = (editUnits != 0 && handler.editUnitsInPartition_ >= editUnits) ||
                     (isSet(seconds) && handler.partitionDuration_ >= seconds);
    if (!due)
        return;
    partitionDue_ = true;
    // Counting for the next partition starts now, not when it is written.
    handler.editUnitsInPartition_ = 0;
    handler.partitionDuration_ = Templates::Rational<long long>(0, 1);
}

bool PullCreator::Impl::multiplexPeriodReached() const
{
    Templates::Rational<long long> const& period = layoutProperties_.partitionMultiplexPeriod;
    return isSet(period) && currentHandler().sequentialDuration_ >= period;
}

PullCreator::Impl::ContainerMap::iterator PullCreator::Impl::findNextContainer()
{
    ContainerMap::iterator it = currentContainer_;
    if (startAtCurrentContainer_)
        startAtCurrentContainer_ = false;
    else if (it != containers_.end())
        ++it;
    for (; it != containers_.end(); ++it)
        if (!finished(*it->second))
            return it;
    // Once round: the streams before the current one, key 0 passed over.
    it = containers_.begin();
    if (it != containers_.end())
        ++it;
    for (; it != containers_.end(); ++it)
        if (!finished(*it->second))
            return it;
    return containers_.end();
}

void PullCreator::Impl::makeCurrent(ContainerMap::iterator entry)
{
    currentContainer_ = entry;
    BaseSourceHandler& handler = currentHandler();
    Templates::Rational<long long> const zero(0, 1);
    Templates::Rational<long long> const& period = layoutProperties_.partitionMultiplexPeriod;
    handler.editUnitsInPartition_ = 0;
    if (!isSet(period))
        handler.sequentialDuration_ = zero;
    else if (!(handler.sequentialDuration_ == zero))
    {
        handler.sequentialDuration_ -= period;
        // A turn ends only where an element ends, so a long clip-wrapped
        // element can take it past several periods: all the whole periods
        // it took are used up, and only what it ran into the last one is
        // carried into the next turn.
        if (handler.sequentialDuration_ >= period)
        {
            Templates::Rational<long long> whole = handler.sequentialDuration_;
            whole /= period;
            Templates::Rational<long long> used = period;
            used *= Templates::Rational<long long>(whole.num / whole.den);
            handler.sequentialDuration_ -= used;
        }
        KAVREL_ASSERT(handler.sequentialDuration_ < period, "sequentialDuration_ < muxPeriod");
    }
    handler.partitionDuration_ = zero;
}

void PullCreator::Impl::switchContainerIfNeeded()
{
    ContainerMap::iterator const next = findNextContainer();
    KAVREL_ASSERT(next != containers_.end(), "nextContainer != containers_.end ()");
    if (next == currentContainer_)
        return;
    makeCurrent(next);
    // Every turn of a container starts with a body partition of its own.
    partitionDue_ = true;
}

bool PullCreator::Impl::metadataDue()
{
    unsigned int const period = layoutProperties_.metadataRepetitionPeriod;
    if (period == 0)
        return false;
    // Unsigned: a period above 2^31 would read as negative and put
    // metadata into every partition.
    if (layoutProperties_.metadataRepetitionCountdown <= 1)
    {
        layoutProperties_.metadataRepetitionCountdown = period;
        return true;
    }
    --layoutProperties_.metadataRepetitionCountdown;
    return false;
}

void PullCreator::Impl::writePartition(unsigned long long position, PartitionStatus status, PartitionKind kind,
                                       DataIO::Chain& out)
{
    unsigned int const bodySID = currentContainer_->first;
    BaseSourceHandler& handler = currentHandler();
    bool const writeIndex =
        indexTableIsOnNextBodyPartition_ ? bodyPartitionWritten_ : !createSeparatePartitionsForIndex_;
    bool const writeEssence = bodySID != 0 && !writingRemainingIndexes_;

    DataIO::Chain extra;
    collectExtraData(position, kind, extra);

    GenericContainerSourceHandler const* container = handler.essenceContainer();
    bool const index = writeIndex && handler.writer_->indexByteCount(false) != 0;
    bool const cbe = container != 0 && container->isCBE();
    decisions_.partition(OPBuilders::WrappingDecisions::BODY, partitionFacts(index, writeEssence, cbe), 0);

    // A generic-stream partition carries no header metadata: it neither
    // takes a repetition nor is refused for one.
    bool const writeMetadata = container != 0 && metadataDue();
    PartitionRequest request(*metadata_, kind, status, extra);
    request.thisPartition = position;
    request.previousPartition = previousPartition_;
    request.writeMetadata = writeMetadata;
    request.writeIndex = writeIndex;
    request.writeEssence = writeEssence;
    AbstractPartitionWriter::PartitionResult const written = handler.writePartition(request, out);
    recordPartition(writeEssence ? bodySID : 0, position, written);
    if (kind == Packs::PartitionPack::BODY_PARTITION)
        bodyPartitionWritten_ = true;
}

} // namespace MXFIO
} // namespace Kavrel
