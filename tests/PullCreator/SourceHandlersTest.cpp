// The file writer's per-stream handlers, its listener set and its layout
// record, seen directly.

#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>
#include <Kavrel/MXFIO/Writing/GenericStreamPartitionWriter.h>
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>

#include "MXFIO/Writing/LayoutProperties.h"
#include "MXFIO/Writing/SourceHandlers.h"

#include "PullCreatorTestSupport.h"

#include <gtest/gtest.h>

using namespace PullCreatorTestSupport;
namespace M = K::MXFIO;
using Rational = K::Templates::Rational<long long>;
using Order = K::Metadata::PartitionMetadata;

namespace
{

// Drives the per-stream handlers, the listener set and the layout record without a creator around
// them. A handler is built from a layout, which it refers to, and a writer, which it shares;
// writes and hooks go through the handler to that writer. The generic stream handler leaves the
// container hooks without effect, while the container handler forwards them and offers access to
// the source if the writer has one. The listener manager is separate from this and passes caller
// objects to its listeners in address order.
M::LayoutProperties layout()
{
    return M::LayoutProperties(11, 22, 33);
}

TEST(LayoutProperties, DefaultsAndTheConstructorsValues)
{
    M::LayoutProperties const l = layout();
    EXPECT_EQ(11u, l.metadataSpareSpace);
    EXPECT_EQ(22u, l.metadataMaximumSpace);
    EXPECT_EQ(33u, l.runInLength);
    EXPECT_TRUE(l.writeRIP);
    EXPECT_FALSE(l.setIsRIPPresent);
    EXPECT_TRUE(l.footerHasMetadata);
    EXPECT_EQ(0u, l.metadataRepetitionPeriod);
    EXPECT_EQ(0u, l.metadataRepetitionCountdown);
    EXPECT_EQ(0u, l.masterEditUnitsPerPartition);
    // An unset period is a value that isSet() rejects, so callers must ask before using it. The
    // check says nothing about the sign: -1/1 below counts as set, and refusing negative periods
    // is left to the creator's setter.
    EXPECT_FALSE(M::isSet(l.masterSecondsPerPartition));
    EXPECT_FALSE(M::isSet(l.partitionMultiplexPeriod));
    EXPECT_TRUE(l.headerPartitionHasEssence);
    EXPECT_FALSE(l.runInKagAligned);
    EXPECT_EQ(Order::SERIALIZATIONORDER_KEY, l.serializationOrder);
    EXPECT_TRUE(M::isSet(Rational(3, 10)));
    EXPECT_TRUE(M::isSet(Rational(-1, 1)));
}

TEST(SourceHandlers, DurationsAddUpExactlyAndEveryWriteCountsAsAUnit)
{
    M::LayoutProperties const l = layout();
    StubStream* stream = new StubStream();
    // Each step delivers 20 bytes and a duration of 1/25. Three of them have to give exactly 3/25
    // and 60 bytes, which a sum of rounded floating-point values could not promise.
    for (int i = 0; i < 3; ++i)
        stream->steps.push_back(Step{true, Bytes(20, 0x33), true, 1, 25});
    M::GenericStreamSourceHandler::WriterPtr writer(
        new M::GenericStreamPartitionWriter(std::unique_ptr<K::GenericStream::Source>(stream), 3));
    M::GenericStreamSourceHandler handler(l, writer);
    // The handler keeps a reference and not a copy, so the layout must outlive it and later
    // changes to the layout would be seen through it.
    EXPECT_EQ(&l, &handler.layout());
    EXPECT_EQ(writer.get(), handler.writer());
    K::DataIO::Chain out;
    for (int i = 0; i < 3; ++i)
    {
        // Reset to false on each pass, so that a true result must come from this write and not
        // from the previous one.
        bool complete = false;
        M::BaseSourceHandler::FutureUpdaterPtr updater;
        handler.writeData(out, complete, updater);
        EXPECT_TRUE(complete);
    }
    EXPECT_TRUE(handler.sequentialDuration_ == Rational(3, 25));
    EXPECT_TRUE(handler.partitionDuration_ == Rational(3, 25));
    // The counter goes up by one for each write, whatever the duration the source reports for it.
    EXPECT_EQ(3u, handler.editUnitsInPartition_);
    EXPECT_EQ(60u, bytesOf(out).size());
}

TEST(SourceHandlers, AGenericStreamHandlerKeepsEveryDefault)
{
    M::LayoutProperties const l = layout();
    M::GenericStreamSourceHandler::WriterPtr writer(
        new M::GenericStreamPartitionWriter(std::unique_ptr<K::GenericStream::Source>(new StubStream()), 3));
    M::GenericStreamSourceHandler handler(l, writer);
    Header header;
    handler.serializationOrder(Order::SERIALIZATIONORDER_DEPTH_FIRST);
    // For a generic stream this adds no container description to the storage set, as the count of
    // 0 below confirms. The neighbouring calls have to be accepted as well, because code that
    // walks over handlers may call them without knowing the kind.
    handler.updateEssenceContainerData(*header.metadata, header.storage);
    handler.finalizeEssenceMetadata();
    handler.endOfFooterKAGSize(512);
    EXPECT_FALSE(handler.indexesAfterEndOfEssence());
    // Null is how a caller tells a stream handler from a container handler without a cast.
    EXPECT_EQ(nullptr, handler.essenceContainer());
    EXPECT_EQ(0u, header.storage->essenceContainerDataCount());
    EXPECT_TRUE(handler.sequentialDuration_ == Rational(0, 1));
    EXPECT_EQ(0u, handler.editUnitsInPartition_);
}

TEST(SourceHandlers, TheHeaderAndFooterHandlerForwardsToItsWriterAndHasNoSource)
{
    M::LayoutProperties const l = layout();
    // The base writer has no essence container behind it. The handler still reports itself as a
    // container handler, but partitionWriter() and source() are null, so a non-null
    // essenceContainer() does not guarantee a source.
    M::GenericContainerSourceHandler::WriterPtr writer(new M::BasePartitionWriter(K::OPBuilders::WrappingContext()));
    M::GenericContainerSourceHandler handler(l, writer);
    handler.serializationOrder(Order::SERIALIZATIONORDER_SIBLINGS_FIRST);
    EXPECT_EQ(Order::SERIALIZATIONORDER_SIBLINGS_FIRST, writer->serializationOrder());
    handler.endOfFooterKAGSize(4096);
    EXPECT_EQ(4096u, writer->endOfFooterKAGSize());
    EXPECT_FALSE(handler.indexesAfterEndOfEssence());
    EXPECT_EQ(&handler, handler.essenceContainer());
    EXPECT_EQ(nullptr, handler.partitionWriter());
    EXPECT_EQ(nullptr, handler.source());
    EXPECT_FALSE(handler.isCBE());
}

TEST(SourceHandlers, AnEssenceContainerHandlerReachesItsSourceAndForwardsTheHooks)
{
    // Declared before the writer because the source logs its own destruction: the writer, and the
    // source with it, has to go first.
    std::vector<std::string> log;
    Header header;
    M::LayoutProperties const l = layout();
    StubEssence* source = new StubEssence(&log);
    source->package = header.filePackage;
    // Set before the handler is asked, so that the true answer further down can be traced to the
    // source; the header and footer handler answers false.
    source->stub().afterEssence = true;
    M::GenericContainerSourceHandler::WriterPtr writer(new M::PartitionWriter(
        std::unique_ptr<K::GenericContainer::Source>(source), 1, 2, M::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
        M::INDEX_TABLE_GENERATION_ALL_SEGMENTS, false, M::INDEX_TABLE_SEGMENT_TYPE_CBE, K::OPBuilders::WrappingContext()));
    {
        // The inner block ends the handler's life while the writer is still held outside, which
        // makes the ownership visible in the log.
        M::GenericContainerSourceHandler handler(l, writer);
        EXPECT_EQ(source, handler.source());
        EXPECT_TRUE(handler.isCBE());
        EXPECT_TRUE(handler.indexesAfterEndOfEssence());
        handler.updateEssenceContainerData(*header.metadata, header.storage);
        EXPECT_EQ(1u, header.storage->essenceContainerDataCount());
        handler.finalizeEssenceMetadata();
        EXPECT_EQ(1u, entries(log, "finalize").size());
    }
    // The handler shared the writer: the source lives on with it.
    EXPECT_TRUE(entries(log, "source destroyed").empty());
}

TEST(SourceHandlers, AnEmptyWriterIsRefused)
{
    M::LayoutProperties const l = layout();
    // The empty pointer is caught in the handler's constructor, so no handler can exist without a
    // writer.
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<K::Exceptions::Assertion>([&] {
                  M::GenericContainerSourceHandler h(l, M::GenericContainerSourceHandler::WriterPtr());
              }));
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<K::Exceptions::Assertion>([&] {
                  M::GenericStreamSourceHandler h(l, M::GenericStreamSourceHandler::WriterPtr());
              }));
}

