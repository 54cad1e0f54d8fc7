/*
 * These tests fix the bit layout of the 24-byte AES3 channel status block and the behaviour of the
 * loader and dumper that move it bit by bit. Most cases build a block from chosen bytes, call
 * getters or setters, and compare the raw bytes, so a change in a neighbouring bit shows up as
 * well. Some fields depend on others: the word length is coded against the maximum chosen by the
 * auxiliary bits, and the sampling rate is spread over bytes 0 and 4. The loader writes straight
 * into the block it was given and waits for a framing bit before it records pushed bits. The
 * dumper reads a block in the same bit order, which lets one case feed its output back through a
 * loader.
 */
#include <Kavrel/Essence/AES3/ChannelStatus.h>
#include <Kavrel/Essence/AES3/ChannelStatusDumper.h>
#include <Kavrel/Essence/AES3/ChannelStatusLoader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <ByteFixtures.h>
#include <S302MFixtures.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Kavrel::Essence::AES3::ChannelStatus;
using Kavrel::Essence::AES3::ChannelStatusDataFormat;
using Kavrel::Essence::AES3::ChannelStatusDumper;
using Kavrel::Essence::AES3::ChannelStatusLoader;
using Kavrel::Templates::Rational;
using ByteFixtures::Bytes;

namespace
{

// Returns a copy, so a block taken before a later setter call does not change with it. The 24 is
// repeated from the block size that the first test checks.
Bytes blockOf(ChannelStatus const& status)
{
    return Bytes(status.rawBuffer(), status.rawBuffer() + 24);
}

// The block starts zeroed and at most 24 bytes are copied, so shorter input leaves the tail at
// zero and longer input is cut off.
ChannelStatusDataFormat formatOf(Bytes const& bytes)
{
    ChannelStatusDataFormat block = {};
    std::memcpy(block.bytes, bytes.data(), std::min<size_t>(bytes.size(), 24));
    return block;
}

// The block with only the given bytes set (index, value pairs).
Bytes block(std::vector<std::pair<int, unsigned char>> const& set)
{
    // Indexes must lie in 0 to 23, since the vector's operator[] does not check them. When an
    // index appears twice, the later pair wins.
    Bytes b(24, 0);
    for (auto const& p : set)
        b[p.first] = p.second;
    return b;
}

} // namespace

TEST(ChannelStatus, BlockIsTwentyFourBytes)
{
    // The helpers above copy 24 bytes to and from raw memory, so padding in the struct would break
    // the comparisons that follow.
    EXPECT_EQ(sizeof(ChannelStatusDataFormat), 24u);
    ChannelStatus status;
    EXPECT_EQ(status.serializedSize(), 24u);
}

TEST(ChannelStatus, NewBlockReadsItsDefaults)
{
    ChannelStatus status;
    // The getters below give the meaning of zero codes, and some of those are not zero: word
    // length 20 and a rate of 48000 are what an untouched block reads as.
    EXPECT_EQ(blockOf(status), Bytes(24, 0));
    EXPECT_FALSE(status.professionalUse());
    // The stored bit is inverted against the method name: a clear bit 1 means linear PCM, a set
    // bit means something else.
    EXPECT_TRUE(status.linearPCM());
    EXPECT_EQ(status.audioSignalEmphasis(), 0);
    EXPECT_FALSE(status.lockIndication());
    EXPECT_EQ(status.channelMode(), 0);
    EXPECT_EQ(status.userBitsManagement(), 0);
    EXPECT_EQ(status.useOfAuxiliarySampleBits(), 0);
    EXPECT_EQ(status.sourceWordLength(), 20);
    // Tells a stored word length code from the default. The getter above returns 20 here although
    // the code bits are zero, so the length alone does not show whether it was loaded.
    EXPECT_FALSE(status.isSourceWordLenghtLoaded());
    EXPECT_EQ(status.samplingFrequency(), Rational<int>(48000));
    EXPECT_EQ(status.crc(), 0);
}

