// The AVI files of the essence fixtures, written by another tool, read with
// the reader and compared with the manifest: the streams' types, formats and
// codes, and the number of chunks of every stream.

#include "AVITestBytes.h"

#include <Kavrel/DataIO/File/FileSliceSource.h>

#include <gtest/gtest.h>

#include <map>

using namespace Kavrel;
using namespace AVITest;

namespace
{

// The type is compared as four characters of text, the format as a number: a four-character code
// for video, a format tag for audio.
struct Expected
{
    char const* type;
    unsigned int format;
};

// What the manifest's codec names stand for in an AVI stream.
Expected expectedFor(std::string const& codecType, std::string const& codecName)
{
    if (codecType == "video" && codecName == "mjpeg")
        return Expected{"vids", code("MJPG")};
    if (codecType == "audio" && codecName == "pcm_s16le")
        return Expected{"auds", 1};
    // ADD_FAILURE marks the test as failed but does not return, so an unknown codec still gets a
    // value that the comparisons can use.
    ADD_FAILURE() << "no expectation for " << codecType << " " << codecName;
    return Expected{"", 0};
}

// Has to return void, because ASSERT_* and GTEST_SKIP leave the function with a plain return. They
// leave only this function, so a test that calls it twice still goes on to the second file.
void checkFile(std::string const& name, bool throughFile)
{
    MiniJson::Value const& m = AVIFixtures::manifest();
    if (m.isNull() || !m.has(name))
        GTEST_SKIP() << "essence fixtures missing";
    MiniJson::Value const& streams = m[name]["streams"];
    std::string const path = AVIFixtures::essencePath(name);

    AVIFixtures::SourcePtr source;
    if (throughFile)
    {
        std::wstring const wide(path.begin(), path.end());
        // Small blocks, so that chunks straddle them.
        source = AVIFixtures::SourcePtr(new DataIO::File::FileSliceSource(wide.c_str(), 4096, 4096));
    }
    else
        source = AVIFixtures::sourceOf(CorpusWalk::fileBytes(path));
    DataIO::SliceReader reader(source);
    Essence::AVI::AVIReader avi(reader);
    Essence::AVI::AviMainHeader const* header = avi.initialize();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->fcc, code("avih"));
    EXPECT_EQ(header->dwStreams, streams.size());

    std::map<unsigned int, unsigned int> streamOfCode;
    for (size_t i = 0; i < streams.size(); ++i)
    {
        Essence::AVI::AVIInfo const info = avi.info(static_cast<unsigned int>(i));
        Expected const e = expectedFor(streams[i]["codec_type"].asString(), streams[i]["codec_name"].asString());
        EXPECT_EQ(text(info.type), e.type) << name << " stream " << i;
        EXPECT_EQ(info.format, e.format) << name << " stream " << i;
        // The code is the stream index as two decimal digits, for example "01" for stream 1, which
        // covers indexes up to 99.
        EXPECT_EQ(text16(info.streamCode), (std::string{char('0' + i / 10), char('0' + i % 10)}));
        streamOfCode[info.streamCode] = static_cast<unsigned int>(i);
    }
    // One past the last stream, to show that the reader knows no more streams than the manifest
    // lists.
    EXPECT_THROW(avi.info(static_cast<unsigned int>(streams.size())), Exceptions::IndexOutOfBounds);

    std::vector<unsigned long long> counts(streams.size(), 0);
    unsigned int id = 0;
    for (;;)
    {
        DataIO::Chain data;
        if (!avi.read(id, data))
            break;
        // A successful read may bring no data, as for an empty chunk or the end of a list. The
        // identifier may then be left over from an earlier read, so it must not be counted.
        if (data.empty())
            continue;
        // The low 16 bits are the first two characters of the identifier, so "01wb" is looked up
        // as "01".
        std::map<unsigned int, unsigned int>::const_iterator it = streamOfCode.find(id & 0xFFFF);
        ASSERT_NE(it, streamOfCode.end()) << "chunk " << text(id);
        ++counts[it->second];
    }
    for (size_t i = 0; i < streams.size(); ++i)
        EXPECT_EQ(counts[i], streams[i]["nb_read_packets"].asUInt()) << name << " stream " << i;
    // The reader must have gone through the file to its end, not just to the last chunk it
    // delivered.
    EXPECT_TRUE(reader.endOfStream());
}

} // namespace

TEST(AVIFiles, VideoFirst)
{
    checkFile("avi_mjpeg_pcm.avi", false);
}

TEST(AVIFiles, AudioFirst)
{
    checkFile("avi_audio_first.avi", false);
}

TEST(AVIFiles, ThroughAFileSourceInSmallBlocks)
{
    checkFile("avi_mjpeg_pcm.avi", true);
    checkFile("avi_audio_first.avi", true);
}
