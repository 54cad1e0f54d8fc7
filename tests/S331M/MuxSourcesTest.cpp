// The per-input writers of the multiplexer: silence, 302M packets and PCM,
// checked sub-frame by sub-frame.

#include <Kavrel/Essence/AES3/S302M/Header.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/Exceptions/NotImplemented.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>

#include "Essence/Converters/S331MMuxHelpers/AES3Source.h"
#include "Essence/Converters/S331MMuxHelpers/PCMSource.h"
#include "S331MTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace Kavrel::Essence::Converters::S331MMuxHelpers;
using namespace S331MTest;

namespace
{

// Drives the multiplexer's input writers directly, without the multiplexer around them. A source
// is built over scripted bytes, preload() reports its channels and bits, load() fetches the frames
// for one element, and the write call places them. An element is a run of 32-byte groups, one per
// sample, each with eight sub-frames of 4 bytes; a source fills its own sub-frames from 4 *
// firstChannel() on. They are read back as little-endian words and split into sample, channel and
// flags. After a source has run out, sample 0 with v set is expected. Errors are pinned to
// preload() or to a later call.
struct SubFrame
{
    unsigned int sample;
    unsigned channel;
    bool f, v, u, c;
};

SubFrame subFrameAt(unsigned char const* p)
{
    // The cast to unsigned is for the top byte: 0x90 << 24 does not fit a signed int. The bytes 04
    // 00 00 90 give 0x90000004, which is channel 4, f clear, sample 0 and v set.
    unsigned int const w = p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24);
    // Channel number and f, the low four bits, stay outside the parity; bit 31 makes the number of
    // ones in the rest even. In 0x90000004 bits 28 and 31 are set, a count of 2.
    EXPECT_EQ(__builtin_popcount(w & 0xFFFFFFF0u) % 2, 0) << "parity";
    return SubFrame{(w >> 4) & 0xFFFFFF, w & 7, (w & 8) != 0, ((w >> 28) & 1) != 0, ((w >> 29) & 1) != 0, ((w >> 30) & 1) != 0};
}

// count samples of a source written into a zeroed element-like buffer.
Bytes written(BasicSource& source, unsigned short count)
{
    // Zero filling lets a test see which sub-frames the source left alone.
    Bytes element(32 * static_cast<std::size_t>(count) + 4, 0);
    // Loading precedes writing, with the same count. The pointer is moved to the first channel
    // once; the writer itself steps 32 bytes from sample to sample.
    source.load(count);
    source.writeSamples(element.data() + 4 * source.firstChannel(), count);
    return element;
}

