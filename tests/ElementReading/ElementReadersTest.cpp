// The element readers over the interoperability corpus and by hand: the key
// comparison under its mask, the record's reset, the frame-wrapped reader's
// counts (the exact 1602/1601 cadence of 48000 Hz sound under 30000/1001
// packages), the emulated clip reader's cuts (11520 bytes at 25/1, the same
// cadence at 30000/1001), its packets outliving a seek and the reader, and
// every track of every corpus container read to its end, and a 48000 Hz
// track under 30000/1001 packages sought to the first sample of a package.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrap.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrapEmulated.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/UInt32.h>

#include "../Reading/ReadingFixtures.h"
#include "CorpusWalk.h"
#include "EssenceManifest.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <climits>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;
typedef Templates::Rational<long long> Span;

struct Opened
{
    explicit Opened(std::string const& path)
        : bytes(CorpusWalk::fileBytes(path)), source(bytes), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536)
    {
        metadata = reader.headerPartition()->metadata();
        if (metadata.get() == nullptr)
            throw std::runtime_error(path + ": no header metadata");
        S::Preface* preface = S::findPreface(*metadata);
        storage = preface != nullptr ? preface->contentStorage() : nullptr;
        if (storage == nullptr)
            throw std::runtime_error(path + ": no content storage");
    }
    S::EssenceContainerData& container(unsigned int i = 0) { return *storage->essenceContainerData(i); }

    CorpusWalk::Bytes bytes;
    ReadingFixtures::CountingSource source;
    MXFIO::Reader reader;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
    S::ContentStorage* storage = nullptr;
};

std::string pathOf(std::string const& name)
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
    return CorpusWalk::readFile(pathOf(name), text);
}

/// The value bytes of a delivered record.
std::vector<unsigned char> valueOf(MXFIO::ElementReader::EditUnit& record)
{
    std::vector<unsigned char> value(record.packet->length());
    record.packet->value().readValue(value.data(), value.size());
    return value;
}

/// Every record of a reader to its end (bounded, in case it never ends).
struct Delivery
{
    std::vector<unsigned int> counts;
    std::vector<unsigned long long> lengths;
    std::vector<unsigned char> bytes;
};

Delivery readAll(MXFIO::ElementReader& reader, std::size_t limit = 1000000)
{
    Delivery d;
    MXFIO::ElementReader::EditUnit record;
    for (std::size_t i = 0; i < limit; ++i)
    {
        reader.nextEditUnit(0, record);
        if (!record.packet)
            break;
        d.counts.push_back(record.editUnitCount);
        d.lengths.push_back(record.packet->length());
        std::vector<unsigned char> v = valueOf(record);
        d.bytes.insert(d.bytes.end(), v.begin(), v.end());
    }
    return d;
}

/// The track ID of the element table's track number, whose element-count
/// byte the table masks out while the metadata keeps it.
unsigned int trackIDOf(MXFIO::ContentStorageReader& csr, unsigned int element)
{
    for (unsigned int count = 0; count < 256; ++count)
    {
        try
        {
            return csr.trackNumber2TrackID((element & 0xFF00FFFFu) | (count << 16));
        }
        catch (Exceptions::NotFound const&)
        {
        }
    }
    return 0; // a system item: no track

}

std::string narrow(wchar_t const* text)
{
    std::wstring const wide(text);
    return std::string(wide.begin(), wide.end());
}

std::string dotted(KLV::Key const& key) { return CorpusWalk::dotted(key.rawBuffer()); }

} // namespace

class ElementReaders : public ::testing::Test
{
protected:
    std::unique_ptr<Opened> open(std::string const& name)
    {
        if (!corpusFile(name))
            return nullptr;
        return std::unique_ptr<Opened>(new Opened(pathOf(name)));
    }
};

