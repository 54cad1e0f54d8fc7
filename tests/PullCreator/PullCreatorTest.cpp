// The file writer's public face: what construction leaves, the options and
// their checks, stream numbering, registration with its refusals, and
// substitution.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Writing/DefaultSIDGenerator.h>

#include "PullCreatorTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace PullCreatorTestSupport;
namespace E = K::Exceptions;
using Rational = K::Templates::Rational<long long>;

namespace
{

// Builds creators over a fixture header and checks what their public calls return, refuse and pass
// on to the sources. A registration asks the installed SID generator for numbers by a running
// 1-based ordinal, checks them against the streams already held, then hands the source to a
// writer. With the default numbering, ordinal n yields BodySID 2n-1 and IndexSID 2n, which is
// where the expected 1, 3 and 5 come from. The fake sources and the recording generator write to
// one shared log, so the tests read the effects of a call from its entries. Refusals are compared
// by exception type and full message text, then followed by another call that shows what state was
// left.
TEST(PullCreatorConstruction, BothConstructorsStartBeforeTheHeaderWithTheDefaults)
{
    K::OPBuilders::WrappingContext context;
    context.minorVersion = 3;
    context.isSparse.use = true;
    // Forms 0 and 1 pass the leading flag as false and true, and form 2 uses the constructor that
    // lacks it. The expectations below are the same for the three, so neither the flag nor its
    // absence may change these defaults.
    for (int form = 0; form < 3; ++form)
    {
        Header header;
        // The raw pointer is released from the fixture into the creator's own pointer type, so the
        // fixture must not be used to reach the metadata after this line.
        PullCreator::PartitionMetadataPtr metadata(header.metadata.release());
        std::unique_ptr<PullCreator> creator(form == 2 ? new PullCreator(metadata, 10, 20, 30, context)
                                                       : new PullCreator(form == 1, metadata, 10, 20, 30, context));
        SCOPED_TRACE(form);
        EXPECT_EQ(0u, creator->status());
        EXPECT_TRUE(creator->headerPartitionHasIndex());
        EXPECT_FALSE(creator->createSeparatePartitionsForIndex());
        EXPECT_FALSE(creator->indexTableIsOnNextBodyPartition());
        EXPECT_FALSE(creator->useFirstContainerForIndexTableGenerationOnHeader());
        EXPECT_FALSE(creator->runInKagAligned());
        EXPECT_FALSE(creator->alignPrefaceToGrid());
        EXPECT_EQ(K::Metadata::PartitionMetadata::SERIALIZATIONORDER_KEY, creator->serializationOrder());
        EXPECT_EQ(nullptr, creator->getPartitionMetadataSerializationListener().get());
        EXPECT_TRUE(creator->creatorSources().empty());
        ASSERT_NE(nullptr, creator->sidGenerator());
        EXPECT_NE(nullptr, dynamic_cast<K::MXFIO::DefaultSIDGenerator*>(creator->sidGenerator()));
        // These three values show that the context given to the constructor was taken over as it
        // stood: sparse is requested through use, while known is still false because nothing has
        // been resolved yet.
        EXPECT_EQ(3, creator->wrappingContext().minorVersion);
        EXPECT_TRUE(creator->wrappingContext().isSparse.use);
        EXPECT_FALSE(creator->wrappingContext().isSparse.known);
    }
}

TEST(PullCreatorConstruction, AnEmptyMetadataConstructsButCannotAlignThePreface)
{
    // The constructor accepts an empty metadata pointer without touching it. The failure comes
    // later, from the first option that has to pass its value on to the metadata.
    PullCreator creator(PullCreator::PartitionMetadataPtr(), 0, 0, 0, K::OPBuilders::WrappingContext());
    EXPECT_EQ(0u, creator.status());
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<E::Assertion>([&] { creator.alignPrefaceToGrid(true); }));
    // The flag reads true although the setter threw, so the option is stored before the metadata
    // is reached. A caller that catches the assertion is left with the new value.
    EXPECT_TRUE(creator.alignPrefaceToGrid());
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<E::Assertion>([&] { creator.nonEssenceKAGSize(512); }));
    // Switched off, the alignment still goes to the metadata.
    PullCreator plain(PullCreator::PartitionMetadataPtr(), 0, 0, 0, K::OPBuilders::WrappingContext());
    // A second creator is needed here because the first one now has alignment switched on. This
    // one shows that the KAG size reaches for the metadata with alignment off as well.
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<E::Assertion>([&] { plain.nonEssenceKAGSize(512); }));
    EXPECT_EQ("px_ != 0", StructuralFixtures::messageOf<E::Assertion>([&] { plain.alignPrefaceToGrid(false); }));
}

