// Files written by the pull creator in each layout, from real Wave and JPEG
// 2000 streams wrapped by the multiplexer through small client analyzers,
// are accepted by independent readers: ffprobe and ffmpeg read them without
// a word, and mediainfo reports a closed and complete header.

#include "LayoutSupport.h"

#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/MetadataBuilder.h>
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/VersionType.h>

#include <ClientAnalyzers.h>
#include <ExternalTools.h>
#include <MiniJson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace LayoutSupport;
using namespace ClientAnalyzers;

namespace
{

// The constructor of RealFile tests these with !=, so BOTH passes the WAVE and the J2K check and
// wraps the two streams into one file.
enum Essence
{
    WAVE,
    J2K,
    BOTH
};

/// Header metadata for the essence, the file packages the multiplexers
/// make, and a material package over their tracks.
struct RealFile
{
    // Declared ahead of preface and storage because their initialisers dereference it, and members
    // are initialised in declaration order.
    MetadataPtr metadata;
    S::Preface* preface;
    S::ContentStorage* storage;
    // One entry for each wrap() call, in call order. writeFile() moves the entries into the
    // creator, which leaves null pointers here.
    std::vector<std::unique_ptr<GC::Source>> sources;
    std::vector<std::string> containers;

    // Builds the sets from the top down: preface and storage first, then the material package, and
    // the essence last, because wrap() adds a track to a material package that must already exist.
    explicit RealFile(Essence essence)
        : metadata(StructuralFixtures::metadata().release()),
          preface(S::createMetadataSet<S::Preface>(*metadata, Keys::preface())),
          storage(S::createMetadataSet<S::ContentStorage>(*metadata, Keys::contentStorage()))
    {
        Md::PartitionMetadata& m = *metadata;
        preface->contentStorage(storage);
        K::Types::Timestamp const date(2026, 12, 29, 6, 0, 0, static_cast<unsigned short>(0));
        K::Types::VersionType const version(1, 2);
        K::Types::UInt32 const objectModel(1);
        preface->lastModifiedDate(&date);
        preface->version(&version);
        preface->objectModelVersion(&objectModel);
        // A file with one essence takes the op1a label. BOTH produces two file packages, each
        // played by its own material track, and so takes a different label.
        K::Types::UniversalLabel const op =
            label(essence == BOTH ? "06 0e 2b 34 04 01 01 01 0d 01 02 01 01 02 09 00" : op1aText());
        preface->operationalPattern(&op);
        // No descriptive metadata: an empty batch, not an absent property.
        preface->appendDMScheme(op);
        // The operational pattern label served just as a filler to bring the batch into being;
        // index 0 takes it out again.
        preface->removeDMScheme(0);

        preface->addIdentification(0, testIdentification(m, L"pull creator test", date));

        S::MaterialPackage* material = S::createMetadataSet<S::MaterialPackage>(m, Keys::materialPackage());
        // Sixteen fixed bytes plus sixteen of 0x4d make the 32 bytes of a UMID. wrap() uses the
        // same prefix with 0x4a or 0x4b, so the three packages keep distinct identifiers.
        Bytes const umid = hex("06 0a 2b 34 01 01 01 05 01 01 0d 20 13 00 00 00") + Bytes(16, 0x4d);
        K::Types::UMID32 const materialUID(umid.data());
        material->packageUID(&materialUID);
        material->packageCreationDate(&date);
        material->packageModifiedDate(&date);
        storage->appendPackage(material);
        preface->primaryPackage(material);

        // The wave stream goes first, so with BOTH it gets material track 1 and the picture gets
        // track 2. The expected ffprobe output lists the streams in this same order.
        if (essence != J2K)
            wrap(material, new WaveAnalyzer(essencePath("wav_s16_stereo.wav")), bwfFrameText(), 0x4a);
        if (essence != WAVE)
            wrap(material, new J2KAnalyzer(essencePath("j2k_256x128_yuv422.j2k"), 12), j2kFrameText(), 0x4b);
    }

