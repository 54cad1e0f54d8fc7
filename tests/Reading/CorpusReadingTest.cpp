// Every file of the interoperability corpus opened as a client opens it: the
// header partition (also behind a run-in), the footer, the RIP, every
// partition walked both ways with every pack field compared with the
// manifest, the header metadata loaded with the standard dictionary,
// the index segments and the body KLVs of every partition, and the whole
// file pushed through the sequential parser. Truncated copies of each file
// read partly or fail with the library's own exceptions.

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Reading/SequentialReader.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CorpusWalk.h"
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
using MXFIO::Partition;

namespace
{

// Maps the dotted text of a key to a count. Two of these are compared as whole maps, so a missing
// key, an extra key and a wrong count all fail.
typedef std::map<std::string, unsigned long long> PerKey;

std::string dotted(KLV::Key const& key)
{
    return CorpusWalk::dotted(key.rawBuffer());
}

// Sets the dictionary knows and dark sets go into the same counts, so the totals do not depend on
// which of the two groups a set landed in.
PerKey setsPerKey(Metadata::PartitionMetadata const& metadata)
{
    PerKey perKey;
    for (Metadata::PartitionMetadata::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
        ++perKey[dotted(it->first)];
    for (Metadata::PartitionMetadata::dark_const_iterator it = metadata.darkBegin(); it != metadata.darkEnd(); ++it)
        ++perKey[dotted((*it)->key())];
    return perKey;
}

// Copies each member as it stands. A manifest member with count 0 would make the comparison fail,
// because setsPerKey creates a key only when it counts a set.
PerKey manifestPerKey(MiniJson::Value const& headerSets)
{
    PerKey perKey;
    for (std::pair<std::string, MiniJson::Value> const& member : headerSets.members())
        perKey[member.first] = member.second.asUInt();
    return perKey;
}

// Any kind other than header or body is reported as "footer".
char const* kindName(Packs::PartitionPack::PartitionKind kind)
{
    return kind == Packs::PartitionPack::HEADER_PARTITION ? "header"
         : kind == Packs::PartitionPack::BODY_PARTITION   ? "body"
                                                          : "footer";
}

// Manifest offsets are relative to the start of the header partition, so the run-in is added only
// where the absolute offset is compared. The offsets stored inside the pack (this, previous,
// footer) do not include the run-in and are compared as they are.
void checkPack(Partition const& partition, MiniJson::Value const& expected, unsigned long long runIn)
{
    Packs::PartitionPack const& pack = partition.partitionPack();
    SCOPED_TRACE("partition at " + std::to_string(partition.partitionAbsoluteOffset()));
    EXPECT_EQ(expected["offset"].asUInt() + runIn, partition.partitionAbsoluteOffset());
    EXPECT_EQ(expected["kind"].asString(), kindName(pack.partitionKind()));
    // The status is taken from the byte at index 14 of the pack's own key, not from a field of its
    // value.
    EXPECT_EQ(expected["status"].asUInt(), pack.key()[14]);
    EXPECT_EQ(expected["major"].asUInt(), pack.majorVersion());
    EXPECT_EQ(expected["minor"].asUInt(), pack.minorVersion());
    EXPECT_EQ(expected["kag"].asUInt(), pack.kagSize());
    EXPECT_EQ(expected["this"].asUInt(), pack.thisPartition());
    EXPECT_EQ(expected["previous"].asUInt(), pack.previousPartition());
    EXPECT_EQ(expected["footer"].asUInt(), pack.footerPartition());
    EXPECT_EQ(expected["headerByteCount"].asUInt(), pack.headerByteCount());
    EXPECT_EQ(expected["indexByteCount"].asUInt(), pack.indexByteCount());
    EXPECT_EQ(expected["indexSID"].asUInt(), pack.indexSID());
    EXPECT_EQ(expected["bodyOffset"].asUInt(), pack.bodyOffset());
    EXPECT_EQ(expected["bodySID"].asUInt(), pack.bodySID());
    EXPECT_EQ(expected["op"].asString(), CorpusWalk::dotted(pack.operationalPattern().rawBuffer()));
    Types::Batch const& containers = pack.essenceContainers();
    // Only the number of container labels is compared, not the labels themselves.
    ASSERT_EQ(expected["essenceContainers"].size(), containers.size());
}

/// What a reading of the file with the random-access reader finds.
struct Reading
{
    // Partitions in the order nextPartition yields them. The pointers are borrowed: nothing here
    // deletes them, and they are used only while the reader lives. Later checks compare the
    // pointers themselves, so the reader has to return the same object each time it reaches the
    // same partition.
    std::vector<Partition*> forward;
    std::vector<Partition*> backward;
    PerKey headerSets;
    std::vector<unsigned int> primerEntries;
    std::vector<unsigned long long> segmentOffsets;
    std::map<std::string, std::pair<unsigned long long, unsigned long long>> essence; // elements, bytes
    std::map<std::string, unsigned long long> firstEssence;
};

/// Reads the whole file through reader, comparing with the manifest entry.
void readAndCheck(MXFIO::Reader2& reader, MiniJson::Value const& entry, unsigned long long runIn)
{
    MiniJson::Value const& partitions = entry["partitions"];
    Partition* header = reader.headerPartition();
    // A fatal assertion returns from this function only. The remaining checks for this file are
    // skipped, and forEachFile goes on with the next one.
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(runIn, header->partitionAbsoluteOffset());
    // Without a run-in the reader must report none at all, rather than one of length 0.
    if (runIn == 0)
    {
        EXPECT_EQ(nullptr, reader.runIn());
    }
    else
    {
        ASSERT_NE(nullptr, reader.runIn());
        EXPECT_EQ(runIn, reader.runIn()->totalLength());
    }

    // The footer first, as a client finds it.
    Partition* footer = reader.footerPartition();
    MiniJson::Value const& lastExpected = partitions[partitions.size() - 1];
    ASSERT_EQ("footer", lastExpected["kind"].asString());
    ASSERT_NE(nullptr, footer);
    EXPECT_EQ(lastExpected["offset"].asUInt() + runIn, footer->partitionAbsoluteOffset());

    Reading reading;
    for (Partition* p = header; p != nullptr; p = reader.nextPartition(p))
        reading.forward.push_back(p);
    ASSERT_EQ(partitions.size(), reading.forward.size());
    for (std::size_t i = 0; i < partitions.size(); ++i)
        checkPack(*reading.forward[i], partitions[i], runIn);
    // Pointer equality: the forward walk must end at the very object that footerPartition returned
    // before the walk began.
    EXPECT_EQ(footer, reading.forward.back());

    for (Partition* p = reader.lastPartition(); p != nullptr; p = reader.previousPartition(p))
        reading.backward.push_back(p);
    // The backward walk has to visit the same objects in exactly the reverse order, with none
    // skipped or repeated.
    EXPECT_EQ(std::vector<Partition*>(reading.forward.rbegin(), reading.forward.rend()), reading.backward);

    // The RIP from the file, and the same one rebuilt from the chain.
    MiniJson::Value const& rip = entry["rip"];
    // loadRIP has to succeed exactly when the manifest lists a RIP. The rebuild on the next line
    // has to succeed either way, so the entry checks below also run for files without one.
    EXPECT_EQ(rip.size() != 0, reader.loadRIP());
    EXPECT_TRUE(reader.loadRipFromFooter());
    ASSERT_NE(nullptr, reader.rip().get());
    // The entries come as (offset, body SID) pairs in offset order, which lets index i line up
    // with partition i of the manifest.
    std::vector<std::pair<unsigned long long, unsigned int>> entries(reader.rip()->offsetIndexedBegin(),
                                                                     reader.rip()->offsetIndexedEnd());
    ASSERT_EQ(partitions.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(partitions[i]["this"].asUInt(), entries[i].first);
        EXPECT_EQ(partitions[i]["bodySID"].asUInt(), entries[i].second);
        if (rip.size() != 0)
        {
            // The manifest stores a RIP row as [body SID, offset], the reverse of the pairs in
            // entries, hence the crossed indexes.
            EXPECT_EQ(rip[i][0].asUInt(), entries[i].second);
            EXPECT_EQ(rip[i][1].asUInt(), entries[i].first);
        }
    }
    EXPECT_EQ(footer, reader.lastPartitionFromRIP());

    // Header metadata of every partition that has some; the header's sets
    // as the manifest counts them.
    std::vector<unsigned long long> primers;
    for (Partition* p : reading.forward)
    {
        Templates::SharedPtr<Metadata::PartitionMetadata> metadata = p->metadata();
        // A header byte count of 0 must give a null metadata pointer, and any other count a
        // non-null one.
        if (p->partitionPack().headerByteCount() == 0)
        {
            EXPECT_EQ(nullptr, metadata.get());
            continue;
        }
        ASSERT_NE(nullptr, metadata.get());
        // Partitions without metadata were skipped above, so this list has one primer count for
        // each partition that carries metadata, in file order. The manifest's primerEntries must
        // follow the same rule.
        primers.push_back(metadata->partitionDictionary().primer().count());
        if (p == header)
        {
            EXPECT_EQ(manifestPerKey(entry["headerSets"]), setsPerKey(*metadata));
        }
    }
    std::vector<unsigned long long> expectedPrimers;
    for (std::size_t i = 0; i < entry["primerEntries"].size(); ++i)
        expectedPrimers.push_back(entry["primerEntries"][i].asUInt());
    EXPECT_EQ(expectedPrimers, primers);
    Partition* final = reader.firstPartitionWithFinalMetadata();
    ASSERT_NE(nullptr, final);
    EXPECT_NE(nullptr, final->metadata().get());
    EXPECT_NE(nullptr, reader.backwardFirstPartitionWithFinalMetadata());

    // Index segments, in file order, through every partition's index walk.
    MiniJson::Value const& segments = entry["indexSegments"];
    // Runs on across partitions because the manifest keeps all segments in one flat list. The
    // bound check before each use stops a surplus segment from indexing past the list, and the
    // comparison after the loops catches missing ones.
    std::size_t s = 0;
    for (Partition* p : reading.forward)
    {
        p->rewind();
        for (;;)
        {
            std::unique_ptr<KLV::Packet> packet = p->nextIndexTableSegmentsKLV();
            if (!packet)
                break;
            ASSERT_LT(s, segments.size());
            MiniJson::Value const& expected = segments[s++];
            EXPECT_EQ(expected["offset"].asUInt() + runIn, packet->keyAbsoluteOffset());
            IndexTables::IndexTableSegment const segment(*packet, nullptr);
            EXPECT_EQ(expected["startPosition"].asInt(), segment.indexStartPosition().value());
            EXPECT_EQ(expected["duration"].asInt(), segment.indexDuration().value());
            EXPECT_EQ(expected["bodySID"].asUInt(), segment.bodySID().value());
            // The manifest may omit the entry counts, and an omitted count means the segment must
            // have 0 entries.
            EXPECT_EQ(expected.has("indexEntries") ? expected["indexEntries"].asUInt() : 0, segment.indexEntryCount());
            EXPECT_EQ(expected.has("deltaEntries") ? expected["deltaEntries"].asUInt() : 0, segment.deltaEntryCount());
        }
    }
    EXPECT_EQ(segments.size(), s);

    // Body KLVs of every partition, values skipped; the elements per key.
    MiniJson::Value const& essence = entry["essence"];
    std::map<std::string, std::vector<unsigned long long>> found; // elements, bytes, first offset
    for (Partition* p : reading.forward)
    {
        // The index walk above has already moved through this partition, so the body walk has to
        // start again from its beginning.
        p->rewind();
        // The limit ends the test even if the reader kept returning packets without advancing.
        for (unsigned int n = 0; n < 100000; ++n)
        {
            std::unique_ptr<KLV::Packet> packet = p->nextBodyKLV(0);
            if (!packet)
                break;
            std::string const key = dotted(packet->key());
            // Packets whose key is not listed as essence in the manifest are passed over, so they
            // do not appear in the final comparison.
            if (!essence.has(key))
                continue;
            std::vector<unsigned long long>& f = found[key];
            // The first packet of a key fixes its offset, with the run-in taken off; later ones
            // add only to the count and the bytes. With a run-in of 1000, packets of length 100
            // and 50 whose first key is at 5096 give {2, 150, 4096}.
            if (f.empty())
                f = {0, 0, packet->keyAbsoluteOffset() - runIn};
            ++f[0];
            f[1] += packet->length();
        }
        // In a partition that carries essence, the walk must have stopped because the partition
        // ended. This also exposes a walk cut short by the loop limit.
        if (p->partitionPack().bodySID() != 0)
        {
            EXPECT_TRUE(p->partitionEnded());
        }
    }
    std::map<std::string, std::vector<unsigned long long>> expectedEssence;
    for (std::pair<std::string, MiniJson::Value> const& member : essence.members())
        expectedEssence[member.first] = {member.second["elements"].asUInt(), member.second["bytes"].asUInt(),
                                         member.second["firstOffset"].asUInt()};
    // Comparing whole maps means that every essence key in the manifest must have turned up at
    // least once in the walk.
    EXPECT_EQ(expectedEssence, found);
}

/// Counts what the push parser hands out.
class Counting : public MXFIO::SequentialReader
{
public:
    using MXFIO::SequentialReader::SequentialReader;
    // The metadata pointer is null for a partition without header metadata, so it is tested before
    // use. Both objects are owned by the parameters and are gone after the call, which is why the
    // counts are taken here.
    void handlePartition(std::unique_ptr<Packs::PartitionPack> pack,
                         std::unique_ptr<Metadata::PartitionMetadata> metadata) override
    {
        ++partitions;
        if (metadata)
        {
            metadataKLVs += metadata->size() + std::distance(metadata->darkBegin(), metadata->darkEnd());
            // Later partitions may carry metadata of their own. Only the header partition's counts
            // are kept, as those are what the manifest's headerSets describe.
            if (pack->partitionKind() == Packs::PartitionPack::HEADER_PARTITION)
                headerSets = setsPerKey(*metadata);
        }
    }
    // This handler and the ones below take ownership of their object and let it go at once, so a
    // long file does not build up packets in memory.
    void handleIndexTableSegment(std::unique_ptr<IndexTables::IndexTableSegment>) override { ++segments; }
    void handleEssence(std::unique_ptr<KLV::Packet>) override { ++essence; }
    void handleRIP(std::unique_ptr<Packs::RandomIndexPack>) override { ++rips; }
    void handleFillItem(std::unique_ptr<KLV::Packet>) override { ++fills; }
    void handleUnknown(std::unique_ptr<KLV::Packet>) override { ++unknown; }
    bool preserveUnknowMetadataKLV(KLV::Key const&) override
    {
        ++metadataOthers;
        return false;
    }

    // The six counters on this line must together equal the number of successful next calls: each
    // item goes to exactly one handler.
    unsigned long long partitions = 0, segments = 0, essence = 0, rips = 0, fills = 0, unknown = 0;
    unsigned long long metadataKLVs = 0, metadataOthers = 0;
    PerKey headerSets;
};

/// The KLVs of the file that the push parser reads as part of a
/// partition's header metadata (the fill after the pack, the primer and
/// everything up to HeaderByteCount), counted with a plain KLV walk.
unsigned long long metadataKLVs(std::string const& path)
{
    unsigned long long inside = 0;
    // Starts at 0, so no KLV counts as inside until a pack with header metadata has been seen.
    unsigned long long metadataEnd = 0;
    bool afterPack = false;
    unsigned long long headerBytes = 0;
    CorpusWalk::walk(path, CorpusWalk::MAXIMUM_RUN_IN, [&](CorpusWalk::Step& step) {
        KLV::Packet& packet = step.packet;
        unsigned long long const at = packet.keyAbsoluteOffset();
        // True from a pack that announces metadata until the first KLV after it that is not fill.
        // Fill found in between is counted but does not start the metadata range.
        if (afterPack)
        {
            afterPack = false;
            if (KLV::isFillItem(packet.key()))
            {
                ++inside;
                afterPack = true; // the primer comes next
                return;
            }
            // HeaderByteCount is measured from the primer, not from the pack or the fill after it.
            // With the primer at 512 and a byte count of 16384 the range ends at 16896. The primer
            // itself then passes the test below and is counted as well.
            metadataEnd = at + headerBytes;
        }
        if (at < metadataEnd)
        {
            ++inside;
            return;
        }
        // Reached only outside a metadata range, so the pack is not counted here: the push parser
        // hands it out as an item. A byte count of 0 leaves afterPack false, and the KLVs that
        // follow are not counted.
        if (Packs::isPartitionPack(packet.key()))
        {
            Packs::PartitionPack const pack(packet);
            headerBytes = pack.headerByteCount();
            afterPack = headerBytes != 0;
        }
    });
    return inside;
}

/// Calls check with every manifest entry and its file's path, in manifest
/// order, the file named in the trace.
void forEachFile(CorpusWalk::Corpus const& corpus,
                 std::function<void(MiniJson::Value const&, std::string const&)> const& check)
{
    // The trace object lives until the end of each pass, so a failure raised anywhere inside check
    // names its file. A fatal failure inside check does not end the loop.
    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        SCOPED_TRACE(entry["file"].asString());
        check(entry, corpus.path(entry));
    }
}

} // namespace

