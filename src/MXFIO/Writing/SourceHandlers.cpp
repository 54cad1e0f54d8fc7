/*
 * Passes chains of essence data on to a partition writer and keeps account of what went through:
 * units and durations. The base class answers the calls about metadata, indexes and the footer by
 * doing nothing, and the generic container handler overrides them to forward to its writer. Both
 * derived handlers hold the WriterPtr themselves and lend the base a bare pointer, so writer_
 * relies on sharedWriter_ for its lifetime.
 */
#include "MXFIO/Writing/SourceHandlers.h"

#include <Kavrel/GenericContainer/Source.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

// The writer is stored unchecked, as derived constructors assert it only after this one has run.
// Durations start at 0/1, a valid zero fraction to add to.
BaseSourceHandler::BaseSourceHandler(LayoutProperties const& layout, AbstractPartitionWriter* writer)
    : layout_(layout), writer_(writer), sequentialDuration_(0, 1), editUnitsInPartition_(0), partitionDuration_(0, 1)
{
}

BaseSourceHandler::~BaseSourceHandler() = default;

void BaseSourceHandler::serializationOrder(Metadata::PartitionMetadata::SerializationOrder) {}

void BaseSourceHandler::updateEssenceContainerData(Metadata::PartitionMetadata&, Metadata::Structural::ContentStorage*)
{
}

void BaseSourceHandler::finalizeEssenceMetadata() {}

bool BaseSourceHandler::indexesAfterEndOfEssence() const
{
    return false;
}

void BaseSourceHandler::writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater)
{
    KAVREL_ASSERT(writer_ != 0, "px_ != 0");
    Templates::Rational<long long> duration(0, 1);
    // The writer reports the duration of this piece through the last argument, which stays at 0/1
    // if it sets nothing.
    writer_->writeData(out, complete, updater, duration);
    // Exact sums cost two greatest common divisors each: spared for the
    // pieces without duration (generic streams, parts of an element).
    if (duration.num != 0)
    {
        sequentialDuration_ += duration;
        partitionDuration_ += duration;
    }
    // Counts calls, with or without duration: three pieces of 1/25 and one of zero give 4 units
    // here but 3/25 in partitionDuration_.
    editUnitsInPartition_ += 1;
}

void BaseSourceHandler::endOfFooterKAGSize(unsigned int) {}

AbstractPartitionWriter::PartitionResult BaseSourceHandler::writePartition(PartitionRequest& request,
                                                                          DataIO::Chain& out)
{
    KAVREL_ASSERT(writer_ != 0, "px_ != 0");
    // The request picks the writer's operation, so this handler need not know the kinds of
    // partition.
    return request.writeWith(*writer_, out);
}

// Null tells the caller that this is no generic container handler, which spares it a cast.
GenericContainerSourceHandler* BaseSourceHandler::essenceContainer()
{
    return nullptr;
}

GenericContainerSourceHandler::GenericContainerSourceHandler(LayoutProperties const& layout, WriterPtr writer)
    : BaseSourceHandler(layout, writer.get()), sharedWriter_(writer), partitionWriter_(nullptr)
{
    KAVREL_ASSERT(writer.get() != 0, "px_ != 0");
    // Asked once here rather than at every unit: the writer's kind never
    // changes.
    partitionWriter_ = dynamic_cast<PartitionWriter*>(writer.get());
}

GenericContainerSourceHandler::~GenericContainerSourceHandler() = default;

void GenericContainerSourceHandler::serializationOrder(Metadata::PartitionMetadata::SerializationOrder order)
{
    sharedWriter_->serializationOrder(order);
}

void GenericContainerSourceHandler::updateEssenceContainerData(Metadata::PartitionMetadata& metadata,
                                                               Metadata::Structural::ContentStorage* storage)
{
    sharedWriter_->updateEssenceContainerData(metadata, storage);
}

void GenericContainerSourceHandler::finalizeEssenceMetadata()
{
    sharedWriter_->finalizeEssenceMetadata();
}

bool GenericContainerSourceHandler::indexesAfterEndOfEssence() const
{
    return sharedWriter_->indexesAfterEndOfEssence();
}

void GenericContainerSourceHandler::endOfFooterKAGSize(unsigned int kag)
{
    sharedWriter_->endOfFooterKAGSize(kag);
}

GenericContainerSourceHandler* GenericContainerSourceHandler::essenceContainer()
{
    return this;
}

GenericContainer::Source* GenericContainerSourceHandler::source() const
{
    // Null for a writer that is not a PartitionWriter, so callers must test the result as isCBE
    // does.
    return partitionWriter_ != nullptr ? partitionWriter_->source() : nullptr;
}

bool GenericContainerSourceHandler::isCBE() const
{
    GenericContainer::Source* const s = source();
    return s != nullptr && s->isCBE();
}

GenericStreamSourceHandler::GenericStreamSourceHandler(LayoutProperties const& layout, WriterPtr writer)
    : BaseSourceHandler(layout, writer.get()), sharedWriter_(writer)
{
    KAVREL_ASSERT(writer.get() != 0, "px_ != 0");
}

GenericStreamSourceHandler::~GenericStreamSourceHandler() = default;

} // namespace MXFIO
} // namespace Kavrel