// The accessor hands out a reference to the creator's own context. A change made through one call
// is seen by the next, whereas a returned copy would lose it.
TEST(PullCreatorConstruction, TheWrappingContextIsTheLiveCopy)
{
    Creator c;
    c.creator->wrappingContext().singleIndexLocation.use = true;
    EXPECT_TRUE(c.creator->wrappingContext().singleIndexLocation.use);
}

TEST(DefaultSIDGenerator, NumbersBodyAndIndexStreamsInPairs)
{
    struct Case
    {
        unsigned n, body, index;
    };
    // The last two rows pin unsigned wraparound. For n = 0, 2n-1 wraps to UINT_MAX and 2n is 0.
    // For n = 0x80000000, 2n overflows to 0, so the pair is the same again. The generator itself
    // refuses neither; a zero ID is turned down by the creator when it registers a stream.
    Case const cases[] = {{1, 1, 2}, {2, 3, 4}, {3, 5, 6}, {0, UINT_MAX, 0}, {0x80000000u, UINT_MAX, 0}};
    K::MXFIO::DefaultSIDGenerator generator;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(c.body, generator.bodySID(c.n));
        EXPECT_EQ(c.index, generator.indexSID(c.n));
    }
}

TEST(PullCreatorOptions, GettersReturnWhatTheSettersStored)
{
    Creator c;
    PullCreator& p = *c.creator;
    // Every value set here is the opposite of the default checked in the construction test, so a
    // getter that ignored its setter and returned the default would fail.
    p.headerPartitionHasIndex(false);
    p.createSeparatePartitionsForIndex(true);
    p.indexTableIsOnNextBodyPartition(true);
    p.useFirstContainerForIndexTableGenerationOnHeader(true);
    p.runInKagAligned(true);
    p.serializationOrder(K::Metadata::PartitionMetadata::SERIALIZATIONORDER_SIBLINGS_FIRST);
    EXPECT_FALSE(p.headerPartitionHasIndex());
    EXPECT_TRUE(p.createSeparatePartitionsForIndex());
    EXPECT_TRUE(p.indexTableIsOnNextBodyPartition());
    EXPECT_TRUE(p.useFirstContainerForIndexTableGenerationOnHeader());
    EXPECT_TRUE(p.runInKagAligned());
    EXPECT_EQ(K::Metadata::PartitionMetadata::SERIALIZATIONORDER_SIBLINGS_FIRST, p.serializationOrder());
    // The setters without getters take any value at any time.
    p.writeRIP(false, true);
    p.footerHasMetadata(false);
    p.metadataRepetitionPeriod(3);
    p.masterEditUnitsPerPartition(10);
    p.masterSecondsPerPartition(Rational(2, 1));
    p.partitionMultiplexPeriod(Rational(3, 10));
    p.metadataSpareSpace(100);
    p.metadataMaximumSpace(200);
    p.headerPartitionHasEssence(false);
    p.footerKagAlignSize(4096);
    // Setting options must not start the file: the status is still 0, the value it has right after
    // construction.
    EXPECT_EQ(0u, p.status());
}

TEST(PullCreatorOptions, ANegativeMultiplexPeriodIsRefused)
{
    Creator c;
    // The message is the failed condition followed by its explanation, as in the other refusals
    // with a text. Zero lies on the permitted side of the check, which is why 0/1 is set right
    // afterwards without an exception.
    EXPECT_EQ("period >= 0: A partition multiplex period cannot be negative.",
              StructuralFixtures::messageOf<E::InvalidValue>(
                  [&] { c.creator->partitionMultiplexPeriod(Rational(-1, 5)); }));
    c.creator->partitionMultiplexPeriod(Rational(0, 1));
    c.creator->partitionMultiplexPeriod(Rational(1, 5));
}