TEST(CorpusReading, EveryFileOpensWalksAndLoadsAsTheManifestSays)
{
    CorpusWalk::Corpus corpus;
    // A missing corpus skips the test instead of failing it, so the suite can run on machines that
    // do not have the files.
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    forEachFile(corpus, [&](MiniJson::Value const& entry, std::string const& path) {
        std::wstring const widePath(path.begin(), path.end());
        DataIO::File::FileDataSource source(widePath.c_str(), 64 * 1024);
        // The last argument allows for a run-in before the header partition. The source is
        // declared first and is therefore destroyed after the reader that uses it.
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), CorpusWalk::MAXIMUM_RUN_IN);
        readAndCheck(reader, entry, entry["runIn"].asUInt());
    });
}

TEST(CorpusReading, EveryFileBehindARunInOf1000Bytes)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    forEachFile(corpus, [&](MiniJson::Value const& entry, std::string const& path) {
        CorpusWalk::Bytes bytes(1000);
        // The values repeat with a period of 256, since 7 is odd, so the run-in holds varied bytes
        // instead of a constant fill.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7);
        CorpusWalk::Bytes const file = CorpusWalk::fileBytes(path);
        bytes.insert(bytes.end(), file.begin(), file.end());
        DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), CorpusWalk::MAXIMUM_RUN_IN);
        // The prepended bytes add to any run-in the file already has. Every absolute offset must
        // move by the sum, while the offsets stored in the packs stay unchanged.
        readAndCheck(reader, entry, 1000 + entry["runIn"].asUInt());

        // A new source over the same bytes starts at position 0, whereas the first one has been
        // moved about by the reader.
        DataIO::Memory::MemoryDataSource again(bytes.data(), bytes.size());
        Counting parser(again, Kavrel::MetaMetadata::standardDictionary());
        // One call is enough: the first item is the header partition, and its metadata arrives in
        // the same handlePartition call, which fills headerSets.
        EXPECT_TRUE(parser.next(1000));
        EXPECT_EQ(manifestPerKey(entry["headerSets"]), parser.headerSets);
    });
}

