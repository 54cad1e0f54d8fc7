/*
 * Works out flags about how index tables and essence are spread over the partitions of a file.
 * partition() is called for the partitions in file order and footer() at the end; they keep
 * running counts and a log of contents, and settle a flag as soon as the facts allow it. A settled
 * flag does not change again, so the order of the decisions matters. The known flags are copied
 * into the metadata with the header, as far as they go, and once more with the footer.
 */
#include "OPBuilders/WrappingDecisions.h"

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Types/Boolean.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace OPBuilders
{

namespace
{

// The first decision wins and later ones are ignored. Callers can therefore put the specific case
// first and a general one after it.
void decide(WrappingFlag& flag, bool value)
{
    if (flag.known)
        return;
    flag.value = value;
    flag.known = true;
}

typedef void (Metadata::Structural::EssenceContainerData::*BooleanSetter)(Types::Boolean const*);

// A flag that is not in use or still undecided leaves the property untouched, so that no guess is
// written.
void copyFlag(Metadata::Structural::EssenceContainerData& data, WrappingFlag const& flag, BooleanSetter setter)
{
    if (!flag.use || !flag.known)
        return;
    Types::Boolean const value(flag.value);
    (data.*setter)(&value);
}

} // namespace

// Writes to the first EssenceContainerData alone, and does nothing if there is none. A
// ContentStorage has to exist.
void updateEssenceContainerData(Metadata::PartitionMetadata& metadata, WrappingContext const& context)
{
    Metadata::Structural::Preface* preface = Metadata::Structural::findPreface(metadata);
    Metadata::Structural::ContentStorage* contentStorage = preface->contentStorage();
    KAVREL_ASSERT(contentStorage != 0, "contentStorage != 0");
    if (contentStorage->essenceContainerDataCount() == 0)
        return;
    Metadata::Structural::EssenceContainerData* data = contentStorage->essenceContainerData(0);
    if (data == 0)
        return;
    typedef Metadata::Structural::EssenceContainerData ECD;
    copyFlag(*data, context.precedingIndexTable, &ECD::precedingIndexTable);
    copyFlag(*data, context.followingIndexTable, &ECD::followingIndexTable);
    copyFlag(*data, context.singularPartitionUsage, &ECD::singularPartitionUsage);
    copyFlag(*data, context.isSparse, &ECD::isSparse);
}

// The two bool members start as true and are narrowed with each partition, so a single
// counterexample clears them for good.
WrappingDecisions::WrappingDecisions(WrappingContext& context)
    : context_(context), partitionCount_(0), partitionsWithIndex_(0), partitionsWithEssence_(0),
      indexAndEssenceTogether_(true), indexAndEssenceApart_(true)
{
}

// The header's call may be left out; the first call for another kind then makes up for it. Flags
// that need the final count are left open here unless the last index partition or a second
// occurrence settles them.
void WrappingDecisions::partition(Kind kind, PartitionFacts const& facts, Metadata::PartitionMetadata* metadata)
{
    bool const I = facts.index;
    bool const E = facts.essence;
    bool const C = facts.indexInAdvance;
    unsigned int const B = facts.bodyGeneration;
    unsigned int const F = facts.footerGeneration;

    partitionCount_ += 1;
    partitionsWithIndex_ += I ? 1 : 0;
    partitionsWithEssence_ += E ? 1 : 0;
    // Stays true while each partition has both index and essence or neither; the next one stays
    // true while no partition has both.
    indexAndEssenceTogether_ = indexAndEssenceTogether_ && (I == E);
    indexAndEssenceApart_ = indexAndEssenceApart_ && !(I && E);
    // The log holds 2 for index, 1 for essence and 0 for neither. A partition with both adds 2 and
    // then 1, so the index counts as coming first. decideIndexTableOrder() reads these values.
    if (I)
        partitionContentLog_.push_back(2);
    if (E)
        partitionContentLog_.push_back(1);
    if (!I && !E)
        partitionContentLog_.push_back(0);

    bool first = kind == HEADER;
    // If a BODY partition with essence comes first, the count goes from 1 to 2 and the log from 1
    // to 0, 1, as if an empty header had been reported.
    if (kind != HEADER && partitionCount_ == 1)
    {
        // The header was written without being counted.
        partitionCount_ = 2;
        partitionContentLog_.insert(partitionContentLog_.begin(), 0);
        first = true;
    }

    if (first)
    {
        // Whether essence stays in one partition is not known yet: a later
        // partition may carry essence even without a partition plan (when
        // containers are interleaved), so it is decided later.
        if (kind == BODY && B != 0 && C)
            decide(context_.forwardIndexDirection, true);
        if ((kind == INDEX || kind == LAST_INDEX) && B != 0 && I && C)
            decide(context_.forwardIndexDirection, true);
        if (I)
        {
            if (C && B == 1)
                decide(context_.singleIndexLocation, true);
            decide(context_.forwardIndexDirection, C);
        }
    }
    else if (kind != LAST_INDEX)
    {
        // A second partition settles the question with false. A single one settles nothing yet,
        // because another may follow.
        if (partitionsWithIndex_ > 1)
            decide(context_.singleIndexLocation, false);
        if (partitionsWithEssence_ > 1)
            decide(context_.singleEssenceLocation, false);
    }
    else
    {
        // Only the footer follows, and it carries no essence: the count is
        // final, and is read as the footer reads it.
        decide(context_.singleIndexLocation, partitionsWithIndex_ == 1);
        decide(context_.singleEssenceLocation, partitionsWithEssence_ <= 1);
        decide(context_.forwardIndexDirection, I && C);
    }
    // The branch for the last index partition above is skipped when that partition is also the
    // first one, so its essence decision is made here.
    if (first && kind == LAST_INDEX)
        decide(context_.singleEssenceLocation, partitionsWithEssence_ <= 1);

    if (kind == HEADER || kind == BODY)
    {
        // With a body generation of 0 no index table comes before the essence. If the footer
        // generation is not 0, the table follows it.
        if (B == 0)
        {
            decide(context_.precedingIndexTable, false);
            if (F != 0)
                decide(context_.followingIndexTable, true);
        }
        // With both generations at 0 the flag stays open. With an index in advance, a generation
        // of 1 in body or footer gives true; a body of 0 and a footer of 3 give false.
        if (C)
        {
            if (B == 1 || F == 1)
                decide(context_.isSparse, true);
            else if (B != 0 || F != 0)
                decide(context_.isSparse, false);
        }
        else if (B != 0 || F != 0)
            decide(context_.isSparse, false);
    }

    // The header gets what is known at this point. Metadata passed with another kind is not used.
    if (kind == HEADER && metadata != 0)
        updateEssenceContainerData(*metadata, context_);
}

// Closes the count, so flags still open can be settled from the totals. The essence fact is not
// read, because the footer is treated as having none; that is why an index here ends the state of
// index and essence lying together.
void WrappingDecisions::footer(PartitionFacts const& facts, Metadata::PartitionMetadata& metadata)
{
    bool const I = facts.index;
    bool const C = facts.indexInAdvance;
    unsigned int const B = facts.bodyGeneration;

    partitionCount_ += 1;
    partitionsWithIndex_ += I ? 1 : 0;
    indexAndEssenceTogether_ = indexAndEssenceTogether_ && !I;

    // A count of 1 means that no partition was reported before the footer, so there are no totals
    // to judge by.
    if (partitionCount_ == 1)
    {
        if (!facts.partitionPlan)
            decide(context_.singleEssenceLocation, true);
        if (I)
        {
            if (C && B == 1)
                decide(context_.singleIndexLocation, true);
            decide(context_.forwardIndexDirection, C);
        }
    }
    else
    {
        // No index partition at all gives false here, whereas the essence flag below accepts zero
        // as one place.
        decide(context_.singleIndexLocation, partitionsWithIndex_ == 1);
        // No essence follows the footer: the count is final. A file whose
        // essence sits in no partition at all has it in one place too.
        decide(context_.singleEssenceLocation, partitionsWithEssence_ <= 1);
        decide(context_.forwardIndexDirection, C);
    }

    decideIndexTableOrder(facts);

    // Together gives false and apart gives true. If one partition has both and another just an
    // index, neither holds, and the flag stays undecided and is not written.
    if (indexAndEssenceTogether_ && !I)
        decide(context_.singularPartitionUsage, false);
    else if (indexAndEssenceApart_)
        decide(context_.singularPartitionUsage, true);

    updateEssenceContainerData(metadata, context_);
}

// Decides whether the index tables lie before or after the essence by counting runs of equal log
// entries. 0, 2, 1, 1 has two runs and starts with index, so the tables precede; 1, 1, 2 starts
// with essence, so they follow; 2, 1, 2, 1 has four runs and is neither. footer() adds no entry of
// its own.
void WrappingDecisions::decideIndexTableOrder(PartitionFacts const& facts)
{
    if (facts.bodyGeneration == 0)
    {
        decide(context_.precedingIndexTable, false);
        if (facts.footerGeneration != 0)
            decide(context_.followingIndexTable, true);
        // Without an index generation in the body the log is not needed.
        return;
    }
    unsigned int runs = 0;
    unsigned char firstEntry = 0;
    unsigned char previous = 0;
    for (unsigned char entry : partitionContentLog_)
    {
        // Empty partitions are skipped before previous is set, so 1, 0, 1 is still a single run.
        if (entry == 0)
            continue;
        if (entry != previous)
            ++runs;
        if (firstEntry == 0)
            firstEntry = entry;
        previous = entry;
    }
    // More than two runs mean that index and essence alternate, so neither flag may claim a simple
    // order.
    if (runs > 2)
    {
        decide(context_.precedingIndexTable, false);
        decide(context_.followingIndexTable, false);
    }
    else if (firstEntry == 1)
    {
        decide(context_.precedingIndexTable, false);
        decide(context_.followingIndexTable, true);
    }
    else
    {
        decide(context_.precedingIndexTable, true);
        decide(context_.followingIndexTable, false);
    }
}

} // namespace OPBuilders
} // namespace Kavrel