    // Multiplexes one analyzer into a source, then adds a material track that points at the
    // resulting file package. The raw analyzer pointer is handed to a SharedPtr below, so the
    // caller must pass a fresh heap object and not delete it.
    void wrap(S::MaterialPackage* material, GC::EssenceAnalyzer* analyzer, std::string const& container,
              unsigned char tag)
    {
        Bytes const umid = hex("06 0a 2b 34 01 01 01 05 01 01 0d 20 13 00 00 00") + Bytes(16, tag);
        K::Types::UMID32 const uid(umid.data());
        // sources.size() is read before this call pushes its own source, so the first wrap passes
        // 2 and the second passes 3, which keeps the two numbers apart within one file.
        GC::Multiplexer::Mux mux(metadata, label(container), R(25), &uid, 1, 1,
                                 static_cast<std::uint32_t>(2 + sources.size()), 1);
        mux.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(analyzer), false, RL(0));
        sources.push_back(mux.commit());
        preface->appendEssenceContainer(label(container));
        // The file package is reached through the committed source, so commit() has to come before
        // the material track is built.
        S::SourcePackage* file = sources.back()->sourcePackage();
        // The material track plays the file package's essence track.
        S::Track* fileTrack = file->track(file->tracksCount() - 1);
        // Counted before the new track is added, so it is both the insertion index and the base
        // for the track ID: the first track has index 0 and ID 1, the second index 1 and ID 2.
        unsigned int const index = material->tracksCount();
        K::Types::UInt32 const trackID(index + 1), number(0), sourceTrack(fileTrack->trackID()->value());
        K::Types::Rational const rate(25, 1);
        K::Types::Position const zero(0);
        // Twelve edit units at 25/1 last 0.48 seconds. The figure has to agree with the 12 given
        // to the J2K analyzer and the 12 frames per stream that the ffprobe test expects.
        K::Types::Length const duration(12);
        S::Sequence* fileSequence = fileTrack->sequence();
        S::TimelineTrack* track = S::createMetadataSet<S::TimelineTrack>(*metadata, Keys::timelineTrack());
        track->trackID(&trackID);
        track->trackNumber(&number);
        track->editRate(&rate);
        track->origin(&zero);
        S::Sequence* sequence = S::createMetadataSet<S::Sequence>(*metadata, Keys::sequence());
        // Taken over from the file package's sequence, here and for the clip, so wrap() needs no
        // knowledge of whether it is handling sound or picture.
        sequence->dataDefinition(fileSequence->dataDefinition());
        sequence->duration(&duration);
        S::SourceClip* clip = S::createMetadataSet<S::SourceClip>(*metadata, Keys::sourceClip());
        clip->dataDefinition(fileSequence->dataDefinition());
        clip->duration(&duration);
        clip->startPosition(&zero);
        // The package and the track ID together form the reference. The ID is copied from the file
        // track, not from the material track, whose numbering is separate.
        clip->sourcePackage(file);
        clip->sourceTrackID(&sourceTrack);
        sequence->addStructuralComponent(0, clip);
        track->sequence(sequence);
        material->addTrack(index, track);
        containers.push_back(container);
    }
};

/// Removes the written file however the test ends.
struct Removal
{
    std::string path;
    // Runs at the end of each loop pass and also when a fatal assertion leaves the test. If
    // KAVREL_KEEP_WRITTEN_FILES is set, even to an empty value, the file stays on disk for
    // inspection.
    ~Removal()
    {
        if (std::getenv("KAVREL_KEEP_WRITTEN_FILES") == nullptr)
            std::remove(path.c_str());
    }
};

// One row of the layout table. The generation modes apply to every source in the file, and runIn
// stands last with a default so that rows without a run-in can leave it out.
struct RealCase
{
    char const* name;
    Essence essence;
    bool indexesAfterEssence;
    // Called on the new creator before any essence container is added.
    std::function<void(K::MXFIO::PullCreator&)> setup;
    K::MXFIO::IndexTableGeneration body;
    K::MXFIO::IndexTableGeneration last;
    /// Bytes before the header partition, written by the client.
    unsigned long long runIn = 0;
};

