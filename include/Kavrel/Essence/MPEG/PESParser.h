#ifndef KAVREL_ESSENCE_MPEG_PESPARSER_H
#define KAVREL_ESSENCE_MPEG_PESPARSER_H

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
namespace MPEG
{

/// Turns a stream of MPEG-1 or MPEG-2 PES packets (a program stream, or PES
/// packets cut from a transport stream) into the payload of one elementary
/// stream: it locks onto the first PES stream identifier it finds, follows
/// only the packets with that identifier, strips their headers and keeps the
/// presentation time stamp of the packet loaded last. The payload comes out
/// as slices that share the source's blocks, so the parser chains in front
/// of a wrapper like any slice source.
///
/// The source is shared with the caller. A packet whose length is not given
/// (PES_packet_length 0) runs to the next start code of the followed stream;
/// its payload is handed out piece by piece as the search goes on, never
/// gathered whole. Likewise bytes passed over and not kept are dropped as a
/// search goes on, so memory stays bounded whatever maximumToSkip. Nothing is read before the first call of an operation,
/// which finds the stream (and may throw, const operations included).
///
/// Errors: Exceptions::InvalidFormat when the source holds no PES start code,
/// when more than maximumToSkip bytes precede the first one, when a packet of
/// unknown length finds no end within 0x1000000000 bytes and for a header
/// that does not fit its packet (see
/// readHeader); Exceptions::NotEnoughData for a packet start or header field
/// cut short by the end of the source. Later packets not found within
/// maximumToSkip bytes raise nothing: the bytes searched are dropped and the
/// search goes on at the next call.
///
/// One thread at a time.
class KAVREL_API PESParser : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// keepSkippedData: hand out, before each followed packet of known
    /// length, the bytes passed over in front of it (other streams' packets,
    /// pack headers). Reads nothing.
    PESParser(Templates::SharedPtr<DataIO::SliceSource> source, unsigned long long maximumToSkip,
              bool keepSkippedData);
    ~PESParser() override;
    PESParser(PESParser const&) = delete;
    PESParser& operator=(PESParser const&) = delete;

    /// The next slice of payload, whole whatever its size (size is not
    /// consulted); an empty slice when nothing can be delivered now (no
    /// packet found yet, a packet without payload); null at the end.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Payload bytes handed out or skipped.
    unsigned long long absoluteOffset() const override;
    /// No payload pending and the source at its end.
    bool endOfStream() const override;
    /// Passes over up to size bytes of payload; returns the number passed
    /// over (fewer at the end, or when the source has nothing now).
    unsigned long long skip(unsigned long long size) override;
    /// The presentation time stamp of the packet loaded last, as coded (33
    /// bits); 0 when that packet carried none.
    unsigned long long pts() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MPEG
} // namespace Essence
} // namespace Kavrel

#endif
