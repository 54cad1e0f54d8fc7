#include <Kavrel/MXFIO/Reading/Reader2.h>

#include <Kavrel/DataIO/RandomAccessDataSourceSlice.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Packs/PartitionPack.h>

#include "DataIO/StreamingWait.h"
#include "Exceptions/Raise.h"
#include "MXFIO/Reading/ReaderImpl.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

/// The backward search reads windows of WINDOW bytes whose starts lie STEP
/// bytes apart, so that a key cut by one window lies whole in the next.
unsigned long long const WINDOW = 0x1810;
unsigned long long const STEP = 0x1800;
/// How far back from the end the backward search looks; a last partition
/// further back is reached by walking forward over KLV lengths instead, so
/// that a file ending in a long body is never read whole.
unsigned long long const BACKWARD_RANGE = 0x100000;
/// The run-in allowed to the reader over a tail of the file.
unsigned long long const TAIL_RUN_IN = 0x10000;

bool isFooter(Partition const* partition)
{
    return partition != nullptr &&
           partition->partitionPack().partitionKind() == Packs::PartitionPack::FOOTER_PARTITION;
}

/// The footer the header names, else the RIP's last partition, else what
/// search finds; a header naming no footer counts as no answer. A footer
/// found is kept.
template <class Search>
Partition* lastPartitionOf(Reader2& reader, Reader::Impl& d, Search search)
{
    Partition* found = nullptr;
    try
    {
        found = reader.lastPartitionFromHeaderFooterOffset();
    }
    catch (Exceptions::InvalidFormat const&)
    {
    }
    if (found == nullptr)
        found = reader.lastPartitionFromRIP();
    if (found == nullptr)
        found = search();
    if (isFooter(found))
        d.footer_ = found;
    return found;
}

[[noreturn]] void noPartition()
{
    Templates::enforcementFailed<Exceptions::InvalidFormat>("partition != 0", "No partition found", __FILE__,
                                                            __LINE__);
}

} // namespace

Reader2::Reader2(DataIO::RandomAccessDataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                 unsigned long long maximumRunIn)
    : Reader(source, dictionary, maximumRunIn)
{
}

Reader2::~Reader2() = default;

Partition* Reader2::lastPartitionFromHeaderFooterOffset()
{
    Impl& d = impl();
    Partition* header = headerPartition();
    KAVREL_ENFORCE(header != 0, Exceptions::InvalidFormat, "header != 0", "No header partition found");
    unsigned long long const footerPack = header->partitionPack().footerPartition();
    unsigned long long footerOffset = 0;
    if (!d.fileOffset(footerPack, footerOffset))
        return nullptr;
    Partition* cached = find(footerOffset);
    if (isFooter(cached))
        return cached;
    if (footerPack == 0 || footerOffset > d.fileSize())
        return nullptr;
    // A growing file that ends where its header says the footer starts has
    // not received the footer yet: it is not waited for (opening the file
    // would otherwise stall until the writer has finished).
    if (footerOffset == d.fileSize() && dynamic_cast<DataIO::StreamingDataSource*>(&d.source_) != nullptr)
        return nullptr;
    d.source_.seek(footerOffset);
    unsigned long long skipped = 0;
    bool essence = false;
    Partition* footer = readPartition(0, true, skipped, essence);
    if (!isFooter(footer))
        KAVREL_THROW(Exceptions::InvalidFormat, "Footer not found where indicated in header partition");
    return footer;
}

Partition* Reader2::lastPartitionFromRIP()
{
    Impl& d = impl();
    if (d.rip_.get() == nullptr || d.rip_->size() == 0)
        return nullptr;
    unsigned long long const last = (d.rip_->offsetIndexedEnd() - 1)->first;
    unsigned long long offset = 0;
    if (!d.fileOffset(last, offset))
        return nullptr;
    Partition* cached = find(offset);
    if (cached != nullptr && cached->partitionPack().thisPartition() == last)
    {
        KAVREL_ENFORCE(isFooter(cached), Exceptions::InvalidFormat,
                       "partition -> partitionPack ().partitionKind () == PartitionPack::FOOTER_PARTITION",
                       "Last Partition indicated by RIP is not a Footer Partition");
        return cached;
    }
    d.source_.seek(offset);
    unsigned long long skipped = 0;
    bool essence = false;
    return readPartition(0, true, skipped, essence);
}

