/*
 * Drives the push writer over in-memory sinks and compares the resulting bytes with a snapshot
 * taken before each step. The usual order is to write the units, rewrite partition heads with
 * updatePartition, apply the patches with finishWork, and then destroy the creator; finish does
 * the whole sequence in one call. Offsets from the creator and its listeners count from the end of
 * the run-in, so a test with a run-in adds its length to find a byte in the sink. Failure tests
 * check the error and also what the sink and the kept packs look like afterwards.
 */
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/MXFIO/Writing/PartitionMetadataSerializationListener.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>
#include <Kavrel/Platform/Logging.h>

#include "CreatorTestSupport.h"

#include <PlatformTestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace CreatorTestSupport;

namespace
{

// Holds the kind as a plain number taken during the callback, so a later rewrite of the shared
// pack cannot change what was recorded.
struct Seen
{
    unsigned long long offset;
    unsigned kind;
    unsigned long long length;
};

// Keeps the events in the order they arrive. The tests use that order to compare against the
// offset order of the creator's map, and the updater offsets to find patched bytes in the sink.
struct Recorder : K::MXFIO::CreatorListener
{
    std::vector<Seen> partitions;
    std::vector<unsigned long long> updaters;
    void handlePartition(unsigned long long offset, PartitionPackPtr pack, unsigned long long length) override
    {
        partitions.push_back(Seen{offset, static_cast<unsigned>(pack->partitionKind()), length});
    }
    void handleFutureUpdater(unsigned long long offset, FutureUpdaterPtr) override { updaters.push_back(offset); }
};

// The map is ordered by offset and the footer comes last in the file. Call it after the footer has
// been written: earlier it would give the latest partition so far, and the map must not be empty.
unsigned long long footerOffset(K::MXFIO::Creator const& c)
{
    return c.partitionPacks().rbegin()->first;
}

/// The bytes outside [from, from + n) are those of before.
void expectOnlyChanged(Bytes const& before, Bytes const& after, unsigned long long from, unsigned long long n)
{
    // Equal sizes keep the two tail ranges below comparable. A failed ASSERT leaves this helper
    // but not the test that called it.
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(range(before, 0, from), range(after, 0, from));
    EXPECT_EQ(range(before, from + n, before.size() - from - n), range(after, from + n, after.size() - from - n));
}

} // namespace

TEST(CreatorWriting, EveryUnitGoesToTheSinkAndEveryPartitionIsKeptAtItsOffset)
{
    AppendSink sink;
    PushFile f(sink);
    f.add(3);
    Recorder recorder;
    f.creator->addListener(&recorder);
    std::vector<unsigned int> const statuses = f.writeAll();
    EXPECT_EQ(4u, statuses.back());

    K::MXFIO::Creator::PartitionPackMap const& packs = f.creator->partitionPacks();
    ASSERT_EQ(recorder.partitions.size(), packs.size());
    ASSERT_EQ(2u, packs.size());
    std::size_t i = 0;
    for (auto const& entry : packs)
    {
        // Map and recorder are walked in step, which also checks that partitions were announced in
        // offset order.
        Seen const& seen = recorder.partitions[i++];
        EXPECT_EQ(seen.offset, entry.first);
        EXPECT_EQ(seen.length, entry.second.length);
        EXPECT_EQ(seen.kind, static_cast<unsigned>(entry.second.pack->partitionKind()));
        PackAt const written(sink.bytes, entry.first);
        EXPECT_EQ(seen.kind, written.kind);
        EXPECT_EQ(entry.first, written.thisPartition);
        EXPECT_EQ(entry.second.pack->headerByteCount(), written.headerByteCount);
    }
    // The three elements follow the header's metadata, as handed out.
    unsigned long long const essence = packs.begin()->second.length + packs.begin()->second.pack->headerByteCount();
    // The elements are 100 bytes each and differ in the value passed for n, so swapped or repeated
    // elements would be noticed.
    for (unsigned n = 0; n < 3; ++n)
        EXPECT_EQ(element(100, static_cast<unsigned char>(0x30 + n)), range(sink.bytes, essence + 100 * n, 100));
    // Three elements of 100 bytes, with the footer directly behind them and no fill between.
    EXPECT_EQ(essence + 300, footerOffset(*f.creator));
}

