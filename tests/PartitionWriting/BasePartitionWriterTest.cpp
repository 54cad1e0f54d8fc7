// The base writer: HeaderByteCount, header metadata with the listener's
// bytes and fill, the footer's larger KAG, and the three partition forms.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>

#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

using namespace PartitionWritingFixtures;
using K::MXFIO::BasePartitionWriter;
using PP = K::Packs::PartitionPack;

namespace
{

Bytes serialized(Md::PartitionMetadata& m, Md::PartitionMetadata::SerializationOrder order =
                                               Md::PartitionMetadata::SERIALIZATIONORDER_KEY)
{
    K::DataIO::Memory::MemoryDataSink sink;
    m.serialize(sink, true, order, true);
    return Bytes(sink.rawBuffer(), sink.rawBuffer() + sink.serializedSize());
}

unsigned long long roundUp(unsigned long long size, unsigned long long kag)
{
    unsigned long long gap = (kag - size % kag) % kag;
    while (gap != 0 && gap < 20)
        gap += kag;
    return size + gap;
}

} // namespace

TEST(BasePartitionWriter, HeaderByteCountFollowsSizeSpareMaximumAndKAG)
{
    Header h;
    unsigned long long const m = h.metadata->serializedSize(true, true);
    ASSERT_LT(m, 1000u);
    struct Case
    {
        unsigned kag;
        unsigned long long size, spare, maximum, expected;
    };
    Case const cases[] = {
        {512, 1000, 0, 0, 1024},    {512, 1010, 0, 0, 1536},  // a 14-byte gap cannot hold a fill
        {1, 1000, 0, 0, 1000},      {512, 1000, 5000, 4000, 4096},
        {512, 1000, 100, 1000, 1024}, // the maximum is reached: only the KAG step
        {512, 1000, 100, 900, 1024},  // beyond the maximum: nothing added, nothing cut
        {512, 1000, 4096, 0, 5120}, {1, 1000, 4096, 0, 5096},
        // Spare space too small for a fill item is raised to one...
        {1, 1000, 10, 0, 1020},     {1, 1000, 19, 1100, 1020},
        // ...unless the maximum leaves no room for it.
        {1, 1000, 10, 1010, 1000},  {1, 1000, 20, 0, 1020},
    };
    for (Case const& c : cases)
    {
        BasePartitionWriter w((K::OPBuilders::WrappingContext()));
        w.kagSize(c.kag);
        w.metadataSpareSpace(c.spare);
        w.metadataMaximumSpace(c.maximum);
        EXPECT_EQ(c.expected, w.headerByteCount(*h.metadata, c.size - m))
            << c.kag << " " << c.size << " " << c.spare << " " << c.maximum;
    }
}

TEST(BasePartitionWriter, WritesAHeaderPartitionByteForByte)
{
    Header h;
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    w.kagSize(512);
    w.metadataSpareSpace(300);
    K::DataIO::Chain extra;
    appendBytes(extra, hex("e1 e2 e3"));
    appendBytes(extra, hex("e4"));
    K::DataIO::Chain out;
    auto result = w.writeHeader(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 0x4000, true, true, false, 0, out,
                                extra);

    Bytes const metadata = serialized(*h.metadata);
    unsigned long long const headerByteCount = roundUp(metadata.size() + 4 + 300, 512);
    PackFields f;
    f.kind = 2;
    f.status = 4;
    f.kag = 512;
    f.footerPartition = 0x4000;
    f.headerByteCount = headerByteCount;
    f.essenceContainers = {bwfFrameText()};
    Bytes const expected = packBytes(f) + fillBytes(512 - 124) + metadata + hex("e1 e2 e3 e4") +
                           fillBytes(headerByteCount - metadata.size() - 4);
    EXPECT_EQ(toHex(expected), toHex(bytesOf(out)));
    EXPECT_EQ(512u, result.second);
    EXPECT_EQ(headerByteCount, result.first->headerByteCount());
    EXPECT_EQ(0u, result.first->indexSID());
    EXPECT_EQ(0u, result.first->indexByteCount());
    EXPECT_EQ(2u, w.status());
}

