// The decisions of the wrapping context as partitions are written, and the
// four EssenceContainerData properties they lead to.

#include <Kavrel/Metadata/Structural/EssenceContainerData.h>

#include "OPBuilders/WrappingDecisions.h"
#include "PartitionWritingFixtures.h"

#include <gtest/gtest.h>

using namespace PartitionWritingFixtures;
using K::OPBuilders::PartitionFacts;
using K::OPBuilders::WrappingContext;
using K::OPBuilders::WrappingDecisions;
using K::OPBuilders::WrappingFlag;

namespace
{

// Builds the facts of one partition. The defaults describe generation 1 for both body and footer
// with the index in advance, so most calls name just the two content bits, index first and essence
// second.
PartitionFacts facts(bool index, bool essence, unsigned body = 1, unsigned footer = 1, bool inAdvance = true)
{
    PartitionFacts f;
    f.index = index;
    f.essence = essence;
    f.bodyGeneration = body;
    f.footerGeneration = footer;
    f.indexInAdvance = inAdvance;
    return f;
}

// Sets only the use bit of seven flags, so each starts wanted but undecided. A flag missing from
// the list would keep its default use, and expectations about its written property could then
// fail.
WrappingContext wantingAll()
{
    WrappingContext c;
    for (WrappingFlag* f : {&c.singleIndexLocation, &c.singleEssenceLocation, &c.forwardIndexDirection,
                            &c.precedingIndexTable, &c.singularPartitionUsage, &c.followingIndexTable, &c.isSparse})
        f->use = true;
    return c;
}

// Folds known and value into one word. An undecided flag reads "unknown" whatever its value holds,
// so a default of false cannot pass for a decision.
std::string state(WrappingFlag const& f)
{
    return !f.known ? "unknown" : f.value ? "true" : "false";
}

// Puts an EssenceContainerData set into the header's metadata and links it to the content storage.
// Decisions show up in properties only when such a set exists; the tests read them back through
// the returned pointer.
S::EssenceContainerData* addData(Header& h)
{
    S::EssenceContainerData* d = S::createMetadataSet<S::EssenceContainerData>(*h.metadata, Keys::essenceContainerData());
    h.storage->appendEssenceContainerData(d);
    return d;
}

// A null pointer means the property is not in the set. That is kept apart from a property written
// as false.
std::string state(K::Types::Boolean const* b)
{
    return b == nullptr ? "absent" : b->value() ? "true" : "false";
}

} // namespace

TEST(WrappingDecisions, SingleEssenceLocationWaitsUntilNoEssenceCanFollow)
{
    WrappingContext c = wantingAll();
    Header h;
    WrappingDecisions d(c);
    d.partition(WrappingDecisions::HEADER, facts(false, true), h.metadata.get());
    // No partition plan, but a second container may still put essence into
    // a later partition: not decided yet, so no index segment carries it.
    EXPECT_EQ("unknown", state(c.singleEssenceLocation));
    d.partition(WrappingDecisions::BODY, facts(false, false), nullptr);
    EXPECT_EQ("unknown", state(c.singleEssenceLocation));
    // The footer closes the count: one partition held essence, and none can come after it.
    d.footer(facts(true, false), *h.metadata);
    EXPECT_EQ("true", state(c.singleEssenceLocation));
}

TEST(WrappingDecisions, ASecondPartitionWithEssenceDecidesSingleEssenceLocationFalse)
{
    WrappingContext c = wantingAll();
    Header h;
    WrappingDecisions d(c);
    d.partition(WrappingDecisions::HEADER, facts(false, true), h.metadata.get());
    // The second partition with essence settles the flag at once, as no later partition can bring
    // the count back to one. The footer must then leave it alone.
    d.partition(WrappingDecisions::BODY, facts(false, true), nullptr);
    EXPECT_EQ("false", state(c.singleEssenceLocation));
    d.footer(facts(true, false), *h.metadata);
    EXPECT_EQ("false", state(c.singleEssenceLocation));
    EXPECT_EQ(2u, d.partitionsWithEssence());
}

