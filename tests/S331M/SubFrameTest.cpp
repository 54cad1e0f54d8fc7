// Coding of one AES3 sub-frame of a sound element, checked against bytes
// worked out by hand from the bit layout.

#include <Kavrel/Essence/AES3/S331M.h>

#include "S331MTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kavrel::Essence::AES3;
using S331MTest::Bytes;

namespace
{

// Exercises the conversion between a 24-bit sample with its flags and the four-byte little-endian
// word that carries it, and the four-byte header before the words. In the word the channel takes
// bits 0 to 2, F bit 3, the sample bits 4 to 27, then V, U, C and the parity bit P. The encoding
// cases compare whole words, the decoding tests read such words back, and a round trip ties both
// directions together.
struct EncodeCase
{
    unsigned int sample;
    unsigned char channel;
    bool f, c, u, v;
    Bytes expected;
};

class Encode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(Encode, WritesEveryBitOfTheWord)
{
    EncodeCase const& e = GetParam();
    unsigned char out[6];
    // The word goes in the middle of a filled buffer: the outer bytes must stay 0xA5, and bits
    // that encodeSample() left unwritten would show up in the result.
    std::memset(out, 0xA5, sizeof out);
    unsigned char* end = S331M::encodeSample(out + 1, e.sample, e.channel, e.f, e.c, e.u, e.v);
    EXPECT_EQ(end, out + 5);
    EXPECT_EQ(Bytes(out + 1, out + 5), e.expected);
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[5], 0xA5);
}

// For 0x000003 with C set, three ones are counted, so P is set and the last byte is 0xC0. The case
// 0x80000000 shows that bits above the 24 are dropped.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, Encode,
    ::testing::Values(EncodeCase{0, 0, false, false, false, false, {0x00, 0x00, 0x00, 0x00}},
                      EncodeCase{0x800000, 1, false, false, false, false, {0x01, 0x00, 0x00, 0x88}},
                      EncodeCase{0x80000000u, 5, false, false, false, true, {0x05, 0x00, 0x00, 0x90}},
                      EncodeCase{0x5A1C3E, 7, true, true, true, true, {0xEF, 0xC3, 0xA1, 0xF5}},
                      // Channel 9 keeps its low 3 bits; F is outside the parity.
                      EncodeCase{0x000001, 9, true, false, false, false, {0x19, 0x00, 0x00, 0x80}},
                      EncodeCase{0x000003, 0, false, true, false, false, {0x30, 0x00, 0x00, 0xC0}}));

// With the last argument false, a word whose V bit is set decodes to the invalid value, bytes 00
// 00 80, instead of its sample; with true the sample itself comes out.
TEST(Decode, ValidityHonouredOrIgnored)
{
    unsigned char const silent[4] = {0x05, 0x00, 0x00, 0x90};
    unsigned char out[3];
    EXPECT_EQ(S331M::decodeSample(out, silent, false), silent + 4);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x00, 0x00, 0x80}));
    S331M::decodeSample(out, silent, true);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x00, 0x00, 0x00}));

    unsigned char const full[4] = {0xEF, 0xC3, 0xA1, 0xF5};
    S331M::decodeSample(out, full, true);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x3E, 0x1C, 0x5A}));
    S331M::decodeSample(out, full, false);
    EXPECT_EQ(Bytes(out, out + 3), Bytes(S331M::INVALID_SAMPLE_VALUE, S331M::INVALID_SAMPLE_VALUE + 3));
}

TEST(Decode, RoundTripsEverySampleBitAndKeepsParityEven)
{
    unsigned char word[4];
    unsigned char out[3];
    for (unsigned int bit = 0; bit < 24; ++bit)
    {
        for (unsigned int flags = 0; flags < 16; ++flags)
        {
            // Bits 0, 8 and 16 are always set, so the sample has three ones when bit is one of
            // these and four otherwise. P is thus tested for both parities.
            unsigned int const sample = (1u << bit) | 0x10101u;
            S331M::encodeSample(word, sample, static_cast<unsigned char>(bit & 7), flags & 1, flags & 2,
                                flags & 4, flags & 8);
            unsigned int const w = word[0] | (word[1] << 8) | (word[2] << 16) | (unsigned(word[3]) << 24);
            // The mask leaves out the channel and F, which the parity does not cover.
            EXPECT_EQ(__builtin_popcount(w & 0xFFFFFFF0u) % 2, 0);
            S331M::decodeSample(out, word, true);
            EXPECT_EQ(S331MTest::le24(out), sample & 0xFFFFFF);
        }
    }
}

// Byte 0 holds the validity mark in bit 7 and the sequence number in its low bits; the count is
// little-endian, 0x0641 = 1601. The element size is 4 + 32 x 1920 = 61444. write() keeps the low
// three bits of the sequence number, so 9 becomes 1.
TEST(Header, FieldsAndElementSize)
{
    S331M::Header h{{0x83, 0x41, 0x06, 0x0F}};
    EXPECT_TRUE(h.subFrameBitsValid());
    EXPECT_EQ(h.sequenceNumber(), 3);
    EXPECT_EQ(h.sampleCount(), 1601);
    EXPECT_EQ(h.channelValidFlags(), 0x0F);
    EXPECT_EQ(S331M::Header::elementSize(1920), 61444u);
    unsigned char out[4];
    S331M::Header::write(out, 9, 1602, 0x03);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x81, 0x42, 0x06, 0x03}));
}

} // namespace
