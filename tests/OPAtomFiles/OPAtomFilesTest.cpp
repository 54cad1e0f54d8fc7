// OP-Atom files written end to end as a client writes a clip of two tracks:
// one OP-Atom builder per file, the real stream of each track clip wrapped
// by the clip wrapper through a small client analyzer, the two builders
// aggregated into one material, each file written by the push creator with
// the essence in a body partition of its own, the index in the footer, the
// header rewritten closed and complete and the element's length patched
// when the essence has ended. Independent readers must accept each file
// (ffprobe and ffmpeg without a word, the PCM ffmpeg copies out equal to
// what went in, mediainfo's OP-Atom closed and complete), both files must
// name the same material package, and the library's essence reader must
// give back the essence as written.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/OPBuilders/OPAtomAggregator.h>
#include <Kavrel/OPBuilders/OPAtomBuilder.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/Test/DeterministicScope.h>
#include <Kavrel/Utils/TimeCode.h>

#include <ClientAnalyzers.h>
#include <EssenceManifest.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <WrittenFiles.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ClientAnalyzers;
using WrittenFiles::Scratch;
namespace OPB = Kavrel::OPBuilders;

namespace
{

char const* const WAVE = "bwf_s24_bext_list.wav";
char const* const J2K = "j2k_256x128_yuv422.j2k";
unsigned int const FRAMES = 50;

Kavrel::Types::UUID productUID()
{
    Bytes const bytes = hex("4b 61 76 72 65 6c 20 4f 50 2d 41 74 6f 6d 20 20");
    return Kavrel::Types::UUID(bytes.data());
}

/// One file of the clip: its builder, the material package it makes, the
/// clip wrapper's source over the track's analyzer.
struct AtomFile
{
    template <class Analyzer>
    AtomFile(Kavrel::Templates::SharedPtr<Analyzer> analyzer, std::string const& container)
        : version(1, 0, 0, 0, Kavrel::Types::ProductVersion::RELEASED_VERSION),
          builder(Kavrel::MetaMetadata::standardDictionary(), L"Kavrel", L"OP-Atom files test", L"1.0", productUID(), &version,
                  nullptr, OPB::WrappingContext()),
          essence(analyzer->frames_)
    {
        proxy = builder.createMaterialPackage(Kavrel::Utils::TimeCode(25, 10, 0, 0, 0, false, false), R(25));
        GC::ClipWrapper::Wrapper wrapper(builder.metadata(), label(container), R(25),
                                         Kavrel::Templates::SharedPtr<Kavrel::DataIO::BufferSliceSource>(), 0);
        wrapper.addAnalyzer(analyzer);
        cbe = analyzer->isCBE();
        source = wrapper.commit();
        file = source->sourcePackage();
        proxy->addPackage(0, *file);
        builder.topLevelFilePackage(*file);
        builder.update();
    }

    /// Writes the file to path: header without essence, one body
    /// partition holding the clip, the index in the footer.
    void write(std::string const& path)
    {
        std::wstring const wide(path.begin(), path.end());
        Kavrel::DataIO::File::FileDataSink sink(wide.c_str(), false, 1 << 16);
        Kavrel::MXFIO::Creator creator(builder.metadata(), sink, 0, 0, OPB::WrappingContext());
        creator.headerPartitionHasEssence(false);
        creator.addEssenceContainer(std::move(source), Kavrel::MXFIO::INDEX_TABLE_GENERATION_NONE,
                                    Kavrel::MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS, false,
                                    cbe ? Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE
                                        : Kavrel::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
        headerRewritten = WrittenFiles::pushWholeFile(creator, sink, [this] { builder.update(); });
    }

    Kavrel::Types::ProductVersion const version;
    OPB::OPAtomBuilder builder;
    OPB::MaterialPackageProxy* proxy = nullptr;
    std::unique_ptr<GC::Source> source;
    S::SourcePackage* file = nullptr;
    std::vector<Bytes> essence;
    bool cbe = false;
    bool headerRewritten = false;
};

/// The two files of the clip, picture first, aggregated and written.
struct Clip
{
    Scratch picturePath;
    Scratch soundPath;
    std::vector<Bytes> picture, sound;
    bool rewritten = false;

    /// run tells the paths of one clip from another's.
    explicit Clip(std::string const& run = "") : picturePath("opatom_j2k" + run), soundPath("opatom_pcm" + run)
    {
        try
        {
            write();
        }
        catch (Kavrel::Exceptions::BaseException const& e)
        {
            ADD_FAILURE() << WrittenFiles::described(e);
        }
    }