TEST(ChannelStatus, EachSetterWritesOnlyItsOwnBits)
{
    struct Case
    {
        char const* name;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*apply)(ChannelStatus&);
        Bytes expected; // on a block of zeros
    };
    // Values are shifted to their field after the excess bits are masked off. Emphasis 7 sits in
    // bits 2 to 4 and gives 7 << 2 = 0x1C; emphasis 9 keeps its low three bits, 1, and gives 0x04.
    // Channel mode 0x13 keeps its low four bits, 3, so nothing spills into the user bits field in
    // the upper half of byte 1.
    Case const cases[] = {
        {"professional", [](ChannelStatus& s) { s.professionalUse(true); }, block({{0, 0x01}})},
        {"not linear PCM", [](ChannelStatus& s) { s.linearPCM(false); }, block({{0, 0x02}})},
        {"emphasis 7", [](ChannelStatus& s) { s.audioSignalEmphasis(ChannelStatus::AudioSignalEmphasis(7)); },
         block({{0, 0x1C}})},
        {"emphasis masked", [](ChannelStatus& s) { s.audioSignalEmphasis(ChannelStatus::AudioSignalEmphasis(9)); },
         block({{0, 0x04}})},
        {"lock", [](ChannelStatus& s) { s.lockIndication(true); }, block({{0, 0x20}})},
        {"channel mode 15", [](ChannelStatus& s) { s.channelMode(ChannelStatus::ChannelMode(15)); },
         block({{1, 0x0F}})},
        {"channel mode masked", [](ChannelStatus& s) { s.channelMode(ChannelStatus::ChannelMode(0x13)); },
         block({{1, 0x03}})},
        {"user bits 15", [](ChannelStatus& s) { s.userBitsManagement(ChannelStatus::UserBitsManagement(15)); },
         block({{1, 0xF0}})},
        {"auxiliary 7", [](ChannelStatus& s) { s.useOfAuxiliarySampleBits(ChannelStatus::UseOfAuxiliarySampleBits(7)); },
         block({{2, 0x07}})},
        {"crc", [](ChannelStatus& s) { s.crc(0xA5); }, block({{23, 0xA5}})},
    };
    for (Case const& c : cases)
    {
        // A fresh zeroed block per row, so bits set by one setter cannot hide what the next one
        // does.
        ChannelStatus status;
        c.apply(status);
        EXPECT_EQ(ByteFixtures::toHex(blockOf(status)), ByteFixtures::toHex(c.expected)) << c.name;
    }
    // Clearing on a block of ones clears only the field.
    ChannelStatus ones(formatOf(Bytes(24, 0xFF)));
    // Starting from ones shows the opposite error to the table above: a setter that can only OR
    // bits in would pass there and fail here.
    ones.professionalUse(false);
    ones.linearPCM(true);
    ones.lockIndication(false);
    ones.channelMode(ChannelStatus::CHANNELMODE_NOT_INDICATED);
    Bytes expected(24, 0xFF);
    // Bits 0, 1 and 5 are cleared: 0xFF without 0x01, 0x02 and 0x20 is 0xDC. In byte 1 the channel
    // mode clears the low half and leaves the user bits at 0xF0.
    expected[0] = 0xDC;
    expected[1] = 0xF0;
    EXPECT_EQ(blockOf(ones), expected);
    EXPECT_TRUE(ones.linearPCM());
}

