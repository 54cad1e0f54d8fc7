#ifndef KAVREL_ESSENCE_CONVERTERS_PCMTOWAVE_H
#define KAVREL_ESSENCE_CONVERTERS_PCMTOWAVE_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

/// Turns a stream of raw interleaved PCM into a RIFF/WAVE stream: the first
/// read yields a Wave header built at construction, every later read passes
/// the PCM slices through unchanged (nothing is copied). The length of the
/// PCM is not known beforehand, so the header declares the RIFF and data
/// sizes unknown (0xFFFFFFFF): a Wave reader then takes the data to the end
/// of the stream. The header is 44 bytes, or 68 with the extensible format
/// chunk above 16 bits per sample.
///
/// The PCM source is shared for the converter's life. One caller at a time.
class KAVREL_API PCMToWave : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The format written into the header.
    struct WaveHeaderStructure
    {
        /// A multiple of 8, from 8 to 32.
        unsigned short bitsPerSample;
        unsigned short numberOfChannels;
        /// Bytes of one sample of all channels: container bytes times
        /// numberOfChannels.
        unsigned short numberBlockAlign;
        /// Written unchanged.
        unsigned int samplesPerSecond;
        /// Written unchanged, not computed.
        unsigned int avgBytesPerSecond;
        /// The tag of the 16-byte format chunk; the extensible form always
        /// carries 0xFFFE.
        unsigned short formatTag;
        /// Carried with the record, never read.
        unsigned short reserved;
    };

    /// Checks header and builds the Wave header; reads nothing. Throws
    /// Exceptions::Assertion for bits that are not whole bytes or a block
    /// alignment below a sample of every channel, Exceptions::InvalidValue
    /// for 0 or more than 32 bits, Exceptions::Assertion for a block
    /// alignment that is not exactly one sample of every channel, and
    /// Exceptions::InvalidValue without channels, in that order.
    PCMToWave(Templates::SharedPtr<DataIO::SliceSource> pcm, WaveHeaderStructure header);
    ~PCMToWave() override;
    PCMToWave(PCMToWave const&) = delete;
    PCMToWave& operator=(PCMToWave const&) = delete;

    /// While the header (or its unread tail) is pending, that whole slice
    /// whatever size says; afterwards what the PCM source gives.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// The header size plus the PCM bytes delivered: the header size right
    /// after construction.
    unsigned long long absoluteOffset() const override;
    /// The PCM source's end; a pending header does not count.
    bool endOfStream() const override;
    /// Header bytes first, then PCM bytes; returns the bytes passed over.
    unsigned long long skip(unsigned long long size) override;

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
