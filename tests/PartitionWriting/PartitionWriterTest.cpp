// The essence container writer: the source it owns, the essence it moves,
// BodyOffset, its index area and KAGs, its one EssenceContainerData.

#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>
#include <Kavrel/Types/UInt32.h>

#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

using namespace PartitionWritingFixtures;
using K::MXFIO::PartitionWriter;
using PP = K::Packs::PartitionPack;
using Rational = K::Templates::Rational<long long>;

namespace
{

struct Fixture
{
    std::vector<std::string> log;
    StubEssence* source = nullptr;
    std::unique_ptr<PartitionWriter> writer;
    Header header;

    explicit Fixture(std::vector<Step> steps = {}, unsigned kag = 1, bool withoutEssence = false)
    {
        std::unique_ptr<StubEssence> s(new StubEssence(&log));
        s->steps.assign(steps.begin(), steps.end());
        s->kag = kag;
        s->package = header.filePackage;
        source = s.get();
        writer.reset(new PartitionWriter(std::move(s), 3, 4, K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                         K::MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS, withoutEssence,
                                         K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE, K::OPBuilders::WrappingContext()));
    }

    unsigned data(K::DataIO::Chain& out, Rational& duration)
    {
        bool complete = false;
        K::MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
        return writer->writeData(out, complete, updater, duration);
    }

    K::MXFIO::AbstractPartitionWriter::PartitionResult body(K::DataIO::Chain& out, unsigned long long at,
                                                            bool index = true, bool last = false)
    {
        K::DataIO::Chain extra;
        return writer->writeBody(header.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, at, 0, 0, false, index, true,
                                 last, out, extra);
    }
};

Step bytes(std::size_t n, bool result = true)
{
    return Step{result, Bytes(n, 0x11), true, 1, 25};
}

} // namespace

TEST(PartitionWriter, HandsTheGeneratorItsSIDsAndStrategies)
{
    Fixture f;
    EXPECT_EQ((std::vector<std::string>{"indexSID 4", "bodySID 3", "strategies 1 2 3"}), f.log);
    EXPECT_EQ(3u, f.writer->bodySID());
    EXPECT_EQ(4u, f.writer->indexSID());
    EXPECT_EQ(f.source, f.writer->source());
    f.writer.reset();
    EXPECT_EQ("source destroyed", f.log.back());
}

TEST(PartitionWriter, RefusesANullSourceAndASourceWithoutGenerator)
{
    EXPECT_EQ("worker_.get () != 0", messageOf<K::Exceptions::Assertion>([] {
                  PartitionWriter w(nullptr, 1, 2, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                                    K::MXFIO::INDEX_TABLE_GENERATION_NONE, false,
                                    K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE, K::OPBuilders::WrappingContext());
              }));
    std::vector<std::string> log;
    EXPECT_EQ("indexGenerator_ != 0: GenericContainer::Source does not contain a valid IndexTableGenerator.",
              messageOf<K::Exceptions::InvalidState>([&] {
                  PartitionWriter w(std::unique_ptr<K::GenericContainer::Source>(new StubEssence(&log, false)), 1, 2,
                                    K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                                    false, K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE, K::OPBuilders::WrappingContext());
              }));
    EXPECT_EQ((std::vector<std::string>{"source destroyed"}), log);
}

TEST(PartitionWriter, AnErrorNamesItsSourceWithoutTheWritingFolder)
{
    try
    {
        PartitionWriter w(nullptr, 1, 2, K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                          false, K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE, K::OPBuilders::WrappingContext());
        ADD_FAILURE() << "a null source was taken";
    }
    catch (K::Exceptions::Assertion const& e)
    {
        EXPECT_EQ(std::wstring(L"MXFIO/PartitionWriter.cpp"), e.filename());
    }
}

TEST(PartitionWriter, MovesTheSourcesSlicesAndCountsThem)
{
    Fixture f({Step{true, Bytes(), false, 1, 50}, Step{true, Bytes(), false, 1, 50}, bytes(100), bytes(60)});
    EXPECT_EQ(0u, f.writer->status());
    K::DataIO::Chain out;
    appendBytes(out, hex("aa"));
    Rational duration(0, 1);
    f.data(out, duration);
    EXPECT_EQ(101u, out.data_size());
    EXPECT_EQ(100u, f.writer->bodyOffset());
    EXPECT_EQ(Rational(2, 25), duration); // 1/50 + 1/50 + 1/25
    EXPECT_EQ(3u, f.source->calls);
    // The bytes were moved, not copied.
    ASSERT_EQ(1u, f.source->delivered.size());
    EXPECT_EQ(f.source->delivered[0], (++out.begin())->begin());
    EXPECT_EQ(0u, f.writer->status()); // no partition yet
    K::DataIO::Chain head;
    f.body(head, 0);
    EXPECT_EQ(1u, f.writer->status());
    EXPECT_EQ(2u, f.data(out, duration));
    EXPECT_EQ(160u, f.writer->bodyOffset());
}