Bytes packet302M(unsigned char channels, unsigned char bits, Bytes const& payload)
{
    Essence::AES3::S302M::Header header;
    // The header announces the payload's full length, so a test that shortens the stream
    // afterwards gets a packet that promises more than follows. The length is narrowed to 16 bits:
    // a payload must stay below 65536 bytes.
    header.audioPacketSize(static_cast<unsigned short>(payload.size()));
    header.numberOfChannels(channels);
    header.bitsPerSample(bits);
    Bytes out(4);
    header.serialize(out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(NullSource, TwoSilentInvalidSubFrames)
{
    NullAES3Source silence(4);
    // Starting at 9 proves that preload() really stores 0 and does not just leave the arguments
    // alone.
    unsigned char channels = 9;
    unsigned char bits = 9;
    silence.preload(channels, bits);
    EXPECT_EQ(channels, 0);
    EXPECT_EQ(bits, 0);
    EXPECT_FALSE(silence.endOfStream());
    Bytes const e = written(silence, 3);
    for (unsigned s = 0; s < 3; ++s)
    {
        // First channel 4 puts the pair at 4 * 4 = 16 in each group. The last byte 0x90 is v plus
        // the parity bit that evens it out.
        EXPECT_EQ(Bytes(e.begin() + 32 * s + 16, e.begin() + 32 * s + 24),
                  (Bytes{0x04, 0x00, 0x00, 0x90, 0x05, 0x00, 0x00, 0x90}));
        // Channel 0 belongs to some other source and must not be touched.
        EXPECT_EQ(e[32 * s], 0);
    }
}

TEST(AES3Source, StereoTwentyFourBitFrameCarriesItsOwnBits)
{
    // Channel 1 of the pair: c0 = 0x1_ from b3 low nibble and b4 high nibble.
    Bytes const payload{0x80, 0x00, 0x00, 0x90, 0x10, 0x00, 0x0E};
    // A stereo 24-bit frame takes 7 bytes: 2 * (24 + 4 flag bits) = 56 bits. The payload is thus
    // exactly one frame.
    AES3Source source(2, scripted(packet302M(2, 24, payload)));
    unsigned char channels = 0;
    unsigned char bits = 0;
    source.preload(channels, bits);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 24);
    // Asks for one sample more than the packet holds, to see the fill after the data.
    Bytes const e = written(source, 2);
    SubFrame const left = subFrameAt(&e[8]);
    // Audio bits arrive lowest first, so each byte is reversed: 0x80 becomes 0x01, the low byte of
    // the sample. The flags come from the high nibble of b3, 0x9, which has two bits set: v and f.
    EXPECT_EQ(left.sample, 1u);
    EXPECT_EQ(left.channel, 2u);
    EXPECT_TRUE(left.f);
    EXPECT_TRUE(left.v);
    EXPECT_FALSE(left.u);
    EXPECT_FALSE(left.c);
    SubFrame const right = subFrameAt(&e[12]);
    // c0 = 0x01 -> reversed 0x80; b6 bits 1-3 give C, U and V.
    EXPECT_EQ(right.sample, 0x80u);
    EXPECT_EQ(right.channel, 3u);
    // Bit 0 of b6 (0x0E) is clear, yet f is expected here as well: the block start marked on the
    // left sub-frame holds for the pair.
    EXPECT_TRUE(right.f);
    EXPECT_TRUE(right.c);
    EXPECT_TRUE(right.u);
    EXPECT_TRUE(right.v);
    // The second sample has no data: silence, not valid.
    EXPECT_EQ(Bytes(e.begin() + 40, e.begin() + 48), (Bytes{0x02, 0x00, 0x00, 0x90, 0x03, 0x00, 0x00, 0x90}));
    EXPECT_TRUE(source.endOfStream());
}

TEST(AES3Source, StereoSixteenBitFrame)
{
    // Left 0x0001 reversed from b0 = 0x80; right d0 = 0x08 reversed = 0x10.
    Bytes const payload{0x80, 0x00, 0x10, 0x80, 0x02};
    // At 16 bits a stereo frame is 2 * (16 + 4) = 40 bits, the 5 bytes above.
    AES3Source source(0, scripted(packet302M(2, 16, payload)));
    unsigned char channels = 0;
    unsigned char bits = 0;
    source.preload(channels, bits);
    EXPECT_EQ(bits, 16);
    Bytes const e = written(source, 1);
    SubFrame const left = subFrameAt(&e[0]);
    // The 16-bit value 0x0001 is moved up 8 bits to fill the top of the 24-bit sample field,
    // giving 0x000100. The right sample, 0x0010, becomes 0x001000 in the same way.
    EXPECT_EQ(left.sample, 0x000100u);
    EXPECT_TRUE(left.f);
    SubFrame const right = subFrameAt(&e[4]);
    EXPECT_EQ(right.sample, 0x001000u);
    // The last byte is 0x02: bit 1 alone is set, which is c, so u in bit 2 stays clear.
    EXPECT_TRUE(right.c);
    EXPECT_FALSE(right.u);
}

TEST(AES3Source, MoreThanTwoChannelsAreRefusedAtPreload)
{
    // The 14 bytes are one whole frame of four 28-bit sub-frames, so the channel count is the only
    // thing to object to.
    AES3Source source(0, scripted(packet302M(4, 24, Bytes(14, 0))));
    unsigned char channels = 0;
    unsigned char bits = 0;
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { source.preload(channels, bits); }),
              L"numberOfChannels == 2: AES3 has invalid bytes per Sample");
}

TEST(AES3Source, TwentyBitFramesAreNotImplemented)
{
    // Six bytes are one whole frame, 2 * (20 + 4) bits. preload() accepts the width; the refusal
    // comes once samples are loaded and written.
    AES3Source source(0, scripted(packet302M(2, 20, Bytes(6, 0))));
    unsigned char channels = 0;
    unsigned char bits = 0;
    source.preload(channels, bits);
    EXPECT_EQ(messageOf<Exceptions::NotImplemented>([&] { written(source, 1); }),
              L"AES3 source still does not support 20 bit per sample.");
}

TEST(AES3Source, PayloadNotAWholeNumberOfFrames)
{
    // 10 % 7 leaves 3 bytes over. preload() passes, as the length is tested when load() reaches
    // the payload.
    AES3Source source(0, scripted(packet302M(2, 24, Bytes(10, 0))));
    unsigned char channels = 0;
    unsigned char bits = 0;
    source.preload(channels, bits);
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { source.load(5); }),
              L"payloadLength % bytesPerSample_ == 0: A AES packet contains a number of bytes that is not a "
              L"multiple of the sample size.");
}

