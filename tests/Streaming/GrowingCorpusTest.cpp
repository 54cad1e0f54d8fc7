// Corpus files read while they are still being written: a writer thread
// appends each file to a growing file in chunks cut at its partition packs,
// inside them and the header metadata behind them, inside essence elements
// and inside the footer, with pauses, while the content-storage readers read
// it through a Reader2. They find what a reader of the finished file finds;
// a writer that dies half way leaves the readers with what exists, ending in
// a typed exception within the bounded wait.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>

#include "CorpusWalk.h"
#include "EssenceManifest.h"
#include "GrowingFile.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <memory>
#include <ostream>
#include <string>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;
using Growing::GrowingFile;

namespace
{

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

struct KeyTotals
{
    unsigned long long elements = 0;
    EssenceManifest::Bytes bytes;
};
typedef std::map<std::string, KeyTotals> Totals;

std::string narrow(wchar_t const* text)
{
    std::wstring const wide(text);
    return std::string(wide.begin(), wide.end());
}

/// Every non-fill packet of every container, values read, per key; for a
/// broken read, what came before the exception and its message.
struct Reading
{
    Totals perKey;
    bool streaming = false;
    bool failed = false;
    std::string failure;
};

void readContainers(MXFIO::Reader2& reader, Reading& reading)
{
    try
    {
        Templates::SharedPtr<Metadata::PartitionMetadata> metadata = reader.headerPartition()->metadata();
        S::ContentStorage* storage = S::findPreface(*metadata)->contentStorage();
        for (unsigned int c = 0; c < storage->essenceContainerDataCount(); ++c)
        {
            MXFIO::ContentStorageReader csr(reader, *storage->essenceContainerData(c), false, true, ProfilePtr());
            reading.streaming = reading.streaming || csr.streamingMode();
            while (std::unique_ptr<KLV::Packet> packet = csr.nextKLV(0))
            {
                if (KLV::isFillItem(packet->key()))
                {
                    csr.discardKLVPacket(std::move(packet));
                    continue;
                }
                EssenceManifest::Bytes value(static_cast<std::size_t>(packet->length()));
                packet->value().readValue(value.data(), packet->length());
                KeyTotals& totals = reading.perKey[CorpusWalk::dotted(packet->key().rawBuffer())];
                totals.bytes.insert(totals.bytes.end(), value.begin(), value.end());
                ++totals.elements;
            }
        }
    }
    catch (Exceptions::BaseException const& e)
    {
        reading.failed = true;
        reading.failure = narrow(e.what());
    }
}

/// Every track of the file's material package through the essence reader,
/// values read, per key (its elements counted once however they are cut
/// into packets).
void readMaterialPackage(MXFIO::Reader2& reader, Reading& reading)
{
    try
    {
        Templates::SharedPtr<Metadata::PartitionMetadata> metadata = reader.headerPartition()->metadata();
        S::Preface* preface = S::findPreface(*metadata);
        S::ContentStorage* storage = preface->contentStorage();
        S::GenericPackage* material = nullptr;
        for (unsigned int i = 0; i < storage->packagesCount() && material == nullptr; ++i)
            if (dynamic_cast<S::MaterialPackage*>(storage->package(i)) != nullptr)
                material = storage->package(i);
        if (material == nullptr)
            throw Exceptions::NotFound("no material package", __FILE__, __LINE__);
        MXFIO::EssenceReader er(reader, *preface, *material, false, true, ProfilePtr());
        MXFIO::EssenceReader::ElementEditUnit unit;
        std::map<std::string, std::set<unsigned long long>> elements;
        for (;;)
        {
            er.nextElementEditUnit(0, unit);
            if (!unit.editUnit.packet)
                break;
            KLV::Packet& packet = *unit.editUnit.packet;
            EssenceManifest::Bytes value(static_cast<std::size_t>(packet.length()));
            if (!value.empty())
                packet.value().readValue(value.data(), value.size());
            std::string const key = CorpusWalk::dotted(packet.key().rawBuffer());
            KeyTotals& totals = reading.perKey[key];
            totals.bytes.insert(totals.bytes.end(), value.begin(), value.end());
            elements[key].insert(packet.keyAbsoluteOffset());
            totals.elements = elements[key].size();
        }
    }
    catch (Exceptions::BaseException const& e)
    {
        reading.failed = true;
        reading.failure = narrow(e.what());
    }
}

typedef void (*ReadFile)(MXFIO::Reader2&, Reading&);

/// The reading of the finished file, as a file source gives it.
bool readFinished(EssenceManifest::Bytes const& bytes, ReadFile read, Reading& reading)
{
    GrowingFile file(bytes);
    file.close();
    MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    read(reader, reading);
    return !reading.failed;
}

struct Plan
{
    std::size_t prefix = 0;
    std::vector<std::size_t> cuts;
};

/// The first chunk holds the header metadata and the start of the first
/// element (the readers need that much to be built); the rest follows in
/// chunks cut where a reader is most likely to meet them.
Plan planFor(MiniJson::Value const& entry, std::size_t size)
{
    std::vector<std::size_t> packs;
    for (std::size_t i = 0; i < entry["partitions"].size(); ++i)
        packs.push_back(static_cast<std::size_t>(entry["partitions"][i]["offset"].asUInt()));
    std::vector<std::size_t> elements;
    std::size_t firstElement = size;
    MiniJson::Value const& essence = entry["essence"];
    for (auto const& member : essence.members())
    {
        std::size_t const at = static_cast<std::size_t>(member.second["firstOffset"].asUInt());
        elements.push_back(at);
        firstElement = std::min(firstElement, at);
    }
    Plan plan;
    plan.prefix = std::min(size, firstElement + 10);
    for (std::size_t c : Growing::cutsOf(packs, elements, size, 16384))
        if (c > plan.prefix)
            plan.cuts.push_back(c);
    return plan;
}

/// How a test reads the file: its essence containers, or every track of
/// its material package through the essence reader.
struct Way
{
    char const* name;
    ReadFile read;
};

void PrintTo(Way const& way, std::ostream* out)
{
    *out << way.name;
}

class GrowingCorpus : public ::testing::TestWithParam<Way>
{
protected:
    void SetUp() override
    {
        if (!corpus.available())
            GTEST_SKIP() << "corpus not available";
    }
    CorpusWalk::Corpus corpus;
};

enum Writing
{
    /// The file grows by one chunk each time a reader would wait: the
    /// readers meet every cut, and the footer comes last.
    STEP_BY_STEP,
    /// A writer thread appends the chunks with pauses of its own.
    WRITER_THREAD
};

/// Calls body(entry, bytes, finished, plan) for every corpus file with
/// essence that read takes whole when finished (one refused whole is the
/// corpus tests' to explain), under the file's name as a trace; stops at
/// the first fatal failure.
template <class Body>
void forEachReadableFile(CorpusWalk::Corpus const& corpus, ReadFile read, Body body)
{
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        MiniJson::Value const& entry = corpus.manifest()[i];
        if (entry["essence"].size() == 0)
            continue;
        SCOPED_TRACE(entry["file"].asString());
        EssenceManifest::Bytes const bytes = CorpusWalk::fileBytes(corpus.path(entry));
        Reading finished;
        if (!readFinished(bytes, read, finished))
            continue;
        body(entry, bytes, finished, planFor(entry, bytes.size()));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

void readWhileWritten(CorpusWalk::Corpus const& corpus, Writing writing, ReadFile read)
{
    unsigned int filesRead = 0;
    unsigned int readAsGrowing = 0;
    forEachReadableFile(corpus, read, [&](MiniJson::Value const& entry, EssenceManifest::Bytes const& bytes,
                                          Reading const& finished, Plan const& plan) {
        GrowingFile file;
        file.append(bytes.data(), plan.prefix);
        MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
        ASSERT_NE(nullptr, reader.headerPartition());
        Growing::ChunkedWriter writer(file, bytes, plan.cuts, std::chrono::microseconds(300));
        if (writing == STEP_BY_STEP)
            file.feedOnWait(bytes, plan.cuts);
        else
            writer.start();
        Reading growing;
        read(reader, growing);
        writer.join();
        ++filesRead;
        if (growing.streaming)
            ++readAsGrowing;

        EXPECT_FALSE(growing.failed) << growing.failure;
        ASSERT_EQ(finished.perKey.size(), growing.perKey.size());
        MiniJson::Value const& essence = entry["essence"];
        for (auto const& k : finished.perKey)
        {
            SCOPED_TRACE(k.first);
            KeyTotals const& got = growing.perKey[k.first];
            EXPECT_EQ(k.second.elements, got.elements);
            EXPECT_TRUE(k.second.bytes == got.bytes);
            if (essence.has(k.first))
            {
                EXPECT_EQ(essence[k.first]["elements"].asUInt(), got.elements);
                EXPECT_EQ(essence[k.first]["bytes"].asUInt(), got.bytes.size());
                EXPECT_EQ(essence[k.first]["md5"].asString(), EssenceManifest::md5(got.bytes));
            }
        }
    });
    EXPECT_GE(filesRead, 5u);
    // Step by step the footer comes last: every reader starts on a growing
    // file (though the file may be finished by the time the reader is).
    if (writing == STEP_BY_STEP && read == readContainers)
    {
        EXPECT_GE(2 * readAsGrowing, filesRead);
    }
}

void dieHalfWay(CorpusWalk::Corpus const& corpus, ReadFile read)
{
    unsigned int filesRead = 0;
    unsigned long long gotBytes = 0;
    forEachReadableFile(corpus, read, [&](MiniJson::Value const&, EssenceManifest::Bytes const& bytes,
                                          Reading const& finished, Plan const& plan) {
        // Half way through the body, inside an element most likely.
        std::size_t const stopAt = plan.prefix + (bytes.size() - plan.prefix) / 2 + 5;

        GrowingFile file;
        file.waitLimit(150);
        file.append(bytes.data(), plan.prefix);
        MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
        ASSERT_NE(nullptr, reader.headerPartition());
        Growing::ChunkedWriter writer(file, bytes, plan.cuts, std::chrono::microseconds(200), stopAt);
        writer.start();
        Reading growing;
        auto const start = std::chrono::steady_clock::now();
        read(reader, growing);
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        writer.join();
        ++filesRead;

        // A cut past the last element may leave all the essence there, and a
        // reader that knows the duration done; otherwise it ends typed.
        bool everything = growing.perKey.size() == finished.perKey.size();
        for (auto const& k : finished.perKey)
            everything = everything && growing.perKey[k.first].bytes == k.second.bytes;
        EXPECT_TRUE(growing.failed || everything) << "a file cut at " << stopAt << " read to its end";
        // Bounded: the waits after the writer has gone give up (the bound
        // is generous for a busy machine or the sanitizers).
        EXPECT_LT(seconds, 120.0);
        // What was read is what the finished file begins with.
        for (auto const& k : growing.perKey)
        {
            SCOPED_TRACE(k.first);
            ASSERT_EQ(1u, finished.perKey.count(k.first));
            KeyTotals const& whole = finished.perKey.at(k.first);
            EXPECT_LE(k.second.elements, whole.elements);
            ASSERT_LE(k.second.bytes.size(), whole.bytes.size());
            EXPECT_TRUE(std::equal(k.second.bytes.begin(), k.second.bytes.end(), whole.bytes.begin()));
        }
        for (auto const& k : growing.perKey)
            gotBytes += k.second.bytes.size();
    });
    EXPECT_GE(filesRead, 5u);
    EXPECT_GT(gotBytes, 0u);
}

TEST_P(GrowingCorpus, AFileReadAsItGrowsStepByStepReadsAsTheFinishedFile)
{
    readWhileWritten(corpus, STEP_BY_STEP, GetParam().read);
}

TEST_P(GrowingCorpus, AFileReadWhileAWriterThreadAppendsReadsAsTheFinishedFile)
{
    readWhileWritten(corpus, WRITER_THREAD, GetParam().read);
}

TEST_P(GrowingCorpus, AWriterThatDiesHalfWayLeavesWhatExistsAndATypedEndWithinTheWait)
{
    dieHalfWay(corpus, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Reading, GrowingCorpus,
                         ::testing::Values(Way{"EssenceContainers", readContainers},
                                           Way{"EveryMaterialPackageTrack", readMaterialPackage}),
                         [](::testing::TestParamInfo<Way> const& info) { return std::string(info.param.name); });

} // namespace
