#ifndef KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_PCMSOURCE_H
#define KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_PCMSOURCE_H

#include "Essence/Converters/S331MMuxHelpers/EssenceSource.h"

#include <Kavrel/Essence/AES3/ChannelStatus.h>
#include <Kavrel/Essence/AES3/ChannelStatusDumper.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

/// Interleaved little-endian PCM at 48 kHz with an even number of channels.
/// It makes its own AES3 channel-status stream (professional, 48 kHz, the
/// word length), one bit per sample frame, the same for all its channels.
class PCMBasicSource : public EssenceSource
{
public:
    static constexpr unsigned int AES3_SAMPLES_PER_SECOND = 48000;
    /// Bytes of the widest channel sample.
    static constexpr unsigned int SIZE_24_BITS = 3;
    /// Bits of one channel-status block: one per sample frame.
    static constexpr unsigned int STATUS_BLOCK_BITS = 192;

    explicit PCMBasicSource(unsigned char firstChannel);
    ~PCMBasicSource() override;

    /// Throws Exceptions::Assertion for a rate other than 48000 Hz or an odd
    /// channel count, Exceptions::OperationNotAllowed for no channels and
    /// Exceptions::InvalidValue for a block alignment of fewer bytes than
    /// channels.
    void preload(unsigned char& numberOfChannels, unsigned char& bitsPerSample) override;
    /// Buffers up to sampleCount whole frames; a cut frame at the end of the
    /// input is dropped.
    bool loadPacket(unsigned short sampleCount) override;
    unsigned char* writeValidSamples(unsigned char* destination) override;
    void writeSamples(unsigned char* destination, unsigned long long count) override;
    /// Makes the format known before it is checked.
    virtual void specificPreload() = 0;

    /// The format, filled by the multiplexer right after construction.
    void format(unsigned short bits, unsigned short validBits, unsigned short channels, unsigned int samplesPerSecond,
                unsigned short blockAlign);

protected:
    AES3::ChannelStatus channelStatus_;
    AES3::ChannelStatusDumper dumper_;
    unsigned short bitsPerSample;
    unsigned short validBitsPerSample;
    unsigned short numberOfChannels;
    unsigned int samplesPerSecond_;
    unsigned short numberBlockAlign_;

private:
    /// The F and C bits of the next frame's sub-frames.
    unsigned int nextStatusFlags();

    unsigned int bytesPerChannel_;
    unsigned int mask_;
    // The F and C bits of each frame of the block, twice in a row, and the
    // whole block twice over; the parity bit is the parity of C.
    unsigned long long statusFlags_[2 * STATUS_BLOCK_BITS];
    unsigned int statusPosition_;
};

/// Raw PCM from a slice source.
class PCMSource : public PCMBasicSource
{
public:
    PCMSource(unsigned char firstChannel, Templates::SharedPtr<DataIO::SliceSource> input)
        : PCMBasicSource(firstChannel), source_(input)
    {
    }

    DataIO::SliceReader& source() override { return source_; }
    DataIO::SliceReader const& source() const override { return source_; }
    void specificPreload() override {}

private:
    DataIO::SliceReader source_;
};

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
