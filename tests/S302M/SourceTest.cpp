/*
 * Runs the S302M Source over small streams built in memory and checks the PCM, the stream info,
 * the input offsets, the ends and the errors. Streams are written as hex, or built from noise
 * samples by framesOf and packet, and pcmOf turns the same samples into the expected output. The
 * first packet settles the format and the info; later packets are held against it. The calls read,
 * readSamples and skip all move one shared position, so their order matters within a test, and
 * each new way of reading a stream needs a new Source.
 */
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Essence/AES3/S302M/Source.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <ByteFixtures.h>
#include <S302MFixtures.h>

#include <gtest/gtest.h>

using Kavrel::Essence::AES3::AES3Info;
using Kavrel::Essence::AES3::S302M::Source;
using Kavrel::Templates::Rational;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using S302MFixtures::Bytes;
using S302MFixtures::framesOf;
using S302MFixtures::noise;
using S302MFixtures::packet;
using S302MFixtures::pcmOf;
using S302MFixtures::sourceOf;
using S302MFixtures::SubFrame;

namespace
{

// The sizes in pieces say how the input is cut into slices. An empty list leaves the stream uncut,
// and the result must not depend on the cutting.
Bytes decodeAll(Bytes const& stream, std::vector<size_t> pieces = {})
{
    Source source(sourceOf(stream, pieces));
    return S302MFixtures::drain(source);
}

// Four zero words, Pa, Pb, Pc (data type in its low bits), Pd and a few more
// words, as samples of one channel pair (burst words alternate between the
// two channels of a pair, as SMPTE 337M lays them out).
std::vector<std::uint32_t> burst(unsigned bits, unsigned pc, bool nonZeroBefore = false)
{
    std::uint32_t pa, pb;
    if (bits == 16)
    {
        pa = 0xF872;
        pb = 0x4E1F;
    }
    else if (bits == 20)
    {
        pa = 0x6F872;
        pb = 0x54E1F;
        // The preamble words fill the sample width, so the 16-bit Pc value moves up by the extra
        // bits: 28 becomes 0x1C0 at 20 bits and 0x1C00 at 24.
        pc <<= 4;
    }
    else
    {
        pa = 0x96F872;
        pb = 0xA54E1F;
        pc <<= 8;
    }
    // The leading 1 and 2 make the zero run exactly four words long, at indexes 2 to 5, with Pa at
    // 6. Fourteen samples make seven stereo frames.
    std::vector<std::uint32_t> s = {1, 2, 0, 0, 0, 0, pa, pb, pc, 0x100, 5, 6, 7, 8};
    if (nonZeroBefore)
        s[4] = 3;
    return s;
}

} // namespace

TEST(S302MSource, DecodesAPacketOf24BitStereo)
{
    // 714 bytes: 102 pair frames of 7 bytes.
    Bytes stream = hex("02 CA 00 20");
    std::vector<std::uint32_t> samples = noise(204, 24);
    Bytes body = packet(24, framesOf(2, samples));
    // Only the body comes from the packet helper. The header stays the one written by hand above,
    // so the two are checked against each other through the size and the decoding.
    stream.insert(stream.end(), body.begin() + 4, body.end());
    ASSERT_EQ(stream.size(), 718u);

    Source source(sourceOf(stream));
    // The argument does not cut the packet: asking for 1 still gives all 102 frames of 6 bytes,
    // 612 in total.
    std::unique_ptr<Kavrel::DataIO::Slice> slice = source.read(1);
    EXPECT_EQ(slice->size(), 612u);
    EXPECT_EQ(S302MFixtures::bytesOf(*slice), pcmOf(24, samples));
    EXPECT_TRUE(source.endOfStream());
    EXPECT_EQ(source.read(100)->size(), 0u);

    AES3Info const& info = source.info();
    EXPECT_EQ(info.bitsPerSample, 24);
    EXPECT_EQ(info.numberOfChannels, 2);
    EXPECT_EQ(info.blockSize, 6);
    EXPECT_EQ(info.samplingFrequency, Rational<int>(48000));
    // 0xFF stands for no burst found.
    EXPECT_EQ(info.dataType, 0xFF);
}

