// Splitting sound elements back into PCM per channel group.

#include <Kavrel/Essence/AES3/S331M.h>
#include <Kavrel/Essence/Converters/S331MDemux.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/Exceptions/NotEnoughData.h>

#include "S331MTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kavrel;
using namespace S331MTest;
using namespace Kavrel::Essence;

namespace
{

// Keeps the low 24 bits, least significant byte first, as the demultiplexer writes them: 0x123456
// becomes 56 34 12.
Bytes le24Bytes(unsigned int v)
{
    return Bytes{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                 static_cast<unsigned char>(v >> 16)};
}

// The PCM a group should get: samples of channels [first, first + count).
Bytes expectedGroup(unsigned short n, unsigned first, unsigned count)
{
    // Sample by sample, with the channels of the group side by side. Group 1 of a pairs split has
    // first 2 and count 2, so it starts with samples (0,2), (0,3), (1,2), (1,3).
    Bytes out;
    for (unsigned s = 0; s < n; ++s)
        for (unsigned c = first; c < first + count; ++c)
        {
            Bytes const b = le24Bytes(pattern(s, c));
            out.insert(out.end(), b.begin(), b.end());
        }
    return out;
}

TEST(Demux, PairsGiveFourGroupBlocks)
{
    CollectingDemux demux(2);
    demux.feed(element(1920, 0x80, 0xFF, pattern));
    ASSERT_EQ(demux.data.size(), 4u);
    for (unsigned char g = 0; g < 4; ++g)
    {
        // An element reaches each group as one block: 1920 samples of 2 channels at 3 bytes are
        // 11520 bytes.
        EXPECT_EQ(demux.blockSizes[g], std::vector<std::size_t>{11520}) << int(g);
        EXPECT_EQ(demux.data[g], expectedGroup(1920, 2 * g, 2)) << int(g);
    }
}

TEST(Demux, EachGroupSizeSplitsTheSameElement)
{
    Bytes const e = element(37, 0x80, 0xFF, pattern);
    // A group size of n gives 8 / n groups, and group g starts at channel g * n. With 4 per group,
    // group 1 holds channels 4 to 7.
    for (unsigned char perGroup : {1, 2, 4, 8})
    {
        CollectingDemux demux(perGroup);
        demux.feed(e);
        ASSERT_EQ(demux.data.size(), 8u / perGroup);
        for (unsigned g = 0; g < 8u / perGroup; ++g)
            EXPECT_EQ(demux.data[static_cast<unsigned char>(g)], expectedGroup(37, g * perGroup, perGroup));
    }
    CollectingDemux eight(8);
    eight.feed(element(1920, 0x80, 0xFF, pattern));
    EXPECT_EQ(eight.blockSizes[0], std::vector<std::size_t>{1920 * 24});
}

TEST(Demux, ChannelsNotFlaggedValidDecodeAsInvalidUnlessIgnored)
{
    // The flags 0x03 mark channels 0 and 1 as valid and leave channels 2 to 7 unmarked, although
    // those carry samples too.
    Bytes const e = element(4, 0x80, 0x03, pattern);
    CollectingDemux strict(8);
    strict.feed(e);
    Bytes const& pcm = strict.data[0];
    for (unsigned s = 0; s < 4; ++s)
        for (unsigned c = 0; c < 8; ++c)
        {
            // Eight channels of 3 bytes are interleaved, so sample 1 of channel 2 lies at (1 * 8 +
            // 2) * 3 = byte 30.
            Bytes const got(pcm.begin() + (s * 8 + c) * 3, pcm.begin() + (s * 8 + c) * 3 + 3);
            // A sample that is not valid comes out as 0x800000, the most negative 24-bit value,
            // and not as zero. It keeps its place, so the channels after it do not shift.
            EXPECT_EQ(got, c < 2 ? le24Bytes(pattern(s, c)) : (Bytes{0x00, 0x00, 0x80})) << s << " " << c;
        }
    CollectingDemux lenient(8);
    lenient.ignoreValidChannelFlag(true);
    EXPECT_TRUE(lenient.ignoreValidChannelFlag());
    lenient.feed(e);
    EXPECT_EQ(lenient.data[0], expectedGroup(4, 0, 8));
}

TEST(Demux, SetValidityBitDecodesAsInvalid)
{
    Bytes e = element(1, 0x80, 0xFF, pattern);
    // Overwrites channel 5 of sample 0, which lies after the 4 header bytes and five 4-byte
    // subframes, at byte 24. The last argument sets the validity bit. The channel is still flagged
    // valid in the header, so the bit alone must make the sample invalid.
    AES3::S331M::encodeSample(&e[4 + 4 * 5], 0x123456, 5, false, false, false, true);
    CollectingDemux demux(8);
    demux.feed(e);
    // Channel 5 starts at 5 * 3 = byte 15 of the output.
    EXPECT_EQ(Bytes(demux.data[0].begin() + 15, demux.data[0].begin() + 18), (Bytes{0x00, 0x00, 0x80}));
}

TEST(Demux, DownQuantizingKeepsTheUpperTwoBytes)
{
    Bytes const e = element(2, 0x80, 0xFF, [](unsigned, unsigned) { return 0x123400u; });
    CollectingDemux demux(2);
    demux.downQuantize(true);
    demux.forceBitsPerSample(16);
    EXPECT_TRUE(demux.downQuantize());
    EXPECT_EQ(demux.forceBitsPerSample(), 16);
    demux.feed(e);
    // 0x123400 is 00 34 12 in 3 bytes, and dropping the lowest byte leaves 34 12. Two samples of
    // two channels give four such pairs.
    EXPECT_EQ(demux.data[0], (Bytes{0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12}));
    // Without a 16-bit word length or the forced width the samples stay 3 bytes.
    CollectingDemux unforced(2);
    unforced.downQuantize(true);
    unforced.feed(e);
    EXPECT_EQ(unforced.data[0].size(), 12u);
}

TEST(Demux, ElementsSplitAnywhereDecodeAlike)
{
    // The two elements are 4 + 5 * 32 = 164 and 4 + 3 * 32 = 100 bytes long, so the pieces below
    // also run across the border between them.
    Bytes stream = element(5, 0x80, 0xFF, pattern);
    Bytes const second = element(3, 0x81, 0x0F, pattern);
    stream.insert(stream.end(), second.begin(), second.end());
    CollectingDemux whole(4);
    whole.feed(stream);
    // Four channels of 3 bytes make 12 bytes a sample, hence 5 * 12 = 60 and 3 * 12 = 36.
    ASSERT_EQ(whole.blockSizes[0], (std::vector<std::size_t>{60, 36}));
    // 31 and 33 lie on either side of the 32 bytes that one sample of eight channels takes, so the
    // cut moves through the subframes from piece to piece.
    for (std::size_t piece : {1, 3, 5, 7, 31, 33, 100})
    {
        CollectingDemux split(4);
        // The header of the first element comes as 1 + 3 bytes at piece 1.
        for (std::size_t at = 0; at < stream.size(); at += piece)
            split.feed(Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + piece)));
        EXPECT_EQ(split.data, whole.data) << piece;
        // Comparing block sizes as well as data shows that a block still stands for a whole
        // element and not for a piece of input.
        EXPECT_EQ(split.blockSizes, whole.blockSizes) << piece;
        // Two groups give two reports, however many elements or pieces arrive.
        EXPECT_EQ(split.infos.size(), 2u);
    }
}

