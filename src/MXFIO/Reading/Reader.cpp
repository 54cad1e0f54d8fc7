#include <Kavrel/MXFIO/Reading/Reader.h>

#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Packs/PartitionPack.h>

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Reader.h>

#include "DataIO/StreamingWait.h"
#include "Exceptions/Raise.h"
#include "MXFIO/Reading/ReaderImpl.h"
#include "MXFIO/StreamEnd.h"

#include <algorithm>
#include <vector>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

/// Bytes read from the end of the file when looking for the RIP: enough for
/// the RIP of a file of a few thousand partitions.
unsigned long long const TAIL_READ = 64 * 1024;

typedef Partition* (Reader::*Step)(Partition*);

/// Steps from current with step until a partition satisfies accept; the
/// starting partition is not tested. Every step lands on another partition
/// (forward: further into the file; backward: a smaller ThisPartition), so
/// the walk ends.
template <class Accept>
Partition* walk(Reader& reader, Step step, Partition* current, Accept accept)
{
    for (Partition* p = (reader.*step)(current); p != nullptr; p = (reader.*step)(p))
        if (accept(p->partitionPack()))
            return p;
    return nullptr;
}

} // namespace

Reader::Reader(DataIO::RandomAccessDataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
               unsigned long long maximumRunIn)
    : impl_(new Impl(source, dictionary, maximumRunIn))
{
}

Reader::~Reader() = default;

Reader::Impl& Reader::impl() const
{
    return *impl_;
}

DataIO::RandomAccessDataSource& Reader::source() const
{
    return impl_->source_;
}

KLV::Reader& Reader::klvReader() const
{
    return *impl_->klvReader_;
}

Templates::SharedPtr<MetaMetadata::Dictionary> Reader::dictionary() const
{
    return impl_->dictionary_;
}

Templates::SharedPtr<Packs::RandomIndexPack> Reader::rip() const
{
    return impl_->rip_;
}

KLV::Value* Reader::runIn() const
{
    Impl& d = *impl_;
    if (d.runInLength_ == 0 || !d.runInSource_)
        return nullptr;
    if (!d.runInValue_)
    {
        d.runInSource_->seek(0);
        d.runInValue_.reset(new KLV::Value(*d.runInSource_, d.runInLength_));
    }
    return d.runInValue_.get();
}

Partition* Reader::find(unsigned long long fileOffset) const
{
    Impl::PartitionMap const& partitions = impl_->partitions_;
    Impl::PartitionMap::const_iterator it = partitions.upper_bound(fileOffset);
    if (it == partitions.begin())
        return nullptr;
    return (--it)->second.get();
}

Partition* Reader::lastLoadedPartition() const
{
    Impl::PartitionMap const& partitions = impl_->partitions_;
    return partitions.empty() ? nullptr : partitions.rbegin()->second.get();
}

Partition* Reader::readPartition(unsigned long long maximumToSkip, bool countOnlySkippedBytes,
                                 unsigned long long& skippedBytes, bool& essenceFound)
{
    Impl& d = *impl_;
    skippedBytes = 0;
    if (maximumToSkip > static_cast<unsigned long long>(LLONG_MAX))
        return nullptr;
    // What is left of the budget; it only ever shrinks.
    unsigned long long budget = maximumToSkip;
    try
    {
        for (;;)
        {
            if (d.source_.endOfStream())
                return nullptr;
            unsigned long long passed = 0;
            std::unique_ptr<KLV::Packet> packet = d.klvReader_->nextKLV(passed, budget);
            skippedBytes += passed;
            budget -= passed;
            if (!Packs::isPartitionPack(packet->key()))
            {
                if (KLV::isEssence(packet->key()))
                    essenceFound = true;
                unsigned long long const whole = packet->klvLength();
                skippedBytes = whole > ULLONG_MAX - skippedBytes ? ULLONG_MAX : skippedBytes + whole;
                if (!countOnlySkippedBytes)
                {
                    if (whole > budget)
                        return nullptr; // the budget is spent before the next key
                    budget -= whole;
                }
                continue; // the packet goes, and its value is skipped
            }

            std::unique_ptr<Packs::PartitionPack> pack(new Packs::PartitionPack(*packet));
            unsigned long long const keyOffset = packet->keyAbsoluteOffset();
            packet.reset();
            unsigned long long metadataOffset = d.source_.absoluteOffset();

            // One fill item after the pack is passed over. A pack that ends
            // the file, or is followed by bytes that start no key (padding),
            // keeps its metadata right after it.
            try
            {
                unsigned long long peeked = 0;
                if (KLV::isFillItem(d.klvReader_->peekNextKey(peeked, budget)))
                {
                    std::unique_ptr<KLV::Packet> fill = d.klvReader_->nextKLV(peeked, 0);
                    fill.reset();
                    metadataOffset = d.source_.absoluteOffset();
                }
            }
            catch (Exceptions::NotEnoughData const&)
            {
            }
            catch (Exceptions::KeyNotFound const&)
            {
            }

            if (Partition* cached = d.cachedAt(keyOffset))
                return cached;
            if (metadataOffset <= keyOffset)
                return nullptr; // a pack that reads as none of its bytes
            std::unique_ptr<Partition> partition(
                new Partition(*this, std::move(pack), keyOffset, metadataOffset, budget));
            Partition* result = partition.get();
            d.partitions_[keyOffset] = std::move(partition);
            return result;
        }
    }
    catch (Exceptions::NotEnoughData const&)
    {
    }
    catch (Exceptions::KeyNotFound const&)
    {
    }
    catch (Exceptions::InvalidFormat const&)
    {
    }
    return nullptr;
}