TEST(PullCreatorOptions, TheSerializationListenerIsShared)
{
    // Both hooks are empty because the test compares pointers and never serializes anything; they
    // exist so that the struct can be instantiated.
    struct Hook : K::MXFIO::PartitionMetadataSerializationListener
    {
        void beforeSerialization(unsigned long long, K::Packs::PartitionPack::PartitionKind,
                                 K::Metadata::PartitionMetadata&) override
        {
        }
        void appendExtraData(K::DataIO::Chain&) override {}
    };
    Creator c;
    PullCreator::SerializationListenerPtr hook(new Hook());
    c.creator->setPartitionMetadataSerializationListener(hook);
    EXPECT_EQ(hook.get(), c.creator->getPartitionMetadataSerializationListener().get());
    // An empty pointer is a valid argument here and removes the listener, unlike the SID
    // generator, whose setter refuses an empty one.
    c.creator->setPartitionMetadataSerializationListener(PullCreator::SerializationListenerPtr());
    EXPECT_EQ(nullptr, c.creator->getPartitionMetadataSerializationListener().get());
}

TEST(PullCreatorOptions, ANullListenerIsRefused)
{
    Creator c;
    EXPECT_EQ("listener != 0: A listener must be a valid object!",
              StructuralFixtures::messageOf<E::InvalidValue>([&] { c.creator->addListener(nullptr); }));
    // Removal is more lenient than registration: a null listener is ignored instead of being
    // refused.
    c.creator->removeListener(nullptr);
}

TEST(PullCreatorSIDs, AnEmptyGeneratorIsRefusedAndTheInstalledOneStays)
{
    Creator c;
    // The raw pointer is kept so that the last line can tell the original generator from a fresh
    // default one. The check has to come before the old generator is given up, or the creator
    // would be left without a means to number streams.
    K::MXFIO::AbstractSIDGenerator* const installed = c.creator->sidGenerator();
    EXPECT_EQ("sidGenerator.get () != 0: SID Generator must be valid object!",
              StructuralFixtures::messageOf<E::InvalidType>(
                  [&] { c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>()); }));
    EXPECT_EQ(installed, c.creator->sidGenerator());
}

TEST(PullCreatorSIDs, ANewGeneratorReplacesTheOldOneAndTheSameOneStaysOwnedOnce)
{
    Creator c;
    int destroyed = 0;
    RecordingGenerator* first = new RecordingGenerator(&c.log);
    first->destroyed = &destroyed;
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(first));
    // Two unique pointers are deliberately made from one object. The setter has to notice that it
    // already holds this address: a plain move assignment would delete the old object, which is
    // also the new one, and keep a dangling pointer. The counter staying at 0 shows that no
    // deletion took place.
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(first));
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(first, c.creator->sidGenerator());
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(new K::MXFIO::DefaultSIDGenerator()));
    // Installing a different generator destroys the previous one exactly once, so the creator
    // really was its single owner after the repeated call.
    EXPECT_EQ(1, destroyed);
}

TEST(PullCreatorSIDs, ContainerStreamContainerGetOneThreeFiveAndTheContainersTwoAndSix)
{
    Creator c;
    StubEssence* a = c.essence();
    StubEssence* b = c.essence();
    EXPECT_EQ(1u, c.add(a));
    // The generic stream is the second registration and so uses up ordinal 2, taking BodySID 3. It
    // has no index table, so IndexSID 4 is told to nobody and the next container, ordinal 3, gets
    // 5 and 6.
    EXPECT_EQ(3u, c.stream());
    EXPECT_EQ(5u, c.add(b));
    EXPECT_EQ((std::vector<std::string>{"indexSID 2", "indexSID 6"}), entries(c.log, "indexSID"));
    EXPECT_EQ((std::vector<std::string>{"bodySID 1", "bodySID 5"}), entries(c.log, "bodySID"));
    // The list holds container sources in registration order; the generic stream between them does
    // not appear.
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a, b}), c.creator->creatorSources());
}

TEST(PullCreatorSIDs, ALaterGeneratorIsAskedWithTheContinuingOrdinal)
{
    Creator c;
    c.add(c.essence());
    c.add(c.essence());
    RecordingGenerator* g = new RecordingGenerator(&c.log);
    // The lists are read by ordinal, so the two zeros are fillers for ordinals 1 and 2, which the
    // default generator has already served. If the creator restarted its count for a new
    // generator, it would be handed a 0 and refuse it.
    g->bodies = {0, 0, 40};
    g->indexes = {0, 0, 41};
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(g));
    EXPECT_EQ(40u, c.add(c.essence()));
    // The prefix with a parenthesis selects questions put to the generator, while the one ending
    // in a space selects values told to a source's index generator. Mixing them up would count
    // both kinds together.
    EXPECT_EQ((std::vector<std::string>{"bodySID(3)"}), entries(c.log, "bodySID("));
    EXPECT_EQ((std::vector<std::string>{"indexSID(3)"}), entries(c.log, "indexSID("));
    EXPECT_EQ((std::vector<std::string>{"indexSID 2", "indexSID 4", "indexSID 41"}), entries(c.log, "indexSID "));
}

