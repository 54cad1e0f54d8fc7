// The content-storage reader over the interoperability corpus: every
// container's KLVs handed out in file order across partitions (counts,
// bytes and MD5 per element key against the manifest), the edit-unit
// counter, seeking to edit units and single elements, the wrapping and edit
// rate of clip-wrapped containers, system items, the log lines and the
// errors with their texts.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/CustomElementReaderFactory.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrapEmulated.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Writing/SystemItemKLVPacketListener.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Platform/Logging.h>
#include <Kavrel/Types/UInt32.h>

#include "../Reading/ReadingFixtures.h"
#include "CorpusWalk.h"
#include "EssenceManifest.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;

namespace
{

// Reads corpus files through ContentStorageReader and holds its answers against the manifest or
// against a full walk of the same file. Opened loads a file into memory, parses it and finds its
// content storage; walkAll then drains a reader into bytes per key, key offsets and the edit-unit
// count. Later seeks are judged by those offsets. Packets take their values from the shared source
// on demand, so walkAll reads a value or hands the packet back before it asks for the next.
// Several tests change the in-memory metadata first, which has to happen before the reader is
// constructed.
typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

/// A corpus file opened as a client opens it, with the header metadata.
template <class R>
struct Opened
{
    /// patch may change the file's bytes before they are read.
    explicit Opened(std::string const& path, std::function<void(CorpusWalk::Bytes&)> patch = {})
        : bytes(patched(CorpusWalk::fileBytes(path), patch)), source(bytes),
          reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536)
    {
        metadata = reader.headerPartition()->metadata();
        // Throwing here makes GoogleTest report the file and the reason, instead of the test
        // running into a null pointer later.
        if (metadata.get() == nullptr)
            throw std::runtime_error(path + ": no header metadata");
        S::Preface* preface = S::findPreface(*metadata);
        storage = preface != nullptr ? preface->contentStorage() : nullptr;
        if (storage == nullptr)
            throw std::runtime_error(path + ": no content storage");
    }
    // The bytes come in by value, so the patch changes a private copy and the file on disk stays
    // as it is. An empty function leaves them unchanged.
    static CorpusWalk::Bytes patched(CorpusWalk::Bytes bytes, std::function<void(CorpusWalk::Bytes&)> const& patch)
    {
        if (patch)
            patch(bytes);
        return bytes;
    }
    // The index must be below storage->essenceContainerDataCount(). The manifest test checks that
    // count before it calls this; the other tests name files that have a container.
    S::EssenceContainerData& container(unsigned int i = 0) { return *storage->essenceContainerData(i); }

    // Members are initialized in the order of declaration. The source is built from bytes and the
    // reader from the source, so these three have to stay in this order.
    CorpusWalk::Bytes bytes;
    ReadingFixtures::CountingSource source;
    R reader;
    // Held here so that the metadata set through which storage was found lives as long as this
    // object.
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
    S::ContentStorage* storage = nullptr;
};

// Counts the packets of one key and joins their values in the order read. The MD5 is taken over
// the joined bytes, so that order matters.
struct KeyTotals
{
    unsigned long long elements = 0;
    EssenceManifest::Bytes bytes;
};

// Copies one character at a time without any conversion, which is right for plain ASCII. The
// messages and log lines compared here are of that kind.
std::string narrow(wchar_t const* text)
{
    std::wstring const wide(text);
    return std::string(wide.begin(), wide.end());
}

// Turns each outcome into text, so one comparison shows whether the message, the exception type or
// the throw itself was wrong. E has to be named by the caller, while F is deduced. The handler for
// E comes first because a base class handler before it would also catch derived types. Exceptions
// outside the library's base class pass through and fail the test.
template <class E, class F>
std::string messageOf(F f)
{
    try
    {
        f();
    }
    catch (E const& e)
    {
        return narrow(e.message());
    }
    catch (Exceptions::BaseException const& e)
    {
        return "wrong type: " + narrow(e.what());
    }
    return "no exception";
}

