// A content-storage reader over one growing corpus file, step by step: its
// duration as the file grows, the end of streaming once the writer has
// finished, and a damaged length that ends in a typed exception after the
// bounded wait, not in an endless one.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>

#include "CorpusWalk.h"
#include "GrowingFile.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <memory>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;
using Growing::GrowingFile;

namespace
{

typedef Templates::Rational<long long> Span;

/// ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf: header (metadata up to 5632), a
/// body partition at 6144 holding 25 edit units of picture and sound, and
/// at 464384 a footer holding the index, then the RIP.
unsigned long long const FOOTER = 464384;

class GrowingReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!corpus.available())
            GTEST_SKIP() << "corpus not available";
        bytes = CorpusWalk::fileBytes(corpus.directory() + "/ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf");
    }
    std::unique_ptr<MXFIO::ContentStorageReader> open(MXFIO::Reader2& reader)
    {
        metadata = reader.headerPartition()->metadata();
        S::ContentStorage* storage = S::findPreface(*metadata)->contentStorage();
        return std::unique_ptr<MXFIO::ContentStorageReader>(
            new MXFIO::ContentStorageReader(reader, *storage->essenceContainerData(0), false, true, everyCall()));
    }
    /// A profile whose index provider looks at the file on every question.
    static Templates::SharedPtr<MXFIO::ContentStorageProfile> everyCall()
    {
        class EveryCall : public MXFIO::ContentStorageProfile
        {
        public:
            KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
            KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
            KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override
            {
                return KNOWLEDGESTATUS_UNKNOWN;
            }
            KnowledgeStatus rescanInterval(unsigned int* milliseconds) const override
            {
                *milliseconds = 0;
                return KNOWLEDGESTATUS_ABSOLUTE;
            }
        };
        return Templates::SharedPtr<MXFIO::ContentStorageProfile>(new EveryCall);
    }
    CorpusWalk::Corpus corpus;
    CorpusWalk::Bytes bytes;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
};

TEST_F(GrowingReader, TheDurationFollowsTheFileAndStreamingEndsWithIt)
{
    // The whole body has come, the footer not yet. The header (the final
    // one) says 25 edit units: the body's bytes over them are the average.
    GrowingFile file(CorpusWalk::Bytes(bytes.begin(), bytes.begin() + FOOTER));
    file.waitLimit(0);
    MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    std::unique_ptr<MXFIO::ContentStorageReader> csr = open(reader);
    ASSERT_TRUE(csr->streamingMode());
    EXPECT_EQ(Span(25), csr->duration());
    csr->refreshSource();
    EXPECT_EQ(Span(25), csr->duration());
    // The footer and the RIP arrive and the writer stops; every edit unit
    // is read.
    file.append(bytes.data() + file.size(), bytes.size() - file.size());
    std::map<std::string, unsigned int> perKey;
    while (std::unique_ptr<KLV::Packet> packet = csr->nextKLV(0))
        ++perKey[CorpusWalk::dotted(packet->key().rawBuffer())];
    EXPECT_EQ(25u, perKey["06.0e.2b.34.01.02.01.01.0d.01.03.01.15.01.05.00"]);
    EXPECT_EQ(25u, perKey["06.0e.2b.34.01.02.01.01.0d.01.03.01.16.01.03.00"]);
    // The footer holds the index but no metadata: the index tells the
    // duration. The file still grew since the last look: still streaming.
    csr->refreshSource();
    EXPECT_EQ(Span(25), csr->duration());
    EXPECT_TRUE(csr->streamingMode());
    // It has not grown since, and ends in a closed complete footer and a
    // RIP: it is read as a finished file from now on.
    csr->refreshSource();
    EXPECT_EQ(Span(25), csr->duration());
    EXPECT_FALSE(csr->streamingMode());
    csr->refreshSource();
    EXPECT_EQ(Span(25), csr->duration());
}

// Opening a file that is being written looks at what it holds now: neither
// the footer that the header names nor the end of the body is waited for
// (with a hook that waits as long as it takes, the reader would not open
// before the writer had finished).
TEST_F(GrowingReader, OpeningAGrowingFileWaitsForNothing)
{
    for (unsigned long long const cut : {FOOTER, FOOTER - 1000, 200000ull})
    {
        SCOPED_TRACE(cut);
        GrowingFile file(CorpusWalk::Bytes(bytes.begin(), bytes.begin() + cut));
        MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
        std::unique_ptr<MXFIO::ContentStorageReader> csr = open(reader);
        EXPECT_TRUE(csr->streamingMode());
        EXPECT_EQ(0u, file.waitAsks());
        EXPECT_EQ(nullptr, reader.footerPartition());
        EXPECT_EQ(0u, file.waitAsks());
    }
}

TEST_F(GrowingReader, ADamagedLengthEndsTypedAfterTheBoundedWait)
{
    // The first picture element claims 16 MiB: its value runs past the end
    // of a file that never grows again.
    CorpusWalk::Bytes damaged = bytes;
    unsigned long long const element = 7168;
    ASSERT_EQ(0x83, damaged[element + 16]);
    damaged[element + 17] = 0xff;
    damaged[element + 18] = 0xff;
    damaged[element + 19] = 0xff;
    damaged.resize(FOOTER);
    GrowingFile file(damaged);
    file.waitLimit(100);
    MXFIO::Reader2 reader(file, Kavrel::MetaMetadata::standardDictionary(), 65536);
    auto const start = std::chrono::steady_clock::now();
    try
    {
        std::unique_ptr<MXFIO::ContentStorageReader> csr = open(reader);
        for (unsigned int i = 0; i < 100; ++i)
        {
            std::unique_ptr<KLV::Packet> packet = csr->nextKLV(0);
            if (!packet)
                break;
            csr->discardKLVPacket(std::move(packet));
        }
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::NotEnoughData const& e)
    {
        // The element's key and 4-byte length take 20 bytes; the rest up to
        // the cut is its value.
        EXPECT_EQ(L"source.absoluteOffset () == readPosition_: The file ends inside the element at offset 0x1c00 "
                  L"(key 06.0e.2b.34.01.02.01.01.0d.01.03.01.15.01.05.00, announcing 16777215 bytes of value, " +
                      std::to_wstring(FOOTER - element - 20) + L" present).",
                  std::wstring(e.message()));
    }
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 60.0); // bounded, with room for a busy machine
}

// A value whose writer stopped sending: its read waits the bound once and
// comes back short; passing over its rest when the packet goes waits no
// second time. A value read whole, or a read that waited and got all, still
// waits for the rest that is passed over.
TEST(GrowingValue, AReadThatWaitedInVainIsNotWaitedForAgainWhenThePacketGoes)
{
    GrowingFile file(CorpusWalk::Bytes(100, 7));
    file.waitLimit(50);
    unsigned long long asksOfOneWait = 0;
    {
        KLV::Value value(file, 1000);
        CorpusWalk::Bytes buffer(1000);
        EXPECT_EQ(100u, value.read(buffer.data(), buffer.size()));
        asksOfOneWait = file.waitAsks();
        EXPECT_GE(asksOfOneWait, 2u);
    }
    EXPECT_EQ(asksOfOneWait, file.waitAsks());
    EXPECT_EQ(100u, file.absoluteOffset());

    // Read in part with the bytes there: the rest is waited for on the way
    // out, as before.
    file.append(CorpusWalk::Bytes(100, 8));
    {
        KLV::Value value(file, 1000);
        unsigned char byte = 0;
        EXPECT_EQ(1u, value.read(&byte, 1));
    }
    EXPECT_EQ(2 * asksOfOneWait, file.waitAsks());
}

} // namespace