TEST(AES3Source, PacketsInPiecesAndACutPacket)
{
    Bytes stream = packet302M(2, 24, Bytes(7 * 3, 0x11));
    Bytes const second = packet302M(2, 24, Bytes(7 * 4, 0x22));
    stream.insert(stream.end(), second.begin(), second.end());
    // The second payload keeps 18 of its 28 bytes, two frames and 4 bytes, while its header still
    // says 28.
    stream.resize(stream.size() - 10); // the second packet loses one frame and 3 bytes
    // The first piece ends one byte into the payload, and the next cuts, at 14 and 17, both fall
    // inside the second frame. The second header, bytes 25 to 28, lies within the fourth piece.
    AES3Source source(0, scripted(stream, {5, 9, 3, 13}));
    unsigned char channels = 0;
    unsigned char bits = 0;
    source.preload(channels, bits);
    Bytes const e = written(source, 8);
    // 3 + 2 whole frames, then silence.
    for (unsigned s = 0; s < 8; ++s)
        EXPECT_EQ(subFrameAt(&e[32 * s]).v, s >= 5 && true) << s;
    EXPECT_TRUE(source.endOfStream());
}

TEST(AES3Source, APacketOfAnotherLayoutIsRefused)
{
    // The first packet's frames are written; the next packet, 16-bit or
    // 4-channel, would be cut into frames of the wrong size.
    for (int change = 0; change < 2; ++change)
    {
        // Two frames of 0x11 are exactly what the first load takes, so the second load begins at
        // the other packet's header.
        Bytes stream = packet302M(2, 24, Bytes(7 * 2, 0x11));
        // The 4-channel payload of 14 bytes would also pass as two 7-byte frames, so the length
        // check cannot catch it; the layout has to be compared with the first packet's.
        Bytes const second = change == 0 ? packet302M(2, 16, Bytes(5 * 2, 0x22)) : packet302M(4, 24, Bytes(14, 0x22));
        stream.insert(stream.end(), second.begin(), second.end());
        AES3Source source(0, scripted(stream));
        unsigned char channels = 0;
        unsigned char bits = 0;
        source.preload(channels, bits);
        Bytes const e = written(source, 2);
        // 0x11 with its bits reversed is 0x88, in all three bytes.
        EXPECT_EQ(subFrameAt(&e[0]).sample, 0x888888u) << change;
        EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { source.load(2); }),
                  L"numberOfChannels == firstNumberOfChannels && bitsPerSample == firstBitsPerSample: A AES packet "
                  L"has another number of channels or bits per sample than the first.")
            << change;
    }
}

// ---- PCM

std::unique_ptr<PCMSource> pcm(Bytes const& bytes, unsigned short bits, unsigned short valid, unsigned short channels,
                               unsigned int rate, unsigned short align, unsigned char first = 0)
{
    std::unique_ptr<PCMSource> source(new PCMSource(first, scripted(bytes)));
    // The layout has to be given before preload(), which is where it is checked.
    source->format(bits, valid, channels, rate, align);
    return source;
}

TEST(PCMSource, SixteenBitSamplesGoIntoTheUpperBits)
{
    std::unique_ptr<PCMSource> source = pcm(Bytes{0x34, 0x12, 0x78, 0x56}, 16, 16, 2, 48000, 4, 6);
    unsigned char channels = 0;
    unsigned char bits = 0;
    source->preload(channels, bits);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);
    Bytes const e = written(*source, 1);
    // First channel 6 places the pair in the last two sub-frames of the group, at 4 * 6 = 24 and
    // 28.
    SubFrame const a = subFrameAt(&e[24]);
    SubFrame const b = subFrameAt(&e[28]);
    // Samples are little-endian: 34 12 is 0x1234, moved up 8 bits to 0x123400.
    EXPECT_EQ(a.sample, 0x123400u);
    EXPECT_EQ(b.sample, 0x567800u);
    EXPECT_EQ(a.channel, 6u);
    EXPECT_EQ(b.channel, 7u);
    EXPECT_FALSE(a.v);
    EXPECT_FALSE(a.u);
}