TEST(CorpusReading, ThePushParserHandsOutEveryItemOfEveryFile)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    forEachFile(corpus, [&](MiniJson::Value const& entry, std::string const& path) {
        std::wstring const widePath(path.begin(), path.end());
        DataIO::File::FileDataSource source(widePath.c_str(), 64 * 1024);
        Counting parser(source, Kavrel::MetaMetadata::standardDictionary());
        unsigned long long items = 0;
        // A run-in is allowed only before the first item. Later calls pass 0, so stray bytes
        // between items are not skipped as if they were one.
        while (items < 100000 && parser.next(items == 0 ? CorpusWalk::MAXIMUM_RUN_IN : 0))
            ++items;
        // Shows that the loop stopped because the file was used up, not at the item limit or at an
        // early false from next.
        EXPECT_TRUE(source.endOfStream());

        // Every KLV of the file is an item or lies in a header metadata.
        EXPECT_EQ(entry["klvCount"].asUInt(), items + metadataKLVs(path));
        EXPECT_EQ(entry["partitions"].size(), parser.partitions);
        EXPECT_EQ(entry["indexSegments"].size(), parser.segments);
        EXPECT_EQ(entry["rip"].size() != 0 ? 1u : 0u, parser.rips);
        EXPECT_EQ(items, parser.partitions + parser.segments + parser.essence + parser.rips + parser.fills +
                             parser.unknown);
        EXPECT_EQ(manifestPerKey(entry["headerSets"]), parser.headerSets);
        unsigned long long elements = 0;
        for (std::pair<std::string, MiniJson::Value> const& member : entry["essence"].members())
            elements += member.second["elements"].asUInt();
        // Essence elements and the system items beside them; private
        // essence is no generic-container element and goes to handleUnknown.
        EXPECT_GE(parser.essence + parser.unknown, elements);
    });
}