// FFmpeg counts its sound tracks at the picture rate: one element per
// package, 1602, 1601, 1602, 1601, 1602 two-byte samples in turn.
TEST_F(ElementReaders, FrameWrappedSoundDeliversOneElementPerPackage)
{
    std::unique_ptr<Opened> f = open("ffmpeg_op1a_2997_intra_pcm.mxf");
    if (!f)
        GTEST_SKIP() << "corpus not available";
    MXFIO::ContentStorageReader csr(f->reader, f->container(), false, true, ProfilePtr());
    unsigned int const trackID = trackIDOf(csr, 0x16010300);
    std::unique_ptr<MXFIO::ElementReader> reader =
        csr.elementReader(trackID, 0, 15, Templates::Rational<int>(30000, 1001));
    ASSERT_NE(nullptr, reader.get());
    EXPECT_EQ(15, reader->duration());
    Delivery const d = readAll(*reader);
    std::vector<unsigned long long> const cadence = {1602, 1601, 1602, 1601, 1602};
    ASSERT_EQ(15u, d.counts.size());
    for (std::size_t i = 0; i < d.counts.size(); ++i)
    {
        EXPECT_EQ(1u, d.counts[i]) << i;
        EXPECT_EQ(cadence[i % 5] * 2, d.lengths[i]) << i;
    }
    EXPECT_EQ("1b36b5d4b39d83ed438c6b459366972f", EssenceManifest::md5(d.bytes.data(), d.bytes.size()));
}

// FFmpeg's OP-Atom sound: one 96000-byte element under a frame-wrapped
// label, with an index of constant 2-byte edit units at 48000/1. It is read
// as the clip it is, one 2-byte edit unit per record as its index says, and
// at 25/1 one 1920-sample record per picture period.
TEST_F(ElementReaders, OneElementUnderAFrameWrappedLabelReadsAsItsIndexSays)
{
    std::unique_ptr<Opened> f = open("ffmpeg_opatom_pcm16.mxf");
    if (!f)
        GTEST_SKIP() << "corpus not available";
    MXFIO::ContentStorageReader csr(f->reader, f->container(), false, true, ProfilePtr());
    EXPECT_EQ(2u, csr.editUnitByteCount());
    // The whole clip counts as one edit unit of one second.
    EXPECT_TRUE(Templates::Rational<int>(1, 1) == csr.editRate());
    EXPECT_TRUE(Span(1, 1) == csr.duration());
    unsigned int const trackID = trackIDOf(csr, csr.elements().at(0));
    std::unique_ptr<MXFIO::ElementReader> reader =
        csr.elementReader(trackID, 0, 48000, Templates::Rational<int>(48000, 1));
    ASSERT_NE(nullptr, dynamic_cast<MXFIO::ElementEssenceReaderClipWrapEmulated*>(reader.get()));
    Delivery const d = readAll(*reader);
    ASSERT_EQ(48000u, d.counts.size());
    EXPECT_EQ(1u, d.counts.front());
    EXPECT_EQ(2u, d.lengths.front());
    EXPECT_EQ(2u, d.lengths.back());
    EXPECT_EQ("ba53abf56ced381f730b6f85c5f5e43d", EssenceManifest::md5(d.bytes.data(), d.bytes.size()));

    reader->masterEditRate(Templates::Rational<int>(25, 1));
    ASSERT_TRUE(reader->rewind());
    Delivery const paced = readAll(*reader);
    ASSERT_EQ(25u, paced.counts.size());
    EXPECT_EQ(1920u, paced.counts.front());
    EXPECT_EQ(3840u, paced.lengths.back());
    EXPECT_EQ(d.bytes, paced.bytes);
}

