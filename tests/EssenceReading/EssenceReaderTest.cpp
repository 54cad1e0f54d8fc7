// The essence reader over real files and over their header metadata edited
// in memory: which tracks are read and in which order, the master pace
// (picture and sound alternating, the exact 1602/1601 cadence of 48000 Hz
// sound under 30000/1001 packages, a track slower than the master), the end
// of the file, seeking (absolute and to random-access points, into the
// second clip of a track), packet-by-packet reading, master rate changes,
// the log lines, and the errors with their texts.

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/ContentStorageProfile.h>
#include <Kavrel/MXFIO/EssenceReader.h>
#include <Kavrel/MXFIO/Partition.h>
#include <Kavrel/MXFIO/Reader.h>
#include <Kavrel/MXFIO/Reader2.h>
#include <Kavrel/MXFIO/SystemItemKLVPacketListener.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Platform/Logging.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "../Reading/ReadingFixtures.h"
#include "CorpusWalk.h"
#include "EditableMetadata.h"
#include "EssenceManifest.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "StructuralFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;
typedef Templates::Rational<long long> Seconds;
typedef MXFIO::EssenceReader::ElementEditUnit Unit;

std::string corpusPath(std::string const& name)
{
#ifdef KAVREL_CORPUS_DIR
    return std::string(KAVREL_CORPUS_DIR) + "/" + name;
#else
    return name;
#endif
}

bool corpusFile(std::string const& name)
{
    std::string text;
    return CorpusWalk::readFile(corpusPath(name), text);
}

std::string narrow(std::wstring const& wide)
{
    return std::string(wide.begin(), wide.end());
}

using StructuralFixtures::messageOf;

/// A corpus file opened as a client opens it, its header metadata loaded
/// and editable before an essence reader is built over it.
template <class R = MXFIO::Reader2, class Source = ReadingFixtures::CountingSource>
struct Opened
{
    explicit Opened(std::string const& name) : Opened(CorpusWalk::fileBytes(corpusPath(name))) {}
    explicit Opened(CorpusWalk::Bytes bytes)
        : source(std::move(bytes)), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536)
    {
        metadata = reader.headerPartition()->metadata();
        preface = S::findPreface(*metadata);
        storage = preface->contentStorage();
    }
    S::MaterialPackage& material() const
    {
        for (unsigned int i = 0; i < storage->packagesCount(); ++i)
            if (S::MaterialPackage* m = dynamic_cast<S::MaterialPackage*>(storage->package(i)))
                return *m;
        throw std::runtime_error("no material package");
    }
    S::SourcePackage& filePackage() const
    {
        for (unsigned int i = 0; i < storage->packagesCount(); ++i)
        {
            S::SourcePackage* s = dynamic_cast<S::SourcePackage*>(storage->package(i));
            if (s != nullptr && s->packageUID() != nullptr && storage->essenceContainerData(*s->packageUID()) != nullptr)
                return *s;
        }
        throw std::runtime_error("no file package");
    }
    /// The package's timeline track of that TrackID.
    static S::TimelineTrack& track(S::GenericPackage& package, unsigned int trackID)
    {
        S::TimelineTrack* t = dynamic_cast<S::TimelineTrack*>(package.track(Types::UInt32(trackID)));
        if (t == nullptr)
            throw std::runtime_error("no such track");
        return *t;
    }
    std::unique_ptr<MXFIO::EssenceReader> essenceReader(S::GenericPackage const& package,
                                                        ProfilePtr profile = ProfilePtr())
    {
        return std::unique_ptr<MXFIO::EssenceReader>(
            new MXFIO::EssenceReader(reader, *preface, package, false, true, profile));
    }

    Source source;
    R reader;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
    S::Preface* preface = nullptr;
    S::ContentStorage* storage = nullptr;
};

/// One delivered element, its value read.
struct Delivered
{
    unsigned int trackID = 0;
    Seconds duration{0};
    Seconds positionAfter{0};
    long long editUnitPosition = 0;
    unsigned int editUnitCount = 0;
    std::string key;
    std::vector<unsigned char> bytes;
};

bool next(MXFIO::EssenceReader& er, Unit& unit, Delivered& out)
{
    er.nextElementEditUnit(0, unit);
    if (!unit.editUnit.packet)
        return false;
    out = Delivered();
    out.trackID = unit.trackID;
    out.duration = unit.duration;
    out.positionAfter = er.position();
    out.editUnitPosition = unit.editUnit.position;
    out.editUnitCount = unit.editUnit.editUnitCount;
    out.key = CorpusWalk::dotted(unit.editUnit.packet->key().rawBuffer());
    out.bytes.resize(unit.editUnit.packet->length());
    unit.editUnit.packet->value().readValue(out.bytes.data(), out.bytes.size());
    return true;
}

std::vector<Delivered> readAll(MXFIO::EssenceReader& er, std::size_t limit = 100000)
{
    std::vector<Delivered> all;
    Unit unit;
    Delivered d;
    while (all.size() < limit && next(er, unit, d))
        all.push_back(d);
    return all;
}

/// The deliveries of one track, in order.
std::vector<Delivered> ofTrack(std::vector<Delivered> const& all, unsigned int trackID)
{
    std::vector<Delivered> out;
    for (Delivered const& d : all)
        if (d.trackID == trackID)
            out.push_back(d);
    return out;
}

/// A label that no table knows as a data definition.
Types::UniversalLabel privateDataDefinition()
{
    unsigned char const bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                                     0x0e, 0x7f, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00};
    return Types::UniversalLabel(bytes);
}

class Profile : public MXFIO::ContentStorageProfile
{
public:
    KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    /// Knows only the private label; leaves the time code track alone.
    KnowledgeStatus isEssenceDataDefinition(Types::UniversalLabel const& label, bool* isEssence) const override
    {
        if (!(label == privateDataDefinition()))
            return KNOWLEDGESTATUS_UNKNOWN;
        *isEssence = essence;
        return status;
    }
    KnowledgeStatus ignoreOriginalDuration(bool* ignore) const override
    {
        *ignore = ignoreDurations;
        return KNOWLEDGESTATUS_ESTIMATE;
    }
    bool essence = true;
    KnowledgeStatus status = KNOWLEDGESTATUS_ABSOLUTE;
    bool ignoreDurations = false;
};

