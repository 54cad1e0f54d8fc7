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
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Writing/SystemItemKLVPacketListener.h>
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
#include "SeekingFiles.h"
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
    KnowledgeStatus ignoreIndexTables(bool* ignore) const override
    {
        *ignore = ignoreIndex;
        return ignoreIndexStatus;
    }
    bool essence = true;
    KnowledgeStatus status = KNOWLEDGESTATUS_ABSOLUTE;
    bool ignoreDurations = false;
    bool ignoreIndex = false;
    KnowledgeStatus ignoreIndexStatus = KNOWLEDGESTATUS_UNKNOWN;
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

// A change of the master rate in the middle of a clip, without a seek after
// it: the cuts go on from the sample reached, in the new pace, whether the
// reading began at the start or at a seek.
TEST_F(EssenceReading, AClipWrappedTrackPacedAnewMidClipGoesOnFromTheSampleReached)
{
    Opened<> f(PCM_CLIP);
    auto er = f.essenceReader(f.filePackage());
    er->changeMasterEditRate(Templates::Rational<int>(25));
    std::vector<unsigned char> whole;
    for (Delivered const& d : readAll(*er))
        whole.insert(whole.end(), d.bytes.begin(), d.bytes.end());
    ASSERT_EQ(288000u, whole.size());

    for (bool const sought : {false, true})
    {
        ASSERT_TRUE(er->seek(Seconds(sought ? 7 : 0, 25))) << sought;
        Unit unit;
        Delivered d;
        for (int i = 0; i < (sought ? 3 : 10); ++i)
            ASSERT_TRUE(next(*er, unit, d)) << sought << " " << i;
        EXPECT_EQ(Seconds(10, 25), d.positionAfter) << sought;
        er->changeMasterEditRate(Templates::Rational<int>(50));
        std::vector<Delivered> const rest = readAll(*er);
        // 15 twenty-fifths of a second are left: 30 cuts of 960 samples.
        ASSERT_EQ(30u, rest.size()) << sought;
        std::vector<unsigned char> bytes;
        for (std::size_t i = 0; i < rest.size(); ++i)
        {
            EXPECT_EQ(5760u, rest[i].bytes.size()) << sought << " " << i;
            EXPECT_EQ(Seconds(20 + static_cast<long long>(i) + 1, 50), rest[i].positionAfter) << sought << " " << i;
            bytes.insert(bytes.end(), rest[i].bytes.begin(), rest[i].bytes.end());
        }
        EXPECT_TRUE(bytes == std::vector<unsigned char>(whole.begin() + 10 * 11520, whole.end())) << sought;
        er->changeMasterEditRate(Templates::Rational<int>(25));
    }
}