TEST(ChannelStatus, GettersReadTheirFields)
{
    // Byte 0 is 0011 1011 in binary: bits 0 and 1 set, emphasis 110 = 6, lock bit set. Byte 1
    // splits into 5 in the low half and 10 in the high half. Byte 2 is 0x14, auxiliary code 4 with
    // word length code 2, which reads as 22 bits against a maximum of 24.
    ChannelStatus status(formatOf(block({{0, 0x3B}, {1, 0xA5}, {2, 0x14}, {23, 0x5E}})));
    EXPECT_TRUE(status.professionalUse());
    EXPECT_FALSE(status.linearPCM());
    EXPECT_EQ(status.audioSignalEmphasis(), 6);
    EXPECT_TRUE(status.lockIndication());
    EXPECT_EQ(status.channelMode(), 5);
    EXPECT_EQ(status.userBitsManagement(), 10);
    EXPECT_EQ(status.useOfAuxiliarySampleBits(), ChannelStatus::AUXILIARYBITS_MAXIMUM_24_AUDIO);
    EXPECT_EQ(status.sourceWordLength(), 22);
    EXPECT_TRUE(status.isSourceWordLenghtLoaded());
    EXPECT_EQ(status.crc(), 0x5E);
    // Zeroes the whole block, the check byte included, rather than putting back the bytes it was
    // constructed with.
    status.reset();
    EXPECT_EQ(blockOf(status), Bytes(24, 0));
}

TEST(ChannelStatus, AProfessionalBlockWrittenByHandReadsItsFields)
{
    // Byte 0: professional (bit 0), linear PCM (bit 1 clear), emphasis code 1
    // "none" (bits 2-4), lock bit clear, 48 kHz (bits 6-7 = 2). Byte 1: channel
    // mode 1 "two channels", no user bits management. Byte 2: auxiliary bits
    // code 4 (24-bit maximum), word length code 5 (24 bits). Byte 23: the
    // block's check byte, worked out by hand.
    Bytes const bytes = ByteFixtures::hex("85 01 2C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08");
    // Checks the literal itself first. If the check byte in the hex string and the helper
    // disagreed, the comparisons below would rest on a bad sample, so the test stops here.
    ASSERT_EQ(S302MFixtures::channelStatusCheckByte(bytes.data()), 0x08);
    ChannelStatus status(formatOf(bytes));
    EXPECT_TRUE(status.professionalUse());
    EXPECT_TRUE(status.linearPCM());
    EXPECT_EQ(status.audioSignalEmphasis(), 1);
    EXPECT_FALSE(status.lockIndication());
    EXPECT_EQ(status.samplingFrequencyFromByte0(), Rational<int>(48000));
    EXPECT_EQ(status.samplingFrequency(), Rational<int>(48000));
    EXPECT_EQ(status.channelMode(), 1);
    EXPECT_EQ(status.userBitsManagement(), 0);
    EXPECT_EQ(status.useOfAuxiliarySampleBits(), ChannelStatus::AUXILIARYBITS_MAXIMUM_24_AUDIO);
    EXPECT_EQ(status.sourceWordLength(), 24);
    EXPECT_EQ(status.crc(), 0x08);

    // The same block built through the setters, check byte stored as given.
    ChannelStatus built;
    built.professionalUse(true);
    built.audioSignalEmphasis(ChannelStatus::AudioSignalEmphasis(1));
    // 48000 is written as the explicit code 2 in bits 6 and 7, although code 0 would read as the
    // same rate. Together with bit 0 and emphasis code 1 that makes 0x80 | 0x04 | 0x01 = 0x85.
    built.samplingFrequency(Rational<int>(48000));
    built.channelMode(ChannelStatus::ChannelMode(1));
    // Must come before the word length. 24 bits can be coded once the maximum is 24; against the
    // default maximum of 20 the length setter would store code 0.
    built.useOfAuxiliarySampleBits(ChannelStatus::AUXILIARYBITS_MAXIMUM_24_AUDIO);
    built.sourceWordLength(24);
    built.crc(0x08);
    EXPECT_EQ(ByteFixtures::toHex(blockOf(built)), ByteFixtures::toHex(bytes));

    // The check byte is the caller's: a change of another field leaves it.
    built.lockIndication(true);
    // Setters do not recompute the check byte, so a caller that edits a field has to work out and
    // store a new one last.
    EXPECT_EQ(built.crc(), 0x08);
    EXPECT_NE(S302MFixtures::channelStatusCheckByte(built.rawBuffer()), 0x08);
}

