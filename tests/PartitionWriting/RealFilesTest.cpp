// A file written by hand through the partition writers (header metadata for
// one PCM track, a body partition of frame-wrapped elements, a footer and a
// random index pack) is accepted by independent readers.

#include <Kavrel/DataIO/ChainDataSinkAdapter.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PrefaceHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/VersionType.h>

#include <ExternalTools.h>
#include <MiniJson.h>

#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace PartitionWritingFixtures;
using PP = K::Packs::PartitionPack;
using ExternalTools::installed;
using ExternalTools::Ran;
using ExternalTools::run;

namespace
{

int const frames = 5;
std::size_t const frameBytes = 1920 * 2; // 48 kHz mono 16-bit at 25 frames per second

template <class T>
T* make(Md::PartitionMetadata& m, K::KLV::Key const& key)
{
    return S::createMetadataSet<T>(m, key);
}

/// A timeline track of sound with one source clip over the whole duration.
S::TimelineTrack* soundTrack(Md::PartitionMetadata& m, unsigned trackID, unsigned trackNumber,
                             S::GenericPackage const* source, unsigned sourceTrackID)
{
    S::TimelineTrack* track = make<S::TimelineTrack>(m, Keys::timelineTrack());
    K::Types::UInt32 const id(trackID), number(trackNumber);
    K::Types::Rational const rate(25, 1);
    K::Types::Position const zero(0);
    K::Types::Length const duration(frames);
    track->trackID(&id);
    track->trackNumber(&number);
    track->editRate(&rate);
    track->origin(&zero);
    S::Sequence* sequence = make<S::Sequence>(m, Keys::sequence());
    sequence->dataDefinition(&S::DataDefinitionULs::audio());
    sequence->duration(&duration);
    S::SourceClip* clip = make<S::SourceClip>(m, Keys::sourceClip());
    clip->dataDefinition(&S::DataDefinitionULs::audio());
    clip->duration(&duration);
    clip->startPosition(&zero);
    K::Types::UInt32 const sourceTrack(sourceTrackID);
    clip->sourceTrackID(&sourceTrack);
    if (source != nullptr)
        clip->sourcePackage(source);
    else
    {
        Bytes const none(32, 0);
        K::Types::UMID32 const zeroUMID(none.data());
        clip->sourcePackageUID(&zeroUMID);
    }
    sequence->addStructuralComponent(0, clip);
    track->sequence(sequence);
    return track;
}

/// The header metadata of one frame-wrapped PCM track in OP1a.
void describePCM(Header& h)
{
    Md::PartitionMetadata& m = *h.metadata;
    K::Types::Timestamp const date(2026, 12, 29, 4, 0, 0, static_cast<unsigned short>(0));
    K::Types::VersionType const version(1, 2);
    K::Types::UInt32 const objectModel(1);
    h.preface->lastModifiedDate(&date);
    h.preface->version(&version);
    h.preface->objectModelVersion(&objectModel);

    h.preface->addIdentification(0, testIdentification(m, L"partition writer test", date));

    S::SourcePackage* file = h.filePackage;
    file->packageCreationDate(&date);
    file->packageModifiedDate(&date);
    file->addTrack(0, soundTrack(m, 1, 0x16010101, nullptr, 0));
    S::WAVEAudioEssenceDescriptor* sound = make<S::WAVEAudioEssenceDescriptor>(m, Keys::waveAudioEssenceDescriptor());
    K::Types::Rational const rate(25, 1), audioRate(48000, 1);
    K::Types::Length const duration(frames);
    K::Types::Boolean const locked(true);
    K::Types::UInt32 const channels(1), bits(16), bytesPerSecond(96000);
    K::Types::UInt16 const blockAlign(2);
    K::Types::UniversalLabel const container = label(bwfFrameText());
    sound->sampleRate(&rate);
    sound->containerDuration(&duration);
    sound->essenceContainer(&container);
    sound->audioSamplingRate(&audioRate);
    sound->lockedUnlocked(&locked);
    sound->channelCount(&channels);
    sound->quantizationBits(&bits);
    sound->blockAlign(&blockAlign);
    sound->avgBps(&bytesPerSecond);
    sound->linkedTrack(file->track(0u));
    file->descriptor(sound);

    S::MaterialPackage* material = make<S::MaterialPackage>(m, Keys::materialPackage());
    Bytes const umid = hex("06 0a 2b 34 01 01 01 05 01 01 0d 20 13 00 00 00") + Bytes(16, 0x4d);
    K::Types::UMID32 const materialUID(umid.data());
    material->packageUID(&materialUID);
    material->packageCreationDate(&date);
    material->packageModifiedDate(&date);
    material->addTrack(0, soundTrack(m, 1, 0, file, 1));
    h.storage->appendPackage(material);
    h.preface->primaryPackage(material);
}

/// Frame-wrapped BWF elements, one per edit unit.
std::vector<Step> elements()
{
    std::vector<Step> steps;
    Bytes const key = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01");
    for (int i = 0; i < frames; ++i)
    {
        Bytes samples(frameBytes);
        for (std::size_t s = 0; s < samples.size(); ++s)
            samples[s] = static_cast<unsigned char>((s * 7 + i) & 0xff);
        steps.push_back(Step{true, key + hex("83") + be(frameBytes, 3) + samples, true, 1, 25});
    }
    return steps;
}

struct Written
{
    std::string path;
    unsigned long long footer = 0;
};

/// Removes the written file however the test ends.
struct Removal
{
    std::string path;
    ~Removal() { std::remove(path.c_str()); }
};

Written writeFile(char const* name, PP::PartitionStatus headerStatus = PP::PARTITION_CLOSED_COMPLETE)
{
    std::vector<std::string> log;
    Header h;
    describePCM(h);
    std::unique_ptr<StubEssence> source(new StubEssence(&log));
    std::vector<Step> const steps = elements();
    source->steps.assign(steps.begin(), steps.end());
    source->package = h.filePackage;
    K::MXFIO::PartitionWriter essence(std::move(source), 1, 0, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                                      K::MXFIO::INDEX_TABLE_GENERATION_NONE, false,
                                      K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE, K::OPBuilders::WrappingContext());
    essence.updateEssenceContainerData(*h.metadata, nullptr);

    K::DataIO::Chain extra;
    // The header's length does not depend on the footer's offset: measured
    // first, written for good once the footer's place is known.
    unsigned long long headerSize = 0;
    {
        K::MXFIO::BasePartitionWriter measure((K::OPBuilders::WrappingContext()));
        measure.kagSize(512);
        measure.metadataSpareSpace(1000);
        K::DataIO::Chain scratch;
        measure.writeHeader(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 0, true, false, false, 0, scratch,
                            extra);
        headerSize = scratch.data_size();
    }

    K::DataIO::Chain body;
    essence.writePartition(nullptr, PP::BODY_PARTITION, PP::PARTITION_CLOSED_COMPLETE, headerSize, 0, 0,
                           K::Metadata::Structural::operationalPattern(*h.metadata),
                           K::Metadata::Structural::essenceContainers(*h.metadata), false, false, true, false, 0,
                           body, extra);
    K::Templates::Rational<long long> duration(0, 1);
    for (;;)
    {
        bool complete = false;
        K::MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
        if (essence.writeData(body, complete, updater, duration) == 2)
            break;
    }
    EXPECT_EQ(K::Templates::Rational<long long>(frames, 25), duration);
    EXPECT_EQ(frames * (frameBytes + 20), essence.bodyOffset());

    Written w;
    w.footer = headerSize + body.data_size();
    K::MXFIO::BasePartitionWriter headerWriter((K::OPBuilders::WrappingContext()));
    headerWriter.kagSize(512);
    headerWriter.metadataSpareSpace(1000);
    K::DataIO::Chain file;
    headerWriter.writeHeader(h.metadata.get(), headerStatus, w.footer, true, false, false, 0, file, extra);
    EXPECT_EQ(headerSize, file.data_size());
    file.append(body);
    headerWriter.writeFooter(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, w.footer, headerSize, false, false,
                             file, extra);

    K::Packs::RandomIndexPack rip;
    rip.add(0, 0);
    rip.add(1, headerSize);
    rip.add(0, w.footer);
    {
        K::DataIO::ChainDataSinkAdapter sink(file, file.data_size(), 1024,
                                             K::DataIO::Memory::MemoryBlockFactory::instance());
        rip.serialize(sink);
    }

    // One file per test and process: the tests may run side by side.
    w.path = testing::TempDir() + "kavrel_partition_writers_" + name + "_" + std::to_string(::getpid()) + ".mxf";
    std::ofstream out(w.path, std::ios::binary);
    for (K::DataIO::Chain::const_iterator it = file.begin(); it != file.end(); ++it)
        out.write(reinterpret_cast<char const*>(it->begin()), static_cast<std::streamsize>(it->size()));
    return w;
}

} // namespace