/// Writes the case's file (closed units), checks its walk and returns its path.
std::string writeFile(RealCase const& c)
{
    // Declared before the creator, so it is destroyed after it.
    RealFile f(c.essence);
    K::MXFIO::PullCreator creator(c.indexesAfterEssence, f.metadata, 0, 0, c.runIn,
                                  K::OPBuilders::WrappingContext());
    c.setup(creator);
    for (std::unique_ptr<GC::Source>& s : f.sources)
    {
        // Worked out for each source separately, and before the move below, since s is null
        // afterwards.
        K::MXFIO::IndexTableSegmentType const type =
            s->isCBE() ? K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE : K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE;
        creator.addEssenceContainer(std::move(s), c.body, c.last, false, type);
    }
    K::DataIO::Chain out;
    // The bound keeps a creator that fails to finish from hanging the test: after 1000 units the
    // loop stops and the status check that follows reports the failure.
    for (unsigned i = 0; i < 1000 && creator.status() != 4; ++i)
        creator.nextUnit(true, out);
    EXPECT_EQ(4u, creator.status());
    // The creator is told the size of the run-in but the zero bytes are put in front here. With a
    // run-in of 256, the creator's first byte lands at offset 256, and walk() gets the same
    // figure.
    Bytes const bytes = Bytes(c.runIn, 0) + bytesOf(out);
    Walk const walked = walk(bytes, c.runIn);
    // These failures are not fatal, so the file is still written and the external readers still
    // get to judge it.
    for (std::string const& p : walked.problems)
        ADD_FAILURE() << p;
    std::string name = c.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    // The process ID keeps test processes running at the same time apart. "wave defaults" becomes
    // kavrel_pull_<pid>_wave_defaults.mxf.
    std::string const path = testing::TempDir() + "kavrel_pull_" + std::to_string(::getpid()) + "_" + name + ".mxf";
    // The stream is closed by its destructor on return, so the content is flushed before the
    // caller starts a reader on the path.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The table is built on the first call and shared by both tests, so a row added here is checked by
// each of the external readers.
std::vector<RealCase> const& realCases()
{
    using K::MXFIO::PullCreator;
    // An empty std::function would throw when called, so rows that keep the creator's defaults
    // pass this lambda, which does nothing.
    auto const none = [](PullCreator&) {};
    auto const NEW = K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS;
    auto const ALL = K::MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS;
    auto const NONE = K::MXFIO::INDEX_TABLE_GENERATION_NONE;
    static std::vector<RealCase> const cases = {
        {"wave defaults", WAVE, false, none, NEW, NEW},
        {"j2k defaults", J2K, false, none, NEW, NEW},
        {"j2k footer without metadata", J2K, false, [](PullCreator& p) { p.footerHasMetadata(false); }, NEW, NEW},
        {"wave without index", WAVE, false, none, NONE, NONE},
        {"j2k edit units per partition", J2K, false, [](PullCreator& p) { p.masterEditUnitsPerPartition(4); }, NEW,
         NEW},
        {"wave seconds per partition", WAVE, false, [](PullCreator& p) { p.masterSecondsPerPartition(RL(1, 5)); },
         NEW, NEW},
        {"j2k separate index partitions", J2K, false,
         [](PullCreator& p) {
             // Four divides the 12 edit units evenly, into three groups.
             p.masterEditUnitsPerPartition(4);
             p.createSeparatePartitionsForIndex(true);
         },
         NEW, NEW},
        {"j2k index on the next body partition", J2K, false,
         [](PullCreator& p) {
             p.masterEditUnitsPerPartition(4);
             p.indexTableIsOnNextBodyPartition(true);
         },
         NEW, NEW},
        {"wave metadata repetition", WAVE, false,
         [](PullCreator& p) {
             p.masterEditUnitsPerPartition(3);
             p.metadataRepetitionPeriod(2);
         },
         NEW, NEW},
        {"j2k header without essence", J2K, false, [](PullCreator& p) { p.headerPartitionHasEssence(false); }, NEW,
         NEW},
        {"wave KAGs and aligned preface", WAVE, false,
         [](PullCreator& p) {
             p.headerPartitionHasEssence(false);
             p.nonEssenceKAGSize(512);
             p.alignPrefaceToGrid(true);
             p.footerKagAlignSize(4096);
         },
         NEW, NEW},
        {"j2k no RIP", J2K, false, [](PullCreator& p) { p.writeRIP(false, true); }, NEW, NEW},
        {"wave run-in in the KAG grid", WAVE, false,
         [](PullCreator& p) {
             // Five does not divide 12, so the edit units split into 5, 5 and a short last group
             // of 2.
             p.runInKagAligned(true);
             p.masterEditUnitsPerPartition(5);
         },
         NEW, NEW, 256},
        {"j2k indexes after the essence", J2K, false, none, NONE, ALL},
        {"j2k indexes after essence variant", J2K, true, [](PullCreator& p) { p.masterEditUnitsPerPartition(4); },
         NEW, ALL},
        {"both multiplexed", BOTH, false, [](PullCreator& p) { p.partitionMultiplexPeriod(RL(4, 25)); }, NEW, NEW},
        {"both one after the other", BOTH, false, none, NEW, NEW},
        {"both indexes after essence variant", BOTH, true,
         [](PullCreator& p) { p.partitionMultiplexPeriod(RL(4, 25)); }, NEW, ALL},
    };
    return cases;
}

// Both streams are required even though many rows use one, because each test runs the whole table.
bool essenceThere()
{
    return ::access(essencePath("wav_s16_stereo.wav").c_str(), R_OK) == 0 &&
           ::access(essencePath("j2k_256x128_yuv422.j2k").c_str(), R_OK) == 0;
}

} // namespace

