#ifndef KAVREL_ESSENCE_WAVE_PCMINFO_H
#define KAVREL_ESSENCE_WAVE_PCMINFO_H

#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace Essence
{
namespace Wave
{

/// The format of interleaved PCM, as the audio readers and converters hand it
/// to each other. All zero (rate 0/1) when default-made.
struct PCMInfo
{
    /// Bits of one sample of one channel.
    unsigned char bitsPerSample = 0;
    /// Interleaved channels.
    unsigned char numberOfChannels = 0;
    /// Bytes of one sample over all channels.
    unsigned char blockSize = 0;
    /// Samples per second.
    Templates::Rational<int> samplingFrequency = Templates::Rational<int>(0);

    /// Field by field; the rates compare by their reduced numerator and
    /// denominator.
    bool operator==(PCMInfo const& other) const
    {
        return bitsPerSample == other.bitsPerSample && numberOfChannels == other.numberOfChannels &&
               blockSize == other.blockSize &&
               samplingFrequency.num == other.samplingFrequency.num &&
               samplingFrequency.den == other.samplingFrequency.den;
    }

    bool operator!=(PCMInfo const& other) const { return !(*this == other); }

    /// Lexicographic in field order; the rates compare by value.
    bool operator<(PCMInfo const& other) const
    {
        if (bitsPerSample != other.bitsPerSample)
            return bitsPerSample < other.bitsPerSample;
        if (numberOfChannels != other.numberOfChannels)
            return numberOfChannels < other.numberOfChannels;
        if (blockSize != other.blockSize)
            return blockSize < other.blockSize;
        return samplingFrequency < other.samplingFrequency;
    }
};

} // namespace Wave
} // namespace Essence
} // namespace Kavrel

#endif
