#ifndef KAVREL_PROTECTED_MXFIO_WRITING_PULLCREATORIMPL_H
#define KAVREL_PROTECTED_MXFIO_WRITING_PULLCREATORIMPL_H

// The state of a PullCreator and its unit steps. Construction, options and
// registration live in PullCreator.cpp and PullCreatorRegistration.cpp; the
// state machine and the partition steps in the other PullCreator*.cpp files.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/MXFIO/Writing/AbstractSIDGenerator.h>
#include <Kavrel/MXFIO/Writing/CreatorListener.h>
#include <Kavrel/MXFIO/Writing/IndexTableGeneration.h>
#include <Kavrel/MXFIO/Writing/PullCreator.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Platform/Allocation.h>

#include "MXFIO/Writing/LayoutProperties.h"
#include "MXFIO/Writing/SourceHandlers.h"
#include "OPBuilders/WrappingDecisions.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

class PullCreator::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Names of the unit states.
    enum UnitStatus
    {
        BEFORE_HEADER = 0,
        READING_QUEUED_SOURCES = 1,
        AFTER_HEADER = 2,
        BEFORE_FOOTER = 3,
        FILE_COMPLETE = 4
    };

    typedef std::map<unsigned int, SourceHandlerPtr> ContainerMap;
    typedef std::list<std::unique_ptr<GenericContainer::Source>> QueuedSourceList;
    typedef Packs::PartitionPack::PartitionStatus PartitionStatus;
    typedef Packs::PartitionPack::PartitionKind PartitionKind;

    /// Construction steps 1 to 5: the header and footer handler is filed
    /// under BodySID 0.
    Impl(PartitionMetadataPtr metadata, unsigned long long metadataSpareSpace,
         unsigned long long metadataMaximumSpace, unsigned long long runInLength,
         OPBuilders::WrappingContext const& wrappingContext);
    /// Virtual so that the variant is destroyed whole through the creator's
    /// pointer to this base.
    virtual ~Impl();
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    // --- Unit state machine (PullCreatorUnits.cpp) ---------------------

    /// One unit: the step of status_, then position_ advanced by the bytes
    /// appended. Returns status_.
    unsigned int writeUnit(PartitionStatus status, bool statusFromMetadata, bool closed, DataIO::Chain& out);

    /// The current container has no more essence: finalize it and move on.
    virtual void containerComplete(PartitionStatus status, DataIO::Chain& out, unsigned long long bytesBeforeUnit);
    /// All essence has been written: the remaining indexes.
    virtual void bodyComplete(PartitionStatus status, DataIO::Chain& out, unsigned long long bytesBeforeUnit);
    /// Status 0: the header partition.
    virtual void statusBeforeHeader(PartitionStatus status, DataIO::Chain& out);
    /// Status 2: one essence step or one partition step.
    virtual void statusAfterHeader(PartitionStatus status, DataIO::Chain& out);

    /// The current container's remaining indexes are written: drop it.
    void indexComplete();
    /// Status 1: one step of the queued sources.
    void readQueuedSource();
    /// The status the header metadata supports (an empty metadata_ is
    /// Exceptions::Assertion "px_ != 0").
    PartitionStatus metadataStatus(bool closed) const;

    // --- Header partition (PullCreatorHeader.cpp) ----------------------

    /// IsRIPPresent and the EssenceContainerData sets.
    void prepareHeaderMetadata();
    void writeHeaderPartition(unsigned long long position, PartitionStatus status, DataIO::Chain& out);

    // --- Body partitions, essence and interleaving (PullCreatorBody.cpp) ---

    void writeEssence(DataIO::Chain& out);
    /// The partition-due rules after an essence write (current writer not
    /// finished).
    void applyPartitionDueRules();
    /// The current container's sequential duration has reached the
    /// multiplex period.
    bool multiplexPeriodReached() const;
    /// The next container with essence left (the search of the state
    /// machine), or containers_.end().
    ContainerMap::iterator findNextContainer();
    /// Makes it current, resetting its counters and carrying the rest of a
    /// multiplex period.
    void makeCurrent(ContainerMap::iterator entry);
    void switchContainerIfNeeded();
    void writePartition(unsigned long long position, PartitionStatus status, PartitionKind kind, DataIO::Chain& out);
    /// The metadata repetition countdown shared by body and index
    /// partitions: true when this partition carries metadata.
    bool metadataDue();

    // --- Index partitions, footer and RIP (PullCreatorFooter.cpp) ------

    void writeIndexPartition(unsigned long long position, PartitionStatus status, PartitionKind kind,
                             DataIO::Chain& out, bool isLast);
    void writeFooter(unsigned long long position, PartitionStatus status, DataIO::Chain& out);
    /// Status 3: the last index partition, the footer and the RIP.
    void writeFooterUnit(PartitionStatus status, DataIO::Chain& out);
    void removeContainersWithoutIndexesForFooterPartition();

    // --- Shared helpers (PullCreator.cpp) ------------------------------

    /// 0 for the header and footer handler, else the generator's
    /// bodySID(n); 0 from it is Exceptions::InvalidValue "currentBodySID >
    /// 0: BodySID value must be greater than 0!".
    unsigned int getBodySID(unsigned int n, bool forNullHandler);
    /// The generator's indexSID(n); 0 is Exceptions::InvalidValue
    /// "currentIndexSID > 0: IndexSID value must be greater than 0!".
    unsigned int getIndexSID(unsigned int n);
    /// The handler of currentContainer_ (Exceptions::Assertion "px_ != 0"
    /// for an entry without one).
    BaseSourceHandler& currentHandler() const;
    /// containers_ holds only the header and footer handler.
    bool onlyNullHandler() const;
    /// The bytes the serialization listener asks for in a partition of
    /// this kind at position (empty without a listener); metadata_ must be
    /// set then.
    void collectExtraData(unsigned long long position, PartitionKind kind, DataIO::Chain& extra);
    /// Facts of a partition for the wrapping decisions, with the index
    /// generations of the latest registration and the partition plan.
    OPBuilders::PartitionFacts partitionFacts(bool index, bool essence, bool indexInAdvance) const;
    /// A partition was appended at position: its RIP entry,
    /// previousPartition_ and the listeners.
    void recordPartition(unsigned int ripBodySID, unsigned long long position,
                         AbstractPartitionWriter::PartitionResult const& written);
    /// Hands an updater of essence written at offset to the listeners.
    void notifyFutureUpdater(unsigned long long offset, CreatorListener::FutureUpdaterPtr const& updater);
    /// Applies alignPrefaceToGrid_ to the metadata on the nonEssenceKAGSize_ grid.
    void applyPrefaceAlignment();

    // --- Members, in the order of the writer's state -------------------

    PartitionMetadataPtr metadata_;
    LayoutProperties layoutProperties_;
    Packs::RandomIndexPack rip_;
    unsigned long long previousPartition_;
    unsigned int status_;
    bool partitionDue_;
    bool writingRemainingIndexes_;
    ContainerMap containers_;
    ContainerMap::iterator currentContainer_;
    QueuedSourceList queuedSources_;
    QueuedSourceList::iterator currentQueuedSource_;
    unsigned long long footerPartition_;
    ListenerManager<CreatorListener> listeners_;
    unsigned long long position_;
    std::unique_ptr<AbstractSIDGenerator> sidGenerator_;
    unsigned int containerCount_;
    bool elementComplete_;
    unsigned int nonEssenceKAGSize_;
    unsigned int footerKagAlignSize_;
    bool useFirstContainerForIndexTableGenerationOnHeader_;
    bool createSeparatePartitionsForIndex_;
    bool indexTableIsOnNextBodyPartition_;
    bool bodyPartitionWritten_;
    bool headerPartitionHasIndex_;
    bool alignPrefaceToGrid_;
    SerializationListenerPtr serializationListener_;
    OPBuilders::WrappingContext wrappingContext_;
    bool startAtCurrentContainer_;
    /// The partition counts, the together/apart flags and the partition
    /// content log of the wrapping-context decisions; decides into
    /// wrappingContext_.
    OPBuilders::WrappingDecisions decisions_;
    IndexTableGeneration bodyIndexTableGeneration_;
    IndexTableGeneration footerIndexTableGeneration_;
};

/// The stream's writer has nothing more to deliver.
inline bool finished(BaseSourceHandler const& handler)
{
    return handler.writer_->status() == 2;
}

/// The variant that writes every index partition after the last essence:
/// container switches and the end of a container wait for the next
/// partition boundary.
class PullCreator::ImplIndexesAfterEssence : public PullCreator::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ImplIndexesAfterEssence(PartitionMetadataPtr metadata, unsigned long long metadataSpareSpace,
                            unsigned long long metadataMaximumSpace, unsigned long long runInLength,
                            OPBuilders::WrappingContext const& wrappingContext);
    ~ImplIndexesAfterEssence() override;

    void bodyComplete(PartitionStatus status, DataIO::Chain& out, unsigned long long bytesBeforeUnit) override;
    void statusAfterHeader(PartitionStatus status, DataIO::Chain& out) override;

    bool switchPending_;
    bool containerCompletePending_;
    bool allEssenceWritten_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
