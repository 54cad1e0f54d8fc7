/*
 * Finds the partition that holds a given stream offset of one bodySID. The basic provider hands
 * the search to a helper, while the others search the offsets listed in the random index pack.
 * That search guesses an index, reads the partition there and narrows the range until the offset
 * fits or no candidate is left. Derived classes supply the guess, either from a running average of
 * partition sizes or from a fixed count of edit units. A bad guess costs extra rounds, since each
 * hit is checked against the partition's real offset and size.
 */
#include <Kavrel/MXFIO/ContentStorageProfile.h>
#include <Kavrel/MXFIO/EssenceUtils.h>
#include <Kavrel/MXFIO/Partition.h>
#include <Kavrel/MXFIO/PartitionProvider.h>
#include <Kavrel/MXFIO/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "Exceptions/Raise.h"
#include "MXFIO/BodySize.h"
#include "MXFIO/HexText.h"

#include <algorithm>
#include <string>

namespace Kavrel
{
namespace MXFIO
{

BasicPartitionProvider::BasicPartitionProvider(Reader& reader, unsigned int bodySID, bool openEnded)
    : reader_(reader), reader2_(dynamic_cast<Reader2*>(&reader)), bodySID_(bodySID), openEnded_(openEnded)
{
}

Partition* BasicPartitionProvider::partition(unsigned long long streamOffset, unsigned long long)
{
    // The cast in the constructor yields null when the reader is no Reader2; openEnded_ then has
    // no effect.
    if (reader2_ != nullptr)
        return partitionContainingRelativeOffset(*reader2_, bodySID_, streamOffset, openEnded_);
    return partitionContainingRelativeOffset(reader_, bodySID_, streamOffset);
}

BaseRandomPartitionProvider::BaseRandomPartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip,
                                                         unsigned int bodySID)
    : reader_(reader), bodySID_(bodySID), partitionOffsets_(rip.find(bodySID))
{
}

Partition* BaseRandomPartitionProvider::partition(unsigned long long streamOffset, unsigned long long editUnit)
{
    return converge(streamOffset, editUnit, 0, partitionOffsets_.size() - 1);
}

unsigned long long BaseRandomPartitionProvider::partitionBodySize(Partition* partition)
{
    // Tested before the reader is asked for a successor, so a null or foreign partition simply
    // counts as 0 bytes.
    if (partition == nullptr || partition->partitionPack().bodySID() != bodySID_)
        return 0;
    // The size is measured up to the next partition, so even the last body partition needs one
    // behind it.
    Partition* after = reader_.nextPartition(partition);
    KAVREL_ENFORCE(after != nullptr, Exceptions::InvalidFormat, "partitionAfter != 0",
                   "File has no footer. No partition found after the last body partition for this bodySID.");
    return bodyBytesBefore(*partition, *after);
}

// Relies on body offsets rising with the index. Example with 25 edit units per partition: edit
// unit 50 predicts index 2. If that partition starts at 2600 and offset 2500 is wanted, high
// becomes 1 and the next guess is clamped to 1. A partition there with body offset 1500 and size
// 1100 is returned, because 2500 - 1500 = 1000 is below 1100.
Partition* BaseRandomPartitionProvider::converge(unsigned long long streamOffset, unsigned long long editUnit,
                                                 std::size_t low, std::size_t high)
{
    // Every round narrows [low, high] by at least one, so the search ends
    // after at most as many rounds as there are offsets.
    for (;;)
    {
        // Clamping keeps a repeated prediction inside what is left of the range, so no rejected
        // index is visited again.
        std::size_t index = std::min(std::max(predictedIndex(streamOffset, editUnit), low), high);
        KAVREL_ASSERT(index < partitionOffsets_.size(), "index < partitionOffsets_.size ()");
        unsigned long long const offset = partitionOffsets_[index];
        Partition* found = reader_.partitionAtOffset(offset);
        adjustPredictionIfRequired(found);
        KAVREL_ENFORCE(found != nullptr, Exceptions::InvalidFormat, "partition != 0",
                       "Unable to find a partition in an offset indicated in RIP.");
        Packs::PartitionPack const& pack = found->partitionPack();
        if (pack.bodySID() != bodySID_)
        {
            // Only the ends of the range may be of another container: they
            // narrow it; one left of another container holds nothing.
            if (low == high)
                return nullptr;
            if (index == high)
            {
                // Cannot drop below low, as the case of low equal to high has already returned.
                high = high - 1;
                continue;
            }
            if (index == low)
            {
                low = index + 1;
                continue;
            }
            // A foreign partition strictly inside the range contradicts the index pack, so it is
            // reported as a format error instead of being skipped.
            std::wstring explanation(L"Partition offset (0x");
            explanation += hexText(offset);
            explanation += L") in RIP points to PartitionPack of unexpected bodySID (";
            explanation += hexText(pack.bodySID());
            explanation += L" instead of ";
            explanation += hexText(bodySID_);
            explanation += L").";
            Templates::enforcementFailed<Exceptions::InvalidFormat>("partition -> partitionPack ().bodySID () == bodySID_",
                                                                   explanation, __FILE__, __LINE__);
        }
        if (streamOffset < pack.bodyOffset())
        {
            // Everything below low is already ruled out, so no earlier partition can hold the
            // offset; this also keeps index - 1 from wrapping.
            if (index == 0 || index == low)
                return nullptr;
            high = index - 1;
            continue;
        }
        unsigned long long const size = partitionBodySize(found);
        // The subtraction cannot wrap after the check above. The end is exclusive: with 1000
        // bytes, 999 is inside and 1000 belongs to a later partition.
        if (streamOffset - pack.bodyOffset() < size)
            return found;
        if (index + 1 == partitionOffsets_.size() || index == high)
            return nullptr;
        low = index + 1;
    }
}

EstimatePartitionProvider::EstimatePartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip,
                                                     unsigned int bodySID)
    : BaseRandomPartitionProvider(reader, rip, bodySID), averageBytesPerPartition_(0)
{
    // The base constructor has filled the offset list by now, which the first measurement reads.
    loadAverageBytesPerPartition();
}