/// A file still being written: only its first visible bytes can be read,
/// and a read never waits for more (the writer is the test itself).
class GrowingSource : public ReadingFixtures::CountingSource, public DataIO::StreamingDataSource
{
public:
    explicit GrowingSource(CorpusWalk::Bytes bytes)
        : ReadingFixtures::CountingSource(bytes), size_(bytes.size()), visible_(size_)
    {
    }

    bool endOfStream() const override { return absoluteOffset() >= visible_; }
    unsigned long long remaining() const override { return visible_ - std::min(absoluteOffset(), visible_); }
    unsigned long long seek(unsigned long long position) override
    {
        return ReadingFixtures::CountingSource::seek(std::min(position, visible_));
    }
    bool finalSize(unsigned long long& size) override
    {
        if (!knowsFinalSize)
            return false;
        size = size_;
        return true;
    }
    bool keepWaiting(unsigned long long) override { return false; }

    /// Makes the first n bytes readable.
    void show(unsigned long long n) { visible_ = std::min(n, size_); }
    bool knowsFinalSize = true;

private:
    unsigned long long size_;
    unsigned long long visible_;
};

char const* const LONG_GOP = "ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf";
char const* const NTSC = "ffmpeg_op1a_2997_intra_pcm.mxf";
char const* const J2K = "asdcp_rgba_j2k_frame_vbe_24eu.mxf";
char const* const PCM_CLIP = "asdcp_pcm_clip_cbe_48000eu.mxf";

} // namespace

class EssenceReading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (char const* name : {LONG_GOP, NTSC, J2K, PCM_CLIP})
            if (!corpusFile(name))
                GTEST_SKIP() << "corpus not available";
    }
};

// Picture 25/1 and sound 48000/1 in 1920-sample packages: the reads
// alternate picture, sound; each lasts 1/25 s, and the position grows only
// after the sound packet, the last track in element order.
TEST_F(EssenceReading, PictureAndSoundAlternateAndThePositionGrowsAfterTheSound)
{
    Opened<> f(LONG_GOP);
    auto er = f.essenceReader(f.material());
    ASSERT_EQ(2u, er->essenceTracks());
    EXPECT_EQ(std::vector<unsigned int>({2, 3}), er->essenceTrackIDs());
    EXPECT_EQ(&f.material(), er->package());
    EXPECT_EQ(Seconds(1), er->duration());
    EXPECT_EQ(Seconds(1), er->indexableDuration());
    EXPECT_EQ(Seconds(0), er->position());

    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(50u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(i % 2 == 0 ? 2u : 3u, all[i].trackID) << i;
        EXPECT_EQ(Seconds(1, 25), all[i].duration) << i;
        EXPECT_EQ(Seconds(static_cast<long long>(i / 2 + (i % 2)), 25), all[i].positionAfter) << i;
    }
    EXPECT_EQ(Seconds(1), er->position());

    // The end stays the end.
    Unit unit;
    er->nextElementEditUnit(0, unit);
    EXPECT_FALSE(unit.editUnit.packet);
    er->nextElementEditUnit(0, unit);
    EXPECT_FALSE(unit.editUnit.packet);
}

// Every element of every track of the file, as the manifest lists them.
TEST_F(EssenceReading, EveryElementOfEveryTrackIsDeliveredOnceInOrder)
{
    struct Case
    {
        char const* file;
        bool material;
    };
    for (Case c : {Case{LONG_GOP, true}, Case{LONG_GOP, false}, Case{NTSC, true}, Case{J2K, true}})
    {
        Opened<> f(c.file);
        auto er = c.material ? f.essenceReader(f.material()) : f.essenceReader(f.filePackage());
        std::map<std::string, std::pair<unsigned long long, std::vector<unsigned char>>> perKey;
        for (Delivered const& d : readAll(*er))
        {
            auto& entry = perKey[d.key];
            ++entry.first;
            entry.second.insert(entry.second.end(), d.bytes.begin(), d.bytes.end());
        }
        CorpusWalk::Corpus corpus;
        for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
        {
            MiniJson::Value const& entry = corpus.manifest()[i];
            if (entry["file"].asString() != c.file)
                continue;
            MiniJson::Value const& essence = entry["essence"];
            EXPECT_EQ(essence.size(), perKey.size()) << c.file;
            for (auto const& got : perKey)
            {
                MiniJson::Value const& expected = essence[got.first];
                EXPECT_EQ(expected["elements"].asUInt(), got.second.first) << c.file << " " << got.first;
                EXPECT_EQ(expected["bytes"].asUInt(), got.second.second.size()) << c.file << " " << got.first;
                EXPECT_EQ(expected["md5"].asString(), EssenceManifest::md5(got.second.second)) << c.file;
            }
        }
    }
}

// 48000 Hz sound under 30000/1001 packages holds 1602, 1601, 1602, 1601,
// 1602 samples in turn: the position moves one package on every one of
// them, 1601-sample packages included, and ends exactly on the duration.
TEST_F(EssenceReading, The2997CadenceMovesThePositionOnePackagePerSoundElement)
{
    Opened<> f(NTSC);
    auto er = f.essenceReader(f.material());
    EXPECT_EQ(Seconds(15 * 1001, 30000), er->duration());
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(30u, all.size());
    std::vector<unsigned int> const cadence = {1602, 1601, 1602, 1601, 1602};
    std::vector<Delivered> const sound = ofTrack(all, 3);
    ASSERT_EQ(15u, sound.size());
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        EXPECT_EQ(cadence[i % 5] * 2u, sound[i].bytes.size()) << i;
        EXPECT_EQ(Seconds(static_cast<long long>(i + 1) * 1001, 30000), sound[i].positionAfter) << i;
    }
    EXPECT_EQ(Seconds(15 * 1001, 30000), er->position());
}