TEST(PullCreatorSIDs, AZeroStreamIDIsRefusedAndUsesUpItsOrdinal)
{
    Creator c;
    RecordingGenerator* g = new RecordingGenerator(&c.log);
    // Ordinal 1 gets BodySID 0 and fails on the first check. Ordinal 2 gets 7 but IndexSID 0 and
    // fails on the second. Ordinal 3 gets 9 and 10 and succeeds, which shows that a refused
    // attempt is not given its number back.
    g->bodies = {0, 7, 9};
    g->indexes = {2, 0, 10};
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(g));
    EXPECT_EQ("currentBodySID > 0: BodySID value must be greater than 0!",
              StructuralFixtures::messageOf<E::InvalidValue>([&] { c.add(c.essence()); }));
    EXPECT_EQ("currentIndexSID > 0: IndexSID value must be greater than 0!",
              StructuralFixtures::messageOf<E::InvalidValue>([&] { c.add(c.essence()); }));
    // The creator owns a source from the moment of the call, so a refusal destroys it; the caller
    // must not use the raw pointer again.
    EXPECT_EQ(2u, entries(c.log, "source destroyed").size());
    EXPECT_TRUE(c.creator->creatorSources().empty());
    EXPECT_EQ(9u, c.add(c.essence()));
    EXPECT_EQ("indexSID 10", entries(c.log, "indexSID ").back());
}

TEST(PullCreatorSIDs, AZeroBodySIDForAGenericStreamIsRefused)
{
    Creator c;
    RecordingGenerator* g = new RecordingGenerator(&c.log);
    g->bodies = {0};
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(g));
    EXPECT_EQ("currentBodySID > 0: BodySID value must be greater than 0!",
              StructuralFixtures::messageOf<E::InvalidValue>([&] { c.stream(); }));
    // The refused stream used up ordinal 1. Ordinal 2 lies past the one-entry list, so the
    // generator falls back to 2 * 2 - 1 = 3.
    EXPECT_EQ(3u, c.stream());
}

TEST(PullCreatorRegistration, AQueuedSourceGetsNoSIDAndNoOrdinal)
{
    Creator c;
    StubEssence* queued = c.essence();
    // A return value of 0 means that no stream was opened, which cannot be confused with a real
    // BodySID because zero is refused as one. The next container still gets ordinal 1.
    EXPECT_EQ(0u, c.add(queued, true));
    StubEssence* a = c.essence();
    EXPECT_EQ(1u, c.add(a));
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a}), c.creator->creatorSources());
    // The queued source was not handed to a writer: its generator was told nothing.
    EXPECT_EQ(1u, entries(c.log, "indexSID").size());
}

TEST(PullCreatorRegistration, EmptySourcesAreRefusedWhereTheyAreRegistered)
{
    Creator c;
    // The queued path checks its source before anything else and does not count the attempt. The
    // two refusals after it do count, as the final number 2 * 3 - 1 = 5 shows.
    EXPECT_EQ("source.get () != 0: A queued essence container needs a source.",
              StructuralFixtures::messageOf<E::InvalidValue>([&] { c.add(nullptr, true); }));
    EXPECT_EQ("worker_.get () != 0", StructuralFixtures::messageOf<E::Assertion>([&] { c.add(nullptr); }));
    EXPECT_EQ("source.get () != 0: A generic stream partition writer needs a source.",
              StructuralFixtures::messageOf<E::InvalidValue>([&] {
                  c.creator->addGenericStream(std::unique_ptr<K::GenericStream::Source>(), 1);
              }));
    EXPECT_TRUE(c.creator->creatorSources().empty());
    // Both refused registrations were counted: the next one is the third.
    EXPECT_EQ(5u, c.add(c.essence()));
}

