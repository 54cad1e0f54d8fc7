// Placing inputs on the channels of sound elements and writing the
// elements.

#include <Kavrel/Essence/AES3/S302M/Header.h>
#include <Kavrel/Essence/Converters/S331MMux.h>
#include <Kavrel/Essence/SampleCountSelector.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidState.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>

#include "../Wave/WaveTestSupport.h"
#include "S331MTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using Essence::Converters::S331MMux;
using namespace S331MTest;

namespace
{

// Interleaved PCM of frames frames, channels channels, bytes per channel:
// channel c of frame f holds a distinct value.
Bytes pcmBytes(std::size_t frames, unsigned channels, unsigned bytes, unsigned salt = 0)
{
    Bytes out;
    for (std::size_t f = 0; f < frames; ++f)
        for (unsigned c = 0; c < channels; ++c)
        {
            // The salt shifts the pattern by whole channels. An input placed from output channel k
            // on and made with salt k therefore carries pattern(s, c) on output channel c.
            unsigned const v = pattern(static_cast<unsigned>(f), c + salt);
            // Writes the lowest bytes of the value, least significant first. With 2 bytes, this is
            // the low 16 bits of the pattern.
            for (unsigned b = 0; b < bytes; ++b)
                out.push_back(static_cast<unsigned char>(v >> (8 * b)));
        }
    return out;
}

// Reads until an empty slice marks the end of the stream. The limit keeps a multiplexer that does
// not end from hanging the test.
std::vector<Bytes> elements(S331MMux& mux, int limit = 1000)
{
    std::vector<Bytes> out;
    for (int i = 0; i < limit; ++i)
    {
        // The requested size of 1 does not cut the element: a read hands out one whole element, as
        // the size checks of the callers show.
        std::unique_ptr<DataIO::Slice> e = mux.read(1);
        if (e->size() == 0)
            break;
        out.push_back(bytesOf(*e));
    }
    return out;
}

// Gives the 32-bit subframe of channel c in sample s. Bits 0 to 2 hold the channel number, bits 4
// to 27 the sample and bit 28 the flag for a sample that is not valid.
unsigned int subFrameWord(Bytes const& e, unsigned s, unsigned c)
{
    unsigned char const* p = &e[4 + 32 * s + 4 * c];
    // The top byte is made unsigned before the shift, since shifting a promoted int by 24 could
    // reach its sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24);
}

TEST(Mux, OneStereoInputAtPal)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // At 25 frames a second, 48000 Hz gives 1920 samples a frame, so this input fills two elements
    // exactly. The last argument is the size of one sample of all channels: 2 * 3 = 6 bytes.
    mux.addPCMStream(scripted(pcmBytes(1920 * 2, 2, 3)), 24, 24, 2, 48000, 6);
    std::vector<Bytes> const out = elements(mux);
    ASSERT_EQ(out.size(), 2u);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        Bytes const& e = out[i];
        ASSERT_EQ(e.size(), 4u + 32 * 1920);
        // The count 1920 is 0x0780, stored low byte first, and 0x03 flags channels 0 and 1 as
        // valid.
        EXPECT_EQ(Bytes(e.begin(), e.begin() + 4), (Bytes{0x80, 0x80, 0x07, 0x03}));
        for (unsigned s = 0; s < 1920; s += 97)
        {
            // The second element goes on where the first stopped: its sample 0 is frame 1920 of
            // the input.
            EXPECT_EQ((subFrameWord(e, s, 0) >> 4) & 0xFFFFFF, pattern(static_cast<unsigned>(i * 1920 + s), 0));
            EXPECT_EQ((subFrameWord(e, s, 1) >> 4) & 0xFFFFFF, pattern(static_cast<unsigned>(i * 1920 + s), 1));
            // Channels without an input still get subframes with their number, a zero sample and
            // bits 28 and 31 set. The channel number does not change bit 31.
            for (unsigned c = 2; c < 8; ++c)
                EXPECT_EQ(subFrameWord(e, s, c), 0x90000000u | c) << s << " " << c;
        }
    }
    // The offset counts the bytes of whole elements: 2 * 61444 = 122888.
    EXPECT_EQ(mux.absoluteOffset(), 2u * (4 + 32 * 1920));
    EXPECT_TRUE(mux.endOfStream());
    EXPECT_EQ(mux.skip(1), 0u);
}

