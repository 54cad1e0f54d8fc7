#ifndef KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_BASICSOURCE_H
#define KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_BASICSOURCE_H

#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

/// One input of the multiplexer, placed on consecutive channels of its
/// elements from firstChannel on. The multiplexer preloads it once, then for
/// every element loads the samples it needs and has it write its sub-frames
/// sample by sample.
class BasicSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The distance between the same channel of two successive samples.
    static constexpr unsigned long long SAMPLE_STRIDE = 32;

    explicit BasicSource(unsigned char firstChannel) : firstChannel_(firstChannel), channelPairs_(0) {}
    virtual ~BasicSource() {}
    BasicSource(BasicSource const&) = delete;
    BasicSource& operator=(BasicSource const&) = delete;

    /// Reads the input's format: its channel count and bits per sample (0
    /// for none), and sets the channel pairs it writes.
    virtual void preload(unsigned char& numberOfChannels, unsigned char& bitsPerSample) = 0;
    /// Buffers the sample frames of an element of sampleCount samples.
    virtual void load(unsigned short sampleCount) = 0;
    /// No samples left buffered and the input at its end.
    virtual bool endOfStream() const = 0;
    /// Writes the sub-frames of the next sample at destination, the
    /// position of firstChannel; returns destination advanced past them.
    virtual unsigned char* writeSample(unsigned char* destination) = 0;

    /// Writes count samples, the first at destination (the position of
    /// firstChannel in the first sample), the next SAMPLE_STRIDE bytes on.
    virtual void writeSamples(unsigned char* destination, unsigned long long count)
    {
        for (unsigned long long i = 0; i < count; ++i, destination += SAMPLE_STRIDE)
            writeSample(destination);
    }

    unsigned char firstChannel() const { return firstChannel_; }
    unsigned char channelPairs() const { return channelPairs_; }

protected:
    /// Two silent sub-frames, not valid, for every pair from the first.
    unsigned char* writeSilence(unsigned char* destination, unsigned int pairs) const;

    unsigned char firstChannel_;
    unsigned char channelPairs_;
};

/// A silent, not valid channel pair for channels the inputs leave free.
class NullAES3Source : public BasicSource
{
public:
    explicit NullAES3Source(unsigned char firstChannel) : BasicSource(firstChannel) { channelPairs_ = 1; }

    /// Reports no channels and no bits: the pair carries no input.
    void preload(unsigned char& numberOfChannels, unsigned char& bitsPerSample) override;
    void load(unsigned short) override {}
    bool endOfStream() const override { return false; }
    unsigned char* writeSample(unsigned char* destination) override;
    void writeSamples(unsigned char* destination, unsigned long long count) override;
};

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
