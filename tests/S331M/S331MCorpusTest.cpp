// The SMPTE 331M sound elements of a D-10 file written by another tool,
// demultiplexed and compared with the PCM an independent decoder gets from
// them; then that PCM multiplexed again and brought back, at PAL and NTSC
// edit rates.

#include <Kavrel/Essence/Converters/S331MMux.h>
#include <Kavrel/Essence/SampleCountSelector.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/KLV/Key.h>

#include "CorpusWalk.h"
#include "EssenceManifest.h"
#include "S331MTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace S331MTest;

namespace
{

// Takes real sound elements out of MXF files, or audio from essence fixtures, and runs them
// through demultiplexer and multiplexer. The results are compared by length and MD5 with values in
// a manifest, or byte for byte with the PCM that went in. Elements are picked by key while walking
// the file; the multiplexer is read until it returns an empty slice, and its elements are fed to a
// collecting demultiplexer. Tests skip themselves when their fixtures are absent.
std::string const S331M_FILE = "ffmpeg_d10_s331m_8ch_3eu.mxf";
std::string const PCM_FILE = "ffmpeg_d10_aes3_2eu.mxf";

// 06.0e.2b.34.01.02.01.01.0d.01.03.01 then the item type, count and element
// type: 06.xx.10 for the D-10 AES3 element, 16.xx.03 for a plain PCM element.
bool isElement(KLV::Key const& key, unsigned char itemType, unsigned char elementType)
{
    static unsigned char const prefix[12] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01};
    for (int i = 0; i < 12; ++i)
        if (key[i] != prefix[i])
            return false;
    // Bytes 13 and 15 are not compared, so an element matches whatever its count and number are.
    return key[12] == itemType && key[14] == elementType;
}

struct Fixture
{
    CorpusWalk::Corpus corpus;
    EssenceManifest::Fixtures fixtures;

    // Both halves are needed: the corpus for the bytes and a manifest entry for the expected
    // values. The tests ask this before they use path() or decoded().
    bool available(std::string const& file) const
    {
        return corpus.available() && fixtures.has("../corpus/" + file);
    }
    std::string path(std::string const& file) const { return corpus.directory() + "/" + file; }
    MiniJson::Value const& decoded(std::string const& file) const
    {
        // The manifest names corpus files relative to its own fixtures, hence the prefix, which
        // has to be the same as in available().
        return fixtures.entry("../corpus/" + file)["audioAsDecoded"];
    }
};

// Every element's bytes, in file order.
std::vector<Bytes> elementsOf(std::string const& path, unsigned char itemType, unsigned char elementType)
{
    std::vector<Bytes> out;
    // The walk is allowed a run-in, bytes ahead of the first packet, up to the given maximum.
    CorpusWalk::walk(path, CorpusWalk::MAXIMUM_RUN_IN, [&](CorpusWalk::Step& step) {
        if (!isElement(step.packet.key(), itemType, elementType))
            return;
        // The value is copied into a buffer of its own, since the list outlives the step that
        // gives access to the packet.
        Bytes bytes(static_cast<std::size_t>(step.packet.length()));
        step.packet.value().readValue(bytes.data(), bytes.size());
        out.push_back(bytes);
    });
    return out;
}

Bytes demuxAll(std::vector<Bytes> const& elements)
{
    // With groups of 8 channels the whole element lands in data[0]. One demultiplexer takes all
    // elements in order, so the result is one continuous stream.
    CollectingDemux demux(8);
    for (Bytes const& e : elements)
        demux.feed(e);
    return demux.data[0];
}

