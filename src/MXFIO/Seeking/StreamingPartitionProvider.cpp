/*
 * Maps the body offsets of one BodySID to partitions in a file that may still be growing, and
 * finds the partition that holds a given stream offset. A lookup first brings the map up to date
 * with what the reader has loaded, then picks a candidate by key and checks the offset against
 * that partition's body size. The map holds plain pointers that come from the reader, so entries
 * must be checked against it before they are used.
 */
#include <Kavrel/MXFIO/Seeking/StreamingPartitionProvider.h>

#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>

#include "Exceptions/Raise.h"
#include "MXFIO/StreamEnd.h"

#include <iterator>

namespace Kavrel
{
namespace MXFIO
{

class StreamingPartitionProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Reader2& reader, unsigned int bodySID) : reader_(reader), bodySID_(bodySID) {}

    Reader2& reader_;
    unsigned int bodySID_;
    PartitionMap partitions_;
};

StreamingPartitionProvider::StreamingPartitionProvider(Reader2& reader, unsigned int bodySID)
    : impl_(new Impl(reader, bodySID))
{
    refreshPartitionMap();
}

StreamingPartitionProvider::~StreamingPartitionProvider() {}

StreamingPartitionProvider::PartitionMap const& StreamingPartitionProvider::partitions() const
{
    return impl_->partitions_;
}

Partition* StreamingPartitionProvider::lastStoredPartition() const
{
    PartitionMap const& map = impl_->partitions_;
    return map.empty() ? nullptr : map.rbegin()->second;
}

// Returns true when the walk back meets the entry stored last, or when there was nothing new to
// take in. Returns false when it runs out of partitions first, as on the first fill, where no
// stored entry exists to stop it.
bool StreamingPartitionProvider::refreshPartitionMap()
{
    Impl& d = *impl_;
    // A file rewritten shorter: entries whose partition the reader no longer
    // holds are dropped (they are the last ones), and the walk back takes
    // in what stands there now.
    d.reader_.forgetRewritten();
    while (!d.partitions_.empty())
    {
        Partition* const newest = d.partitions_.rbegin()->second;
        if (d.reader_.find(newest->partitionAbsoluteOffset()) == newest)
            break;
        d.partitions_.erase(std::prev(d.partitions_.end()));
    }
    Partition* const last = lastStoredPartition();
    Partition* current = d.reader_.lastLoadedPartition();
    if (current == nullptr || current == last)
        return current == last;
    // The newest partition may carry another BodySID, so the walk starts from the one before it
    // that carries ours.
    if (current->partitionPack().bodySID() != d.bodySID_)
    {
        current = d.reader_.previousPartition(current, d.bodySID_);
        if (current == nullptr || current == last)
            return current != nullptr;
    }
    // Back from the newest to the one stored last: each refresh walks only
    // over the partitions that have appeared since the previous one.
    for (;;)
    {
        d.partitions_.insert(PartitionMap::value_type(current->partitionPack().bodyOffset(), current));
        current = d.reader_.previousPartition(current, d.bodySID_);
        if (current == nullptr)
            return false;
        if (current == last)
            return true;
    }
}

// The size comes from the next entry, the next partition in the file or the current file size,
// tried in that order.
unsigned long long StreamingPartitionProvider::partitionBodySize(PartitionMap::const_iterator entry) const
{
    Impl const& d = *impl_;
    if (entry == d.partitions_.end())
        return 0;
    Partition* partition = entry->second;
    KAVREL_ASSERT(partition != nullptr, "partition != 0");
    PartitionMap::const_iterator const following = std::next(entry);
    if (following != d.partitions_.end())
    {
        KAVREL_ASSERT(following->second != nullptr, "nextPartition != 0");
        // Body offsets count only the bytes of this stream, so partitions of other BodySIDs in
        // between do not disturb the difference: keys 0 and 5000 give 5000.
        return following->first - entry->first;
    }
    unsigned long long const bodyStart = partition->bodyAbsoluteOffset();
    if (partition != d.reader_.lastLoadedPartition())
    {
        // No later entry has this BodySID, yet another partition follows in the file, so the body
        // ends where that partition begins.
        Partition* nextPartition = d.reader_.nextPartition(partition);
        KAVREL_ASSERT(nextPartition != nullptr, "nextPartition != 0");
        KAVREL_ASSERT(nextPartition->partitionAbsoluteOffset() >= bodyStart,
                      "nextPartition -> partitionAbsoluteOffset () >= partition -> bodyAbsoluteOffset ()");
        return nextPartition->partitionAbsoluteOffset() - bodyStart;
    }
    // The newest partition's body grows with the file. Its pack may have
    // arrived before its header metadata and index: no body byte yet.
    unsigned long long const fileSize = currentSize(d.reader_.source());
    return fileSize > bodyStart ? fileSize - bodyStart : 0;
}

// With keys 0 and 5000, offset 4999 finds the entry at 0 and offset 5000 the one at 5000. An
// offset at or past the end of the body gives null.
Partition* StreamingPartitionProvider::partition(unsigned long long streamOffset, unsigned long long)
{
    refreshPartitionMap();
    PartitionMap const& map = impl_->partitions_;
    if (map.empty())
        return nullptr;
    PartitionMap::const_iterator entry = map.upper_bound(streamOffset);
    if (entry != map.begin())
        --entry;
    KAVREL_ASSERT(entry->second != nullptr, "partition != 0");
    unsigned long long const size = partitionBodySize(entry);
    // The first test covers an offset before the first key, and keeps the subtraction from
    // wrapping.
    if (streamOffset < entry->first || streamOffset - entry->first >= size)
        return nullptr;
    return entry->second;
}

} // namespace MXFIO
} // namespace Kavrel
