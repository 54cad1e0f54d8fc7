// The package and preface helpers over every corpus file: each package's
// duration in seconds, start time code and duration as time code, the
// essence container label of each file-package track, whether essence is
// external, and the Preface's operational pattern and essence container
// labels, against what the files' tracks say.
//
// The table's figures come from the independent reading of each file's
// header metadata (sets/<file>.json). Worked out by hand for two files:
//   ffmpeg_op1a_mpeg2_longgop_pcm_25eu: every essence track 25/1, Origin 0,
//     Duration 25: 1 s; the timecode track 25/1 starts at 0xdbba0 = 900000
//     frames (10:00:00:00), no drop frame; 1 s at 25/1 is 25 frames.
//   ffmpeg_op1a_2997_intra_pcm: picture and sound tracks 30000/1001,
//     Duration 15: 15 x 1001 / 30000 = 1001/2000 s; the timecode rate is
//     30000/1001 rounded up, 30, start 0; 1001/2000 s x 30000/1001 is 15
//     frames exactly.
// bmx_open_incomplete_header_avc, written while still open, gives every
// Duration as -1 (unknown): no duration, and so no duration as time code.

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/PrefaceHelpers.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CorpusHeader.h"
#include "CorpusWalk.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace S = Kavrel::Metadata::Structural;
namespace T = Kavrel::Types;

namespace
{

struct PackageRow
{
    std::string duration;      // seconds, "-1/1" for none
    int timecodeRate;          // of the start time code; 0 for none
    long long startFrames;     // the start time code's frame counter
    long long durationFrames;  // the duration as time code; -1 for none
};

struct FileRow
{
    std::string file;
    // Material package, then source package (the content storage holds one
    // of each in every file; asdcp_rgba lists the source package first).
    std::vector<PackageRow> packages;
    // The file package's timeline tracks by TrackID: the essence container
    // label, "" for none.
    std::map<unsigned int, std::string> essence;
};

std::string const MPEG2 = "060e2b34040101020d01030102046001";
std::string const AES3 = "060e2b34040101010d01030102060300";
std::string const D10 = "060e2b34040101010d01030102010501";
std::string const WAVE_CLIP = "060e2b34040101010d01030102060200";
std::string const WAVE_FRAME = "060e2b34040101010d01030102060100";
std::string const AVC = "060e2b340401010a0d01030102106001";

std::vector<FileRow> const& table()
{
    static std::vector<FileRow> const rows = {
        {"asdcp_iab_clip_vbe_2eu.mxf", {{"1/12", 0, 0, -1}, {"1/12", 0, 0, -1}}, {{2, ""}}},
        {"asdcp_opatom_private_essence.mxf", {{"1/12", 24, 0, 2}, {"1/12", 24, 86400, 2}}, {{1, ""}, {2, ""}}},
        {"asdcp_pcm_clip_cbe_48000eu.mxf", {{"1/1", 0, 0, -1}, {"1/1", 0, 0, -1}}, {{1, WAVE_CLIP}}},
        {"asdcp_rgba_j2k_frame_vbe_24eu.mxf",
         {{"1/1", 0, 0, -1}, {"1/1", 0, 0, -1}},
         {{2, "060e2b340401010d0d010301020c0600"}}},
        {"bmx_open_incomplete_header_avc.mxf", {{"-1/1", 25, 0, -1}, {"-1/1", 25, 0, -1}}, {{901, ""}, {1001, AVC}}},
        {"bmx_pcm_null_terminated_strings.mxf", {{"1/4800", 0, 0, -1}, {"1/4800", 0, 0, -1}}, {{2001, WAVE_CLIP}}},
        {"bmx_utf8_text_no_essence.mxf",
         {{"0/1", 25, 899250, 0}, {"0/1", 25, 899250, 0}},
         {{901, ""}, {1001, AVC}, {2001, WAVE_FRAME}, {2002, WAVE_FRAME}, {2003, WAVE_FRAME}, {2004, WAVE_FRAME}}},
        {"ffmpeg_d10_aes3_2eu.mxf",
         {{"2/25", 25, 2157750, 2}, {"2/25", 25, 2157750, 2}},
         {{1, ""}, {2, MPEG2}, {3, AES3}}},
        {"ffmpeg_d10_s331m_8ch_3eu.mxf", {{"3/25", 25, 0, 3}, {"3/25", 25, 0, 3}}, {{1, ""}, {2, D10}, {3, D10}}},
        {"ffmpeg_op1a_2997_intra_pcm.mxf",
         {{"1001/2000", 30, 0, 15}, {"1001/2000", 30, 0, 15}},
         {{1, ""}, {2, MPEG2}, {3, AES3}}},
        {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf",
         {{"1/1", 25, 900000, 25}, {"1/1", 25, 900000, 25}},
         {{1, ""}, {2, MPEG2}, {3, AES3}}},
        {"ffmpeg_opatom_dnxhd_1frame.mxf",
         {{"1/50", 50, 0, 1}, {"1/50", 50, 0, 1}},
         {{1, ""}, {2, "060e2b340401010a0d01030102110100"}}},
        {"ffmpeg_opatom_pcm16.mxf", {{"1/1", 25, 0, 25}, {"1/1", 25, 0, 25}}, {{1, ""}, {2, WAVE_FRAME}}},
    };
    return rows;
}

std::string hexOf(unsigned char const* bytes, std::size_t size)
{
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

std::string hexOf(T::UniversalLabel const* label)
{
    return label != nullptr ? hexOf(label->rawBuffer(), 16) : std::string();
}

/// The value of the Preface's item tag in the independent reading.
std::string prefaceItem(MiniJson::Value const& reading, std::string const& tag)
{
    MiniJson::Value const& sets = reading["sets"];
    for (std::size_t s = 0; s < sets.size(); ++s)
    {
        if (sets[s]["key"].asString() != "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00")
            continue;
        MiniJson::Value const& items = sets[s]["items"];
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (items[i]["tag"].asString() == tag)
                return items[i]["value"].asString();
        }
    }
    return std::string();
}

std::string rational(Kavrel::Templates::Rational<long long> const& r)
{
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

} // namespace

TEST(PackageHelpersCorpus, EveryFilesPackagesAndTracksReadAsTheirItemsSay)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    std::vector<MiniJson::Value> const readings = CorpusWalk::headerMetadata(corpus);
    std::map<std::string, FileRow const*> rows;
    for (FileRow const& row : table())
        rows[row.file] = &row;
    ASSERT_EQ(rows.size(), corpus.manifest().size()) << "one row per corpus file";

    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        std::string const file = entry["file"].asString();
        SCOPED_TRACE(file);
        ASSERT_EQ(1u, rows.count(file));
        FileRow const& row = *rows[file];
        CorpusHeader::Header const header = CorpusHeader::read(corpus.path(entry));
        Kavrel::Metadata::PartitionMetadata const& metadata = *header.metadata;