// Gives the key in the form the manifest uses for its elements, so the result can be looked up
// there directly.
std::string dotted(KLV::Key const& key)
{
    return CorpusWalk::dotted(key.rawBuffer());
}

/// Every non-fill packet of the container in order, values read.
struct Walk
{
    std::map<std::string, KeyTotals> perKey;
    // Runs parallel to keys: the same index in both names the same packet. Fill items are entered
    // in neither.
    std::vector<unsigned long long> keyOffsets;
    std::vector<std::string> keys;
    // The reader's own counter, taken once nothing more is left to read.
    unsigned long long editUnits = 0;
};

// Starts wherever the reader stands, so a reader that was used before needs seek(0) first to give
// the whole container. It ends at the first null packet and leaves the reader at the end.
Walk walkAll(MXFIO::ContentStorageReader& csr)
{
    Walk walk;
    while (std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0))
    {
        if (KLV::isFillItem(packet->key()))
        {
            // The move hands the packet back with its value unread. A fill item adds to no total
            // and no offset list.
            csr.discardKLVPacket(std::move(packet));
            continue;
        }
        KeyTotals& totals = walk.perKey[dotted(packet->key())];
        ++totals.elements;
        std::size_t const at = totals.bytes.size();
        // The old size is kept before growing, and data() is asked for again afterwards, because
        // the resize may move the buffer. The value then lands right behind the earlier ones of
        // this key.
        totals.bytes.resize(at + packet->length());
        packet->value().readValue(totals.bytes.data() + at, packet->length());
        walk.keyOffsets.push_back(packet->keyAbsoluteOffset());
        walk.keys.push_back(dotted(packet->key()));
    }
    walk.editUnits = csr.editUnit();
    return walk;
}

/// Files the content-storage reader refuses: why, and the message it gives.
struct Refusal
{
    char const* why;
    char const* message;
};

// The map is empty, so every container in the corpus has to open; a library exception from the
// constructor fails the manifest test. An entry added here would make that test expect exactly the
// given message for that file.
std::map<std::string, Refusal> const& refused()
{
    // A descriptor of a class the dictionary lacks no longer refuses the
    // container: its essence is read by track number.
    static std::map<std::string, Refusal> const files = {};
    return files;
}

// A skip in SetUp keeps the test body from running, so the tests can open corpus files without
// asking again whether they are there.
class ContentStorageCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!corpus.available())
            GTEST_SKIP() << "corpus not available";
    }
    CorpusWalk::Corpus corpus;
};