TEST(CreatorWriting, TheSinksBytesBeforeTheCreatorAreTheRunIn)
{
    AppendSink sink;
    Bytes const runIn(100, 0xaa);
    sink.write(runIn.data(), runIn.size());
    PushFile f(sink);
    f.add(2);
    f.writeAll();

    EXPECT_EQ(runIn, range(sink.bytes, 0, 100));
    K::MXFIO::Creator::PartitionPackMap const& packs = f.creator->partitionPacks();
    // The header is kept at offset 0 although its first byte is byte 100 of the sink. The pack's
    // own fields follow the same rule, as the footer checks below show.
    ASSERT_EQ(0u, packs.begin()->first);
    EXPECT_EQ(2u, PackAt(sink.bytes, 100).kind);
    unsigned long long const footer = footerOffset(*f.creator);
    PackAt const written(sink.bytes, 100 + footer);
    EXPECT_EQ(4u, written.kind);
    EXPECT_EQ(footer, written.thisPartition);
    EXPECT_EQ(footer, written.footerPartition);
}

TEST(CreatorWriting, AUnitThatFailsReachesTheSinkNotAtAll)
{
    AppendSink sink;
    PushFile f(sink);
    f.add(1);
    f.writeAll();
    std::size_t const size = sink.bytes.size();
    // The file is already complete, so one more unit is an error, and it must be raised before
    // bytes go out.
    EXPECT_THROW(f.creator->writeUnit(true), K::Exceptions::Assertion);
    EXPECT_EQ(size, sink.bytes.size());
}

TEST(CreatorRewrite, TheHeaderIsClosedAndCompleteWithTheFootersOffset)
{
    VectorSink sink;
    PushFile f(sink, 0, true);
    f.add(3);
    f.writeAll(false);
    Bytes const before = sink.bytes;
    PackAt const original(before, 0);
    // Makes sure that the first write left the header in a different state; otherwise the rewrite
    // could do nothing and the test would still pass.
    ASSERT_NE(4u, original.status);
    ASSERT_EQ(0u, original.footerPartition);
    unsigned long long const footer = footerOffset(*f.creator);
    // The closed and complete status depends on the metadata supporting it, so this is a
    // precondition of the expectations below.
    ASSERT_EQ(PP::PARTITION_CLOSED_COMPLETE, K::Metadata::verifyPartitionMetadataStatus(*f.metadata, true));

    EXPECT_TRUE(f.creator->updatePartition(0, true));
    PackAt const rewritten(sink.bytes, 0);
    EXPECT_EQ(4u, rewritten.status);
    EXPECT_EQ(footer, rewritten.footerPartition);
    // Only the status byte and the FooterPartition field change.
    Bytes expected = before;
    expected[14] = 4;
    // The eight bytes of the field, 44 to 51, are copied from the result because their value was
    // checked above. The comparison is then about the bytes around them.
    for (int i = 0; i < 8; ++i)
        expected[44 + i] = sink.bytes[44 + i];
    EXPECT_EQ(expected, sink.bytes);
    // The sink is back where the client left it.
    EXPECT_EQ(before.size(), sink.absoluteOffset());

    // The pack in the creator's map has to change along with the bytes in the sink, or the two
    // would disagree about the partition.
    K::MXFIO::Creator::PackField const& kept = f.creator->partitionPacks().at(0);
    EXPECT_EQ(PP::PARTITION_CLOSED_COMPLETE, kept.pack->key()[14]);
    EXPECT_EQ(footer, kept.pack->footerPartition());
}

TEST(CreatorRewrite, ClosedOrOpenFollowsWhatTheMetadataSupports)
{
    VectorSink sink;
    PushFile f(sink);
    f.add(1);
    f.writeAll(false);
    // The expected status is computed from the metadata rather than fixed, since passing true asks
    // for the closed form but leaves completeness to what the metadata supports.
    PP::PartitionStatus const supported = K::Metadata::verifyPartitionMetadataStatus(*f.metadata, true);
    EXPECT_TRUE(f.creator->updatePartition(0, true));
    EXPECT_EQ(static_cast<unsigned>(supported), PackAt(sink.bytes, 0).status);
}