TEST(Mux, NtscElementsFollowTheCadence)
{
    S331MMux mux(Essence::EDIT_RATE_NTSC_FRAME);
    // A frame at 30000/1001 a second lasts 1601.6 samples, so whole counts come out even after
    // five frames with 8008 samples. Two rounds give ten elements.
    mux.addPCMStream(scripted(pcmBytes(8008 * 2, 2, 2)), 16, 16, 2, 48000, 4);
    std::vector<Bytes> const out = elements(mux);
    ASSERT_EQ(out.size(), 10u);
    // The five counts add up to 8008. A wrong order would still use up the input, so each position
    // is checked by itself.
    unsigned short const counts[5] = {1601, 1602, 1601, 1602, 1602};
    // The low bits of the first header byte tell the place in the cadence. The stream begins at 2,
    // and 1 closes the round. In the PAL tests these bits are 0.
    unsigned char const sequence[5] = {2, 3, 4, 5, 1};
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_EQ(out[i].size(), 4u + 32 * counts[i % 5]) << i;
        EXPECT_EQ(out[i][0], 0x80 | sequence[i % 5]) << i;
        EXPECT_EQ(out[i][1] | (out[i][2] << 8), counts[i % 5]);
    }
}

TEST(Mux, SkipMakesAndDropsAnElement)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    mux.addPCMStream(scripted(pcmBytes(1920 * 2, 2, 3)), 24, 24, 2, 48000, 6);
    // Although 5 bytes are asked for, a whole element is dropped and its full size returned, so
    // the stream never stands inside an element.
    EXPECT_EQ(mux.skip(5), 4u + 32 * 1920);
    std::vector<Bytes> const out = elements(mux);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ((subFrameWord(out[0], 0, 0) >> 4) & 0xFFFFFF, pattern(1920, 0));
    // The skipped element counts toward the offset just like the one that was read.
    EXPECT_EQ(mux.absoluteOffset(), 2u * (4 + 32 * 1920));
}

TEST(Mux, MonoPairThenStereo)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // The salts 0, 1 and 2 match the first output channel of each input: the two mono inputs share
    // the pair 0 and 1, and the stereo input takes 2 and 3.
    mux.addPCMStream(scripted(pcmBytes(1920, 1, 3, 0)), 24, 24, 1, 48000, 3);
    mux.addPCMStream(scripted(pcmBytes(1920, 1, 3, 1)), 24, 24, 1, 48000, 3);
    mux.addPCMStream(scripted(pcmBytes(1920, 2, 3, 2)), 24, 24, 2, 48000, 6);
    std::vector<Bytes> const out = elements(mux);
    ASSERT_EQ(out.size(), 1u);
    Bytes const& e = out[0];
    // Four channels in use set the four lowest flags.
    EXPECT_EQ(e[3], 0x0F);
    for (unsigned s = 0; s < 1920; s += 191)
    {
        for (unsigned c = 0; c < 4; ++c)
        {
            // Mono channel k carries pattern(s, k); the stereo input pattern(s, 2 + c').
            unsigned const expected = c < 2 ? pattern(s, c) : pattern(s, c);
            EXPECT_EQ((subFrameWord(e, s, c) >> 4) & 0xFFFFFF, expected) << s << " " << c;
            EXPECT_EQ(subFrameWord(e, s, c) & 7, c);
        }
        for (unsigned c = 4; c < 8; ++c)
            EXPECT_EQ(subFrameWord(e, s, c), 0x90000000u | c);
    }
}