// A 48000 Hz track under 30000/1001 packages: each package's count is the
// difference of its rounded boundaries, so five packages hold exactly
// 8008 samples and the last edit unit of a clip is not reached early.
TEST_F(ElementReaders, PackageDurationCountsThe2997CadenceExactly)
{
    std::unique_ptr<Opened> f = open("ffmpeg_op1a_2997_intra_pcm.mxf");
    if (!f)
        GTEST_SKIP() << "corpus not available";
    S::EssenceContainerData& set = f->container();
    MXFIO::Seeker seeker(f->reader, false, set.bodySID()->value(),
                         set.indexSID() != nullptr ? set.indexSID()->value() : 0, false, ProfilePtr());
    std::vector<long long> const cadence = {1602, 1601, 1602, 1601, 1602};
    long long total = 0;
    for (long long cp = 0; cp < 15; ++cp)
    {
        long long const n = MXFIO::elementDurationInContentPackage(cp, Templates::Rational<int>(30000, 1001),
                                                                  Templates::Rational<int>(48000, 1), seeker,
                                                                  0x16010300);
        EXPECT_EQ(cadence[cp % 5], n) << cp;
        total += n;
    }
    EXPECT_EQ(3 * 8008, total);
    EXPECT_EQ(1920, MXFIO::elementDurationInContentPackage(7, Templates::Rational<int>(25, 1),
                                                           Templates::Rational<int>(48000, 1), seeker, 0x16010300));
}

// Ten edit units of a clip of ten, then nothing; a seek lands on the edit
// unit asked for; a seek beyond the clip is refused.
TEST_F(ElementReaders, FrameWrappedClipEndsAndSeeks)
{
    std::unique_ptr<Opened> f = open("ffmpeg_op1a_2997_intra_pcm.mxf");
    if (!f)
        GTEST_SKIP() << "corpus not available";
    MXFIO::ContentStorageReader csr(f->reader, f->container(), false, true, ProfilePtr());
    unsigned int const trackID = trackIDOf(csr, 0x15010500);
    std::unique_ptr<MXFIO::ElementReader> reader =
        csr.elementReader(trackID, 0, 10, Templates::Rational<int>(30000, 1001));
    std::vector<std::vector<unsigned char>> frames;
    MXFIO::ElementReader::EditUnit record;
    for (int i = 0; i < 10; ++i)
    {
        reader->nextEditUnit(0, record);
        ASSERT_NE(nullptr, record.packet.get()) << i;
        EXPECT_EQ(i, reader->editUnit());
        EXPECT_EQ(i, record.position);
        EXPECT_EQ(1u, record.editUnitCount);
        EXPECT_FALSE(record.partial);
        frames.push_back(valueOf(record));
    }
    reader->nextEditUnit(0, record);
    EXPECT_EQ(nullptr, record.packet.get());

    for (long long target : {5LL, 0LL, 9LL})
    {
        ASSERT_TRUE(reader->seek(target)) << target;
        reader->nextEditUnit(0, record);
        ASSERT_NE(nullptr, record.packet.get()) << target;
        EXPECT_EQ(0, record.position) << target;
        EXPECT_EQ(target, reader->editUnit());
        EXPECT_EQ(frames[static_cast<std::size_t>(target)], valueOf(record)) << target;
    }
    EXPECT_FALSE(reader->seek(11));
    EXPECT_TRUE(reader->seek(10));
    reader->nextEditUnit(0, record);
    EXPECT_EQ(nullptr, record.packet.get());
}

// A clip of unknown length is sought wherever asked; a position that no
// edit rate of the track counts, with the track's origin added, is no
// place to go (the sums overflowed), and reading goes on where it stood.
TEST_F(ElementReaders, ASeekBeyondWhatTheEditRatesCountFails)
{
    std::unique_ptr<Opened> f = open("ffmpeg_op1a_2997_intra_pcm.mxf");
    if (!f)
        GTEST_SKIP() << "corpus not available";
    MXFIO::ContentStorageReader csr(f->reader, f->container(), false, true, ProfilePtr());
    unsigned int const trackID = trackIDOf(csr, 0x15010500);
    std::unique_ptr<MXFIO::ElementReader> reader =
        csr.elementReader(trackID, 0, -1, Templates::Rational<int>(30000, 1001));
    for (long long target : {LLONG_MAX, LLONG_MIN, LLONG_MAX / 2, -(LLONG_MAX / 2)})
    {
        SCOPED_TRACE(target);
        EXPECT_FALSE(reader->seek(target));
        EXPECT_FALSE(reader->seekToRandomAccessPoint(target));
        EXPECT_FALSE(reader->seekToAbsolutePoint(target));
    }
    ASSERT_TRUE(reader->seek(3));
    MXFIO::ElementReader::EditUnit record;
    reader->nextEditUnit(0, record);
    ASSERT_NE(nullptr, record.packet.get());
    EXPECT_EQ(3, reader->editUnit());
}