TEST(PCMSource, ValidBitsKeepTheMostSignificantBitsOfTheContainer)
{
    // 20 valid bits, left-justified in 24: the low nibble is padding.
    std::unique_ptr<PCMSource> source = pcm(Bytes{0xFF, 0xFF, 0xFF, 0x5A, 0x3C, 0x81}, 24, 20, 2, 48000, 6);
    unsigned char channels = 0;
    unsigned char bits = 0;
    source->preload(channels, bits);
    // The valid width is reported, not the 24 bits of the container.
    EXPECT_EQ(bits, 20);
    Bytes const e = written(*source, 1);
    EXPECT_EQ(subFrameAt(&e[0]).sample, 0xFFFFF0u);
    // 5A 3C 81 reads as 0x813C5A; clearing the lowest 4 of its 24 bits gives 0x813C50.
    EXPECT_EQ(subFrameAt(&e[4]).sample, 0x813C50u);
}

TEST(PCMSource, ChannelStatusBlockStartsEvery192Frames)
{
    std::unique_ptr<PCMSource> source = pcm(counting(6 * 400), 24, 24, 2, 48000, 6);
    unsigned char channels = 0;
    unsigned char bits = 0;
    source->preload(channels, bits);
    // 400 frames hold two full blocks and the start of a third, so f is expected at frames 0, 192
    // and 384.
    Bytes const e = written(*source, 400);
    // Professional (byte 0 bit 0) and 48 kHz (byte 0 bits 6-7 = 2): bits 0 and 7 set.
    for (unsigned s = 0; s < 400; ++s)
    {
        SubFrame const a = subFrameAt(&e[32 * s]);
        SubFrame const b = subFrameAt(&e[4 + 32 * s]);
        EXPECT_EQ(a.f, s % 192 == 0) << s;
        EXPECT_EQ(b.f, a.f) << s;
        EXPECT_EQ(b.c, a.c) << s;
        // Each frame carries one channel-status bit, the one whose index is the frame's position
        // in the block. Both channels send the same bit.
        unsigned const bit = s % 192;
        if (bit < 8)
        {
            EXPECT_EQ(a.c, bit == 0 || bit == 7) << s;
        }
        EXPECT_EQ(a.sample, SliceReadersTest::counting(6 * 400)[6 * s] |
                                (SliceReadersTest::counting(6 * 400)[6 * s + 1] << 8) |
                                (SliceReadersTest::counting(6 * 400)[6 * s + 2] << 16));
    }
}

struct BulkCase
{
    unsigned short bytes;
    unsigned short channels;
    unsigned short validBits;
    unsigned char firstChannel;
    // Byte sizes in which the data is handed over. The cuts listed below fall between frames: 24 *
    // 191 stops one frame short of a 192-frame block.
    std::vector<size_t> pieces;
    // Bytes of a sample frame when it has padding after its samples.
    unsigned short paddedAlign;
};

// GoogleTest finds this function by the type's namespace and uses it to describe a failing case.
// The cast to int keeps firstChannel from being printed as a character.
void PrintTo(BulkCase const& t, std::ostream* os)
{
    *os << t.channels << " x " << t.bytes << " bytes, " << t.validBits << " valid bits, from channel "
        << int(t.firstChannel) << ", " << t.pieces.size() << " pieces, frames of "
        << (t.paddedAlign != 0 ? t.paddedAlign : t.bytes * t.channels) << " bytes";
}

class PCMBulk : public ::testing::TestWithParam<BulkCase>
{
};

// The bulk writer, which codes runs of frames several sub-frames at a time,
// gives the bytes of the frame-by-frame writer: every channel count and
// width, odd runs, runs cut by slices and by channel-status blocks.
TEST_P(PCMBulk, MatchesTheFrameByFrameWriter)
{
    BulkCase const& t = GetParam();
    unsigned short const align =
        t.paddedAlign != 0 ? t.paddedAlign : static_cast<unsigned short>(t.bytes * t.channels);
    // The counts below take 1 + 250 + 150 = 401 frames, so the last request, for 7, finds no data
    // and compares the two writers on silence.
    std::size_t const frames = 401;
    Bytes data(align * frames);
    // A xorshift generator with a fixed start gives the same bytes in each run, so a failure can
    // be repeated. The start must not be 0, from which the state would never move.
    unsigned int state = 2463534242u;
    for (unsigned char& b : data)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<unsigned char>(state);
    }
    unsigned short const bits = static_cast<unsigned short>(8 * t.bytes);
    auto make = [&] {
        std::unique_ptr<PCMSource> source(new PCMSource(t.firstChannel, scripted(data, t.pieces)));
        source->format(bits, t.validBits, t.channels, 48000, align);
        unsigned char channels = 0;
        unsigned char reported = 0;
        source->preload(channels, reported);
        return source;
    };
    // Two sources over equal bytes and equal cuts, so neither disturbs the other's read position
    // or channel-status count.
    std::unique_ptr<PCMSource> bulk = make();
    std::unique_ptr<PCMSource> single = make();
    // Both sources live through all four counts. The single frame at the start shifts later runs:
    // the block start at frame 192 is index 191 of the 250-frame run.
    for (unsigned short count : {1, 250, 150, 7})
    {
        Bytes const a = written(*bulk, count);
        Bytes b(32 * static_cast<std::size_t>(count) + 4, 0);
        single->load(count);
        for (unsigned s = 0; s < count; ++s)
            single->writeSample(b.data() + 4 * t.firstChannel + 32 * s);
        // Whole buffers are compared, so a write into another source's sub-frames or past the last
        // group shows up too.
        EXPECT_EQ(a, b) << "count " << count;
    }
}