TEST(Mux, WaveInput)
{
    using namespace WaveTest;
    Bytes const samples = pcmBytes(1920, 2, 2);
    Bytes const wave = riff(chunk("fmt ", pcmFormat(1, 2, 48000, 4, 16)) + chunk("data", samples));
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    mux.addWaveStream(scripted(wave, {7, 30, 1000}));
    std::vector<Bytes> const out = elements(mux);
    ASSERT_EQ(out.size(), 1u);
    // A 16-bit sample sits in the upper bits of the 24-bit field: 0x1234 is read back as 0x123400.
    for (unsigned s = 0; s < 1920; s += 101)
        EXPECT_EQ((subFrameWord(out[0], s, 1) >> 4) & 0xFFFFFF, (pattern(s, 1) & 0xFFFF) << 8);
    S331MMux broken(Essence::EDIT_RATE_PAL_FRAME);
    // Without a fmt chunk the input has no format. Adding it still succeeds, because the header is
    // first needed at the read.
    broken.addWaveStream(scripted(riff(chunk("data", samples))));
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { broken.read(1); }),
              L"pcmSource -> preload (): Unable to read Wave header from stream.");
}

TEST(Mux, ShortInputEndsWithSilenceThenTheStream)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // 100 frames are far fewer than the 1920 of an element, so the rest must be filled up.
    mux.addPCMStream(scripted(pcmBytes(100, 2, 3)), 24, 24, 2, 48000, 6);
    std::unique_ptr<DataIO::Slice> first = mux.read(1);
    Bytes const e = bytesOf(*first);
    ASSERT_EQ(e.size(), 4u + 32 * 1920);
    // Frame 99 is the last real one and is still valid. From frame 100 on, both channels hold
    // silence flagged as not valid.
    EXPECT_EQ((subFrameWord(e, 99, 0) >> 28) & 1, 0u);
    EXPECT_EQ(subFrameWord(e, 100, 0), 0x90000000u);
    EXPECT_EQ(subFrameWord(e, 1919, 1), 0x90000001u);
    // The padded element is the last one: an input that has run dry does not yield further
    // elements of pure silence.
    EXPECT_EQ(mux.read(1)->size(), 0u);
    EXPECT_TRUE(mux.endOfStream());
}

// ---- placement errors

template <class E>
std::wstring placementError(std::function<void(S331MMux&)> const& add)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // The inputs are added outside the guarded call, so the message returned can come only from
    // the read, where the inputs are placed. An error thrown while adding would end the test
    // instead.
    add(mux);
    return messageOf<E>([&] { mux.read(1); });
}

void stereo(S331MMux& mux, unsigned short bits = 24)
{
    // Two channels of bits / 8 bytes take bits / 4 bytes a frame: 6 at 24 bits and 4 at 16.
    mux.addPCMStream(scripted(pcmBytes(1920, 2, bits / 8)), bits, bits, 2, 48000, static_cast<unsigned short>(bits / 4));
}

void mono(S331MMux& mux, unsigned short bits = 24)
{
    mux.addPCMStream(scripted(pcmBytes(1920, 1, bits / 8)), bits, bits, 1, 48000, static_cast<unsigned short>(bits / 8));
}

Bytes aes3Stream(unsigned char channels)
{
    Essence::AES3::S302M::Header header;
    // At 24 bits, a pair of channels packs into 7 bytes, since each sample brings 4 extra bits: 2
    // * 28 = 56. Ten samples of two channels make 70 bytes. The division is exact for even channel
    // counts.
    header.audioPacketSize(static_cast<unsigned short>(channels * 7 / 2 * 10));
    header.numberOfChannels(channels);
    header.bitsPerSample(24);
    Bytes out(4);
    header.serialize(out.data());
    // The resize adds a zero payload of the length that the header announces.
    out.resize(4 + channels * 7 / 2 * 10);
    return out;
}