    void write()
    {
        Kavrel::Utils::Test::DeterministicScope const deterministic;
        AtomFile p(Kavrel::Templates::SharedPtr<J2KAnalyzer>(new J2KAnalyzer(essencePath(J2K), FRAMES, R(25),
                                                                             j2kClipText())),
                   j2kClipText());
        AtomFile s(Kavrel::Templates::SharedPtr<WaveAnalyzer>(
                       new WaveAnalyzer(essencePath(WAVE), FRAMES, R(25), bwfClipText())),
                   bwfClipText());
        OPB::OPAtomAggregator aggregator;
        aggregator.addOPAtomBuilder(&p.builder);
        aggregator.addOPAtomBuilder(&s.builder);
        aggregator.commit();
        p.builder.update();
        s.builder.update();
        p.write(picturePath.path);
        s.write(soundPath.path);
        picture = p.essence;
        sound = s.essence;
        rewritten = p.headerRewritten && s.headerRewritten;
    }
};

bool essenceThere()
{
    EssenceManifest::Fixtures const fixtures;
    return fixtures.has(WAVE) && fixtures.has(J2K);
}

/// The PackageUID of the material package in the file's header, as the
/// library reads it.
Bytes materialUMID(std::string const& path)
{
    namespace St = Kavrel::Metadata::Structural;
    std::wstring const wide(path.begin(), path.end());
    Kavrel::DataIO::File::FileDataSource source(wide.c_str(), 1 << 16);
    Kavrel::MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 1 << 16);
    Kavrel::Templates::SharedPtr<Md::PartitionMetadata> metadata = reader.headerPartition()->metadata();
    St::ContentStorage* storage = St::findPreface(*metadata)->contentStorage();
    for (unsigned int i = 0; i < storage->packagesCount(); ++i)
        if (St::MaterialPackage* m = dynamic_cast<St::MaterialPackage*>(storage->package(i)))
            return Bytes(m->packageUID()->rawBuffer(), m->packageUID()->rawBuffer() + 32);
    return Bytes();
}

TEST(OPAtomFiles, TheClipLiesInOneBodyPartitionWithItsLengthPatchedAndItsIndexInTheFooter)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    Clip const clip;
    for (Scratch const* file : {&clip.picturePath, &clip.soundPath})
    {
        SCOPED_TRACE(file->path);
        std::vector<WrittenFiles::PartitionSeen> const seen = WrittenFiles::partitionsOf(file->path);
        ASSERT_EQ(3u, seen.size());
        WrittenFiles::PartitionSeen const& header = seen[0];
        WrittenFiles::PartitionSeen const& body = seen[1];
        WrittenFiles::PartitionSeen const& footer = seen[2];
        EXPECT_EQ(2, header.kind);
        EXPECT_TRUE(header.closedComplete);
        EXPECT_EQ(0u, header.bodySID);
        EXPECT_EQ(0u, header.indexBytes);
        EXPECT_EQ(footer.offset, header.footerPartition);
        EXPECT_EQ(3, body.kind);
        EXPECT_EQ(1u, body.bodySID);
        EXPECT_EQ(0u, body.indexBytes);
        EXPECT_EQ(0u, body.headerBytes);
        EXPECT_EQ(4, footer.kind);
        EXPECT_TRUE(footer.closedComplete);
        EXPECT_EQ(0u, footer.bodySID);
        EXPECT_EQ(2u, footer.indexSID);
        EXPECT_LT(0u, footer.indexBytes);

        // The body partition's pack, then the one element: a picture (15h)
        // or sound (16h) element key, element number 0 as the first of its
        // kind, an 8-byte BER length that finishWork
        // patched to the clip's length, and the clip, ending where the
        // footer starts.
        bool const picture = file == &clip.picturePath;
        Bytes const expected = WrittenFiles::joined(picture ? clip.picture : clip.sound);
        Bytes const bytes = WrittenFiles::fileBytes(file->path);
        std::size_t const pack = static_cast<std::size_t>(body.offset);
        ASSERT_LT(pack + 17, bytes.size());
        int const width = bytes[pack + 16] - 0x80;
        std::size_t const element =
            pack + 17 + width + static_cast<std::size_t>(bigEndian(bytes, pack + 17, width));
        ASSERT_LT(element + 24, bytes.size());
        EXPECT_EQ(toHex(hex(picture ? "06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 08 00"
                                    : "06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 00")),
                  toHex(Bytes(bytes.begin() + element, bytes.begin() + element + 16)));
        EXPECT_EQ(0x87, bytes[element + 16]);
        EXPECT_EQ(expected.size(), bigEndian(bytes, element + 17, 7));
        EXPECT_EQ(footer.offset, element + 24 + expected.size());
        EXPECT_TRUE(Bytes(bytes.begin() + element + 24, bytes.begin() + element + 24 + expected.size()) == expected);
    }
}

