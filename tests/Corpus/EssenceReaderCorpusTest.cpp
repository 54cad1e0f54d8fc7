// Every track of every corpus file with essence read through the essence
// reader, as a client reads it: the material package and every file package
// that has an essence container. Per element key the number of elements,
// their value bytes in all and the MD5 of those bytes in order equal the
// manifest's `essence` entry (a clip-wrapped track delivered edit unit by
// edit unit is one element: the cuts share their clip's key offset, and
// their concatenation is its value). Then every track is sought to the
// first, a middle and the last edit unit of the first track, and what each
// delivers first equals what the sequential read delivered there. Files the
// reader cannot read are listed with the exception and the reason. Last,
// every track read with its index tables ignored delivers the same bytes
// and edit units as read through them.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/UMID32.h>

#include "../Reading/ReadingFixtures.h"
#include "CorpusWalk.h"
#include "EssenceManifest.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;
typedef Templates::Rational<long long> Seconds;

std::string narrow(wchar_t const* text)
{
    std::wstring const wide(text);
    return std::string(wide.begin(), wide.end());
}

/// One delivered element: its track, where it starts on the track, how
/// long it lasts, its key, the file offset of its KLV and its value bytes.
struct Delivered
{
    unsigned int trackID;
    Seconds start;
    Seconds duration;
    std::string key;
    unsigned long long keyOffset;
    std::vector<unsigned char> bytes;
};

Delivered take(MXFIO::EssenceReader::ElementEditUnit& unit)
{
    KLV::Packet& packet = *unit.editUnit.packet;
    Delivered d{unit.trackID, Seconds(0, 1), unit.duration, CorpusWalk::dotted(packet.key().rawBuffer()),
                packet.keyAbsoluteOffset(), std::vector<unsigned char>(packet.length())};
    if (!d.bytes.empty())
        packet.value().readValue(d.bytes.data(), d.bytes.size());
    return d;
}

/// Everything the reader delivers from where it stands (bounded, in case it
/// never ends), each element's start counted per track.
std::vector<Delivered> readToTheEnd(MXFIO::EssenceReader& reader, std::size_t limit = 1000000)
{
    std::vector<Delivered> all;
    std::map<unsigned int, Seconds> next;
    MXFIO::EssenceReader::ElementEditUnit unit;
    for (std::size_t i = 0; i < limit; ++i)
    {
        reader.nextElementEditUnit(0, unit);
        if (!unit.editUnit.packet)
            break;
        Delivered d = take(unit);
        Seconds& at = next.emplace(d.trackID, Seconds(0, 1)).first->second;
        d.start = at;
        at += d.duration;
        all.push_back(std::move(d));
    }
    return all;
}

/// What the manifest counts per key: elements, bytes and their MD5.
struct KeyTotals
{
    std::set<unsigned long long> elements;
    std::vector<unsigned char> bytes;
};

/// The corpus file opened as a client opens it.
struct Opened
{
    explicit Opened(std::string const& path)
        : source(CorpusWalk::fileBytes(path)), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536),
          metadata(reader.headerPartition()->metadata()), preface(S::findPreface(*metadata))
    {
    }
    ReadingFixtures::CountingSource source;
    MXFIO::Reader2 reader;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
    S::Preface* preface;
};

/// The packages a client reads: the material packages and the source
/// packages with an essence container.
std::vector<S::GenericPackage*> readablePackages(S::ContentStorage& storage)
{
    std::vector<S::GenericPackage*> packages;
    for (unsigned int i = 0; i < storage.packagesCount(); ++i)
    {
        S::GenericPackage* p = storage.package(i);
        if (dynamic_cast<S::MaterialPackage*>(p) != nullptr)
            packages.push_back(p);
        else if (dynamic_cast<S::SourcePackage*>(p) != nullptr && p->packageUID() != nullptr &&
                 storage.essenceContainerData(*p->packageUID()) != nullptr)
            packages.push_back(p);
    }
    return packages;
}

/// A file the essence reader refuses: why, the exception and its message.
struct Refusal
{
    char const* why;
    std::function<bool(Exceptions::BaseException const&)> isExpected;
    char const* message;
};