TEST_F(ContentStorageCorpus, EveryContainerReadsAsTheManifestSays)
{
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        std::string const file = entry["file"].asString();
        SCOPED_TRACE(file);
        Opened<MXFIO::Reader> f(corpus.path(entry));
        if (f.storage->essenceContainerDataCount() == 0)
            continue;
        // The manifest has one list per file, so totals are gathered over all its containers
        // before they are compared.
        std::map<std::string, KeyTotals> all;
        for (unsigned int c = 0; c < f.storage->essenceContainerDataCount(); ++c)
        {
            std::unique_ptr<MXFIO::ContentStorageReader> csr;
            try
            {
                csr.reset(new MXFIO::ContentStorageReader(f.reader, f.container(c), false, true, ProfilePtr()));
            }
            catch (Exceptions::BaseException const& e)
            {
                ASSERT_EQ(1u, refused().count(file)) << "refused: " << narrow(e.message());
                EXPECT_EQ(refused().at(file).message, narrow(e.message())) << refused().at(file).why;
                // What earlier containers of the file gave is dropped too, and the check for
                // completeness below is left out for such a file.
                all.clear();
                break;
            }
            EXPECT_FALSE(csr->streamingMode());
            Walk const walk = walkAll(*csr);
            for (auto const& k : walk.perKey)
            {
                all[k.first].elements += k.second.elements;
                // If two containers share a key, the later one's bytes go behind the earlier
                // one's. The container order therefore affects the MD5.
                all[k.first].bytes.insert(all[k.first].bytes.end(), k.second.bytes.begin(), k.second.bytes.end());
            }
            // An empty container has no first key to look up below, so the loop must go on here.
            // The manifest may then list no essence for the file.
            if (walk.keys.empty())
            {
                EXPECT_EQ(0u, entry["essence"].size());
                continue;
            }
            // Every edit unit opens with the first key of the body.
            EXPECT_EQ(walk.perKey.at(walk.keys.front()).elements, walk.editUnits);
            // Asked twice, since the end has to be lasting: a reader that is through must go on
            // answering null.
            EXPECT_EQ(nullptr, csr->nextKLV(0).get());
            EXPECT_EQ(nullptr, csr->nextKLV(0).get());
        }
        // The manifest lists the essence elements; system items and other
        // keys of the body are not in it.
        MiniJson::Value const& essence = entry["essence"];
        // Keys missing from the manifest are passed over in the loop, so nothing there notices a
        // listed element that was never read. Comparing this count with the size of the manifest's
        // list does.
        std::size_t matched = 0;
        for (auto const& k : all)
        {
            SCOPED_TRACE(k.first);
            if (!essence.has(k.first))
                continue;
            ++matched;
            MiniJson::Value const& expected = essence[k.first];
            EXPECT_EQ(expected["elements"].asUInt(), k.second.elements);
            EXPECT_EQ(expected["bytes"].asUInt(), k.second.bytes.size());
            EXPECT_EQ(expected["md5"].asString(), EssenceManifest::md5(k.second.bytes));
        }
        if (refused().count(file) == 0)
        {
            EXPECT_EQ(essence.size(), matched);
        }
    }
}

std::string corpusFile(char const* name)
{
    return std::string(KAVREL_CORPUS_DIR) + "/" + name;
}

TEST_F(ContentStorageCorpus, SeekGoesToTheEditUnitAndCountsFromIt)
{
    for (char const* name : {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "ffmpeg_op1a_2997_intra_pcm.mxf",
                             "asdcp_rgba_j2k_frame_vbe_24eu.mxf", "ffmpeg_d10_s331m_8ch_3eu.mxf"})
    {
        SCOPED_TRACE(name);
        Opened<MXFIO::Reader> f(corpusFile(name));
        MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
        Walk const walk = walkAll(csr);
        // Entry n becomes the offset at which edit unit n opens, found by collecting each packet
        // that carries the first key. This works because that key occurs once in every edit unit.
        std::vector<unsigned long long> opening;
        for (std::size_t i = 0; i < walk.keys.size(); ++i)
            if (walk.keys[i] == walk.keys.front())
                opening.push_back(walk.keyOffsets[i]);
        // The offsets are used as an index by edit unit below, so their number has to agree with
        // the reader's counter first.
        ASSERT_EQ(opening.size(), walk.editUnits);
        long long const last = static_cast<long long>(opening.size()) - 1;
        // The order makes the reader go back from the end, then forward to the middle and on to
        // the last unit again. With 25 edit units that is 24, 0, 12, 24.
        for (long long n : {last, 0LL, last / 2, last})
        {
            SCOPED_TRACE(n);
            ASSERT_TRUE(csr.seek(n));
            // After a seek the counter equals the target, because nothing of that unit has been
            // read yet. Reading its opening element below raises it to n + 1.
            EXPECT_EQ(static_cast<unsigned long long>(n), csr.editUnit());
            std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0);
            // Fill items may stand before the opening element. They are handed back and must not
            // move the counter, which the check for n + 1 would show.
            while (packet && KLV::isFillItem(packet->key()))
            {
                csr.discardKLVPacket(std::move(packet));
                packet = csr.nextKLV(0);
            }
            ASSERT_NE(nullptr, packet.get());
            EXPECT_EQ(opening[static_cast<std::size_t>(n)], packet->keyAbsoluteOffset());
            EXPECT_EQ(static_cast<unsigned long long>(n) + 1, csr.editUnit());
        }
        ASSERT_TRUE(csr.seek(0));
        // These are the two nearest positions outside the valid range of 0 to last.
        EXPECT_FALSE(csr.seek(-1));
        EXPECT_FALSE(csr.seek(last + 1));
        // A seek refused before any offset is looked up leaves the reader
        // where it was.
        std::unique_ptr<KLV::Packet> after = csr.nextKLV(0);
        ASSERT_NE(nullptr, after.get());
        EXPECT_EQ(opening[0], after->keyAbsoluteOffset());
    }
}

