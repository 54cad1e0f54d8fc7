/*
 * Checks the four-byte S302M packet header in both directions: bytes to field values through the
 * getters, and field values to bytes through the setters and serialize. Many checks compare the
 * whole serialized header through bytesOf, so that a setter that disturbs a neighbouring field is
 * caught. From the top bit down, the header holds 16 bits of packet size, 2 of channel code, 8 of
 * identification, 2 of sample width code and 4 of alignment.
 */
#include <Kavrel/Essence/AES3/S302M/Header.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <ByteFixtures.h>

#include <gtest/gtest.h>

using Kavrel::Essence::AES3::S302M::Header;
using ByteFixtures::Bytes;
using ByteFixtures::hex;

namespace
{

Bytes bytesOf(Header const& header)
{
    // Filled with a non-zero byte so that a byte which serialize left unwritten cannot pass for a
    // zero.
    Bytes out(Header::size(), 0xEE);
    header.serialize(out.data());
    return out;
}

} // namespace

TEST(S302MHeader, DefaultIsFourZeroBytes)
{
    Header header;
    EXPECT_EQ(Header::size(), 4u);
    EXPECT_EQ(bytesOf(header), Bytes(4, 0));
    EXPECT_EQ(header.audioPacketSize(), 0);
    EXPECT_EQ(header.numberOfChannels(), 2);
    EXPECT_EQ(header.channelIdentification(), 0);
    EXPECT_EQ(header.bitsPerSample(), 16);
}

TEST(S302MHeader, ReadsItsFields)
{
    struct Case
    {
        char const* bytes;
        unsigned short size;
        unsigned char channels;
        unsigned char identification;
        unsigned char bits;
    };
    // In the first case C1 E0 is 11 00000111 10 0000 in binary: channel code 3 for 8 channels,
    // identification 7, width code 2 for 24 bits. The channel count is 2 * (code + 1) and the
    // width 16 + 4 * code.
    Case const cases[] = {
        {"05 A0 C1 E0", 1440, 8, 7, 24}, {"02 CA 00 20", 714, 2, 0, 24}, {"14 00 00 00", 5120, 2, 0, 16},
        {"70 00 C0 20", 28672, 8, 0, 24}, {"FF FF 40 10", 65535, 4, 0, 20}, {"00 01 BF CF", 1, 6, 0xFF, 16},
        {"12 34 80 4F", 0x1234, 6, 1, 16},
    };
    for (Case const& c : cases)
    {
        Bytes const bytes = hex(c.bytes);
        Header header(bytes.data());
        EXPECT_EQ(header.audioPacketSize(), c.size) << c.bytes;
        EXPECT_EQ(header.numberOfChannels(), c.channels) << c.bytes;
        EXPECT_EQ(header.channelIdentification(), c.identification) << c.bytes;
        EXPECT_EQ(header.bitsPerSample(), c.bits) << c.bytes;
        EXPECT_EQ(bytesOf(header), bytes) << c.bytes; // kept in wire order, alignment bits too
    }
}

TEST(S302MHeader, SettersWriteTheWireLayout)
{
    Header header;
    header.audioPacketSize(1440);
    header.numberOfChannels(2);
    header.channelIdentification(0);
    header.bitsPerSample(24);
    EXPECT_EQ(bytesOf(header), hex("05 A0 00 20"));

    header.numberOfChannels(8);
    header.channelIdentification(7);
    EXPECT_EQ(bytesOf(header), hex("05 A0 C1 E0"));
    // From 8 channels to 4 the code goes from 3 to 1, so the setter must clear the old bits first:
    // C1 becomes 41, where a plain OR would leave C1.
    header.numberOfChannels(4);
    header.bitsPerSample(20);
    EXPECT_EQ(bytesOf(header), hex("05 A0 41 D0"));
    header.numberOfChannels(6);
    header.bitsPerSample(16);
    header.audioPacketSize(0xFFFF);
    EXPECT_EQ(bytesOf(header), hex("FF FF 81 C0"));
}

TEST(S302MHeader, IdentificationTouchesOnlyItsBits)
{
    Header header;
    header.channelIdentification(255);
    EXPECT_EQ(bytesOf(header), hex("00 00 3F C0"));

    // Starting from all ones shows that clearing the field spares the channel, width and alignment
    // bits around it.
    Bytes const ones = hex("FF FF FF FF");
    Header full(ones.data());
    full.channelIdentification(0);
    EXPECT_EQ(bytesOf(full), hex("FF FF C0 3F"));
}

TEST(S302MHeader, UncodableValuesChangeNothing)
{
    Bytes const bytes = hex("05 A0 C1 E0");
    Header header(bytes.data());
    // The header starts with non-zero channel and width codes, so a setter that stored 0 for a
    // value it cannot code would show.
    for (unsigned char channels : {0, 1, 3, 5, 7, 9, 10, 16, 255})
        header.numberOfChannels(channels);
    for (unsigned char bits : {0, 8, 15, 17, 18, 28, 32, 255})
        header.bitsPerSample(bits);
    EXPECT_EQ(bytesOf(header), bytes);
}

TEST(S302MHeader, BitsPerSampleCodeThreeIsInvalid)
{
    Bytes const bytes = hex("00 10 00 30");
    Header header(bytes.data());
    // The constructor accepts the bad code and only this getter throws. The other fields stay
    // readable.
    BYTE_FIXTURES_EXPECT_THROW(header.bitsPerSample(), Kavrel::Exceptions::InvalidFormat,
                               "AES3 S302M stream contains an invalid number of bits per sample", {});
    EXPECT_EQ(header.audioPacketSize(), 16);
    EXPECT_EQ(header.numberOfChannels(), 2);
    EXPECT_EQ(header.channelIdentification(), 0);
}

TEST(S302MHeader, CopiesAreIndependent)
{
    Bytes const bytes = hex("05 A0 C1 E0");
    Header a(bytes.data());
    Header b(a);
    b.audioPacketSize(4);
    EXPECT_EQ(a.audioPacketSize(), 1440);
    Header c;
    c = a;
    EXPECT_EQ(bytesOf(c), bytes);
    a.bitsPerSample(16);
    EXPECT_EQ(c.bitsPerSample(), 24);
}