TEST(CreatorRewrite, ABodyPartitionWithoutMetadataGetsStatusFourAndTheFootersOffset)
{
    VectorSink sink;
    PushFile f(sink);
    f.add(4);
    f.creator->masterEditUnitsPerPartition(2);
    f.writeAll(false);
    unsigned long long const footer = footerOffset(*f.creator);
    unsigned long long body = 0;
    // Takes the last body partition without metadata. Zero can stand for none found, because
    // offset 0 belongs to the header.
    for (auto const& entry : f.creator->partitionPacks())
        if (entry.second.pack->partitionKind() == PP::BODY_PARTITION && entry.second.pack->headerByteCount() == 0)
            body = entry.first;
    ASSERT_NE(0u, body);
    Bytes const before = sink.bytes;
    K::MXFIO::Creator::PackField const& kept = f.creator->partitionPacks().at(body);

    // Open and incomplete is requested on purpose: with no metadata in the partition the request
    // has no effect, and the status still becomes 4.
    EXPECT_TRUE(f.creator->updatePartition(body, PP::PARTITION_OPEN_INCOMPLETE));
    PackAt const rewritten(sink.bytes, body);
    EXPECT_EQ(3u, rewritten.kind);
    EXPECT_EQ(4u, rewritten.status);
    EXPECT_EQ(footer, rewritten.footerPartition);
    EXPECT_EQ(body, rewritten.thisPartition);
    // Without metadata the rewrite covers just the pack's kept length, so the essence behind it
    // must stay as it was.
    expectOnlyChanged(before, sink.bytes, body, kept.length);
    EXPECT_EQ(PP::PARTITION_CLOSED_COMPLETE, kept.pack->key()[14]);
}

TEST(CreatorRewrite, GrownMetadataIsRefusedWithNothingWrittenAndThePackAsItWas)
{
    VectorSink sink;
    PushFile f(sink);
    f.add(2);
    f.writeAll(false);
    Bytes const before = sink.bytes;
    K::MXFIO::Creator::PackField const& kept = f.creator->partitionPacks().at(0);
    // A copy, because kept refers to the live pack and would show a change on both sides of the
    // comparison.
    K::KLV::Key const keyBefore = kept.pack->key();

    // PushFile was given no reserve here, so one more label makes the metadata longer than the
    // HeaderByteCount. Rewriting it would run into the essence, and the call returns false
    // instead.
    f.header.preface->appendEssenceContainer(label(op1aText()));
    EXPECT_FALSE(f.creator->updatePartition(0, PP::PARTITION_CLOSED_COMPLETE));
    EXPECT_EQ(before, sink.bytes);
    EXPECT_EQ(before.size(), sink.absoluteOffset());
    // Equal bytes alone would not reveal a rewrite with the same content. The position of the last
    // write shows that none started at the header.
    EXPECT_TRUE(sink.writesAt.size() == 0 || sink.writesAt.back() != 0);
    EXPECT_EQ(keyBefore, kept.pack->key());
    EXPECT_EQ(0u, kept.pack->footerPartition());
}

TEST(CreatorRewrite, ShrunkMetadataIsPaddedWithOneFillItemToTheHeaderByteCount)
{
    VectorSink sink;
    // Reserves 100 bytes behind the metadata, which the sum below depends on.
    PushFile f(sink, 100);
    f.add(2);
    f.writeAll(false);
    Bytes const before = sink.bytes;
    K::MXFIO::Creator::PackField const& kept = f.creator->partitionPacks().at(0);
    unsigned long long const headerByteCount = kept.pack->headerByteCount();

    f.header.preface->removeEssenceContainer(0);
    unsigned long long const need = f.metadata->serializedSize(true, true);
    // The 100 reserved bytes plus the 16 bytes of the removed label leave 116 to fill.
    ASSERT_EQ(headerByteCount - 116, need);
    EXPECT_TRUE(f.creator->updatePartition(0, PP::PARTITION_CLOSED_COMPLETE));
    // The fill starts where the shorter metadata ends, at the pack's length plus need, and reaches
    // exactly to the end of the old span. The essence therefore keeps its place.
    EXPECT_EQ(fillBytes(116), range(sink.bytes, kept.length + need, 116));
    expectOnlyChanged(before, sink.bytes, 0, kept.length + headerByteCount);
    EXPECT_EQ(headerByteCount, PackAt(sink.bytes, 0).headerByteCount);
}

TEST(CreatorRewrite, MetadataEndingTooFewBytesShortForAFillThrowsBeforeWriting)
{
    VectorSink sink;
    // The reserve of 30 is chosen so that one added label of 16 bytes leaves 14, too few for a
    // fill item of at least 17.
    PushFile f(sink, 30);
    f.add(1);
    f.writeAll(false);
    Bytes const before = sink.bytes;
    K::MXFIO::Creator::PackField const& kept = f.creator->partitionPacks().at(0);
    K::KLV::Key const keyBefore = kept.pack->key();

    f.header.preface->appendEssenceContainer(label(op1aText()));
    // The metadata itself still fits, so this case throws where metadata that is too long returns
    // false. The length is checked before the first write, and sink and pack stay as they were.
    EXPECT_EQ("Is not possible to make a KLV Fill item which is less than 17 bytes in length",
              messageOf<K::Exceptions::InvalidValue>([&] { f.creator->updatePartition(0, PP::PARTITION_CLOSED_COMPLETE); }));
    EXPECT_EQ(before, sink.bytes);
    EXPECT_EQ(keyBefore, kept.pack->key());
}