TEST(PullCreatorRegistration, ASourceWithoutAnIndexTableGeneratorIsRefusedAndDestroyed)
{
    Creator c;
    // The second argument of essence() withholds the index table generator. Such a source is
    // refused at registration and not first when its index would be written.
    EXPECT_EQ("indexGenerator_ != 0: GenericContainer::Source does not contain a valid IndexTableGenerator.",
              StructuralFixtures::messageOf<E::InvalidState>([&] { c.add(c.essence({}, false)); }));
    EXPECT_EQ(1u, entries(c.log, "source destroyed").size());
    EXPECT_TRUE(c.creator->creatorSources().empty());
}

TEST(PullCreatorRegistration, ABodySIDAlreadyRegisteredIsRefusedAndTheFirstStreamStays)
{
    Creator c;
    RecordingGenerator* g = new RecordingGenerator(&c.log);
    // One entry per registration: the first 7 is accepted, the container and the stream that
    // follow are both refused for repeating it, and the fourth attempt gets 9. The IndexSIDs come
    // from the fallback 2n and clash with none of these.
    g->bodies = {7, 7, 7, 9};
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(g));
    StubEssence* a = c.essence();
    EXPECT_EQ(7u, c.add(a));
    std::string const message = "containers_.find (currentBodySID) == containers_.end (): BodySID value is already in use!";
    EXPECT_EQ(message, StructuralFixtures::messageOf<E::InvalidValue>([&] { c.add(c.essence()); }));
    EXPECT_EQ(message, StructuralFixtures::messageOf<E::InvalidValue>([&] { c.stream(); }));
    // One entry is expected although two registrations failed, because the generic stream fake
    // does not write to this log.
    EXPECT_EQ(1u, entries(c.log, "source destroyed").size());
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a}), c.creator->creatorSources());
    EXPECT_EQ(9u, c.add(c.essence()));
}

TEST(PullCreatorRegistration, AStreamIDInUseAsTheOtherKindIsRefused)
{
    // The first container takes BodySID 1 and IndexSID 2; the second
    // registration is handed IDs that clash with those, or with each other.
    std::string const bodyAsIndex = "currentBodySID is no IndexSID: BodySID value is already in use as an IndexSID!";
    std::string const indexInUse =
        "currentIndexSID is no other stream ID: IndexSID value is already in use as a BodySID or IndexSID!";
    struct Case
    {
        char const* what;
        unsigned body, index;
        bool stream;
        std::string const& message;
    };
    // BodySIDs and IndexSIDs share one number space, so a new ID is compared with both kinds. The
    // last row clashes with no registered stream but with itself, 3 and 3. In the generic stream
    // row the index of 0 draws no complaint, since such a stream takes no IndexSID.
    Case const cases[] = {
        {"a container's BodySID that is an IndexSID", 2, 4, false, bodyAsIndex},
        {"a generic stream's BodySID that is an IndexSID", 2, 0, true, bodyAsIndex},
        {"an IndexSID that is a BodySID", 3, 1, false, indexInUse},
        {"an IndexSID that is an IndexSID", 3, 2, false, indexInUse},
        {"an IndexSID equal to its own BodySID", 3, 3, false, indexInUse},
    };
    for (Case const& k : cases)
    {
        SCOPED_TRACE(k.what);
        Creator c;
        RecordingGenerator* g = new RecordingGenerator(&c.log);
        g->bodies = {1, k.body, 5};
        g->indexes = {2, k.index, 6};
        c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(g));
        StubEssence* a = c.essence();
        EXPECT_EQ(1u, c.add(a));
        EXPECT_EQ(k.message, StructuralFixtures::messageOf<E::InvalidValue>([&] {
                      if (k.stream)
                          c.stream();
                      else
                          c.add(c.essence());
                  }));
        EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a}), c.creator->creatorSources());
        // The refused registration left neither of its IDs behind and consumed ordinal 2, so the
        // third one gets 5 and 6.
        EXPECT_EQ(5u, c.add(c.essence()));
    }
}

TEST(PullCreatorRegistration, TheIndexArgumentsReachTheGeneratorUnchanged)
{
    Creator c;
    c.creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(c.essence()),
                                   K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                   false, K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL);
    // The entry shows the enumerators as numbers in argument order, so this line depends on their
    // numeric values as well as on the forwarding.
    EXPECT_EQ((std::vector<std::string>{"strategies 0 1 4"}), entries(c.log, "strategies"));
}

