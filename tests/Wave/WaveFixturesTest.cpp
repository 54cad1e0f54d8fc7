// Wave files written by an independent tool, read with the library and
// compared with the manifest's reading of the same files: every chunk with
// its offset and size, the format fields, and the data bytes (MD5).

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/Essence/Converters/PCMToWave.h>
#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Essence/Wave/WaveWriter.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "EssenceManifest.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Kavrel;
using namespace WaveTest;

namespace
{

Templates::SharedPtr<DataIO::SliceSource> fileSource(std::string const& path, unsigned long long block)
{
    std::wstring const wide(path.begin(), path.end());
    return Templates::SharedPtr<DataIO::SliceSource>(new DataIO::File::FileSliceSource(wide.c_str(), block, block));
}

std::vector<std::string> waveFixtures(EssenceManifest::Fixtures const& fixtures)
{
    std::vector<std::string> names;
    for (auto const& member : fixtures.manifest().members())
        if (member.first.size() > 4 && member.first.compare(member.first.size() - 4, 4, ".wav") == 0)
            names.push_back(member.first);
    return names;
}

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

// The size of the fixture's 'fmt ' chunk.
unsigned long long formatChunkSize(MiniJson::Value const& entry)
{
    for (std::size_t i = 0; i < entry["chunks"].size(); ++i)
        if (entry["chunks"][i]["id"].asString() == "fmt ")
            return entry["chunks"][i]["size"].asUInt();
    return 0;
}

// The fields of a format chunk body (16 or 40 bytes) against the manifest.
void checkFormat(Bytes const& body, MiniJson::Value const& entry)
{
    ASSERT_GE(body.size(), 16u);
    Essence::Wave::FormatExtensibleChunk format;
    std::memcpy(&format, body.data(), std::min(body.size(), sizeof format));
    EXPECT_EQ(field(format.formatTag, 2), entry["formatTag"].asUInt());
    EXPECT_EQ(field(format.numberOfChannels, 2), entry["channels"].asUInt());
    EXPECT_EQ(field(format.samplesPerSecond, 4), entry["sampleRate"].asUInt());
    EXPECT_EQ(field(format.avgBytesPerSecond, 4), entry["avgBytesPerSec"].asUInt());
    EXPECT_EQ(field(format.blockAlign, 2), entry["blockAlign"].asUInt());
    EXPECT_EQ(field(format.bitsPerSample, 2), entry["bitsPerSample"].asUInt());
    if (body.size() >= sizeof format && entry.has("subFormat"))
    {
        EXPECT_EQ(ByteFixtures::toHex(Bytes(format.subFormat, format.subFormat + 16)),
                  ByteFixtures::toHex(hex(entry["subFormat"].asString())));
    }
}

TEST(WaveFixtures, ReaderFindsTheChunksFormatAndDataOfEveryFile)
{
    EssenceManifest::Fixtures fixtures;
    if (!fixtures.available())
        GTEST_SKIP() << "no essence fixtures";
    std::vector<std::string> const names = waveFixtures(fixtures);
    ASSERT_GE(names.size(), 5u);
    for (std::string const& name : names)
    {
        MiniJson::Value const& entry = fixtures.entry(name);
        // Small blocks put chunk headers across block boundaries.
        for (unsigned long long block : {7ULL, 4096ULL, 1ULL << 20})
        {
            SCOPED_TRACE(name + " in blocks of " + std::to_string(block));
            RecordingReader reader(fileSource(fixtures.path(name), block));
            reader.formatBytes = formatChunkSize(entry);
            Bytes const data = drain(reader, 65536);
            EXPECT_TRUE(reader.endOfStream());

            MiniJson::Value const& chunks = entry["chunks"];
            ASSERT_EQ(reader.announcements.size(), chunks.size());
            for (std::size_t i = 0; i < chunks.size(); ++i)
            {
                EXPECT_EQ(reader.announcements[i].id, chunks[i]["id"].asString());
                EXPECT_EQ(reader.announcements[i].bodyOffset - 8, chunks[i]["offset"].asUInt());
                EXPECT_EQ(reader.announcements[i].length, chunks[i]["size"].asUInt());
            }
            checkFormat(reader.formatBody, entry);

            EXPECT_EQ(data.size(), entry["dataLength"].asUInt());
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
        EXPECT_EQ(reader.validBitsPerSample(), entry["bitsPerSample"].asUInt());
        Bytes const data = drain(reader);
        EXPECT_EQ(EssenceManifest::md5(data), entry["dataMd5"].asString());
    }
    EXPECT_EQ(refused, 1);
}

// What Python's standard library finds in a Wave file: the chunk layout
// from a plain walk of the RIFF bytes, and what its wave module reads (which
// older versions refuse for the extensible format).
char const* const PEER_SCRIPT = R"(
import hashlib, struct, sys, wave
path = sys.argv[1]
data = open(path, 'rb').read()
print('riff', struct.unpack('<I', data[4:8])[0], data[8:12].decode('latin-1'))
at = 12
while at + 8 <= len(data):
    cid = data[at:at + 4].decode('latin-1')
    size = struct.unpack('<I', data[at + 4:at + 8])[0]
    print('chunk', cid, at, size)
    if size == 0xFFFFFFFF:
        break
    at += 8 + size + (size & 1)
try:
    w = wave.open(path, 'rb')
    frames = w.readframes(w.getnframes())
    print('wave', w.getnchannels(), w.getsampwidth(), w.getframerate(), len(frames), hashlib.md5(frames).hexdigest())
except wave.Error as e:
    print('unsupported', str(e).replace(' ', '_'))
)";

bool havePython()
{
    return std::system("python3 -c pass > /dev/null 2>&1") == 0;
}

std::string tempPath(std::string const& name)
{
    return testing::TempDir() + "kavrel-wave-" + std::to_string(::getpid()) + "-" + name;
}

std::vector<std::string> peerReading(std::string const& path)
{
    std::string const script = tempPath("peer.py");
    std::ofstream(script.c_str()) << PEER_SCRIPT;
    std::vector<std::string> lines;
    std::FILE* pipe = ::popen(("python3 '" + script + "' '" + path + "'").c_str(), "r");
    if (pipe == nullptr)
        return lines;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.push_back(text);
    }
    ::pclose(pipe);
    std::remove(script.c_str());
    return lines;
}

