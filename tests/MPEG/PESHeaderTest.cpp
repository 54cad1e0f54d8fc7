/*
 * Feeds hand-written PES headers to readHeader and checks how many bytes it consumes, which PTS it
 * takes and how it fails. Tables of rows cover MPEG-2 and MPEG-1 headers, with and without the
 * packet in front that gives their length. The same bytes are offered whole and in small pieces,
 * since both ways of parsing must agree. Headers that contradict a length give InvalidFormat,
 * while fields cut off by the end of the source give NotEnoughData.
 */
#include "PESTestBytes.h"

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/MPEG/PESHeader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Kavrel;
using namespace PESTest;
using Essence::MPEG::header_PACKET;

namespace
{

// Follows each good header in the source, so a header read one byte too far or too short shows up
// in what is left.
Bytes const AFTER = hex("aa bb");

// Builds the six bytes before a PES header: start code, stream id e0 and the length with its high
// byte first, so 258 becomes 01 02. The length must fit 16 bits, as higher bits are cut off, and
// header_PACKET must not be larger than the six bytes copied.
header_PACKET packetOfLength(unsigned int length)
{
    header_PACKET p;
    std::memcpy(&p, Bytes{0, 0, 1, 0xe0, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)}.data(),
                sizeof p);
    return p;
}

} // namespace

TEST(PESHeader, ConsumesTheHeaderAndTakesThePTS)
{
    struct Row
    {
        char const* name;
        Bytes header;
        unsigned long long consumed;
        unsigned long long pts;
    };
    // Given to readHeader as the initial pts. It must come back unchanged when the header yields
    // no time stamp, so a result of 0 would be an error too.
    unsigned long long const UNTOUCHED = 12345;
    // The consumed count includes the fixed bytes. In the first row 3 bytes and 5 of header data
    // make 8; in the MPEG-1 row with stuffing, 2 stuffing bytes, 2 of the buffer field and 5 of
    // the PTS make 9.
    Row const rows[] = {
        {"MPEG-2, PTS only, header data 5", hex("80 80 05") + PTS_900000, 8, PTS_900000_VALUE},
        {"MPEG-2, PTS and DTS, header data 10", hex("80 c0 0a") + PTS_900000_WITH_DTS + DTS, 13, PTS_900000_VALUE},
        {"MPEG-2, PTS and more header data", hex("81 80 08") + PTS_900000 + hex("ff ff ff"), 11, PTS_900000_VALUE},
        {"MPEG-2, the largest PTS", hex("80 80 05") + PTS_MAX, 8, (1ULL << 33) - 1},
        {"MPEG-2, no time stamps", hex("80 00 03 ff ff ff"), 6, UNTOUCHED},
        {"MPEG-2, flags announce a PTS the data do not hold", hex("80 80 05 01 02 03 04 05"), 8, UNTOUCHED},
        {"MPEG-1, two stuffing bytes, STD buffer field, PTS", hex("ff ff 40 00") + PTS_900000, 9, PTS_900000_VALUE},
        {"MPEG-1, PTS and DTS", PTS_900000_WITH_DTS + DTS, 10, PTS_900000_VALUE},
        {"MPEG-1, no time stamps", hex("0f"), 1, UNTOUCHED},
    };
    // Whole, the header is parsed from memory; in pieces, field by field.
    for (Row const& row : rows)
        for (int variant = 0; variant < 4; ++variant)
        {
            // Bit 0 of variant decides whether the packet is passed and bit 1 whether the source
            // is cut up, so the four rounds cover each combination.
            bool const withPacket = (variant & 1) != 0;
            std::vector<size_t> const pieces = (variant & 2) != 0 ? std::vector<size_t>{1, 2} : std::vector<size_t>();
            DataIO::SliceReader reader(AVIFixtures::sourceOf(row.header + AFTER, pieces));
            // The packet length counts what follows it: the header and the two bytes of AFTER.
            header_PACKET const packet = packetOfLength(static_cast<unsigned int>(row.header.size() + 2));
            unsigned long long pts = UNTOUCHED;
            EXPECT_EQ(Essence::MPEG::readHeader(reader, withPacket ? &packet : nullptr, pts), row.consumed) << row.name;
            EXPECT_EQ(pts, row.pts) << row.name;
            DataIO::Chain rest;
            reader.read(100, rest);
            EXPECT_EQ(SliceReadersTest::bytesOf(rest), AFTER) << row.name;
        }
}

