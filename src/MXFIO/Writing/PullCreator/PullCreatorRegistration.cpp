#include <Kavrel/MXFIO/Writing/PullCreator.h>

#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/GenericStream/Source.h>
#include <Kavrel/MXFIO/Writing/GenericStreamPartitionWriter.h>
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Writing/PullCreatorImpl.h"

#include <utility>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

/// A registry entry under BodySID would silently drop one of two streams.
void refuseKnownBodySID(PullCreator::Impl const& impl, unsigned int currentBodySID)
{
    KAVREL_ENFORCE(impl.containers_.find(currentBodySID) == impl.containers_.end(), Exceptions::InvalidValue,
                   "containers_.find (currentBodySID) == containers_.end ()", "BodySID value is already in use!");
}

/// Whether a registered stream has sid as its IndexSID.
bool isIndexSID(PullCreator::Impl const& impl, unsigned int sid)
{
    for (PullCreator::Impl::ContainerMap::const_iterator it = impl.containers_.begin(); it != impl.containers_.end();
         ++it)
        if (it->second.get() != 0 && it->second->writer_ != 0 &&
            it->second->writer_->indexSID() == sid)
            return true;
    return false;
}

/// Stream IDs name one stream each, of either kind: a reader that finds a
/// BodySID equal to another stream's IndexSID takes one stream's index
/// segments for the other's, or its essence for index.
void refuseBodySIDUsedAsIndexSID(PullCreator::Impl const& impl, unsigned int currentBodySID)
{
    KAVREL_ENFORCE(!isIndexSID(impl, currentBodySID), Exceptions::InvalidValue, "currentBodySID is no IndexSID",
                   "BodySID value is already in use as an IndexSID!");
}

void refuseIndexSIDInUse(PullCreator::Impl const& impl, unsigned int currentBodySID, unsigned int currentIndexSID)
{
    bool const used = currentIndexSID == currentBodySID ||
                      impl.containers_.find(currentIndexSID) != impl.containers_.end() ||
                      isIndexSID(impl, currentIndexSID);
    KAVREL_ENFORCE(!used, Exceptions::InvalidValue, "currentIndexSID is no other stream ID",
                   "IndexSID value is already in use as a BodySID or IndexSID!");
}

/// The writer and handler of one essence container, with the options that
/// writers take when they are created.
SourceHandlerPtr makeEssenceHandler(PullCreator::Impl& impl, std::unique_ptr<GenericContainer::Source> source,
                                    unsigned int bodySID, unsigned int indexSID,
                                    IndexTableGeneration notLastGeneration, IndexTableGeneration lastGeneration,
                                    bool withoutEssence, IndexTableSegmentType segmentType)
{
    Templates::SharedPtr<PartitionWriter, Templates::LockedCounter> writer(
        new PartitionWriter(std::move(source), bodySID, indexSID, notLastGeneration, lastGeneration,
                            withoutEssence, segmentType, impl.wrappingContext_));
    writer->metadataSpareSpace(impl.layoutProperties_.metadataSpareSpace);
    writer->metadataMaximumSpace(impl.layoutProperties_.metadataMaximumSpace);
    writer->serializationOrder(impl.layoutProperties_.serializationOrder);
    return SourceHandlerPtr(new GenericContainerSourceHandler(
        impl.layoutProperties_, GenericContainerSourceHandler::WriterPtr(writer)));
}

} // namespace

unsigned int PullCreator::addEssenceContainer(std::unique_ptr<GenericContainer::Source> source,
                                              IndexTableGeneration notLastGeneration,
                                              IndexTableGeneration lastGeneration, bool withoutEssence,
                                              IndexTableSegmentType segmentType)
{
    Impl& impl = *impl_;
    if (withoutEssence)
    {
        // The state machine calls every queued source after the header.
        KAVREL_ENFORCE(source.get() != 0, Exceptions::InvalidValue, "source.get () != 0",
                       "A queued essence container needs a source.");
        impl.queuedSources_.push_back(std::move(source));
        return 0;
    }
    impl.containerCount_ += 1;
    unsigned int const n = impl.containerCount_;
    unsigned int const currentBodySID = impl.getBodySID(n, false);
    refuseKnownBodySID(impl, currentBodySID);
    refuseBodySIDUsedAsIndexSID(impl, currentBodySID);
    unsigned int const currentIndexSID = impl.getIndexSID(n);
    refuseIndexSIDInUse(impl, currentBodySID, currentIndexSID);
    SourceHandlerPtr handler = makeEssenceHandler(impl, std::move(source), currentBodySID, currentIndexSID,
                                                  notLastGeneration, lastGeneration, false, segmentType);
    impl.containers_.insert(std::make_pair(currentBodySID, handler));
    impl.bodyIndexTableGeneration_ = notLastGeneration;
    impl.footerIndexTableGeneration_ = lastGeneration;
    return currentBodySID;
}

