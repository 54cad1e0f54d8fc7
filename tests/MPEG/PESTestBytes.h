#ifndef KAVREL_TESTS_MPEG_PESTESTBYTES_H
#define KAVREL_TESTS_MPEG_PESTESTBYTES_H

// PES packets and program streams written by hand.

#include "AVIFixtures.h"
#include "ByteFixtures.h"

#include <string>

namespace PESTest
{

using AVIFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;

/// PTS 900000 (10 s at 90 kHz) coded behind the prefix 0010: 0x21 holds
/// PTS[32..30] = 0 and a marker, 0x0037 holds PTS[29..15] = 27 and a marker,
/// 0x7741 holds PTS[14..0] = 0x3BA0 and a marker.
Bytes const PTS_900000 = hex("21 00 37 77 41");
unsigned long long const PTS_900000_VALUE = 900000;
/// The largest PTS, 2^33 - 1, behind the prefix 0010.
Bytes const PTS_MAX = hex("2f ff ff ff ff");
/// PTS 900000 behind the prefix 0011 (a DTS follows).
Bytes const PTS_900000_WITH_DTS = hex("31 00 37 77 41");
/// A DTS of 900000 - 3600, behind the prefix 0001.
Bytes const DTS = hex("11 00 37 56 a1");

/// An MPEG-2 pack header without stuffing.
inline Bytes packHeader()
{
    return hex("00 00 01 ba 44 00 04 00 04 01 01 89 c3 f8");
}

/// A PES packet: start code, PES_packet_length (or the given one), header,
/// payload.
inline Bytes packet(unsigned char streamId, Bytes const& header, Bytes const& payload, int length = -1)
{
    unsigned int const l = length >= 0 ? static_cast<unsigned int>(length)
                                       : static_cast<unsigned int>(header.size() + payload.size());
    return Bytes{0, 0, 1, streamId, static_cast<unsigned char>(l >> 8), static_cast<unsigned char>(l)} + header +
           payload;
}

/// An MPEG-2 PES header with a PTS of 900000.
inline Bytes headerWithPTS()
{
    return hex("80 80 05") + PTS_900000;
}

/// An MPEG-2 PES header without time stamps.
inline Bytes headerWithoutPTS()
{
    return hex("80 00 00");
}

/// size bytes counting from first, never forming 00 00 01.
inline Bytes payloadOf(size_t size, unsigned char first = 0x10)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(first + i % 200 + 2);
    return b;
}

} // namespace PESTest

#endif
