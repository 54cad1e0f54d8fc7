// OP1a files written end to end as a client writes them: the header
// metadata from the generic OP builder with a material package clipping the
// multiplexer's file package, the essence of real streams frame wrapped
// through small client analyzers, the push creator into a file, the header
// rewritten closed and complete and the patches applied. Independent readers
// must accept each file (ffprobe and ffmpeg without a word, the PCM ffmpeg
// copies out equal to what went in, mediainfo's OP-1a closed and complete),
// the library's essence reader must give back every element as written, and
// with reproducible identifiers two runs must write the same bytes.

#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/OPBuilders/GenericOPBuilder.h>
#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/Test/DeterministicScope.h>
#include <Kavrel/Utils/TimeCode.h>

#include <ClientAnalyzers.h>
#include <EssenceManifest.h>
#include <WrittenFileWalk.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <WrittenFiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace ClientAnalyzers;
using WrittenFiles::Scratch;
namespace OPB = Kavrel::OPBuilders;
typedef Kavrel::Templates::Rational<long long> RL;

namespace
{

char const* const WAVE = "bwf_s24_bext_list.wav";
char const* const J2K = "j2k_256x128_yuv422.j2k";

struct OP1aCase
{
    char const* name;
    R rate;
    /// A JPEG 2000 picture track beside the PCM.
    bool picture;
    unsigned int frames;
    /// What ffprobe gives as each stream's duration.
    char const* duration;
};

std::vector<OP1aCase> const& cases()
{
    static std::vector<OP1aCase> const all = {
        {"j2k_and_pcm_25", R(25), true, 50, "2.000000"},
        // 50 edit units of 30000/1001: ten rounds of the five-unit cadence,
        // 80080 samples.
        {"pcm_30000_1001", R(30000, 1001), false, 50, "1.668333"},
    };
    return all;
}

/// What went into one file.
struct Written
{
    std::vector<Bytes> picture;
    std::vector<Bytes> sound;
    bool headerRewritten = false;
};

Kavrel::Types::UUID productUID()
{
    Bytes const bytes = hex("4b 61 76 72 65 6c 20 4f 50 31 61 20 66 69 6c 65");
    return Kavrel::Types::UUID(bytes.data());
}

/// Writes the case's file to path, with reproducible identifiers and dates:
/// the sound from the Wave file wave, indexed as type asks.
Written writeFile(OP1aCase const& c, std::string const& path, std::string const& wave = essencePath(WAVE),
                  Kavrel::MXFIO::IndexTableSegmentType type = Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE)
{
    Kavrel::Utils::Test::DeterministicScope const deterministic;
    Kavrel::Types::ProductVersion const version(1, 0, 0, 0, Kavrel::Types::ProductVersion::RELEASED_VERSION);
    OPB::GenericOPBuilder builder(Kavrel::MetaMetadata::standardDictionary(), L"Kavrel", L"OP1a files test", L"1.0",
                                  productUID(), &version, nullptr, false, false, OPB::WrappingContext());

    Kavrel::Templates::SharedPtr<WaveAnalyzer> sound(new WaveAnalyzer(wave, c.frames, c.rate));
    Kavrel::Templates::SharedPtr<J2KAnalyzer> picture;
    if (c.picture)
        picture = Kavrel::Templates::SharedPtr<J2KAnalyzer>(new J2KAnalyzer(essencePath(J2K), c.frames, c.rate));
    GC::Multiplexer::Mux mux(builder.metadata(), label(c.picture ? multipleWrappingsText() : bwfFrameText()),
                             c.rate, nullptr, 1, 1, 2, 1);
    if (c.picture)
        mux.addAnalyzer(picture, false, RL(0));
    mux.addAnalyzer(sound, false, RL(0));
    std::unique_ptr<GC::Source> source = mux.commit();

    unsigned char const fps = static_cast<unsigned char>((c.rate.num + c.rate.den - 1) / c.rate.den);
    OPB::MaterialPackageProxy* material =
        builder.createMaterialPackage(Kavrel::Utils::TimeCode(fps, 10, 0, 0, 0, false, false), c.rate, 1, 1);
    material->addPackage(0, *source->sourcePackage());
    builder.update();

    Written w;
    {
        std::wstring const wide(path.begin(), path.end());
        Kavrel::DataIO::File::FileDataSink sink(wide.c_str(), false, 1 << 16);
        Kavrel::MXFIO::Creator creator(builder.metadata(), sink, 0, 0, OPB::WrappingContext());
        creator.addEssenceContainer(std::move(source), Kavrel::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                    Kavrel::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false, type);
        w.headerRewritten = WrittenFiles::pushWholeFile(creator, sink, [&builder] { builder.update(); });
    }
    if (picture.get() != nullptr)
        w.picture = picture->frames_;
    w.sound = sound->frames_;
    return w;
}

/// The same, a failure of the library reported with its message.
Written write(OP1aCase const& c, std::string const& path, std::string const& wave = essencePath(WAVE),
              Kavrel::MXFIO::IndexTableSegmentType type = Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE)
{
    try
    {
        return writeFile(c, path, wave, type);
    }
    catch (Kavrel::Exceptions::BaseException const& e)
    {
        ADD_FAILURE() << WrittenFiles::described(e);
        return Written();
    }
}

bool essenceThere()
{
    EssenceManifest::Fixtures const fixtures;
    return fixtures.has(WAVE) && fixtures.has(J2K);
}

class OP1aFiles : public testing::TestWithParam<OP1aCase>
{
};

TEST_P(OP1aFiles, IndependentReadersAcceptTheFile)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    OP1aCase const& c = GetParam();
    Scratch const file(c.name);
    Written const w = write(c, file.path);
    EXPECT_TRUE(w.headerRewritten);

