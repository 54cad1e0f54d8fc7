/*
 * Writes partitions for one essence container, pulling essence from a GenericContainer::Source and
 * index segments from that source's IndexTableGenerator. The constructor gives the generator its
 * SIDs and index strategies; afterwards writeData moves essence into the caller's chain and counts
 * bodyOffset_, while indexByteCount and writeIndexSegments deliver the index.
 * finalizeEssenceMetadata ends the essence, and writeData must not be called after it. The KAG in
 * use depends on whether the last partition is being written.
 */
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"

#include <limits>

namespace Kavrel
{
namespace MXFIO
{

class PartitionWriter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(std::unique_ptr<GenericContainer::Source> source, unsigned int bodySID, unsigned int indexSID,
         bool withoutEssence)
        : worker_(std::move(source)), bodySID_(bodySID), indexSID_(indexSID), bodyOffset_(0),
          essenceContainerData_(0), kagSize_(0), isEssenceFinalized_(false), withoutEssence_(withoutEssence),
          indexGenerator_(0)
    {
    }

    std::unique_ptr<GenericContainer::Source> worker_;
    unsigned int bodySID_;
    unsigned int indexSID_;
    // Essence bytes taken from the source so far, counted even when withoutEssence_ keeps them out
    // of the caller's chain.
    unsigned long long bodyOffset_;
    // Null until updateEssenceContainerData creates the set, and stays null with withoutEssence_;
    // a non-null value stops a second set from being added.
    Metadata::Structural::EssenceContainerData* essenceContainerData_;
    unsigned int kagSize_;
    bool isEssenceFinalized_;
    bool withoutEssence_;
    // Obtained from worker_ and not deleted here.
    IndexTableGenerator* indexGenerator_;
};

PartitionWriter::PartitionWriter(std::unique_ptr<GenericContainer::Source> source, unsigned int bodySID,
                                 unsigned int indexSID, IndexTableGeneration notLastGeneration,
                                 IndexTableGeneration lastGeneration, bool withoutEssence,
                                 IndexTableSegmentType segmentType,
                                 OPBuilders::WrappingContext const& wrappingContext)
    : BasePartitionWriter(wrappingContext), impl_(new Impl(std::move(source), bodySID, indexSID, withoutEssence))
{
    Impl& d = *impl_;
    KAVREL_ASSERT(d.worker_.get() != 0, "worker_.get () != 0");
    d.kagSize_ = d.worker_->kagSize();
    d.indexGenerator_ = d.worker_->indexTableGenerator();
    KAVREL_ENFORCE(d.indexGenerator_ != 0, Exceptions::InvalidState, "indexGenerator_ != 0",
                   "GenericContainer::Source does not contain a valid IndexTableGenerator.");
    d.indexGenerator_->indexSID(indexSID);
    d.indexGenerator_->bodySID(bodySID);
    d.indexGenerator_->indexStrategies(notLastGeneration, lastGeneration, segmentType);
}

PartitionWriter::~PartitionWriter() {}

GenericContainer::Source* PartitionWriter::source() const
{
    return impl_->worker_.get();
}

unsigned int PartitionWriter::bodySID() const
{
    return impl_->bodySID_;
}

unsigned int PartitionWriter::indexSID() const
{
    return impl_->indexSID_;
}

unsigned long long PartitionWriter::bodyOffset() const
{
    return impl_->bodyOffset_;
}

// The last partition uses the base writer's KAG, the others the source's. Here the caller says
// which partition is meant, whereas kagSize goes by lastPartitionMode().
unsigned int PartitionWriter::indexKAG(bool isLastPartition) const
{
    return isLastPartition ? BasePartitionWriter::kagSize() : impl_->kagSize_;
}

unsigned int PartitionWriter::indexByteCount(bool isLastPartition) const
{
    KAVREL_ASSERT(impl_->indexGenerator_ != 0, "indexGenerator_ != 0");
    unsigned long long const raw = impl_->indexGenerator_->rawIndexByteCount(isLastPartition);
    // The sum is formed in 64 bits so that the check below sees the true size. Padding uses the
    // same indexKAG as writeIndexSegments, which keeps the announced count on the same grid as the
    // bytes written.
    unsigned long long const total = raw + Utils::alignBytes(indexKAG(isLastPartition), raw, 20);
    // The pack's IndexByteCount is 64 bits but the count is a 32-bit answer:
    // refuse what would be cut rather than write a wrong count.
    KAVREL_ENFORCE(total <= std::numeric_limits<unsigned int>::max(), Exceptions::InvalidValue,
                   "indexByteCount <= 0xffffffff", "The index segments of one partition exceed 4 GiB.");
    return static_cast<unsigned int>(total);
}

void PartitionWriter::writeIndexSegments(bool isLastPartition, DataIO::DataSink& sink)
{
    KAVREL_ASSERT(impl_->indexGenerator_ != 0, "indexGenerator_ != 0");
    impl_->indexGenerator_->writeIndexSegments(isLastPartition, sink);
    Utils::kagAlign(sink, indexKAG(isLastPartition), 4);
}

// Pulls from the source until a call yields bytes, adding the duration of each piece to what the
// caller passed in. Returns 2 when the source ends without bytes, otherwise status().
unsigned int PartitionWriter::writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                                        Templates::Rational<long long>& duration)
{
    Impl& d = *impl_;
    KAVREL_ASSERT(!d.isEssenceFinalized_, "!impl_ -> isEssenceFinalized_");
    // Collected apart from out, so that the loop can test for new bytes even when out already
    // holds some, and so that they can be dropped under withoutEssence_.
    DataIO::Chain local;
    // A patch handed out with an empty piece belongs to the bytes that follow:
    // a later call that hands out none must not drop it.
    FutureUpdaterPtr held;
    for (;;)
    {
        Templates::Rational<long long> piece(0, 1);
        bool const more = d.worker_->next(local, complete, updater, piece);
        duration += piece;
        if (updater.get() != nullptr)
            held = updater;
        else if (held.get() != nullptr)
            updater = held;
        if (!local.empty())
            break;
        if (!more)
            return 2;
    }
    // Advances before the withoutEssence_ test: 1000 bytes read move the offset by 1000 although
    // out may get none.
    d.bodyOffset_ += local.data_size();
    if (!d.withoutEssence_)
        out.append(local);
    return status();
}