TEST_F(ContentStorageCorpus, FineSeekToALaterElementHasOpenedTheEditUnit)
{
    Opened<MXFIO::Reader> f(corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf"));
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
    // The track numbers of the first and the last element of an edit unit.
    std::vector<unsigned int> numbers;
    // Gathers the elements of the first edit unit. The counter becomes 1 with its opening element
    // and 2 when the next unit opens, which ends the loop before that element is added.
    while (std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0))
    {
        if (csr.editUnit() > 1)
            break;
        if (!KLV::isFillItem(packet->key()))
            numbers.push_back(MXFIO::key2TrackNumber(packet->key()));
        csr.discardKLVPacket(std::move(packet));
    }
    // With fewer than two elements, the first and the last would be the same and the two seeks
    // below could not differ.
    ASSERT_LE(2u, numbers.size());
    ASSERT_TRUE(csr.fineSeek(7, numbers.back()));
    // The seek passes over the opening element of unit 7, so that unit already counts as begun and
    // the counter stands at 8. Reading the last element does not raise it again.
    EXPECT_EQ(8u, csr.editUnit());
    std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0);
    ASSERT_NE(nullptr, packet.get());
    EXPECT_EQ(numbers.back(), MXFIO::key2TrackNumber(packet->key()));
    EXPECT_EQ(8u, csr.editUnit());
    ASSERT_TRUE(csr.fineSeek(7, numbers.front()));
    // A seek to the first element stops before anything is opened, so the counter is 7 and the
    // next element is number 0 of the unit.
    EXPECT_EQ(7u, csr.editUnit());
    EXPECT_EQ(0u, csr.nextElementIndex());
}

TEST_F(ContentStorageCorpus, ClipWrappedContainerIsOneEditUnit)
{
    Opened<MXFIO::Reader> f(corpusFile("asdcp_pcm_clip_cbe_48000eu.mxf"));
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
    // 48000 edit units at 48000/1: one second, counted as one edit unit.
    EXPECT_EQ(Templates::Rational<int>(1, 1), csr.editRate());
    EXPECT_EQ(Templates::Rational<long long>(1, 1), csr.duration());
    EXPECT_TRUE(csr.seek(0));
    EXPECT_EQ(0u, csr.editUnit());
    // The container counts as a single edit unit, so 0 is the one valid target, although the clip
    // holds 48000 units of the track.
    EXPECT_FALSE(csr.seek(1));
    std::unique_ptr<KLV::Packet> clip = csr.nextKLV(0);
    while (clip && KLV::isFillItem(clip->key()))
        clip = csr.nextKLV(0);
    ASSERT_NE(nullptr, clip.get());
    // 288000 bytes over 48000 edit units make 6 bytes for each.
    EXPECT_EQ(288000u, clip->length());
    EXPECT_EQ(1u, csr.editUnit());
}

TEST_F(ContentStorageCorpus, ClipOfUnknownDurationKeepsItsEditRate)
{
    Opened<MXFIO::Reader> f(corpusFile("asdcp_pcm_clip_cbe_48000eu.mxf"));
    S::GenericPackage* package = f.container().linkedPackage();
    ASSERT_NE(nullptr, package);
    // Takes the duration from every sequence in memory, before the reader is built and reads it.
    // Tracks without a sequence are passed over.
    for (unsigned int t = 0; t < package->tracksCount(); ++t)
        if (package->track(t) != nullptr && package->track(t)->sequence() != nullptr)
            package->track(t)->sequence()->duration(nullptr);
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
    // An unknown duration is reported as -1/1, and unlike in the test above it is not replaced by
    // a single edit unit. The start must still be reachable.
    EXPECT_EQ(Templates::Rational<long long>(-1, 1), csr.duration());
    EXPECT_GT(csr.editRate().num, 0);
    EXPECT_TRUE(csr.seek(0));
}