TEST(Demux, EmptyElementReportsInfoOnceAndNoData)
{
    CollectingDemux demux(2);
    // A sample count of zero makes the element a bare 4-byte header. The second one must add no
    // report: four groups give four in all, in group order.
    demux.feed(Bytes{0x80, 0x00, 0x00, 0xFF});
    demux.feed(Bytes{0x80, 0x00, 0x00, 0xFF});
    EXPECT_TRUE(demux.data.empty());
    ASSERT_EQ(demux.infos.size(), 4u);
    for (unsigned char g = 0; g < 4; ++g)
    {
        EXPECT_EQ(demux.infos[g].group, g);
        // A rate of 0/1 and a word length of 0 mean that nothing is known about the format.
        EXPECT_TRUE(demux.infos[g].rate == Templates::Rational<int>(0, 1));
        EXPECT_EQ(demux.infos[g].wordLength, 0);
    }
}

TEST(Demux, ChannelStatusOffReportsNothingKnown)
{
    CollectingDemux demux(8);
    // Channel status is not examined unless asked for, so the report stays at its unknown values
    // even for an element with many samples.
    EXPECT_FALSE(demux.validateChannelStatus());
    demux.feed(element(400, 0x80, 0xFF, pattern));
    ASSERT_EQ(demux.infos.size(), 1u);
    EXPECT_TRUE(demux.infos[0].rate == Templates::Rational<int>(0, 1));
    EXPECT_EQ(demux.infos[0].wordLength, 0);
}