TEST(CreatorRewrite, AnOffsetWithoutAPartitionIsRefused)
{
    VectorSink sink;
    PushFile f(sink);
    f.add(1);
    f.writeAll();
    Bytes const before = sink.bytes;
    // The offset must be exactly where a partition starts. Offset 1 lies inside the header
    // partition and is still refused.
    EXPECT_EQ("it != impl_ -> offsetPartitionPacksMap_.end (): Invalid partition offset",
              messageOf<K::Exceptions::InvalidValue>([&] { f.creator->updatePartition(1, true); }));
    EXPECT_EQ(before, sink.bytes);
}

TEST(CreatorRewrite, WithoutMetadataTheClosedFormFails)
{
    VectorSink sink;
    K::MXFIO::Creator creator(MetadataPtr(), sink, 0, 0, K::OPBuilders::WrappingContext());
    // No partition has been written either, so offset 0 is unknown as well. The message shows that
    // the missing metadata is met before the offset is looked up.
    EXPECT_EQ("px_ != 0", messageOf<K::Exceptions::Assertion>([&] { creator.updatePartition(0, true); }));
}

// Such a sink cannot be moved to the partition, so the caller must have placed it there. With 10
// bytes of run-in and a footer at F, positions 9 + F and 11 + F are refused with different
// messages, and 10 + F is accepted.
TEST(CreatorRewrite, ASinkThatCannotSeekMustStandOnThePartition)
{
    struct Case
    {
        long long shift;
        char const* message;
    };
    Case const cases[] = {{-1, "pos >= offset"}, {1, "pos == offset"}, {0, nullptr}};
    for (Case const& c : cases)
    {
        FixedSink sink;
        Bytes const runIn(10, 0xaa);
        sink.write(runIn.data(), runIn.size());
        PushFile f(sink);
        f.add(1);
        f.writeAll(false);
        unsigned long long const footer = footerOffset(*f.creator);
        Bytes const before = sink.bytes;
        // Adding -1 to the unsigned sum wraps around and gives one less, as intended. The position
        // is set directly because this sink offers no seek.
        sink.position = 10 + footer + c.shift;
        if (c.message != nullptr)
        {
            EXPECT_EQ(c.message,
                      messageOf<K::Exceptions::Assertion>([&] { f.creator->updatePartition(footer, true); }));
            // Both refusals come before the first write.
            EXPECT_EQ(before, sink.bytes);
        }
        else
        {
            // The count taken before the call is the index of the first write the call makes, so
            // writesAt[writes] is where the rewrite began.
            std::size_t const writes = sink.writesAt.size();
            EXPECT_TRUE(f.creator->updatePartition(footer, true));
            ASSERT_LT(writes, sink.writesAt.size());
            EXPECT_EQ(10 + footer, sink.writesAt[writes]);
            // The footer is overwritten in place; had the bytes been appended, the sink would have
            // grown.
            EXPECT_EQ(before.size(), sink.bytes.size());
        }
    }
}

TEST(CreatorRewrite, ASeekableSinkIsMovedToThePartitionAndBack)
{
    VectorSink sink;
    Bytes const runIn(100, 0xaa);
    sink.write(runIn.data(), runIn.size());
    PushFile f(sink, 0, true);
    f.add(3);
    // One edit unit per partition gives body partitions between header and footer, so the seeks go
    // to the middle of the file as well as to its ends.
    f.creator->masterEditUnitsPerPartition(1);
    f.writeAll(false);
    unsigned long long const end = sink.absoluteOffset();
    Bytes const before = sink.bytes;
    for (auto const& entry : f.creator->partitionPacks())
    {
        std::size_t const writes = sink.writesAt.size();
        EXPECT_TRUE(f.creator->updatePartition(entry.first, true)) << entry.first;
        ASSERT_LT(writes, sink.writesAt.size());
        EXPECT_EQ(100 + entry.first, sink.writesAt[writes]);
        // The sink returns to the end after each rewrite, not after the last one alone, so a
        // client could go on writing between two calls.
        EXPECT_EQ(end, sink.absoluteOffset());
        EXPECT_EQ(4u, PackAt(sink.bytes, 100 + entry.first).status);
    }
    EXPECT_EQ(before.size(), sink.bytes.size());
    EXPECT_EQ(runIn, range(sink.bytes, 0, 100));
}