TEST(S331MCorpus, SoundElementsDemultiplexToTheIndependentDecoding)
{
    Fixture f;
    if (!f.available(S331M_FILE))
        GTEST_SKIP() << "corpus or essence manifest missing";
    std::vector<Bytes> const elements = elementsOf(f.path(S331M_FILE), 0x06, 0x10);
    // Stops here if the key filter finds another number of elements, before any audio is compared.
    ASSERT_EQ(elements.size(), 3u);
    Bytes pcm;
    // Fed whole, straight from the packets' values.
    CollectingDemux demux(8);
    CorpusWalk::walk(f.path(S331M_FILE), CorpusWalk::MAXIMUM_RUN_IN, [&](CorpusWalk::Step& step) {
        if (isElement(step.packet.key(), 0x06, 0x10))
            demux.handleData(step.packet.value());
    });
    pcm = demux.data[0];
    EXPECT_EQ(pcm.size(), f.decoded(S331M_FILE)["bytes"].asUInt());
    EXPECT_EQ(EssenceManifest::md5(pcm), f.decoded(S331M_FILE)["md5"].asString());
    // One block per element: 1920 samples of 8 channels * 3 bytes, 46080 bytes each.
    EXPECT_EQ(demux.blockSizes[0], (std::vector<std::size_t>{1920 * 24, 1920 * 24, 1920 * 24}));
    // The same in pieces of an odd size.
    CollectingDemux pieces(8);
    // 4099 is 4 * 1024 + 3, so the cuts drift through the 4-byte sub-frames instead of falling
    // between them. The demultiplexer has to carry a partial sub-frame from one call to the next.
    for (Bytes const& e : elements)
        for (std::size_t at = 0; at < e.size(); at += 4099)
            pieces.feed(Bytes(e.begin() + at, e.begin() + std::min(e.size(), at + 4099)));
    EXPECT_EQ(pieces.data[0], pcm);
}

// Multiplexes 8-channel 24-bit PCM at an edit rate and returns the elements.
std::vector<Bytes> muxed(Bytes const& pcm, Templates::Rational<int> const& editRate)
{
    Essence::Converters::S331MMux mux(editRate);
    // A sample frame is 8 * 3 = 24 bytes, and the cuts ignore that: 10000 bytes are 416 frames and
    // 16 bytes.
    mux.addPCMStream(scripted(pcm, {10000, 3, 70001}), 24, 24, 8, 48000, 24);
    std::vector<Bytes> out;
    for (;;)
    {
        std::unique_ptr<DataIO::Slice> e = mux.read(0);
        // The empty slice is the end mark, and it is not stored as an element.
        if (e->size() == 0)
            break;
        out.push_back(bytesOf(*e));
    }
    return out;
}

TEST(S331MCorpus, DecodedPCMMultiplexesBackAtPalAndNtsc)
{
    Fixture f;
    if (!f.available(S331M_FILE))
        GTEST_SKIP() << "corpus or essence manifest missing";
    Bytes const pcm = demuxAll(elementsOf(f.path(S331M_FILE), 0x06, 0x10));
    // 138240 bytes are 5760 samples, the number on which the element counts below rest.
    ASSERT_EQ(pcm.size(), 3u * 1920 * 24);

    std::vector<Bytes> const pal = muxed(pcm, Essence::EDIT_RATE_PAL_FRAME);
    ASSERT_EQ(pal.size(), 3u);
    for (Bytes const& e : pal)
    {
        // A 4-byte header, then eight sub-frames of 4 bytes for each sample: 61444 bytes.
        EXPECT_EQ(e.size(), 4u + 32 * 1920);
        // Bytes 1 and 2 are the sample count, low byte first: 0x0780 is 1920. The last byte has
        // one bit per channel in use, here all eight.
        EXPECT_EQ(Bytes(e.begin(), e.begin() + 4), (Bytes{0x80, 0x80, 0x07, 0xFF}));
    }
    EXPECT_EQ(demuxAll(pal), pcm);

    // 5760 samples at 30000/1001: 1601, 1602, 1601, then 956 of 1602 and
    // silence marked not valid.
    std::vector<Bytes> const ntsc = muxed(pcm, Essence::EDIT_RATE_NTSC_FRAME);
    std::vector<std::size_t> const counts{1601, 1602, 1601, 1602};
    ASSERT_EQ(ntsc.size(), counts.size());
    for (std::size_t i = 0; i < ntsc.size(); ++i)
    {
        EXPECT_EQ(ntsc[i].size(), 4 + 32 * counts[i]) << i;
        // The low bits run 2, 3, 4, 5 over the four elements, whereas at the PAL rate they are 0
        // in each.
        EXPECT_EQ(ntsc[i][0], 0x80 | (i + 2)) << i;
    }
    Bytes const back = demuxAll(ntsc);
    // The demultiplexer also gives out the samples added as filling: 6406 in all, 646 more than
    // went in.
    ASSERT_EQ(back.size(), (1601u + 1602 + 1601 + 1602) * 24);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + pcm.size()), pcm);
    // Filling comes back as 0x800000 in little-endian order, not as 0: this is how the
    // demultiplexer shows a sub-frame marked not valid.
    for (std::size_t at = pcm.size(); at < back.size(); at += 3)
        ASSERT_EQ(Bytes(back.begin() + at, back.begin() + at + 3), (Bytes{0x00, 0x00, 0x80})) << at;
}

