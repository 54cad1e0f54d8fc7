/*
 * Queues slices of whole frames for the inputs that carry audio and hands the frames out one at a
 * time. Loading asks the derived class for packets until enough samples are queued or the input
 * gives no more; writing takes frames from the queue and pads with silence once it is empty.
 */
#include "Essence/Converters/S331MMuxHelpers/EssenceSource.h"

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

void EssenceSource::load(unsigned short sampleCount)
{
    while (loadedSamples < sampleCount && loadPacket(sampleCount))
    {
    }
}

// Frames still queued count as not ended, even if the source itself has nothing left.
bool EssenceSource::endOfStream() const
{
    if (loadedSamples != 0)
        return false;
    return source().endOfStream();
}

unsigned char* EssenceSource::writeSample(unsigned char* destination)
{
    if (loadedSamples != 0)
        return writeValidSamples(destination);
    return writeSilence(destination, channelPairs_);
}

void EssenceSource::writeSamples(unsigned char* destination, unsigned long long count)
{
    for (unsigned long long i = 0; i < count; ++i, destination += SAMPLE_STRIDE)
        writeSample(destination);
}

void EssenceSource::buffer(std::unique_ptr<DataIO::Slice> slice, unsigned long long frameSize)
{
    loadedSamples += slice->size() / frameSize;
    data_.push_back(std::move(slice));
}

unsigned char const* EssenceSource::nextFrame(unsigned long long frameSize, char const* frameText)
{
    KAVREL_ASSERT(!data_.empty(), "!data_.empty ()");
    DataIO::Slice* first = &*data_.begin();
    KAVREL_ASSERT(first->size() >= currentOffsetInFirstSlice_, "(*it) -> size () >= currentOffsetInFirstSlice_");
    // A used-up slice is dropped only on the next call, because the frame returned last time still
    // points into it.
    while (first->size() == 0 || first->size() == currentOffsetInFirstSlice_)
    {
        data_.pop_front();
        currentOffsetInFirstSlice_ = 0;
        KAVREL_ASSERT(!data_.empty(), "!data_.empty ()");
        first = &*data_.begin();
    }
    // The frame must lie whole in the slice: slices are buffered as whole
    // frames, so anything else is a broken invariant, not a short read.
    KAVREL_ASSERT(first->size() - currentOffsetInFirstSlice_ >= frameSize, frameText);
    unsigned char const* frame = first->begin() + currentOffsetInFirstSlice_;
    currentOffsetInFirstSlice_ += frameSize;
    --loadedSamples;
    return frame;
}

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel
