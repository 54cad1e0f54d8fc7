// The common writer: the pack's fields and bytes, its fill, its checks.

#include <Kavrel/MXFIO/Writing/CommonPartitionWriter.h>

#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace PartitionWritingFixtures;
using K::MXFIO::CommonPartitionWriter;
using PP = K::Packs::PartitionPack;

namespace
{

std::unique_ptr<K::Types::Batch> batch(std::vector<std::string> const& labels)
{
    std::unique_ptr<K::Types::Batch> b(new K::Types::Batch(16));
    for (std::string const& l : labels)
        b->append(std::unique_ptr<K::Types::SimpleDataType>(new K::Types::UniversalLabel(label(l))));
    return b;
}

struct Call
{
    Md::PartitionMetadata* metadata = nullptr;
    PP::PartitionKind kind = PP::BODY_PARTITION;
    PP::PartitionStatus status = PP::PARTITION_CLOSED_COMPLETE;
    unsigned long long thisPartition = 0;
    unsigned long long previousPartition = 0;
    unsigned long long footerPartition = 0;
    std::vector<std::string> containers;
    bool writeMetadata = false;
    bool writeIndex = false;
    bool writeEssence = false;
    bool isLastPartition = false;
    unsigned long long runIn = 0;

    K::MXFIO::AbstractPartitionWriter::PartitionResult on(K::MXFIO::AbstractPartitionWriter& w,
                                                          K::DataIO::Chain& out) const
    {
        K::DataIO::Chain extra;
        return w.writePartition(metadata, kind, status, thisPartition, previousPartition, footerPartition,
                                label(op1aText()), batch(containers), writeMetadata, writeIndex, writeEssence,
                                isLastPartition, runIn, out, extra);
    }
};

} // namespace

TEST(CommonPartitionWriter, WritesTheHeaderPackAsTheStandardLaysItOut)
{
    CommonPartitionWriter w((K::OPBuilders::WrappingContext()));
    EXPECT_EQ(0u, w.status());
    K::DataIO::Chain out;
    Call c;
    c.kind = PP::HEADER_PARTITION;
    c.status = PP::PARTITION_OPEN_INCOMPLETE;
    c.footerPartition = 0x123456789a;
    c.containers = {bwfFrameText()};
    auto result = c.on(w, out);

    PackFields f;
    f.kind = 2;
    f.status = 4; // no metadata: closed and complete, whatever was asked
    f.footerPartition = 0x123456789a;
    f.essenceContainers = {bwfFrameText()};
    Bytes const expected = packBytes(f);
    ASSERT_EQ(124u, expected.size());
    EXPECT_EQ(toHex(expected), toHex(bytesOf(out)));
    EXPECT_EQ(124u, result.second);
    EXPECT_EQ(0x123456789aull, result.first->footerPartition());
    EXPECT_EQ(2u, w.status());
}

TEST(CommonPartitionWriter, FillsToTheKAGAndWritesTheVersionOfItsContext)
{
    K::OPBuilders::WrappingContext context;
    context.minorVersion = 3;
    CommonPartitionWriter w(context);
    w.kagSize(256);
    K::DataIO::Chain out;
    Call c;
    c.thisPartition = 1000;
    c.previousPartition = 1000;
    c.writeEssence = true;
    c.writeIndex = true;
    auto result = c.on(w, out);

    PackFields f;
    f.kind = 3;
    f.minor = 3;
    f.kag = 256;
    f.thisPartition = 1000;
    f.previousPartition = 1000;
    EXPECT_EQ(toHex(packBytes(f) + fillBytes(256 - 108)), toHex(bytesOf(out)));
    EXPECT_EQ(256u, result.second);
    EXPECT_EQ(1u, slicesOf(out));
}

TEST(CommonPartitionWriter, ARunInPutsKAGZeroIntoThePackAndKeepsTheGridFromTheRunIn)
{
    CommonPartitionWriter w((K::OPBuilders::WrappingContext()));
    w.kagSize(512);
    K::DataIO::Chain out;
    Call c;
    c.kind = PP::HEADER_PARTITION;
    c.runIn = 100;
    auto result = c.on(w, out);
    PackFields f;
    f.kag = 0;
    // The pack ends at 100 + 108; the fill reaches 512.
    EXPECT_EQ(toHex(packBytes(f) + fillBytes(512 - 208)), toHex(bytesOf(out)));
    EXPECT_EQ(412u, result.second);
}

