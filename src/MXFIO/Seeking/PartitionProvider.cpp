/*
 * Finds the partition of one body stream that holds a given stream offset. The basic provider
 * passes the question to partitionContainingRelativeOffset, while the random-access base searches
 * the offsets that the RIP lists for its bodySID. That search asks a derived class for a likely
 * index, opens the partition there and compares its body range with the wanted offset, narrowing
 * the range until it hits or runs out. The derived classes differ in the guess alone: one divides
 * the stream offset by a running average body size, the other divides the edit unit by a fixed
 * count. A wrong guess costs extra partition reads, not a wrong answer.
 */
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Seeking/PartitionProvider.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "Exceptions/Raise.h"
#include "MXFIO/BodySize.h"
#include "MXFIO/HexText.h"

#include <algorithm>
#include <set>
#include <string>

namespace Kavrel
{
namespace MXFIO
{

class BasicPartitionProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Reader& reader, unsigned int bodySID, bool openEnded)
        : reader_(reader), reader2_(dynamic_cast<Reader2*>(&reader)), bodySID_(bodySID), openEnded_(openEnded)
    {
    }

    // Held by reference, so the reader has to outlive the provider.
    Reader& reader_;
    // The same reader seen as a Reader2, or null when it is not one; partition() picks its lookup
    // by this.
    Reader2* reader2_;
    unsigned int bodySID_;
    bool openEnded_;
};

BasicPartitionProvider::BasicPartitionProvider(Reader& reader, unsigned int bodySID, bool openEnded)
    : impl_(new Impl(reader, bodySID, openEnded))
{
}

BasicPartitionProvider::~BasicPartitionProvider() {}

// The edit unit is ignored, as the stream offset alone decides. openEnded_ has an effect only on
// the Reader2 path, since the other lookup does not take it.
Partition* BasicPartitionProvider::partition(unsigned long long streamOffset, unsigned long long)
{
    Impl const& d = *impl_;
    if (d.reader2_ != nullptr)
        return partitionContainingRelativeOffset(*d.reader2_, d.bodySID_, streamOffset, d.openEnded_);
    return partitionContainingRelativeOffset(d.reader_, d.bodySID_, streamOffset);
}

class BaseRandomPartitionProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID)
        : reader_(reader), bodySID_(bodySID), partitionOffsets_(rip.find(bodySID))
    {
    }

    Reader2& reader_;
    unsigned int bodySID_;
    // Filled once from the RIP at construction; the RIP itself is not kept, so entries added to it
    // later are not seen here.
    std::vector<unsigned long long> partitionOffsets_;
};

BaseRandomPartitionProvider::BaseRandomPartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip,
                                                         unsigned int bodySID)
    : impl_(new Impl(reader, rip, bodySID))
{
}

BaseRandomPartitionProvider::~BaseRandomPartitionProvider() {}

std::vector<unsigned long long> const& BaseRandomPartitionProvider::partitionOffsets() const
{
    return impl_->partitionOffsets_;
}

Reader2& BaseRandomPartitionProvider::reader() const
{
    return impl_->reader_;
}

unsigned int BaseRandomPartitionProvider::bodySID() const
{
    return impl_->bodySID_;
}

// Starts with the whole list as the range, both ends included.
Partition* BaseRandomPartitionProvider::partition(unsigned long long streamOffset, unsigned long long editUnit)
{
    return converge(streamOffset, editUnit, 0, partitionOffsets().size() - 1);
}

// Gives 0 for a null partition or one of another bodySID, so callers can pass either. The size is
// worked out from the partition that follows, which is why a body partition with nothing after it
// raises InvalidFormat.
unsigned long long BaseRandomPartitionProvider::partitionBodySize(Partition* partition)
{
    if (partition == nullptr || partition->partitionPack().bodySID() != bodySID())
        return 0;
    Partition* after = reader().nextPartition(partition);
    KAVREL_ENFORCE(after != nullptr, Exceptions::InvalidFormat, "partitionAfter != 0",
                   "File has no footer. No partition found after the last body partition for this bodySID.");
    return bodyBytesBefore(*partition, *after);
}