// Seeks before and after a change of the master rate in the middle of a
// clip: the position goes on from where the seek put it in steps of the
// period, the cuts from the sample the seek reached.
TEST_F(EssenceReading, AClipWrappedTrackSoughtAndPacedAnewGoesOnFromTheSeek)
{
    Opened<> f(PCM_CLIP);
    auto er = f.essenceReader(f.filePackage());
    er->changeMasterEditRate(Templates::Rational<int>(25));
    std::vector<Delivered> const all = readAll(*er);
    ASSERT_EQ(25u, all.size());
    std::vector<unsigned char> whole;
    for (Delivered const& d : all)
        whole.insert(whole.end(), d.bytes.begin(), d.bytes.end());
    ASSERT_EQ(288000u, whole.size());

    ASSERT_TRUE(er->seek(Seconds(7, 25)));
    EXPECT_EQ(Seconds(7, 25), er->position());
    Unit unit;
    Delivered d;
    std::vector<unsigned char> bytes;
    for (long long i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE(next(*er, unit, d)) << i;
        EXPECT_EQ(Seconds(1, 25), d.duration) << i;
        EXPECT_EQ(Seconds(7 + i, 25), d.positionAfter) << i;
        bytes.insert(bytes.end(), d.bytes.begin(), d.bytes.end());
    }
    // From 10/25 s on in fiftieths: 30 more cuts of 960 samples.
    er->changeMasterEditRate(Templates::Rational<int>(50));
    ASSERT_TRUE(er->seek(Seconds(20, 50)));
    std::vector<Delivered> const rest = readAll(*er);
    ASSERT_EQ(30u, rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        EXPECT_EQ(5760u, rest[i].bytes.size()) << i;
        EXPECT_EQ(Seconds(1, 50), rest[i].duration) << i;
        EXPECT_EQ(Seconds(20 + static_cast<long long>(i) + 1, 50), rest[i].positionAfter) << i;
        bytes.insert(bytes.end(), rest[i].bytes.begin(), rest[i].bytes.end());
    }
    EXPECT_EQ(Seconds(1), er->position());
    EXPECT_TRUE(bytes == std::vector<unsigned char>(whole.begin() + 7 * 11520, whole.end()));

    // A seventh of a second is no whole number of samples: the position
    // counts on from it exactly.
    ASSERT_TRUE(er->seek(Seconds(1, 7)));
    EXPECT_EQ(Seconds(1, 7), er->position());
    std::vector<Delivered> const seventh = readAll(*er);
    ASSERT_FALSE(seventh.empty());
    for (std::size_t i = 0; i < seventh.size(); ++i)
    {
        // 1/7 + (i + 1)/50 = (50 + 7 (i + 1)) / 350
        EXPECT_EQ(Seconds(50 + 7 * (static_cast<long long>(i) + 1), 350), seventh[i].positionAfter) << i;
    }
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

namespace
{

char const* const IAB = "asdcp_iab_clip_vbe_2eu.mxf";
char const* const PCM_SHORT = "bmx_pcm_null_terminated_strings.mxf";
char const* const D10 = "ffmpeg_d10_s331m_8ch_3eu.mxf";

/// The file's bytes with every header-metadata key of the set class
/// `from` (key byte 13) changed to `to`: a file whose sets are of a class
/// the test dictionary lacks.
CorpusWalk::Bytes withSetClass(CorpusWalk::Bytes bytes, unsigned char from, unsigned char to)
{
    unsigned char const key[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                   0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, from, 0x00};
    for (auto at = std::search(bytes.begin(), bytes.end(), key, key + 16); at != bytes.end();
         at = std::search(at + 16, bytes.end(), key, key + 16))
        at[14] = to;
    return bytes;
}

/// The bytes of what the reader delivers, in order, and the units.
struct Opaque
{
    std::vector<Delivered> units;
    std::vector<unsigned char> bytes;
    bool anyDescriptor = false;
};

Opaque readOpaque(MXFIO::EssenceReader& er)
{
    Opaque o;
    Unit unit;
    Delivered d;
    while (next(er, unit, d))
    {
        o.anyDescriptor = o.anyDescriptor || unit.descriptor != nullptr;
        o.bytes.insert(o.bytes.end(), d.bytes.begin(), d.bytes.end());
        o.units.push_back(d);
    }
    return o;
}

void putField(CorpusWalk::Bytes& bytes, std::size_t at, unsigned long long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
}

CorpusWalk::Bytes element(std::vector<unsigned char> key, std::size_t valueSize, unsigned char seed)
{
    CorpusWalk::Bytes out = key;
    out.push_back(0x83);
    for (int i = 2; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(valueSize >> (8 * i)));
    for (std::size_t i = 0; i < valueSize; ++i)
        out.push_back(static_cast<unsigned char>(seed + i * 7));
    return out;
}

/// How the body and index of a CadenceFile are laid out.
struct CadenceShape
{
    char const* what;
    bool soundFirst;
    enum Index
    {
        NONE,
        ENTRIES, // an entry at each package
        CONSTANT // packages padded with fill to 9800 bytes, a constant byte count
    } index;
    /// The bytes of a fill item that opens the body, after the pack's own
    /// fill; 0 for none.
    std::size_t leadingFill;
};

/// The 30000/1001 file's header partition (its tracks: picture 15.01.05.00,
/// sound 16.01.03.00) over a body of ten content packages written here:
/// a 57-byte system item, a 16-byte picture and a sound element of the
/// 1602, 1601, ... cadence at 6 bytes a sample, each with bytes of its own;
/// then a footer, holding the index the shape asks for. Without one the
/// reader finds the packages by walking the body.
struct CadenceFile
{
    explicit CadenceFile(CadenceShape const& shape)
    {
        CorpusWalk::Bytes const corpus = CorpusWalk::fileBytes(corpusPath(NTSC));
        // Header partition to 6144, the body pack and its fill to 6656.
        bytes.assign(corpus.begin(), corpus.begin() + 6656);
        std::vector<unsigned char> const systemKey = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01,
                                                      0x0d, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00};
        std::vector<unsigned char> const pictureKey = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01,
                                                       0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00};
        std::vector<unsigned char> const fillKey = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                                    0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
        std::vector<unsigned char> soundKey = pictureKey;
        soundKey[12] = 0x16;
        soundKey[14] = 0x03;
        if (shape.leadingFill != 0)
        {
            CorpusWalk::Bytes const fill = element(fillKey, shape.leadingFill - 20, 0);
            bytes.insert(bytes.end(), fill.begin(), fill.end());
        }
        unsigned int const cadence[5] = {1602, 1601, 1602, 1601, 1602};
        std::vector<unsigned long long> offsets;
        for (unsigned char i = 0; i < 10; ++i)
        {
            std::size_t const package = bytes.size();
            offsets.push_back(package - 6656);
            CorpusWalk::Bytes const system = element(systemKey, 57, static_cast<unsigned char>(0x40 + i));
            pictures.push_back(element(pictureKey, 16, static_cast<unsigned char>(i * 16)));
            sounds.push_back(element(soundKey, cadence[i % 5] * 6u, static_cast<unsigned char>(0x80 + i)));
            bytes.insert(bytes.end(), system.begin(), system.end());
            CorpusWalk::Bytes const& first = shape.soundFirst ? sounds.back() : pictures.back();
            CorpusWalk::Bytes const& second = shape.soundFirst ? pictures.back() : sounds.back();
            bytes.insert(bytes.end(), first.begin(), first.end());
            bytes.insert(bytes.end(), second.begin(), second.end());
            if (shape.index == CadenceShape::CONSTANT)
            {
                // 77 + 36 + 9632 or 9626 bytes: a fill of 55 or 61.
                CorpusWalk::Bytes const fill = element(fillKey, 9800 - (bytes.size() - package) - 20, 0);
                bytes.insert(bytes.end(), fill.begin(), fill.end());
            }
            pictures.back().erase(pictures.back().begin(), pictures.back().begin() + 20);
            sounds.back().erase(sounds.back().begin(), sounds.back().begin() + 20);
        }
        // The footer: the header pack (value from byte 20) as kind 4, with
        // no header metadata and no body.
        std::size_t const footer = bytes.size();
        bytes.insert(bytes.end(), corpus.begin(), corpus.begin() + 156);
        bytes[footer + 13] = 0x04;
        putField(bytes, footer + 20 + 8, footer, 8);
        putField(bytes, footer + 20 + 16, 6144, 8);
        putField(bytes, footer + 20 + 32, 0, 8);
        if (shape.index != CadenceShape::NONE)
        {
            CorpusWalk::Bytes const index = shape.index == CadenceShape::ENTRIES
                                                ? SeekingFiles::segment(0, 10, 0, offsets, 1, 30000, 1001)
                                                : SeekingFiles::segment(0, 0, 9800, {}, 1, 30000, 1001);
            putField(bytes, footer + 20 + 40, index.size(), 8);
            putField(bytes, footer + 20 + 48, 2, 4);
            bytes.insert(bytes.end(), index.begin(), index.end());
        }
        for (std::size_t pack : {std::size_t(0), std::size_t(6144), footer})
            putField(bytes, pack + 20 + 24, footer, 8);
    }

    CorpusWalk::Bytes bytes;
    std::vector<CorpusWalk::Bytes> pictures;
    std::vector<CorpusWalk::Bytes> sounds;
};

/// The file's packages with the time code and picture tracks 10 edit units
/// long and the sound track 16016 samples at 48000/1.
template <class O>
void cadenceTracks(O& f)
{
    Types::Rational const sampleRate(48000, 1);
    for (S::GenericPackage* package :
         {static_cast<S::GenericPackage*>(&f.material()), static_cast<S::GenericPackage*>(&f.filePackage())})
    {
        shortenTracks(f, *package, {1, 2}, 10);
        shortenTracks(f, *package, {3}, 16016);
        O::track(*package, 3).editRate(&sampleRate);
    }
}

std::vector<CadenceShape> const CADENCE_SHAPES = {
    {"no index, picture first", false, CadenceShape::NONE, 0},
    {"no index, sound first", true, CadenceShape::NONE, 0},
    {"index entries, picture first", false, CadenceShape::ENTRIES, 0},
    {"index entries, sound first", true, CadenceShape::ENTRIES, 0},
    {"constant byte count, picture first", false, CadenceShape::CONSTANT, 0},
    {"constant byte count, a body opening with fill", false, CadenceShape::CONSTANT, 300},
    {"constant byte count, a body opening with fill, sound first", true, CadenceShape::CONSTANT, 300},
};

} // namespace

// Every picture and every sound element comes out once, in file order,
// with its own bytes, the sound at the positions its cadence gives,
// whichever element comes first in the package, with an index or without
// (then the packages are found by walking the body: four of the pictures
// came out twice and four never), and when the body opens with a fill item
// before constant-size edit units (it was taken for the first edit unit
// and the file refused).
TEST_F(EssenceReading, EachElementIsDeliveredOnceWithItsOwnBytes)
{
    for (CadenceShape const& shape : CADENCE_SHAPES)
    {
        SCOPED_TRACE(shape.what);
        CadenceFile const file(shape);
        Opened<> f(file.bytes);
        cadenceTracks(f);
        auto er = f.essenceReader(f.material());
        EXPECT_EQ(shape.index != CadenceShape::NONE ? Seconds(10 * 1001, 30000) : Seconds(0),
                  er->indexableDuration());
        std::vector<Delivered> const all = readAll(*er);
        std::vector<Delivered> const pictures = ofTrack(all, 2);
        std::vector<Delivered> const sounds = ofTrack(all, 3);
        ASSERT_EQ(10u, pictures.size());
        ASSERT_EQ(10u, sounds.size());
        EXPECT_EQ(20u, all.size());
        long long samples = 0;
        for (std::size_t i = 0; i < 10; ++i)
        {
            EXPECT_TRUE(file.pictures[i] == pictures[i].bytes) << "picture " << i;
            EXPECT_EQ(static_cast<long long>(i), pictures[i].editUnitPosition) << i;
            EXPECT_TRUE(file.sounds[i] == sounds[i].bytes) << "sound " << i;
            EXPECT_EQ(samples, sounds[i].editUnitPosition) << i;
            EXPECT_EQ(file.sounds[i].size() / 6, sounds[i].editUnitCount) << i;
            samples += static_cast<long long>(file.sounds[i].size() / 6);
        }
        EXPECT_EQ(16016, samples);
        if (shape.index == CadenceShape::NONE)
            continue;
        // Sought with the index: each track's first element after the seek
        // is its own of that package (picture 7, sound 7 from sample 11212).
        ASSERT_TRUE(er->seek(Seconds(7 * 1001, 30000), true));
        std::vector<Delivered> const after = readAll(*er, 2);
        ASSERT_EQ(2u, after.size());
        for (Delivered const& d : after)
        {
            if (d.trackID == 2)
                EXPECT_TRUE(file.pictures[7] == d.bytes);
            else
                EXPECT_TRUE(file.sounds[7] == d.bytes);
        }
    }
}

namespace
{

/// The long-GOP file with size bytes at offset replaced by value, high byte
/// first.
CorpusWalk::Bytes damagedLongGOP(std::size_t offset, unsigned long long value, int size)
{
    CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(LONG_GOP));
    putField(bytes, offset, value, size);
    return bytes;
}

} // namespace

// A descriptor of a class the dictionary lacks (immersive audio, and timed
// text: key byte 13 is 64h) is a dark set; the track is still read from its
// track number and the partition's label, without descriptor, at the
// track's edit rate and for its duration. The immersive-audio clip is cut
// where its index says: entries 0 and 1 have stream offsets 18h and 422h,
// counted from the clip's key, so its 2068-byte value holds 1034 + 1034.
TEST_F(EssenceReading, ATrackOfADescriptorTheDictionaryLacksIsReadAsOpaqueEssence)
{
    struct Case
    {
        char const* file;
        bool timedText;
        std::size_t units;
        unsigned int firstBytes;
        Seconds unitDuration;
        char const* md5;
    };
    Case const cases[] = {
        {IAB, false, 2, 1034, Seconds(1, 24), "28f0dd57dd8e45711c0c0cdcdc3b70ee"},
        {PCM_SHORT, true, 10, 6, Seconds(1, 48000), "46ee71e55c117bb574afd7328d09a8ab"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.file);
        if (!corpusFile(c.file))
            GTEST_SKIP() << "corpus not available";
        CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(c.file));
        if (c.timedText)
            bytes = withSetClass(bytes, 0x48, 0x64);
        Opened<> f(bytes);
        ASSERT_EQ(nullptr, f.filePackage().descriptor());
        for (S::GenericPackage* package : {static_cast<S::GenericPackage*>(&f.material()),
                                           static_cast<S::GenericPackage*>(&f.filePackage())})
        {
            auto er = f.essenceReader(*package);
            EXPECT_EQ(1u, er->essenceTracks());
            Opaque const o = readOpaque(*er);
            EXPECT_FALSE(o.anyDescriptor);
            ASSERT_EQ(c.units, o.units.size());
            EXPECT_EQ(c.firstBytes, o.units.front().bytes.size());
            for (Delivered const& d : o.units)
                EXPECT_EQ(c.unitDuration, d.duration);
            EXPECT_EQ(c.md5, EssenceManifest::md5(o.bytes));
            Seconds whole = c.unitDuration;
            whole *= Seconds(static_cast<long long>(c.units));
            EXPECT_EQ(whole, er->position());
        }
    }
    // The same file with its own descriptor class hands it out.
    Opened<> known(PCM_SHORT);
    auto er = known.essenceReader(known.filePackage());
    EXPECT_TRUE(readOpaque(*er).anyDescriptor);
}

// A package that names no descriptor at all stays refused: nothing in the
// file describes its essence.
TEST_F(EssenceReading, APackageWithoutDescriptorStaysRefused)
{
    Opened<> f(PCM_SHORT);
    f.filePackage().descriptor(nullptr);
    EXPECT_EQ("descriptor != 0: File Descriptor not found.",
              messageOf<Exceptions::BrokenLink>([&] { f.essenceReader(f.filePackage()); }));
}

// A file cut inside an element says where: the element's offset, its key,
// the value length it announces and the bytes of it that are there; one
// cut inside a key says where it ends and after which offset. A
// constant-size file counts only its whole edit units. The D-10 edit units
// are 212992 bytes and their pictures (150000 bytes, 4-byte BER lengths)
// start at 1C00h, 35C00h and 69C00h, so a cut inside the third picture
// leaves two whole edit units; the long-GOP file's sound element at 36200h
// holds 1920 samples of 2 channels of 3 bytes.
TEST_F(EssenceReading, AFileCutInsideAnElementSaysWhereItEnds)
{
    struct Case
    {
        char const* file;
        unsigned long long cut;
        Seconds duration; // 0/1: not checked (the index of the cut file is gone)
        char const* message;
    };
    Case const cases[] = {
        {D10, 0x69c00 + 20 + 7, Seconds(2, 25),
         "source.absoluteOffset () == readPosition_: The file ends inside the element at offset 0x69c00 (key "
         "06.0e.2b.34.01.02.01.01.0d.01.03.01.05.01.01.00, announcing 150000 bytes of value, 7 present)."},
        {D10, 0x69c00 + 10, Seconds(2, 25),
         "key and length present: The file ends at offset 0x69c0a, after offset 0x69c00 but before a whole key "
         "and length."},
        {LONG_GOP, 0x36200 + 20 + 1000, Seconds(0),
         "source.absoluteOffset () == readPosition_: The file ends inside the element at offset 0x36200 (key "
         "06.0e.2b.34.01.02.01.01.0d.01.03.01.16.01.03.00, announcing 11520 bytes of value, 1000 present)."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.file);
        if (!corpusFile(c.file))
            GTEST_SKIP() << "corpus not available";
        CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(c.file));
        bytes.resize(c.cut);
        Opened<> f(bytes);
        auto er = f.essenceReader(f.material());
        if (!(c.duration == Seconds(0)))
        {
            EXPECT_EQ(c.duration, er->duration());
        }
        // A client passing over the values it does not want.
        auto const passOver = [](MXFIO::EssenceReader& reader) {
            Unit unit;
            for (int i = 0; i < 1000; ++i)
                reader.nextElementEditUnit(0, unit);
        };
        EXPECT_EQ(c.message, messageOf<Exceptions::NotEnoughData>([&] { passOver(*er); }));
        // A plain reader, which follows no growing file, said nothing and
        // ended there as at the end of a whole file.
        Opened<MXFIO::Reader> plain(bytes);
        auto pr = plain.essenceReader(plain.material());
        EXPECT_EQ(c.message, messageOf<Exceptions::NotEnoughData>([&] { passOver(*pr); }));
    }
}

// The profile decides before the index is read: a D-10 file whose index
// gives a wrong constant edit-unit size (212990 instead of 212992) is
// refused while it is built, and read by walking its elements when the
// profile is sure the index is to be ignored; an answer of unknown does not
// count, whatever it writes.
TEST_F(EssenceReading, AProfileChoosesBeforeConstructionToIgnoreAWrongIndex)
{
    if (!corpusFile(D10))
        GTEST_SKIP() << "corpus not available";
    CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(corpusPath(D10));
    // EditUnitByteCount (tag 3F05, 4 bytes) of the segment at 6144.
    unsigned char const item[8] = {0x3f, 0x05, 0x00, 0x04, 0x00, 0x03, 0x40, 0x00};
    auto at = std::search(bytes.begin() + 6144, bytes.begin() + 6144 + 200, item, item + 8);
    ASSERT_NE(bytes.begin() + 6144 + 200, at);
    at[7] = 0xfe; // 0x033ffe = 212990
    struct Case
    {
        bool ignore;
        MXFIO::ContentStorageProfile::KnowledgeStatus status;
        bool reads;
    };
    Case const cases[] = {
        {false, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN, false},
        {true, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN, false},
        {false, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, false},
        {true, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE, true},
        {true, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, true},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.ignore << " " << c.status);
        Opened<> f(bytes);
        Profile* profile = new Profile;
        profile->ignoreIndex = c.ignore;
        profile->ignoreIndexStatus = c.status;
        ProfilePtr const shared(profile);
        if (!c.reads)
        {
            EXPECT_EQ("sliceToElementDelta == editUnitByteCount_: Edit Unit Byte Count is different from the "
                      "expected.",
                      messageOf<Exceptions::InvalidFormat>([&] { f.essenceReader(f.material(), shared); }));
            continue;
        }
        auto er = f.essenceReader(f.material(), shared);
        std::vector<Delivered> const all = readAll(*er);
        ASSERT_EQ(6u, all.size());
        std::map<std::string, std::vector<unsigned char>> perKey;
        for (Delivered const& d : all)
        {
            EXPECT_EQ(Seconds(1, 25), d.duration);
            perKey[d.key].insert(perKey[d.key].end(), d.bytes.begin(), d.bytes.end());
        }
        EXPECT_EQ("29892c602668128a7c9a86a23c216426",
                  EssenceManifest::md5(perKey["06.0e.2b.34.01.02.01.01.0d.01.03.01.05.01.01.00"]));
        EXPECT_EQ("78359f77eede4b21418727124ba938cd",
                  EssenceManifest::md5(perKey["06.0e.2b.34.01.02.01.01.0d.01.03.01.06.01.10.00"]));
        EXPECT_EQ(Seconds(3, 25), er->position());
    }
}