TEST(PartitionWriter, ASourceEndingWithoutBytesLeavesEverythingButTheDuration)
{
    Fixture f({Step{false, Bytes(), true, 1, 3}});
    K::DataIO::Chain out;
    Rational duration(1, 3);
    EXPECT_EQ(2u, f.data(out, duration));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, f.writer->bodyOffset());
    EXPECT_EQ(Rational(2, 3), duration);
}

TEST(PartitionWriter, APatchHandedOutWithAnEmptyPieceReachesTheCaller)
{
    // The source hands its patch out with a piece without bytes and the bytes
    // on the next call: the patch must not be lost with the empty piece.
    struct Patch : K::MXFIO::FutureUpdater
    {
        void update(unsigned long long offset, unsigned long long& position, K::DataIO::Chain&) override
        {
            position = offset;
        }
        bool ready() const override { return true; }
    };
    struct PatchFirst : StubEssence
    {
        using StubEssence::StubEssence;
        K::MXFIO::KLVSource::FutureUpdaterPtr patch{new Patch};
        bool next(K::DataIO::Chain& out, bool& complete, K::MXFIO::KLVSource::FutureUpdaterPtr& updater,
                  K::Templates::Rational<long long>& duration) override
        {
            bool const more = StubEssence::next(out, complete, updater, duration);
            if (calls == 1)
                updater = patch;
            return more;
        }
    };
    Header header;
    std::vector<std::string> log;
    std::unique_ptr<PatchFirst> s(new PatchFirst(&log));
    s->steps.assign({Step{true, Bytes(), false, 0, 1}, bytes(100)});
    s->package = header.filePackage;
    K::MXFIO::KLVSource::FutureUpdaterPtr const patch = s->patch;
    PartitionWriter writer(std::move(s), 3, 4, K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                           K::MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS, false,
                           K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE, K::OPBuilders::WrappingContext());
    K::DataIO::Chain out;
    bool complete = false;
    K::MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
    Rational duration(0, 1);
    writer.writeData(out, complete, updater, duration);
    EXPECT_EQ(100u, out.data_size());
    EXPECT_EQ(patch.get(), updater.get());
}

TEST(PartitionWriter, WithoutEssenceCountsAndTimesButDeliversNothing)
{
    Fixture f({bytes(100), bytes(50)}, 1, true);
    K::DataIO::Chain out;
    Rational duration(0, 1);
    f.data(out, duration);
    f.data(out, duration);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(150u, f.writer->bodyOffset());
    EXPECT_EQ(Rational(2, 25), duration);
    f.writer->updateEssenceContainerData(*f.header.metadata, nullptr);
    EXPECT_EQ(0u, f.header.storage->essenceContainerDataCount());
}

TEST(PartitionWriter, TheNextBodyPartitionCarriesTheBytesDeliveredAsBodyOffset)
{
    Fixture f({bytes(5000)});
    f.source->stub().raw = 0;
    K::DataIO::Chain head, out;
    f.body(head, 0);
    Rational duration(0, 1);
    f.data(out, duration);
    K::DataIO::Chain second;
    auto result = f.body(second, 5124);
    PackFields p;
    p.kind = 3;
    p.thisPartition = 5124;
    p.bodyOffset = 5000;
    p.bodySID = 3;
    p.essenceContainers = {bwfFrameText()};
    // Asked for an index, but none is due: IndexSID and IndexByteCount 0.
    EXPECT_EQ(toHex(packBytes(p)), toHex(bytesOf(second)));
    EXPECT_EQ(5000u, result.first->bodyOffset());
}