TEST(CreatorRewrite, ARunInOffTheGridNeverMakesTheHeadLonger)
{
    // A run-in of 100 bytes before partitions on a 512-byte grid: whether
    // the run-in counts in the grid or not, each rewritten head takes
    // exactly the pack's kept length and its HeaderByteCount.
    for (bool aligned : {false, true})
    {
        VectorSink sink;
        Bytes const runIn(100, 0xaa);
        sink.write(runIn.data(), runIn.size());
        PushFile f(sink, 0, true);
        f.add(3, 130);
        f.creator->runInKagAligned(aligned);
        f.creator->nonEssenceKAGSize(512);
        f.creator->footerKagAlignSize(512);
        f.writeAll(false);
        Bytes const before = sink.bytes;
        for (auto const& entry : f.creator->partitionPacks())
        {
            // Taken anew for each partition, since the rewrites before it have already changed
            // their own heads.
            Bytes const was = sink.bytes;
            unsigned long long const span = entry.second.length + entry.second.pack->headerByteCount();
            // A partition without metadata would leave the second part of the span untested.
            ASSERT_NE(0u, entry.second.pack->headerByteCount());
            EXPECT_TRUE(f.creator->updatePartition(entry.first, true)) << aligned << " " << entry.first;
            // The span starts at the sink position, run-in included. A head that was even one fill
            // byte too long would change the byte behind it and fail here.
            expectOnlyChanged(was, sink.bytes, 100 + entry.first, span);
            EXPECT_EQ(4u, PackAt(sink.bytes, 100 + entry.first).status);
        }
        EXPECT_EQ(before.size(), sink.bytes.size());
    }
}

TEST(CreatorRewrite, AnAlignedPrefaceIsRewrittenWhereItWasWritten)
{
    // The essence KAG of 1 leaves every head's metadata off the Preface's
    // grid of 512: the rewrite puts the Preface where the first write did,
    // and only the status and the FooterPartition change.
    for (bool aligned : {false, true})
    {
        SCOPED_TRACE(aligned);
        VectorSink sink;
        Bytes const runIn(100, 0xaa);
        sink.write(runIn.data(), runIn.size());
        PushFile f(sink, 0, true);
        f.add(2);
        f.creator->runInKagAligned(aligned);
        f.creator->alignPrefaceToGrid(true);
        f.creator->nonEssenceKAGSize(512);
        // A repetition period of 1 together with one edit unit per partition puts metadata in each
        // partition, as the loop checks, so each has a Preface to place.
        f.creator->metadataRepetitionPeriod(1);
        f.creator->masterEditUnitsPerPartition(1);
        f.writeAll(false);
        // Collects the expected changes of the whole loop and is compared once at the end, so
        // damage done to an earlier partition by a later rewrite would show too.
        Bytes expected = sink.bytes;
        unsigned long long const footer = footerOffset(*f.creator);
        for (auto const& entry : f.creator->partitionPacks())
        {
            ASSERT_NE(0u, entry.second.pack->headerByteCount());
            EXPECT_TRUE(f.creator->updatePartition(entry.first, true)) << entry.first;
            unsigned long long const at = 100 + entry.first;
            // Positions count from the start of the pack: for the header at byte 100, the status
            // is byte 114 and the FooterPartition field is bytes 144 to 151.
            expected[at + 14] = 4;
            Bytes const offset = be(footer, 8);
            std::copy(offset.begin(), offset.end(), expected.begin() + static_cast<std::ptrdiff_t>(at + 44));
        }
        EXPECT_EQ(expected, sink.bytes);
    }
}

TEST(CreatorRewrite, AGenericStreamPartitionKeepsItsStatus)
{
    VectorSink sink;
    PushFile f(sink);
    f.add(1);
    std::unique_ptr<StubStream> stream(new StubStream);
    stream->steps.push_back(Step{true, element(60), true, 0, 1});
    // The stream is handed over to the creator, so the test must not use or delete it afterwards.
    f.creator->addGenericStream(std::unique_ptr<K::GenericStream::Source>(stream.release()), 1);
    f.writeAll();
    unsigned long long streamPartition = 0;
    for (auto const& entry : f.creator->partitionPacks())
        if (entry.second.pack->isGenericStreamsPartition())
            streamPartition = entry.first;
    // Zero is the header's offset, so it can mean that no generic stream partition was found.
    ASSERT_NE(0u, streamPartition);
    EXPECT_TRUE(f.creator->updatePartition(streamPartition, PP::PARTITION_CLOSED_COMPLETE));
    // The closed status asked for is ignored here: the call succeeds, but the stream partition's
    // status byte stays 0x11.
    EXPECT_EQ(0x11u, PackAt(sink.bytes, streamPartition).status);
}