// A length is stored as a distance from the maximum, not as a number of bits. Auxiliary codes 0
// and 2 choose 20 and code 4 chooses 24; codes 1, 6, 2, 4 and 5 then stand for the maximum less 4,
// 3, 2, 1 and 0. Codes 0, 3 and 7 read as the maximum itself. With the other auxiliary codes there
// is no maximum and the length reads as 0.
TEST(ChannelStatus, SourceWordLengthCodesAgainstTheChosenMaximum)
{
    struct Case
    {
        unsigned auxiliary;
        unsigned code; // byte 2 bits 3-5
        unsigned char length;
    };
    Case const cases[] = {
        {0, 1, 16}, {0, 6, 17}, {0, 2, 18}, {0, 4, 19}, {0, 5, 20}, {0, 0, 20}, {0, 3, 20}, {0, 7, 20},
        {2, 1, 16}, {2, 5, 20}, {4, 1, 20}, {4, 6, 21}, {4, 2, 22}, {4, 4, 23}, {4, 5, 24}, {4, 0, 24},
        {4, 3, 24}, {4, 7, 24}, {1, 5, 0},  {3, 1, 0},  {5, 2, 0},  {6, 1, 0},  {7, 4, 0},
    };
    for (Case const& c : cases)
    {
        // The shift binds tighter than the OR, so code 6 with auxiliary 4 gives 0x30 | 0x04 =
        // 0x34, which reads as 21.
        ChannelStatus status(formatOf(block({{2, static_cast<unsigned char>(c.code << 3 | c.auxiliary)}})));
        EXPECT_EQ(status.sourceWordLength(), c.length) << c.auxiliary << "/" << c.code;
    }
    // Writing: every length the maximum can code, and some it cannot.
    for (unsigned auxiliary : {0u, 2u, 4u})
    {
        // Holds for the three auxiliary values in this loop, where 4 chooses 24 and both 0 and 2
        // choose 20.
        unsigned const maximum = auxiliary == 4 ? 24 : 20;
        for (unsigned bits = 0; bits <= 30; ++bits)
        {
            // Code 3 is put in beforehand so that a length that cannot be coded has to clear the
            // field; leaving it alone would fail the check below. The two top bits are set to show
            // that the setter keeps them.
            ChannelStatus status(formatOf(block({{2, static_cast<unsigned char>(0xC0 | 3 << 3 | auxiliary)}})));
            status.sourceWordLength(static_cast<unsigned char>(bits));
            unsigned const code = status.rawBuffer()[2] >> 3 & 7;
            // 0xC7 masks out bits 3 to 5, the word length code, and so compares just the
            // neighbours that must survive.
            EXPECT_EQ(status.rawBuffer()[2] & 0xC7, 0xC0 | auxiliary);
            // The codable range is the maximum and the four lengths below it: 16 to 20, or 20 to
            // 24. Adding 4 on the left avoids an unsigned subtraction. For example 19 against 24
            // fails, as 23 < 24, and must end with code 0.
            if (bits + 4 >= maximum && bits <= maximum)
                EXPECT_EQ(status.sourceWordLength(), bits) << auxiliary << "/" << bits;
            else
                EXPECT_EQ(code, 0u) << auxiliary << "/" << bits;
        }
    }
}

