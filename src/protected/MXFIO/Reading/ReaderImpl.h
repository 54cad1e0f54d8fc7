#ifndef KAVREL_PROTECTED_MXFIO_READING_READERIMPL_H
#define KAVREL_PROTECTED_MXFIO_READING_READERIMPL_H

// The state of a Reader, shared with Reader2 (the footer it found) and with
// the partitions (the run-in length that turns pack offsets into file
// offsets).

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include <climits>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

class Reader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::map<unsigned long long, std::unique_ptr<Partition>> PartitionMap;

    Impl(DataIO::RandomAccessDataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
         unsigned long long maximumRunIn)
        : source_(source), klvReader_(new KLV::Reader(source)), dictionary_(dictionary), maximumRunIn_(maximumRunIn),
          runInLength_(0), ripFileSize_(0), footer_(nullptr)
    {
    }

    /// Position plus remaining: the current size of the source.
    unsigned long long fileSize() const
    {
        unsigned long long const position = source_.absoluteOffset();
        unsigned long long const rest = source_.remaining();
        return rest > ULLONG_MAX - position ? ULLONG_MAX : position + rest;
    }

    /// A pack offset as a file offset; false when that passes 2^64.
    bool fileOffset(unsigned long long packOffset, unsigned long long& result) const
    {
        if (packOffset > ULLONG_MAX - runInLength_)
            return false;
        result = packOffset + runInLength_;
        return true;
    }

    /// Drops what a growing file rewritten shorter no longer holds: every
    /// cached partition whose pack (and the fill read after it) runs past
    /// the current size, and a RIP read when the file was longer. The
    /// partitions dropped are kept alive, for the pointers handed out, but
    /// no longer found. True when anything was dropped.
    bool forgetRewritten()
    {
        // A source left beyond an end that has moved back holds nothing
        // after its position; seeking to the end tells where that is now.
        unsigned long long const size = source_.remaining() != 0 ? fileSize() : source_.seek(ULLONG_MAX);
        bool dropped = false;
        if (rip_.get() != nullptr && size < ripFileSize_)
        {
            rip_.reset();
            dropped = true;
        }
        // The packs lie in offset order, each before the next one's: only
        // the last ones can run past the end.
        while (!partitions_.empty())
        {
            PartitionMap::iterator const last = std::prev(partitions_.end());
            if (last->second->metadataAbsoluteOffset() <= size)
                break;
            if (footer_ == last->second.get())
                footer_ = nullptr;
            retired_.push_back(std::move(last->second));
            partitions_.erase(last);
            dropped = true;
        }
        return dropped;
    }

    /// The partition cached at exactly fileOffset, or null.
    Partition* cachedAt(unsigned long long fileOffset) const
    {
        PartitionMap::const_iterator const it = partitions_.find(fileOffset);
        return it == partitions_.end() ? nullptr : it->second.get();
    }

    DataIO::RandomAccessDataSource& source_;
    std::unique_ptr<KLV::Reader> klvReader_;
    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary_;
    unsigned long long maximumRunIn_;
    unsigned long long runInLength_;
    std::vector<unsigned char> runInBytes_;
    std::unique_ptr<DataIO::Memory::MemoryDataSource> runInSource_;
    std::unique_ptr<KLV::Value> runInValue_;
    PartitionMap partitions_;
    /// Partitions a rewrite has dropped from partitions_.
    std::vector<std::unique_ptr<Partition>> retired_;
    Templates::SharedPtr<Packs::RandomIndexPack> rip_;
    /// The size of the file when rip_ was loaded.
    unsigned long long ripFileSize_;
    /// Reader2's footer once found: a partition of kind 4, never cleared.
    Partition* footer_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