Partition* Reader::headerPartition()
{
    Impl& d = *impl_;
    if (!d.partitions_.empty())
    {
        if (Partition* header = find(d.runInLength_))
            return header;
        d.source_.seek(0);
    }
    else if (d.source_.absoluteOffset() != 0)
        d.source_.seek(0);

    unsigned long long skipped = 0;
    bool essence = false;
    Partition* header = readPartition(d.maximumRunIn_, false, skipped, essence);
    if (header == nullptr)
        return nullptr;
    d.runInLength_ = header->partitionAbsoluteOffset();
    if (d.runInLength_ != 0 && !d.runInSource_)
    {
        d.source_.seek(0);
        d.runInBytes_.resize(d.runInLength_);
        unsigned long long const got = d.source_.read(d.runInBytes_.data(), d.runInLength_);
        d.runInBytes_.resize(got);
        d.runInSource_.reset(new DataIO::Memory::MemoryDataSource(d.runInBytes_.data(), d.runInBytes_.size()));
    }
    return header;
}

void Reader::positionSource(Partition* partition)
{
    KAVREL_ASSERT(partition != 0, "partition != 0");
    Impl& d = *impl_;
    unsigned long long const here = partition->partitionAbsoluteOffset();
    if (d.rip_.get() != nullptr)
    {
        // The RIP's next entry, when it names a place after this partition;
        // a partition the RIP does not list, lists last, or a RIP whose next
        // entry lies behind, is found by its body as without a RIP.
        Packs::RandomIndexPack::OffsetIndexedMap const& entries = d.rip_->offsetIndexedMap();
        Packs::RandomIndexPack::OffsetIndexedMap::const_iterator it =
            entries.find(partition->partitionPack().thisPartition());
        unsigned long long target = 0;
        if (it != entries.end() && ++it != entries.end() && d.fileOffset(it->first, target) && target > here)
        {
            d.source_.seek(target);
            return;
        }
    }

    unsigned long long const body = partition->bodyAbsoluteOffset();
    if (d.source_.absoluteOffset() > body)
    {
        try
        {
            // Only a look at what stands there now: at the end of a growing
            // file nothing is waited for, the walk goes from the body.
            DataIO::NoWaitScope const noWait;
            unsigned long long skipped = 0;
            if (Packs::isPartitionPack(d.klvReader_->peekNextKey(skipped, 0)))
                return;
        }
        catch (Exceptions::NotEnoughData const&)
        {
        }
        catch (Exceptions::KeyNotFound const&)
        {
        }
    }
    d.source_.seek(body);
}