template <class E> bool is(Exceptions::BaseException const& e) { return dynamic_cast<E const*>(&e) != nullptr; }

std::map<std::string, Refusal> const& refused()
{
    static std::map<std::string, Refusal> const files = {
        {"bmx_utf8_text_no_essence.mxf",
         {"no essence: the header names an essence container of BodySID 2, but neither a partition nor the random "
          "index pack of the file carries that BodySID",
          is<Exceptions::NotFound>, "BodySid not found: 2"}},
        {"asdcp_opatom_private_essence.mxf",
         {"the descriptor is a set of a private registry (key 06.0e.2b.34.02.53.01.05.0e.09.06.03...) for private "
          "essence outside the essence-container label table, and the body's element key is of that registry too, "
          "so no track number finds it",
          is<Exceptions::NotFound>,
          "isGenericContainerElement (openingKey_): Track 2 (track number 0x00000001) cannot be located: its "
          "descriptor is of a class the library does not read, and the body of BodySID 1 opens with "
          "06.0e.2b.34.01.02.01.05.0e.09.06.01.00.00.00.01, which is no generic-container element key to find a "
          "track number in."}},
    };
    return files;
}

class EssenceReaderCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!corpus.available())
            GTEST_SKIP() << "corpus not available";
    }
    CorpusWalk::Corpus corpus;
};

// Every key the reader delivers is one of the manifest's, with its
// elements, bytes and MD5; the material package delivers every key.
TEST_F(EssenceReaderCorpus, EveryTrackReadsAsTheManifestSays)
{
    int files = 0;
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        MiniJson::Value const& essence = entry["essence"];
        std::string const file = entry["file"].asString();
        SCOPED_TRACE(file);
        Opened f(corpus.path(entry));
        if (essence.size() == 0)
        {
            // No essence: no package delivers anything, or the reader says why.
            for (S::GenericPackage* package : readablePackages(*f.preface->contentStorage()))
            {
                try
                {
                    MXFIO::EssenceReader reader(f.reader, *f.preface, *package, false, true, ProfilePtr());
                    EXPECT_TRUE(readToTheEnd(reader).empty());
                }
                catch (Exceptions::BaseException const& e)
                {
                    ASSERT_EQ(1u, refused().count(file)) << "refused: " << narrow(e.message());
                    Refusal const& r = refused().at(file);
                    EXPECT_TRUE(r.isExpected(e)) << r.why;
                    EXPECT_EQ(r.message, narrow(e.message())) << r.why;
                }
            }
            continue;
        }
        ASSERT_NE(nullptr, f.preface);
        ASSERT_NE(nullptr, f.preface->contentStorage());
        bool sawMaterial = false;
        for (S::GenericPackage* package : readablePackages(*f.preface->contentStorage()))
        {
            bool const material = dynamic_cast<S::MaterialPackage*>(package) != nullptr;
            SCOPED_TRACE(material ? "material package" : "file package");
            std::unique_ptr<MXFIO::EssenceReader> reader;
            try
            {
                reader.reset(new MXFIO::EssenceReader(f.reader, *f.preface, *package, false, true, ProfilePtr()));
            }
            catch (Exceptions::BaseException const& e)
            {
                ASSERT_EQ(1u, refused().count(file)) << "refused: " << narrow(e.message());
                Refusal const& r = refused().at(file);
                EXPECT_TRUE(r.isExpected(e)) << r.why;
                EXPECT_EQ(r.message, narrow(e.message())) << r.why;
                continue;
            }
            EXPECT_EQ(0u, refused().count(file)) << "read, though listed as refused";
            std::map<std::string, KeyTotals> totals;
            for (Delivered const& d : readToTheEnd(*reader))
            {
                KeyTotals& t = totals[d.key];
                t.elements.insert(d.keyOffset);
                t.bytes.insert(t.bytes.end(), d.bytes.begin(), d.bytes.end());
            }
            EXPECT_EQ(reader->essenceTracks(), totals.size());
            for (auto const& k : totals)
            {
                SCOPED_TRACE(k.first);
                ASSERT_TRUE(essence.has(k.first)) << "a key the manifest does not list";
                MiniJson::Value const& expected = essence[k.first];
                EXPECT_EQ(expected["elements"].asUInt(), k.second.elements.size());
                EXPECT_EQ(expected["bytes"].asUInt(), k.second.bytes.size());
                EXPECT_EQ(expected["md5"].asString(), EssenceManifest::md5(k.second.bytes));
            }
            if (material)
            {
                sawMaterial = true;
                EXPECT_EQ(essence.size(), totals.size()) << "the material package misses a track";
            }
        }
        EXPECT_TRUE(sawMaterial || refused().count(file) == 1);
        ++files;
    }
    EXPECT_EQ(12, files);
}