TEST(OPAtomFiles, IndependentReadersAcceptBothFiles)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    Clip const clip;
    EXPECT_TRUE(clip.rewritten);
    for (Scratch const* file : {&clip.picturePath, &clip.soundPath})
    {
        bool const picture = file == &clip.picturePath;
        SCOPED_TRACE(file->path);
        if (ExternalTools::installed(WrittenFiles::FFPROBE))
        {
            WrittenFiles::Probe const p = WrittenFiles::probe(file->path);
            EXPECT_EQ(0, p.plain.status);
            EXPECT_EQ("", p.plain.out);
            EXPECT_EQ("", p.plain.err);
            // Besides its own essence the material package plays the other
            // file's track, whose file package lies in that file: ffprobe
            // shows it as a data stream without codec, in track order.
            ASSERT_EQ(2u, p.streams.size());
            WrittenFiles::ProbedStream const& own = p.streams[picture ? 0 : 1];
            WrittenFiles::ProbedStream const& other = p.streams[picture ? 1 : 0];
            EXPECT_EQ(picture ? "video" : "audio", own.codecType);
            EXPECT_EQ(picture ? "jpeg2000" : "pcm_s24le", own.codecName);
            EXPECT_EQ("2.000000", own.duration);
            if (picture)
            {
                EXPECT_EQ(FRAMES, own.frames);
            }
            EXPECT_EQ("data", other.codecType);
            EXPECT_EQ("", other.codecName);
            EXPECT_EQ("2.000000", other.duration);
        }
        if (ExternalTools::installed(WrittenFiles::FFMPEG))
        {
            ExternalTools::Ran const decoded = WrittenFiles::decode(file->path);
            EXPECT_EQ(0, decoded.status);
            EXPECT_EQ("", decoded.err);
            if (!picture)
            {
                ExternalTools::Ran const pcm = WrittenFiles::extractPCM(file->path);
                EXPECT_EQ(0, pcm.status) << pcm.err;
                Bytes const in = WrittenFiles::joined(clip.sound);
                Bytes const out(pcm.out.begin(), pcm.out.end());
                EXPECT_EQ(in.size(), out.size());
                EXPECT_EQ(EssenceManifest::md5(in), EssenceManifest::md5(out));
            }
        }
        if (ExternalTools::installed(WrittenFiles::MEDIAINFO))
        {
            std::string said;
            MiniJson::Value const general = WrittenFiles::mediaInfoGeneral(file->path, &said);
            ASSERT_FALSE(general.isNull()) << said;
            EXPECT_EQ("MXF", general["Format"].asString());
            EXPECT_EQ("OP-Atom", general["Format_Profile"].asString()) << said;
            EXPECT_EQ("Closed / Complete", general["Format_Settings"].asString()) << said;
        }
    }
}

TEST(OPAtomFiles, BothFilesNameOneMaterialAndGiveBackTheirEssence)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    Clip const clip;
    Bytes const umid = materialUMID(clip.picturePath.path);
    ASSERT_EQ(32u, umid.size());
    EXPECT_EQ(toHex(umid), toHex(materialUMID(clip.soundPath.path)));

    for (Scratch const* file : {&clip.picturePath, &clip.soundPath})
    {
        SCOPED_TRACE(file->path);
        Bytes const expected = WrittenFiles::joined(file == &clip.picturePath ? clip.picture : clip.sound);
        // The file package holds the file's one essence track (TrackID 1
        // for the picture, 2 for the sound after aggregation); the material
        // package plays it with the same TrackID and passes over the other
        // file's track, whose package is not in this file.
        for (WrittenFiles::PackageChoice choice : {WrittenFiles::PackageChoice(WrittenFiles::sourcePackage),
                                                   WrittenFiles::PackageChoice(WrittenFiles::materialPackage)})
        {
            WrittenFiles::Delivered delivered;
            try
            {
                delivered = WrittenFiles::readEssence(file->path, choice);
            }
            catch (Kavrel::Exceptions::BaseException const& e)
            {
                ADD_FAILURE() << WrittenFiles::described(e);
            }
            ASSERT_EQ(1u, delivered.size());
            EXPECT_EQ(file == &clip.picturePath ? 1u : 2u, delivered.begin()->first);
            Bytes const read = WrittenFiles::joined(delivered.begin()->second);
            EXPECT_EQ(expected.size(), read.size());
            EXPECT_TRUE(expected == read);
        }
    }
}

TEST(OPAtomFiles, TwoRunsWriteTheSameBytes)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    Clip const first("_first"), second("_second");
    for (auto paths : {std::make_pair(&first.picturePath, &second.picturePath),
                       std::make_pair(&first.soundPath, &second.soundPath)})
    {
        Bytes const a = WrittenFiles::fileBytes(paths.first->path);
        EXPECT_LT(100000u, a.size());
        EXPECT_TRUE(a == WrittenFiles::fileBytes(paths.second->path)) << paths.first->path;
    }
}

} // namespace