TEST(MuxPlacement, MonoChannelsMustComeInPairs)
{
    // A mono input waits for a second one to complete its channel pair. Here the inputs end first.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) { mono(m); }),
              L"this -> isMonoAudioMixerComplete (): Mono audio channels must always be provided in pairs.");
    // Another kind of input may not come between the two halves of a pair, be it AES3 or PCM with
    // several channels.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  mono(m);
                  m.addAES3Stream(scripted(aes3Stream(2)));
              }),
              L"this -> isMonoAudioMixerComplete (): A pair of mono audio channels must be provided prior to aes3 "
              L"essence.");
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  mono(m);
                  stereo(m);
              }),
              L"this -> isMonoAudioMixerComplete (): A pair of mono audio channels must be provided prior to "
              L"multiple audio channels.");
    // Both halves of a pair must agree in sample size, in valid bits and in rate. This case and
    // the next two change one of these at a time.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  mono(m, 16);
                  mono(m, 24);
              }),
              L"lastSourceInfo -> pcmInfo.bitsPerSample == bitsPerSample: Trying to add mono channels with different "
              L"sampling bits.");
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  mono(m);
                  m.addPCMStream(scripted(pcmBytes(10, 1, 3)), 24, 20, 1, 48000, 3);
              }),
              L"lastSourceInfo -> pcmInfo.validBitsPerSample == validBitsPerSample: Trying to add mono channels "
              L"with different valid sampling bits.");
    // The rate is compared with the first half of the pair before the input itself objects to
    // 44100 Hz, so the message is the one about mono channels.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  mono(m);
                  m.addPCMStream(scripted(pcmBytes(10, 1, 3)), 24, 24, 1, 44100, 3);
              }),
              L"lastSourceInfo -> pcmInfo.samplingFrequency == samplingFrequency: Trying to add mono channels with "
              L"different sampling frequency.");
}

TEST(MuxPlacement, DifferentBitsPerSample)
{
    // Across pairs the sample size must match as well. This gives InvalidFormat, whereas a
    // mismatch within a mono pair gives OperationNotAllowed.
    EXPECT_EQ(placementError<Exceptions::InvalidFormat>([](S331MMux& m) {
                  stereo(m, 16);
                  stereo(m, 24);
              }),
              L"bitsPerSample_ == bitsPerSample: Trying to multiplex AES sources with different number of bits per "
              L"sample");
}

TEST(MuxPlacement, NinthInputIsRefusedAtOnce)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    for (int i = 0; i < 8; ++i)
        mono(mux);
    // The limit on inputs is checked when one is added, before any read. The refused call leaves
    // the eight inputs in place, so the multiplexer can still be used.
    EXPECT_EQ(messageOf<Exceptions::OperationNotAllowed>([&] { mono(mux); }),
              L"initialSources_.size () < MAXIMUM_NUMBER_OF_SOURCES: Trying do add more sources than allowed in "
              L"S331Mux.");
    // Eight mono channels in pairs fill the element.
    std::vector<Bytes> const out = elements(mux);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][3], 0xFF);
}

TEST(MuxPlacement, InputsBeyondEightChannelsAreRefused)
{
    // A fifth stereo input would never be read.
    std::wstring const fifth = placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
        // Four stereo inputs take all eight channels, so the fifth is left unplaced. It is within
        // the limit on inputs, and the error therefore comes at the read.
        for (int i = 0; i < 5; ++i)
            stereo(m);
    });
    EXPECT_EQ(fifth, L"placedSources == initialSources_.size (): The inputs have more channels than a sound element "
                     L"carries.");
    // Six channels then four: the second input would straddle channel 8.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  m.addPCMStream(scripted(pcmBytes(100, 6, 3)), 24, 24, 6, 48000, 18);
                  m.addPCMStream(scripted(pcmBytes(100, 4, 3)), 24, 24, 4, 48000, 12);
              }),
              L"channelsUsed + numberOfChannels <= 8: The inputs have more channels than a sound element carries.");
    // Ten channels in one input.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  m.addPCMStream(scripted(pcmBytes(100, 10, 3)), 24, 24, 10, 48000, 30);
              }),
              L"channelsUsed + numberOfChannels <= 8: The inputs have more channels than a sound element carries.");
    // 258 channels, whose count does not fit the 8 bits it is reported in.
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  // Cut to 8 bits, 258 would be 2 and pass for a stereo input, so the check must
                  // see the full count.
                  m.addPCMStream(scripted(Bytes(258 * 3 * 2)), 24, 24, 258, 48000, 258 * 3);
              }),
              L"channelsUsed + numberOfChannels <= 8: The inputs have more channels than a sound element carries.");
    // Four stereo inputs are fine.
    S331MMux four(Essence::EDIT_RATE_PAL_FRAME);
    // Exactly eight channels is the largest load, which shows that the limit includes 8.
    for (int i = 0; i < 4; ++i)
        stereo(four);
    EXPECT_EQ(elements(four).size(), 1u);
}