/// The clip-wrapped 48000 Hz, 6-byte-per-sample PCM file and its clip.
struct ClipFile
{
    std::unique_ptr<Opened> f;
    std::unique_ptr<MXFIO::ContentStorageReader> csr;
    std::unique_ptr<MXFIO::ElementReader> reader;
    std::vector<unsigned char> clip;
};

ClipFile openClipOrThrow();

ClipFile openClip()
{
    try
    {
        return openClipOrThrow();
    }
    catch (Exceptions::BaseException const& e)
    {
        ADD_FAILURE() << narrow(e.what());
        return ClipFile();
    }
}

ClipFile openClipOrThrow()
{
    ClipFile c;
    if (!corpusFile("asdcp_pcm_clip_cbe_48000eu.mxf"))
        return c;
    c.f.reset(new Opened(pathOf("asdcp_pcm_clip_cbe_48000eu.mxf")));
    c.csr.reset(new MXFIO::ContentStorageReader(c.f->reader, c.f->container(), false, true, ProfilePtr()));
    std::vector<unsigned int> const elements = c.csr->elements();
    if (elements.empty())
        throw std::runtime_error("no elements");
    unsigned int const trackID = trackIDOf(*c.csr, elements.front());
    c.reader = c.csr->elementReader(trackID, 0, 48000, Templates::Rational<int>(48000, 1));
    // The clip's value, straight from the file, as the reference: the key
    // at 16524, then a 16-byte key and an 8-byte length.
    unsigned long long const first = 16524 + 24;
    c.clip.assign(c.f->bytes.begin() + first, c.f->bytes.begin() + first + 288000);
    return c;
}

TEST_F(ElementReaders, EmulatedClipReaderCutsOnePicturePeriodOfSamples)
{
    struct Case
    {
        Templates::Rational<int> rate;
        std::vector<unsigned int> counts;
        std::size_t records;
    };
    // One second of sound: 25 periods of 1920 samples; at 30000/1001 the
    // cadence runs through 29 whole periods and a 30th that the clip ends.
    Case const cases[] = {{Templates::Rational<int>(25, 1), {1920}, 25},
                          {Templates::Rational<int>(30000, 1001), {1602, 1601, 1602, 1601, 1602}, 30},
                          {Templates::Rational<int>(48000, 1), {1}, 48000}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.rate.num);
        ClipFile clip = openClip();
        if (!clip.reader)
            GTEST_SKIP() << "corpus not available";
        ASSERT_NE(nullptr, dynamic_cast<MXFIO::ElementEssenceReaderClipWrapEmulated*>(clip.reader.get()));
        clip.reader->masterEditRate(c.rate);
        Delivery const d = readAll(*clip.reader);
        ASSERT_EQ(c.records, d.counts.size());
        unsigned long long samples = 0;
        for (std::size_t i = 0; i < d.counts.size(); ++i)
        {
            unsigned long long expected = c.counts[i % c.counts.size()];
            if (i + 1 == d.counts.size() && samples + expected > 48000)
                expected = 48000 - samples;
            EXPECT_EQ(expected * 6, d.lengths[i]) << i;
            samples += d.lengths[i] / 6;
        }
        EXPECT_EQ(48000u, samples);
        EXPECT_EQ(clip.clip, d.bytes);
        EXPECT_EQ("cb5845602cca594e00cdf9e916f6fef1", EssenceManifest::md5(d.bytes.data(), d.bytes.size()));
    }
}