TEST(CommonPartitionWriter, RefusesInconsistentPartitionsBeforeWritingAnything)
{
    auto metadata = StructuralFixtures::metadata();
    struct Case
    {
        char const* message;
        std::function<void(Call&)> change;
    };
    std::vector<Case> const cases = {
        {"thisPartition >= previousPartition", [](Call& c) { c.thisPartition = 99, c.previousPartition = 100; }},
        {"footerPartition == 0 || thisPartition <= footerPartition",
         [](Call& c) { c.thisPartition = 101, c.footerPartition = 100; }},
        {"status != Packs::PartitionPack::PARTITION_GENERIC_STREAM || (status == "
         "Packs::PartitionPack::PARTITION_GENERIC_STREAM && writeMetadata == false)",
         [&](Call& c) { c.status = PP::PARTITION_GENERIC_STREAM, c.writeMetadata = true, c.metadata = metadata.get(); }},
        {"partitionKind == Packs::PartitionPack::BODY_PARTITION",
         [](Call& c) { c.status = PP::PARTITION_GENERIC_STREAM, c.kind = PP::HEADER_PARTITION; }},
        {"isLastPartition", [](Call& c) { c.kind = PP::FOOTER_PARTITION, c.footerPartition = 5; }},
        {"writeEssence == false",
         [](Call& c) { c.kind = PP::FOOTER_PARTITION, c.isLastPartition = true, c.writeEssence = true; }},
        {"footerPartition != 0", [](Call& c) { c.kind = PP::FOOTER_PARTITION, c.isLastPartition = true; }},
        {"runInSize == 0",
         [](Call& c) { c.kind = PP::FOOTER_PARTITION, c.isLastPartition = true, c.footerPartition = 5, c.runIn = 1; }},
        {"metadata != 0", [](Call& c) { c.writeMetadata = true; }},
    };
    for (Case const& k : cases)
    {
        CommonPartitionWriter w((K::OPBuilders::WrappingContext()));
        Call c;
        k.change(c);
        K::DataIO::Chain out;
        EXPECT_EQ(k.message, messageOf<K::Exceptions::Assertion>([&] { c.on(w, out); })) << k.message;
        EXPECT_TRUE(out.empty()) << k.message;
        EXPECT_EQ(0u, w.status()) << k.message;
    }
}

TEST(CommonPartitionWriter, AcceptsAPartitionAtThePreviousOffsetAndAFooterAtItsOwn)
{
    CommonPartitionWriter w((K::OPBuilders::WrappingContext()));
    K::DataIO::Chain out;
    Call c;
    c.kind = PP::FOOTER_PARTITION;
    c.thisPartition = c.previousPartition = c.footerPartition = 500;
    c.isLastPartition = true;
    c.writeIndex = true;
    auto result = c.on(w, out);
    PackFields f;
    f.kind = 4;
    f.thisPartition = f.previousPartition = f.footerPartition = 500;
    EXPECT_EQ(toHex(packBytes(f)), toHex(bytesOf(out)));
    EXPECT_EQ(PP::FOOTER_PARTITION, result.first->partitionKind());
}

TEST(CommonPartitionWriter, DeliversNoDataAndOnlyAfterAPartition)
{
    CommonPartitionWriter w((K::OPBuilders::WrappingContext()));
    K::DataIO::Chain out;
    bool complete = false;
    K::MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
    K::Templates::Rational<long long> duration(3, 2);
    EXPECT_EQ("firstPartitionWritten_",
              messageOf<K::Exceptions::Assertion>([&] { w.writeData(out, complete, updater, duration); }));
    Call().on(w, out);
    unsigned long long const size = out.data_size();
    EXPECT_EQ(2u, w.writeData(out, complete, updater, duration));
    EXPECT_TRUE(complete);
    EXPECT_EQ(size, out.data_size());
    EXPECT_EQ(K::Templates::Rational<long long>(3, 2), duration);
    EXPECT_EQ(0u, w.bodySID());
    EXPECT_EQ(0u, w.indexSID());
    EXPECT_EQ(0u, w.bodyOffset());
    EXPECT_EQ(0u, w.indexByteCount(true));
    EXPECT_EQ(1u, w.kagSize());
}

TEST(CommonPartitionWriter, ThePacksOwnRefusalsPassThrough)
{
    CommonPartitionWriter w((K::OPBuilders::WrappingContext()));
    K::DataIO::Chain out;
    Call c;
    c.kind = static_cast<PP::PartitionKind>(5);
    EXPECT_THROW(c.on(w, out), K::Exceptions::InvalidPartitionKind);
    Call d;
    d.status = static_cast<PP::PartitionStatus>(7);
    d.writeMetadata = true;
    auto metadata = StructuralFixtures::metadata();
    d.metadata = metadata.get();
    EXPECT_THROW(d.on(w, out), K::Exceptions::InvalidPartitionStatus);
}