// With a master rate twice the picture rate, a picture edit unit lasts two
// master periods: each call still delivers one picture lasting 1/24 s,
// while the position counts one master period per call.
TEST_F(EssenceReading, AMasterRateFasterThanTheTrackKeepsOnePicturePerCall)
{
    Opened<> f(J2K);
    auto er = f.essenceReader(f.material());
    er->changeMasterEditRate(Templates::Rational<int>(48));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(24u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(Seconds(1, 24), all[i].duration) << i;
        EXPECT_EQ(Seconds(static_cast<long long>(i + 1), 48), all[i].positionAfter) << i;
    }
    EXPECT_EQ("r_num != zero", messageOf<Exceptions::Assertion>(
                                   [&] { er->changeMasterEditRate(Templates::Rational<int>(0)); }));
    // A negative pace is refused rather than run backwards for ever.
    EXPECT_EQ("rate > 0: Master edit rate non-greater than zero.",
              messageOf<Exceptions::InvalidValue>([&] { er->changeMasterEditRate(Templates::Rational<int>(-25)); }));
    er->rewind();
    std::vector<Delivered> const again = readAll(*er);
    ASSERT_EQ(24u, again.size());
    EXPECT_EQ(Seconds(1, 48), again.front().positionAfter);
}

// A clip-wrapped sound container with an index is cut into master edit
// units: at 25/1 each packet holds 1920 six-byte sample frames.
TEST_F(EssenceReading, AClipWrappedTrackIsCutIntoMasterEditUnits)
{
    Opened<> f(PCM_CLIP);
    auto er = f.essenceReader(f.filePackage());
    ASSERT_EQ(1u, er->essenceTracks());
    er->changeMasterEditRate(Templates::Rational<int>(25));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(25u, all.size());
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(11520u, all[i].bytes.size()) << i;
        EXPECT_EQ(Seconds(1, 25), all[i].duration) << i;
        bytes.insert(bytes.end(), all[i].bytes.begin(), all[i].bytes.end());
    }
    EXPECT_EQ("cb5845602cca594e00cdf9e916f6fef1", EssenceManifest::md5(bytes));
    EXPECT_EQ(Seconds(1), er->position());
}

// seek(t, true) puts every track on exactly the edit unit of t; the
// elements then equal those of the sequential read from there on.
TEST_F(EssenceReading, AnAbsoluteSeekDeliversTheSameElementsAsTheSequentialRead)
{
    Opened<> f(LONG_GOP);
    auto er = f.essenceReader(f.material());
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(50u, all.size());
    for (long long target : {0LL, 1LL, 12LL, 24LL})
    {
        ASSERT_TRUE(er->seek(Seconds(target, 25), true)) << target;
        EXPECT_EQ(Seconds(target, 25), er->position());
        std::vector<Delivered> const after = readAll(*er);
        ASSERT_EQ(all.size() - 2 * target, after.size()) << target;
        for (std::size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_EQ(all[2 * target + i].trackID, after[i].trackID) << target << " " << i;
            EXPECT_EQ(all[2 * target + i].bytes, after[i].bytes) << target << " " << i;
        }
    }
    er->rewind();
    EXPECT_EQ(Seconds(0), er->position());
    std::vector<Delivered> const again = readAll(*er);
    ASSERT_EQ(all.size(), again.size());
    EXPECT_EQ(all.front().bytes, again.front().bytes);
    EXPECT_EQ(all.back().bytes, again.back().bytes);
}

// A seek beyond the indexable duration answers false and changes nothing;
// the reading goes on where it was.
TEST_F(EssenceReading, ASeekBeyondTheIndexableDurationChangesNothing)
{
    Opened<> f(LONG_GOP);
    auto er = f.essenceReader(f.material());
    std::vector<Delivered> const all = readAll(*er);
    er->rewind();
    std::vector<Delivered> const firstTwo = readAll(*er, 2);
    Seconds const before = er->position();
    EXPECT_FALSE(er->seek(Seconds(26, 25), true));
    EXPECT_FALSE(er->seek(Seconds(2)));
    EXPECT_EQ(before, er->position());
    Unit unit;
    Delivered d;
    ASSERT_TRUE(next(*er, unit, d));
    EXPECT_EQ(all[2].bytes, d.bytes);
}

// seek(t) puts the picture on the random-access point at or before t; the
// random-access position of t tells the same point.
TEST_F(EssenceReading, ASeekLandsOnTheRandomAccessPointAtOrBefore)
{
    Opened<> f(LONG_GOP);
    auto er = f.essenceReader(f.material());
    std::vector<Delivered> const pictures = ofTrack(readAll(*er), 2);
    ASSERT_EQ(25u, pictures.size());
    for (long long target : {0LL, 5LL, 13LL, 24LL})
    {
        Seconds const at(target, 25);
        ASSERT_TRUE(er->seek(at)) << target;
        Seconds const from = er->getPositionForRandomAccess(at, 0);
        long long const point = from.num * 25 / from.den;
        EXPECT_LE(point, target);
        Unit unit;
        Delivered d;
        ASSERT_TRUE(next(*er, unit, d));
        EXPECT_EQ(2u, d.trackID);
        bool found = false;
        for (long long i = point; i <= target && !found; ++i)
            found = pictures[static_cast<std::size_t>(i)].bytes == d.bytes;
        EXPECT_TRUE(found) << target;
    }
    // A long GOP puts some pictures after their random-access point.
    bool precharged = false;
    for (long long target = 0; target < 25; ++target)
        precharged = precharged || er->getPositionForRandomAccess(Seconds(target, 25), 0) < Seconds(target, 25);
    EXPECT_TRUE(precharged);
}

