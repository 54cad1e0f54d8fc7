/*
 * Reads index partitions one at a time from the header on, and just as far as a lookup that missed
 * the cache needs. The place reached is kept between lookups, so the file is walked once, and
 * after its last index partition a miss returns empty at once.
 */
#include <Kavrel/MXFIO/Seeking/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/Reading/Reader.h>

namespace Kavrel
{
namespace MXFIO
{

class IndexTableParseOnRequestProvider::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(Reader& reader) : reader_(reader), currentPartition_(nullptr), exhausted_(false) {}

    Reader& reader_;
    Partition* currentPartition_;
    // Needed besides currentPartition_, where null also means that the walk has not begun: without
    // the flag, advance would start again at the header after the end.
    bool exhausted_;
};

IndexTableParseOnRequestProvider::IndexTableParseOnRequestProvider(Templates::SharedPtr<IndexTableCache> cache,
                                                                   Reader& reader, unsigned int indexSID)
    : IndexTableProviderBase(cache, indexSID), impl_(new Impl(reader))
{
}

IndexTableParseOnRequestProvider::~IndexTableParseOnRequestProvider() {}

void IndexTableParseOnRequestProvider::advance()
{
    Impl& d = *impl_;
    if (d.exhausted_)
        return;
    d.currentPartition_ = d.currentPartition_ == nullptr ? d.reader_.headerPartition()
                                                     : d.reader_.nextIndexPartition(d.currentPartition_, indexSID());
    if (d.currentPartition_ == nullptr)
        d.exhausted_ = true;
}

SharedIndexSegment IndexTableParseOnRequestProvider::lookForSegment(long long editUnit)
{
    Impl& d = *impl_;
    // Every search starts after the partition the last one stopped at: the
    // segments of partitions read before are in the cache already.
    advance();
    // A negative edit unit matches no segment and so reads all remaining partitions.
    while (!d.exhausted_)
    {
        SharedIndexSegment found = loadPartitionSegments(d.currentPartition_, editUnit);
        if (found.get() != nullptr)
            return found;
        advance();
    }
    return SharedIndexSegment();
}

} // namespace MXFIO
} // namespace Kavrel