TEST(S302MSource, PairFramesDecodeAsWritten)
{
    struct Case
    {
        char const* name;
        char const* stream;
        char const* pcm;
    };
    // Sample bits travel lowest first, beginning at the top bit of the byte, so 80 00 00 is the
    // 24-bit value 1. In the fourth case the byte 04 holds the first sample's four flag bits (0)
    // and then the second sample's bits 0 to 3 as 0100, which sets bit 1 and gives 2. PCM comes
    // out little-endian, and 20-bit samples sit at the top of three bytes: all ones become F0 FF
    // FF.
    Case const cases[] = {
        {"24-bit first sample 1", "00 07 00 20 80 00 00 00 00 00 00", "01 00 00 00 00 00"},
        {"16-bit first sample 0x100", "00 05 00 00 00 80 00 00 00", "00 01 00 00"},
        {"20-bit first sample all ones", "00 06 00 10 FF FF F0 00 00 00", "F0 FF FF 00 00 00"},
        {"24-bit second sample 2", "00 07 00 20 80 00 00 04 00 00 00", "01 00 00 02 00 00"},
        {"16-bit second sample all ones", "00 05 00 00 00 00 0F FF F0", "00 00 FF FF"},
        {"24-bit flags are not audio", "00 07 00 20 00 00 00 F0 00 00 0F", "00 00 00 00 00 00"},
        {"16-bit flags are not audio", "00 05 00 00 00 00 F0 00 0F", "00 00 00 00"},
        {"20-bit second sample all ones", "00 06 00 10 00 00 0F FF FF F0", "00 00 00 F0 FF FF"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ByteFixtures::toHex(decodeAll(hex(c.stream))), ByteFixtures::toHex(hex(c.pcm))) << c.name;
}

TEST(S302MSource, AllWidthsAndChannelCountsDecode)
{
    for (unsigned bits : {16u, 20u, 24u})
        for (unsigned channels : {2u, 4u, 6u, 8u})
        {
            // The third argument seeds the noise, so each combination gets its own data. The 300
            // frames are split into packets of 100 and 200, which makes the packet sizes differ
            // within one stream.
            std::vector<std::uint32_t> const samples = noise(channels * 300, bits, bits * 100 + channels);
            Bytes stream = packet(bits, framesOf(channels, std::vector<std::uint32_t>(samples.begin(),
                                                                                     samples.begin() + channels * 100)));
            Bytes const more = packet(bits, framesOf(channels, std::vector<std::uint32_t>(
                                                                   samples.begin() + channels * 100, samples.end())));
            stream.insert(stream.end(), more.begin(), more.end());

            Source source(sourceOf(stream));
            ASSERT_TRUE(source.preload());
            EXPECT_EQ(source.info().numberOfChannels, channels);
            EXPECT_EQ(source.info().bitsPerSample, bits);
            // 20-bit samples take three bytes each, like 24-bit ones.
            EXPECT_EQ(source.info().blockSize, channels * (bits == 16 ? 2 : 3));
            EXPECT_EQ(S302MFixtures::drain(source), pcmOf(bits, samples)) << bits << "/" << channels;

            // The same through pieces of every awkward size.
            EXPECT_EQ(decodeAll(stream, {1, 3, 7, 2, 13, 64}), pcmOf(bits, samples)) << bits << "/" << channels;
        }
}

TEST(S302MSource, EightChannelsAt16BitsUseFrameGroupsOf20Bytes)
{
    std::vector<std::uint32_t> const samples = noise(8 * 3, 16);
    Bytes const stream = packet(16, framesOf(8, samples));
    // Each channel pair takes 2 * (16 + 4) = 40 bits, or 5 bytes. Four pairs make 20 bytes, and
    // three frames make 60 after the 4-byte header.
    EXPECT_EQ(stream.size(), 4u + 60u);
    Source source(sourceOf(stream));
    EXPECT_EQ(source.info().blockSize, 16);
    EXPECT_EQ(S302MFixtures::drain(source), pcmOf(16, samples));
}

TEST(S302MSource, EmptyFirstPacketMakesTheStreamUnusable)
{
    // The good packet that follows is there to show that the decoder does not move on to it when
    // the first packet carries nothing.
    Bytes const stream = hex("00 00 00 20") + packet(24, framesOf(2, noise(20, 24)));
    Source source(sourceOf(stream));
    EXPECT_FALSE(source.preload());
    // Asked again, preload gives the same answer; the failure sticks.
    EXPECT_FALSE(source.preload());
    EXPECT_EQ(source.read(100)->size(), 0u);
    BYTE_FIXTURES_EXPECT_THROW(source.info(), Kavrel::Exceptions::InvalidFormat,
                               "impl_ -> preload (): Trying to get info for a file with an invalid format", {});
    // Unusable is the end: a reader looping until the end stops.
    EXPECT_TRUE(source.endOfStream());
    Kavrel::DataIO::Chain out;
    EXPECT_EQ(source.readSamples(10, out), 0u);
}

TEST(S302MSource, UnusableFirstPackets)
{
    struct Case
    {
        char const* name;
        Bytes stream;
    };
    Bytes const good = packet(16, framesOf(2, noise(20, 16)));
    // The truncated case drops 6 of the 50 declared bytes. Eight whole frame groups are still
    // there, yet the first packet is refused, unlike a later packet that is cut short. In the last
    // case 3 bytes are less than one 5-byte group, and the good packet behind them does not help.
    Case const cases[] = {
        {"empty input", Bytes()},
        {"short header", hex("00 05 00")},
        {"bits code 3", hex("00 05 00 30 00 00 00 00 00")},
        {"truncated first packet", Bytes(good.begin(), good.end() - 6)},
        {"no whole frame group", hex("00 03 00 00 00 00 00") + good},
    };
    for (Case const& c : cases)
    {
        Source source(sourceOf(c.stream));
        EXPECT_FALSE(source.preload()) << c.name;
        EXPECT_EQ(source.read(10)->size(), 0u) << c.name;
        EXPECT_THROW(source.info(), Kavrel::Exceptions::InvalidFormat) << c.name;
        EXPECT_TRUE(source.endOfStream()) << c.name;
    }
}

TEST(S302MSource, PacketsWithPartialFrameGroupsStayInStep)
{
    // 16-bit stereo: frame groups of 5 bytes. The first packet carries 2
    // groups and 3 more bytes, the second only 4 bytes, the third 1 group.
    std::vector<std::uint32_t> const a = noise(4, 16, 1);
    std::vector<std::uint32_t> const b = noise(2, 16, 2);
    Bytes first = packet(16, framesOf(2, a));
    // The size is raised from 10 to 13 in its low byte, to match the three bytes added next. There
    // is no carry into first[0].
    first[1] = static_cast<unsigned char>(first[1] + 3);
    first.insert(first.end(), {0xAA, 0xBB, 0xCC});
    Bytes const second = hex("00 04 00 00 11 22 33 44");
    Bytes const third = packet(16, framesOf(2, b));
    Bytes const stream = first + second + third;

    // Only whole groups count: the 3 spare bytes of the first packet and all 4 of the second are
    // dropped. If they were joined to what follows, the third header would be taken for audio.
    Bytes expected = pcmOf(16, a) + pcmOf(16, b);
    EXPECT_EQ(decodeAll(stream), expected);
    // One byte at a time also splits each header and each leftover over several slices.
    EXPECT_EQ(decodeAll(stream, {1}), expected);
    EXPECT_EQ(decodeAll(stream, {2, 0, 3, 0, 0, 5}), expected);
}

TEST(S302MSource, PacketsWithoutAudioArePassedOver)
{
    std::vector<std::uint32_t> const a = noise(6, 24, 1);
    std::vector<std::uint32_t> const b = noise(6, 24, 2);
    // The second empty header also says 16 bits where the stream has 24. It is passed over all the
    // same, so the format is not held against packets of size 0.
    Bytes const stream = packet(24, framesOf(2, a)) + hex("00 00 00 20") + hex("00 00 00 00") +
                         packet(24, framesOf(2, b));
    Source source(sourceOf(stream));
    std::unique_ptr<Kavrel::DataIO::Slice> first = source.read(0);
    EXPECT_EQ(S302MFixtures::bytesOf(*first), pcmOf(24, a));
    // This one read gets past both empty packets and returns audio, not an empty slice.
    std::unique_ptr<Kavrel::DataIO::Slice> second = source.read(0);
    EXPECT_EQ(S302MFixtures::bytesOf(*second), pcmOf(24, b));
    EXPECT_TRUE(source.endOfStream());
}

TEST(S302MSource, AFormatChangeIsRefused)
{
    struct Case
    {
        char const* name;
        Bytes later;
    };
    // The first three cases change one format field each. The last has a width code that is
    // invalid in itself, but after a good first packet it is reported as a format change too.
    Case const cases[] = {
        {"channels", packet(24, framesOf(4, noise(8, 24)))},
        {"bits", packet(16, framesOf(2, noise(8, 16)))},
        {"identification", packet(24, framesOf(2, noise(8, 24)), 5)},
        {"bits code 3", hex("00 07 00 30 00 00 00 00 00 00 00")},
    };
    for (Case const& c : cases)
    {
        std::vector<std::uint32_t> const a = noise(6, 24, 1);
        Source source(sourceOf(packet(24, framesOf(2, a)) + c.later));
        // The audio before the change still arrives; the error comes with the read that meets the
        // later packet.
        EXPECT_EQ(S302MFixtures::bytesOf(*source.read(0)), pcmOf(24, a)) << c.name;
        BYTE_FIXTURES_EXPECT_THROW(source.read(0), Kavrel::Exceptions::InvalidFormat,
                                   "sameFormat (header, firstHeader_): AES3 S302M stream changes its format "
                                   "between packets",
                                   {});
    }
    // A reader that goes on after the error finds the packets after the
    // refused one.
    std::vector<std::uint32_t> const a = noise(6, 24, 1);
    std::vector<std::uint32_t> const b = noise(6, 24, 2);
    Source source(sourceOf(packet(24, framesOf(2, a)) + packet(16, framesOf(2, noise(8, 16))) +
                           packet(24, framesOf(2, b))));
    EXPECT_EQ(S302MFixtures::bytesOf(*source.read(0)), pcmOf(24, a));
    // The read that throws also uses up the refused packet, so the next one starts at the header
    // behind it.
    EXPECT_THROW(source.read(0), Kavrel::Exceptions::InvalidFormat);
    EXPECT_EQ(S302MFixtures::bytesOf(*source.read(0)), pcmOf(24, b));
    EXPECT_TRUE(source.endOfStream());

    // The alignment bits are not part of the format.
    Bytes later = packet(24, framesOf(2, a));
    // The low four bits of the last header byte are the alignment bits.
    later[3] = static_cast<unsigned char>(later[3] | 0x0F);
    EXPECT_EQ(decodeAll(packet(24, framesOf(2, a)) + later), pcmOf(24, a) + pcmOf(24, a));
}

TEST(S302MSource, TruncatedStreamsEndCleanly)
{
    std::vector<std::uint32_t> const a = noise(20, 24, 1);
    std::vector<std::uint32_t> const b = noise(20, 24, 2);
    Bytes const whole = packet(24, framesOf(2, a)) + packet(24, framesOf(2, b));
    // Cut inside the second packet's fourth frame: three frames of it survive.
    Bytes const cut(whole.begin(), whole.end() - 7 * 6 - 3);
    Source source(sourceOf(cut));
    // Three stereo frames are the first six samples of b.
    Bytes expected = pcmOf(24, a) + pcmOf(24, std::vector<std::uint32_t>(b.begin(), b.begin() + 6));
    EXPECT_EQ(S302MFixtures::drain(source), expected);
    EXPECT_TRUE(source.endOfStream());

    // A header cut short after the last packet.
    Source shortHeader(sourceOf(packet(24, framesOf(2, a)) + hex("00 07"), {}));
    EXPECT_EQ(S302MFixtures::bytesOf(*shortHeader.read(0)), pcmOf(24, a));
    // Two bytes are still waiting, so this is not yet the end. Were it true here, a reader would
    // stop without ever hearing of the cut header.
    EXPECT_FALSE(shortHeader.endOfStream());
    BYTE_FIXTURES_EXPECT_THROW(shortHeader.read(0), Kavrel::Exceptions::NotEnoughData,
                               "Not enough data to read from the source", {});
    // Told once: then the stream is at its end, so that a reader that goes on
    // after the error stops rather than failing at every read.
    EXPECT_TRUE(shortHeader.endOfStream());
    EXPECT_EQ(shortHeader.read(0)->size(), 0u);
    Kavrel::DataIO::Chain out;
    EXPECT_EQ(shortHeader.readSamples(5, out), 0u);
}

TEST(S302MSource, InputWithNothingNowGoesOnLater)
{
    std::vector<std::uint32_t> const a = noise(40, 16, 3);
    Bytes const stream = packet(16, framesOf(2, std::vector<std::uint32_t>(a.begin(), a.begin() + 20))) +
                         packet(16, framesOf(2, std::vector<std::uint32_t>(a.begin() + 20, a.end())));
    // Every other piece is empty: the decoder must not lose its place.
    EXPECT_EQ(decodeAll(stream, {13, 0, 3, 0, 8, 0, 0, 6}), pcmOf(16, a));
}

TEST(S302MSource, ReadSamplesCutsSlicesAtSampleBoundaries)
{
    std::vector<std::uint32_t> const samples = noise(204, 24, 9);
    Source source(sourceOf(packet(24, framesOf(2, samples))));
    Kavrel::DataIO::Chain out;
    // Asking for 0 takes nothing, as the next call still starts at the first sample.
    EXPECT_EQ(source.readSamples(0, out), 0u);
    EXPECT_EQ(source.readSamples(10, out), 10u);
    Bytes const all = pcmOf(24, samples);
    // A sample here means one for each channel: 10 samples of 2 channels at 3 bytes are 60 bytes.
    EXPECT_EQ(S302MFixtures::bytesOf(out), Bytes(all.begin(), all.begin() + 60));
    // A plain read goes on inside the packet that readSamples has begun and returns what is left:
    // 102 - 10 = 92 samples.
    std::unique_ptr<Kavrel::DataIO::Slice> rest = source.read(0);
    EXPECT_EQ(rest->size(), 92u * 6);
    EXPECT_EQ(S302MFixtures::bytesOf(*rest), Bytes(all.begin() + 60, all.end()));
    Kavrel::DataIO::Chain more;
    EXPECT_EQ(source.readSamples(10, more), 0u);
}

TEST(S302MSource, ReadSamplesJoinsPackets)
{
    std::vector<std::uint32_t> const samples = noise(2 * 30, 16, 4);
    Bytes stream;
    for (int i = 0; i < 3; ++i)
        stream = stream + packet(16, framesOf(2, std::vector<std::uint32_t>(samples.begin() + 20 * i,
                                                                            samples.begin() + 20 * (i + 1))));
    Source source(sourceOf(stream));
    Kavrel::DataIO::Chain out;
    // The three packets hold 10 samples each, so 25 takes two whole ones and half of the third.
    EXPECT_EQ(source.readSamples(25, out), 25u);
    // Only 5 samples are left. The short count is how the end shows, not an error.
    EXPECT_EQ(source.readSamples(25, out), 5u);
    EXPECT_EQ(S302MFixtures::bytesOf(out), pcmOf(16, samples));
}

TEST(S302MSource, OffsetAndSkipCountInputBytes)
{
    Bytes const p1 = packet(16, framesOf(2, noise(4, 16, 1)));
    std::vector<std::uint32_t> const b = noise(4, 16, 2);
    Bytes const p2 = packet(16, framesOf(2, b));
    Source source(sourceOf(p1 + p2));
    EXPECT_EQ(source.absoluteOffset(), 0u);
    // Each packet is 4 + 2 * 5 = 14 bytes. The skip comes before anything is read, so it has to
    // work on a Source that was not preloaded by the test.
    EXPECT_EQ(source.skip(p1.size()), p1.size());
    EXPECT_EQ(source.absoluteOffset(), p1.size());
    // Reading now starts at the second packet.
    EXPECT_EQ(S302MFixtures::drain(source), pcmOf(16, b));
    EXPECT_EQ(source.absoluteOffset(), p1.size() + p2.size());
}

TEST(S302MSource, SkipsStayInStepWithFrameGroupsAndPackets)
{
    // 16-bit stereo, frame groups of 5 bytes: three packets of 4 groups, each
    // 4 + 20 = 24 bytes. A skip passes whole headers and whole groups only.
    std::vector<std::uint32_t> const a = noise(8, 16, 1);
    std::vector<std::uint32_t> const b = noise(8, 16, 2);
    std::vector<std::uint32_t> const c = noise(8, 16, 3);
    Bytes const stream = packet(16, framesOf(2, a)) + packet(16, framesOf(2, b)) + packet(16, framesOf(2, c));
    // PCM of one packet's samples from the given frame on. A stereo frame is two samples, hence 2
    // * from.
    auto frames = [](std::vector<std::uint32_t> const& samples, std::size_t from) {
        return pcmOf(16, std::vector<std::uint32_t>(samples.begin() + static_cast<long>(2 * from), samples.end()));
    };
    struct Case
    {
        char const* what;
        bool readFirst; ///< the first packet is read before the skip
        unsigned long long asked;
        // Input bytes really passed, which can be fewer than asked for.
        unsigned long long passed;
        Bytes rest;
    };
    // Traced for the second case: of 11 bytes asked, the header takes 4 and one group 5; the last
    // 2 do not make a group, so 9 are passed and reading goes on at frame 1. In the fourth case,
    // 30 asked gives 24 + 4 = 28: the next header is passed although no group of its packet is,
    // and the decoder must remember that it is inside that packet.
    Case const cases[] = {
        {"less than a header", false, 3, 0, frames(a, 0) + frames(b, 0) + frames(c, 0)},
        {"into a frame group of the first packet", false, 4 + 7, 4 + 5, frames(a, 1) + frames(b, 0) + frames(c, 0)},
        {"a packet and part of the next header", false, 24 + 3, 24, frames(b, 0) + frames(c, 0)},
        {"a packet, a header and part of a group", false, 24 + 4 + 2, 28, frames(b, 0) + frames(c, 0)},
        {"two packets and three groups and a bit", false, 48 + 4 + 17, 48 + 4 + 15, frames(c, 3)},
        {"after the first packet was read", true, 4 + 12, 4 + 10, frames(b, 2) + frames(c, 0)},
        {"past the end", false, 1000, 72, Bytes()},
    };
    for (Case const& k : cases)
    {
        SCOPED_TRACE(k.what);
        // Pieces of 7 bytes line up with neither the headers nor the groups, so skips have to
        // cross slice boundaries.
        Source source(sourceOf(stream, {7}));
        if (k.readFirst)
        {
            Kavrel::DataIO::Chain first;
            // Four samples are exactly the first packet, so the skip starts at the second header.
            ASSERT_EQ(4u, source.readSamples(4, first));
            ASSERT_EQ(frames(a, 0), S302MFixtures::bytesOf(first));
        }
        // Taken after the optional read, so the check below is on the distance moved and not on
        // the position.
        unsigned long long const before = source.absoluteOffset();
        EXPECT_EQ(k.passed, source.skip(k.asked));
        EXPECT_EQ(before + k.passed, source.absoluteOffset());
        EXPECT_EQ(k.rest, S302MFixtures::drain(source));
    }
}

namespace
{

// Frames of a stereo stream whose channels carry the given channel-status
// blocks, the block starting at frame start.
std::vector<std::vector<SubFrame>> withStatus(size_t count, Bytes const& left, Bytes const& right, size_t start = 0)
{
    std::vector<std::vector<SubFrame>> frames = framesOf(2, noise(2 * count, 24, 7));
    for (size_t i = start; i < count; ++i)
    {
        // The position within the block starts over every 192 frames, so a long stream repeats the
        // same block.
        size_t const n = (i - start) % 192;
        frames[i][0].f = n == 0;
        // Status bits go lowest first within each byte: frame 10 of a block carries bit 2 of byte
        // 1.
        frames[i][0].c = (left[n / 8] >> (n % 8) & 1) != 0;
        frames[i][1].c = (right[n / 8] >> (n % 8) & 1) != 0;
        // The second channel's F, and V and U of both, are not read.
        frames[i][1].f = n == 5;
        frames[i][0].v = frames[i][1].u = true;
    }
    return frames;
}

} // namespace

TEST(S302MSource, ChannelStatusOfTheLastCompleteChannelWins)
{
    Bytes left(24, 0);
    left[0] = 0x80 | 0x20;          // 48 kHz, locked
    Bytes right(24, 0);
    right[0] = 0x40 | 0x04 | 0x01;  // 44.1 kHz, emphasis 1, professional
    right[1] = 0x03;                // channel mode 3
    right[2] = 0x04 | 5 << 3;       // auxiliary bits 4, 24-bit words
    right[4] = 0x80;                // times 1000/1001
    // The last byte is set so that the comparison below shows the block arriving through to its
    // end.
    right[23] = 0x5C;
    // Starting at frame 3, the 200 frames hold one whole block, frames 3 to 194. Both channels
    // complete it in the same frame, and the second channel's values are the ones kept.
    Source source(sourceOf(packet(24, withStatus(200, left, right, 3))));
    AES3Info const& info = source.info();
    EXPECT_EQ(info.samplingFrequency, Rational<int>(44100 * 1000, 1001));
    EXPECT_FALSE(info.lockIndication);
    EXPECT_EQ(info.audioSignalEmphasis, 1);
    EXPECT_EQ(info.channelMode, 3);
    EXPECT_EQ(info.useOfAuxiliarySampleBits, 4);
    EXPECT_EQ(Bytes(info.channelStatus.bytes, info.channelStatus.bytes + 24), right);
}

TEST(S302MSource, AProfessionalBlockArrivesWithItsCheckByte)
{
    // The block of the channel-status tests, written by hand, in both
    // channels from the first frame on.
    Bytes const block = hex("85 01 2C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08");
    Source source(sourceOf(packet(24, withStatus(400, block, block))));
    AES3Info const& info = source.info();
    Bytes const received(info.channelStatus.bytes, info.channelStatus.bytes + 24);
    EXPECT_EQ(ByteFixtures::toHex(received), ByteFixtures::toHex(block));
    // The check byte is worked out again from the received bytes, so a block with shifted or
    // mirrored bits would not match its own byte 23.
    EXPECT_EQ(S302MFixtures::channelStatusCheckByte(received.data()), received[23]);
    EXPECT_EQ(info.samplingFrequency, Rational<int>(48000));
    EXPECT_EQ(info.audioSignalEmphasis, 1);
    EXPECT_EQ(info.channelMode, 1);
    EXPECT_EQ(info.useOfAuxiliarySampleBits, 4);
    EXPECT_FALSE(info.lockIndication);
}

TEST(S302MSource, IncompleteBlocksLeaveTheDefaults)
{
    // All ones, so that any part of the unfinished block that leaked into the info would show. 150
    // frames are 42 short of a block.
    Bytes block(24, 0xFF);
    Source source(sourceOf(packet(24, withStatus(150, block, block))));
    AES3Info const& info = source.info();
    EXPECT_EQ(info.samplingFrequency, Rational<int>(48000));
    EXPECT_FALSE(info.lockIndication);
    EXPECT_EQ(info.channelMode, 0);
    EXPECT_EQ(Bytes(info.channelStatus.bytes, info.channelStatus.bytes + 24), Bytes(24, 0));
}

TEST(S302MSource, AFramingBitInsideABlockIsRefused)
{
    Bytes block(24, 0);
    std::vector<std::vector<SubFrame>> frames = withStatus(120, block, block);
    // The block began at frame 0 and has had 100 of its 192 frames, so a new start here
    // contradicts it.
    frames[100][0].f = true;
    EXPECT_FALSE(Source(sourceOf(packet(24, frames))).preload());

    // In a later packet the error reaches the reader.
    std::vector<std::vector<SubFrame>> later = withStatus(120, block, block);
    std::vector<std::vector<SubFrame>> firstPart(later.begin(), later.begin() + 50);
    std::vector<std::vector<SubFrame>> secondPart(later.begin() + 50, later.end());
    // Frame 60 of the block that began in the first packet. It is caught only because the block
    // position is carried from one packet to the next.
    secondPart[10][0].f = true;
    Source source(sourceOf(packet(24, firstPart) + packet(24, secondPart)));
    EXPECT_TRUE(source.preload());
    EXPECT_EQ(source.read(0)->size(), 50u * 6);
    BYTE_FIXTURES_EXPECT_THROW(source.read(0), Kavrel::Exceptions::InvalidFormat,
                               "!(recording_ && !complete_ && framing): Framing bit set during a frame.", {});
}

TEST(S302MSource, FindsTheDataTypeOfABurst)
{
    struct Case
    {
        unsigned bits;
        unsigned pc;
        bool nonZeroBefore;
        unsigned char dataType;
    };
    // 0x60 | 4 gives 4, so bits 5 and 6 of Pc are not part of the data type. Not every type is
    // accepted: 0 and 7 give 0xFF, as if there were no burst.
    Case const cases[] = {
        {16, 28, false, 28}, {16, 1, false, 1},    {16, 7, false, 0xFF},  {16, 28, true, 0xFF},
        {16, 0x60 | 4, false, 4},                  {20, 28, false, 28},   {20, 5, false, 5},
        {20, 7, false, 0xFF}, {20, 28, true, 0xFF}, {24, 28, false, 28},  {24, 8, false, 8},
        {24, 0, false, 0xFF}, {24, 28, true, 0xFF},
    };
    for (Case const& c : cases)
    {
        Source source(sourceOf(packet(c.bits, framesOf(2, burst(c.bits, c.pc, c.nonZeroBefore)))));
        EXPECT_EQ(source.info().dataType, c.dataType) << c.bits << "/" << c.pc << "/" << c.nonZeroBefore;
    }
}

TEST(S302MSource, BurstsNeedFourZeroWordsAndAWholePreamble)
{
    // The preamble at the very start (no zero words before it).
    std::vector<std::uint32_t> s = {0, 0, 0xF872, 0x4E1F, 28, 0x100};
    EXPECT_EQ(Source(sourceOf(packet(16, framesOf(2, s)))).info().dataType, 0xFF);
    // Pa without Pb.
    s = {0, 0, 0, 0, 0xF872, 0x1234, 28, 0x100};
    EXPECT_EQ(Source(sourceOf(packet(16, framesOf(2, s)))).info().dataType, 0xFF);
    // A burst cut off after Pb: no burst, and the stream is still usable.
    s = {0, 0, 0, 0, 0xF872, 0x4E1F};
    Source cut(sourceOf(packet(16, framesOf(2, s))));
    EXPECT_TRUE(cut.preload());
    EXPECT_EQ(cut.info().dataType, 0xFF);
    // A false start first, then a real burst further on.
    s = {0, 0, 0, 0, 0xF872, 0x1234, 9, 9, 0, 0, 0, 0, 0xF872, 0x4E1F, 5, 0x100};
    EXPECT_EQ(Source(sourceOf(packet(16, framesOf(2, s)))).info().dataType, 5);
    // Only the first packet is searched.
    Bytes const stream = packet(16, framesOf(2, noise(20, 16))) + packet(16, framesOf(2, burst(16, 28)));
    EXPECT_EQ(Source(sourceOf(stream)).info().dataType, 0xFF);
}

TEST(S302MSource, FramesSkippedInsideAChannelStatusBlockKeepItWhole)
{
    // Blocks of 192 frames in both channels over two packets; the skip passes
    // over 50 frames of the second packet in the middle of the first block.
    Bytes left(24, 0);
    Bytes right(24, 0);
    left[0] = 0x40; // 44100 Hz
    std::vector<std::vector<SubFrame>> const frames = withStatus(400, left, right);
    std::vector<std::vector<SubFrame>> const first(frames.begin(), frames.begin() + 100);
    std::vector<std::vector<SubFrame>> const second(frames.begin() + 100, frames.end());
    Source source(sourceOf(packet(24, first) + packet(24, second)));
    ASSERT_TRUE(source.preload());
    EXPECT_EQ(100u * 6, source.read(0)->size());
    // 4 + 50 * 7 = 354 bytes: the second header and frames 100 to 149.
    EXPECT_EQ(4u + 50 * 7, source.skip(4 + 50 * 7));
    Bytes rest;
    // The next framing bit is at frame 192. If the 50 skipped frames were not counted, the block
    // would stand at 142 frames there and the bit would be refused as coming inside a block.
    EXPECT_NO_THROW(rest = S302MFixtures::drain(source));
    // Frames 150 to 399 are left, 250 in all.
    EXPECT_EQ(250u * 6, rest.size());
}