// Packet by packet: the fill and system items are passed over, and every
// delivered element lasts one edit unit of its track.
TEST_F(EssenceReading, IgnoringIndexTablesReadsTheContainerPacketByPacket)
{
    Opened<> f(LONG_GOP);
    auto er = f.essenceReader(f.material());
    EXPECT_TRUE(er->indexTableHandlingMode(MXFIO::EssenceReader::INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(50u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(i % 2 == 0 ? 2u : 3u, all[i].trackID) << i;
        EXPECT_EQ(Seconds(1, 25), all[i].duration) << i;
    }
    EXPECT_EQ(Seconds(1), er->position());

    er->indexTableHandlingMode(static_cast<MXFIO::EssenceReader::IndexTableHandlingMode>(7));
    EXPECT_EQ("indexTableHandlingMode_ == INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES",
              messageOf<Exceptions::Assertion>([&] {
                  Unit unit;
                  er->nextElementEditUnit(0, unit);
              }));
}

// A material track of two clips over the same source track: the elements
// come in the same order as from one clip, and a seek into the second clip
// delivers that clip's element, its position counted from the track start.
TEST_F(EssenceReading, AMultiClipTrackIsReadClipAfterClipAndSoughtIntoItsSecondClip)
{
    Opened<> f(J2K);
    std::vector<Delivered> whole;
    {
        auto er = f.essenceReader(f.material());
        whole = readAll(*er);
    }
    ASSERT_EQ(24u, whole.size());
    S::TimelineTrack& track = Opened<>::track(f.material(), whole.front().trackID);
    S::Sequence& seq = *track.sequence();
    ASSERT_EQ(1u, seq.structuralComponentsCount());
    S::SourceClip& first = *dynamic_cast<S::SourceClip*>(seq.structuralComponent(0));
    Types::Length const ten(10);
    first.duration(&ten);
    S::SourceClip* second = S::addSourceClip(*f.metadata, &seq, *seq.dataDefinition(), 10, 14);
    second->sourcePackageUID(first.sourcePackageUID());
    second->sourceTrackID(first.sourceTrack());

    auto er = f.essenceReader(f.material());
    std::vector<Delivered> const twoClips = readAll(*er);
    ASSERT_EQ(24u, twoClips.size());
    for (std::size_t i = 0; i < twoClips.size(); ++i)
        EXPECT_EQ(whole[i].bytes, twoClips[i].bytes) << i;

    ASSERT_TRUE(er->seek(Seconds(12, 24), true));
    Unit unit;
    Delivered d;
    ASSERT_TRUE(next(*er, unit, d));
    EXPECT_EQ(whole[12].bytes, d.bytes);
    EXPECT_GE(d.editUnitPosition, 10);
    std::vector<Delivered> const rest = readAll(*er);
    EXPECT_EQ(11u, rest.size());
}

// A clip naming a package without essence container data (a tape) is
// passed over without moving the clips after it.
TEST_F(EssenceReading, AClipOfATapePackageIsPassedOver)
{
    Opened<> f(J2K);
    S::MaterialPackage& material = f.material();
    std::vector<unsigned int> ids;
    {
        auto er = f.essenceReader(material);
        ids = er->essenceTrackIDs();
    }
    ASSERT_EQ(1u, ids.size());
    S::Sequence& seq = *Opened<>::track(material, ids[0]).sequence();
    S::SourcePackage* tape = EditableMetadata::create<S::SourcePackage>(*f.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    unsigned char umid[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x20, 0x13, 0, 0, 0, 0x77};
    Types::UMID32 const tapeUID(umid);
    tape->packageUID(&tapeUID);
    S::SourceClip* clip = S::addSourceClip(*f.metadata, &seq, *seq.dataDefinition(), 0, 5);
    clip->sourcePackageUID(&tapeUID);
    Types::UInt32 const one(1);
    clip->sourceTrackID(&one);
    // The tape clip first, the file's clip after it.
    seq.removeStructuralComponent(seq.structuralComponentsCount() - 1);
    seq.addStructuralComponent(0, clip);

    auto er = f.essenceReader(material);
    std::vector<Delivered> const all = readAll(*er);
    EXPECT_EQ(24u, all.size());
    ASSERT_TRUE(er->seek(Seconds(0), true));
    Unit unit;
    Delivered d;
    ASSERT_TRUE(next(*er, unit, d));
    EXPECT_EQ(all.front().bytes, d.bytes);
}

// A track of a data definition that is not essence is read only when the
// profile says with certainty that it is.
TEST_F(EssenceReading, AnUnusualDataDefinitionCountsOnlyWhenTheProfileIsCertain)
{
    Opened<> f(LONG_GOP);
    S::MaterialPackage& material = f.material();
    S::Sequence& seq = *Opened<>::track(material, 3).sequence();
    Types::UniversalLabel const label = privateDataDefinition();
    seq.dataDefinition(&label);
    for (unsigned int i = 0; i < seq.structuralComponentsCount(); ++i)
        seq.structuralComponent(i)->dataDefinition(&label);

    struct Case
    {
        bool withProfile;
        MXFIO::ContentStorageProfile::KnowledgeStatus status;
        bool essence;
        std::size_t tracks;
    };
    for (Case c : {Case{false, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, true, 1},
                   Case{true, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, true, 2},
                   Case{true, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE, true, 1},
                   Case{true, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, false, 1}})
    {
        ProfilePtr profile;
        if (c.withProfile)
        {
            Profile* p = new Profile;
            p->status = c.status;
            p->essence = c.essence;
            profile = ProfilePtr(p);
        }
        auto er = f.essenceReader(material, profile);
        EXPECT_EQ(c.tracks, er->essenceTracks()) << c.withProfile << " " << c.status << " " << c.essence;
    }
}

// A clip of unknown duration (-1) in a file that is not growing reaches as
// far as the container: every element is still read, and the durations are
// taken from the container.
TEST_F(EssenceReading, AClipOfUnknownDurationReachesTheEndOfTheContainer)
{
    Opened<> f(J2K);
    S::MaterialPackage& material = f.material();
    auto ids = f.essenceReader(material)->essenceTrackIDs();
    S::Sequence& seq = *Opened<>::track(material, ids[0]).sequence();
    Types::Length const unknown(-1);
    seq.structuralComponent(0)->duration(&unknown);
    auto er = f.essenceReader(material);
    EXPECT_EQ(Seconds(1), er->duration());
    EXPECT_EQ(24u, readAll(*er).size());
}

// Construction errors name what the package lacks.
TEST_F(EssenceReading, ConstructionRefusesPackagesItCannotRead)
{
    {
        Opened<> f(J2K);
        S::MaterialPackage& material = f.material();
        auto ids = f.essenceReader(material)->essenceTrackIDs();
        Types::Rational const zero(0, 1);
        Opened<>::track(material, ids[0]).editRate(&zero);
        EXPECT_EQ("!(masterEditPeriod_ == 0): Package does not have valid Essence Tracks.",
                  messageOf<Exceptions::InvalidValue>([&] { f.essenceReader(material); }));
    }
    {
        Opened<> f(J2K);
        S::MaterialPackage& material = f.material();
        auto ids = f.essenceReader(material)->essenceTrackIDs();
        S::Sequence& seq = *Opened<>::track(material, ids[0]).sequence();
        S::TimecodeComponent* timecode =
            EditableMetadata::create<S::TimecodeComponent>(*f.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timecodeComponent());
        timecode->dataDefinition(seq.dataDefinition());
        seq.addStructuralComponent(1, timecode);
        EXPECT_EQ("clip != 0: Package contains a invalid clip in the track.",
                  messageOf<Exceptions::InvalidStructure>([&] { f.essenceReader(material); }));
    }
    {
        Opened<> f(J2K);
        S::MaterialPackage& material = f.material();
        auto ids = f.essenceReader(material)->essenceTrackIDs();
        S::Sequence& seq = *Opened<>::track(material, ids[0]).sequence();
        seq.structuralComponent(0)->dataDefinition(&S::DataDefinitionULs::audio());
        EXPECT_EQ("*clip -> dataDefinition () == *seq -> dataDefinition ()",
                  messageOf<Exceptions::Assertion>([&] { f.essenceReader(material); }));
    }
    {
        // A material clip whose source package is nowhere: the track has
        // nothing to read, and the package has no track.
        Opened<> f(J2K);
        S::MaterialPackage& material = f.material();
        auto ids = f.essenceReader(material)->essenceTrackIDs();
        S::SourceClip& clip =
            *dynamic_cast<S::SourceClip*>(Opened<>::track(material, ids[0]).sequence()->structuralComponent(0));
        unsigned char bytes[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x20, 0x13, 0, 0, 0, 0x55};
        Types::UMID32 const nowhere(bytes);
        clip.sourcePackageUID(&nowhere);
        auto er = f.essenceReader(material);
        EXPECT_EQ(0u, er->essenceTracks());
        Unit unit;
        er->nextElementEditUnit(0, unit);
        EXPECT_FALSE(unit.editUnit.packet);
    }
    {
        Opened<> f(J2K);
        S::MaterialPackage& material = f.material();
        f.preface->contentStorage(nullptr);
        EXPECT_EQ("contentStorage_ != 0", messageOf<Exceptions::Assertion>([&] { f.essenceReader(material); }));
    }
}

// The reader's log lines, under its own logger.
TEST_F(EssenceReading, LogLinesGoToTheReadersOwnLogger)
{
    std::vector<std::string> lines;
    std::vector<std::string> names;
    Platform::LogSink previous = Platform::setLogSink([&](std::string const& name, int level, std::wstring const& text) {
        if (name.find("kavrel.essencereader_") != 0)
            return;
        names.push_back(name);
        lines.push_back(std::to_string(level) + " " + narrow(text));
    });
    {
        Opened<MXFIO::Reader> f(J2K);
        auto er = f.essenceReader(f.material());
        er->loadLastPartition();
        EXPECT_EQ(24u, readAll(*er).size());
    }
    {
        Opened<MXFIO::Reader2> f(J2K);
        auto er = f.essenceReader(f.material());
        er->loadLastPartition();
        EXPECT_EQ(Seconds(1), er->duration());
    }
    Platform::setLogSink(previous);
    std::vector<std::string> const expected = {"20 Created.",
                                               "20 Load last partition called.",
                                               "20 No partition loaded.",
                                               "20 Created.",
                                               "20 Load last partition called.",
                                               "20 Found partition.",
                                               "20 Last partition found is Footer.",
                                               "20 Updated duration - 1:1",
                                               "20 Updated indexable duration - 1:1"};
    EXPECT_EQ(expected, lines);
    ASSERT_EQ(expected.size(), names.size());
    EXPECT_EQ(names[0], names[2]);
    // The address of the reader's state, as a stream prints a pointer.
    std::string const address = names[0].substr(std::string("kavrel.essencereader_").size());
    EXPECT_EQ(0u, address.find("0x")) << names[0];
    EXPECT_EQ(std::string::npos, address.find_first_not_of("0123456789abcdefx")) << names[0];
}

/// Cuts every clip and sequence of the package's essence tracks to
/// editUnits.
template <class O>
void shortenTracks(O& f, S::GenericPackage& package, std::vector<unsigned int> const& ids, long long editUnits)
{
    Types::Length const length(editUnits);
    for (unsigned int id : ids)
    {
        S::Sequence& seq = *O::track(package, id).sequence();
        seq.duration(&length);
        for (unsigned int i = 0; i < seq.structuralComponentsCount(); ++i)
            seq.structuralComponent(i)->duration(&length);
    }
    (void)f;
}

// A growing file (a streaming source): the clip durations written so far
// bound the reading unless the profile says to ignore them; then every
// element already in the file is read, past the duration.
TEST_F(EssenceReading, AGrowingFileIsReadPastItsWrittenDurationsWhenTheProfileIgnoresThem)
{
    struct Case
    {
        bool growing;
        bool ignore;
        std::size_t units;
    };
    for (Case c : {Case{false, false, 20}, Case{false, true, 20}, Case{true, false, 20}, Case{true, true, 50}})
    {
        std::vector<Delivered> all;
        Profile* p = new Profile;
        p->ignoreDurations = c.ignore;
        ProfilePtr profile(p);
        if (c.growing)
        {
            Opened<MXFIO::Reader, GrowingSource> f(LONG_GOP);
            shortenTracks(f, f.material(), {2, 3}, 10);
            auto er = f.essenceReader(f.material(), profile);
            all = readAll(*er);
        }
        else
        {
            Opened<MXFIO::Reader> f(LONG_GOP);
            shortenTracks(f, f.material(), {2, 3}, 10);
            auto er = f.essenceReader(f.material(), profile);
            EXPECT_EQ(Seconds(1), er->duration()) << "the container's, as the index covers more";
            all = readAll(*er);
        }
        EXPECT_EQ(c.units, all.size()) << c.growing << " " << c.ignore;
    }
}

// A file whose footer is not yet written: read through a footer-locating
// reader it is followed as it grows; once the footer is there,
// loadLastPartition takes the final durations.
TEST_F(EssenceReading, TheLastPartitionOfAGrowingFileBringsTheFinalDurations)
{
    CorpusWalk::Bytes const whole = CorpusWalk::fileBytes(corpusPath(LONG_GOP));
    unsigned long long const footer = 464384;
    ASSERT_GT(whole.size(), footer);
    std::vector<std::string> lines;
    Platform::LogSink previous = Platform::setLogSink([&](std::string const& name, int level, std::wstring const& text) {
        if (name.find("kavrel.essencereader_") == 0)
            lines.push_back(std::to_string(level) + " " + narrow(text));
    });
    {
        Opened<MXFIO::Reader2, GrowingSource> f(whole);
        f.source.show(footer);
        f.source.knowsFinalSize = false;
        auto er = f.essenceReader(f.material());
        std::vector<Delivered> const all = readAll(*er);
        EXPECT_EQ(50u, all.size());
        lines.clear();
        er->loadLastPartition();
        EXPECT_EQ(std::vector<std::string>({"20 Load last partition called.", "20 Found partition."}), lines);

        f.source.show(whole.size());
        lines.clear();
        er->loadLastPartition();
        // The index of a growing file is rescanned on its own clock, so the
        // indexable duration is whatever the container knows by now.
        Seconds const indexable = er->indexableDuration();
        EXPECT_EQ(std::vector<std::string>({"20 Load last partition called.", "20 Found partition.",
                                            "20 Last partition found is Footer.", "20 Updated duration - 1:1",
                                            "20 Updated indexable duration - " + std::to_string(indexable.num) +
                                                ":" + std::to_string(indexable.den)}),
                  lines);
        EXPECT_EQ(Seconds(1), er->duration());
        er->refreshSource();
        EXPECT_EQ(Seconds(1), er->duration());
    }
    Platform::setLogSink(previous);
}

// With a master rate faster than every track (FFmpeg counts its sound at
// the picture rate, 25/1), picture and sound still alternate, each element
// lasting 1/25 s; an edit unit longer than the master period counts as one
// master period of position (k = 1), as for a single track.
TEST_F(EssenceReading, AMasterRateFasterThanEveryTrackKeepsThemInStep)
{
    Opened<> f(LONG_GOP);
    auto er = f.essenceReader(f.material());
    er->changeMasterEditRate(Templates::Rational<int>(50));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(50u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(i % 2 == 0 ? 2u : 3u, all[i].trackID) << i;
        EXPECT_EQ(Seconds(1, 25), all[i].duration) << i;
        EXPECT_EQ(Seconds(static_cast<long long>(i / 2 + (i % 2)), 50), all[i].positionAfter) << i;
    }
}

// The tracks come in the order of their elements in the content package,
// whatever their order in the package.
TEST_F(EssenceReading, TracksAreOrderedByTheirElementsNotByThePackage)
{
    Opened<> f(LONG_GOP);
    S::MaterialPackage& material = f.material();
    unsigned int picture = material.tracksCount();
    for (unsigned int i = 0; i < material.tracksCount(); ++i)
        if (material.track(i)->trackID() != nullptr && material.track(i)->trackID()->value() == 2)
            picture = i;
    ASSERT_LT(picture, material.tracksCount());
    S::Track* track = material.track(picture);
    material.removeTrack(picture);
    material.addTrack(material.tracksCount(), track);
    EXPECT_EQ(3u, material.track(material.tracksCount() - 2)->trackID()->value());

    auto er = f.essenceReader(material);
    EXPECT_EQ(std::vector<unsigned int>({2, 3}), er->essenceTrackIDs());
    std::vector<Delivered> const all = readAll(*er, 4);
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ(2u, all[0].trackID);
    EXPECT_EQ(3u, all[1].trackID);
}

namespace
{

struct CountingListener : MXFIO::SystemItemKLVPacketListener
{
    void handleKLVPacket(std::unique_ptr<KLV::Packet> packet) override
    {
        if (packet->key().rawBuffer()[12] == 0x04)
            ++systemItems;
        ++packets;
    }
    unsigned int packets = 0;
    unsigned int systemItems = 0;
};

/// The long-GOP file with its sound element turned into a generic-container
/// data element (item type 17h): in the body keys and the file package's
/// TrackNumber.
CorpusWalk::Bytes withDataElement()
{
    CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(LONG_GOP));
    std::vector<unsigned char> const key = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01,
                                            0x0d, 0x01, 0x03, 0x01, 0x16, 0x01, 0x03, 0x00};
    std::vector<unsigned char> const number = {0x48, 0x04, 0x00, 0x04, 0x16, 0x01, 0x03, 0x00};
    for (auto const* pattern : {&key, &number})
        for (auto at = std::search(bytes.begin(), bytes.end(), pattern->begin(), pattern->end()); at != bytes.end();
             at = std::search(at + 1, bytes.end(), pattern->begin(), pattern->end()))
            at[pattern == &key ? 12 : 4] = 0x17;
    return bytes;
}

} // namespace

// A system-item listener is handed to every container: it receives the
// system items the element readers pass over. One listener at a time.
TEST_F(EssenceReading, TheSystemItemListenerReceivesTheSkippedSystemItems)
{
    char const* const D10 = "ffmpeg_d10_aes3_2eu.mxf";
    if (!corpusFile(D10))
        GTEST_SKIP() << "corpus not available";
    Opened<> f(D10);
    auto er = f.essenceReader(f.material());
    CountingListener listener;
    er->registerKLVPacketListener(&listener);
    EXPECT_EQ("impl_ -> systemItemListener_ == 0: Only one SystemItemKLVPacketListener can be registered.",
              messageOf<Exceptions::InvalidState>([&] { er->registerKLVPacketListener(&listener); }));
    EXPECT_EQ(4u, readAll(*er).size());
    EXPECT_GT(listener.systemItems, 0u);
    EXPECT_EQ(listener.packets, listener.systemItems);
    er->unregisterKLVPacketListener();
    CountingListener second;
    er->registerKLVPacketListener(&second);
    er->setContentStorageProfile(ProfilePtr(new Profile));
    er->rewind();
    EXPECT_EQ(4u, readAll(*er).size());
    EXPECT_EQ(listener.systemItems, second.systemItems);
}

// Tracks that name one data element, told apart at most by the element
// count, get one reader: the second material track loses its clip and is
// dropped, and so is the second source track.
TEST_F(EssenceReading, ADataElementIsReadByOneTrackOnly)
{
    {
        Opened<> f(withDataElement());
        S::MaterialPackage& material = f.material();
        S::SourcePackage& file = f.filePackage();
        S::TimelineTrack* twin = S::createTimelineTrack(*f.metadata, material, S::DataDefinitionULs::audio(), 4, 0,
                                                        Types::Position(0), Templates::Rational<int>(25), 25);
        S::SourceClip* clip = S::addSourceClip(*f.metadata, twin->sequence(), S::DataDefinitionULs::audio(), 0, 25);
        clip->sourcePackageUID(file.packageUID());
        Types::UInt32 const three(3);
        clip->sourceTrackID(&three);
        auto er = f.essenceReader(material);
        EXPECT_EQ(std::vector<unsigned int>({2, 3}), er->essenceTrackIDs());
        std::vector<Delivered> const all = readAll(*er);
        EXPECT_EQ(50u, all.size());
        EXPECT_EQ("06.0e.2b.34.01.02.01.01.0d.01.03.01.17.01.03.00", all[1].key);
    }
    {
        Opened<> f(withDataElement());
        S::SourcePackage& file = f.filePackage();
        S::TimelineTrack* twin = S::createTimelineTrack(*f.metadata, file, S::DataDefinitionULs::audio(), 4,
                                                        0x17020300, Types::Position(0), Templates::Rational<int>(25), 25);
        S::addSourceClip(*f.metadata, twin->sequence(), S::DataDefinitionULs::audio(), 0, 25);
        auto er = f.essenceReader(file);
        EXPECT_EQ(std::vector<unsigned int>({2, 3}), er->essenceTrackIDs());
        EXPECT_EQ(50u, readAll(*er).size());
    }
}

// Without index information (the long-GOP file without its footer, which
// holds the index, read by a plain reader) the indexable duration is 0:
// only the start can be sought, and the elements are still read in order.
TEST_F(EssenceReading, WithoutAnIndexOnlyTheStartCanBeSought)
{
    CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(LONG_GOP));
    bytes.resize(464384);
    Opened<MXFIO::Reader> f(bytes);
    auto er = f.essenceReader(f.material());
    EXPECT_EQ(Seconds(0), er->indexableDuration());
    std::vector<Delivered> const all = readAll(*er);
    EXPECT_EQ(50u, all.size());
    EXPECT_FALSE(er->seek(Seconds(1, 25), true));
    EXPECT_TRUE(er->seek(Seconds(0), true));
    std::vector<Delivered> const again = readAll(*er);
    ASSERT_EQ(all.size(), again.size());
    EXPECT_EQ(all.front().bytes, again.front().bytes);
    EXPECT_EQ(all.back().bytes, again.back().bytes);
}