// Notes its own address at each call, so that a list shared by several recorders shows who was
// called and in what order. A null pack is reported as a test failure, and the list must be set
// before the first call.
struct Recorder : M::CreatorListener
{
    std::vector<Recorder const*>* calls;
    std::vector<unsigned long long> offsets;
    std::vector<unsigned long long> lengths;
    long useCount = 0;

    explicit Recorder(std::vector<Recorder const*>* c) : calls(c) {}
    void handlePartition(unsigned long long offset, PartitionPackPtr pack, unsigned long long packLength) override
    {
        calls->push_back(this);
        offsets.push_back(offset);
        lengths.push_back(packLength);
        EXPECT_NE(nullptr, pack.get());
    }
    void handleFutureUpdater(unsigned long long offset, FutureUpdaterPtr) override
    {
        calls->push_back(this);
        offsets.push_back(offset);
    }
};

TEST(ListenerManager, CallsEachListenerOnceInAscendingAddressOrder)
{
    std::vector<Recorder const*> calls;
    // An array gives the three listeners ascending addresses, which makes the expected order
    // predictable. They are added as 2, 0, 1 and again 0, so neither insertion order nor a
    // duplicate may show in the result.
    Recorder listeners[3] = {Recorder(&calls), Recorder(&calls), Recorder(&calls)};
    M::ListenerManager<M::CreatorListener> manager;
    manager.add(&listeners[2]);
    manager.add(&listeners[0]);
    manager.add(&listeners[1]);
    manager.add(&listeners[0]);
    manager.remove(nullptr);
    EXPECT_EQ(3u, manager.listeners().size());
    M::CreatorListener::PartitionPackPtr pack(new K::Packs::PartitionPack(
        K::Packs::buildPartitionPackKey(K::Packs::PartitionPack::BODY_PARTITION,
                                        K::Packs::PartitionPack::PARTITION_CLOSED_COMPLETE),
        1, 0, 0, label(op1aText()), std::unique_ptr<K::Types::Batch>()));
    manager.call(M::HandlePartitionCaller(512, pack, 108));
    // Three calls for four additions: the repeated listener is called once, and the order follows
    // the addresses.
    EXPECT_EQ((std::vector<Recorder const*>{&listeners[0], &listeners[1], &listeners[2]}), calls);
    EXPECT_EQ(std::vector<unsigned long long>{512}, listeners[1].offsets);
    EXPECT_EQ(std::vector<unsigned long long>{108}, listeners[1].lengths);
    manager.remove(&listeners[1]);
    calls.clear();
    // The list was cleared first, so what follows comes from this second call. With the middle
    // listener removed, the order of the other two is unchanged.
    manager.call(M::HandleFutureUpdaterCaller(77, M::CreatorListener::FutureUpdaterPtr()));
    EXPECT_EQ((std::vector<Recorder const*>{&listeners[0], &listeners[2]}), calls);
    manager.clear();
    EXPECT_TRUE(manager.empty());
}

TEST(ListenerManager, AThrowingListenerStopsTheWalk)
{
    struct Thrower : M::CreatorListener
    {
        void handlePartition(unsigned long long, PartitionPackPtr, unsigned long long) override
        {
            throw K::Exceptions::InvalidValue("stop", __FILE__, __LINE__);
        }
        void handleFutureUpdater(unsigned long long, FutureUpdaterPtr) override {}
    };
    std::vector<Recorder const*> calls;
    // One array so that the addresses are ordered: the thrower first.
    struct Pair
    {
        // Members declared in this order have ascending addresses, so the thrower is called first
        // even though it is added second.
        Thrower first;
        Recorder second{nullptr};
    } pair;
    pair.second.calls = &calls;
    M::ListenerManager<M::CreatorListener> manager;
    manager.add(&pair.second);
    manager.add(&pair.first);
    M::CreatorListener::PartitionPackPtr pack;
    // The exception passes through the manager to the caller, and the recorder behind the thrower
    // is not reached. The empty pack therefore does not trip the recorder's own null check.
    EXPECT_THROW(manager.call(M::HandlePartitionCaller(0, pack, 0)), K::Exceptions::InvalidValue);
    EXPECT_TRUE(calls.empty());
}

} // namespace