TEST_F(ContentStorageCorpus, TwoReadersOverOneSourceKeepTheirPlaces)
{
    Opened<MXFIO::Reader> f(corpusFile("asdcp_rgba_j2k_frame_vbe_24eu.mxf"));
    MXFIO::ContentStorageReader a(f.reader, f.container(), true, false, ProfilePtr());
    // A walk by one reader on its own gives the reference. It leaves that reader at the end, hence
    // the seek back to 0.
    Walk const alone = walkAll(a);
    ASSERT_TRUE(a.seek(0));
    MXFIO::ContentStorageReader b(f.reader, f.container(), true, false, ProfilePtr());
    std::vector<unsigned long long> fromA, fromB;
    for (;;)
    {
        // Both packets are open at the same time, and the second reader moves the shared source
        // before the first packet is handed back. Neither reader may rely on the source still
        // being where it left it.
        std::unique_ptr<KLV::Packet> pa = a.nextKLV(0);
        std::unique_ptr<KLV::Packet> pb = b.nextKLV(0);
        // Both must run out in the same round. If one ended early, its partner would still hold a
        // packet and one of the checks would fail.
        if (!pa || !pb)
        {
            EXPECT_EQ(nullptr, pa.get());
            EXPECT_EQ(nullptr, pb.get());
            break;
        }
        if (!KLV::isFillItem(pa->key()))
            fromA.push_back(pa->keyAbsoluteOffset());
        if (!KLV::isFillItem(pb->key()))
            fromB.push_back(pb->keyAbsoluteOffset());
        // The offsets are taken before this point because the moves leave both pointers empty.
        a.discardKLVPacket(std::move(pa));
        b.discardKLVPacket(std::move(pb));
    }
    EXPECT_EQ(alone.keyOffsets, fromA);
    EXPECT_EQ(alone.keyOffsets, fromB);
}