// A clip-wrapped container without index (the file cut before its index
// partition) gives its clip whole, as one element lasting the clip.
TEST_F(EssenceReading, WithoutAnIndexAClipWrappedTrackComesWhole)
{
    CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(PCM_CLIP));
    bytes.resize(304548);
    Opened<MXFIO::Reader> f(bytes);
    auto er = f.essenceReader(f.filePackage());
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(288000u, all[0].bytes.size());
    EXPECT_EQ("cb5845602cca594e00cdf9e916f6fef1", EssenceManifest::md5(all[0].bytes));
    EXPECT_EQ(Seconds(1), all[0].duration);
    EXPECT_EQ(Seconds(1), er->position());
}

namespace
{

/// A package of neither kind the reader reads.
class OtherPackage : public S::GenericPackage
{
public:
    OtherPackage()
        : S::GenericPackage(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage(),
                            Kavrel::MetaMetadata::standardDictionary()->find(
                                Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage()),
                            nullptr)
    {
    }
};

/// A source package of one picture track of one clip, in the file's
/// metadata but without essence container data.
S::SourcePackage& tapePackage(Metadata::PartitionMetadata& metadata, Types::UMID32 const* uid)
{
    S::SourcePackage* tape = EditableMetadata::create<S::SourcePackage>(metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    if (uid != nullptr)
        tape->packageUID(uid);
    S::TimelineTrack* track = S::createTimelineTrack(metadata, *tape, S::DataDefinitionULs::picture(), 1, 0,
                                                     Types::Position(0), Templates::Rational<int>(25), 10);
    S::addSourceClip(metadata, track->sequence(), S::DataDefinitionULs::picture(), 0, 10);
    return *tape;
}

} // namespace

// A source package is read only through its essence container data, and
// only material and source packages are read.
TEST_F(EssenceReading, OnlyPackagesWithEssenceAreRead)
{
    Opened<> f(J2K);
    unsigned char bytes[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x20, 0x13, 0, 0, 0, 0x66};
    Types::UMID32 const uid(bytes);
    S::SourcePackage& tape = tapePackage(*f.metadata, &uid);
    EXPECT_EQ("essenceContainerData != 0", messageOf<Exceptions::Assertion>([&] { f.essenceReader(tape); }));
    S::SourcePackage& anonymous = tapePackage(*f.metadata, nullptr);
    EXPECT_EQ("umid != 0", messageOf<Exceptions::Assertion>([&] { f.essenceReader(anonymous); }));
    OtherPackage other;
    EXPECT_EQ("dynamic_cast <const Metadata::Structural::SourcePackage*> (&genericPackage) != 0",
              messageOf<Exceptions::Assertion>([&] { f.essenceReader(other); }));
}

namespace
{

/// The file with one local item of every source clip set renamed to a tag
/// that no primer lists: the clips are read without that property.
CorpusWalk::Bytes withoutClipItem(std::string const& name, unsigned int tag)
{
    CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(name));
    std::vector<unsigned char> const sourceClip = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                                   0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x11, 0x00};
    for (auto at = std::search(bytes.begin(), bytes.end(), sourceClip.begin(), sourceClip.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), sourceClip.begin(), sourceClip.end()))
    {
        std::size_t i = static_cast<std::size_t>(at - bytes.begin()) + 16;
        std::size_t length = bytes[i];
        ++i;
        if (length & 0x80)
        {
            std::size_t const count = length & 0x7f;
            length = 0;
            for (std::size_t n = 0; n < count; ++n)
                length = (length << 8) | bytes[i++];
        }
        for (std::size_t end = i + length; i + 4 <= end;)
        {
            unsigned int const itemTag = (bytes[i] << 8) | bytes[i + 1];
            std::size_t const itemLength = (bytes[i + 2] << 8) | bytes[i + 3];
            if (itemTag == tag)
                bytes[i] = bytes[i + 1] = 0xff;
            i += 4 + itemLength;
        }
    }
    return bytes;
}

} // namespace