Partition* Reader::nextPartition(Partition* current)
{
    KAVREL_ENFORCE(current != 0, Exceptions::InvalidValue, "current != 0",
                   "Unexpected NULL pointer received on nextPartition call.");
    Impl& d = *impl_;
    if (current->partitionPack().partitionKind() == Packs::PartitionPack::FOOTER_PARTITION)
        return nullptr;

    unsigned long long const here = current->partitionAbsoluteOffset();
    if (d.cachedAt(here) != current)
    {
        d.source_.seek(here);
        unsigned long long skipped = 0;
        bool essence = false;
        Partition* again = readPartition(0, true, skipped, essence);
        KAVREL_ASSERT(again != 0, "current != 0");
        Partition* cached = d.cachedAt(here);
        KAVREL_ASSERT(cached != 0, "it != partitions_.end ()");
        current = cached;
    }

    Impl::PartitionMap::const_iterator const following = d.partitions_.upper_bound(here);
    unsigned long long previous = 0;
    if (following != d.partitions_.end() &&
        d.fileOffset(following->second->partitionPack().previousPartition(), previous) && previous == here)
        return following->second.get();

    // Without a RIP entry to go to, the next pack is looked for after the
    // body, whose place the pack's byte counts tell: counts that reach past
    // the end of the file tell a place that is not there.
    if (d.rip_.get() == nullptr || d.rip_->size() == 0)
    {
        unsigned long long const body = current->bodyAbsoluteOffset();
        // A growing file may not hold the partition's metadata and index
        // yet: they are waited for as any missing bytes are.
        waitForSize(d.source_, body);
        KAVREL_ENFORCE(body <= d.fileSize(), Exceptions::InvalidFormat, "current -> bodyAbsoluteOffset () <= fileSize",
                       "The Partition Pack's byte counts reach beyond the end of the file");
    }
    positionSource(current);
    unsigned long long const body = current->bodyAbsoluteOffset();
    bool const fromBeyondBody = d.source_.absoluteOffset() > body;
    unsigned long long skipped = 0;
    bool essence = false;
    Partition* next = readPartition(d.maximumRunIn_, true, skipped, essence);
    if (next == nullptr)
        return nullptr;
    // The source was left at a later pack by another reader of the file
    // (the newest partition of a growing one, say): the partition after
    // this one is looked for from its body before the chain is judged.
    if (fromBeyondBody && next->partitionPack().previousPartition() > current->partitionPack().thisPartition())
    {
        d.source_.seek(body);
        next = readPartition(d.maximumRunIn_, true, skipped, essence);
        if (next == nullptr)
            return nullptr;
    }
    KAVREL_ENFORCE(next->partitionPack().previousPartition() <= current->partitionPack().thisPartition(),
                   Exceptions::InvalidFormat,
                   "next == 0 || next -> partitionPack ().previousPartition () <= current -> partitionPack ().thisPartition ()",
                   "The Partition Pack has an invalid PreviousPartition value");
    KAVREL_ENFORCE(next->partitionAbsoluteOffset() > here, Exceptions::InvalidFormat,
                   "next -> partitionAbsoluteOffset () > current -> partitionAbsoluteOffset ()",
                   "The next Partition Pack does not lie after the current one");
    return next;
}

Partition* Reader::nextPartition(Partition* current, unsigned int bodySID)
{
    KAVREL_ENFORCE(current != 0, Exceptions::InvalidValue, "current != 0",
                   "Unexpected NULL pointer received on nextPartition call.");
    return walk(*this, static_cast<Step>(&Reader::nextPartition), current,
                [bodySID](Packs::PartitionPack const& pack) { return pack.bodySID() == bodySID; });
}

Partition* Reader::nextIndexPartition(Partition* current, unsigned int indexSID)
{
    KAVREL_ASSERT(current != 0, "current != 0");
    return walk(*this, static_cast<Step>(&Reader::nextPartition), current,
                [indexSID](Packs::PartitionPack const& pack) { return pack.indexSID() == indexSID; });
}

Partition* Reader::nextClosedPartition(Partition* current)
{
    KAVREL_ASSERT(current != 0, "current != 0");
    return walk(*this, static_cast<Step>(&Reader::nextPartition), current,
                [](Packs::PartitionPack const& pack) { return !pack.isOpen(); });
}

Partition* Reader::nextCompletePartition(Partition* current)
{
    KAVREL_ASSERT(current != 0, "current != 0");
    return walk(*this, static_cast<Step>(&Reader::nextPartition), current,
                [](Packs::PartitionPack const& pack) { return pack.isComplete(); });
}

