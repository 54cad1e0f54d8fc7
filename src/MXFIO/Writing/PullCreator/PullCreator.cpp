/*
 * Sets up and configures a creator that hands out an MXF file unit by unit through nextUnit. The
 * setters store their values in Impl, many of them in layoutProperties_, and some pass them on to
 * handlers or metadata at once. nextUnit settles the partition status and leaves the work to
 * Impl::writeUnit. The Impl methods here issue SIDs, gather partition facts, record written
 * partitions and notify listeners. Containers are kept in a map by body SID, with key 0 reserved
 * for the null handler that the constructor inserts.
 */
#include <Kavrel/MXFIO/Writing/PullCreator.h>

#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>
#include <Kavrel/MXFIO/Writing/DefaultSIDGenerator.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Writing/PullCreatorImpl.h"

#include <utility>

namespace Kavrel
{
namespace MXFIO
{

// Leaves the creator ready to configure: before the header, with no current container and with the
// default SID generator. wrappingContext_ is the creator's own copy, and decisions_ is built from
// it and not from the parameter.
PullCreator::Impl::Impl(PartitionMetadataPtr metadata, unsigned long long metadataSpareSpace,
                        unsigned long long metadataMaximumSpace, unsigned long long runInLength,
                        OPBuilders::WrappingContext const& wrappingContext)
    : metadata_(metadata), layoutProperties_(metadataSpareSpace, metadataMaximumSpace, runInLength),
      previousPartition_(0), status_(BEFORE_HEADER), partitionDue_(false), writingRemainingIndexes_(false),
      currentContainer_(containers_.end()), currentQueuedSource_(queuedSources_.end()), footerPartition_(0),
      position_(0), sidGenerator_(new DefaultSIDGenerator()), containerCount_(0), elementComplete_(true),
      nonEssenceKAGSize_(1), footerKagAlignSize_(1), useFirstContainerForIndexTableGenerationOnHeader_(false),
      createSeparatePartitionsForIndex_(false), indexTableIsOnNextBodyPartition_(false),
      bodyPartitionWritten_(false), headerPartitionHasIndex_(true), alignPrefaceToGrid_(false),
      wrappingContext_(wrappingContext), startAtCurrentContainer_(true), decisions_(wrappingContext_),
      bodyIndexTableGeneration_(INDEX_TABLE_GENERATION_NONE), footerIndexTableGeneration_(INDEX_TABLE_GENERATION_NONE)
{
    GenericContainerSourceHandler::WriterPtr writer(new BasePartitionWriter(wrappingContext));
    writer->metadataSpareSpace(layoutProperties_.metadataSpareSpace);
    writer->metadataMaximumSpace(layoutProperties_.metadataMaximumSpace);
    SourceHandlerPtr handler(new GenericContainerSourceHandler(layoutProperties_, writer));
    // The null handler takes key 0, whatever the SID generator would give, so it is present from
    // the start and containers_ is not empty.
    containers_.insert(std::make_pair(getBodySID(containerCount_, true), handler));
}

PullCreator::Impl::~Impl()
{
    // The listeners belong to the client: only the pointers go.
    listeners_.clear();
}

// Adds three flags, all clear at the start, to the state of Impl.
PullCreator::ImplIndexesAfterEssence::ImplIndexesAfterEssence(PartitionMetadataPtr metadata,
                                                               unsigned long long metadataSpareSpace,
                                                               unsigned long long metadataMaximumSpace,
                                                               unsigned long long runInLength,
                                                               OPBuilders::WrappingContext const& wrappingContext)
    : Impl(metadata, metadataSpareSpace, metadataMaximumSpace, runInLength, wrappingContext), switchPending_(false),
      containerCompletePending_(false), allEssenceWritten_(false)
{
}

PullCreator::ImplIndexesAfterEssence::~ImplIndexesAfterEssence() = default;

// Returns 0 for the null handler without asking the generator. Otherwise 0 is refused, since it
// would clash with that handler's key.
unsigned int PullCreator::Impl::getBodySID(unsigned int n, bool forNullHandler)
{
    if (forNullHandler)
        return 0;
    unsigned int const currentBodySID = sidGenerator_->bodySID(n);
    KAVREL_ENFORCE(currentBodySID > 0, Exceptions::InvalidValue, "currentBodySID > 0",
                   "BodySID value must be greater than 0!");
    return currentBodySID;
}

// With the default generator n = 1 gives 2; n = 0 gives 0 and is refused.
unsigned int PullCreator::Impl::getIndexSID(unsigned int n)
{
    unsigned int const currentIndexSID = sidGenerator_->indexSID(n);
    KAVREL_ENFORCE(currentIndexSID > 0, Exceptions::InvalidValue, "currentIndexSID > 0",
                   "IndexSID value must be greater than 0!");
    return currentIndexSID;
}

// Needs a current container: right after construction currentContainer_ is the end iterator and
// the assertion fails.
BaseSourceHandler& PullCreator::Impl::currentHandler() const
{
    KAVREL_ASSERT(currentContainer_ != containers_.end(), "currentContainer_ != containers_.end ()");
    return *currentContainer_->second;
}

// True as long as no container has been added beside the entry the constructor made.
bool PullCreator::Impl::onlyNullHandler() const
{
    return containers_.size() == 1 && containers_.begin()->first == 0;
}

// Lets the serialization listener see the partition's position, kind and metadata first, then
// append its extra bytes. Without a listener extra stays as it was.
void PullCreator::Impl::collectExtraData(unsigned long long position, PartitionKind kind, DataIO::Chain& extra)
{
    if (serializationListener_.get() == nullptr)
        return;
    serializationListener_->beforeSerialization(position, kind, *metadata_);
    serializationListener_->appendExtraData(extra);
}

OPBuilders::PartitionFacts PullCreator::Impl::partitionFacts(bool index, bool essence, bool indexInAdvance) const
{
    OPBuilders::PartitionFacts facts;
    facts.index = index;
    facts.essence = essence;
    facts.indexInAdvance = indexInAdvance;
    facts.bodyGeneration = static_cast<unsigned int>(bodyIndexTableGeneration_);
    facts.footerGeneration = static_cast<unsigned int>(footerIndexTableGeneration_);
    // Either limit is enough: 250 edit units with no seconds set makes this true, and neither
    // makes it false.
    facts.partitionPlan =
        layoutProperties_.masterEditUnitsPerPartition != 0 || isSet(layoutProperties_.masterSecondsPerPartition);
    return facts;
}

// Takes in a partition that has been written: position goes into the RIP and becomes the previous
// partition for the next one. After partitions at 0 and 4096, previousPartition_ is 4096.
// Listeners are called last, so one that throws leaves both already recorded.
void PullCreator::Impl::recordPartition(unsigned int ripBodySID, unsigned long long position,
                                        AbstractPartitionWriter::PartitionResult const& written)
{
    rip_.add(ripBodySID, position);
    previousPartition_ = position;
    listeners_.call(HandlePartitionCaller(position, written.first, written.second));
}

void PullCreator::Impl::notifyFutureUpdater(unsigned long long offset,
                                            CreatorListener::FutureUpdaterPtr const& updater)
{
    listeners_.call(HandleFutureUpdaterCaller(offset, updater));
}

// Run from nonEssenceKAGSize and alignPrefaceToGrid, so either order of those calls gives the same
// result. The zeros overwrite an alignment passed on earlier.
void PullCreator::Impl::applyPrefaceAlignment()
{
    if (alignPrefaceToGrid_)
        metadata_->alignPreface(nonEssenceKAGSize_, 4);
    else
        metadata_->alignPreface(0, 0);
}

// indexesAfterEssence picks the implementation for good: no setter replaces impl_ later.
PullCreator::PullCreator(bool indexesAfterEssence, PartitionMetadataPtr metadata,
                         unsigned long long metadataSpareSpace, unsigned long long metadataMaximumSpace,
                         unsigned long long runInLength, OPBuilders::WrappingContext wrappingContext)
    : impl_(indexesAfterEssence ? new ImplIndexesAfterEssence(metadata, metadataSpareSpace, metadataMaximumSpace,
                                                              runInLength, wrappingContext)
                                : new Impl(metadata, metadataSpareSpace, metadataMaximumSpace, runInLength,
                                           wrappingContext))
{
}

PullCreator::PullCreator(PartitionMetadataPtr metadata, unsigned long long metadataSpareSpace,
                         unsigned long long metadataMaximumSpace, unsigned long long runInLength,
                         OPBuilders::WrappingContext wrappingContext)
    : impl_(new Impl(metadata, metadataSpareSpace, metadataMaximumSpace, runInLength, wrappingContext))
{
}

PullCreator::~PullCreator() = default;

void PullCreator::writeRIP(bool write, bool setIsRIPPresent)
{
    impl_->layoutProperties_.writeRIP = write;
    impl_->layoutProperties_.setIsRIPPresent = setIsRIPPresent;
}

void PullCreator::footerHasMetadata(bool hasMetadata)
{
    impl_->layoutProperties_.footerHasMetadata = hasMetadata;
}

void PullCreator::metadataRepetitionPeriod(unsigned int period)
{
    impl_->layoutProperties_.metadataRepetitionPeriod = period;
    // The countdown restarts with the new period, so a change in the middle of a count drops the
    // progress made so far.
    impl_->layoutProperties_.metadataRepetitionCountdown = period;
}

void PullCreator::masterEditUnitsPerPartition(unsigned int editUnits)
{
    impl_->layoutProperties_.masterEditUnitsPerPartition = editUnits;
}

void PullCreator::masterSecondsPerPartition(Templates::Rational<long long> seconds)
{
    impl_->layoutProperties_.masterSecondsPerPartition = seconds;
}

void PullCreator::partitionMultiplexPeriod(Templates::Rational<long long> period)
{
    // A negative turn would be reached at once and never used up: the
    // writer would stop on its own check in the middle of the file.
    KAVREL_ENFORCE(!(period < Templates::Rational<long long>(0, 1)), Exceptions::InvalidValue, "period >= 0",
                   "A partition multiplex period cannot be negative.");
    impl_->layoutProperties_.partitionMultiplexPeriod = period;
}

void PullCreator::metadataSpareSpace(unsigned long long bytes)
{
    impl_->layoutProperties_.metadataSpareSpace = bytes;
}

void PullCreator::metadataMaximumSpace(unsigned long long bytes)
{
    impl_->layoutProperties_.metadataMaximumSpace = bytes;
}

void PullCreator::headerPartitionHasEssence(bool hasEssence)
{
    impl_->layoutProperties_.headerPartitionHasEssence = hasEssence;
}

void PullCreator::headerPartitionHasIndex(bool hasIndex)
{
    impl_->headerPartitionHasIndex_ = hasIndex;
}

bool PullCreator::headerPartitionHasIndex() const
{
    return impl_->headerPartitionHasIndex_;
}

void PullCreator::createSeparatePartitionsForIndex(bool separate)
{
    impl_->createSeparatePartitionsForIndex_ = separate;
}

bool PullCreator::createSeparatePartitionsForIndex() const
{
    return impl_->createSeparatePartitionsForIndex_;
}

void PullCreator::indexTableIsOnNextBodyPartition(bool onNext)
{
    impl_->indexTableIsOnNextBodyPartition_ = onNext;
}

bool PullCreator::indexTableIsOnNextBodyPartition() const
{
    return impl_->indexTableIsOnNextBodyPartition_;
}

void PullCreator::useFirstContainerForIndexTableGenerationOnHeader(bool useFirst)
{
    impl_->useFirstContainerForIndexTableGenerationOnHeader_ = useFirst;
}

bool PullCreator::useFirstContainerForIndexTableGenerationOnHeader() const
{
    return impl_->useFirstContainerForIndexTableGenerationOnHeader_;
}

void PullCreator::runInKagAligned(bool aligned)
{
    impl_->layoutProperties_.runInKagAligned = aligned;
}

bool PullCreator::runInKagAligned() const
{
    return impl_->layoutProperties_.runInKagAligned;
}

// Call this after nonEssenceKAGSize, which overwrites it: 512 there and then 1 here leaves 1, the
// other order leaves 512.
void PullCreator::footerKagAlignSize(unsigned int kag)
{
    impl_->footerKagAlignSize_ = kag;
}

void PullCreator::nonEssenceKAGSize(unsigned int kag)
{
    // Relies on key 0 coming first in the map, so that begin() is the null handler the constructor
    // inserted and not an essence container.
    Impl::ContainerMap::iterator const it = impl_->containers_.begin();
    KAVREL_ASSERT(it != impl_->containers_.end(), "it != impl_ -> containers_.end ()");
    it->second->writer_->kagSize(kag);
    impl_->nonEssenceKAGSize_ = kag;
    impl_->footerKagAlignSize_ = kag;
    impl_->applyPrefaceAlignment();
}

void PullCreator::alignPrefaceToGrid(bool align)
{
    impl_->alignPrefaceToGrid_ = align;
    impl_->applyPrefaceAlignment();
}

bool PullCreator::alignPrefaceToGrid() const
{
    return impl_->alignPrefaceToGrid_;
}

void PullCreator::serializationOrder(Metadata::PartitionMetadata::SerializationOrder order)
{
    impl_->layoutProperties_.serializationOrder = order;
    // Handlers already in the map, the null handler included, are told directly.
    for (Impl::ContainerMap::iterator it = impl_->containers_.begin(); it != impl_->containers_.end(); ++it)
        it->second->serializationOrder(order);
}

Metadata::PartitionMetadata::SerializationOrder PullCreator::serializationOrder() const
{
    return impl_->layoutProperties_.serializationOrder;
}

unsigned int PullCreator::status() const
{
    return impl_->status_;
}

// Refers to the creator's own copy, so changes made through it do not reach the context given to
// the constructor.
OPBuilders::WrappingContext& PullCreator::wrappingContext()
{
    return impl_->wrappingContext_;
}

AbstractSIDGenerator* PullCreator::sidGenerator() const
{
    return impl_->sidGenerator_.get();
}

// Takes ownership and drops the previous generator. SIDs already handed out stay as they are;
// later requests go to the new one.
void PullCreator::sidGenerator(std::unique_ptr<AbstractSIDGenerator> generator)
{
    KAVREL_ENFORCE(generator.get() != 0, Exceptions::InvalidType, "sidGenerator.get () != 0",
                   "SID Generator must be valid object!");
    if (generator.get() == impl_->sidGenerator_.get())
    {
        // Already installed: the creator keeps its one ownership.
        generator.release();
        return;
    }
    impl_->sidGenerator_ = std::move(generator);
}

// Keeps the pointer without owning it: the listener must outlive the creator or be removed first.
void PullCreator::addListener(CreatorListener* listener)
{
    // Every partition would be reported through it.
    KAVREL_ENFORCE(listener != 0, Exceptions::InvalidValue, "listener != 0", "A listener must be a valid object!");
    impl_->listeners_.add(listener);
}

void PullCreator::removeListener(CreatorListener* listener)
{
    impl_->listeners_.remove(listener);
}

// Replaces the earlier listener; null is accepted and makes collectExtraData do nothing.
void PullCreator::setPartitionMetadataSerializationListener(SerializationListenerPtr listener)
{
    impl_->serializationListener_ = listener;
}

PullCreator::SerializationListenerPtr PullCreator::getPartitionMetadataSerializationListener() const
{
    return impl_->serializationListener_;
}

// Chooses between two incomplete states: closed gives PARTITION_CLOSED_INCOMPLETE, otherwise
// PARTITION_OPEN_INCOMPLETE. The true passed to writeUnit sets this overload apart from the one
// below, which passes false, and closed goes along a second time as a flag.
unsigned int PullCreator::nextUnit(bool closed, DataIO::Chain& out)
{
    Packs::PartitionPack::PartitionStatus const status =
        closed ? Packs::PartitionPack::PARTITION_CLOSED_INCOMPLETE : Packs::PartitionPack::PARTITION_OPEN_INCOMPLETE;
    return impl_->writeUnit(status, true, closed, out);
}

// Passes the caller's status on unchanged, with both flags false.
unsigned int PullCreator::nextUnit(Packs::PartitionPack::PartitionStatus status, DataIO::Chain& out)
{
    return impl_->writeUnit(status, false, false, out);
}

} // namespace MXFIO
} // namespace Kavrel
