// The MPEG program stream of the essence fixtures, written by another tool,
// parsed for each of its streams and compared with the manifest. The
// manifest counts what its tool reads per stream: whole pictures and whole
// audio frames. So the payload the parser delivers is checked to hold
// exactly that many MPEG-2 pictures (picture start codes) and MP2 frames
// (frame headers walked by their lengths). The PES packets themselves,
// counted by hand in the file, are 66 video and 48 audio packets; over a
// source that gives the file as one slice, the parser delivers each packet's
// payload as one slice.

#include "PESTestBytes.h"

#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/Essence/MPEG/PESParser.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Kavrel;
using namespace PESTest;
using Essence::MPEG::PESParser;

namespace
{

std::string const NAME = "ps_mpeg2_mp2.vob";

MiniJson::Value const* streamOf(std::string const& id)
{
    MiniJson::Value const& m = AVIFixtures::manifest();
    if (m.isNull() || !m.has(NAME))
        return nullptr;
    MiniJson::Value const& streams = m[NAME]["streams"];
    for (size_t i = 0; i < streams.size(); ++i)
        if (streams[i]["id"].asString() == id)
            return &streams[i];
    return nullptr;
}

unsigned long long pictures(Bytes const& video)
{
    unsigned long long n = 0;
    for (size_t i = 0; i + 4 <= video.size(); ++i)
        if (video[i] == 0 && video[i + 1] == 0 && video[i + 2] == 1 && video[i + 3] == 0)
            ++n;
    return n;
}

// MPEG-1 layer II frames, each found at the end of the one before.
unsigned long long mp2Frames(Bytes const& audio)
{
    static unsigned const kbps[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
    static unsigned const rates[4] = {44100, 48000, 32000, 0};
    unsigned long long n = 0;
    size_t at = 0;
    while (at + 4 <= audio.size())
    {
        unsigned char const* h = &audio[at];
        if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFC || kbps[h[2] >> 4] == 0 || rates[(h[2] >> 2) & 3] == 0)
        {
            ADD_FAILURE() << "no MP2 frame header at " << at;
            return n;
        }
        at += 144000 * kbps[h[2] >> 4] / rates[(h[2] >> 2) & 3] + ((h[2] >> 1) & 1);
        ++n;
    }
    EXPECT_EQ(at, audio.size()) << "the payload ends with a whole frame";
    return n;
}

// The payload of the stream the parser locks onto from offset start.
Bytes parse(Bytes const& file, size_t start, int& slices, unsigned char& firstId)
{
    Bytes const tail(file.begin() + static_cast<long>(start), file.end());
    firstId = tail.size() > 3 ? tail[3] : 0;
    PESParser parser(AVIFixtures::sourceOf(tail), 1ULL << 20, false);
    Bytes out;
    slices = 0;
    while (!parser.endOfStream())
    {
        std::unique_ptr<DataIO::Slice> s = parser.read(65536);
        if (!s)
            break;
        if (s->size() > 0)
            ++slices;
        out.insert(out.end(), s->begin(), s->end());
    }
    EXPECT_EQ(parser.absoluteOffset(), out.size());
    return out;
}

size_t firstPacketOf(Bytes const& file, unsigned char id)
{
    for (size_t i = 0; i + 4 <= file.size(); ++i)
        if (file[i] == 0 && file[i + 1] == 0 && file[i + 2] == 1 && file[i + 3] == id)
            return i;
    return file.size();
}

} // namespace

TEST(PESFiles, TheVideoStreamIsTheFirstFollowed)
{
    MiniJson::Value const* video = streamOf("0x1e0");
    if (video == nullptr)
        GTEST_SKIP() << "essence fixtures missing";
    EXPECT_EQ((*video)["codec_name"].asString(), "mpeg2video");
    Bytes const file = CorpusWalk::fileBytes(AVIFixtures::essencePath(NAME));
    int slices = 0;
    unsigned char id = 0;
    Bytes const payload = parse(file, 0, slices, id);
    EXPECT_EQ(id, 0xba) << "the file opens with a pack header, which the parser passes over";
    ASSERT_GE(payload.size(), 4u);
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 4), hex("00 00 01 b3")) << "a sequence header opens the video";
    EXPECT_EQ(pictures(payload), (*video)["nb_read_packets"].asUInt());
    EXPECT_EQ(slices, 66);
}

TEST(PESFiles, TheAudioStreamFromItsFirstPacket)
{
    MiniJson::Value const* audio = streamOf("0x1c0");
    if (audio == nullptr)
        GTEST_SKIP() << "essence fixtures missing";
    EXPECT_EQ((*audio)["codec_name"].asString(), "mp2");
    Bytes const file = CorpusWalk::fileBytes(AVIFixtures::essencePath(NAME));
    int slices = 0;
    unsigned char id = 0;
    Bytes const payload = parse(file, firstPacketOf(file, 0xc0), slices, id);
    EXPECT_EQ(id, 0xc0);
    EXPECT_EQ(mp2Frames(payload), (*audio)["nb_read_packets"].asUInt());
    EXPECT_EQ(slices, 48);
}

TEST(PESFiles, ThroughAFileSourceTheSamePayload)
{
    if (streamOf("0x1e0") == nullptr)
        GTEST_SKIP() << "essence fixtures missing";
    std::string const path = AVIFixtures::essencePath(NAME);
    Bytes const file = CorpusWalk::fileBytes(path);
    int slices = 0;
    unsigned char id = 0;
    Bytes const expected = parse(file, 0, slices, id);
    std::wstring const wide(path.begin(), path.end());
    // Blocks of 1000 bytes: packets and their headers straddle them.
    PESParser parser(AVIFixtures::SourcePtr(new DataIO::File::FileSliceSource(wide.c_str(), 1000, 1000)), 1ULL << 20,
                     false);
    Bytes out;
    unsigned long long ptsChanges = 0;
    unsigned long long lastPts = 0;
    while (!parser.endOfStream())
    {
        std::unique_ptr<DataIO::Slice> s = parser.read(1);
        if (!s)
            break;
        out.insert(out.end(), s->begin(), s->end());
        if (parser.pts() != lastPts)
            ++ptsChanges;
        lastPts = parser.pts();
    }
    EXPECT_EQ(out, expected);
    EXPECT_GT(ptsChanges, 0u);
}
