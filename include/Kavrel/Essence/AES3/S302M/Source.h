#ifndef KAVREL_ESSENCE_AES3_S302M_SOURCE_H
#define KAVREL_ESSENCE_AES3_S302M_SOURCE_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Essence/AES3/AES3Info.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S302M
{

/// Decodes a stream of SMPTE 302M AES3 packets into interleaved
/// little-endian PCM: 16-bit samples as 2 bytes, 20-bit samples as 3 bytes
/// shifted left by 4, 24-bit samples as 3 bytes. It shares ownership of its
/// input and reads nothing before the first preload(), info(), read() or
/// readSamples().
///
/// The first packet fixes the format; every later packet that carries audio
/// must have the same number of channels, channel identification and bits
/// per sample. On the way the source collects each channel's channel-status
/// block from the C bits and looks at the first packet's audio for an SMPTE
/// 337M burst; both go into info(). A packet whose audio is not a whole
/// number of frame groups is decoded up to its last whole group and passed
/// over to its end.
class KAVREL_API Source : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Source(Templates::SharedPtr<DataIO::SliceSource> input);
    ~Source() override;
    Source(Source const&) = delete;
    Source& operator=(Source const&) = delete;

    /// Reads and decodes the first packet, once; true when the stream is
    /// usable. Never throws: a short or empty input, a first packet of size 0
    /// or without a whole frame group, a bits-per-sample code of 3, a
    /// truncated first packet or any other failure make it false, now and
    /// for every later call.
    bool preload();
    /// The stream's description, after preload(). Exceptions::InvalidFormat
    /// when the stream is not usable.
    AES3Info const& info() const;

    /// The decoded form of the next piece of input (the size wish is not used);
    /// empty at the end, when the input has nothing now, or when the stream is
    /// not usable. Packets without audio are passed over. A later packet that
    /// changes the format throws Exceptions::InvalidFormat and is passed over;
    /// a header cut short by the end of the input throws
    /// Exceptions::NotEnoughData; a framing bit in the middle of a
    /// channel-status block throws Exceptions::InvalidFormat.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Appends up to count samples (every channel once, info().blockSize
    /// bytes) to out and returns how many; fewer only at the end or when the
    /// input has nothing now. Throws as read() does.
    unsigned long long readSamples(unsigned long long count, DataIO::Chain& out);
    /// True when no decoded data is pending and the input is exhausted, or
    /// when the stream has been found unusable.
    bool endOfStream() const override;
    /// Offset in the 302M input of the next byte to be decoded.
    unsigned long long absoluteOffset() const override;
    /// Passes over up to size bytes of the 302M input (not of the decoded
    /// PCM) in step with its packets, and returns the number passed over:
    /// headers are read whole (each tells where the next one stands) and
    /// audio goes in whole frame groups, so that fewer bytes than asked may
    /// be passed over and decoding goes on at the start of a frame group.
    /// Frames passed over still give their channel status while a block is
    /// incomplete. A skip before the first read passes over input from its
    /// start (the first packet's header still fixes the format); nothing is
    /// passed over once the stream is found unusable. Throws as read() does.
    unsigned long long skip(unsigned long long size) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace S302M
} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