TEST(PullCreatorRealFiles, FFprobeAndFFmpegReadEveryLayoutWithoutComplaint)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    bool const probe = ExternalTools::installed("/usr/bin/ffprobe");
    bool const ffmpeg = ExternalTools::installed("/usr/bin/ffmpeg");
    // One of the two tools is enough to run the test; the loop skips the checks of the one that is
    // absent.
    if (!probe && !ffmpeg)
        GTEST_SKIP() << "neither ffprobe nor ffmpeg is installed";
    for (RealCase const& c : realCases())
    {
        SCOPED_TRACE(c.name);
        Removal const file{writeFile(c)};
        if (probe)
        {
            // No section is requested and only errors are logged, so any text on either output is
            // a complaint.
            ExternalTools::Ran const r = ExternalTools::run({"/usr/bin/ffprobe", "-v", "error", file.path});
            EXPECT_EQ(0, r.status);
            EXPECT_EQ("", r.err);
            EXPECT_EQ("", r.out);
            // Every frame of every stream is found where the index and the
            // partitions say.
            ExternalTools::Ran const streams =
                ExternalTools::run({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                    "stream=codec_name,nb_read_frames,width,height,channels", "-of", "csv=p=0",
                                    file.path});
            // One line per stream, with fields in ffprobe's own order, not that of the request:
            // codec, then channels for sound or width and height for picture, then the frames
            // read.
            std::string const wave = "pcm_s16le,2,12\n", j2k = "jpeg2000,256,128,12\n";
            EXPECT_EQ(c.essence == WAVE ? wave : c.essence == J2K ? j2k : wave + j2k, streams.out);
        }
        if (ffmpeg)
        {
            // With -xerror a decoding error ends the run with a failing status, and the null
            // output decodes everything while writing no file.
            ExternalTools::Ran const r = ExternalTools::run(
                {"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", file.path, "-f", "null", "-"});
            EXPECT_EQ(0, r.status);
            EXPECT_EQ("", r.err);
        }
    }
}

TEST(PullCreatorRealFiles, MediaInfoReportsAClosedAndCompleteHeaderInEveryLayout)
{
    if (!essenceThere())
        GTEST_SKIP() << "the essence streams are missing";
    if (!ExternalTools::installed("/usr/bin/mediainfo"))
        GTEST_SKIP() << "mediainfo is not installed";
    for (RealCase const& c : realCases())
    {
        SCOPED_TRACE(c.name);
        Removal const file{writeFile(c)};
        ExternalTools::Ran const r = ExternalTools::run({"/usr/bin/mediainfo", "--Output=JSON", file.path});
        // Fatal, because the output of a failed run may not be JSON. It ends the test, so the
        // remaining layouts are not tried.
        ASSERT_EQ(0, r.status) << r.err;
        MiniJson::Value const json = MiniJson::Value::parse(r.out);
        // The first track entry is mediainfo's general one, about the container. The reference
        // points into json, which must stay alive while it is used.
        MiniJson::Value const& general = json["media"]["track"][0];
        EXPECT_EQ("MXF", general["Format"].asString());
        EXPECT_EQ("Closed / Complete", general["Format_Settings"].asString()) << r.out;
    }
}