namespace
{

// Notes offset and kind at each call and hands out the bytes in extra. The test changes extra
// through its own pointer after the creator has been given the listener.
struct ExtraListener : K::MXFIO::PartitionMetadataSerializationListener
{
    std::vector<std::pair<unsigned long long, unsigned>> calls;
    Bytes extra;
    void beforeSerialization(unsigned long long offset, PP::PartitionKind kind, Md::PartitionMetadata&) override
    {
        calls.push_back(std::make_pair(offset, static_cast<unsigned>(kind)));
    }
    void appendExtraData(K::DataIO::Chain& out) override { appendBytes(out, extra); }
};

} // namespace

TEST(CreatorRewrite, TheSerializationListenerIsAskedOnEveryRewriteAndItsBytesFollowTheMetadata)
{
    VectorSink sink;
    // The reserve of 100 bytes leaves room for the listener's 24 extra bytes and for a fill item
    // of 76 after them. Without it the header would not fit its HeaderByteCount.
    PushFile f(sink, 100);
    f.add(2);
    f.creator->masterEditUnitsPerPartition(1);
    f.writeAll(false);
    ExtraListener* listener = new ExtraListener;
    // Set after the file was written, so calls holds the rewrites and nothing from the first pass.
    f.creator->setPartitionMetadataSerializationListener(K::MXFIO::PullCreator::SerializationListenerPtr(listener));
    listener->extra = hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00 83 00 00 04 01 02 03 04");

    for (auto const& entry : f.creator->partitionPacks())
        EXPECT_TRUE(f.creator->updatePartition(entry.first, true));
    // The listener is called for partitions of each kind, one call per rewrite and in the order of
    // the rewrites.
    ASSERT_EQ(f.creator->partitionPacks().size(), listener->calls.size());
    std::size_t i = 0;
    for (auto const& entry : f.creator->partitionPacks())
    {
        EXPECT_EQ(entry.first, listener->calls[i].first);
        EXPECT_EQ(static_cast<unsigned>(entry.second.pack->partitionKind()), listener->calls[i].second);
        ++i;
    }
    K::MXFIO::Creator::PackField const& header = f.creator->partitionPacks().at(0);
    // The extra bytes must begin exactly where the serialized metadata ends, ahead of the fill.
    unsigned long long const metadataEnd = header.length + f.metadata->serializedSize(true, true);
    EXPECT_EQ(listener->extra, range(sink.bytes, metadataEnd, listener->extra.size()));
}

TEST(CreatorPatches, EveryPatchIsAppliedInOffsetOrderAfterTheRunIn)
{
    VectorSink sink;
    Bytes const runIn(100, 0xaa);
    sink.write(runIn.data(), runIn.size());
    PushFile f(sink);
    PatchingEssence* essence = f.add(3);
    std::vector<unsigned long long> calls;
    // The third element's patch is registered before the first one's, but the calls must still
    // come in the order of offsets in the file.
    essence->patches[3] = UpdaterPtr(new Patch(hex("de ad"), 18, &calls));
    essence->patches[1] = UpdaterPtr(new Patch(hex("be ef"), 18, &calls));
    Recorder recorder;
    f.creator->addListener(&recorder);
    f.writeAll();
    ASSERT_EQ(2u, recorder.updaters.size());
    Bytes const before = sink.bytes;

    f.creator->finishWork(sink);
    EXPECT_EQ(recorder.updaters, calls);
    Bytes expected = before;
    // Position in the sink is run-in plus the element's offset plus the patch's own shift of 18.
    expected[100 + recorder.updaters[0] + 18] = 0xbe;
    expected[100 + recorder.updaters[0] + 19] = 0xef;
    expected[100 + recorder.updaters[1] + 18] = 0xde;
    expected[100 + recorder.updaters[1] + 19] = 0xad;
    EXPECT_EQ(expected, sink.bytes);
    // The sink stays behind the last patch, at shift 18 plus 2 bytes written; finishWork does not
    // go back to the end. A client that wants to append must seek there first.
    EXPECT_EQ(100 + recorder.updaters[1] + 20, sink.absoluteOffset());
    // The first element's patch lands inside its own length field.
    unsigned long long const essenceStart =
        f.creator->partitionPacks().at(0).length + f.creator->partitionPacks().at(0).pack->headerByteCount();
    EXPECT_EQ(essenceStart, recorder.updaters[0]);
}

