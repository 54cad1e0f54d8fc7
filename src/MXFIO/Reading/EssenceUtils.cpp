/*
 * Converts between track numbers and element keys, finds the partition that holds a given byte of
 * a container's stream, and measures how long that stream is. Stream offsets count only the
 * container's own bytes and continue from partition to partition through BodyOffset, while
 * partition and body offsets are places in the source; the functions link the two through the
 * distance between a partition's body start and its end. Finding and measuring come in two forms.
 * With a Reader2 the work starts from the end of the file and the finding uses the random index
 * pack if it can, falling back to a backward walk. With a plain Reader it goes forward from the
 * header partition.
 */
#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Exceptions/Raise.h"
#include "MXFIO/BodySize.h"
#include "MXFIO/HexText.h"

#include <climits>
#include <string>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

unsigned char const ELEMENT_KEY_PREFIX[12] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01};
unsigned char const SYSTEM_ITEM_KEY_PREFIX[12] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01};
unsigned char const SYSTEM_ITEM_TYPE = 0x04;

unsigned long long sourceSize(Reader const& reader)
{
    DataIO::RandomAccessDataSource& source = reader.source();
    unsigned long long const position = source.absoluteOffset();
    unsigned long long const rest = source.remaining();
    // Works out the size from the current offset and what remains, without moving the source. A
    // sum that would overflow is capped at the largest value, so a source reporting a huge
    // remainder does not wrap round to a small size.
    return rest > ULLONG_MAX - position ? ULLONG_MAX : position + rest;
}

/// The offset of the partition's last byte, or the size of the source for
/// the last partition of the file.
unsigned long long getPartitionEndOffset(Reader& reader, Partition* partition)
{
    KAVREL_ASSERT(partition != nullptr, "partition != 0");
    Partition* next = reader.nextPartition(partition);
    if (next != nullptr)
        return next->partitionAbsoluteOffset() - 1;
    return sourceSize(reader);
}

unsigned long long runInLength(Reader const& reader)
{
    return reader.runIn() != nullptr ? reader.runIn()->totalLength() : 0;
}

/// Among the RIP's partitions of bodySID up to the one of `from` (pack
/// offsets), the last whose BodyOffset is not above streamOffset: the
/// partitions of one container carry growing BodyOffsets, so the search
/// bisects. False when the RIP does not list `from` or names a partition
/// that is not there, and the caller then walks.
bool bisectRIP(Reader2& reader, unsigned int bodySID, Partition* from, unsigned long long streamOffset,
               Partition*& result)
{
    Templates::SharedPtr<Packs::RandomIndexPack> rip = reader.rip();
    if (rip.get() == nullptr)
        return false;
    unsigned long long const runIn = runInLength(reader);
    unsigned long long const fromOffset = from->partitionAbsoluteOffset();
    // The pack's offsets are counted from the end of the run-in, while partitionAbsoluteOffset
    // includes it, so the run-in is subtracted before the lookup. An offset smaller than the
    // run-in would wrap round.
    if (fromOffset < runIn)
        return false;
    Packs::RandomIndexPack::OffsetIndexedMap const& entries = rip->offsetIndexedMap();
    Packs::RandomIndexPack::OffsetIndexedMap::const_iterator const first = entries.begin();
    Packs::RandomIndexPack::OffsetIndexedMap::const_iterator const fromEntry = entries.find(fromOffset - runIn);
    if (fromEntry == entries.end() || fromEntry->second != bodySID)
        return false;
    // Invariant: entries before lo hold offsets at or below streamOffset
    // (lastBelow the latest of bodySID found so), entries from hi on above it.
    std::size_t lo = 0;
    // One past the entry of `from`, so that partition is itself a candidate and later ones are
    // not.
    std::size_t hi = static_cast<std::size_t>(fromEntry - first) + 1;
    Partition* lastBelow = nullptr;
    while (lo < hi)
    {
        std::size_t mid = lo + (hi - lo) / 2;
        // The nearest entry of bodySID at or after mid inside the range; the
        // others are only compared in memory, never read.
        std::size_t probe = mid;
        while (probe < hi && first[static_cast<std::ptrdiff_t>(probe)].second != bodySID)
            ++probe;
        // Nothing from mid to hi belongs to this container, so the range shrinks to the part
        // before mid. The range gets smaller on each pass, which ends the loop.
        if (probe == hi)
        {
            hi = mid;
            continue;
        }
        Partition* p = reader.partitionAtOffset(first[static_cast<std::ptrdiff_t>(probe)].first);
        // If the entry does not match the partition found there, the pack cannot guide the search,
        // and false sends the caller to the walk.
        if (p == nullptr || p->partitionPack().bodySID() != bodySID)
            return false;
        // With BodyOffsets 0, 500 and 900 and a streamOffset of 600, the probe at 500 is kept and
        // the search moves right; 900 is too high, so 500 remains the answer. When the offset is
        // too high, hi drops to mid rather than to probe, as the entries between them belong to
        // other containers.
        if (p->partitionPack().bodyOffset() <= streamOffset)
        {
            lastBelow = p;
            lo = probe + 1;
        }
        else
            hi = mid;
    }
    // This may be null together with a true result: the search worked, but each of the container's
    // partitions it probed starts above streamOffset. The caller returns that null without
    // walking.
    result = lastBelow;
    return true;
}

} // namespace