TEST(ChannelStatus, WordLengthCodingFollowsTheAuxiliaryBits)
{
    ChannelStatus status;
    // Changing the maximum keeps the length, not the code. The new block reads as 20 bits, and 20
    // against a maximum of 24 is code 1, so byte 2 becomes 0x04 | 0x08 = 0x0C.
    status.useOfAuxiliarySampleBits(ChannelStatus::AUXILIARYBITS_MAXIMUM_24_AUDIO);
    EXPECT_EQ(status.rawBuffer()[2], 0x04 | 1 << 3);
    EXPECT_EQ(status.sourceWordLength(), 20);

    status.sourceWordLength(24);
    EXPECT_EQ(status.rawBuffer()[2] >> 3 & 7, 5);
    // 16 lies more than 4 below the maximum of 24, so the earlier code 5 is cleared instead of
    // being kept.
    status.sourceWordLength(16);
    EXPECT_EQ(status.rawBuffer()[2] >> 3 & 7, 0);
    EXPECT_FALSE(status.isSourceWordLenghtLoaded());

    // 24 bits cannot be coded against 20: the code is cleared.
    status.sourceWordLength(24);
    status.useOfAuxiliarySampleBits(ChannelStatus::AUXILIARYBITS_MAXIMUM_20_NOT_DEFINED);
    EXPECT_EQ(status.rawBuffer()[2], 0x00);

    // A code that chooses no maximum stores nothing.
    ChannelStatus other;
    // With auxiliary code 1 there is no maximum to count from, so the two length writes that
    // follow leave byte 2 as it was and the getter returns 0.
    other.useOfAuxiliarySampleBits(ChannelStatus::UseOfAuxiliarySampleBits(1));
    unsigned char const before = other.rawBuffer()[2];
    other.sourceWordLength(24);
    other.sourceWordLength(16);
    EXPECT_EQ(other.rawBuffer()[2], before);
    EXPECT_EQ(other.sourceWordLength(), 0);

    // From no maximum back to one: nothing was loaded, nothing is re-coded.
    other.useOfAuxiliarySampleBits(ChannelStatus::AUXILIARYBITS_MAXIMUM_24_AUDIO);
    // Compare with the start of this test: there the default length of 20 was carried over as code
    // 1, while here the length read as 0 before the change and the code stays 0.
    EXPECT_EQ(other.rawBuffer()[2], 0x04);
}

// Byte 0 holds a rate code in bits 6 and 7; byte 4 holds another in bits 3 to 6 and a scaling flag
// in bit 7. The combined getter takes its rate from byte 0 and multiplies it by 1000/1001 when the
// flag is set. The two getters for single fields ignore the flag.
TEST(ChannelStatus, SamplingFrequencyReadsBothFields)
{
    struct Case
    {
        unsigned char byte0;
        unsigned char byte4;
        Rational<int> fromByte0;
        Rational<int> fromByte4;
        Rational<int> rate;
    };
    // Also the fallback: code 0 in either field reads as 48000, and so do byte 4 codes 4 and 15 in
    // the table.
    Rational<int> const r48(48000);
    Case const cases[] = {
        {0x00, 0x00, r48, r48, r48},
        {0x40, 0x00, Rational<int>(44100), r48, Rational<int>(44100)},
        {0x80, 0x00, r48, r48, r48},
        {0xC0, 0x00, Rational<int>(32000), r48, Rational<int>(32000)},
        {0x00, 1 << 3, r48, Rational<int>(24000), r48},
        {0x00, 2 << 3, r48, Rational<int>(96000), r48},
        {0x00, 3 << 3, r48, Rational<int>(192000), r48},
        {0x00, 9 << 3, r48, Rational<int>(22050), r48},
        {0x00, 10 << 3, r48, Rational<int>(88200), r48},
        {0x00, 11 << 3, r48, Rational<int>(176400), r48},
        {0x00, 4 << 3, r48, r48, r48},
        {0x00, 15 << 3, r48, r48, r48},
        {0x80, 0x80, r48, r48, Rational<int>(48000000, 1001)},
        {0x40, 0x80 | 2 << 3, Rational<int>(44100), Rational<int>(96000), Rational<int>(44100000, 1001)},
    };
    for (Case const& c : cases)
    {
        // In the last row byte 0 says 44100 and byte 4 says 96000 with the flag set. The combined
        // rate is 44100 * 1000 / 1001, so the 96000 does not enter into it.
        ChannelStatus status(formatOf(block({{0, c.byte0}, {4, c.byte4}})));
        EXPECT_EQ(status.samplingFrequencyFromByte0(), c.fromByte0) << int(c.byte0) << "/" << int(c.byte4);
        EXPECT_EQ(status.samplingFrequencyFromByte4(), c.fromByte4) << int(c.byte0) << "/" << int(c.byte4);
        EXPECT_EQ(status.samplingFrequency(), c.rate) << int(c.byte0) << "/" << int(c.byte4);
    }
}