// A source clip read from a file without its data definition, source track,
// start or duration cannot be placed on its track.
TEST_F(EssenceReading, AClipWithoutItsPropertiesIsRefused)
{
    struct Case
    {
        unsigned int tag;
        char const* message;
    };
    for (Case c : {Case{0x0201, "clip -> dataDefinition () != 0"}, Case{0x1102, "trackID != 0"},
                   Case{0x1201, "position != 0"}, Case{0x0202, "length != 0"}})
    {
        Opened<> f(withoutClipItem(J2K, c.tag));
        EXPECT_EQ(c.message, messageOf<Exceptions::Assertion>([&] { f.essenceReader(f.material()); })) << c.tag;
    }
}

// When one track ends before the other, the other goes on alone and moves
// the position itself; once both have ended every call delivers nothing.
TEST_F(EssenceReading, ATrackThatEndsEarlyLeavesTheOthersReading)
{
    Opened<> f(LONG_GOP);
    S::Sequence& sound = *Opened<>::track(f.material(), 3).sequence();
    Types::Length const ten(10);
    for (unsigned int i = 0; i < sound.structuralComponentsCount(); ++i)
        sound.structuralComponent(i)->duration(&ten);
    auto er = f.essenceReader(f.material());
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(35u, all.size());
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(i % 2 == 0 ? 2u : 3u, all[i].trackID) << i;
    for (std::size_t i = 20; i < all.size(); ++i)
        EXPECT_EQ(2u, all[i].trackID) << i;
    EXPECT_EQ(Seconds(10, 25), all[19].positionAfter);
    // The picture delivered in the round where the sound ran out counts
    // once the picture is the last track: the position reaches the end.
    EXPECT_EQ(Seconds(10, 25), all[20].positionAfter);
    EXPECT_EQ(Seconds(12, 25), all[21].positionAfter);
    EXPECT_EQ(Seconds(1), er->position());
    for (std::size_t i = 22; i < all.size(); ++i)
    {
        Seconds expected = all[i - 1].positionAfter;
        expected += Seconds(1, 25);
        EXPECT_EQ(expected, all[i].positionAfter) << i;
    }
    Unit unit;
    er->nextElementEditUnit(0, unit);
    EXPECT_FALSE(unit.editUnit.packet);
}