// The boundaries of the output edit units, asked in the order the reader
// asks them and out of it, equal n x track rate / output rate rounded half
// up, before and after the output rate changes on the same reader (a whole
// number of samples per period, the 1602/1601 cadence, one sample a unit).
TEST_F(ElementReaders, EmulatedClipBoundariesAreTheRoundedExactQuotient)
{
    ClipFile clip = openClip();
    if (!clip.reader)
        GTEST_SKIP() << "corpus not available";
    auto* emulated = dynamic_cast<MXFIO::ElementEssenceReaderClipWrapEmulated*>(clip.reader.get());
    ASSERT_NE(nullptr, emulated);
    Templates::Rational<int> const rates[] = {Templates::Rational<int>(25, 1), Templates::Rational<int>(30000, 1001),
                                              Templates::Rational<int>(48000, 1), Templates::Rational<int>(60000, 1001),
                                              Templates::Rational<int>(25, 1)};
    for (Templates::Rational<int> const& rate : rates)
    {
        SCOPED_TRACE(rate.num);
        emulated->masterEditRate(rate);
        auto exact = [&rate](unsigned long long n) {
            __int128 const num = static_cast<__int128>(n) * 48000 * rate.den;
            __int128 const den = static_cast<__int128>(rate.num);
            return static_cast<long long>((2 * num + den) / (2 * den));
        };
        // Asked first: a boundary kept from an earlier rate must not answer.
        EXPECT_EQ(exact(5), emulated->outputAlignedEditUnit(5));
        for (unsigned long long n = 0; n < 3000; ++n)
        {
            ASSERT_EQ(exact(n), emulated->outputAlignedEditUnit(n)) << n;
            ASSERT_EQ(exact(n + 1), emulated->outputAlignedEditUnit(n + 1)) << n;
            ASSERT_EQ(exact(n), emulated->outputAlignedEditUnit(n)) << n;
        }
        for (unsigned long long n : {1000000007ULL, 5ULL, 123456789012ULL, 4ULL, 5ULL})
            EXPECT_EQ(exact(n), emulated->outputAlignedEditUnit(n)) << n;
    }
    // The last edit unit whose product still fits.
    emulated->masterEditRate(Templates::Rational<int>(25, 1));
    unsigned long long const far = 9223372036854775807ULL / 1920;
    EXPECT_EQ(static_cast<long long>(far * 1920), emulated->outputAlignedEditUnit(far));
}

TEST_F(ElementReaders, EmulatedClipReaderSeeksIntoTheClip)
{
    ClipFile clip = openClip();
    if (!clip.reader)
        GTEST_SKIP() << "corpus not available";
    clip.reader->masterEditRate(Templates::Rational<int>(25, 1));
    MXFIO::ElementReader::EditUnit record;
    clip.reader->nextEditUnit(0, record);
    ASSERT_NE(nullptr, record.packet.get());
    // A seek in the middle drops the open clip and finds it again; a track
    // edit unit inside an output period goes on to the next period.
    struct Case
    {
        long long sample;
        long long cutStart;
    };
    Case const cases[] = {{23040, 23040}, {24000, 24960}, {0, 0}, {46080, 46080}};
    for (Case const& c : cases)
    {
        ASSERT_TRUE(clip.reader->seekToAbsolutePoint(c.sample)) << c.sample;
        clip.reader->nextEditUnit(0, record);
        ASSERT_NE(nullptr, record.packet.get()) << c.sample;
        EXPECT_EQ(11520u, record.packet->length());
        std::vector<unsigned char> const cut = valueOf(record);
        EXPECT_EQ(std::vector<unsigned char>(clip.clip.begin() + c.cutStart * 6,
                                             clip.clip.begin() + (c.cutStart + 1920) * 6),
                  cut)
            << c.sample;
    }
    // The last period, then the end of the clip.
    ASSERT_TRUE(clip.reader->seek(48000 - 1920));
    clip.reader->nextEditUnit(0, record);
    ASSERT_NE(nullptr, record.packet.get());
    clip.reader->nextEditUnit(0, record);
    EXPECT_EQ(nullptr, record.packet.get());
}