// A rate is stored in one field and the other is set to code 0, so that no stale code stays
// behind. 48000, 44100 and 32000 go to byte 0, the rest of the table to byte 4.
TEST(ChannelStatus, SamplingFrequencyWritesItsCodes)
{
    struct Case
    {
        int rate;
        unsigned byte0;
        unsigned byte4;
    };
    Case const cases[] = {{48000, 2, 0},  {44100, 1, 0},  {32000, 3, 0},  {24000, 0, 1},   {96000, 0, 2},
                          {192000, 0, 3}, {22050, 0, 9},  {88200, 0, 10}, {176400, 0, 11}};
    for (Case const& c : cases)
    {
        // Byte 4 bits 0-2 and 7 are kept; the rest of byte 0 too.
        ChannelStatus status(formatOf(block({{0, 0x3F}, {4, 0xFF}})));
        // For 88200 the field in byte 4 goes from 15 to 10 and the byte from 0xFF to 0x87 | 0x50 =
        // 0xD7, while byte 0 stays 0x3F.
        status.samplingFrequency(Rational<int>(c.rate));
        EXPECT_EQ(status.rawBuffer()[0], 0x3F | c.byte0 << 6) << c.rate;
        EXPECT_EQ(status.rawBuffer()[4], 0x87 | c.byte4 << 3) << c.rate;
    }
}

TEST(ChannelStatus, FractionalRatesSetTheScalingBit)
{
    ChannelStatus status;
    // The product 48,000,000 fits an int. The rate is split into the plain code for 48000 in byte
    // 0 and the flag in bit 7 of byte 4.
    status.samplingFrequency(Rational<int>(48000 * 1000, 1001));
    EXPECT_EQ(status.rawBuffer()[0], 0x80);
    EXPECT_EQ(status.rawBuffer()[4], 0x80);
    EXPECT_EQ(status.samplingFrequency(), Rational<int>(48000 * 1000, 1001));

    // A plain rate keeps the scaling bit.
    status.samplingFrequency(Rational<int>(48000));
    EXPECT_EQ(status.rawBuffer()[4], 0x80);

    ChannelStatus wide;
    wide.samplingFrequency(Rational<int>(96000));
    // 96000 has a code in byte 4 but none in byte 0, which is left at 0 and reads as 48000. The
    // combined getter follows byte 0, so the rate just written is found through the byte 4 getter.
    EXPECT_EQ(wide.samplingFrequency(), Rational<int>(48000));
    EXPECT_EQ(wide.samplingFrequencyFromByte4(), Rational<int>(96000));
}

TEST(ChannelStatus, UncodableRatesAreRefused)
{
    ChannelStatus status;
    // 8000 has no code in either field. The refusal comes before any write, as the unchanged block
    // shows.
    EXPECT_THROW(status.samplingFrequency(Rational<int>(8000)), Kavrel::Exceptions::InvalidValue);
    EXPECT_EQ(blockOf(status), Bytes(24, 0));
    // Denominators other than 1 and 1001 have no representation, whatever the numerator is.
    EXPECT_THROW(status.samplingFrequency(Rational<int>(48000, 7)), Kavrel::Exceptions::InvalidValue);
    EXPECT_EQ(blockOf(status), Bytes(24, 0));
    // With a denominator of 1001 the scaling bit is set before the refusal.
    EXPECT_THROW(status.samplingFrequency(Rational<int>(8000 * 1000, 1001)), Kavrel::Exceptions::InvalidValue);
    EXPECT_EQ(status.rawBuffer()[4], 0x80);
    // Byte 0 is still untouched, but byte 4 has changed. After this exception the block is not
    // what it was before the call.
    EXPECT_EQ(status.rawBuffer()[0], 0x00);
}

