// The PCM to Wave converter: its two headers byte for byte, the PCM passed
// through untouched, skipping across the header, and the refused formats.

#include <Kavrel/Essence/Converters/PCMToWave.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "WaveTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace WaveTest;
using Essence::Converters::PCMToWave;

namespace
{

// Builds the converter over a small in-memory PCM source and reads its output back slice by slice.
// Each test fills a header structure through one helper, hands the source over with share, and
// compares bytes, offsets and the end-of-stream state. The header comes out first and the source's
// own slices follow, so the offsets tested are the 44 or 68 header bytes plus the PCM passed. A
// refused structure shows up as an exception while the converter is being constructed, before any
// read.
PCMToWave::WaveHeaderStructure structure(unsigned short bits, unsigned short channels, unsigned short block,
                                         unsigned int rate, unsigned int bytesPerSecond, unsigned short tag)
{
    PCMToWave::WaveHeaderStructure s;
    s.bitsPerSample = bits;
    s.numberOfChannels = channels;
    s.numberBlockAlign = block;
    s.samplesPerSecond = rate;
    s.avgBytesPerSecond = bytesPerSecond;
    s.formatTag = tag;
    s.reserved = 0;
    return s;
}

// The parts add up to 12 + 8 + 16 + 8 = 44 bytes. Both length fields hold 0xFFFFFFFF, the value
// that WaveReader takes as an unknown length in a data chunk.
Bytes const STEREO_HEADER = text("RIFF") + hex("ff ff ff ff") + text("WAVE") + text("fmt ") + hex("10 00 00 00") +
                            hex("01 00 02 00 80 bb 00 00 00 ee 02 00 04 00 10 00") + text("data") +
                            hex("ff ff ff ff");

Bytes bytesOf(std::unique_ptr<DataIO::Slice> const& s)
{
    return Bytes(s->begin(), s->end());
}

TEST(PCMToWave, SixteenBitHeaderThenThePCMSlices)
{
    // The raw pointer is kept beside the shared one so that the test can still ask the source for
    // its offset and for slice ownership.
    PieceSource* pcm = new PieceSource(hex("01 02 03 04 05 06 07 08"), 4);
    PCMToWave converter(share(pcm), structure(16, 2, 4, 48000, 192000, 1));
    // The header counts in the offset from construction on, although it has not been read yet.
    // That is why the first four PCM bytes later bring the offset to 48.
    EXPECT_EQ(converter.absoluteOffset(), 44u);
    EXPECT_EQ(pcm->absoluteOffset(), 0u) << "nothing is read at construction";
    std::unique_ptr<DataIO::Slice> header = converter.read(1);
    EXPECT_EQ(bytesOf(header), STEREO_HEADER);
    std::unique_ptr<DataIO::Slice> first = converter.read(100);
    EXPECT_EQ(bytesOf(first), hex("01 02 03 04"));
    EXPECT_TRUE(pcm->owns(*first)) << "PCM is passed through, not copied";
    EXPECT_EQ(converter.absoluteOffset(), 48u);
    EXPECT_EQ(bytesOf(converter.read(100)), hex("05 06 07 08"));
    EXPECT_TRUE(converter.endOfStream());
    EXPECT_EQ(converter.read(100)->size(), 0u);
}

// The extensible form carries 0xFFFE whatever tag the structure gives.
TEST(PCMToWave, ExtensibleHeaderAboveSixteenBits)
{
    // The format body grows from 16 to 40 bytes (hex 28), so the header is 12 + 8 + 40 + 8 = 68
    // bytes long.
    PCMToWave converter(share(new PieceSource(Bytes())), structure(24, 2, 6, 48000, 288000, 3));
    EXPECT_EQ(converter.absoluteOffset(), 68u);
    Bytes const expected = text("RIFF") + hex("ff ff ff ff") + text("WAVE") + text("fmt ") + hex("28 00 00 00") +
                           hex("fe ff 02 00 80 bb 00 00 00 65 04 00 06 00 18 00") + hex("16 00 18 00 00 00 00 00") +
                           hex("01 00 00 00 00 00 10 00 80 00 00 aa 00 38 9b 71") + text("data") + hex("ff ff ff ff");
    EXPECT_EQ(bytesOf(converter.read(1000)), expected);
}

TEST(PCMToWave, StructureValuesAreWrittenUnchanged)
{
    // A byte rate that does not match, and tag 3: written as given.
    PCMToWave converter(share(new PieceSource(Bytes())), structure(16, 1, 2, 44100, 12345, 3));
    // Asking for 0 bytes still yields the whole header, because the wished size does not cut it.
    // The format body starts after 12 + 8 bytes and is 16 long, hence the range 20 to 36. The rate
    // 12345 is 0x3039 and appears as 39 30 00 00, where 44100 * 2 would be 88200.
    Bytes const header = bytesOf(converter.read(0));
    EXPECT_EQ(Bytes(header.begin() + 20, header.begin() + 36), hex("03 00 01 00 44 ac 00 00 39 30 00 00 02 00 10 00"));
}

TEST(PCMToWave, EmptyPCMStillGivesTheHeader)
{
    PCMToWave converter(share(new PieceSource(Bytes())), structure(16, 2, 4, 48000, 192000, 1));
    // The end is reported while the header is still waiting to be read, so a caller has to read
    // until it gets an empty slice instead of stopping on this flag.
    EXPECT_TRUE(converter.endOfStream());
    EXPECT_EQ(bytesOf(converter.read(10)), STEREO_HEADER);
    EXPECT_EQ(converter.read(10)->size(), 0u);
}

// Skipping counts header and PCM as one run of 44 + 10 = 54 bytes. A skip of 50 therefore lands 6
// bytes into the PCM, and a skip of 60 reports only 54.
TEST(PCMToWave, ReadAfterSkipGivesTheRest)
{
    Bytes const pcm = hex("01 02 03 04 05 06 07 08 09 0a");
    struct Case
    {
        unsigned long long skip;
        unsigned long long skipped;
        Bytes rest;
    } const cases[] = {
        {10, 10, Bytes(STEREO_HEADER.begin() + 10, STEREO_HEADER.end()) + pcm},
        {0, 0, STEREO_HEADER + pcm},
        {44, 44, pcm},
        {50, 50, hex("07 08 09 0a")},
        {60, 54, Bytes()},
    };
    for (Case const& c : cases)
    {
        PCMToWave converter(share(new PieceSource(pcm)), structure(16, 2, 4, 48000, 192000, 1));
        EXPECT_EQ(converter.skip(c.skip), c.skipped) << c.skip;
        EXPECT_EQ(drain(converter), c.rest) << c.skip;
    }

    // Skipping 10 leaves 44 - 10 = 34 header bytes, which come out together even for a wish of 1.
    // The next 3 skipped bytes are PCM, giving 44 + 3 = 47.
    PCMToWave converter(share(new PieceSource(pcm)), structure(16, 2, 4, 48000, 192000, 1));
    EXPECT_EQ(converter.skip(10), 10u);
    EXPECT_EQ(converter.read(1)->size(), 34u) << "the header's tail is handed out whole";
    EXPECT_EQ(converter.skip(3), 3u);
    EXPECT_EQ(converter.absoluteOffset(), 47u);
}

// Each structure passes the checks that come before the one it is meant to hit. Forty bits with a
// block of 5 is whole bytes and large enough, so only the list of supported sizes refuses it. With
// no channels, 2 * 0 equals the block size 0, so the product check cannot catch it and a separate
// one must.
TEST(PCMToWave, RefusedStructures)
{
    struct Case
    {
        char const* name;
        PCMToWave::WaveHeaderStructure header;
        // Chooses the expected exception type: Assertion when true, InvalidValue when false.
        bool assertion;
        char const* message;
    } const cases[] = {
        {"12 bits", structure(12, 2, 4, 48000, 0, 1), true, "waveHeaderStructure_.bitsPerSample % 8 == 0"},
        {"block too small", structure(16, 2, 3, 48000, 0, 1), true,
         "waveHeaderStructure_.numberBlockAlign >= waveHeaderStructure_.numberOfChannels * "
         "waveHeaderStructure_.bitsPerSample / 8"},
        {"40 bits", structure(40, 1, 5, 48000, 0, 1), false, "Number of bits per sample is not supported"},
        {"0 bits", structure(0, 1, 1, 48000, 0, 1), false, "Number of bits per sample is not supported"},
        {"block 6 for 16-bit stereo", structure(16, 2, 6, 48000, 0, 1), true,
         "bytesPerSample * waveHeaderStructure_.numberOfChannels == waveHeaderStructure_.numberBlockAlign"},
        {"no channels", structure(16, 0, 0, 48000, 0, 1), false,
         "waveHeaderStructure_.numberOfChannels != 0: A Wave file needs at least one channel"},
    };
    for (Case const& c : cases)
    {
        auto make = [&] { PCMToWave(share(new PieceSource(Bytes())), c.header); };
        if (c.assertion)
            EXPECT_EQ(messageOf<Exceptions::Assertion>(make), widen(c.message)) << c.name;
        else
            EXPECT_EQ(messageOf<Exceptions::InvalidValue>(make), widen(c.message)) << c.name;
    }
}

TEST(PCMToWave, WaveReaderTakesItsOutputToTheEnd)
{
    Bytes pcm;
    for (int i = 0; i < 3000; ++i)
        pcm.push_back(static_cast<unsigned char>(i));
    // The 1000-byte pieces are no multiple of the 3-byte block, so samples are split between
    // slices and must still arrive in order.
    Templates::SharedPtr<DataIO::SliceSource> converter(
        new PCMToWave(share(new PieceSource(pcm, 1000)), structure(24, 1, 3, 96000, 288000, 1)));
    RecordingReader reader(converter);
    EXPECT_EQ(drain(reader, 700), pcm);
    EXPECT_EQ(reader.remainingData(), 0xFFFFFFFFu);
    EXPECT_TRUE(reader.endOfStream());
}

} // namespace