// After a seek to the first, a middle and the last edit unit of the first
// track, each track delivers first the element the sequential read
// delivered at that time: the one that covers it.
TEST_F(EssenceReaderCorpus, SeekingDeliversWhatTheSequentialReadDelivered)
{
    int sought = 0;
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        std::string const file = entry["file"].asString();
        if (entry["essence"].size() == 0 || refused().count(file) != 0)
            continue;
        SCOPED_TRACE(file);
        Opened f(corpus.path(entry));
        for (S::GenericPackage* package : readablePackages(*f.preface->contentStorage()))
        {
            SCOPED_TRACE(dynamic_cast<S::MaterialPackage*>(package) != nullptr ? "material package" : "file package");
            MXFIO::EssenceReader reader(f.reader, *f.preface, *package, false, true, ProfilePtr());
            std::vector<Delivered> const sequential = readToTheEnd(reader);
            ASSERT_FALSE(sequential.empty());
            std::vector<unsigned int> const tracks = reader.essenceTrackIDs();
            std::map<unsigned int, std::vector<Delivered const*>> perTrack;
            for (Delivered const& d : sequential)
                perTrack[d.trackID].push_back(&d);
            std::vector<Delivered const*> const& first = perTrack[tracks.front()];
            std::size_t const targets[] = {0, first.size() / 2, first.size() - 1};
            for (std::size_t target : targets)
            {
                Seconds const at = first[target]->start;
                SCOPED_TRACE(testing::Message() << "edit unit " << target << " at " << at.num << "/" << at.den);
                ASSERT_TRUE(reader.seek(at, true));
                std::map<unsigned int, Delivered> firstAfter;
                MXFIO::EssenceReader::ElementEditUnit unit;
                for (std::size_t n = 0; n < 4 * tracks.size() && firstAfter.size() < tracks.size(); ++n)
                {
                    reader.nextElementEditUnit(0, unit);
                    if (!unit.editUnit.packet)
                        break;
                    if (firstAfter.count(unit.trackID) == 0)
                        firstAfter.emplace(unit.trackID, take(unit));
                }
                for (unsigned int track : tracks)
                {
                    SCOPED_TRACE(testing::Message() << "track " << track);
                    Delivered const* expected = nullptr;
                    for (Delivered const* d : perTrack[track])
                    {
                        Seconds end = d->start;
                        end += d->duration;
                        if (!(at < d->start) && at < end)
                            expected = d;
                    }
                    if (expected == nullptr)
                        continue; // the track ends before the time sought
                    ASSERT_EQ(1u, firstAfter.count(track)) << "nothing delivered after the seek";
                    Delivered const& got = firstAfter.at(track);
                    EXPECT_EQ(expected->key, got.key);
                    EXPECT_EQ(expected->bytes.size(), got.bytes.size());
                    EXPECT_TRUE(expected->bytes == got.bytes);
                }
            }
            ++sought;
        }
    }
    EXPECT_GE(sought, 9);
}

/// A client that reads its files without their index tables.
class IgnoringIndex : public MXFIO::ContentStorageProfile
{
public:
    KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus ignoreIndexTables(bool* ignore) const override
    {
        *ignore = true;
        return KNOWLEDGESTATUS_ABSOLUTE;
    }
};

/// What one track delivered: its bytes per key in order, the seconds of
/// essence they hold and each unit's start, length and size.
struct TrackReading
{
    std::map<std::string, std::vector<unsigned char>> bytes;
    Seconds duration{0, 1};
    std::vector<std::string> units;
};