// A clip-wrapped 48000 Hz track under a 30000/1001 master is cut into the
// 1602, 1601, 1602, 1601, 1602 cadence to its last, shorter unit: no sample
// is lost or doubled, each unit lasts its samples, and the position moves
// one master period per unit.
TEST_F(EssenceReading, AClipWrappedTrackUnderA2997MasterFollowsTheCadenceToItsEnd)
{
    Opened<> f(PCM_CLIP);
    auto er = f.essenceReader(f.filePackage());
    er->changeMasterEditRate(Templates::Rational<int>(30000, 1001));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(30u, all.size());
    std::vector<unsigned char> bytes;
    long long samples = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        long long const end = i + 1 < all.size() ? ((static_cast<long long>(i) + 1) * 8008 + 2) / 5 : 48000;
        long long const expected = end - samples;
        EXPECT_EQ(static_cast<std::size_t>(expected * 6), all[i].bytes.size()) << i;
        EXPECT_EQ(Seconds(expected, 48000), all[i].duration) << i;
        EXPECT_EQ(Seconds(static_cast<long long>(i + 1) * 1001, 30000), all[i].positionAfter) << i;
        samples = end;
        bytes.insert(bytes.end(), all[i].bytes.begin(), all[i].bytes.end());
    }
    EXPECT_EQ("cb5845602cca594e00cdf9e916f6fef1", EssenceManifest::md5(bytes));
}