    if (ExternalTools::installed(WrittenFiles::FFPROBE))
    {
        WrittenFiles::Probe const p = WrittenFiles::probe(file.path);
        EXPECT_EQ(0, p.plain.status);
        EXPECT_EQ("", p.plain.out);
        EXPECT_EQ("", p.plain.err);
        ASSERT_EQ(c.picture ? 2u : 1u, p.streams.size());
        for (WrittenFiles::ProbedStream const& s : p.streams)
        {
            SCOPED_TRACE(s.codecType);
            EXPECT_EQ(s.codecType == "video" ? "jpeg2000" : "pcm_s24le", s.codecName);
            EXPECT_EQ(c.duration, s.duration);
            EXPECT_EQ(c.frames, s.frames);
        }
    }
    if (ExternalTools::installed(WrittenFiles::FFMPEG))
    {
        ExternalTools::Ran const decoded = WrittenFiles::decode(file.path);
        EXPECT_EQ(0, decoded.status);
        EXPECT_EQ("", decoded.err);
        ExternalTools::Ran const pcm = WrittenFiles::extractPCM(file.path);
        EXPECT_EQ(0, pcm.status) << pcm.err;
        Bytes const in = WrittenFiles::joined(w.sound);
        Bytes const out(pcm.out.begin(), pcm.out.end());
        EXPECT_EQ(in.size(), out.size());
        EXPECT_EQ(EssenceManifest::md5(in), EssenceManifest::md5(out));
        // The first round of the repeated input is the Wave file's data as
        // the manifest knows it.
        EssenceManifest::Fixtures const fixtures;
        std::size_t const data = fixtures.entry(WAVE)["dataLength"].asUInt();
        ASSERT_LE(data, out.size());
        EXPECT_EQ(fixtures.entry(WAVE)["dataMd5"].asString(), EssenceManifest::md5(out.data(), data));
    }
    if (ExternalTools::installed(WrittenFiles::MEDIAINFO))
    {
        std::string said;
        MiniJson::Value const general = WrittenFiles::mediaInfoGeneral(file.path, &said);
        ASSERT_FALSE(general.isNull()) << said;
        EXPECT_EQ("MXF", general["Format"].asString());
        EXPECT_EQ("OP-1a", general["Format_Profile"].asString()) << said;
        EXPECT_EQ("Closed / Complete", general["Format_Settings"].asString()) << said;
    }
}