TEST(CorpusReading, TruncatedFilesReadPartlyOrFailWithTheLibrarysExceptions)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    forEachFile(corpus, [&](MiniJson::Value const& entry, std::string const& path) {
        CorpusWalk::Bytes const file = CorpusWalk::fileBytes(path);
        MiniJson::Value const& partitions = entry["partitions"];
        unsigned long long const size = file.size();
        unsigned long long const footer = partitions[partitions.size() - 1]["offset"].asUInt();
        unsigned long long const headerBytes = partitions[0]["headerByteCount"].asUInt();
        // Starts from the middle of the file, so a file without listed essence still gets a usable
        // cut, and essence that begins earlier lowers it.
        unsigned long long firstEssence = size / 2;
        for (std::pair<std::string, MiniJson::Value> const& member : entry["essence"].members())
            firstEssence = std::min(firstEssence, member.second["firstOffset"].asUInt());
        // Packs, metadata, essence, footer and RIP.
        std::vector<unsigned long long> const cuts = {
            50, 130, 124 + headerBytes / 2, 124 + headerBytes, firstEssence + 10, size / 2,
            partitions[1]["offset"].asUInt() + 60, footer + 50, size - 10, size - 1};
        for (unsigned long long cut : cuts)
        {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            // Skips cuts that would not truncate anything. The arithmetic is unsigned, so in a
            // file under 10 bytes size - 10 wraps to a huge value and is dropped here too.
            if (cut == 0 || cut >= size)
                continue;
            DataIO::Memory::MemoryDataSource source(file.data(), cut);
            MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), CorpusWalk::MAXIMUM_RUN_IN);
            // Shared by the forward and backward walks. The forward one may use up to 1000 steps
            // and the backward one goes on from there up to 2000: after 5 steps forward, 1995 are
            // left.
            unsigned int steps = 0;
            // Runs one action and sorts its outcome. The Assertion handler stands first so that
            // the broader one cannot swallow it: a failed internal check is a test failure, while
            // other library exceptions are an accepted answer to a truncated file. An exception of
            // any other type is not caught and reaches the test framework.
            auto typed = [&](std::function<void()> const& action) {
                try
                {
                    action();
                }
                catch (Exceptions::Assertion const& e)
                {
                    std::wstring const what(e.what());
                    ADD_FAILURE() << "internal check failed: " << std::string(what.begin(), what.end());
                }
                catch (Exceptions::BaseException const&)
                {
                }
            };
            // Lives outside the guarded action, so the partitions reached before an exception are
            // kept and examined further down.
            std::vector<Partition*> walked;
            typed([&] {
                for (Partition* p = reader.headerPartition(); p != nullptr && steps < 1000; p = reader.nextPartition(p))
                {
                    walked.push_back(p);
                    ++steps;
                }
            });
            // Reaching the limit would mean that the chain of partitions does not end, for
            // instance because it loops.
            EXPECT_LT(steps, 1000u);
            // Each call is guarded separately, so an exception from one does not keep the next
            // from running.
            typed([&] { reader.footerPartition(); });
            typed([&] { reader.lastPartition(); });
            typed([&] { reader.loadRipFromFooter(); });
            typed([&] {
                for (Partition* p = reader.lastPartition(); p != nullptr && steps < 2000; p = reader.previousPartition(p))
                    ++steps;
            });
            // The metadata, the index walk and the body walk are tried independently for each
            // partition. Both walks rewind first, because the step before may have stopped
            // anywhere.
            for (Partition* p : walked)
            {
                typed([&] { p->metadata(); });
                typed([&] {
                    p->rewind();
                    for (unsigned int n = 0; n < 10000; ++n)
                        if (!p->nextIndexTableSegmentsKLV())
                            break;
                });
                typed([&] {
                    p->rewind();
                    for (unsigned int n = 0; n < 10000; ++n)
                        if (!p->nextBodyKLV(0))
                            break;
                });
            }
            // The push parser gets its own source over the same shortened bytes, since the reader
            // has moved the position of the first one.
            DataIO::Memory::MemoryDataSource stream(file.data(), cut);
            Counting parser(stream, Kavrel::MetaMetadata::standardDictionary());
            unsigned int items = 0;
            typed([&] {
                while (items < 10000 && parser.next(0))
                    ++items;
            });
            EXPECT_LT(items, 10000u);
        }
    });
}

