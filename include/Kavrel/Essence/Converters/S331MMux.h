#ifndef KAVREL_ESSENCE_CONVERTERS_S331MMUX_H
#define KAVREL_ESSENCE_CONVERTERS_S331MMUX_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

/// Turns up to eight channels of audio inputs into a stream of SMPTE 331M
/// sound elements, one per edit unit: a 4-byte header (cadence position,
/// samples per channel, channel valid flags), then per sample 8 AES3
/// sub-frames of 4 bytes, channels 0 to 7. The samples per element follow
/// the cadence of 48 kHz audio at the edit rate.
///
/// Inputs are SMPTE 302M packet streams, RIFF/WAVE streams and raw PCM;
/// mono PCM channels are paired two by two. At the first read, skip or
/// endOfStream the inputs are placed, in the order added, on consecutive
/// channels; channel pairs left over, and a pair for each input added
/// without a source (a null pointer), are silent and marked not valid. Each
/// input must fit whole into the 8 channels, and every input must find a
/// place: placement refuses anything else. A placement that fails leaves
/// the multiplexer failed for good (Exceptions::InvalidState afterwards).
///
/// The multiplexer takes a share of each input. The stream ends when any
/// input ends; a short input's last element is completed with silence.
/// One thread at a time.
class KAVREL_API S331MMux : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The number of inputs a multiplexer takes.
    static constexpr unsigned long MAXIMUM_NUMBER_OF_SOURCES = 8;
    /// Mono channels paired into one input.
    static constexpr unsigned long MAXIMUM_MONO_AUDIO_CHANNEL_IN_MIXER = 2;

    enum SourceType
    {
        SOURCE_TYPE_AES3 = 0,
        SOURCE_TYPE_PCM = 1,
        SOURCE_TYPE_WAVE = 2
    };

    /// Nothing placed yet. An edit rate the cadence refuses throws here.
    explicit S331MMux(Templates::Rational<int> const& editRate);
    ~S331MMux() override;
    S331MMux(S331MMux const&) = delete;
    S331MMux& operator=(S331MMux const&) = delete;

    /// Adds a stream of SMPTE 302M packets.
    void addAES3Stream(Templates::SharedPtr<DataIO::SliceSource> source);
    /// Adds a RIFF/WAVE stream of linear PCM.
    void addWaveStream(Templates::SharedPtr<DataIO::SliceSource> source);
    /// Adds interleaved little-endian PCM of the given format.
    ///
    /// Each add throws Exceptions::OperationNotAllowed with 8 inputs listed,
    /// and Exceptions::OperationNotAllowed once the inputs are placed.
    void addPCMStream(Templates::SharedPtr<DataIO::SliceSource> source, unsigned short bitsPerSample,
                      unsigned short validBitsPerSample, unsigned short numberOfChannels,
                      unsigned int samplingFrequency, unsigned short blockAlign);

    /// The next whole element (size is not used), or an empty slice at the
    /// end. Placement errors: Exceptions::OperationNotAllowed for mono
    /// channels not in pairs, no inputs, or inputs that do not fit the 8
    /// channels; Exceptions::InvalidFormat for inputs of different bits per
    /// sample or an unreadable Wave header; the inputs' own errors pass
    /// through.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Bytes of elements delivered by read and skip.
    unsigned long long absoluteOffset() const override;
    /// Places the inputs if needed; true when any of them has ended.
    bool endOfStream() const override;
    /// Makes the next element and drops it; returns its size (0 at the end).
    unsigned long long skip(unsigned long long size) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
