// How a content-storage reader knows the length of its container while the
// file is still being written: from the bytes that have arrived, the
// footer's metadata once it is there, the index tables or the average edit
// unit.

#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/UMID32.h>

#include "../protected/Exceptions/Raise.h"
#include "../protected/MXFIO/Reading/ContentStorageReaderImpl.h"
#include "../protected/MXFIO/Reading/ElementTime.h"
#include "../protected/MXFIO/StreamEnd.h"

namespace Kavrel
{
namespace MXFIO
{

namespace S = Metadata::Structural;
typedef Templates::Rational<long long> Span;

namespace
{

bool isFooter(Partition const* partition)
{
    return partition != nullptr &&
           partition->partitionPack().partitionKind() == Packs::PartitionPack::FOOTER_PARTITION;
}

/// (numerator + denominator - 1) / denominator: whole edit units, a partly
/// arrived one counting whole.
long long roundUp(Span const& r) { return ElementTime::ceil(r); }

} // namespace

/// The duration of a container whose edit units all have one size, from
/// the bytes the file holds now.
class StreamingDurationCalculator
{
public:
    StreamingDurationCalculator(Reader2& reader, unsigned int bodySID, unsigned int editUnitByteCount)
        : reader_(reader), bodySID_(bodySID), editUnitByteCount_(editUnitByteCount), fileSize_(fileSize()),
          bodyStart_(0), duration_(-1, 1)
    {
        Partition* first = partitionContainingRelativeOffset(static_cast<Reader&>(reader_), bodySID_, 0);
        KAVREL_ENFORCE(first != nullptr, Exceptions::NotFound, "bodySIDPartition != 0",
                       "Unable to find partition for the bodySID specified.");
        bodyStart_ = first->bodyAbsoluteOffset();
        recalculateDuration();
    }

    /// The bytes available now.
    unsigned long long fileSize() const
    {
        DataIO::RandomAccessDataSource& source = reader_.source();
        return source.absoluteOffset() + source.remaining();
    }

    /// The duration is a fraction: a partly arrived edit unit counts in
    /// part.
    void recalculateDuration()
    {
        unsigned long long const size = fileSize();
        unchanged_ = size == fileSize_;
        if (size == fileSize_ && isFooter(reader_.lastLoadedPartition()))
        {
            // Stopped growing: the container's own size, not the file's.
            unsigned long long const container = containerSize(reader_, bodySID_, true);
            if (editUnitByteCount_ != 0)
                duration_ = Span(static_cast<long long>(container), editUnitByteCount_);
            return;
        }
        fileSize_ = size;
        if (editUnitByteCount_ != 0 && size >= bodyStart_)
            duration_ = Span(static_cast<long long>(size - bodyStart_), editUnitByteCount_);
    }

    Span const& duration() const { return duration_; }

    /// Nothing more will come: the source holds its final size, or the
    /// file ends in a closed complete footer and a random index pack and
    /// has not grown since the previous look.
    bool streamEnded()
    {
        if (finalSizeReached(reader_.source()))
            return true;
        Partition const* last = reader_.lastLoadedPartition();
        return unchanged_ && isFooter(last) && !last->partitionPack().isOpen() &&
               last->partitionPack().isComplete() && reader_.loadRIP();
    }

private:
    Reader2& reader_;
    unsigned int bodySID_;
    unsigned int editUnitByteCount_;
    unsigned long long fileSize_;
    unsigned long long bodyStart_;
    Span duration_;
    bool unchanged_ = false;
};

void ContentStorageReader::Impl::updateStreamingDuration()
{
    if (!streaming_ || reader2_ == nullptr)
        return;
    if (!durationCalculator_)
        durationCalculator_ =
            std::make_shared<StreamingDurationCalculator>(*reader2_, bodySID_, seeker_->editUnitByteCount());
    metadataInfo_.duration = Span(estimateDuration(), 1);
    std::ostringstream line;
    line << "Update Duration: " << metadataInfo_.duration.num << ":" << metadataInfo_.duration.den;
    log(10, line);
    // A finished file is read as any other from now on: its duration
    // stands and no wait or rescan is worth making for it.
    if (durationCalculator_->streamEnded())
        streaming_ = false;
}

long long ContentStorageReader::Impl::estimateDuration()
{
    KAVREL_ASSERT(durationCalculator_ != nullptr, "durationCalculator_ != 0");
    durationCalculator_->recalculateDuration();
    // While a source that can grow grows, the edit unit being written
    // counts: a reader waits for the rest of it. Any other source, or one
    // that has stopped, holds only its whole edit units: the part of one
    // that a cut file holds is none.
    if (durationCalculator_->duration() > Span(0))
    {
        bool const growing = dynamic_cast<DataIO::StreamingDataSource*>(&reader_.source()) != nullptr &&
                             !durationCalculator_->streamEnded();
        return growing ? roundUp(durationCalculator_->duration())
                       : ElementTime::floorDiv(durationCalculator_->duration().num, durationCalculator_->duration().den);
    }

    Span r(0, 1);
    Partition* last = reader_.lastLoadedPartition();
    if (isFooter(last))
    {
        std::ostringstream line;
        line << "Found footer partition.";
        log(20, line);
        // A footer without the container's metadata does not tell: the
        // index does, once it is known, else the duration known so far.
        Span const fromFooter = readDurationFromFooter(*last, Span(-1, 1));
        if (!(fromFooter < Span(0)))
            return roundUp(fromFooter);
        if (seeker_->containsIndexInformation())
        {
            long long const indexed = seeker_->getDurationFromIndexTable();
            if (indexed > 0)
                return indexed;
        }
        return roundUp(metadataInfo_.duration);
    }
    if (seeker_->containsIndexInformation())
    {
        r = Span(seeker_->getDurationFromIndexTable(), 1);
        if (last == nullptr || last->partitionPack().bodySID() != bodySID_)
            return roundUp(r);
    }
    Span const average = seeker_->averageEditUnitByteCount();
    // Only a body of this container grows by edit units of its average.
    if (!(average > Span(0)) || last == nullptr || last->partitionPack().bodySID() != bodySID_)
        return roundUp(r);
    unsigned long long const size = durationCalculator_->fileSize();
    unsigned long long const bodyStart = last->bodyAbsoluteOffset();
    // The indexed part, then the unindexed tail at the average size.
    Span estimate(static_cast<long long>(size > bodyStart ? size - bodyStart : 0), 1);
    estimate /= average;
    if (r > Span(0))
        estimate += r;
    return roundUp(estimate);
}

Span ContentStorageReader::Impl::readDurationFromFooter(Partition& footer, Span const& fallback)
{
    S::GenericPackage* package = essenceContainerData_.linkedPackage();
    if (package == nullptr || package->packageUID() == nullptr)
        return fallback;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata = footer.metadata();
    if (metadata.get() == nullptr)
        return fallback;
    S::Preface* preface = S::findPreface(*metadata);
    KAVREL_ASSERT(preface != nullptr, "preface != 0");
    S::ContentStorage* storage = preface->contentStorage();
    KAVREL_ASSERT(storage != nullptr, "contentStorage != 0");
    S::EssenceContainerData* set = storage->essenceContainerData(*package->packageUID());
    if (set == nullptr)
        return fallback;
    metadataInfo_ = getInfoFromMetadata(*set, seeker_->indexEditRate());
    std::ostringstream line;
    line << "Footer Duration: " << metadataInfo_.duration.num << ":" << metadataInfo_.duration.den;
    log(20, line);
    return metadataInfo_.duration;
}

} // namespace MXFIO
} // namespace Kavrel