TEST(PartitionWriter, TheIndexOfABodyPartitionIsPaddedToTheSourcesKAGTheLastOneToTheWriters)
{
    Fixture f({}, 512);
    f.source->stub().raw = 100;
    f.source->stub().rawLast = 100;
    EXPECT_EQ(512u, f.writer->kagSize());
    EXPECT_EQ(512u, f.writer->indexByteCount(false));
    EXPECT_EQ(100u, f.writer->indexByteCount(true));
    f.log.clear();
    K::DataIO::Chain out;
    auto result = f.body(out, 0);
    EXPECT_EQ((std::vector<std::string>{"updateIndex", "write"}), f.log);
    PackFields p;
    p.kind = 3;
    p.kag = 512;
    p.indexSID = 4;
    p.indexByteCount = 512;
    p.bodySID = 3;
    p.essenceContainers = {bwfFrameText()};
    EXPECT_EQ(toHex(packBytes(p) + fillBytes(512 - 124) + Bytes(100, 0xee) + fillBytes(412)), toHex(bytesOf(out)));
    EXPECT_EQ(512u, result.second);

    // The last partition: the writer's own KAG (1) from here on.
    K::DataIO::Chain last;
    auto lastResult = f.body(last, 1024, true, true);
    EXPECT_EQ(1u, f.writer->kagSize());
    p.kag = 1;
    p.thisPartition = 1024;
    p.indexByteCount = 100;
    EXPECT_EQ(toHex(packBytes(p) + Bytes(100, 0xee)), toHex(bytesOf(last)));
    EXPECT_EQ(124u, lastResult.second);
}

TEST(PartitionWriter, MakesOneEssenceContainerDataSet)
{
    Fixture f;
    f.writer->updateEssenceContainerData(*f.header.metadata, nullptr);
    f.writer->updateEssenceContainerData(*f.header.metadata, nullptr);
    ASSERT_EQ(1u, f.header.storage->essenceContainerDataCount());
    S::EssenceContainerData* data = f.header.storage->essenceContainerData(0u);
    ASSERT_NE(nullptr, data->bodySID());
    EXPECT_EQ(3u, data->bodySID()->value());
    EXPECT_EQ(4u, data->indexSID()->value());
    EXPECT_EQ(f.header.filePackage, data->linkedPackage());
}

TEST(PartitionWriter, NeedsAContentStorageForItsEssenceContainerData)
{
    Fixture f;
    auto bare = StructuralFixtures::metadata();
    S::createMetadataSet<S::Preface>(*bare, Keys::preface());
    f.source->package = S::createMetadataSet<S::SourcePackage>(*bare, Keys::sourcePackage());
    f.source->package->packageUID(f.header.filePackage->packageUID());
    EXPECT_EQ("storage != 0",
              messageOf<K::Exceptions::Assertion>([&] { f.writer->updateEssenceContainerData(*bare, nullptr); }));
}

TEST(PartitionWriter, FinalizedEssenceIsRefused)
{
    Fixture f({bytes(10), bytes(10)});
    K::DataIO::Chain head, out;
    f.body(head, 0);
    EXPECT_EQ(1u, f.writer->status());
    f.source->stub().afterEssence = true;
    EXPECT_TRUE(f.writer->indexesAfterEndOfEssence());
    f.writer->finalizeEssenceMetadata();
    EXPECT_EQ("finalize", f.log.back());
    EXPECT_EQ(2u, f.writer->status());
    Rational duration(0, 1);
    EXPECT_EQ("!impl_ -> isEssenceFinalized_",
              messageOf<K::Exceptions::Assertion>([&] { f.data(out, duration); }));
}

TEST(PartitionWriter, AnIndexBeyondWhatAPackCanCountIsRefusedNotCut)
{
    Fixture f;
    f.source->stub().raw = 0x100000000ull;
    EXPECT_EQ("indexByteCount <= 0xffffffff: The index segments of one partition exceed 4 GiB.",
              messageOf<K::Exceptions::InvalidValue>([&] { f.writer->indexByteCount(false); }));
}

TEST(PartitionWriter, TheFooterTurnsToTheWritersOwnKAG)
{
    Fixture f({}, 512);
    f.writer->kagSize(256);
    K::DataIO::Chain out, extra;
    EXPECT_EQ(512u, f.writer->kagSize());
    // A partition at the footer's known offset is the last one too.
    auto result = f.writer->writeFooter(f.header.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 4096, 0, false, false,
                                        out, extra);
    EXPECT_EQ(256u, f.writer->kagSize());
    EXPECT_EQ(256u, result.first->kagSize());
    EXPECT_EQ(256u, out.data_size());
}
