// Wave files written by an independent tool, read with the library and
// compared with the manifest's reading of the same files: every chunk with
// its offset and size, the format fields, and the data bytes (MD5).

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "EssenceManifest.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace WaveTest;

namespace
{

// Reads every .wav file named in the fixture manifest and checks the library's view of it against
// the recorded one. The first test drains a RecordingReader over a file source in three block
// sizes, then compares the announced chunks, the captured format bytes and the payload. The second
// runs PCMWaveReader over the same files and expects the A-law one to be refused. Both skip
// themselves when the fixtures are not available.
Templates::SharedPtr<DataIO::SliceSource> fileSource(std::string const& path, unsigned long long block)
{
    // Each char is widened by itself with no decoding, so this suits paths in plain ASCII.
    std::wstring const wide(path.begin(), path.end());
    return Templates::SharedPtr<DataIO::SliceSource>(new DataIO::File::FileSliceSource(wide.c_str(), block, block));
}

// The suffix is matched with its case, and the length test comes first because size() - 4 would
// wrap around for shorter names. A name that is only ".wav" is left out.
std::vector<std::string> waveFixtures(EssenceManifest::Fixtures const& fixtures)
{
    std::vector<std::string> names;
    for (auto const& member : fixtures.manifest().members())
        if (member.first.size() > 4 && member.first.compare(member.first.size() - 4, 4, ".wav") == 0)
            names.push_back(member.first);
    return names;
}

// The type of v decides how many bytes are decoded: two for a width of 2, and four for any other
// width.
unsigned long field(unsigned char const* bytes, int width)
{
    if (width == 2)
    {
        unsigned short v = 0;
        ByteCoders::decodeLittleEndian(bytes, v);
        return v;
    }
    unsigned int v = 0;
    ByteCoders::decodeLittleEndian(bytes, v);
    return v;
}

TEST(WaveFixtures, ReaderFindsTheChunksFormatAndDataOfEveryFile)
{
    EssenceManifest::Fixtures fixtures;
    if (!fixtures.available())
        GTEST_SKIP() << "no essence fixtures";
    std::vector<std::string> const names = waveFixtures(fixtures);
    // Without a minimum, an empty list would let the test pass with nothing compared.
    ASSERT_GE(names.size(), 5u);
    for (std::string const& name : names)
    {
        MiniJson::Value const& entry = fixtures.entry(name);
        // Small blocks put chunk headers across block boundaries.
        for (unsigned long long block : {7ULL, 4096ULL, 1ULL << 20})
        {
            SCOPED_TRACE(name + " in blocks of " + std::to_string(block));
            RecordingReader reader(fileSource(fixtures.path(name), block));
            // Fourteen bytes is the size of FormatBaseChunk, 2 + 2 + 4 + 4 + 2, and so exactly
            // what the memcpy below needs.
            reader.formatBytes = 14;
            // Draining has to come before the comparison, since chunks behind the data are
            // announced only when a read goes past the payload.
            Bytes const data = drain(reader, 65536);
            EXPECT_TRUE(reader.endOfStream());

            MiniJson::Value const& chunks = entry["chunks"];
            // This must stop the test on a mismatch, because the loop indexes both lists with the
            // same i.
            ASSERT_EQ(reader.announcements.size(), chunks.size());
            for (std::size_t i = 0; i < chunks.size(); ++i)
            {
                EXPECT_EQ(reader.announcements[i].id, chunks[i]["id"].asString());
                // The manifest records where the chunk header starts, and the body follows its 4
                // id bytes and 4 length bytes.
                EXPECT_EQ(reader.announcements[i].bodyOffset - 8, chunks[i]["offset"].asUInt());
                EXPECT_EQ(reader.announcements[i].length, chunks[i]["size"].asUInt());
            }
            ASSERT_EQ(reader.formatBody.size(), 14u);
            Essence::Wave::FormatBaseChunk format;
            std::memcpy(&format, reader.formatBody.data(), sizeof format);
            EXPECT_EQ(field(format.formatTag, 2), entry["formatTag"].asUInt());
            EXPECT_EQ(field(format.numberOfChannels, 2), entry["channels"].asUInt());
            EXPECT_EQ(field(format.samplesPerSecond, 4), entry["sampleRate"].asUInt());
            EXPECT_EQ(field(format.avgBytesPerSecond, 4), entry["avgBytesPerSec"].asUInt());
            EXPECT_EQ(field(format.blockAlign, 2), entry["blockAlign"].asUInt());

            EXPECT_EQ(data.size(), entry["dataLength"].asUInt());
            // The reader's offset counts payload only, so it matches the data length and not the
            // file size.
            EXPECT_EQ(reader.absoluteOffset(), entry["dataLength"].asUInt());
            EXPECT_EQ(EssenceManifest::md5(data), entry["dataMd5"].asString());
        }
    }
}

TEST(WaveFixtures, PCMWaveReaderTakesLinearPCMAndRefusesALaw)
{
    EssenceManifest::Fixtures fixtures;
    if (!fixtures.available())
        GTEST_SKIP() << "no essence fixtures";
    int refused = 0;
    for (std::string const& name : waveFixtures(fixtures))
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& entry = fixtures.entry(name);
        Essence::Converters::S331MMuxHelpers::PCMWaveReader reader(fileSource(fixtures.path(name), 65536));
        // Tag 6 is the only one expected to fail. A fixture with another non-PCM tag would go on
        // to the plain preload below and end the test with an exception.
        if (entry["formatTag"].asUInt() == 6)
        {
            EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { reader.preload(); }),
                      L"Wave file does not contain PCM essence");
            ++refused;
            continue;
        }
        ASSERT_TRUE(reader.preload());
        EXPECT_EQ(reader.numberOfChannels(), entry["channels"].asUInt());
        EXPECT_EQ(reader.samplesPerSecond(), entry["sampleRate"].asUInt());
        EXPECT_EQ(reader.avgBytesPerSecond(), entry["avgBytesPerSec"].asUInt());
        EXPECT_EQ(reader.numberBlockAlign(), entry["blockAlign"].asUInt());
        EXPECT_EQ(reader.bitsPerSample(), entry["bitsPerSample"].asUInt());
        // The manifest value serves for both bit counts, which holds only for files whose valid
        // bits fill the whole sample.
        EXPECT_EQ(reader.validBitsPerSample(), entry["bitsPerSample"].asUInt());
        Bytes const data = drain(reader);
        EXPECT_EQ(EssenceManifest::md5(data), entry["dataMd5"].asString());
    }
    // Proves that the refusal branch ran. Adding a second A-law fixture means raising this number.
    EXPECT_EQ(refused, 1);
}

} // namespace