// An element whose channel 0 carries a channel-status block with framing at
// the given samples and bit pattern: 48 kHz professional, 24-bit words.
Bytes withChannelStatus(unsigned short n, std::vector<unsigned> const& framingAt)
{
    // One channel-status block is 24 bytes or 192 bits, and each sample carries one of them.
    unsigned char block[24] = {0};
    block[0] = 0x01 | (2 << 6); // professional, 48 kHz
    block[2] = 4 | (5 << 3);    // 24-bit maximum, 24-bit words
    Bytes e = element(n, 0x80, 0xFF, pattern);
    unsigned bitIndex = 0;
    for (unsigned s = 0; s < n; ++s)
    {
        bool const framing = std::find(framingAt.begin(), framingAt.end(), s) != framingAt.end();
        // A framing bit marks the sample that carries bit 0 of a block, so counting starts again
        // there.
        if (framing)
            bitIndex = 0;
        // Bits go out lowest first within a byte. With framing at sample 3, bit 7 of byte 0 falls
        // on sample 10. The modulo repeats the block when no framing follows.
        bool const bit = (block[(bitIndex / 8) % 24] >> (bitIndex % 8)) & 1;
        ++bitIndex;
        // Rewrites channel 0 with its own sample value, so the decoded PCM still matches the
        // pattern. The other seven channels are left as they were.
        AES3::S331M::encodeSample(&e[4 + 32 * s], pattern(s, 0), 0, framing, bit, false, false);
    }
    return e;
}

TEST(Demux, ChannelStatusOfTheFirstChannelIsReported)
{
    CollectingDemux demux(8);
    demux.validateChannelStatus(true);
    // Sample 3 starts the first block and 3 + 192 = 195 the next, so the framing is regular
    // although no block starts at sample 0.
    demux.feed(withChannelStatus(400, {3, 195}));
    ASSERT_EQ(demux.infos.size(), 1u);
    EXPECT_TRUE(demux.infos[0].rate == Templates::Rational<int>(48000, 1));
    EXPECT_EQ(demux.infos[0].wordLength, 24);
}

TEST(Demux, FramingInsideABlockIsInvalidFormatAfterTheSamples)
{
    CollectingDemux demux(8);
    demux.validateChannelStatus(true);
    // The framing at sample 100 comes when 100 of the 192 bits have been collected, which breaks
    // the block.
    Bytes const e = withChannelStatus(300, {0, 100});
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { demux.feed(e); }),
              L"!(recording_ && !complete_ && framing): Framing bit set during a frame.");
    // The element was read to its end and delivered: the next one is in step.
    EXPECT_EQ(demux.data[0], expectedGroup(300, 0, 8));
    // With validation off, the second element is judged only by how its samples are split, which
    // fails if the first left unread bytes behind.
    demux.validateChannelStatus(false);
    demux.feed(element(2, 0x80, 0xFF, pattern));
    EXPECT_EQ(demux.blockSizes[0], (std::vector<std::size_t>{300 * 24, 2 * 24}));
}

TEST(Demux, GroupSizesThatDoNotDivideEightAreRefused)
{
    // The values are int so that a failure prints a number and not a character.
    for (int perGroup : {0, 3, 5, 6, 7, 9, 16, 255})
        EXPECT_THROW(CollectingDemux(static_cast<unsigned char>(perGroup)), Exceptions::InvalidValue) << perGroup;
}

TEST(Demux, ValueShorterThanItsLengthIsNotEnoughData)
{
    Bytes const e = element(10, 0x80, 0xFF, pattern);
    // The full value is 4 + 10 * 32 = 324 bytes. The cut leaves the header and three whole
    // samples, so the end comes between samples and not inside one.
    Bytes const cut(e.begin(), e.begin() + 100);
    CollectingDemux demux(2);
    ByteFixtures::ValueOver value(cut, e.size());
    EXPECT_THROW(demux.handleData(value.value()), Exceptions::NotEnoughData);
    // Here the value ends after two of the four header bytes, before the sample count is complete.
    ByteFixtures::ValueOver header(Bytes{0x80, 0x01}, 4);
    CollectingDemux other(2);
    EXPECT_THROW(other.handleData(header.value()), Exceptions::NotEnoughData);
}

} // namespace