TEST(WrappingDecisions, TheLastIndexPartitionDecidesWhatOnlyTheFooterFollows)
{
    WrappingContext c = wantingAll();
    WrappingDecisions d(c);
    // The sequence starts with a body partition and no header call. The count still comes to 2 and
    // the log starts with 0, so the header is accounted for as a partition without content.
    d.partition(WrappingDecisions::BODY, facts(false, true), nullptr);
    EXPECT_EQ(2u, d.partitionCount());
    EXPECT_EQ((std::vector<unsigned char>{0, 1}), d.contentLog());
    // Here the flags are settled without any footer call, in contrast to the plain body partition
    // in the first test.
    d.partition(WrappingDecisions::LAST_INDEX, facts(true, false), nullptr);
    EXPECT_EQ("true", state(c.singleEssenceLocation));
    EXPECT_EQ("true", state(c.singleIndexLocation));
    EXPECT_EQ("true", state(c.forwardIndexDirection));
}

TEST(WrappingDecisions, NoEssenceAtAllIsOneLocationWhetherTheFooterOrTheLastIndexPartitionDecides)
{
    // Both routes must agree: with lastIndex false the footer decides, with true the partition
    // before it does. A count of 0 is treated like 1, so the flag means at most one location.
    for (bool lastIndex : {false, true})
    {
        WrappingContext c = wantingAll();
        Header h;
        WrappingDecisions d(c);
        d.partition(WrappingDecisions::HEADER, facts(false, false), h.metadata.get());
        if (lastIndex)
            d.partition(WrappingDecisions::LAST_INDEX, facts(true, false), nullptr);
        d.footer(facts(false, false), *h.metadata);
        EXPECT_EQ(0u, d.partitionsWithEssence());
        EXPECT_EQ("true", state(c.singleEssenceLocation)) << lastIndex;
    }
}

TEST(WrappingDecisions, IndexBeforeEssenceGivesAPrecedingIndexTable)
{
    WrappingContext c = wantingAll();
    Header h;
    S::EssenceContainerData* data = addData(h);
    WrappingDecisions d(c);
    d.partition(WrappingDecisions::HEADER, facts(true, true), h.metadata.get());
    // In the log 2 stands for index, 1 for essence and 0 for a partition with neither. Within one
    // partition the index is logged first, so a header holding both gives {2, 1}.
    EXPECT_EQ((std::vector<unsigned char>{2, 1}), d.contentLog());
    EXPECT_EQ("true", state(c.singleIndexLocation));
    EXPECT_EQ("true", state(c.forwardIndexDirection));
    EXPECT_EQ("true", state(c.isSparse));
    // The remaining three flags are checked only after the footer, which can still add an index.
    // Singular usage comes out false because the header holds index and essence together.
    d.footer(facts(false, false), *h.metadata);
    EXPECT_EQ("true", state(c.precedingIndexTable));
    EXPECT_EQ("false", state(c.followingIndexTable));
    EXPECT_EQ("false", state(c.singularPartitionUsage));
    // The footer call also copies the decisions into the set in the header metadata, so no
    // separate update call is needed here.
    EXPECT_EQ("true", state(data->precedingIndexTable()));
    EXPECT_EQ("false", state(data->followingIndexTable()));
    EXPECT_EQ("false", state(data->singularPartitionUsage()));
    EXPECT_EQ("true", state(data->isSparse()));
}

TEST(WrappingDecisions, EssenceFirstAndIndexInTheFooterGivesAFollowingIndexTable)
{
    WrappingContext c = wantingAll();
    Header h;
    S::EssenceContainerData* data = addData(h);
    WrappingDecisions d(c);
    // The last argument turns off the index in advance, and that alone makes isSparse false where
    // the previous test has true.
    d.partition(WrappingDecisions::HEADER, facts(false, true, 2, 2, false), h.metadata.get());
    EXPECT_EQ("false", state(c.isSparse));
    d.footer(facts(true, false, 2, 2, false), *h.metadata);
    EXPECT_EQ("false", state(c.precedingIndexTable));
    EXPECT_EQ("true", state(c.followingIndexTable));
    // Header with essence only, footer with index only: no partition mixes the two, so singular
    // usage is true.
    EXPECT_EQ("true", state(c.singularPartitionUsage));
    EXPECT_EQ("false", state(data->precedingIndexTable()));
    EXPECT_EQ("true", state(data->followingIndexTable()));
}

