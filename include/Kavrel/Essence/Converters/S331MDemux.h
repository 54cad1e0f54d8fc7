#ifndef KAVREL_ESSENCE_CONVERTERS_S331MDEMUX_H
#define KAVREL_ESSENCE_CONVERTERS_S331MDEMUX_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

/// Splits SMPTE 331M sound elements (a 4-byte header, then per sample 8
/// AES3 sub-frames of 4 bytes) back into linear PCM per group of
/// consecutive channels. Derive from it, implement the two callbacks and
/// feed the element bytes, in pieces of any size, through handleData.
///
/// For every complete element each group's samples come as one PCM block,
/// sample-interleaved, 3 bytes little-endian per sample (2, the upper ones,
/// when down-quantizing 16-bit audio). A sample whose V bit is set, or whose
/// channel the header marks not valid, decodes to 00 00 80 unless the valid
/// flags are ignored. After the first complete element each group's
/// sampling frequency and word length are reported once, from the AES3
/// channel-status bits of its first channel (when they are collected).
///
/// The demultiplexer owns the PCM blocks; a client reads a block during the
/// callback only. Callback exceptions pass through handleData. One thread at
/// a time.
class KAVREL_API S331MDemux
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// channelsPerGroup of 1, 2, 4 or 8 gives 8 / channelsPerGroup groups;
    /// any other count throws Exceptions::InvalidValue.
    explicit S331MDemux(unsigned char channelsPerGroup);
    virtual ~S331MDemux();
    S331MDemux(S331MDemux const&) = delete;
    S331MDemux& operator=(S331MDemux const&) = delete;

    /// Once, after the first complete element, for every group: the rate and
    /// word length from its channel status, or 0/1 and 0 when no whole
    /// channel-status block was collected.
    virtual void handleGroupInfo(unsigned char group, Templates::Rational<int> const& samplingFrequency,
                                 unsigned char sourceWordLength) = 0;
    /// For every complete element and every group with samples: the group's
    /// PCM block, valid during the call.
    virtual void handleGroupData(unsigned char group, KLV::Value& pcm) = 0;

    /// Decode every sample, whatever its V bit and its channel's valid flag.
    bool ignoreValidChannelFlag() const;
    void ignoreValidChannelFlag(bool value);
    /// Collect each group's channel-status block from the C and F bits.
    bool validateChannelStatus() const;
    void validateChannelStatus(bool value);
    /// Deliver 2-byte samples for 16-bit audio.
    bool downQuantize() const;
    void downQuantize(bool value);
    /// 16 makes down-quantizing apply whatever the channel status says.
    unsigned char forceBitsPerSample() const;
    void forceBitsPerSample(unsigned char value);

    /// Consumes every byte of value, calling the callbacks for each element
    /// it completes; an element may be spread over any number of values.
    /// A value that ends before its length throws Exceptions::NotEnoughData;
    /// a framing bit inside a channel-status block throws
    /// Exceptions::InvalidFormat after the samples read with it are decoded.
    void handleData(KLV::Value& value);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