void EstimatePartitionProvider::loadAverageBytesPerPartition()
{
    std::vector<unsigned long long> const& offsets = partitionOffsets();
    if (offsets.size() == 1)
    {
        Partition* only = reader().partitionAtOffset(offsets[0]);
        averageBytesPerPartition_ = partitionBodySize(only);
        measured_.insert(only);
    }
    else
    {
        KAVREL_ENFORCE(offsets.size() > 1, Exceptions::InvalidFormat, "partitionOffsets_.size () > 1",
                       "No partition for this bodySID was found in RIP.");
        // Begins at the last but one listed partition and walks back past those without body
        // bytes, until one gives a usable average.
        Partition* p = reader().partitionAtOffset(offsets[offsets.size() - 2]);
        measured_.insert(p);
        while (p != nullptr && averageBytesPerPartition_ == 0)
        {
            averageBytesPerPartition_ = partitionBodySize(p);
            p = reader().previousPartition(p, bodySID());
        }
    }
    KAVREL_ASSERT(averageBytesPerPartition_ > 0, "averageBytesPerPartition_ > 0");
}

std::size_t EstimatePartitionProvider::predictedIndex(unsigned long long streamOffset, unsigned long long)
{
    KAVREL_ENFORCE(averageBytesPerPartition_ > 0, Exceptions::InvalidFormat, "averageBytesPerPartition_ > 0",
                   "No average bytes per partition found to predict Index.");
    unsigned long long const index = streamOffset / averageBytesPerPartition_;
    // Where size_t is narrower than 64 bits, a plain cast could turn a huge index into a small
    // one; converge clamps SIZE_MAX to high.
    return index > static_cast<unsigned long long>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(index);
}

// Folds each partition into the average once, across all searches. With one measured partition and
// an average of 1000, a new one of 400 bytes gives (400 + 1 * 1000) / 2 = 700.
void EstimatePartitionProvider::adjustPredictionIfRequired(Partition* partition)
{
    if (measured_.count(partition) != 0)
        return;
    unsigned long long const n = measured_.size();
    averageBytesPerPartition_ = (partitionBodySize(partition) + n * averageBytesPerPartition_) / (n + 1);
    measured_.insert(partition);
}

FixedEditUnitCountPartitionProvider::FixedEditUnitCountPartitionProvider(
    Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID,
    Templates::SharedPtr<ContentStorageProfile> profile)
    : BaseRandomPartitionProvider(reader, rip, bodySID), editUnitsPerPartition_(0)
{
    KAVREL_ASSERT(profile.get() != nullptr, "px_ != 0");
    ContentStorageProfile::KnowledgeStatus const knowledgeStatus =
        profile->editUnitsPerPartition(&editUnitsPerPartition_);
    // An estimate is good enough, because the count only picks where converge starts looking.
    KAVREL_ASSERT(knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE ||
                      knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE,
                  "knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE || knowledgeStatus == "
                  "ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE");
    // predictedIndex divides by this count.
    KAVREL_ENFORCE(editUnitsPerPartition_ != 0, Exceptions::InvalidValue, "editUnitsPerPartition_ != 0",
                   "ContentStorageProfile indicates '0' as the editUnitsPerPartition value.");
}

std::size_t FixedEditUnitCountPartitionProvider::predictedIndex(unsigned long long, unsigned long long editUnit)
{
    unsigned long long const index = editUnit / editUnitsPerPartition_;
    return index > static_cast<unsigned long long>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(index);
}

// The count from the profile stays as it was read, whatever partitions the search meets.
void FixedEditUnitCountPartitionProvider::adjustPredictionIfRequired(Partition*) {}

} // namespace MXFIO
} // namespace Kavrel