TEST(BasePartitionWriter, MetadataEndingOnTheGridGetsNoFill)
{
    Header h;
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    K::DataIO::Chain extra, out;
    auto result = w.writeBody(h.metadata.get(), PP::PARTITION_OPEN_INCOMPLETE, 1000, 0, 0, true, false, true, false,
                              out, extra);
    Bytes const metadata = serialized(*h.metadata);
    PackFields f;
    f.kind = 3;
    f.status = 1; // metadata in the partition: the status asked for stays
    f.thisPartition = 1000;
    f.headerByteCount = metadata.size();
    f.essenceContainers = {bwfFrameText()};
    EXPECT_EQ(toHex(packBytes(f) + metadata), toHex(bytesOf(out)));
    EXPECT_EQ(124u, result.second);
}

TEST(BasePartitionWriter, SmallSpareSpaceBecomesAFillItemInsteadOfFailingHalfWritten)
{
    Header h;
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    w.metadataSpareSpace(10);
    K::DataIO::Chain extra, out;
    auto result = w.writeHeader(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 0, true, false, false, 0, out,
                                extra);
    Bytes const metadata = serialized(*h.metadata);
    EXPECT_EQ(metadata.size() + 20, result.first->headerByteCount());
    Bytes const all = bytesOf(out);
    ASSERT_EQ(124 + metadata.size() + 20, all.size());
    EXPECT_EQ(toHex(fillBytes(20)), toHex(Bytes(all.end() - 20, all.end())));
}

TEST(BasePartitionWriter, SpareSpaceBeyondWhatACountHoldsIsRefusedBeforeThePack)
{
    Header h;
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    w.metadataSpareSpace(~0ull);
    K::DataIO::Chain extra, out;
    EXPECT_EQ("size + metadataSpareSpace <= 0xffffffffffffffff: The header metadata with its spare space exceeds what "
              "a byte count can hold.",
              messageOf<K::Exceptions::InvalidValue>([&] {
                  w.writeHeader(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 0, true, false, false, 0, out,
                                extra);
              }));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, w.status());
}

TEST(BasePartitionWriter, TheSerializationOrderIsTheWriters)
{
    Header h;
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    w.serializationOrder(Md::PartitionMetadata::SERIALIZATIONORDER_DEPTH_FIRST);
    EXPECT_EQ(Md::PartitionMetadata::SERIALIZATIONORDER_DEPTH_FIRST, w.serializationOrder());
    K::DataIO::Chain extra, out;
    w.writeHeader(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 0, true, false, false, 0, out, extra);
    Bytes const all = bytesOf(out);
    Bytes const metadata = serialized(*h.metadata, Md::PartitionMetadata::SERIALIZATIONORDER_DEPTH_FIRST);
    EXPECT_EQ(toHex(metadata), toHex(Bytes(all.begin() + 124, all.end())));
}

TEST(BasePartitionWriter, TheFooterPackIsPaddedToTheLargerOfTheTwoKAGs)
{
    Header h;
    struct Case
    {
        unsigned endOfFooter;
        unsigned long long padded;
    };
    for (Case c : {Case{4096, 4096}, Case{256, 512}, Case{0, 512}})
    {
        BasePartitionWriter w((K::OPBuilders::WrappingContext()));
        w.kagSize(512);
        w.endOfFooterKAGSize(c.endOfFooter);
        EXPECT_EQ(c.endOfFooter, w.endOfFooterKAGSize());
        K::DataIO::Chain extra, out;
        auto result = w.writeFooter(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 8192, 1024, false, true, out,
                                    extra);
        EXPECT_EQ(c.padded, result.second) << c.endOfFooter;
        EXPECT_EQ(c.padded, out.data_size()) << c.endOfFooter;
        PackFields f;
        f.kind = 4;
        f.kag = 512; // the pack carries the writer's own KAG
        f.thisPartition = f.footerPartition = 8192;
        f.previousPartition = 1024;
        f.essenceContainers = {bwfFrameText()};
        EXPECT_EQ(toHex(packBytes(f) + fillBytes(c.padded - 124)), toHex(bytesOf(out))) << c.endOfFooter;
    }
}

