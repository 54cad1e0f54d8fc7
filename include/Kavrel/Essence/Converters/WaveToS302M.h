#ifndef KAVREL_ESSENCE_CONVERTERS_WAVETOS302M_H
#define KAVREL_ESSENCE_CONVERTERS_WAVETOS302M_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Export.h>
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

/// Turns a RIFF/WAVE stream of 16-bit or 24-bit linear PCM (format tag 1, or
/// the extensible tag 0xFFFE) with 2, 4, 6 or 8 channels at 48 kHz into a
/// stream of SMPTE 302M AES3 packets, one packet per read. The packets carry
/// channel identification 0 and no channel status (every V, U, C and F bit
/// is 0). Only the payload of the first 'data' chunk is converted, and only
/// whole sample frames of it. It shares ownership of the Wave stream and
/// reads nothing before the first preload(), read() or skip().
class KAVREL_API WaveToS302M : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit WaveToS302M(Templates::SharedPtr<DataIO::SliceSource> wave);
    ~WaveToS302M() override;
    WaveToS302M(WaveToS302M const&) = delete;
    WaveToS302M& operator=(WaveToS302M const&) = delete;

    /// Reads the Wave headers up to the first byte of the 'data' payload,
    /// once; later calls give the first call's outcome (false when it
    /// threw). False when the stream is not RIFF/WAVE, has no 'fmt ' chunk of
    /// tag 1 or 0xFFFE before 'data', or no 'data' chunk. A format chunk too
    /// short for its tag throws Exceptions::InvalidFormat; so do a channel
    /// count other than 2, 4, 6 or 8, a sampling rate other than 48 kHz, and
    /// a block alignment that does not match the channels and sample width.
    bool preload();
    /// The next packet: its 4-byte header and as many frame groups as fit in
    /// size bytes counted with the header left out (at least one, at most a
    /// 16-bit audio packet size), so it may be up to 4 bytes longer than size.
    /// Empty when no whole sample frame of the data chunk is left.
    /// Exceptions::InvalidFormat when preload() is false; 20-bit samples throw
    /// Exceptions::NotImplemented and other widths Exceptions::InvalidFormat.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Bytes of 302M packets delivered so far.
    unsigned long long absoluteOffset() const override;
    /// True when the Wave stream is exhausted, its chunk walk has ended, or
    /// no whole sample frame of the data chunk is left.
    bool endOfStream() const override;
    /// Passes over up to size bytes of the Wave payload (not of the packets);
    /// returns the number passed over.
    unsigned long long skip(unsigned long long size) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