// Positions no edit rate can count, from a damaged file: the file package
// picture track's Origin (offset 4793) or the material picture clip's
// StartPosition (3776) at the edges of 64 bits, and a track edit rate of
// 1/0 (the picture track's denominator, 4785 in the file package, 3570 in
// the material package). The reader is refused with a file error before
// any of them enters its arithmetic; it delivered half the elements with
// no error, out of overflowing sums.
TEST_F(EssenceReading, PositionsBeyondWhatTheEditRateCountsAreRefused)
{
    struct Case
    {
        char const* what;
        std::size_t offset;
        unsigned long long value;
        int size;
        char const* message;
    };
    char const* const positions = "|Origin| + |StartPosition| + |Duration| < 2^63 / edit rates: The track's Origin "
                                  "or the clip's StartPosition or Duration lies beyond what the edit rates of the "
                                  "track and its container can count.";
    std::vector<Case> const cases = {
        {"Origin -2^63", 4793, 0x8000000000000000ull, 8, positions},
        {"Origin 2^63 - 1", 4793, 0x7fffffffffffffffull, 8, positions},
        {"Origin 2^62", 4793, 0x4000000000000000ull, 8, positions},
        {"StartPosition -2^63", 3776, 0x8000000000000000ull, 8, positions},
        {"StartPosition 2^63 - 1", 3776, 0x7fffffffffffffffull, 8, positions},
        {"StartPosition 2^62", 3776, 0x4000000000000000ull, 8, positions},
        {"file track edit rate 1/0", 4781, 0x100000000ull, 8, "editRate != 0: Track with invalid editRate"},
        {"material track edit rate 1/0", 3566, 0x100000000ull, 8, "editRate != 0: Track with invalid editRate"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Opened<> f(damagedLongGOP(c.offset, c.value, c.size));
        std::string message;
        try
        {
            auto er = f.essenceReader(f.material());
            readAll(*er);
        }
        catch (Exceptions::BaseException const& e)
        {
            message = narrow(e.message());
        }
        EXPECT_EQ(c.message, message);
    }
}

// A clip's container counts one edit unit per clip, so its edit rate is
// the clip's length turned over: 375/2097152 for 2^28 samples at 48 kHz (a
// 1 GiB stereo 16-bit clip), 48000/172800001 for an hour and one sample.
// Their lengths are counted in samples, not in clips: such a clip-wrapped
// sound file was refused as lying beyond what its rates can count.
TEST_F(EssenceReading, LongClipsOfSoundAreCountedInTheirTrackRate)
{
    if (!corpusFile("asdcp_pcm_clip_cbe_48000eu.mxf"))
        GTEST_SKIP() << "corpus not available";
    for (long long samples : {268435456ll, 172800001ll})
    {
        SCOPED_TRACE(samples);
        Opened<> f("asdcp_pcm_clip_cbe_48000eu.mxf");
        Types::Length const length(samples);
        for (S::GenericPackage* package :
             {static_cast<S::GenericPackage*>(&f.material()), static_cast<S::GenericPackage*>(&f.filePackage())})
            for (unsigned int t = 0; t < package->tracksCount(); ++t)
                if (S::TimelineTrack* track = dynamic_cast<S::TimelineTrack*>(package->track(t)))
                {
                    S::Sequence& seq = *track->sequence();
                    seq.duration(&length);
                    for (unsigned int i = 0; i < seq.structuralComponentsCount(); ++i)
                        seq.structuralComponent(i)->duration(&length);
                }
        std::string message;
        try
        {
            auto er = f.essenceReader(f.filePackage());
            EXPECT_EQ(1u, er->essenceTracks());
            // The sums of a read and of seeks stay in range; the file holds
            // 48000 samples, which the index locates, and no more.
            Unit unit;
            er->nextElementEditUnit(0, unit);
            EXPECT_TRUE(unit.editUnit.packet != nullptr);
            EXPECT_TRUE(er->seek(Seconds(24000, 48000)));
            er->seek(Seconds(samples - 1, 48000));
        }
        catch (Exceptions::BaseException const& e)
        {
            message = narrow(e.message());
        }
        EXPECT_EQ("", message);
    }
}