unsigned int PartitionWriter::status() const
{
    // Takes precedence over the end of the source: an empty source still reports 0 until its first
    // partition is written.
    if (!firstPartitionWritten())
        return 0;
    if (impl_->isEssenceFinalized_ || impl_->worker_->done())
        return 2;
    return 1;
}

unsigned int PartitionWriter::kagSize() const
{
    return lastPartitionMode() ? BasePartitionWriter::kagSize() : impl_->kagSize_;
}

void PartitionWriter::updateIndex()
{
    KAVREL_ASSERT(impl_->indexGenerator_ != 0, "impl_ -> indexGenerator_ != 0");
    impl_->indexGenerator_->updateIndex();
}

// Adds the set that links this container's SIDs to its source package, once per writer. With a
// null storage the preface's own content storage is used, so the preface must exist by then.
void PartitionWriter::updateEssenceContainerData(Metadata::PartitionMetadata& metadata,
                                                 Metadata::Structural::ContentStorage* storage)
{
    Impl& d = *impl_;
    if (d.withoutEssence_ || d.essenceContainerData_ != 0)
        return;
    namespace S = Metadata::Structural;
    S::EssenceContainerData* data =
        S::createMetadataSet<S::EssenceContainerData>(metadata, S::StructuralMetadataKeys::essenceContainerData());
    d.essenceContainerData_ = data;
    Types::UInt32 const body(d.bodySID_);
    Types::UInt32 const index(d.indexSID_);
    data->bodySID(&body);
    data->indexSID(&index);
    data->linkedPackage(d.worker_->sourcePackage());
    if (storage == 0)
        storage = S::findPreface(metadata)->contentStorage();
    KAVREL_ASSERT(storage != 0, "storage != 0");
    storage->appendEssenceContainerData(data);
}

void PartitionWriter::finalizeEssenceMetadata()
{
    // The source is finalized first; the flag then makes status() report the end and writeData
    // fail its assertion. If finalize throws, the flag stays false.
    impl_->worker_->finalize();
    impl_->isEssenceFinalized_ = true;
}

bool PartitionWriter::indexesAfterEndOfEssence() const
{
    KAVREL_ASSERT(impl_->indexGenerator_ != 0, "impl_ -> indexGenerator_ != 0");
    return impl_->indexGenerator_->indexesAfterEndOfEssence();
}

} // namespace MXFIO
} // namespace Kavrel