TEST_F(ContentStorageCorpus, AFillItemOpeningTheBodyIsNoEditUnit)
{
    std::string const path = corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf");
    Opened<MXFIO::Reader> plain(path);
    MXFIO::ContentStorageReader original(plain.reader, plain.container(), true, false, ProfilePtr());
    Walk const before = walkAll(original);
    ASSERT_EQ(25u, before.editUnits);

    // The first system item of the body becomes a fill item of the same
    // size: the body now starts with a fill item, then the first picture.
    static unsigned char const fillKey[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                              0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
    // The offset is absolute in the file, so it serves directly as an index into the bytes.
    unsigned long long const systemItem = before.keyOffsets.front();
    Opened<MXFIO::Reader> f(path, [&](CorpusWalk::Bytes& bytes) {
        // Overwrites the 16 key bytes and nothing else. The length that follows stays valid, so
        // the packet keeps its size and all later offsets still hold.
        std::copy(fillKey, fillKey + 16, bytes.begin() + static_cast<long>(systemItem));
    });
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
    Walk const after = walkAll(csr);
    // Edit units open with the element after the fill item now, which
    // every edit unit holds, and the fill item is never counted.
    EXPECT_EQ(25u, after.editUnits);
    // The second packet of the first walk is now the first one that is not fill, and the walk is
    // one packet shorter.
    EXPECT_EQ(before.keyOffsets[1], after.keyOffsets.front());
    EXPECT_EQ(before.keyOffsets.size() - 1, after.keyOffsets.size());
    ASSERT_TRUE(csr.seek(0));
    std::unique_ptr<KLV::Packet> first = csr.nextKLV(0);
    ASSERT_NE(nullptr, first.get());
    EXPECT_TRUE(KLV::isFillItem(first->key()));
    // The seek goes to the very start of the body, in front of the fill item. Reading that item
    // leaves the counter at 0.
    EXPECT_EQ(0u, csr.editUnit());
}

TEST_F(ContentStorageCorpus, WithoutIndexSeeksFollowTheAverageOfWhatWasRead)
{
    // No index and no walk of the partitions: the average edit unit comes
    // from the edit units read, each ending its opening element once.
    Opened<MXFIO::Reader> f(corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf"));
    Types::UInt32 const noIndex(0u);
    // Done before the reader is built, so that it finds no index stream for this container.
    f.container().indexSID(&noIndex);
    MXFIO::ContentStorageReader csr(f.reader, f.container(), false, false, ProfilePtr());
    unsigned long long bodyStart = 0;
    unsigned long long lastEnd = 0;
    while (std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0))
    {
        // Zero serves as "not yet set". No packet of the body can start there, because the header
        // partition comes first in the file.
        if (bodyStart == 0)
            bodyStart = packet->keyAbsoluteOffset();
        // Overwritten at each element that opens an edit unit, so after the loop it holds the end
        // of the last one, measured from the start of the body and including key and length.
        if (dotted(packet->key()) == "06.0e.2b.34.02.05.01.01.0d.01.03.01.04.01.01.00")
            lastEnd = packet->keyAbsoluteOffset() + packet->klvLength() - bodyStart;
        csr.discardKLVPacket(std::move(packet));
    }
    ASSERT_EQ(25u, csr.editUnit());
    ASSERT_TRUE(csr.seek(24));
    // The seeker rounds the estimate down to a whole byte.
    unsigned long long const expected = bodyStart + lastEnd * 24 / 25;
    // Compares the position of the source and reads no packet, since an estimate need not fall on
    // the start of a key.
    EXPECT_EQ(expected, f.source.absoluteOffset());
}

// Takes over each packet it is given and notes whether the value was still entirely unread. The
// note has to be made before discard, which uses up what remains.
struct Keeper : MXFIO::SystemItemKLVPacketListener
{
    void handleKLVPacket(std::unique_ptr<KLV::Packet> packet) override
    {
        unread.push_back(packet->value().remaining() == packet->length());
        packet->value().discard();
    }
    std::vector<bool> unread;
};

TEST_F(ContentStorageCorpus, SystemItemsGoToTheListener)
{
    Opened<MXFIO::Reader> f(corpusFile("ffmpeg_d10_s331m_8ch_3eu.mxf"));
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
    Keeper keeper;
    csr.registerKLVPacketListener(&keeper);
    // The refused call leaves the first registration in place, and the counts below depend on that
    // listener.
    EXPECT_EQ("impl_ -> systemItemListener_ == 0: Only one SystemItemKLVPacketListener can be registered.",
              messageOf<Exceptions::InvalidState>([&] { csr.registerKLVPacketListener(&keeper); }));
    unsigned long long items = 0;
    while (std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0))
    {
        // The top byte of the track number tells system items apart here: 0x04010100 shifted right
        // by 24 gives 0x04.
        if ((MXFIO::key2TrackNumber(packet->key()) >> 24) == 0x04)
            ++items;
        csr.discardKLVPacket(std::move(packet));
    }
    // Without this the comparison below would also hold if the file had no system items at all.
    EXPECT_GT(items, 0u);
    // The listener receives system items in addition to the caller, who still gets every one of
    // them from nextKLV. Discarding the listener's packet must not disturb the caller's.
    EXPECT_EQ(items, keeper.unread.size());
    for (bool unread : keeper.unread)
        EXPECT_TRUE(unread);
    csr.unregisterKLVPacketListener();
    Keeper other;
    // Registering a different listener without an error shows that unregistering has freed the
    // single place.
    csr.registerKLVPacketListener(&other);
    csr.unregisterKLVPacketListener();
    // Without listener a system item's value is skipped.
    ASSERT_TRUE(csr.seek(0));
    Walk const walk = walkAll(csr);
    EXPECT_EQ(3u, walk.editUnits);
}