// The chunk layout of a plain file of the fixture's format: 'fmt ' of the
// manifest's size at 12, 'data' right after it.
std::vector<std::string> plainLayout(MiniJson::Value const& entry, unsigned long long dataSize)
{
    unsigned long long const fmtSize = formatChunkSize(entry);
    return {"chunk fmt  12 " + std::to_string(fmtSize),
            "chunk data " + std::to_string(20 + fmtSize) + " " + std::to_string(dataSize)};
}

void checkReadBack(Bytes const& file, MiniJson::Value const& entry, Bytes const& samples, unsigned long dataSize)
{
    RecordingReader reader(share(new PieceSource(file, 4096)));
    reader.formatBytes = entry["bitsPerSample"].asUInt() > 16 ? 40 : 16;
    EXPECT_EQ(drain(reader), samples);
    ASSERT_EQ(reader.announcements.size(), 2u);
    EXPECT_EQ(reader.announcements[0].id, "fmt ");
    EXPECT_EQ(reader.announcements[0].bodyOffset, 20u);
    EXPECT_EQ(reader.announcements[1].id, "data");
    EXPECT_EQ(reader.announcements[1].length, dataSize);
    ASSERT_EQ(reader.formatBody.size(), entry["bitsPerSample"].asUInt() > 16 ? 40u : 16u);
    checkFormat(reader.formatBody, entry);
}

void checkWithPeer(std::string const& path, MiniJson::Value const& entry, unsigned long long dataSize,
                   bool sizesKnown)
{
    std::vector<std::string> const lines = peerReading(path);
    ASSERT_GE(lines.size(), 3u) << "python3 read nothing";
    std::vector<std::string> const layout = plainLayout(entry, dataSize);
    EXPECT_EQ(lines[1], layout[0]);
    EXPECT_EQ(lines[2], layout[1]);
    if (sizesKnown)
    {
        std::ifstream in(path.c_str(), std::ios::binary | std::ios::ate);
        unsigned long long const length = static_cast<unsigned long long>(in.tellg());
        EXPECT_EQ(lines[0], "riff " + std::to_string(length - 8) + " WAVE");
    }
    else
        EXPECT_EQ(lines[0], "riff 4294967295 WAVE");
    ASSERT_EQ(lines.size(), 4u);
    std::istringstream wave(lines[3]);
    std::string kind;
    wave >> kind;
    if (kind == "unsupported")
    {
        // The extensible form needs Python 3.12's wave module.
        EXPECT_EQ(entry["formatTag"].asUInt(), 0xFFFEu) << lines[3];
        return;
    }
    ASSERT_EQ(kind, "wave") << lines[3];
    unsigned long long channels = 0, width = 0, rate = 0, length = 0;
    std::string md5;
    wave >> channels >> width >> rate >> length >> md5;
    EXPECT_EQ(channels, entry["channels"].asUInt());
    EXPECT_EQ(width * 8, entry["bitsPerSample"].asUInt());
    EXPECT_EQ(rate, entry["sampleRate"].asUInt());
    EXPECT_EQ(length, entry["dataLength"].asUInt());
    EXPECT_EQ(md5, entry["dataMd5"].asString());
}