Partition* Reader2::searchLastPartition(bool footerOnly)
{
    Impl& d = impl();
    // A growing file is searched as far as it holds bytes now: the walk
    // over its tail does not wait for the writer at the end (with a hook
    // that waits as long as it takes, it would not come back before the
    // file was finished).
    DataIO::NoWaitScope const noWait;
    d.source_.seek(0);
    unsigned long long const size = d.source_.remaining();
    if (size == 0)
        noPartition();

    unsigned long long const lowest = size > BACKWARD_RANGE ? size - BACKWARD_RANGE : 0;
    Partition* found = nullptr;
    unsigned long long start = size;
    do
    {
        start = std::max(start > STEP ? start - STEP : 0, lowest);
        d.source_.seek(start);
        unsigned long long skipped = 0;
        bool essence = false;
        found = readPartition(std::min(d.source_.remaining(), WINDOW), false, skipped, essence);
        if (found == nullptr && footerOnly && essence)
            return nullptr; // essence after the last pack: the file ends in a body
    } while (found == nullptr && start > lowest);

    // Nothing in the tail: the walk forward starts at the furthest partition
    // known (the header, at the least) and passes over whole KLVs by their
    // length instead of looking one window ahead. Like the steps from a pack
    // found in the tail, it does not judge the chain: the last partition of
    // a long file is the one a short file of the same partitions gives.
    bool const overKLVs = found == nullptr;
    if (overKLVs)
    {
        if (lowest == 0)
            noPartition();
        found = lastLoadedPartition();
        if (found == nullptr)
            found = headerPartition();
        if (found == nullptr)
            noPartition();
    }

    // Forward from the pack found; each step lands further into the file, so
    // the walk ends.
    while (!isFooter(found))
    {
        unsigned long long body = 0;
        try
        {
            body = found->bodyAbsoluteOffset();
        }
        catch (Exceptions::InvalidFormat const&)
        {
            break;
        }
        if (body > size)
            break;
        positionSource(found);
        unsigned long long skipped = 0;
        bool essence = false;
        Partition* next = overKLVs ? readPartition(d.maximumRunIn_, true, skipped, essence)
                                   : readPartition(std::min(d.source_.remaining(), WINDOW), false, skipped, essence);
        if (next == nullptr || next->partitionAbsoluteOffset() <= found->partitionAbsoluteOffset())
            break;
        found = next;
    }
    if (isFooter(found))
    {
        d.footer_ = found;
        return found;
    }
    return footerOnly ? nullptr : found;
}

Partition* Reader2::searchLastPartition(unsigned long long range)
{
    Impl& d = impl();
    unsigned long long const end = d.fileSize();
    unsigned long long const start = range > end ? 0 : end - range;
    DataIO::RandomAccessDataSourceSlice tail(d.source_, start, end);
    tail.seek(0);
    Reader2 window(tail, d.dictionary_, TAIL_RUN_IN);
    unsigned long long const runIn = d.runInLength_;
    Partition* result = nullptr;
    // Ends at the first read that finds nothing: a damaged KLV must not
    // leave the search where it stands.
    while (!tail.endOfStream())
    {
        unsigned long long skipped = 0;
        bool essence = false;
        Partition* inTail = nullptr;
        try
        {
            inTail = window.readPartition(tail.remaining(), false, skipped, essence);
        }
        catch (Exceptions::InvalidLength const&)
        {
            // A pack cut by the end of the tail: the file is still being
            // written, and the pack is not whole yet.
        }
        if (inTail == nullptr)
            break;
        unsigned long long const resume = tail.absoluteOffset();
        unsigned long long const fileOffset = start + inTail->partitionAbsoluteOffset();
        if (fileOffset >= runIn)
            result = partitionAtOffset(fileOffset - runIn);
        tail.seek(resume);
    }
    return result;
}

Partition* Reader2::partitionAtOffset(unsigned long long packOffset)
{
    Impl& d = impl();
    unsigned long long offset = 0;
    if (!d.fileOffset(packOffset, offset))
        return nullptr;
    Partition* cached = find(offset);
    if (cached != nullptr && cached->partitionPack().thisPartition() == packOffset)
        return cached;
    d.source_.seek(offset);
    unsigned long long skipped = 0;
    bool essence = false;
    return readPartition(0, true, skipped, essence);
}

Partition* Reader2::footerPartition()
{
    Impl& d = impl();
    if (d.footer_ != nullptr)
        return d.footer_;
    try
    {
        Partition* found = lastPartitionFromHeaderFooterOffset();
        if (found == nullptr)
            found = lastPartitionFromRIP();
        if (isFooter(found))
        {
            d.footer_ = found;
            return found;
        }
        return searchLastPartition(true);
    }
    catch (Exceptions::InvalidFormat const&)
    {
        return nullptr;
    }
}

Partition* Reader2::lastPartition()
{
    Impl& d = impl();
    if (d.footer_ != nullptr)
        return d.footer_;
    return lastPartitionOf(*this, d, [this] { return searchLastPartition(false); });
}

Partition* Reader2::lastPartition(unsigned long long range)
{
    // The tail search is how a growing file is followed: a file rewritten
    // shorter is searched from what it holds now.
    forgetRewritten();
    return lastPartitionOf(*this, impl(), [this, range] { return searchLastPartition(range); });
}

bool Reader2::loadRipFromFooter()
{
    if (loadRIP())
        return true;
    Partition* footer = footerPartition();
    if (footer == nullptr)
        return false;
    std::unique_ptr<Packs::RandomIndexPack> rip(new Packs::RandomIndexPack());
    for (Partition* p = footer; p != nullptr; p = previousPartition(p))
        rip->add(p->partitionPack().bodySID(), p->partitionPack().thisPartition());
    return loadRIP(std::move(rip));
}

Partition* Reader2::backwardFirstPartitionWithFinalMetadata()
{
    Partition* header = headerPartition();
    KAVREL_ENFORCE(header != 0, Exceptions::InvalidFormat, "header != 0", "No header partition found");
    if (header->partitionPack().headerByteCount() != 0 && !header->partitionPack().isOpen())
        return header;
    Partition* last = lastPartition();
    if (last == nullptr)
        return header;
    for (Partition* p = last; p != nullptr; p = previousPartition(p))
        if (p->partitionPack().headerByteCount() != 0)
            return p;
    return last;
}

} // namespace MXFIO
} // namespace Kavrel