TEST(S331MCorpus, PlainPCMElementsAsMultiplexerInput)
{
    Fixture f;
    if (!f.available(PCM_FILE))
        GTEST_SKIP() << "corpus or essence manifest missing";
    Bytes pcm;
    for (Bytes const& e : elementsOf(f.path(PCM_FILE), 0x16, 0x03))
        pcm.insert(pcm.end(), e.begin(), e.end());
    EXPECT_EQ(pcm.size(), f.decoded(PCM_FILE)["bytes"].asUInt());
    // The input is checked first, so that a later mismatch points to the multiplexer or
    // demultiplexer.
    ASSERT_EQ(EssenceManifest::md5(pcm), f.decoded(PCM_FILE)["md5"].asString());

    Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // Four channels of 3 bytes make the 12-byte frame.
    mux.addPCMStream(scripted(pcm), 24, 24, 4, 48000, 12);
    // Groups of 4 split the eight sub-frames in two: data[0] has the channels that were added,
    // data[1] the unused ones.
    CollectingDemux demux(4);
    for (;;)
    {
        std::unique_ptr<DataIO::Slice> e = mux.read(0);
        if (e->size() == 0)
            break;
        // Only the low four channel bits are set, as nothing was added for channels 4 to 7.
        EXPECT_EQ(e->begin()[3], 0x0F);
        demux.feed(bytesOf(*e));
    }
    EXPECT_EQ(demux.data[0], pcm);
    EXPECT_EQ(EssenceManifest::md5(demux.data[0]), f.decoded(PCM_FILE)["md5"].asString());
    // The second group is silence, not valid.
    ASSERT_EQ(demux.data[1].size(), pcm.size());
    EXPECT_EQ(Bytes(demux.data[1].begin(), demux.data[1].begin() + 3), (Bytes{0x00, 0x00, 0x80}));
}