// A material package reading from two containers (here a second file
// package over the same body) keeps reading through its element readers:
// the packet-by-packet mode is refused, the mode left as it was.
TEST_F(EssenceReading, TwoContainersCannotBeReadPacketByPacket)
{
    Opened<> f(J2K);
    S::MaterialPackage& material = f.material();
    S::SourcePackage& file = f.filePackage();
    S::EssenceContainerData& data = *f.storage->essenceContainerData(*file.packageUID());
    unsigned int const trackID = Opened<>::track(material, f.essenceReader(material)->essenceTrackIDs()[0])
                                     .trackID()
                                     ->value();
    S::SourceClip const& clip = *dynamic_cast<S::SourceClip*>(
        Opened<>::track(material, trackID).sequence()->structuralComponent(0));
    S::TimelineTrack& fileTrack = Opened<>::track(file, clip.sourceTrack()->value());

    unsigned char bytes[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x20, 0x13, 0, 0, 0, 0x44};
    Types::UMID32 const uid(bytes);
    S::SourcePackage* twin = EditableMetadata::create<S::SourcePackage>(*f.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    twin->packageUID(&uid);
    twin->descriptor(file.descriptor());
    S::TimelineTrack* twinTrack =
        S::createTimelineTrack(*f.metadata, *twin, *fileTrack.sequence()->dataDefinition(), 1,
                               fileTrack.trackNumber()->value(), Types::Position(0), fileTrack.editRate()->value(), 24);
    S::addSourceClip(*f.metadata, twinTrack->sequence(), *fileTrack.sequence()->dataDefinition(), 0, 24);
    f.storage->appendPackage(twin);
    S::EssenceContainerData* twinData =
        EditableMetadata::create<S::EssenceContainerData>(*f.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::essenceContainerData());
    twinData->linkedPackageUID(&uid);
    twinData->bodySID(data.bodySID());
    twinData->indexSID(data.indexSID());
    f.storage->appendEssenceContainerData(twinData);

    S::TimelineTrack* second = S::createTimelineTrack(*f.metadata, material, *fileTrack.sequence()->dataDefinition(),
                                                      99, 0, Types::Position(0), fileTrack.editRate()->value(), 24);
    S::SourceClip* secondClip =
        S::addSourceClip(*f.metadata, second->sequence(), *fileTrack.sequence()->dataDefinition(), 0, 24);
    secondClip->sourcePackageUID(&uid);
    Types::UInt32 const one(1);
    secondClip->sourceTrackID(&one);

    auto er = f.essenceReader(material);
    ASSERT_EQ(2u, er->essenceTracks());
    // Over several containers the index tables are taken to cover it all.
    EXPECT_EQ(Seconds(1), er->indexableDuration());
    EXPECT_FALSE(er->indexTableHandlingMode(MXFIO::EssenceReader::INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(48u, all.size());
    EXPECT_EQ(all[0].bytes, all[1].bytes);
    EXPECT_EQ(all[46].bytes, all[47].bytes);
}
