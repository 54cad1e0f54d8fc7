#ifndef KAVREL_ESSENCE_MPEG_PESHEADER_H
#define KAVREL_ESSENCE_MPEG_PESHEADER_H

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Essence
{
namespace MPEG
{

/// The first 6 bytes of an MPEG PES packet, as they stand in the stream.
struct header_PACKET
{
    /// 0x00 0x00 0x01.
    unsigned char packet_start_code_prefix[3];
    unsigned char stream_id;
    /// Big-endian: the bytes that follow this field; 0 = not given.
    unsigned char PES_packet_length[2];

    unsigned int packetLength() const
    {
        return static_cast<unsigned int>(PES_packet_length[0]) << 8 | PES_packet_length[1];
    }
};

static_assert(sizeof(header_PACKET) == 6, "header_PACKET is the 6 bytes of a PES packet start");

/// Reads the PES header (MPEG-1: stuffing, STD buffer field, time stamps;
/// MPEG-2: flags, PES_header_data_length and the header data) with reader
/// standing just after PES_packet_length, and returns the number of bytes it
/// consumed. pts is set to the 33-bit presentation time stamp when the header
/// carries one and left alone otherwise; a decoding time stamp is passed
/// over.
///
/// The header is held to its packet: to packet's PES_packet_length when
/// packet is given and that length is not 0, else to 258 bytes, the largest
/// PES header (two flag bytes, PES_header_data_length and 255 bytes of header
/// data). Stuffing or a PES_header_data_length that runs
/// past that bound, and time stamps longer than PES_header_data_length, are
/// Exceptions::InvalidFormat. A short read of a fixed field is
/// Exceptions::NotEnoughData; the end of the source after MPEG-1 stuffing
/// ends the header quietly.
KAVREL_API unsigned long long readHeader(DataIO::SliceReader& reader, header_PACKET const* packet,
                                         unsigned long long& pts);

} // namespace MPEG
} // namespace Essence
} // namespace Kavrel

#endif