KLV::Key trackNumber2Key(Types::UInt32 const& trackNumber)
{
    unsigned char const* raw = trackNumber.rawBuffer();
    KAVREL_ASSERT(raw != nullptr, "trackNumber.rawBuffer () != 0");
    unsigned char bytes[16];
    // The first byte of the track number selects the prefix, and its four bytes become the end of
    // the key unchanged. Bytes 15 01 05 01 therefore give a key that ends in 15 01 05 01.
    unsigned char const* prefix = raw[0] == SYSTEM_ITEM_TYPE ? SYSTEM_ITEM_KEY_PREFIX : ELEMENT_KEY_PREFIX;
    for (int i = 0; i < 12; ++i)
        bytes[i] = prefix[i];
    for (int i = 0; i < 4; ++i)
        bytes[12 + i] = raw[i];
    return KLV::Key(bytes);
}

unsigned int key2TrackNumber(KLV::Key const& key)
{
    // Reads back the last four bytes, so a key ending in 15 01 05 01 gives 0x15010501; the first
    // twelve bytes are ignored. The casts come before the shifts because a byte of 0x80 or more,
    // promoted to int, would run into the sign bit.
    return (static_cast<unsigned int>(key[12]) << 24) | (static_cast<unsigned int>(key[13]) << 16) |
           (static_cast<unsigned int>(key[14]) << 8) | static_cast<unsigned int>(key[15]);
}

bool isDataDefinitionEssence(Types::UniversalLabel const& dataDefinition)
{
    return Metadata::Structural::isEssenceDataDefinition(dataDefinition);
}

Partition* partitionContainingRelativeOffset(Reader2& reader, unsigned int bodySID, unsigned long long streamOffset,
                                             bool openEnded)
{
    // An open-ended source is searched from the last partition loaded so far, without asking for a
    // footer. The same partition serves as the start when there is no footer.
    Partition* current = openEnded ? reader.lastLoadedPartition() : reader.footerPartition();
    if (current == nullptr)
        current = reader.lastLoadedPartition();
    KAVREL_ENFORCE(current != nullptr, Exceptions::InvalidFormat, "currentPartition != 0",
                   "Could not find footer partition.");
    if (current->partitionPack().bodySID() != bodySID)
    {
        // Going back from the end, the first partition with this BodySID is the container's last,
        // so its end is also the end of the stream, and offsets beyond it can be refused at once.
        current = reader.previousPartition(current, bodySID);
        if (current == nullptr)
            return nullptr;
        unsigned long long const end = getPartitionEndOffset(reader, current);
        unsigned long long const body = current->bodyAbsoluteOffset();
        if (end <= body)
            return nullptr;
        unsigned long long const bodyOffset = current->partitionPack().bodyOffset();
        // The first test keeps the sum from overflowing. With a body at 2000, an end at 2999 and a
        // BodyOffset of 5000, the highest offset accepted is 5999.
        if (end - body > ULLONG_MAX - bodyOffset || streamOffset > end - body + bodyOffset)
            return nullptr;
    }
    Partition* found = nullptr;
    if (bisectRIP(reader, bodySID, current, streamOffset, found))
        return found;
    // Walking backwards, the first partition that starts at or below the offset is the nearest
    // one, so no further comparison is needed.
    for (; current != nullptr; current = reader.previousPartition(current, bodySID))
        if (current->partitionPack().bodyOffset() <= streamOffset)
            return current;
    return nullptr;
}