TEST(PESHeader, StuffingThatRunsIntoTheEndOfTheSourceEndsTheHeader)
{
    // The first header is nothing but stuffing; the second breaks off after one byte of the
    // two-byte buffer field. Both count as consumed, without an exception.
    for (Bytes const& header : {hex("ff ff"), hex("ff 40")})
    {
        DataIO::SliceReader reader(AVIFixtures::sourceOf(header));
        unsigned long long pts = 0;
        EXPECT_EQ(Essence::MPEG::readHeader(reader, nullptr, pts), 2u);
    }
}

TEST(PESHeader, HeadersThatDoNotFitTheirPacketAreInvalidFormat)
{
    struct Row
    {
        char const* name;
        Bytes header;
        int packetLength; // -1: no packet given
        char const* message;
    };
    // Each message starts with the condition that failed. In the first row 3 bytes plus 0x20 of
    // header data make 35, more than the 10 of the packet. With header data 3, the 5 bytes of a
    // PTS do not fit.
    Row const rows[] = {
        {"header data longer than the packet", hex("80 00 20") + Bytes(40, 0xff), 10,
         "counter + PES_header_data_length <= PES_packet_length: PES header longer than its packet"},
        {"header data longer than the packet, PTS", hex("80 80 05") + PTS_900000, 7,
         "counter + PES_header_data_length <= PES_packet_length: PES header longer than its packet"},
        {"flags bytes beyond the packet", hex("80 80 05") + PTS_900000, 2,
         "counter + 2 <= PES_packet_length: PES header longer than its packet"},
        {"PTS announced, header data 0", hex("80 80 00") + PTS_900000, 20,
         "u <= PES_header_data_length: PES time stamps longer than the PES header"},
        {"PTS announced, header data 3", hex("80 80 03") + PTS_900000, 20,
         "u <= PES_header_data_length: PES time stamps longer than the PES header"},
        {"PTS and DTS announced, header data 5", hex("80 c0 05") + PTS_900000_WITH_DTS + DTS, 20,
         "u <= PES_header_data_length: PES time stamps longer than the PES header"},
        {"stuffing longer than the packet", Bytes(8, 0xff), 4,
         "counter < PES_packet_length: PES header stuffing longer than its packet"},
        {"STD buffer field beyond the packet", hex("ff 40 00") + PTS_900000, 2,
         "counter < PES_packet_length: PES header stuffing longer than its packet"},
        {"MPEG-1 PTS beyond the packet", hex("ff") + PTS_900000, 4,
         "counter <= PES_packet_length: PES header longer than its packet"},
        // Without a packet length the header is held to the largest there is.
        {"stuffing without end", Bytes(1000, 0xff), -1,
         "counter < PES_packet_length: PES header stuffing longer than its packet"},
        {"stuffing without end, length not given", Bytes(1000, 0xff), 0,
         "counter < PES_packet_length: PES header stuffing longer than its packet"},
    };
    for (Row const& row : rows)
        for (std::vector<size_t> const& pieces : {std::vector<size_t>(), std::vector<size_t>{1, 1, 2}})
        {
            SCOPED_TRACE(row.name);
            DataIO::SliceReader reader(AVIFixtures::sourceOf(row.header, pieces));
            // For -1 the packet is built with length 0 but not passed on, so a missing packet and
            // a packet of length 0 are tested separately.
            header_PACKET const packet = packetOfLength(row.packetLength < 0 ? 0 : row.packetLength);
            unsigned long long pts = 0;
            BYTE_FIXTURES_EXPECT_THROW(
                Essence::MPEG::readHeader(reader, row.packetLength < 0 ? nullptr : &packet, pts),
                Exceptions::InvalidFormat, row.message, {});
        }
}

TEST(PESHeader, TheLargestHeaderOfAPacketOfUnknownLengthIsRead)
{
    // The length byte can announce at most 255 bytes, here 5 of PTS and 250 of filling. With the 3
    // fixed bytes that gives 258.
    Bytes const header = hex("80 80 ff") + PTS_900000 + Bytes(250, 0xff);
    DataIO::SliceReader reader(AVIFixtures::sourceOf(header + AFTER));
    header_PACKET const packet = packetOfLength(0);
    unsigned long long pts = 0;
    EXPECT_EQ(Essence::MPEG::readHeader(reader, &packet, pts), 258u);
    EXPECT_EQ(pts, PTS_900000_VALUE);
}

TEST(PESHeader, AFieldCutShortIsNotEnoughData)
{
    // The first header ends before its length byte, the second after two of the five bytes it
    // announces.
    for (Bytes const& header : {hex("80 80"), hex("80 80 05 21 00")})
    {
        DataIO::SliceReader reader(AVIFixtures::sourceOf(header));
        unsigned long long pts = 0;
        EXPECT_THROW(Essence::MPEG::readHeader(reader, nullptr, pts), Exceptions::NotEnoughData);
    }
}