TEST(MuxPlacement, InputsWithoutChannelsAreRefused)
{
    EXPECT_EQ(placementError<Exceptions::OperationNotAllowed>([](S331MMux& m) {
                  // A count of zero would take no channel at all. It too is refused when the
                  // inputs are placed, not when the input is added.
                  m.addPCMStream(scripted(pcmBytes(10, 2, 3)), 24, 24, 0, 48000, 6);
              }),
              L"numberOfChannels != 0: A PCM input must have at least one channel.");
}

TEST(MuxPlacement, MultichannelAES3IsRefusedAtPlacement)
{
    // A 302M input is accepted with one pair of channels. Larger even counts are valid headers but
    // are refused.
    for (unsigned char channels : {4, 6, 8})
    {
        S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
        mux.addAES3Stream(scripted(aes3Stream(channels)));
        // Asking for the end of the stream places the inputs just as a read does, and so raises
        // the same errors.
        EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { mux.endOfStream(); }),
                  L"numberOfChannels == 2: AES3 has invalid bytes per Sample");
    }
}

TEST(MuxPlacement, NoInputsIsRefused)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // An empty multiplexer is an error and not an empty stream, so a read does not simply return
    // an empty slice.
    EXPECT_EQ(messageOf<Exceptions::OperationNotAllowed>([&] { mux.read(1); }),
              L"!initialSources_.empty (): A S331M multiplexer needs at least one input.");
}

TEST(MuxPlacement, AFailedPlacementStaysFailed)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    mono(mux);
    // The first read tries to place the lone mono input and reports the real cause. Later calls do
    // not try again but answer with InvalidState.
    EXPECT_THROW(mux.read(1), Exceptions::OperationNotAllowed);
    EXPECT_THROW(mux.read(1), Exceptions::InvalidState);
    EXPECT_THROW(mux.endOfStream(), Exceptions::InvalidState);
    // A second mono input would complete the pair, but it comes too late: the failed attempt
    // already counts as a start.
    EXPECT_THROW(mono(mux), Exceptions::OperationNotAllowed);
}

TEST(MuxPlacement, InputsAddedAfterPlacementAreRefused)
{
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    stereo(mux);
    // This question alone starts the multiplexer, even though no element has been read.
    EXPECT_FALSE(mux.endOfStream());
    EXPECT_EQ(messageOf<Exceptions::OperationNotAllowed>([&] { stereo(mux); }),
              L"!preloaded: Inputs cannot be added once the multiplexer has started.");
    // The refused input leaves no trace, and the first one still gives its one element.
    EXPECT_EQ(elements(mux).size(), 1u);
}

TEST(MuxPlacement, PCMFormatErrorsComeFromTheInput)
{
    // A stereo input is not compared with a mono partner, so the wrong rate is noticed by the PCM
    // input's own check, which throws an Assertion.
    EXPECT_EQ(placementError<Exceptions::Assertion>([](S331MMux& m) {
                  m.addPCMStream(scripted(pcmBytes(10, 2, 3)), 24, 24, 2, 44100, 6);
              }),
              L"samplesPerSecond_ == AES3_SAMPLES_PER_SECOND");
}

TEST(Mux, EditRatesTheCadenceRefuses)
{
    // Both rates are refused by the constructor, before any input exists, but with different
    // exceptions. At 1/2 an element would last two seconds, or 96000 samples.
    EXPECT_THROW(S331MMux(Templates::Rational<int>(0, 1)), Exceptions::Assertion);
    EXPECT_THROW(S331MMux(Templates::Rational<int>(1, 2)), Exceptions::InvalidValue);
}

// ---- back through the demultiplexer