TEST(PullCreatorSubstitution, ReplacesTheContainerKeepingItsStreamIDs)
{
    Creator c;
    StubEssence* a = c.essence();
    c.add(a);
    c.add(c.essence());
    // The recording generator is installed just before the substitution so that any question would
    // show in the log. None does, because the replacement inherits BodySID 3 and IndexSID 4.
    RecordingGenerator* g = new RecordingGenerator(&c.log);
    c.creator->sidGenerator(std::unique_ptr<K::MXFIO::AbstractSIDGenerator>(g));
    StubEssence* replacement = c.essence();
    EXPECT_EQ(3u, c.substitute(3, replacement));
    EXPECT_EQ(1u, entries(c.log, "source destroyed").size());
    EXPECT_EQ((std::vector<std::string>{"indexSID 2", "indexSID 4", "indexSID 4"}), entries(c.log, "indexSID "));
    EXPECT_EQ((std::vector<std::string>{"bodySID 1", "bodySID 3", "bodySID 3"}), entries(c.log, "bodySID "));
    EXPECT_TRUE(entries(c.log, "bodySID(").empty());
    // The replacement takes the place of the source it ousted, so the order of the containers is
    // kept.
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a, replacement}), c.creator->creatorSources());
    // The ordinal did not move.
    EXPECT_EQ(5u, c.add(c.essence()));
    EXPECT_EQ("bodySID(3)", entries(c.log, "bodySID(").front());
}

TEST(PullCreatorSubstitution, AnUnknownBodySIDRegistersTheSourceAsANewContainer)
{
    Creator c;
    c.add(c.essence());
    c.add(c.essence());
    // The requested 7 is not used as an ID: the source goes through normal registration as ordinal
    // 3 and gets 5. With the last argument true, the same fallback queues the source, returns 0
    // and adds nothing to the list.
    EXPECT_EQ(5u, c.substitute(7, c.essence()));
    EXPECT_EQ(3u, c.creator->creatorSources().size());
    EXPECT_EQ(0u, c.substitute(9, c.essence(), true));
    EXPECT_EQ(3u, c.creator->creatorSources().size());
}

TEST(PullCreatorSubstitution, WithoutEssenceOnAKnownBodySIDKeepsTheContainerRegistered)
{
    Creator c;
    c.add(c.essence());
    StubEssence* replacement = c.essence();
    // For a known BodySID the flag does not lead to the queue. The container is replaced in place
    // and keeps 1 and 2.
    EXPECT_EQ(1u, c.substitute(1, replacement, true));
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{replacement}), c.creator->creatorSources());
    EXPECT_EQ("indexSID 2", entries(c.log, "indexSID ").back());
}

TEST(PullCreatorSubstitution, TheHeaderAndFooterWriterAndGenericStreamsCannotBeSubstituted)
{
    Creator c;
    StubEssence* a = c.essence();
    c.add(a);
    unsigned const stream = c.stream();
    EXPECT_EQ("bodySID != 0: The header and footer writer cannot be substituted.",
              StructuralFixtures::messageOf<E::OperationNotAllowed>([&] { c.substitute(0, c.essence()); }));
    // A generic stream is registered without an IndexSID, so the replacement would inherit 0 and
    // fails the ordinary check. That is why the message speaks of the IndexSID and not of
    // substitution.
    EXPECT_EQ("currentIndexSID > 0: IndexSID value must be greater than 0!",
              StructuralFixtures::messageOf<E::InvalidValue>([&] { c.substitute(stream, c.essence()); }));
    EXPECT_EQ(2u, entries(c.log, "source destroyed").size());
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a}), c.creator->creatorSources());
}

TEST(PullCreatorSubstitution, ARefusedReplacementLeavesTheOldContainerRegistered)
{
    Creator c;
    StubEssence* a = c.essence();
    c.add(a);
    // The new writer must be built completely before the old one is dropped. Otherwise this
    // exception, or the assertion for a null source below, would leave BodySID 1 without a
    // container.
    EXPECT_EQ("indexGenerator_ != 0: GenericContainer::Source does not contain a valid IndexTableGenerator.",
              StructuralFixtures::messageOf<E::InvalidState>([&] { c.substitute(1, c.essence({}, false)); }));
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a}), c.creator->creatorSources());
    EXPECT_EQ("worker_.get () != 0", StructuralFixtures::messageOf<E::Assertion>([&] { c.substitute(1, nullptr); }));
    EXPECT_EQ((std::vector<K::GenericContainer::Source const*>{a}), c.creator->creatorSources());
}

} // namespace