        // The Preface's labels, as the partition packs copy them.
        EXPECT_EQ(prefaceItem(readings[f], "3b09"), hexOf(&S::operationalPattern(metadata)));
        std::unique_ptr<T::Batch> const containers = S::essenceContainers(metadata);
        // A batch on the wire: 4-byte count, 4-byte item size, the items.
        unsigned int const count = containers->size();
        unsigned char const counts[8] = {static_cast<unsigned char>(count >> 24),
                                         static_cast<unsigned char>(count >> 16),
                                         static_cast<unsigned char>(count >> 8),
                                         static_cast<unsigned char>(count),
                                         0,
                                         0,
                                         0,
                                         16};
        std::string copied = hexOf(counts, 8);
        for (unsigned int i = 0; i < containers->size(); ++i)
            copied += hexOf(dynamic_cast<T::UniversalLabel const*>(&containers->at(i)));
        EXPECT_EQ(prefaceItem(readings[f], "3b0a"), copied);
        // No corpus file locates its essence elsewhere.
        EXPECT_FALSE(S::hasExternalEssence(metadata));

        S::ContentStorage const* storage = S::findPreface(metadata)->contentStorage();
        ASSERT_NE(nullptr, storage);
        ASSERT_EQ(row.packages.size(), storage->packagesCount());
        for (unsigned int p = 0; p < storage->packagesCount(); ++p)
        {
            SCOPED_TRACE(p);
            S::GenericPackage const* package = storage->package(p);
            ASSERT_NE(nullptr, package);
            PackageRow const& expected = row.packages[p];
            EXPECT_EQ(expected.duration, rational(S::packageDurationInSeconds(*package)));
            Kavrel::Utils::TimeCode const start = S::startTimecode(*package);
            ASSERT_EQ(expected.timecodeRate != 0, start.isDefined());
            if (start.isDefined())
            {
                EXPECT_EQ(expected.timecodeRate, start.frameRate());
                EXPECT_EQ(expected.startFrames, start.toFrameCounter());
                EXPECT_FALSE(start.dropFrame());
            }
            Kavrel::Utils::TimeCode const duration = S::packageDurationAsTimeCode(*package);
            ASSERT_EQ(expected.durationFrames >= 0, duration.isDefined());
            if (duration.isDefined())
            {
                EXPECT_EQ(expected.timecodeRate, duration.frameRate());
                EXPECT_EQ(expected.durationFrames, duration.toFrameCounter());
            }

            S::SourcePackage const* source = dynamic_cast<S::SourcePackage const*>(package);
            if (source == nullptr)
                continue;
            EXPECT_FALSE(S::isExternalEssence(metadata, *source));
            std::list<S::TimelineTrack*> tracks;
            S::getAllTimelineTracks(*source, tracks);
            ASSERT_EQ(row.essence.size(), tracks.size());
            for (S::TimelineTrack const* track : tracks)
            {
                ASSERT_NE(nullptr, track->trackID());
                unsigned int const id = track->trackID()->value();
                SCOPED_TRACE(id);
                ASSERT_EQ(1u, row.essence.count(id));
                std::string const& label = row.essence.at(id);
                EXPECT_EQ(label, hexOf(S::essenceULOfTrack(*source, track)));
                // Every label here comes from the descriptor linked to the track.
                S::FileDescriptor const* descriptor = S::fileDescriptorForTrack(*source, id);
                EXPECT_EQ(label.empty(), descriptor == nullptr);
            }
        }
    }
}