TEST(MuxDemux, RoundTripOfMixedInputs)
{
    // 6260 frames fill three elements and 500 samples of a fourth, so 1420 samples of padding
    // follow.
    std::size_t const frames = 1920 * 3 + 500;
    // The salts 0, 2, 3 and 4 are the output channels at which the inputs start, so no two
    // channels carry the same pattern channel.
    Bytes const a = pcmBytes(frames, 2, 3, 0);
    Bytes const b = pcmBytes(frames, 1, 3, 2);
    Bytes const c = pcmBytes(frames, 1, 3, 3);
    Bytes const d = pcmBytes(frames, 4, 3, 4);
    S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // The inputs differ in how their bytes are scripted, and they must still stay aligned frame by
    // frame.
    mux.addPCMStream(scripted(a, {1000, 17, 5}), 24, 24, 2, 48000, 6);
    mux.addPCMStream(scripted(b, {4, 4, 4}), 24, 24, 1, 48000, 3);
    mux.addPCMStream(scripted(c), 24, 24, 1, 48000, 3);
    mux.addPCMStream(scripted(d, {50000}), 24, 24, 4, 48000, 12);
    CollectingDemux demux(2);
    demux.validateChannelStatus(true);
    for (Bytes const& e : elements(mux))
        demux.feed(e);
    // Each group gets four full elements of 1920 samples at 6 bytes, padding included. This is why
    // the comparisons below look at the leading part alone.
    ASSERT_EQ(demux.data[0].size(), 4 * 1920 * 6u);
    EXPECT_EQ(Bytes(demux.data[0].begin(), demux.data[0].begin() + a.size()), a);
    Bytes bc;
    for (std::size_t f = 0; f < frames; ++f)
    {
        // The two mono inputs come back as one pair, so the expected bytes take 3 from each in
        // turn.
        bc.insert(bc.end(), b.begin() + 3 * f, b.begin() + 3 * f + 3);
        bc.insert(bc.end(), c.begin() + 3 * f, c.begin() + 3 * f + 3);
    }
    EXPECT_EQ(Bytes(demux.data[1].begin(), demux.data[1].begin() + bc.size()), bc);
    Bytes d01;
    Bytes d23;
    for (std::size_t f = 0; f < frames; ++f)
    {
        // A frame of the four-channel input has 12 bytes. The first 6 belong to group 2 and the
        // last 6 to group 3.
        d01.insert(d01.end(), d.begin() + 12 * f, d.begin() + 12 * f + 6);
        d23.insert(d23.end(), d.begin() + 12 * f + 6, d.begin() + 12 * f + 12);
    }
    EXPECT_EQ(Bytes(demux.data[2].begin(), demux.data[2].begin() + d01.size()), d01);
    EXPECT_EQ(Bytes(demux.data[3].begin(), demux.data[3].begin() + d23.size()), d23);
    // The padding of the last element is silence marked not valid.
    EXPECT_EQ(Bytes(demux.data[0].end() - 3, demux.data[0].end()), (Bytes{0x00, 0x00, 0x80}));
    // One report for each group covers all four elements. Its rate and word length come from the
    // channel status that the multiplexer wrote.
    ASSERT_EQ(demux.infos.size(), 4u);
    for (auto const& info : demux.infos)
    {
        EXPECT_TRUE(info.rate == Templates::Rational<int>(48000, 1));
        EXPECT_EQ(info.wordLength, 24);
    }
}

} // namespace

namespace
{

TEST(MuxPlacement, InputsWithoutASourceAreSilentPairs)
{
    // An empty 302M or Wave input reserves a silent, not valid pair.
    for (int type = 0; type < 2; ++type)
    {
        S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
        if (type == 0)
            mux.addAES3Stream(SourcePtr());
        else
            mux.addWaveStream(SourcePtr());
        // The stereo input shows where the empty one ended: it must land on channels 2 and 3 and
        // not on 0 and 1.
        stereo(mux);
        std::vector<Bytes> const out = elements(mux);
        ASSERT_EQ(out.size(), 1u) << type;
        // 0x0C flags channels 2 and 3. The reserved pair stays unflagged, and its subframes are
        // marked as not valid too.
        EXPECT_EQ(out[0][3], 0x0C) << type;
        EXPECT_EQ(subFrameWord(out[0], 0, 0), 0x90000000u) << type;
        EXPECT_EQ(subFrameWord(out[0], 0, 1), 0x90000001u) << type;
        EXPECT_EQ((subFrameWord(out[0], 0, 2) >> 4) & 0xFFFFFF, pattern(0, 0)) << type;
    }
}

} // namespace