// The footer metadata starts where the footer KAG put it; the fill that
// takes it to the writer's grid is inside HeaderByteCount, so that the
// partition ends where the pack says.
TEST(BasePartitionWriter, FooterMetadataEndsWhereItsHeaderByteCountSaysWhateverTheFooterKAG)
{
    Header h;
    Bytes const metadata = serialized(*h.metadata);
    ASSERT_EQ(910u, metadata.size());
    struct Case
    {
        unsigned endOfFooter;
        unsigned long long metadataStart, metadataEnd;
    };
    // 124 pack bytes, then fill to the larger KAG; the metadata ends on the
    // first point of the 512 grid at least 20 bytes past its 910 bytes:
    // 1000 + 910 = 1910 -> 2048, 4096 + 910 = 5006 -> 5120, 512 + 910 =
    // 1422 -> 1536.
    unsigned long long const m = metadata.size();
    for (Case c : {Case{1000, 1000, 2048}, Case{4096, 4096, 5120}, Case{256, 512, 1536}})
    {
        BasePartitionWriter w((K::OPBuilders::WrappingContext()));
        w.kagSize(512);
        w.endOfFooterKAGSize(c.endOfFooter);
        K::DataIO::Chain extra, out;
        auto result =
            w.writeFooter(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 8192, 1024, true, false, out, extra);
        Bytes const bytes = bytesOf(out);
        EXPECT_EQ(c.metadataStart, result.second) << c.endOfFooter;
        EXPECT_EQ(c.metadataEnd - c.metadataStart, result.first->headerByteCount()) << c.endOfFooter;
        ASSERT_EQ(c.metadataEnd, bytes.size()) << c.endOfFooter;
        EXPECT_EQ(toHex(metadata), toHex(Bytes(bytes.begin() + c.metadataStart, bytes.begin() + c.metadataStart + m)));
        EXPECT_EQ(toHex(fillBytes(c.metadataEnd - c.metadataStart - m)),
                  toHex(Bytes(bytes.begin() + c.metadataStart + m, bytes.end())))
            << c.endOfFooter;
    }
}

TEST(BasePartitionWriter, AllThreeFormsNeedTheMetadataForTheirLabels)
{
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    K::DataIO::Chain extra, out;
    EXPECT_EQ("metadata != 0", messageOf<K::Exceptions::Assertion>([&] {
                  w.writeHeader(nullptr, PP::PARTITION_CLOSED_COMPLETE, 0, false, false, false, 0, out, extra);
              }));
    EXPECT_EQ("metadata != 0", messageOf<K::Exceptions::Assertion>([&] {
                  w.writeBody(nullptr, PP::PARTITION_CLOSED_COMPLETE, 0, 0, 0, false, false, true, false, out, extra);
              }));
    EXPECT_EQ("metadata != 0", messageOf<K::Exceptions::Assertion>([&] {
                  w.writeFooter(nullptr, PP::PARTITION_CLOSED_COMPLETE, 10, 0, false, false, out, extra);
              }));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, w.status());
}

TEST(BasePartitionWriter, WithoutASourceItHasNoSIDsNoIndexAndNoData)
{
    Header h;
    BasePartitionWriter w((K::OPBuilders::WrappingContext()));
    EXPECT_FALSE(w.indexesAfterEndOfEssence());
    K::DataIO::Chain extra, out;
    auto result = w.writeBody(h.metadata.get(), PP::PARTITION_CLOSED_COMPLETE, 0, 0, 0, false, true, true, false,
                              out, extra);
    EXPECT_EQ(0u, result.first->indexSID());
    EXPECT_EQ(0u, result.first->bodySID());
    EXPECT_EQ(124u, out.data_size());
    bool complete = false;
    K::MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
    K::Templates::Rational<long long> duration(0, 1);
    EXPECT_EQ(2u, w.writeData(out, complete, updater, duration));
    EXPECT_EQ(124u, out.data_size());
}
