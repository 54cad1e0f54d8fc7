// The generic stream writer: status 0x11 partitions, the fill after each
// item, the end of the stream and the refusals.

#include <Kavrel/MXFIO/Writing/GenericStreamPartitionWriter.h>

#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace PartitionWritingFixtures;
using K::MXFIO::GenericStreamPartitionWriter;
using PP = K::Packs::PartitionPack;
using Rational = K::Templates::Rational<long long>;

namespace
{

struct Fixture
{
    StubStream* source = nullptr;
    std::unique_ptr<GenericStreamPartitionWriter> writer;

    explicit Fixture(std::vector<Step> steps = {}, unsigned kag = 1)
    {
        std::unique_ptr<StubStream> s(new StubStream());
        s->steps.assign(steps.begin(), steps.end());
        s->kag = kag;
        source = s.get();
        writer.reset(new GenericStreamPartitionWriter(std::move(s), 7));
    }

    unsigned data(K::DataIO::Chain& out)
    {
        bool complete = false;
        K::MXFIO::AbstractPartitionWriter::FutureUpdaterPtr updater;
        Rational duration(0, 1);
        return writer->writeData(out, complete, updater, duration);
    }
};

Step item(std::size_t n, bool complete = true)
{
    return Step{true, Bytes(n, 0x33), complete, 0, 1};
}

std::unique_ptr<K::Types::Batch> noLabels()
{
    return std::unique_ptr<K::Types::Batch>(new K::Types::Batch(16));
}

} // namespace

TEST(GenericStreamPartitionWriter, WritesABodyPartitionOfStatus0x11WhateverStatusAndIndexAsked)
{
    Fixture f;
    f.writer->kagSize(256);
    EXPECT_EQ(0u, f.writer->status());
    K::DataIO::Chain out, extra;
    auto result = f.writer->writePartition(nullptr, PP::BODY_PARTITION, PP::PARTITION_OPEN_INCOMPLETE, 2048, 1024, 0,
                                           label(op1aText()), noLabels(), false, true, true, false, 0, out, extra);
    PackFields p;
    p.kind = 3;
    p.status = 0x11;
    p.kag = 256;
    p.thisPartition = 2048;
    p.previousPartition = 1024;
    p.bodySID = 7;
    EXPECT_EQ(toHex(packBytes(p) + fillBytes(256 - 108)), toHex(bytesOf(out)));
    EXPECT_EQ(256u, result.second);
    EXPECT_TRUE(result.first->isGenericStreamsPartition());
    EXPECT_EQ(0u, result.first->indexByteCount());
    EXPECT_EQ(0u, result.first->indexSID());
    EXPECT_EQ(1u, f.writer->status());
}

TEST(GenericStreamPartitionWriter, RefusesWhatAGenericStreamPartitionCannotBe)
{
    auto metadata = StructuralFixtures::metadata();
    struct Case
    {
        char const* message;
        PP::PartitionKind kind;
        bool writeMetadata, writeEssence;
        unsigned long long runIn;
    };
    Case const cases[] = {
        {"(writeMetadata == false): GenericStreamPartition does not contain metadata.", PP::BODY_PARTITION, true,
         true, 0},
        {"(writeEssence == true): GenericStreamPartition must contain essence.", PP::BODY_PARTITION, false, false,
         0},
        {"(runInSize == 0): GenericStreamPartition is a body partition and does not support runIn.",
         PP::BODY_PARTITION, false, true, 8},
        {"(partitionKind == PartitionPack::BODY_PARTITION): GenericStreamPartition must be a body partition.",
         PP::FOOTER_PARTITION, false, true, 0},
        {"(partitionKind == PartitionPack::BODY_PARTITION): GenericStreamPartition must be a body partition.",
         PP::HEADER_PARTITION, false, true, 0},
    };
    for (Case const& c : cases)
    {
        Fixture f;
        K::DataIO::Chain out, extra;
        EXPECT_EQ(c.message, messageOf<K::Exceptions::InvalidValue>([&] {
                      f.writer->writePartition(metadata.get(), c.kind, PP::PARTITION_CLOSED_COMPLETE, 10, 0, 10,
                                               label(op1aText()), noLabels(), c.writeMetadata, false,
                                               c.writeEssence, true, c.runIn, out, extra);
                  }));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(0u, f.writer->status());
    }
}