// The packet handed out reads from the file's source itself: a seek of the
// reader, or the reader's end, leaves it whole (AddressSanitizer watches).
TEST_F(ElementReaders, EmulatedPacketOutlivesSeekAndReader)
{
    ClipFile clip = openClip();
    if (!clip.reader)
        GTEST_SKIP() << "corpus not available";
    clip.reader->masterEditRate(Templates::Rational<int>(25, 1));
    MXFIO::ElementReader::EditUnit record;
    clip.reader->nextEditUnit(0, record);
    ASSERT_NE(nullptr, record.packet.get());
    std::unique_ptr<KLV::Packet> kept = std::move(record.packet);
    ASSERT_TRUE(clip.reader->seek(100));
    std::vector<unsigned char> after(kept->length());
    unsigned long long const got = kept->value().read(after.data(), after.size());
    EXPECT_LE(got, kept->length());
    kept.reset();

    clip.reader->rewind();
    clip.reader->nextEditUnit(0, record);
    ASSERT_NE(nullptr, record.packet.get());
    clip.reader.reset();
    std::vector<unsigned char> const first = valueOf(record);
    EXPECT_EQ(std::vector<unsigned char>(clip.clip.begin(), clip.clip.begin() + 11520), first);
}

// The whole-clip reader over the 48000-sample clip: the edit units before
// and after the clip asked for, one delivery per seek, and no count below
// zero when the clip asked for runs past the packet.
TEST_F(ElementReaders, PlainClipReaderTellsWhatLiesOutsideTheClip)
{
    ClipFile clip = openClip();
    if (!clip.reader)
        GTEST_SKIP() << "corpus not available";
    S::EssenceContainerData& set = clip.f->container();
    MXFIO::Seeker seeker(clip.f->reader, false, set.bodySID()->value(), set.indexSID()->value(), false,
                         ProfilePtr());
    unsigned int const track = clip.csr->elements().front();
    Templates::Rational<int> const samples(48000, 1);
    struct Case
    {
        long long start;
        long long length;
        unsigned int before;
        unsigned int after;
        bool partial;
        long long delivered;
    };
    Case const cases[] = {{0, 48000, 0, 0, false, 48000},
                          {100, 50, 100, 47850, true, 50},
                          {0, 60000, 0, 0, false, 48000}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.length);
        MXFIO::ElementEssenceReaderClipWrap reader(
            track, samples, clip.csr->editRate(), Span(c.start, 48000), Span(c.length, 48000), nullptr, seeker,
            *clip.csr, clip.f->source, 0);
        ASSERT_TRUE(clip.csr->seek(0));
        EXPECT_EQ(-1, reader.editUnit());
        MXFIO::ElementReader::EditUnit record;
        reader.nextEditUnit(0, record);
        ASSERT_NE(nullptr, record.packet.get());
        EXPECT_EQ(288000u, record.packet->length());
        EXPECT_EQ(48000u, record.editUnitCount);
        EXPECT_EQ(c.before, record.editUnitsBefore);
        EXPECT_EQ(c.after, record.editUnitsAfter);
        EXPECT_EQ(c.partial, record.partial);
        EXPECT_EQ(0, record.position);
        EXPECT_EQ(c.delivered, reader.editUnit());
        reader.nextEditUnit(0, record);
        EXPECT_EQ(nullptr, record.packet.get());
    }
}

/// Files whose containers cannot be read, with the start of the message
/// that says why.
std::map<std::string, std::string> const& unreadable()
{
    static std::map<std::string, std::string> const files = {
        // Private essence: a descriptor the dictionary lacks and a body
        // element key of a private registry, which no track number finds.
        {"asdcp_opatom_private_essence.mxf",
         "isGenericContainerElement (openingKey_): Track 2 (track number 0x00000001) cannot be located"}};
    return files;
}