// With five offsets and a guess of 3, a stream offset of 2500 against a body starting at 3000 sets
// high to 2; the same guess is then clamped to 2 and that partition is tried. After a miss the
// search therefore tends to step along the list from the guess instead of halving the range.
Partition* BaseRandomPartitionProvider::converge(unsigned long long streamOffset, unsigned long long editUnit,
                                                 std::size_t low, std::size_t high)
{
    // Every round narrows [low, high] by at least one, so the search ends
    // after at most as many rounds as there are offsets.
    for (;;)
    {
        // The guess may lie far outside the list; clamping it to the current range is also what
        // makes each new round try an index not tried before.
        std::size_t index = std::min(std::max(predictedIndex(streamOffset, editUnit), low), high);
        KAVREL_ASSERT(index < partitionOffsets().size(), "index < partitionOffsets_.size ()");
        unsigned long long const offset = partitionOffsets()[index];
        Partition* found = reader().partitionAtOffset(offset);
        // Called for each partition opened, so a derived class can learn from it and guess
        // differently in the next round.
        adjustPredictionIfRequired(found);
        KAVREL_ENFORCE(found != nullptr, Exceptions::InvalidFormat, "partition != 0",
                       "Unable to find a partition in an offset indicated in RIP.");
        Packs::PartitionPack const& pack = found->partitionPack();
        if (pack.bodySID() != bodySID())
        {
            // Only the ends of the range may be of another container: they
            // narrow it; one left of another container holds nothing.
            if (low == high)
                return nullptr;
            if (index == high)
            {
                high = high - 1;
                continue;
            }
            if (index == low)
            {
                low = index + 1;
                continue;
            }
            // Neither end of the range, so a partition of another container sits between
            // candidates: the RIP contradicts the file, and this is raised as InvalidFormat rather
            // than skipped.
            std::wstring explanation(L"Partition offset (0x");
            explanation += hexText(offset);
            explanation += L") in RIP points to PartitionPack of unexpected bodySID (";
            explanation += hexText(pack.bodySID());
            explanation += L" instead of ";
            explanation += hexText(bodySID());
            explanation += L").";
            Templates::enforcementFailed<Exceptions::InvalidFormat>("partition -> partitionPack ().bodySID () == bodySID_",
                                                                   explanation, __FILE__, __LINE__);
        }
        // The wanted offset lies before this body. At the low end nothing earlier is left to try,
        // and the check for 0 keeps index - 1 from wrapping.
        if (streamOffset < pack.bodyOffset())
        {
            if (index == 0 || index == low)
                return nullptr;
            high = index - 1;
            continue;
        }
        unsigned long long const size = partitionBodySize(found);
        // The subtraction cannot wrap after the check above. The range is half open: a body at
        // offset 1000 with 500 bytes holds 1000 to 1499, and 1500 belongs to a later partition. An
        // empty body never matches.
        if (streamOffset - pack.bodyOffset() < size)
            return found;
        if (index + 1 == partitionOffsets().size() || index == high)
            return nullptr;
        low = index + 1;
    }
}

class EstimatePartitionProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : averageBytesPerPartition_(0) {}

    // Mean body size in bytes, rounded down at each update; predictedIndex() divides by it, so it
    // must not be 0 there.
    unsigned long long averageBytesPerPartition_;
    // Partitions already counted, so that meeting one again does not weigh it twice. The size of
    // this set is the weight of the old average.
    std::set<Partition*> measured_;
};

EstimatePartitionProvider::EstimatePartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip,
                                                     unsigned int bodySID)
    : BaseRandomPartitionProvider(reader, rip, bodySID), impl_(new Impl)
{
    // Needs the base class's offsets and impl_, both of which are set up by now.
    loadAverageBytesPerPartition();
}

EstimatePartitionProvider::~EstimatePartitionProvider() {}

unsigned long long EstimatePartitionProvider::averageBytesPerPartition() const
{
    return impl_->averageBytesPerPartition_;
}