TEST(GenericStreamPartitionWriter, RefusesANullSourceAtOnce)
{
    EXPECT_EQ("source.get () != 0: A generic stream partition writer needs a source.",
              messageOf<K::Exceptions::InvalidValue>([] { GenericStreamPartitionWriter w(nullptr, 1); }));
}

TEST(GenericStreamPartitionWriter, PadsEachEndedItemToTheSourcesKAGFromTheStartOfTheUnit)
{
    struct Case
    {
        unsigned kag;
        std::size_t before, size;
        bool complete;
        std::size_t fill;
    };
    Case const cases[] = {
        {512, 0, 100, true, 412},  {512, 0, 500, true, 524}, // 12 bytes cannot hold a fill item
        {512, 0, 512, true, 0},    {512, 100, 100, true, 312},
        {512, 0, 100, false, 0},   {0, 0, 100, true, 0},     {1, 0, 100, true, 0},
    };
    for (Case const& c : cases)
    {
        Fixture f({item(c.size, c.complete), item(1)}, c.kag);
        K::DataIO::Chain out;
        appendBytes(out, Bytes(c.before, 0x44));
        EXPECT_EQ(1u, f.data(out));
        Bytes expected = Bytes(c.before, 0x44) + Bytes(c.size, 0x33);
        if (c.fill != 0)
            expected = expected + fillBytes(c.fill);
        EXPECT_EQ(toHex(expected), toHex(bytesOf(out))) << c.kag << " " << c.size;
    }
}

TEST(GenericStreamPartitionWriter, FillsOfSuccessiveUnitsShareOneBlock)
{
    // Each unit's fill follows the last one in the same memory, where a new
    // block per fill would put it elsewhere; the first unit's bytes stay as
    // they were while the second is made.
    Fixture f({item(100), item(100), item(1)}, 512);
    K::DataIO::Chain first, second;
    EXPECT_EQ(1u, f.data(first));
    EXPECT_EQ(1u, f.data(second));
    Bytes const expected = Bytes(100, 0x33) + fillBytes(412);
    EXPECT_EQ(toHex(expected), toHex(bytesOf(first)));
    EXPECT_EQ(toHex(expected), toHex(bytesOf(second)));
    K::DataIO::Slice const& firstFill = *--first.end();
    K::DataIO::Slice const& secondFill = *--second.end();
    ASSERT_EQ(412u, firstFill.size());
    ASSERT_EQ(412u, secondFill.size());
    EXPECT_EQ(firstFill.end(), secondFill.begin());
}

TEST(GenericStreamPartitionWriter, AnEndedStreamIsNotAskedAgain)
{
    Fixture f({Step{false, Bytes(), true, 0, 1}});
    K::DataIO::Chain out;
    EXPECT_EQ(2u, f.data(out)); // before any partition: allowed
    EXPECT_EQ(2u, f.data(out));
    EXPECT_EQ(1u, f.source->calls);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, f.writer->status());
}

TEST(GenericStreamPartitionWriter, TheLastItemFinishesTheStream)
{
    Fixture f({item(10), item(20)});
    K::DataIO::Chain head, extra, out;
    f.writer->writeGenericStreamPartition(0, 0, 0, label(op1aText()), noLabels(), false, head, extra);
    EXPECT_EQ(1u, f.data(out));
    EXPECT_EQ(1u, f.writer->status());
    EXPECT_EQ(2u, f.data(out));
    EXPECT_EQ(2u, f.writer->status());
    EXPECT_EQ(2u, f.data(out));
    EXPECT_EQ(2u, f.source->calls);
    EXPECT_EQ(30u, out.data_size());
}
