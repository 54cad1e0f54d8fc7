// The header partition of the pull creator: the header metadata made ready
// (IsRIPPresent, the EssenceContainerData sets), the writer that writes the
// partition, and what it records.

#include "MXFIO/Writing/PullCreatorImpl.h"

#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/Boolean.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

void PullCreator::Impl::prepareHeaderMetadata()
{
    Metadata::Structural::Preface* preface = Metadata::Structural::findPreface(*metadata_);
    if (layoutProperties_.setIsRIPPresent)
    {
        Types::Boolean const present(layoutProperties_.writeRIP);
        preface->isRIPPresent(&present);
    }
    Metadata::Structural::ContentStorage* storage = preface->contentStorage();
    KAVREL_ASSERT(storage != 0, "storage != 0");
    // Sets the client made itself are kept as they are.
    if (storage->essenceContainerDataCount() != 0)
        return;
    for (ContainerMap::iterator it = containers_.begin(); it != containers_.end(); ++it)
        it->second->updateEssenceContainerData(*metadata_, storage);
}

void PullCreator::Impl::writeHeaderPartition(unsigned long long position, PartitionStatus status, DataIO::Chain& out)
{
    LayoutProperties const& layout = layoutProperties_;
    // The first essence container's writer writes the header when it
    // carries that container's essence or index; generic streams have no
    // header metadata to write.
    GenericContainerSourceHandler* handler = 0;
    ContainerMap::iterator chosen = containers_.end();
    if (layout.headerPartitionHasEssence || useFirstContainerForIndexTableGenerationOnHeader_)
    {
        ContainerMap::iterator it = containers_.begin();
        for (++it; it != containers_.end() && handler == 0; ++it)
            if (GenericContainerSourceHandler* candidate = it->second->essenceContainer())
            {
                handler = candidate;
                chosen = it;
            }
    }
    if (handler == 0)
    {
        handler = containers_.begin()->second->essenceContainer();
        KAVREL_ASSERT(handler != 0, "nullHandler != 0");
    }
    // The essence that follows the header is the essence of the container
    // whose writer wrote it, so that its pack, its RIP entry and the units
    // after it name one BodySID, also when a generic stream has a smaller one.
    if (layout.headerPartitionHasEssence && chosen != containers_.end())
        currentContainer_ = chosen;

    unsigned int const bodySID = currentContainer_->first;
    unsigned long long const runIn = layout.runInKagAligned ? layout.runInLength : 0;
    bool const writeIndex = !createSeparatePartitionsForIndex_ && headerPartitionHasIndex_;
    bool const writeEssence = bodySID != 0 && layout.headerPartitionHasEssence && currentContainer_ == chosen;

    DataIO::Chain extra;
    collectExtraData(position, Packs::PartitionPack::HEADER_PARTITION, extra);

    if (handler->source() != 0)
    {
        bool const cbe = handler->isCBE();
        decisions_.partition(
            OPBuilders::WrappingDecisions::HEADER,
            partitionFacts(writeIndex && bodyIndexTableGeneration_ != 0 && cbe, writeEssence, cbe), metadata_.get());
    }

    AbstractPartitionWriter::PartitionResult const written = handler->baseWriter().writeHeader(
        metadata_.get(), status, 0, true, writeIndex, writeEssence, runIn, out, extra);
    recordPartition(writeEssence ? bodySID : 0, position, written);
}

} // namespace MXFIO
} // namespace Kavrel