// Patches are kept by offset, so a second one for the same offset must be added beside the first
// and not replace it.
TEST(CreatorPatches, TwoPatchesAtOneOffsetAreBothApplied)
{
    VectorSink sink;
    PushFile f(sink);
    f.add(1);
    // An empty piece that opens an item, then the item itself: both come at
    // the same offset, each with a patch of its own.
    PatchingStream* stream = new PatchingStream;
    // The empty piece adds no bytes to the sink, which is why the next piece starts at the same
    // offset.
    stream->steps.push_back(Step{true, Bytes(), false, 0, 1});
    stream->steps.push_back(Step{true, element(60), true, 0, 1});
    std::vector<unsigned long long> calls;
    stream->patches[1] = UpdaterPtr(new Patch(hex("11"), 17, &calls));
    stream->patches[2] = UpdaterPtr(new Patch(hex("22"), 19, &calls));
    f.creator->addGenericStream(std::unique_ptr<K::GenericStream::Source>(stream), 1);
    Recorder recorder;
    f.creator->addListener(&recorder);
    f.writeAll();
    ASSERT_EQ(2u, recorder.updaters.size());
    // The test depends on this: with different offsets the two patches could not collide.
    ASSERT_EQ(recorder.updaters[0], recorder.updaters[1]);
    ASSERT_EQ(element(60), range(sink.bytes, recorder.updaters[0], 60));

    f.creator->finishWork(sink);
    EXPECT_EQ(2u, calls.size());
    // The shifts 17 and 19 do not overlap, so both bytes remain visible whichever patch is applied
    // first.
    EXPECT_EQ(0x11, sink.bytes[recorder.updaters[0] + 17]);
    EXPECT_EQ(0x22, sink.bytes[recorder.updaters[0] + 19]);
}

TEST(CreatorPatches, APatchNotReadyStopsWithTheEarlierOnesWritten)
{
    VectorSink sink;
    PushFile f(sink);
    PatchingEssence* essence = f.add(3);
    Patch* late = new Patch(hex("22"), 18);
    // Set through the raw pointer before the patch is handed over. It stands between two ready
    // patches, so the test can see what happens on either side of it.
    late->isReady = false;
    essence->patches[1] = UpdaterPtr(new Patch(hex("11"), 18));
    essence->patches[2] = UpdaterPtr(late);
    essence->patches[3] = UpdaterPtr(new Patch(hex("33"), 18));
    Recorder recorder;
    f.creator->addListener(&recorder);
    f.writeAll();
    ASSERT_EQ(3u, recorder.updaters.size());

    EXPECT_EQ("it -> second -> ready (): \"FutureUpdater not ready at the end of file creation\"",
              messageOf<K::Exceptions::Assertion>([&] { f.creator->finishWork(sink); }));
    // Patches before the one that is not ready stay in the sink, since finishWork does not undo
    // them. The third is not reached, and its place must not hold 0x33.
    EXPECT_EQ(0x11, sink.bytes[recorder.updaters[0] + 18]);
    EXPECT_NE(0x33, sink.bytes[recorder.updaters[2] + 18]);
}

TEST(CreatorPatches, APatchBeyondTheSinksEndIsRefused)
{
    VectorSink sink;
    PushFile f(sink);
    PatchingEssence* essence = f.add(1);
    // The shift of 1,048,576 lies far behind the end of this small file. The patch must fail
    // rather than extend the sink.
    essence->patches[1] = UpdaterPtr(new Patch(hex("11"), 1u << 20));
    f.writeAll();
    Bytes const before = sink.bytes;
    EXPECT_THROW(f.creator->finishWork(sink), K::Exceptions::IOError);
    EXPECT_EQ(before, sink.bytes);
}

