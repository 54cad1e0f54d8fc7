#ifndef KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_ESSENCESOURCE_H
#define KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_ESSENCESOURCE_H

#include "Essence/Converters/S331MMuxHelpers/BasicSource.h"

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

/// An input that delivers sample frames: it buffers whole frames of its
/// input in a chain of shared slices and writes them sample by sample;
/// once they run out its channels are silent and not valid.
class EssenceSource : public BasicSource
{
public:
    explicit EssenceSource(unsigned char firstChannel)
        : BasicSource(firstChannel), loadedSamples(0), currentOffsetInFirstSlice_(0)
    {
    }

    /// Loads packets until sampleCount frames are buffered or the input ends.
    void load(unsigned short sampleCount) override;
    bool endOfStream() const override;
    unsigned char* writeSample(unsigned char* destination) override;
    void writeSamples(unsigned char* destination, unsigned long long count) override;

    /// Buffers the next piece of the input; false when nothing more comes.
    virtual bool loadPacket(unsigned short sampleCount) = 0;
    virtual DataIO::SliceReader& source() = 0;
    virtual DataIO::SliceReader const& source() const = 0;
    /// Writes the next buffered frame.
    virtual unsigned char* writeValidSamples(unsigned char* destination) = 0;

protected:
    /// Appends a slice of whole frames of frameSize bytes.
    void buffer(std::unique_ptr<DataIO::Slice> slice, unsigned long long frameSize);
    /// The next buffered frame of frameSize bytes, taken out of the buffer.
    /// frameText names the frame size in the guard's message.
    unsigned char const* nextFrame(unsigned long long frameSize, char const* frameText);

    // Wider than a sample count: a source may buffer more than one element.
    unsigned long long loadedSamples;
    unsigned long long currentOffsetInFirstSlice_;
    DataIO::Chain data_;
};

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