TEST_F(ContentStorageCorpus, LogsItsCreation)
{
    std::vector<std::string> lines;
    std::string loggerName;
    // The sink refers to two local variables, so the previous one has to be put back before the
    // test returns. Every line logged in between is collected, whichever object it comes from.
    Platform::LogSink previous = Platform::setLogSink([&](std::string const& name, int level, std::wstring const& text) {
        loggerName = name;
        lines.push_back(std::to_string(level) + " " + std::string(text.begin(), text.end()));
    });
    {
        Opened<MXFIO::Reader> f(corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf"));
        MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
        EXPECT_FALSE(csr.streamingMode());
    }
    {
        // The other reader class over the same file must lead to the same two lines, which is why
        // the expected list repeats itself.
        Opened<MXFIO::Reader2> f(corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf"));
        MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
        EXPECT_FALSE(csr.streamingMode());
    }
    Platform::setLogSink(previous);
    std::vector<std::string> const expected = {"20 Metadata Info duration: 25:1", "20 Created.",
                                               "20 Metadata Info duration: 25:1", "20 Created."};
    EXPECT_EQ(expected, lines);
    // Position 0 means the name begins with this text; what follows it is left open. The name
    // checked is that of the last line logged.
    EXPECT_EQ(0u, loggerName.find("kavrel.contentstoragereader_"));
}

TEST_F(ContentStorageCorpus, ErrorsNameWhatIsMissing)
{
    Opened<MXFIO::Reader> f(corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf"));
    {
        // This reader lives in a block of its own, so it is gone before the container's BodySID is
        // changed below.
        MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
        // The texts join the failed condition and the message, and they are compared whole,
        // spelling included. A change to either in the library has to be repeated here.
        EXPECT_EQ("it != impl_ -> metadataInfo_.trackNumber2TrackID.end (): TrackNumber has no trackID correnpondent.",
                  messageOf<Exceptions::NotFound>([&] { csr.trackNumber2TrackID(0x12345678); }));
        EXPECT_EQ("track != 0: Track not found.",
                  messageOf<Exceptions::NotFound>([&] { csr.elementReader(999, 0, 1, Templates::Rational<int>(25)); }));
        std::vector<unsigned int> const elements = csr.elements();
        ASSERT_FALSE(elements.empty());
    }
    // A required BodySID cannot be removed; 0 names no body either.
    Types::UInt32 const none(0u);
    // The container still exists but now names no body, so the constructor itself is expected to
    // throw.
    f.container().bodySID(&none);
    EXPECT_EQ("bodySID != 0: missing bodySID from essenceContainerdata.",
              messageOf<Exceptions::InvalidID>(
                  [&] { MXFIO::ContentStorageReader(f.reader, f.container(), true, false, ProfilePtr()); }));
}

/// Counts the requests and answers null: the library's own reader is built.
struct Declining : MXFIO::CustomElementReaderFactory
{
    std::unique_ptr<MXFIO::ElementReader> createElementReader(unsigned int, Templates::Rational<int> const&,
                                                              Templates::Rational<int> const&,
                                                              Templates::Rational<int> const&, long long, long long,
                                                              S::FileDescriptor*, MXFIO::ContentStorageReader&,
                                                              long long) override
    {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

// Answers UNKNOWN to every query and leaves the output arguments untouched, so the factory is the
// one thing this profile contributes. The factory is a member, which keeps the returned pointer
// valid as long as the profile lives.
struct ProfileWith : MXFIO::ContentStorageProfile
{
    KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    MXFIO::CustomElementReaderFactory* customElementReaderFactory() override { return &factory; }
    Declining factory;
};

TEST_F(ContentStorageCorpus, ElementReadersOfEveryEssenceTrack)
{
    Opened<MXFIO::Reader> f(corpusFile("ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf"));
    // The shared pointer owns the profile. The plain pointer is kept beside it to read the
    // factory's counter at the end.
    ProfileWith* first = new ProfileWith;
    ProfilePtr profile(first);
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, profile);
    // A later profile goes to the seeker only: the first one's factory is asked.
    ProfileWith* second = new ProfileWith;
    ProfilePtr const secondProfile(second);
    csr.setContentStorageProfile(secondProfile);
    S::GenericPackage* package = f.container().linkedPackage();
    ASSERT_NE(nullptr, package);
    int built = 0;
    for (unsigned int t = 0; t < package->tracksCount(); ++t)
    {
        S::Track* track = package->track(t);
        if (track == nullptr || track->trackID() == nullptr || track->trackNumber() == nullptr)
            continue;
        unsigned int const id = track->trackID()->value();
        SCOPED_TRACE(id);
        // A track number of 0 belongs to a track without essence elements in the container, so the
        // request is refused and no reader is built.
        if (track->trackNumber()->value() == 0)
        {
            EXPECT_EQ("seeker_ -> trackNumberExists (trackNumberValue): Track Number not found in this content Storage.",
                      messageOf<Exceptions::NotFound>([&] { csr.elementReader(id, 0, 25, Templates::Rational<int>(25)); }));
            continue;
        }
        // Asks for 25 edit units from 0 at 25 per second, which is the whole length of this file.
        std::unique_ptr<MXFIO::ElementReader> reader = csr.elementReader(id, 0, 25, Templates::Rational<int>(25));
        ASSERT_NE(nullptr, reader.get());
        EXPECT_NE(nullptr, dynamic_cast<MXFIO::ElementEssenceReader*>(reader.get()));
        EXPECT_EQ(track->trackNumber()->value(), reader->trackNumber());
        EXPECT_EQ(id, csr.trackNumber2TrackID(track->trackNumber()->value()));
        // One unit too many: 26 - 25 is 1, and the difference has to stay below 1.
        EXPECT_EQ("(sourcePackageDuration - trackDurationRational) < 1: duration with bad value.",
                  messageOf<Exceptions::InvalidElement>([&] { csr.elementReader(id, 0, 26, Templates::Rational<int>(25)); }));
        ++built;
    }
    EXPECT_EQ(2, built);
    // Equal to the number of readers built, so neither the requests for track number 0 nor those
    // with 26 units reached the factory.
    EXPECT_EQ(2, first->factory.asked);
    EXPECT_EQ(0, second->factory.asked);
}

TEST_F(ContentStorageCorpus, ClipWrappedTrackWithIndexGetsTheEmulatedReader)
{
    Opened<MXFIO::Reader> f(corpusFile("asdcp_pcm_clip_cbe_48000eu.mxf"));
    MXFIO::ContentStorageReader csr(f.reader, f.container(), true, false, ProfilePtr());
    S::GenericPackage* package = f.container().linkedPackage();
    ASSERT_NE(nullptr, package);
    int built = 0;
    for (unsigned int t = 0; t < package->tracksCount(); ++t)
    {
        S::Track* track = package->track(t);
        if (track == nullptr || track->trackID() == nullptr || track->trackNumber() == nullptr ||
            track->trackNumber()->value() == 0)
            continue;
        // The request is in edit units of the track, 48000 at 48000 per second, although the
        // container reader itself counts the clip as one edit unit.
        std::unique_ptr<MXFIO::ElementReader> reader =
            csr.elementReader(track->trackID()->value(), 0, 48000, Templates::Rational<int>(48000));
        // The emulated reader presents the single clip as separate edit units. The cast checks the
        // class that was really built, since the call returns the base type.
        EXPECT_NE(nullptr, dynamic_cast<MXFIO::ElementEssenceReaderClipWrapEmulated*>(reader.get()));
        ++built;
    }
    // Shows that the loop met a track with essence; had it skipped them all, the check of the type
    // would never have run.
    EXPECT_EQ(1, built);
}

} // namespace