TEST(CorpusReading, AFirstSetWhoseLengthRunsPastTheHeaderMetadataIsRefusedWithItsOffset)
{
    // The three low bytes of the first set's 4-byte length set to ff ff ff:
    // the set would take in the rest of the file as its items.
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    // One element per corpus file, in the same order as the manifest, so the counter below can
    // pair them with forEachFile's calls.
    std::vector<MiniJson::Value> const sets = CorpusWalk::headerMetadata(corpus);
    std::size_t file = 0;
    forEachFile(corpus, [&](MiniJson::Value const&, std::string const& path) {
        // The counter advances before the early return below; otherwise a skipped file would shift
        // the pairing for all later ones.
        MiniJson::Value const& first = sets[file++]["sets"][0];
        if (first["berWidth"].asUInt() != 4)
            return;
        unsigned long long const offset = first["offset"].asUInt();
        CorpusWalk::Bytes bytes = CorpusWalk::fileBytes(path);
        // The key takes 16 bytes, so the length starts at offset + 16. 0x83 is the BER long form
        // announcing three length bytes. Setting those to ff makes the length 16777215 while its
        // encoding stays valid.
        ASSERT_EQ(0x83, bytes[offset + 16]);
        bytes[offset + 17] = bytes[offset + 18] = bytes[offset + 19] = 0xff;
        DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), CorpusWalk::MAXIMUM_RUN_IN);
        Partition* header = reader.headerPartition();
        // Opening the header partition must still work, because the damage lies in the metadata,
        // which is read only by the metadata() call below.
        ASSERT_NE(nullptr, header);
        char text[40];
        // The message has to give the set's offset in lower-case hex without padding: a set at
        // byte 1184 must be reported as "set at 0x4a0 runs past".
        std::snprintf(text, sizeof text, "set at 0x%llx runs past", offset);
        try
        {
            header->metadata();
            // Reached only when the damaged metadata was accepted. An exception other than
            // InvalidFormat is not caught here and fails the test as well.
            ADD_FAILURE() << "loaded";
        }
        catch (Exceptions::InvalidFormat const& e)
        {
            std::wstring const message = e.message();
            EXPECT_NE(std::string::npos, std::string(message.begin(), message.end()).find(text));
        }
    });
}