TEST(WaveFixtures, WriterAndConverterWriteTheFixturesSamplesBack)
{
    EssenceManifest::Fixtures fixtures;
    if (!fixtures.available())
        GTEST_SKIP() << "no essence fixtures";
    bool const python = havePython();
    int written = 0;
    for (std::string const& name : waveFixtures(fixtures))
    {
        MiniJson::Value const& entry = fixtures.entry(name);
        if (entry["formatTag"].asUInt() == 6)
            continue;
        SCOPED_TRACE(name);
        unsigned short const bits = static_cast<unsigned short>(entry["bitsPerSample"].asUInt());
        unsigned short const channels = static_cast<unsigned short>(entry["channels"].asUInt());
        unsigned int const rate = static_cast<unsigned int>(entry["sampleRate"].asUInt());
        unsigned long const dataLength = static_cast<unsigned long>(entry["dataLength"].asUInt());

        // The writer, fed straight with the reader's slices.
        std::string const path = tempPath(name);
        std::wstring const widePath(path.begin(), path.end());
        Bytes samples;
        {
            DataIO::File::FileDataSink sink(widePath.c_str(), false, 65536);
            Essence::Wave::WaveWriter writer(sink, bits, rate, channels, 1);
            Essence::Wave::WaveReader reader(fileSource(fixtures.path(name), 65536));
            for (;;)
            {
                std::unique_ptr<DataIO::Slice> s = reader.read(10000);
                if (s->size() == 0)
                    break;
                samples.insert(samples.end(), s->begin(), s->end());
                writer.write(*s);
            }
            writer.finishData();
            sink.seek(0);
            writer.updateHeader();
            sink.flush();
        }
        EXPECT_EQ(EssenceManifest::md5(samples), entry["dataMd5"].asString());
        std::string contents;
        ASSERT_TRUE(EssenceManifest::readFile(path, contents));
        Bytes const writtenFile(contents.begin(), contents.end());
        EXPECT_EQ(writtenFile.size(), 20 + (bits > 16 ? 40 : 16) + 8 + dataLength + (dataLength & 1));
        checkReadBack(writtenFile, entry, samples, dataLength);
        if (python)
            checkWithPeer(path, entry, dataLength, true);
        std::remove(path.c_str());

        // The converter, from the samples as raw PCM.
        Essence::Converters::PCMToWave::WaveHeaderStructure header;
        header.bitsPerSample = bits;
        header.numberOfChannels = channels;
        header.numberBlockAlign = static_cast<unsigned short>(entry["blockAlign"].asUInt());
        header.samplesPerSecond = rate;
        header.avgBytesPerSecond = static_cast<unsigned int>(entry["avgBytesPerSec"].asUInt());
        header.formatTag = 1;
        header.reserved = 0;
        Essence::Converters::PCMToWave converter(share(new PieceSource(samples, 3000)), header);
        Bytes const converted = drain(converter);
        checkReadBack(converted, entry, samples, 0xFFFFFFFF);
        if (python)
        {
            std::string const convertedPath = tempPath("converted-" + name);
            std::ofstream(convertedPath.c_str(), std::ios::binary)
                .write(reinterpret_cast<char const*>(converted.data()), static_cast<std::streamsize>(converted.size()));
            checkWithPeer(convertedPath, entry, 0xFFFFFFFF, false);
            std::remove(convertedPath.c_str());
        }
        ++written;
    }
    EXPECT_GE(written, 4);
    if (!python)
        std::printf("python3 is missing: the files written were not read by a peer\n");
}

} // namespace