TEST(CreatorFinish, OneCallClosesTheFile)
{
    VectorSink sink;
    PushFile f(sink, 0, true);
    PatchingEssence* essence = f.add(3);
    essence->patches[1] = UpdaterPtr(new Patch(hex("be ef"), 18));
    Recorder recorder;
    f.creator->addListener(&recorder);
    std::vector<unsigned int> updates;
    // There is no writeAll before this: finish writes the remaining units itself, then rewrites
    // the header and applies the patches. The callback notes the status at each call, which shows
    // when the client may still update the metadata.
    EXPECT_TRUE(f.creator->finish(sink, [&] { updates.push_back(f.creator->status()); }));
    EXPECT_EQ(4u, f.creator->status());
    // Before the footer carries the metadata, and before the header does.
    EXPECT_EQ((std::vector<unsigned int>{3, 4}), updates);
    PackAt const header(sink.bytes, 0);
    EXPECT_EQ(4u, header.status);
    EXPECT_EQ(footerOffset(*f.creator), header.footerPartition);
    ASSERT_EQ(1u, recorder.updaters.size());
    EXPECT_EQ(hex("be ef"), range(sink.bytes, recorder.updaters[0] + 18, 2));
    // Back at the end of the file, where a client's next bytes belong.
    EXPECT_EQ(sink.bytes.size(), sink.absoluteOffset());
}

TEST(CreatorFinish, ACreatorDestroyedBeforeItsFileIsFinishedSaysWhatIsMissing)
{
    std::string const header = "its header partition was not rewritten after the footer (updatePartition)";
    std::string const footer = "its footer was never written";
    std::string const patches = "1 of its length patches were not applied (finishWork)";
    struct Case
    {
        char const* what;
        // Brings the file to the state in which the creator is then destroyed. The cases go step
        // by step towards a finished file, and missing lists what is still owed at that point.
        std::function<void(PushFile&, VectorSink&)> steps;
        std::vector<std::string> missing;
    };
    std::vector<Case> const cases = {
        {"nothing written", [](PushFile&, VectorSink&) {}, {}},
        {"two units", [](PushFile& f, VectorSink&) { f.creator->writeUnit(true), f.creator->writeUnit(true); },
         {footer, header, patches}},
        {"every unit", [](PushFile& f, VectorSink&) { f.writeAll(); }, {header, patches}},
        {"every unit and the header",
         [](PushFile& f, VectorSink&) {
             f.writeAll();
             f.creator->updatePartition(0, true);
         },
         {patches}},
        {"every step by hand",
         [](PushFile& f, VectorSink& sink) {
             f.writeAll();
             f.creator->updatePartition(0, true);
             f.creator->finishWork(sink);
         },
         {}},
        {"finish", [](PushFile& f, VectorSink& sink) { f.creator->finish(sink); }, {}},
    };
    // Destroyed while the error that stopped the writing leaves: the client
    // has that error, and no second word comes.
    {
        VectorSink sink;
        // Declared outside the try block so that it is still capturing when PushFile, inside the
        // block, is destroyed by the exception passing through.
        PlatformTestSupport::LogCapture log;
        try
        {
            PushFile f(sink, 0, true);
            f.add(3);
            f.creator->writeUnit(true);
            throw std::runtime_error("the client's essence failed");
        }
        catch (std::runtime_error const&)
        {
        }
        EXPECT_TRUE(log.lines.empty());
    }
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        VectorSink sink;
        PushFile f(sink, 0, true);
        // One registered patch gives the count of 1 in the expected text.
        f.add(3)->patches[1] = UpdaterPtr(new Patch(hex("be ef"), 18));
        c.steps(f, sink);
        // Starts after the steps, so the lines captured come from the destruction and not from the
        // writing.
        PlatformTestSupport::LogCapture log;
        // Destroys the creator alone, while the sink and the rest of PushFile still exist.
        f.creator.reset();
        if (c.missing.empty())
        {
            EXPECT_TRUE(log.lines.empty());
            continue;
        }
        // One line names everything that is missing; it is not one line for each step.
        ASSERT_EQ(1u, log.lines.size());
        EXPECT_EQ("kavrel", log.lines[0].name);
        EXPECT_EQ(K::Platform::LOG_LEVEL_ERROR, log.lines[0].level);
        std::string const text(log.lines[0].text.begin(), log.lines[0].text.end());
        EXPECT_NE(std::string::npos, text.find("finished: The creator was destroyed before its file was finished: "))
            << text;
        for (std::string const& m : {footer, header, patches})
        {
            // All three messages are looked up in each such case, so a step reported as missing
            // although it was done fails just like one left out.
            bool const expected = std::find(c.missing.begin(), c.missing.end(), m) != c.missing.end();
            EXPECT_EQ(expected, text.find(m) != std::string::npos) << m << " in " << text;
        }
        EXPECT_NE(std::string::npos, text.find("Call finish before the creator goes.")) << text;
    }
}