TEST(WrappingDecisions, IndexAndEssenceInEveryBodyPartitionMakeMoreThanTwoRuns)
{
    WrappingContext c = wantingAll();
    Header h;
    WrappingDecisions d(c);
    d.partition(WrappingDecisions::HEADER, facts(false, false), h.metadata.get());
    for (int i = 0; i < 3; ++i)
        d.partition(WrappingDecisions::BODY, facts(true, true), nullptr);
    // The empty header logs 0, then each of the three bodies logs 2, 1. Index and essence
    // alternate through six runs, so the index neither wholly precedes nor wholly follows the
    // essence and both table flags end up false.
    EXPECT_EQ((std::vector<unsigned char>{0, 2, 1, 2, 1, 2, 1}), d.contentLog());
    EXPECT_EQ("false", state(c.singleIndexLocation));
    d.footer(facts(false, false), *h.metadata);
    EXPECT_EQ("false", state(c.precedingIndexTable));
    EXPECT_EQ("false", state(c.followingIndexTable));
}

TEST(WrappingDecisions, AFlagNotWantedIsDecidedButNeverWritten)
{
    // The use bit governs writing alone. The decision is still made and readable in the context,
    // while the set stays without the four properties.
    WrappingContext c; // nothing wanted
    Header h;
    S::EssenceContainerData* data = addData(h);
    WrappingDecisions d(c);
    d.partition(WrappingDecisions::HEADER, facts(true, true), h.metadata.get());
    d.footer(facts(false, false), *h.metadata);
    EXPECT_EQ("true", state(c.precedingIndexTable));
    EXPECT_FALSE(c.precedingIndexTable.use);
    EXPECT_EQ("absent", state(data->precedingIndexTable()));
    EXPECT_EQ("absent", state(data->followingIndexTable()));
    EXPECT_EQ("absent", state(data->singularPartitionUsage()));
    EXPECT_EQ("absent", state(data->isSparse()));
}

TEST(WrappingDecisions, AFirstDecisionIsNeverRevisedByALaterOne)
{
    WrappingContext c = wantingAll();
    // The flag is preset to false, although the same header and footer facts decide it as true in
    // the test with the preceding index table. Its staying false shows that known blocks a second
    // decision.
    c.precedingIndexTable.known = true;
    c.precedingIndexTable.value = false;
    Header h;
    WrappingDecisions d(c);
    d.partition(WrappingDecisions::HEADER, facts(true, true), h.metadata.get());
    d.footer(facts(false, false), *h.metadata);
    EXPECT_EQ("false", state(c.precedingIndexTable));
}

TEST(UpdateEssenceContainerData, ChangesNothingWithoutEssenceContainerData)
{
    WrappingContext c = wantingAll();
    // One flag is wanted, known and true, so there is something to write. The unchanged number of
    // sets shows that no EssenceContainerData is created to hold it.
    c.isSparse.known = c.isSparse.value = true;
    Header h;
    std::size_t const sets = h.metadata->size();
    EXPECT_NO_THROW(K::OPBuilders::updateEssenceContainerData(*h.metadata, c));
    EXPECT_EQ(sets, h.metadata->size());
}

TEST(UpdateEssenceContainerData, NeedsAPrefaceWithAContentStorage)
{
    WrappingContext c;
    auto empty = StructuralFixtures::metadata();
    // Two preconditions fail in turn: without a Preface the lookup throws NotFound, and with a
    // Preface lacking its content storage an assertion fires. This holds even though the context
    // wants nothing written.
    EXPECT_EQ("Didn't find MetadataSet with specified key.",
              messageOf<K::Exceptions::NotFound>([&] { K::OPBuilders::updateEssenceContainerData(*empty, c); }));
    S::createMetadataSet<S::Preface>(*empty, Keys::preface());
    EXPECT_EQ("contentStorage != 0",
              messageOf<K::Exceptions::Assertion>([&] { K::OPBuilders::updateEssenceContainerData(*empty, c); }));
}