// Every track of every container read to its end through the reader the
// content-storage reader builds: its bytes in order are the manifest's.
TEST_F(ElementReaders, EveryCorpusTrackReadsAsTheManifestSays)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "corpus not available";
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        std::string const file = entry["file"].asString();
        SCOPED_TRACE(file);
        Opened f(corpus.path(entry));
        for (unsigned int c = 0; c < f.storage->essenceContainerDataCount(); ++c)
        {
            std::unique_ptr<MXFIO::ContentStorageReader> csr;
            try
            {
                csr.reset(new MXFIO::ContentStorageReader(f.reader, f.container(c), false, true, ProfilePtr()));
            }
            catch (Exceptions::BaseException const& e)
            {
                ASSERT_EQ(1u, unreadable().count(file)) << "refused: " << narrow(e.what());
                EXPECT_NE(std::string::npos, narrow(e.message()).find(unreadable().at(file)))
                    << narrow(e.message());
                continue;
            }
            for (unsigned int trackNumber : csr->elements())
            {
                SCOPED_TRACE(trackNumber);
                std::string const key = dotted(MXFIO::trackNumber2Key(Types::UInt32(trackNumber)));
                unsigned int const trackID = trackIDOf(*csr, trackNumber);
                if (trackID == 0)
                    continue;
                std::unique_ptr<MXFIO::ElementReader> reader;
                try
                {
                    reader = csr->elementReader(trackID, 0, -1, csr->editRate());
                }
                catch (Exceptions::BaseException const& e)
                {
                    ASSERT_EQ(1u, unreadable().count(file)) << "refused: " << narrow(e.what());
                    EXPECT_NE(std::string::npos, narrow(e.message()).find(unreadable().at(file)))
                        << narrow(e.message());
                    continue;
                }
                Delivery const d = readAll(*reader);
                // The manifest's key carries the file's element count in byte 13.
                MiniJson::Value const& essence = entry["essence"];
                bool found = false;
                for (auto const& member : essence.members())
                {
                    std::string const& k = member.first;
                    if (k.size() != key.size() || k.substr(0, 39) != key.substr(0, 39) ||
                        k.substr(41) != key.substr(41))
                        continue;
                    found = true;
                    EXPECT_EQ(essence[k]["bytes"].asUInt(), d.bytes.size());
                    EXPECT_EQ(essence[k]["md5"].asString(), EssenceManifest::md5(d.bytes.data(), d.bytes.size()));
                }
                EXPECT_TRUE(found) << key;
            }
        }
    }
}

namespace
{

// A 48000 Hz track under 30000/1001 packages, sought to the first sample of
// a package: the package whose rounded boundaries hold that sample, as the
// sequential read counts them (3203 is the first sample of package 2).
TEST_F(ElementReaders, SeekingASampleLandsInThePackageThatHoldsIt)
{
    std::unique_ptr<Opened> f = open("ffmpeg_op1a_2997_intra_pcm.mxf");
    if (!f)
        GTEST_SKIP() << "corpus not available";
    MXFIO::ContentStorageReader csr(f->reader, f->container(), false, true, ProfilePtr());
    S::EssenceContainerData& set = f->container();
    MXFIO::Seeker seeker(f->reader, false, set.bodySID()->value(),
                         set.indexSID() != nullptr ? set.indexSID()->value() : 0, false, ProfilePtr());
    seeker.fillTrackNumbers(f->reader.nextPartition(f->reader.headerPartition()), 4096, false, false);
    Templates::Rational<int> const samples(48000, 1), packages(30000, 1001);
    MXFIO::ElementEssenceReader reader(0x16010300, samples, packages, Span(0, 1), Span(15 * 1001, 30000),
                                       nullptr, seeker, csr, f->source, 0);
    std::vector<long long> firstSamples = {0};
    MXFIO::ElementReader::EditUnit record;
    std::vector<std::vector<unsigned char>> sequential;
    for (;;)
    {
        reader.nextEditUnit(0, record);
        if (!record.packet)
            break;
        sequential.push_back(valueOf(record));
        firstSamples.push_back(firstSamples.back() + record.editUnitCount);
    }
    ASSERT_EQ(15u, sequential.size());
    for (std::size_t cp : {1u, 2u, 7u, 14u})
    {
        SCOPED_TRACE(cp);
        ASSERT_TRUE(reader.seekToAbsolutePoint(firstSamples[cp]));
        reader.nextEditUnit(0, record);
        ASSERT_NE(nullptr, record.packet.get());
        EXPECT_EQ(sequential[cp], valueOf(record));
    }
}

} // namespace