TEST(ChannelStatus, SerializeDataCopiesExactlyTheBlock)
{
    Bytes bytes(24);
    // Gives 24 different nonzero bytes, 1 up to 254, so a shifted, repeated or missing byte would
    // be noticed.
    for (int i = 0; i < 24; ++i)
        bytes[i] = static_cast<unsigned char>(i * 11 + 1);
    ChannelStatus status(formatOf(bytes));

    Bytes exact(24, 0);
    status.serializeData(exact.data(), 24);
    EXPECT_EQ(exact, bytes);

    // A larger buffer is allowed. The 0xEE filler shows that the 40 bytes behind the block are
    // neither written nor zeroed.
    Bytes wide(64, 0xEE);
    status.serializeData(wide.data(), 64);
    EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 24), bytes);
    EXPECT_EQ(Bytes(wide.begin() + 24, wide.end()), Bytes(40, 0xEE));

    // One byte too few is refused as a whole. The filler must still be there, so the size is
    // checked before copying starts.
    Bytes small(23, 0xEE);
    BYTE_FIXTURES_EXPECT_THROW(status.serializeData(small.data(), 23), Kavrel::Exceptions::InvalidLength,
                               "bufferSize >= sizeof (ChannelStatusDataFormat): Buffer is not large enough to "
                               "store the ChannelStatus data.",
                               EXPECT_EQ(small, Bytes(23, 0xEE)));
}

TEST(ChannelStatusLoader, FramingStartsTheBlock)
{
    ChannelStatus status(formatOf(Bytes(24, 0xFF)));
    // The loader works on the caller's object and not on a copy, which is why the assertions can
    // look at status directly. The status therefore has to outlive the loader.
    ChannelStatusLoader loader(status);
    EXPECT_EQ(blockOf(status), Bytes(24, 0)); // the loader starts by zeroing it

    for (int i = 0; i < 10; ++i)
        loader.push(false, true); // before any framing: ignored
    EXPECT_EQ(blockOf(status), Bytes(24, 0));

    // Bit n of the block is the (n+1)th bit after framing; bit pattern:
    // set every bit whose position is a multiple of 3.
    for (unsigned n = 0; n < 192; ++n)
    {
        EXPECT_FALSE(loader.isComplete());
        // The framing flag comes with bit 0 and that bit is recorded too, so 192 pushes fill the
        // block and not 193.
        loader.push(n == 0, n % 3 == 0);
    }
    EXPECT_TRUE(loader.isComplete());
    Bytes expected(24, 0);
    // Bits fill a byte from the lowest up. Byte 0 receives bits 0, 3 and 6 and becomes 0x49; byte
    // 1 receives bits 9, 12 and 15 and becomes 0x92.
    for (unsigned n = 0; n < 192; n += 3)
        expected[n / 8] = static_cast<unsigned char>(expected[n / 8] | 1u << (n % 8));
    EXPECT_EQ(blockOf(status), expected);

    // A 193rd pair, framing or not, is ignored.
    loader.push(true, false);
    loader.push(false, false);
    EXPECT_EQ(blockOf(status), expected);
    EXPECT_TRUE(loader.isComplete());

    // A complete loader stays complete until this call, so loading another block with it needs a
    // reset first. The reset also zeroes the status, so a finished block must be copied out
    // before.
    loader.reset();
    EXPECT_FALSE(loader.isComplete());
    EXPECT_EQ(blockOf(status), Bytes(24, 0));
}

TEST(ChannelStatusLoader, FramingInsideABlockIsRefused)
{
    ChannelStatus status;
    ChannelStatusLoader loader(status);
    // Starts the block and records bit 0; the loop adds bits 1 to 99, which makes 100 bits before
    // the unexpected framing.
    loader.push(true, true);
    for (int i = 1; i < 100; ++i)
        loader.push(false, true);
    BYTE_FIXTURES_EXPECT_THROW(loader.push(true, false), Kavrel::Exceptions::InvalidFormat,
                               "!(recording_ && !complete_ && framing): Framing bit set during a frame.", {});
    // The bits recorded so far stay, and the block goes on.
    Bytes expected(24, 0);
    // One hundred set bits are twelve bytes of 0xFF and 0x0F in byte 12.
    for (int n = 0; n < 100; ++n)
        expected[n / 8] = static_cast<unsigned char>(expected[n / 8] | 1u << (n % 8));
    EXPECT_EQ(blockOf(status), expected);
    // The refused push did not take up a position: 100 bits before it and 92 here complete the
    // block.
    for (int i = 100; i < 192; ++i)
        loader.push(false, false);
    EXPECT_TRUE(loader.isComplete());
}