unsigned int PullCreator::substituteEssenceContainer(unsigned int bodySID,
                                                     std::unique_ptr<GenericContainer::Source> source,
                                                     IndexTableGeneration notLastGeneration,
                                                     IndexTableGeneration lastGeneration, bool withoutEssence,
                                                     IndexTableSegmentType segmentType)
{
    Impl& impl = *impl_;
    KAVREL_ENFORCE(bodySID != 0, Exceptions::OperationNotAllowed, "bodySID != 0",
                   "The header and footer writer cannot be substituted.");
    Impl::ContainerMap::iterator const it = impl.containers_.find(bodySID);
    if (it == impl.containers_.end())
        return addEssenceContainer(std::move(source), notLastGeneration, lastGeneration, withoutEssence, segmentType);
    KAVREL_ASSERT(it->second.get() != 0, "px_ != 0");
    // A generic stream has no IndexSID to hand on: it is never substituted,
    // whatever the state of the writing.
    unsigned int const currentIndexSID = it->second->writer_->indexSID();
    KAVREL_ENFORCE(currentIndexSID > 0, Exceptions::InvalidValue, "currentIndexSID > 0",
                   "IndexSID value must be greater than 0!");
    // The state machine holds a position in the registry and the writer's
    // count of bytes delivered: replacing the stream under it would leave
    // both pointing into a destroyed writer.
    KAVREL_ENFORCE(impl.currentContainer_ != it, Exceptions::OperationNotAllowed,
                   "currentContainer_ != containers_.find (bodySID)",
                   "The container being written cannot be substituted.");
    // A replacement starts its stream again at BodyOffset 0: after the old
    // one has written a partition, the file would carry two streams under
    // one BodySID.
    KAVREL_ENFORCE(it->second->writer_->status() == 0, Exceptions::OperationNotAllowed,
                   "it -> second -> writer_ -> status () == 0",
                   "A container whose writing has begun cannot be substituted.");
    // The new writer is built before the old entry goes, so that a refused
    // source leaves the old container registered.
    SourceHandlerPtr handler = makeEssenceHandler(impl, std::move(source), bodySID, currentIndexSID,
                                                  notLastGeneration, lastGeneration, withoutEssence, segmentType);
    it->second = handler;
    impl.bodyIndexTableGeneration_ = notLastGeneration;
    impl.footerIndexTableGeneration_ = lastGeneration;
    return bodySID;
}

unsigned int PullCreator::addGenericStream(std::unique_ptr<GenericStream::Source> source, unsigned int kagSize)
{
    Impl& impl = *impl_;
    impl.containerCount_ += 1;
    unsigned int const currentBodySID = impl.getBodySID(impl.containerCount_, false);
    refuseKnownBodySID(impl, currentBodySID);
    refuseBodySIDUsedAsIndexSID(impl, currentBodySID);
    // The writer refuses an empty source with Exceptions::InvalidValue.
    GenericStreamSourceHandler::WriterPtr writer(new GenericStreamPartitionWriter(std::move(source), currentBodySID));
    SourceHandlerPtr handler(new GenericStreamSourceHandler(impl.layoutProperties_, writer));
    writer->kagSize(kagSize);
    impl.containers_.insert(std::make_pair(currentBodySID, handler));
    return currentBodySID;
}

std::vector<GenericContainer::Source const*> PullCreator::creatorSources() const
{
    std::vector<GenericContainer::Source const*> sources;
    for (Impl::ContainerMap::const_iterator it = impl_->containers_.begin(); it != impl_->containers_.end(); ++it)
    {
        GenericContainerSourceHandler* const handler = it->second->essenceContainer();
        if (handler == nullptr)
            continue;
        if (GenericContainer::Source const* const source = handler->source())
            sources.push_back(source);
    }
    return sources;
}

} // namespace MXFIO
} // namespace Kavrel