Partition* partitionContainingRelativeOffset(Reader& reader, unsigned int bodySID, unsigned long long streamOffset)
{
    Partition* current = reader.headerPartition();
    KAVREL_ENFORCE(current != nullptr, Exceptions::InvalidFormat, "currentPartition != 0",
                   "Could not find header partition.");
    if (current->partitionPack().bodySID() != bodySID)
    {
        current = reader.nextPartition(current, bodySID);
        if (current == nullptr)
            return nullptr;
    }
    // An exact match is answered before the body is measured, so a first partition with an empty
    // body is still found. containerSize relies on this when it asks for offset 0.
    if (current->partitionPack().bodyOffset() == streamOffset)
        return current;
    while (current != nullptr)
    {
        unsigned long long const end = getPartitionEndOffset(reader, current);
        unsigned long long const body = current->bodyAbsoluteOffset();
        if (end <= body)
            return nullptr;
        unsigned long long const bodyOffset = current->partitionPack().bodyOffset();
        KAVREL_ASSERT(bodyOffset <= streamOffset,
                      "currentPartition -> partitionPack ().bodyOffset () <= relativeContainerOffset");
        // The end is the partition's last byte when another partition follows, hence the inclusive
        // comparison: a body from 200 to 999 holds relative offsets 0 to 799. The assertion above
        // keeps the subtraction from wrapping.
        if (streamOffset - bodyOffset <= end - body)
            return current;
        current = reader.nextPartition(current, bodySID);
    }
    return nullptr;
}

unsigned long long containerSize(Reader2& reader, unsigned int bodySID, bool openEnded)
{
    Partition* lastBody = nullptr;
    Partition* footer = openEnded ? nullptr : reader.footerPartition();
    if (footer != nullptr)
        lastBody = reader.previousPartition(footer, bodySID);
    else
    {
        unsigned long long const size = sourceSize(reader);
        // A source telling no size cannot place the end of the container.
        KAVREL_ENFORCE(size != 0, Exceptions::InvalidFormat, "fileSize != 0",
                       "Unable to find the size of an empty source.");
        Partition* last = reader.lastLoadedPartition();
        KAVREL_ASSERT(last != nullptr, "lastPartition != 0");
        // With no partition after it, the body reaches to the end of the source. A BodyOffset of
        // 5000 with a body at 2000 in a source of 2600 bytes gives 5600.
        if (last->partitionPack().bodySID() == bodySID)
        {
            unsigned long long const body = last->bodyAbsoluteOffset();
            KAVREL_ENFORCE(body <= size, Exceptions::InvalidFormat, "lastBodyPartition -> bodyAbsoluteOffset () <= fileSize",
                           "The body of the last partition starts beyond the end of the source.");
            return last->partitionPack().bodyOffset() + (size - body);
        }
        lastBody = reader.previousPartition(last, bodySID);
    }
    KAVREL_ENFORCE(lastBody != nullptr, Exceptions::InvalidFormat, "lastBodyPartition != 0",
                   "Unable to find a partition with the requested BodySID.");
    // The next partition of any BodySID is wanted here, because whatever follows marks where this
    // body ends.
    Partition* next = reader.nextPartition(lastBody);
    KAVREL_ENFORCE(next != nullptr, Exceptions::InvalidFormat, "nextPartition != 0",
                   "No partition follows the last body partition.");
    unsigned long long const bodyBytes = bodyBytesBefore(*lastBody, *next);
    KAVREL_ASSERT(next->partitionAbsoluteOffset() != 0, "essenceEndOffset != 0");
    // BodyOffset already accounts for the container's earlier partitions, so only the last body
    // has to be measured.
    return lastBody->partitionPack().bodyOffset() + bodyBytes;
}

unsigned long long containerSize(Reader& reader, unsigned int bodySID)
{
    // Offset 0 leads to the container's first partition. If there is none, the loop does not run
    // and the size is 0, whereas the Reader2 form throws.
    Partition* current = partitionContainingRelativeOffset(reader, bodySID, 0);
    unsigned long long total = 0;
    for (; current != nullptr; current = reader.nextPartition(current, bodySID))
    {
        unsigned long long const body = current->bodyAbsoluteOffset();
        Partition* next = reader.nextPartition(current);
        unsigned long long const end = next != nullptr ? next->partitionAbsoluteOffset() : sourceSize(reader);
        // Equal offsets are an empty body and add nothing. A body starting past its end is
        // rejected, since the unsigned difference would wrap to a huge size.
        if (end < body)
        {
            std::wstring message(L"Expected body offset of partition 0x");
            message += hexText(current->partitionPack().thisPartition());
            if (next != nullptr)
            {
                message += L"is higher than begin of next partition (0x";
                message += hexText(next->partitionPack().thisPartition());
            }
            else
            {
                message += L"is higher than the total file size (0x";
                message += hexText(end);
            }
            message += L").";
            throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
        }
        // Here the bodies themselves are added up, and BodyOffset is not used for the sum.
        total += end - body;
    }
    return total;
}

} // namespace MXFIO
} // namespace Kavrel