TEST_P(OP1aFiles, TheEssenceReaderGivesBackEveryElement)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    OP1aCase const& c = GetParam();
    Scratch const file(c.name);
    Written const w = write(c, file.path);
    std::vector<std::vector<Bytes>> expected{w.sound};
    if (c.picture)
        expected.push_back(w.picture);
    std::sort(expected.begin(), expected.end());
    for (WrittenFiles::PackageChoice choice : {WrittenFiles::PackageChoice(WrittenFiles::materialPackage),
                                               WrittenFiles::PackageChoice(WrittenFiles::sourcePackage)})
    {
        WrittenFiles::Delivered const delivered = WrittenFiles::readEssence(file.path, choice);
        std::vector<std::vector<Bytes>> tracks;
        for (auto const& track : delivered)
            tracks.push_back(track.second);
        std::sort(tracks.begin(), tracks.end());
        EXPECT_TRUE(expected == tracks) << delivered.size() << " tracks";
    }
}

TEST_P(OP1aFiles, TheHeaderIsRewrittenClosedAndCompleteAndNamesTheFooter)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    OP1aCase const& c = GetParam();
    Scratch const file(c.name);
    write(c, file.path);
    std::vector<WrittenFiles::PartitionSeen> const seen = WrittenFiles::partitionsOf(file.path);
    ASSERT_LE(2u, seen.size());
    WrittenFiles::PartitionSeen const& header = seen.front();
    WrittenFiles::PartitionSeen const& footer = seen.back();
    EXPECT_EQ(2, header.kind);
    EXPECT_EQ(4, footer.kind);
    EXPECT_EQ(footer.offset, header.footerPartition);
    EXPECT_EQ(footer.offset, footer.footerPartition);
    // The header metadata in the header and in the footer; the index
    // segments behind the essence.
    for (WrittenFiles::PartitionSeen const* p : {&header, &footer})
    {
        EXPECT_TRUE(p->closedComplete) << p->offset;
        EXPECT_LT(0u, p->headerBytes) << p->offset;
    }
    unsigned long long index = 0;
    for (WrittenFiles::PartitionSeen const& p : seen)
    {
        EXPECT_TRUE(p.closedComplete) << p.offset;
        index += p.indexBytes;
    }
    EXPECT_LT(0u, index);
}

TEST_P(OP1aFiles, TwoRunsWriteTheSameBytes)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    OP1aCase const& c = GetParam();
    Scratch const first(std::string(c.name) + "_first"), second(std::string(c.name) + "_second");
    write(c, first.path);
    write(c, second.path);
    Bytes const a = WrittenFiles::fileBytes(first.path);
    EXPECT_LT(100000u, a.size());
    EXPECT_TRUE(a == WrittenFiles::fileBytes(second.path));
}

INSTANTIATE_TEST_SUITE_P(RealStreams, OP1aFiles, testing::ValuesIn(cases()),
                         [](testing::TestParamInfo<OP1aCase> const& info) { return std::string(info.param.name); });