Partition* Reader::previousPartition(Partition* current)
{
    KAVREL_ASSERT(current != 0, "current != 0");
    Impl& d = *impl_;
    if (current->partitionPack().partitionKind() == Packs::PartitionPack::HEADER_PARTITION)
        return nullptr;

    unsigned long long wanted = 0;
    Partition* previous = nullptr;
    if (d.fileOffset(current->partitionPack().previousPartition(), wanted))
    {
        previous = d.cachedAt(wanted);
        if (previous == nullptr)
        {
            d.source_.seek(wanted);
            unsigned long long skipped = 0;
            bool essence = false;
            previous = readPartition(d.maximumRunIn_, false, skipped, essence);
        }
    }
    // A cached partition is checked as a read one is: a pack naming itself,
    // or one no nearer the start, would make a backward walk go round.
    KAVREL_ENFORCE(previous != current && previous != 0, Exceptions::InvalidFormat,
                   "previous != current && previous != 0", "A Partition has an invalid PreviousPartition value");
    KAVREL_ENFORCE(previous->partitionPack().thisPartition() < current->partitionPack().thisPartition(),
                   Exceptions::InvalidFormat,
                   "previous -> partitionPack ().thisPartition () < current -> partitionPack ().thisPartition ()",
                   "Partitions have inconsistent ThisPartition values");
    return previous;
}

Partition* Reader::previousPartition(Partition* current, unsigned int bodySID)
{
    KAVREL_ASSERT(current != 0, "current != 0");
    return walk(*this, static_cast<Step>(&Reader::previousPartition), current,
                [bodySID](Packs::PartitionPack const& pack) { return pack.bodySID() == bodySID; });
}

Partition* Reader::previousIndexPartition(Partition* current, unsigned int indexSID)
{
    KAVREL_ASSERT(current != 0, "current != 0");
    return walk(*this, static_cast<Step>(&Reader::previousPartition), current,
                [indexSID](Packs::PartitionPack const& pack) { return pack.indexSID() == indexSID; });
}

Partition* Reader::firstPartitionWithFinalMetadata()
{
    Partition* header = headerPartition();
    KAVREL_ENFORCE(header != 0, Exceptions::InvalidFormat, "header != 0", "No header partition found");
    if (header->partitionPack().headerByteCount() != 0 && !header->partitionPack().isOpen())
        return header;
    Partition* open = header->partitionPack().headerByteCount() != 0 ? header : nullptr;
    for (Partition* p = nextPartition(header); p != nullptr; p = nextPartition(p))
    {
        Packs::PartitionPack const& pack = p->partitionPack();
        if (pack.headerByteCount() == 0)
            continue;
        if (!pack.isOpen())
            return p;
        open = p;
    }
    return open != nullptr ? open : header;
}

bool Reader::loadRIP()
{
    Impl& d = *impl_;
    d.source_.seek(0);
    unsigned long long const size = d.source_.remaining();
    if (size < 4)
        return false;
    try
    {
        // One read of the file's tail usually holds the whole RIP as well as
        // its length: a second seek is needed only for a RIP larger than it.
        unsigned long long const tail = std::min<unsigned long long>(size, TAIL_READ);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(tail));
        d.source_.seek(size - tail);
        if (d.source_.read(bytes.data(), tail) != tail)
            return false;
        unsigned char const* last = bytes.data() + tail - 4;
        unsigned long long const length = static_cast<unsigned long long>(last[0]) << 24 | last[1] << 16 |
                                          last[2] << 8 | last[3];
        if (length < 21 || length >= size)
            return false;
        auto parse = [](DataIO::RandomAccessDataSource& from) {
            KLV::Reader reader(from);
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            return Templates::SharedPtr<Packs::RandomIndexPack>(new Packs::RandomIndexPack(*packet));
        };
        Templates::SharedPtr<Packs::RandomIndexPack> rip;
        if (length <= tail)
        {
            DataIO::Memory::MemoryDataSource held(bytes.data() + (tail - length), length);
            rip = parse(held);
        }
        else
        {
            d.source_.seek(size - length);
            rip = parse(d.source_);
        }
        d.rip_ = rip;
        d.ripFileSize_ = size;
        return true;
    }
    catch (Exceptions::NotEnoughData const&)
    {
    }
    catch (Exceptions::InvalidFormat const&)
    {
    }
    catch (Exceptions::KeyNotFound const&)
    {
    }
    catch (Exceptions::InvalidKey const&)
    {
    }
    catch (Exceptions::InvalidLength const&)
    {
    }
    return false;
}

bool Reader::loadRIP(std::unique_ptr<Packs::RandomIndexPack> rip)
{
    Impl& d = *impl_;
    if (d.rip_.get() != nullptr)
        return false;
    d.rip_.reset(rip.release());
    d.ripFileSize_ = d.fileSize();
    return true;
}

bool Reader::forgetRewritten()
{
    return impl_->forgetRewritten();
}

} // namespace MXFIO
} // namespace Kavrel
