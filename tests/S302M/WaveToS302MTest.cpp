/*
 * Feeds small in-memory Wave files to the converter and compares the SMPTE 302M packets it returns
 * with hand-worked bytes, or decodes them again through Source and compares the result with the
 * original PCM. Expected packets consist of a 4-byte header followed by frames that carry one
 * sample pair, 5 bytes at 16 bits and 7 bytes at 24 bits. Refused input shows up in one of three
 * ways: preload() returns false, preload() throws, or only read() throws. The tests pin down which
 * one applies, along with the exact message. The last test needs external essence fixtures and is
 * skipped without them.
 */
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Essence/AES3/S302M/Header.h>
#include <Kavrel/Essence/AES3/S302M/Source.h>
#include <Kavrel/Essence/Converters/WaveToS302M.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <ByteFixtures.h>
#include <EssenceManifest.h>
#include <S302MFixtures.h>

#include <gtest/gtest.h>

using Kavrel::Essence::AES3::S302M::Header;
using Kavrel::Essence::AES3::S302M::Source;
using Kavrel::Essence::Converters::WaveToS302M;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using S302MFixtures::Bytes;
using S302MFixtures::sourceOf;
using S302MFixtures::waveFile;

namespace
{

// Little-endian PCM of samples of the given width.
Bytes pcm(unsigned bits, std::vector<std::uint32_t> const& samples)
{
    return S302MFixtures::pcmOf(bits, samples);
}

// Returns raw bytes, not hex text; toHex does that step. The result is a copy of its own, so it
// can be used after the temporary slice from an expression like *converter.read(1000) has been
// destroyed.
Bytes hexOf(Kavrel::DataIO::Slice const& slice)
{
    return S302MFixtures::bytesOf(slice);
}

// Every packet of a converter, read with the given size wish.
std::vector<Bytes> packets(WaveToS302M& converter, unsigned long long wish)
{
    std::vector<Bytes> out;
    // Counts empty reads over the whole call and is not reset by a packet. An empty slice before
    // the end of the stream means "nothing now", so it is retried, but the limit of 16 keeps a
    // stalled converter from looping forever. The caller then gets too few packets and its size
    // checks fail.
    int empties = 0;
    while (!converter.endOfStream() && empties < 16)
    {
        std::unique_ptr<Kavrel::DataIO::Slice> slice = converter.read(wish);
        if (slice->size() == 0)
        {
            ++empties;
            continue;
        }
        out.push_back(S302MFixtures::bytesOf(*slice));
    }
    return out;
}

Bytes joined(std::vector<Bytes> const& parts)
{
    Bytes out;
    for (Bytes const& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// PCM through the converter and back through the 302M source.
Bytes roundTrip(Bytes const& wave, std::vector<size_t> pieces = {})
{
    // The converter is itself a SliceSource, so Source can pull packets straight from it. The
    // pieces only affect how the Wave input is cut up, not the packets between converter and
    // Source.
    Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> converter(new WaveToS302M(sourceOf(wave, pieces)));
    Source source(converter);
    return S302MFixtures::drain(source);
}

} // namespace

// Samples go out least significant bit first, each followed by four more bits that are zero here.
// At 16 bits the second sample therefore starts at bit 20: its value 1 sets the upper bit of the
// low nibble in byte 2, giving 08. At 24 bits it starts at bit 28, so its top bit is bit 51, which
// is 10 in byte 6.
TEST(WaveToS302M, StereoBlocksBecomePairFrames)
{
    struct Case
    {
        char const* name;
        unsigned bits;
        char const* block;
        char const* frame;
    };
    Case const cases[] = {
        {"16-bit first sample 1", 16, "01 00 00 00", "80 00 00 00 00"},
        {"16-bit second sample 1", 16, "00 00 01 00", "00 00 08 00 00"},
        {"16-bit second sample all ones", 16, "00 00 FF FF", "00 00 0F FF F0"},
        {"16-bit first sample all ones", 16, "FF FF 00 00", "FF FF 00 00 00"},
        {"24-bit samples 1 and 2", 24, "01 00 00 02 00 00", "80 00 00 04 00 00 00"},
        {"24-bit second sample top bit", 24, "00 00 00 00 00 80", "00 00 00 00 00 00 10"},
        {"24-bit mixed", 24, "12 34 56 9A BC DE", "48 2C 6A 05 93 D7 B0"},
    };
    for (Case const& c : cases)
    {
        WaveToS302M converter(sourceOf(waveFile(2, c.bits, 48000, hex(c.block))));
        std::unique_ptr<Kavrel::DataIO::Slice> packet = converter.read(1000);
        Bytes const frame = hex(c.frame);
        // The size field is 16 bits, high byte first, and excludes the header itself. A single
        // frame is 5 or 7 bytes, so the high byte stays 0. The last byte tells 24-bit audio (20)
        // from 16-bit audio (00).
        Bytes expected = {0x00, static_cast<unsigned char>(frame.size()), 0x00,
                          static_cast<unsigned char>(c.bits == 24 ? 0x20 : 0x00)};
        EXPECT_EQ(ByteFixtures::toHex(hexOf(*packet)), ByteFixtures::toHex(expected + frame)) << c.name;
        // And back.
        EXPECT_EQ(ByteFixtures::toHex(roundTrip(waveFile(2, c.bits, 48000, hex(c.block)))),
                  ByteFixtures::toHex(hex(c.block)))
            << c.name;
    }
}

TEST(WaveToS302M, PacketsHoldWhatTheSizeAllows)
{
    // 16-bit stereo, a read of 4 + 65535 bytes: 13107 frames.
    Bytes const big = pcm(16, S302MFixtures::noise(2 * 14000, 16));
    // 65535 is the largest value the 16-bit size field can hold and is exactly 13107 frames of 5
    // bytes, so this packet is filled to the last byte.
    WaveToS302M converter(sourceOf(waveFile(2, 16, 48000, big)));
    std::unique_ptr<Kavrel::DataIO::Slice> packet = converter.read(4 + 65535);
    ASSERT_EQ(packet->size(), 4u + 65535u);
    EXPECT_EQ(Bytes(packet->begin(), packet->begin() + 4), hex("FF FF 00 00"));
    // Larger wishes are cut to the largest packet.
    EXPECT_EQ(converter.read(1ULL << 40)->size(), 4u + (14000 - 13107) * 5u);
    EXPECT_TRUE(converter.endOfStream());

    // 24-bit stereo, read(100): 14 frames, 84 Wave bytes, a packet of 4 + 98.
    WaveToS302M small(sourceOf(waveFile(2, 24, 48000, pcm(24, S302MFixtures::noise(2 * 20, 24)))));
    std::unique_ptr<Kavrel::DataIO::Slice> p = small.read(100);
    // The packet is 2 bytes larger than the wish of 100: the wish steers the frame count but is no
    // hard upper limit, so callers must go by the size of the slice.
    ASSERT_EQ(p->size(), 102u);
    EXPECT_EQ(Bytes(p->begin(), p->begin() + 4), hex("00 62 00 20"));
    // read(3) still converts one frame.
    EXPECT_EQ(small.read(3)->size(), 4u + 7u);
    // Even a wish of 0 yields one whole frame as long as audio is left, so an empty slice can't be
    // taken as the answer to a small wish. Of the 20 frames, 14 + 1 + 1 are used by now.
    EXPECT_EQ(small.read(0)->size(), 4u + 7u);
}

TEST(WaveToS302M, FourChannelsMakeFrameGroupsOfTwoPairs)
{
    std::vector<std::uint32_t> const samples = {0x0001, 0x0002, 0x0004, 0x0008};
    // One sample time of four channels becomes two 5-byte pair frames in a row. The values 1, 2, 4
    // and 8 each set a different single bit, so swapped channels or pairs would show in the bytes.
    WaveToS302M converter(sourceOf(waveFile(4, 16, 48000, pcm(16, samples))));
    Bytes const packet = hexOf(*converter.read(1000));
    ASSERT_EQ(packet.size(), 4u + 10u);
    EXPECT_EQ(packet[2], 0x40); // channel code 1: 4 channels
    EXPECT_EQ(packet[3], 0x00);
    // Channels 1-2 in bytes 0-4, channels 3-4 in bytes 5-9.
    EXPECT_EQ(ByteFixtures::toHex(Bytes(packet.begin() + 4, packet.end())),
              ByteFixtures::toHex(hex("80 00 04 00 00") + hex("20 00 01 00 00")));
    for (unsigned channels : {6u, 8u})
    {
        WaveToS302M c(sourceOf(waveFile(channels, 24, 48000, pcm(24, S302MFixtures::noise(channels, 24)))));
        Bytes const p = hexOf(*c.read(1000));
        EXPECT_EQ(p.size(), 4u + channels / 2 * 7u);
        // The top two bits hold the number of pairs minus one: 6 channels give 2 and 8 channels
        // give 3.
        EXPECT_EQ(p[2] >> 6, int(channels / 2 - 1));
    }
}

TEST(WaveToS302M, RoundTripsEveryLayoutBitExactly)
{
    for (unsigned bits : {16u, 24u})
        for (unsigned channels : {2u, 4u, 6u, 8u})
        {
            // 5000 sample times per layout exceed a single packet in the wider ones: 8 channels at
            // 24 bits need 5000 * 28 = 140000 bytes of frames, over the 65535 limit, so packet
            // boundaries are part of the round trip.
            Bytes const data = pcm(bits, S302MFixtures::noise(channels * 5000, bits, bits + channels));
            Bytes const wave = waveFile(channels, bits, 48000, data);
            EXPECT_TRUE(roundTrip(wave) == data) << bits << "/" << channels;
            EXPECT_TRUE(roundTrip(wave, {1, 7, 100, 3}) == data) << bits << "/" << channels;
            // Pieces that leave the converter with nothing now, now and then
            // (after the four reads of the Wave headers).
            EXPECT_TRUE(roundTrip(wave, {100, 100, 100, 100, 0, 4096, 0, 13}) == data) << bits << "/" << channels;
        }
}

TEST(WaveToS302M, ExtensibleFormatIsAccepted)
{
    Bytes const data = pcm(24, S302MFixtures::noise(6 * 100, 24));
    // 0xFFFE is the extensible format tag, whose format chunk is longer than the plain PCM one, so
    // the data chunk also starts later in the file.
    Bytes const wave = waveFile(6, 24, 48000, data, 0xFFFE);
    EXPECT_TRUE(roundTrip(wave) == data);
}

TEST(WaveToS302M, StopsAtTheEndOfTheDataChunk)
{
    // A chunk after 'data' is no audio.
    Bytes const data = pcm(16, S302MFixtures::noise(2 * 10, 16));
    // The length field says 8 and eight bytes of 0x55 follow. Were they read as audio, they would
    // add two 4-byte stereo blocks to the output.
    Bytes const list = hex("4C 49 53 54 08 00 00 00") + Bytes(8, 0x55);
    Bytes const wave = waveFile(2, 16, 48000, data, 1, list);
    WaveToS302M converter(sourceOf(wave));
    std::vector<Bytes> const out = packets(converter, 10000);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 4u + 10 * 5u);
    EXPECT_TRUE(converter.endOfStream());
    // Reading on after the end gives an empty slice rather than an exception.
    EXPECT_EQ(converter.read(10000)->size(), 0u);
    EXPECT_TRUE(roundTrip(wave) == data);

    // A partial block at the end of the data chunk is no frame either.
    Bytes const odd = data + hex("01 02 03");
    WaveToS302M partial(sourceOf(waveFile(2, 16, 48000, odd, 1, list)));
    // The three extra bytes are less than one 4-byte block and are dropped. The joined size also
    // shows that there was just one packet, since a second one would add another 4-byte header.
    EXPECT_EQ(joined(packets(partial, 10000)).size(), 4u + 10 * 5u);
    EXPECT_TRUE(partial.endOfStream());

    // A data length beyond the file: what is there is converted.
    Bytes cut = waveFile(2, 16, 48000, data);
    // Bytes 40 to 43 are the little-endian data length in a file with a 16-byte format chunk. 00
    // 10 00 00 reads as 4096, while only 40 bytes follow.
    cut[40] = 0x00;
    cut[41] = 0x10; // 4096 bytes announced
    EXPECT_TRUE(roundTrip(cut) == data);
}

TEST(WaveToS302M, UnknownDataLengthRunsToTheEnd)
{
    Bytes const data = pcm(24, S302MFixtures::noise(2 * 50, 24));
    Bytes wave = waveFile(2, 24, 48000, data);
    // A length field of all ones stands for an unknown length, so audio runs to the end of the
    // input. The two bytes appended below don't fill a 6-byte block and must not appear in the
    // output.
    for (int i = 40; i < 44; ++i)
        wave[i] = 0xFF;
    EXPECT_TRUE(roundTrip(wave + hex("01 02")) == data);
}

TEST(WaveToS302M, OffsetCountsTheBytesDelivered)
{
    Bytes const data = pcm(16, S302MFixtures::noise(2 * 30, 16));
    WaveToS302M converter(sourceOf(waveFile(2, 16, 48000, data)));
    EXPECT_EQ(converter.absoluteOffset(), 0u);
    unsigned long long total = 0;
    for (int i = 0; i < 3; ++i)
    {
        total += converter.read(54)->size(); // 10 frames each
        // The offset is counted in packet bytes, headers included, and not in Wave bytes: a step
        // is 54 here, although only 40 bytes of PCM were used for it.
        EXPECT_EQ(converter.absoluteOffset(), total);
    }
    EXPECT_EQ(total, 3 * (4u + 50u));
    EXPECT_TRUE(converter.endOfStream());
}

TEST(WaveToS302M, SkipPassesOverWavePayload)
{
    std::vector<std::uint32_t> const samples = S302MFixtures::noise(2 * 10, 16);
    Bytes const data = pcm(16, samples);
    WaveToS302M converter(sourceOf(waveFile(2, 16, 48000, data, 1, hex("4C 49 53 54 04 00 00 00 AA BB CC DD"))));
    // skip() counts Wave payload bytes, unlike absoluteOffset(). It works before any read or
    // preload, so the Wave headers are passed without being counted in the result.
    EXPECT_EQ(converter.skip(8), 8u); // two frames
    Bytes const packet = hexOf(*converter.read(1000));
    EXPECT_EQ(packet.size(), 4u + 8 * 5u);
    // The 8 skipped bytes leave no trace in the offset, which holds only what read() delivered.
    EXPECT_EQ(converter.absoluteOffset(), packet.size());
    // Never beyond the data chunk.
    WaveToS302M other(sourceOf(waveFile(2, 16, 48000, data, 1, hex("4C 49 53 54 04 00 00 00 AA BB CC DD"))));
    // The return value is what was really skipped: 40 bytes, not the 1000 asked for and not the
    // chunk that follows the data.
    EXPECT_EQ(other.skip(1000), data.size());
    EXPECT_TRUE(other.endOfStream());
}

TEST(WaveToS302M, StreamsWithoutUsablePCMAreRefused)
{
    Bytes const data = pcm(16, S302MFixtures::noise(4, 16));
    struct Case
    {
        char const* name;
        Bytes wave;
    };
    Bytes const plain = waveFile(2, 16, 48000, data);
    Bytes noFormat = hex("52 49 46 46 00 00 00 00 57 41 56 45") + hex("64 61 74 61 08 00 00 00") + data;
    // Bytes 12 to 35 of the plain file are its complete format chunk, 8 bytes of chunk header and
    // 16 of body. Placed behind the data it comes too late to be used.
    Bytes formatAfterData = noFormat + Bytes(plain.begin() + 12, plain.begin() + 36);
    Bytes noData = Bytes(plain.begin(), plain.begin() + 36);
    Bytes notWave = waveFile(2, 16, 48000, data);
    notWave[8] = 'A';
    Case const cases[] = {
        {"A-law", waveFile(2, 16, 48000, data, 6)},
        {"float", waveFile(2, 16, 48000, data, 3)},
        {"no format chunk", noFormat},
        {"format after data", formatAfterData},
        {"no data chunk", noData},
        {"not RIFF/WAVE", notWave},
        {"too short", hex("52 49 46 46 00")},
    };
    for (Case const& c : cases)
    {
        WaveToS302M converter(sourceOf(c.wave));
        // These inputs are refused by returning false, without an exception. The second call
        // checks that the outcome is kept, and read() then turns it into InvalidFormat.
        EXPECT_FALSE(converter.preload()) << c.name;
        EXPECT_FALSE(converter.preload()) << c.name;
        BYTE_FIXTURES_EXPECT_THROW(converter.read(100), Kavrel::Exceptions::InvalidFormat,
                                   "this -> preload (): Wave file contains invalid data", {});
    }
}

TEST(WaveToS302M, OnlyLayoutsThatSMPTE302MCarriesAreAccepted)
{
    // Each row breaks one rule only, either the channel count or the sample rate, so the expected
    // message doesn't depend on the order of the checks.
    struct Case
    {
        unsigned channels;
        unsigned bits;
        unsigned rate;
        char const* message;
    };
    char const* const channelsMessage = "numberOfChannels == 2 || numberOfChannels == 4 || numberOfChannels == 6 || "
                                        "numberOfChannels == 8: SMPTE 302M carries 2, 4, 6 or 8 channels";
    char const* const rateMessage = "samplesPerSecond == 48000: SMPTE 302M carries audio sampled at 48 kHz";
    Case const cases[] = {
        {1, 16, 48000, channelsMessage}, {3, 16, 48000, channelsMessage},  {5, 24, 48000, channelsMessage},
        {7, 24, 48000, channelsMessage}, {10, 16, 48000, channelsMessage}, {0, 16, 48000, channelsMessage},
        {2, 16, 44100, rateMessage},     {2, 24, 96000, rateMessage},      {8, 24, 32000, rateMessage},
    };
    for (Case const& c : cases)
    {
        unsigned const block = c.channels * c.bits / 8;
        // With 0 channels the block size is 0; the max() still gives the file 4 bytes of data, so
        // it is refused for its channels and not for an empty data chunk.
        WaveToS302M converter(sourceOf(waveFile(c.channels, c.bits, c.rate, Bytes(4 * std::max(block, 1u), 1))));
        // Unlike an unsuitable format tag, a PCM layout that can't be carried makes the first
        // preload() throw. Later calls return false instead of throwing again.
        BYTE_FIXTURES_EXPECT_THROW(converter.preload(), Kavrel::Exceptions::InvalidFormat, c.message, {});
        // The failure is the outcome from then on.
        EXPECT_FALSE(converter.preload());
        EXPECT_THROW(converter.read(100), Kavrel::Exceptions::InvalidFormat);
    }
}

TEST(WaveToS302M, SampleWidthsOtherThan16And24FailOnRead)
{
    WaveToS302M twenty(sourceOf(waveFile(2, 20, 48000, Bytes(12, 0))));
    // preload() doesn't judge the sample width, so true is no promise that read() will work. 20
    // bits gives NotImplemented, the other widths below InvalidFormat, and callers that catch only
    // one type will miss the other.
    EXPECT_TRUE(twenty.preload());
    BYTE_FIXTURES_EXPECT_THROW(twenty.read(100), Kavrel::Exceptions::NotImplemented,
                               "AES3 source still does not support 20 bit per sample.", {});
    for (unsigned bits : {8u, 12u, 18u, 32u})
    {
        WaveToS302M converter(sourceOf(waveFile(2, bits, 48000, Bytes(16, 0))));
        EXPECT_TRUE(converter.preload()) << bits;
        BYTE_FIXTURES_EXPECT_THROW(converter.read(100), Kavrel::Exceptions::InvalidFormat,
                                   "SMPTE 302M does not support " + std::to_string(bits) + " bits per sample.", {});
    }
}

TEST(WaveToS302M, BlockAlignMustMatchTheSamples)
{
    for (unsigned blockAlign : {0u, 1u, 3u, 5u, 8u})
    {
        Bytes wave = waveFile(2, 16, 48000, Bytes(16, 0));
        // Byte 32 is the low byte of the block alignment. The right value for 16-bit stereo is 2 *
        // 16 / 8 = 4, the one value the list leaves out.
        wave[32] = static_cast<unsigned char>(blockAlign);
        WaveToS302M converter(sourceOf(wave));
        BYTE_FIXTURES_EXPECT_THROW(converter.preload(), Kavrel::Exceptions::InvalidFormat,
                                   "blockAlign == numberOfChannels * bitsPerSample / 8: Wave file block alignment "
                                   "does not match its channels and sample width",
                                   {});
    }
}

TEST(WaveToS302M, ShortFormatChunksAreRefused)
{
    Bytes const data = Bytes(8, 0);
    auto withFormat = [&](Bytes const& body) {
        Bytes out = hex("52 49 46 46 00 00 00 00 57 41 56 45 66 6D 74 20");
        // The body length is written as a single byte and completed by three zeros to a 32-bit
        // little-endian field, so bodies must stay below 256 bytes.
        out.push_back(static_cast<unsigned char>(body.size()));
        out.insert(out.end(), {0, 0, 0});
        out = out + body + hex("64 61 74 61 08 00 00 00") + data;
        return out;
    };
    Bytes const plain = waveFile(2, 16, 48000, data);
    Bytes const extensible = waveFile(2, 16, 48000, data, 0xFFFE);
    // The format body starts at offset 20, after 12 bytes of file header and 8 of chunk header. It
    // is 16 bytes long for plain PCM and 40 for the extensible form.
    Bytes const pcm16 = Bytes(plain.begin() + 20, plain.begin() + 36);
    Bytes const ext = Bytes(extensible.begin() + 20, extensible.begin() + 60);
    struct Case
    {
        Bytes body;
        char const* message;
    };
    // The lengths sit at the edges of the checks: 13 fails the base size, 14 passes it but is too
    // short for PCM, and 39 is one byte short of the extensible form.
    Case const cases[] = {
        {Bytes(pcm16.begin(), pcm16.begin() + 13),
         "chunkLength >= sizeof (Wave::FormatBaseChunk): Wave file Format chunk is shorter than expected"},
        {Bytes(pcm16.begin(), pcm16.begin() + 14),
         "headerSlice.size () >= sizeof (Wave::FormatPCMChunk): Wave PCM Format chunk is shorter than expected"},
        {Bytes(ext.begin(), ext.begin() + 39),
         "headerSlice.size () >= sizeof (Wave::FormatExtensibleChunk): Wave Format Extensible Format chunk is "
         "shorter than expected"},
    };
    for (Case const& c : cases)
    {
        WaveToS302M converter(sourceOf(withFormat(c.body)));
        BYTE_FIXTURES_EXPECT_THROW(converter.preload(), Kavrel::Exceptions::InvalidFormat, c.message, {});
        EXPECT_FALSE(converter.preload());
    }
    // A longer chunk is fine: the rest is passed over.
    Bytes longer = pcm16 + Bytes(30, 0xEE);
    EXPECT_TRUE(WaveToS302M(sourceOf(withFormat(longer))).preload());
    // A 14-byte chunk of a tag that is not PCM is no error, only no PCM.
    Bytes alaw = Bytes(pcm16.begin(), pcm16.begin() + 14);
    // Changes the format tag from 1 to 6. The PCM length check applies only to the PCM tag, so
    // preload() returns false here where the same 14 bytes threw above.
    alaw[0] = 6;
    EXPECT_FALSE(WaveToS302M(sourceOf(withFormat(alaw))).preload());
}

TEST(WaveToS302M, EssenceFixturesRoundTripBitExactly)
{
    EssenceManifest::Fixtures fixtures;
    if (!fixtures.available())
        GTEST_SKIP() << "no essence fixtures";
    char const* const names[] = {"s302m_s16_2ch.decoded.wav", "s302m_s24_8ch.decoded.wav", "wav_s16_stereo.wav",
                                 "wav_s24_6ch_extensible.wav", "bwf_s24_bext_list.wav"};
    for (char const* name : names)
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& entry = fixtures.entry(name);
        Bytes const wave = fixtures.bytes(name);
        Kavrel::Essence::Wave::WaveReader reader(sourceOf(wave));
        Bytes const data = S302MFixtures::drain(reader);
        // Length and digest from the manifest confirm the PCM read by WaveReader first, so a later
        // mismatch points to the converter or Source and not to the reference data.
        ASSERT_EQ(data.size(), entry["dataLength"].asUInt());
        EXPECT_EQ(EssenceManifest::md5(data), entry["dataMd5"].asString());

        WaveToS302M converter(sourceOf(wave));
        std::vector<Bytes> const out = packets(converter, 5000);
        // Size of the frames for one sample time over all channels, with 4 extra bits per sample:
        // 2 * 20 / 8 = 5 for 16-bit stereo, 8 * 28 / 8 = 28 for 24-bit with 8 channels. A packet
        // must hold a whole number of these groups.
        unsigned const group = unsigned(entry["channels"].asUInt()) * (unsigned(entry["bitsPerSample"].asUInt()) + 4) / 8;
        for (Bytes const& p : out)
        {
            Header const header(p.data());
            EXPECT_EQ(header.audioPacketSize() + 4u, p.size());
            EXPECT_EQ(header.audioPacketSize() % group, 0u);
            EXPECT_EQ(header.numberOfChannels(), entry["channels"].asUInt());
            EXPECT_EQ(header.bitsPerSample(), entry["bitsPerSample"].asUInt());
            EXPECT_EQ(header.channelIdentification(), 0);
        }
        // The joined packets are handed over in pieces whose length is unrelated to the packet
        // size, so Source has to find the headers by the size fields and not by slice boundaries.
        Source source(sourceOf(joined(out), {4093}));
        EXPECT_TRUE(S302MFixtures::drain(source) == data) << "round trip differs";
        EXPECT_TRUE(roundTrip(wave) == data) << "chained round trip differs";
    }
}