// Seeds the average so that the first prediction has a divisor. With one offset that partition is
// measured; with none, InvalidFormat is raised.
void EstimatePartitionProvider::loadAverageBytesPerPartition()
{
    std::vector<unsigned long long> const& offsets = partitionOffsets();
    if (offsets.size() == 1)
    {
        Partition* only = reader().partitionAtOffset(offsets[0]);
        impl_->averageBytesPerPartition_ = partitionBodySize(only);
        impl_->measured_.insert(only);
    }
    else
    {
        KAVREL_ENFORCE(offsets.size() > 1, Exceptions::InvalidFormat, "partitionOffsets_.size () > 1",
                       "No partition for this bodySID was found in RIP.");
        // Starts at the last but one offset and walks back through partitions of this bodySID
        // until one has a body that is not empty.
        Partition* p = reader().partitionAtOffset(offsets[offsets.size() - 2]);
        impl_->measured_.insert(p);
        while (p != nullptr && impl_->averageBytesPerPartition_ == 0)
        {
            impl_->averageBytesPerPartition_ = partitionBodySize(p);
            p = reader().previousPartition(p, bodySID());
        }
    }
    KAVREL_ASSERT(impl_->averageBytesPerPartition_ > 0, "averageBytesPerPartition_ > 0");
}

std::size_t EstimatePartitionProvider::predictedIndex(unsigned long long streamOffset, unsigned long long)
{
    KAVREL_ENFORCE(impl_->averageBytesPerPartition_ > 0, Exceptions::InvalidFormat, "averageBytesPerPartition_ > 0",
                   "No average bytes per partition found to predict Index.");
    unsigned long long const index = streamOffset / impl_->averageBytesPerPartition_;
    // Where size_t is narrower than 64 bits, a plain cast could fold a huge index into a small
    // one; the cap keeps it large, and converge() clamps it to the range.
    return index > static_cast<unsigned long long>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(index);
}

void EstimatePartitionProvider::adjustPredictionIfRequired(Partition* partition)
{
    if (impl_->measured_.count(partition) != 0)
        return;
    unsigned long long const n = impl_->measured_.size();
    // Running mean over n + 1 partitions: with one measured at 1000 bytes, a new one of 400 gives
    // (400 + 1 * 1000) / 2 = 700.
    impl_->averageBytesPerPartition_ = (partitionBodySize(partition) + n * impl_->averageBytesPerPartition_) / (n + 1);
    impl_->measured_.insert(partition);
}

class FixedEditUnitCountPartitionProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : editUnitsPerPartition_(0) {}

    unsigned long long editUnitsPerPartition_;
};

FixedEditUnitCountPartitionProvider::FixedEditUnitCountPartitionProvider(
    Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID,
    Templates::SharedPtr<ContentStorageProfile> profile)
    : BaseRandomPartitionProvider(reader, rip, bodySID), impl_(new Impl)
{
    KAVREL_ASSERT(profile.get() != nullptr, "px_ != 0");
    // A reference into impl_, so the profile writes its answer straight into the field.
    unsigned long long& editUnitsPerPartition_ = impl_->editUnitsPerPartition_;
    ContentStorageProfile::KnowledgeStatus const knowledgeStatus =
        profile->editUnitsPerPartition(&editUnitsPerPartition_);
    KAVREL_ASSERT(knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE ||
                      knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE,
                  "knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE || knowledgeStatus == "
                  "ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE");
    // predictedIndex() divides by this count, so 0 is refused here once and not checked again.
    KAVREL_ENFORCE(editUnitsPerPartition_ != 0, Exceptions::InvalidValue, "editUnitsPerPartition_ != 0",
                   "ContentStorageProfile indicates '0' as the editUnitsPerPartition value.");
}

FixedEditUnitCountPartitionProvider::~FixedEditUnitCountPartitionProvider() {}

unsigned long long FixedEditUnitCountPartitionProvider::editUnitsPerPartition() const
{
    return impl_->editUnitsPerPartition_;
}

// With 250 edit units per partition, edit unit 600 gives index 2. The stream offset is still what
// converge() tests, so a count that is only an estimate serves as well.
std::size_t FixedEditUnitCountPartitionProvider::predictedIndex(unsigned long long, unsigned long long editUnit)
{
    unsigned long long const index = editUnit / impl_->editUnitsPerPartition_;
    return index > static_cast<unsigned long long>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(index);
}

// The count is fixed at construction, so there is nothing to learn from the partitions met.
void FixedEditUnitCountPartitionProvider::adjustPredictionIfRequired(Partition*) {}

} // namespace MXFIO
} // namespace Kavrel