TEST(S331MCorpus, SixteenBit302MPacketsMultiplexToTheIndependentDecoding)
{
    Fixture f;
    if (!f.fixtures.has("s302m_s16_2ch.302m") || !f.fixtures.has("s302m_s16_2ch.decoded.wav"))
        GTEST_SKIP() << "essence fixtures missing";
    MiniJson::Value const& decoded = f.fixtures.entry("s302m_s16_2ch.decoded.wav");
    Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    // The first piece ends right after the 4-byte packet header, and the later cuts pay no regard
    // to packets or frames.
    mux.addAES3Stream(scripted(f.fixtures.bytes("s302m_s16_2ch.302m"), {4, 1000, 7, 9000}));
    CollectingDemux demux(2);
    // The multiplexer puts 16-bit samples in the upper part of the 24-bit field. Both settings are
    // made before the first feed(), so that the output is 16 bits wide throughout, like the
    // decoded file.
    demux.downQuantize(true);
    demux.forceBitsPerSample(16);
    std::size_t elements = 0;
    for (;;)
    {
        std::unique_ptr<DataIO::Slice> e = mux.read(0);
        if (e->size() == 0)
            break;
        ++elements;
        EXPECT_EQ(e->begin()[3], 0x03);
        demux.feed(bytesOf(*e));
    }
    // 19200 sample frames: ten elements of 1920.
    EXPECT_EQ(elements, 10u);
    EXPECT_EQ(demux.data[0].size(), decoded["dataLength"].asUInt());
    // A sample frame is 2 * 2 bytes here, so ten full elements come to 76800 bytes. Any filling
    // would change the length and the sum.
    EXPECT_EQ(EssenceManifest::md5(demux.data[0]), decoded["dataMd5"].asString());
}

// Wave files through the multiplexer and back: their first channels, at
// their own sample width, are the file's samples.
TEST(S331MCorpus, WaveFilesMultiplexAndComeBackUnchanged)
{
    Fixture f;
    for (char const* name : {"wav_s16_stereo.wav", "wav_s24_6ch_extensible.wav", "bwf_s24_bext_list.wav"})
    {
        // Skipping leaves the whole test, so one missing file also ends it for the names that
        // follow.
        if (!f.fixtures.has(name))
            GTEST_SKIP() << "essence fixtures missing";
        MiniJson::Value const& entry = f.fixtures.entry(name);
        unsigned const channels = static_cast<unsigned>(entry["channels"].asUInt());
        unsigned const width = static_cast<unsigned>(entry["bitsPerSample"].asUInt() / 8);
        Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
        mux.addWaveStream(scripted(f.fixtures.bytes(name), {100, 5000}));
        CollectingDemux demux(8);
        for (;;)
        {
            std::unique_ptr<DataIO::Slice> e = mux.read(0);
            if (e->size() == 0)
                break;
            // One bit per channel of the file: 2 channels give 0x03, 6 give 0x3F.
            EXPECT_EQ(e->begin()[3], (1u << channels) - 1) << name;
            demux.feed(bytesOf(*e));
        }
        Bytes samples;
        Bytes const& pcm = demux.data[0];
        // Each step of 24 bytes is one sample of eight 3-byte channels. Only the file's own
        // channels are taken, and of each the upper bytes: with width 2 the copy starts at byte 1,
        // with width 3 at byte 0.
        for (std::size_t at = 0; at + 24 <= pcm.size(); at += 24)
            for (unsigned c = 0; c < channels; ++c)
                samples.insert(samples.end(), pcm.begin() + at + 3 * c + (3 - width), pcm.begin() + at + 3 * c + 3);
        // The last element is filled up to its full sample count, so there may be more samples
        // than the file had. Checking the length first keeps resize() from lengthening a short
        // result with zeros.
        ASSERT_GE(samples.size(), entry["dataLength"].asUInt()) << name;
        samples.resize(static_cast<std::size_t>(entry["dataLength"].asUInt()));
        EXPECT_EQ(EssenceManifest::md5(samples), entry["dataMd5"].asString()) << name;
    }
}

TEST(S331MCorpus, EightChannel302MIsRefusedAtPlacement)
{
    Fixture f;
    if (!f.fixtures.has("s302m_s24_8ch.302m"))
        GTEST_SKIP() << "essence fixtures missing";
    Essence::Converters::S331MMux mux(Essence::EDIT_RATE_PAL_FRAME);
    mux.addAES3Stream(scripted(f.fixtures.bytes("s302m_s24_8ch.302m")));
    // Adding the stream succeeds. Its packet header is judged when the multiplexer first has to
    // place its inputs, and asking for the end of the stream is enough to cause that.
    EXPECT_THROW(mux.endOfStream(), Exceptions::InvalidFormat);
}

} // namespace