std::map<unsigned int, TrackReading> readByTrack(MXFIO::EssenceReader& reader)
{
    std::map<unsigned int, TrackReading> tracks;
    for (Delivered const& d : readToTheEnd(reader))
    {
        TrackReading& t = tracks[d.trackID];
        t.bytes[d.key].insert(t.bytes[d.key].end(), d.bytes.begin(), d.bytes.end());
        t.duration += d.duration;
        std::ostringstream unit;
        unit << d.start.num << "/" << d.start.den << "+" << d.duration.num << "/" << d.duration.den << ":"
             << d.bytes.size();
        t.units.push_back(unit.str());
    }
    return tracks;
}

// The index only locates what walking the body finds in file order: with
// it ignored, every track delivers the same bytes and lasts as long. A file
// that is refused through its index reads by walking as the manifest says.
TEST_F(EssenceReaderCorpus, IgnoringTheIndexReadsTheSameBytesAndEditUnits)
{
    ProfilePtr const ignoring(new IgnoringIndex);
    int compared = 0;
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        MiniJson::Value const& essence = entry["essence"];
        std::string const file = entry["file"].asString();
        if (essence.size() == 0)
            continue;
        SCOPED_TRACE(file);
        Opened f(corpus.path(entry));
        for (S::GenericPackage* package : readablePackages(*f.preface->contentStorage()))
        {
            SCOPED_TRACE(dynamic_cast<S::MaterialPackage*>(package) != nullptr ? "material package" : "file package");
            std::string refusedWithIndex;
            std::map<unsigned int, TrackReading> withIndex;
            try
            {
                MXFIO::EssenceReader reader(f.reader, *f.preface, *package, false, true, ProfilePtr());
                withIndex = readByTrack(reader);
            }
            catch (Exceptions::BaseException const& e)
            {
                refusedWithIndex = narrow(e.message());
            }
            std::unique_ptr<MXFIO::EssenceReader> walking;
            try
            {
                walking.reset(new MXFIO::EssenceReader(f.reader, *f.preface, *package, false, true, ignoring));
            }
            catch (Exceptions::BaseException const& e)
            {
                // Only what the index has no part in refuses both readings.
                ASSERT_EQ(1u, refused().count(file)) << "refused: " << narrow(e.message());
                EXPECT_EQ(refused().at(file).message, narrow(e.message()));
                EXPECT_EQ(refused().at(file).message, refusedWithIndex);
                continue;
            }
            std::map<unsigned int, TrackReading> const withoutIndex = readByTrack(*walking);
            ASSERT_FALSE(withoutIndex.empty());
            if (refusedWithIndex.empty())
            {
                EXPECT_EQ(withIndex.size(), withoutIndex.size());
                for (auto const& t : withIndex)
                {
                    SCOPED_TRACE(testing::Message() << "track " << t.first);
                    ASSERT_EQ(1u, withoutIndex.count(t.first));
                    TrackReading const& other = withoutIndex.at(t.first);
                    EXPECT_EQ(t.second.duration.num * other.duration.den, other.duration.num * t.second.duration.den);
                    EXPECT_EQ(t.second.bytes.size(), other.bytes.size());
                    // Frame by frame, or a clip handed out once: without
                    // an index nothing tells where its edit units lie.
                    if (other.units.size() != 1 || t.second.units.size() == 1)
                    {
                        EXPECT_EQ(t.second.units, other.units);
                    }
                    for (auto const& k : t.second.bytes)
                        EXPECT_TRUE(other.bytes.count(k.first) == 1 && other.bytes.at(k.first) == k.second) << k.first;
                }
                ++compared;
                continue;
            }
            SCOPED_TRACE("refused through its index: " + refusedWithIndex);
            for (auto const& t : withoutIndex)
                for (auto const& k : t.second.bytes)
                {
                    SCOPED_TRACE(k.first);
                    ASSERT_TRUE(essence.has(k.first)) << "a key the manifest does not list";
                    EXPECT_EQ(essence[k.first]["bytes"].asUInt(), k.second.size());
                    EXPECT_EQ(essence[k.first]["md5"].asString(), EssenceManifest::md5(k.second));
                }
        }
    }
    EXPECT_GE(compared, 9);
}

} // namespace