/// The Wave file's 24-bit stereo samples under a plain PCM format chunk of
/// another sampling rate, written to path.
void rewaved(std::string const& path, unsigned int sampleRate)
{
    Bytes const source = readFile(essencePath(WAVE));
    Bytes data;
    for (std::size_t at = 12; at + 8 <= source.size();)
    {
        std::size_t const size = littleEndian(source, at + 4, 4);
        if (std::string(source.begin() + at, source.begin() + at + 4) == "data")
            data.assign(source.begin() + at + 8, source.begin() + at + 8 + size);
        at += 8 + size + (size & 1);
    }
    auto le = [](unsigned long long v, int width) {
        Bytes b;
        for (int i = 0; i < width; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return b;
    };
    Bytes const fmt = le(1, 2) + le(2, 2) + le(sampleRate, 4) + le(sampleRate * 6, 4) + le(6, 2) + le(24, 2);
    Bytes const body = hex("57 41 56 45") + hex("66 6d 74 20") + le(fmt.size(), 4) + fmt + hex("64 61 74 61") +
                       le(data.size(), 4) + data;
    Bytes const file = hex("52 49 46 46") + le(body.size(), 4) + body;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(file.data()), file.size());
}

/// EditUnitByteCount (absent: -1) and the number of index entries of every
/// index table segment of a file, from its bytes.
std::vector<std::pair<long long, unsigned long long>> segmentsOf(Bytes const& file)
{
    std::vector<std::pair<long long, unsigned long long>> found;
    Bytes const key = hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
    for (std::size_t at = 0; at < file.size();)
    {
        unsigned long long head = 0;
        unsigned long long const n = WrittenFileWalk::klvSize(file, at, &head);
        if (n == 0)
            break;
        if (WrittenFileWalk::keyIs(file, at, key))
        {
            std::pair<long long, unsigned long long> segment(-1, 0);
            for (std::size_t i = at + head; i + 4 <= at + n;)
            {
                unsigned long long const tag = bigEndian(file, i, 2), length = bigEndian(file, i + 2, 2);
                if (tag == 0x3f05)
                    segment.first = static_cast<long long>(bigEndian(file, i + 4, 4));
                if (tag == 0x3f0a)
                    segment.second = bigEndian(file, i + 4, 4);
                i += 4 + length;
            }
            found.push_back(segment);
        }
        at += n;
    }
    return found;
}

TEST(OP1aFilesIndex, SoundOfOneElementSizeIndexedAsAskedFor)
{
    // Every element of the same size (1920 samples at 48 kHz, 1001 at
    // 30 kHz, of 6 bytes): asked for VBE, every segment has entries and
    // EditUnitByteCount 0; asked for CBE, one segment with the element's
    // KLV size (20 bytes of key and length more) and no entries.
    struct Case
    {
        OP1aCase file;
        unsigned int sampleRate;
        Kavrel::MXFIO::IndexTableSegmentType type;
        long long editUnitByteCount;
    };
    std::vector<Case> const cases = {
        {{"vbe_pcm_25", R(25), false, 125, "5.000000"}, 48000, Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE, 0},
        {{"vbe_pcm_30000_1001", R(30000, 1001), false, 125, "4.170833"},
         30000,
         Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE,
         0},
        {{"cbe_pcm_25", R(25), false, 125, "5.000000"}, 48000, Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE, 11540},
    };
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.file.name);
        Scratch const wave(std::string(c.file.name) + "_wave"), file(c.file.name);
        rewaved(wave.path, c.sampleRate);
        write(c.file, file.path, wave.path, c.type);
        std::vector<std::pair<long long, unsigned long long>> const segments = segmentsOf(WrittenFiles::fileBytes(file.path));
        ASSERT_FALSE(segments.empty());
        unsigned long long entries = 0;
        for (auto const& segment : segments)
        {
            EXPECT_EQ(segment.first, c.editUnitByteCount);
            entries += segment.second;
        }
        EXPECT_EQ(entries, c.editUnitByteCount == 0 ? c.file.frames : 0u);
        if (ExternalTools::installed(WrittenFiles::FFPROBE))
        {
            WrittenFiles::Probe const p = WrittenFiles::probe(file.path);
            EXPECT_EQ(0, p.plain.status);
            EXPECT_EQ("", p.plain.err);
            ASSERT_EQ(1u, p.streams.size());
            EXPECT_EQ(c.file.duration, p.streams[0].duration);
        }
    }
}

} // namespace