TEST(RealFiles, FFprobeReadsTheWrittenPartitionsWithoutComplaint)
{
    if (!installed("/usr/bin/ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    Written const w = writeFile("ffprobe");
    Removal const removal{w.path};
    Ran const checked = run({"/usr/bin/ffprobe", "-v", "error", w.path});
    EXPECT_EQ(0, checked.status);
    EXPECT_EQ("", checked.err);
    EXPECT_EQ("", checked.out);
    Ran const streams = run({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                             "stream=codec_name,sample_rate,channels", "-of", "csv=p=0", w.path});
    EXPECT_EQ(0, streams.status);
    EXPECT_EQ("", streams.err);
    EXPECT_EQ("pcm_s16le,48000,1\n", streams.out);
}

TEST(RealFiles, MediaInfoReportsThePartitionStatusAndTheOperationalPattern)
{
    if (!installed("/usr/bin/mediainfo"))
        GTEST_SKIP() << "mediainfo is not installed";
    struct Case
    {
        PP::PartitionStatus status;
        char const* settings;
    };
    for (Case const& c : {Case{PP::PARTITION_CLOSED_COMPLETE, "Closed / Complete"},
                          Case{PP::PARTITION_OPEN_INCOMPLETE, "Open / Incomplete"}})
    {
        Written const w = writeFile("mediainfo", c.status);
        Removal const removal{w.path};
        Ran const result = run({"/usr/bin/mediainfo", "--Output=JSON", w.path});
        ASSERT_EQ(0, result.status) << result.err;
        EXPECT_EQ("", result.err);
        MiniJson::Value const json = MiniJson::Value::parse(result.out);
        MiniJson::Value const& tracks = json["media"]["track"];
        ASSERT_EQ(2u, tracks.size()) << result.out;
        MiniJson::Value const& general = tracks[0];
        EXPECT_EQ("General", general["@type"].asString());
        EXPECT_EQ("MXF", general["Format"].asString());
        EXPECT_EQ("1.2", general["Format_Version"].asString());
        EXPECT_EQ("OP-1a", general["Format_Profile"].asString());
        EXPECT_EQ(c.settings, general["Format_Settings"].asString());
        MiniJson::Value const& audio = tracks[1];
        EXPECT_EQ("Audio", audio["@type"].asString());
        EXPECT_EQ("PCM", audio["Format"].asString());
        EXPECT_EQ("Frame (BWF)", audio["Format_Settings_Wrapping"].asString());
        EXPECT_EQ("5", audio["FrameCount"].asString());
        EXPECT_EQ("48000", audio["SamplingRate"].asString());
    }
}