TEST(ChannelStatusLoader, SetAddressesSingleBitsAndChecksTheOffset)
{
    ChannelStatus status;
    ChannelStatusLoader loader(status);
    // Unlike push, set needs no framing bit. Offset n means bit n % 8 of byte n / 8, so 13 is bit
    // 5 of byte 1, or 0x20, and 191 is the top bit of byte 23.
    loader.set(0, true);
    loader.set(13, true);
    loader.set(191, true);
    EXPECT_EQ(ByteFixtures::toHex(blockOf(status)), ByteFixtures::toHex(block({{0, 0x01}, {1, 0x20}, {23, 0x80}})));
    loader.set(13, false);
    EXPECT_EQ(status.rawBuffer()[1], 0);
    // The first offset outside the block: 192 / 8 is 24, which is not below the size of 24.
    BYTE_FIXTURES_EXPECT_THROW(loader.set(192, true), Kavrel::Exceptions::Assertion,
                               "bitOffset / 8 < sizeof (ChannelStatusDataFormat)", {});
    EXPECT_THROW(loader.set(~0UL, true), Kavrel::Exceptions::Assertion);
}

TEST(ChannelStatusDumper, ReplaysTheBlockWithFramingOnEveryBitZero)
{
    Bytes bytes(24);
    // The products grow beyond a byte and the cast keeps their low eight bits, giving an uneven
    // pattern in which swapped bits or bytes stand out.
    for (int i = 0; i < 24; ++i)
        bytes[i] = static_cast<unsigned char>(0x5A ^ (i * 37));
    ChannelStatus status(formatOf(bytes));
    ChannelStatusDumper dumper(status);

    ChannelStatus copy;
    ChannelStatusLoader loader(copy);
    // Three full passes and five bits more, 581 calls. The loader is complete after the first pass
    // and ignores the rest, including the later framing bits.
    for (unsigned call = 1; call <= 3 * 192 + 5; ++call)
    {
        bool framing = false;
        bool bit = false;
        dumper.pop(framing, bit);
        // The flag is true on calls 1, 193, 385 and 577, the first bit of a pass. The dumper wraps
        // round by itself and has no end.
        EXPECT_EQ(framing, call % 192 == 1) << call;
        unsigned const n = (call - 1) % 192;
        EXPECT_EQ(bit, (bytes[n / 8] >> (n % 8) & 1) != 0) << call;
        loader.push(framing, bit);
    }
    EXPECT_TRUE(loader.isComplete());
    EXPECT_EQ(blockOf(copy), bytes);

    // The dumper stands at bit 5 of its fourth pass here, so without the reset the next pop would
    // report no framing.
    dumper.reset();
    bool framing = false;
    bool bit = false;
    dumper.pop(framing, bit);
    EXPECT_TRUE(framing);
}

TEST(ChannelStatusDumper, GetChecksItsOffsetAsSetDoes)
{
    ChannelStatus status(formatOf(block({{23, 0x80}})));
    ChannelStatusDumper dumper(status);
    // The top bit of byte 23 is the last one of the block, offset 191. Its neighbour 190 must read
    // false, which would show an offset that is off by one.
    EXPECT_TRUE(dumper.get(191));
    EXPECT_FALSE(dumper.get(190));
    BYTE_FIXTURES_EXPECT_THROW(dumper.get(192), Kavrel::Exceptions::Assertion,
                               "bitOffset / 8 < sizeof (ChannelStatusDataFormat)", {});
    EXPECT_THROW(dumper.get(100000), Kavrel::Exceptions::Assertion);
}