// First channel plus channel count stays within the eight sub-frames of a group in each case. The
// last three have padding after the samples, such as 7 bytes for 2 x 3.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PCMBulk,
    ::testing::Values(BulkCase{3, 2, 24, 0, {}, 0}, BulkCase{3, 2, 20, 6, {6 * 7, 6 * 100}, 0}, BulkCase{3, 4, 24, 2, {}, 0},
                      BulkCase{3, 6, 24, 0, {18 * 33}, 0}, BulkCase{3, 8, 24, 0, {}, 0}, BulkCase{3, 8, 17, 0, {24 * 191}, 0},
                      BulkCase{2, 2, 16, 4, {}, 0}, BulkCase{2, 4, 12, 0, {8 * 3, 8 * 3}, 0}, BulkCase{2, 8, 16, 0, {}, 0},
                      BulkCase{1, 2, 8, 0, {}, 0}, BulkCase{1, 6, 8, 2, {}, 0}, BulkCase{3, 2, 24, 0, {}, 7},
                      BulkCase{3, 8, 20, 0, {26 * 5}, 26}, BulkCase{2, 4, 16, 4, {}, 10}));

TEST(PCMSource, FormatChecksAtPreload)
{
    unsigned char channels = 0;
    unsigned char bits = 0;
    EXPECT_EQ(messageOf<Exceptions::Assertion>(
                  [&] { pcm(Bytes(8), 16, 16, 2, 44100, 4)->preload(channels, bits); }),
              L"samplesPerSecond_ == AES3_SAMPLES_PER_SECOND");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { pcm(Bytes(8), 16, 16, 3, 48000, 6)->preload(channels, bits); }),
              L"numberOfChannels % 2 == 0");
    // Zero channels would pass the even-number test, as 0 % 2 is 0, so this case has an exception
    // of its own.
    EXPECT_THROW(pcm(Bytes(8), 16, 16, 0, 48000, 4)->preload(channels, bits), Exceptions::OperationNotAllowed);
    EXPECT_THROW(pcm(Bytes(8), 16, 16, 2, 48000, 0)->preload(channels, bits), Exceptions::InvalidValue);
    // Fewer bytes than channels would leave no byte for a sample.
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { pcm(Bytes(8), 8, 8, 4, 48000, 3)->preload(channels, bits); }),
              L"numberBlockAlign_ >= numberOfChannels: A PCM input must have at least one byte per channel in a "
              L"sample frame.");
    // Four-byte samples get through preload() and are refused only when they are to be written,
    // since a sub-frame has room for 24 bits.
    std::unique_ptr<PCMSource> wide = pcm(Bytes(16), 32, 32, 2, 48000, 8);
    wide->preload(channels, bits);
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { written(*wide, 1); }), L"SIZE_24_BITS >= bytesPerChannel");
}

TEST(PCMSource, CutFrameAtTheEndIsDropped)
{
    // 22 bytes are three frames of 6 and 4 bytes of a fourth. That remainder must not come out as
    // a sample: frames 3 and 4 are silence with v set.
    std::unique_ptr<PCMSource> source = pcm(Bytes(6 * 3 + 4, 0x40), 24, 24, 2, 48000, 6);
    unsigned char channels = 0;
    unsigned char bits = 0;
    source->preload(channels, bits);
    Bytes const e = written(*source, 5);
    for (unsigned s = 0; s < 5; ++s)
        EXPECT_EQ(subFrameAt(&e[32 * s]).v, s >= 3) << s;
    EXPECT_TRUE(source->endOfStream());
}

} // namespace
