/*
 * Walks one partition of an MXF file in three stages: header metadata, index table segments,
 * essence body. The start of each stage is computed once, from the pack's position and byte
 * counts, when the partition is made. The walk keeps no cursor of its own: the position of the
 * source shared with the Reader decides what the next index or body call returns, so anything else
 * that moves that source moves the walk too. Metadata is loaded on first request and then kept.
 * Calls that use the index or body start first check that the sums behind them did not overflow.
 */
#include <Kavrel/MXFIO/Reading/Partition.h>

#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/KeyPredicates.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "Exceptions/PacketContext.h"
#include "Exceptions/Raise.h"
#include "MXFIO/Reading/ReaderImpl.h"
#include "MXFIO/StreamEnd.h"

#include <climits>
#include <cwchar>
#include <string>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

// A second key that nextIndexSegment accepts as an index table segment, beside those
// KLV::isIndexTableKlvSegment recognises.
unsigned char const INDEXTABLESEGMENT_KEYV10_BUFFER[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                                           0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x00, 0x00};

// Gives lower-case digits without a prefix, so 255 becomes "ff"; a message that wants "0x" writes
// it itself.
std::wstring hex(unsigned long long value)
{
    // A 64-bit value takes at most 16 hexadecimal digits and a terminator, so the text fits.
    wchar_t text[24];
    std::swprintf(text, sizeof text / sizeof text[0], L"%llx", value);
    return text;
}

// Only STATE_ENDED is ever tested, by partitionEnded(). It is not final: rewinding, seeking or
// another body call can replace it.
enum WalkState
{
    STATE_NOT_WALKED = 0,
    STATE_INDEX = 1,
    STATE_BODY = 2,
    STATE_ENDED = 3
};

/// a + b, or false when that passes 2^64.
bool add(unsigned long long a, unsigned long long b, unsigned long long& sum)
{
    // Compared before adding, because an unsigned sum would wrap silently: with a = 2^64 - 1 and b
    // = 1, b exceeds the 0 that is left. On false, sum keeps its old value.
    if (b > ULLONG_MAX - a)
        return false;
    sum = a + b;
    return true;
}

} // namespace

// Owns the pack and the loaded metadata, but holds plain references to the reader, its KLV reader
// and its source, which must therefore outlive the partition.
class Partition::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Takes ownership of the pack, which must not be null. Both positions are absolute file
    // offsets, run-in included, and the second must be the larger.
    Impl(Reader& reader, std::unique_ptr<Packs::PartitionPack> pack, unsigned long long thisPartitionPosition,
         unsigned long long fileOffsetAfterPartitionPack, unsigned long long maximumToSkip)
        : reader_(reader), reader2_(dynamic_cast<Reader2*>(&reader)), klvReader_(reader.klvReader()),
          source_(reader.source()), dictionary_(reader.dictionary()), partitionPack_(std::move(pack)),
          maximumToSkip_(maximumToSkip), partitionPackLength_(0), thisPartitionPosition_(thisPartitionPosition),
          state_(STATE_NOT_WALKED), indexSegmentKeyV10_(INDEXTABLESEGMENT_KEYV10_BUFFER), offsetsValid_(false),
          indexStart_(0), bodyStart_(0)
    {
        KAVREL_ASSERT(partitionPack_.get() != 0, "partitionPack_.get () != 0");
        KAVREL_ASSERT(fileOffsetAfterPartitionPack > thisPartitionPosition_,
                      "fileOffsetAfterPartitionPack > thisPartitionPosition_");
        // Covers the pack and also the fill item that Reader::readPartition passes over after it.
        // With the pack at 1000, the offset after it 1512, HeaderByteCount 4096 and IndexByteCount
        // 2000, the length is 512, the index starts at 5608 and the body at 7608.
        partitionPackLength_ = fileOffsetAfterPartitionPack - thisPartitionPosition_;
        // Byte counts from a damaged pack may point past any file; such a
        // partition is still made, and refused where its offsets are used.
        offsetsValid_ = add(fileOffsetAfterPartitionPack, partitionPack_->headerByteCount(), indexStart_) &&
                        add(indexStart_, partitionPack_->indexByteCount(), bodyStart_);
    }

    unsigned long long metadataStart() const { return thisPartitionPosition_ + partitionPackLength_; }

    // Must come before any use of indexStart_ or bodyStart_: after an overflow at least one of
    // them still holds its initial 0, which would look like a real offset.
    void checkOffsets() const
    {
        KAVREL_ENFORCE(offsetsValid_, Exceptions::InvalidFormat, "bodyAbsoluteOffset () < 2^64",
                       "The Partition Pack's HeaderByteCount and IndexByteCount reach beyond any file");
    }

    // The RIP and Reader2 count offsets from the end of the run-in, while positions here count
    // from the start of the file; this is the difference between them. Reader::runIn reads from a
    // copy in memory, so the call does not move source_.
    unsigned long long runInLength() const
    {
        KLV::Value const* runIn = reader_.runIn();
        return runIn == nullptr ? 0 : runIn->totalLength();
    }

    // Reads the primer pack, then every KLV up to the index start, and leaves the source wherever
    // that reading stopped. The result is not stored here but by Partition::metadata().
    Templates::SharedPtr<Metadata::PartitionMetadata> loadMetadata()
    {
        checkOffsets();
        unsigned long long const end = indexStart_;
        source_.seek(metadataStart());
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = klvReader_.nextKLV(skipped, maximumToSkip_);
        // The primer must come first, since the sets after it use local tags that are resolved
        // through it.
        if (!(packet->key() == Packs::PrimerPack::key()))
        {
            std::wstring message(L"This partition (0x");
            message += hex(thisPartitionPosition_);
            message += L") does not have a primer pack at the beginning of the metadata.";
            Exceptions::InvalidFormat refusal(message.c_str(), __FILE__, __LINE__);
            // The error carries the offset and key of the packet found in the primer's place.
            refusal.packet(packet->keyAbsoluteOffset(), packet->key().rawBuffer());
            throw refusal;
        }
        std::unique_ptr<Packs::PrimerPack> primer(
            Exceptions::inPacket(*packet, [&] { return new Packs::PrimerPack(*packet); }));
        // Letting a packet go moves the source past its value, so the next read starts at the
        // following KLV.
        packet.reset();
        if (listener_.get() != nullptr)
            listener_->primerPackLoaded(*primer);

        // The primer moves into the dictionary here, so the listener has to see it before this
        // point. It gets the metadata object next, while no set has been loaded into it.
        Templates::SharedPtr<Metadata::PartitionMetadata> metadata(
            new Metadata::PartitionMetadata(std::unique_ptr<Metadata::PartitionDictionary>(
                new Metadata::PartitionDictionary(dictionary_, std::move(primer)))));
        if (listener_.get() != nullptr)
            listener_->partitionMetadataCreated(*metadata);

        try
        {
            while (source_.absoluteOffset() < end)
            {
                packet = klvReader_.nextKLV(skipped, maximumToSkip_);
                if (KLV::isSupportedGroupsCategory_i(packet->key()))
                {
                    // Stands outside the inner try so that a set with a damaged extent ends the
                    // whole load. A set that load() rejects with InvalidLength or
                    // InvalidMetadataSet is merely left out, and the loop goes on with the next
                    // KLV.
                    checkSetExtent(*packet, end);
                    try
                    {
                        metadata->load(*packet);
                    }
                    catch (Exceptions::InvalidLength const&)
                    {
                    }
                    catch (Exceptions::InvalidMetadataSet const&)
                    {
                    }
                }
                else if (listener_.get() != nullptr)
                    listener_->nonGroupKLVFound(*packet);
                // Must happen before the loop condition is tested again, as that compares the
                // source position with the end of the metadata.
                packet.reset();
            }
        }
        catch (Exceptions::NotEnoughData const& shortage)
        {
            // Running out of data is reported as a format error that names the partition.
            std::wstring message(L"Header metadata of partition (0x");
            message += hex(thisPartitionPosition_);
            message += L") ends before HeaderByteCount";
            Exceptions::InvalidFormat refusal(message.c_str(), __FILE__, __LINE__);
            // The packet that the end cut short, when its key was read.
            if (shortage.hasPacket())
                refusal.packet(shortage.packetOffset(), shortage.packetKey());
            throw refusal;
        }
        return metadata;
    }

    /// A set whose length runs past the header metadata would take the
    /// index table and the essence after it as its items (megabytes of
    /// invalid elements, and a Preface with none of its own): refused,
    /// before a byte of its value is read.
    void checkSetExtent(KLV::Packet const& set, unsigned long long headerEnd) const
    {
        // A set at 0x1000 of total length 0x200 ends at 0x1200: with the header metadata ending at
        // 0x1100 it is refused, with an end of exactly 0x1200 it passes.
        unsigned long long setEnd = 0;
        bool const fits = add(set.keyAbsoluteOffset(), set.klvLength(), setEnd);
        // A streaming source is not measured against its present size, because the rest of the set
        // may still arrive.
        if (fits && setEnd <= headerEnd &&
            (dynamic_cast<DataIO::StreamingDataSource*>(&source_) != nullptr || setEnd <= currentSize(source_)))
            return;
        std::wstring explanation(L"The header metadata set at 0x");
        explanation += hex(set.keyAbsoluteOffset());
        explanation += L" runs past the end of ";
        explanation += fits && setEnd <= headerEnd ? L"the file" : L"the header metadata (HeaderByteCount)";
        explanation += L"; its length is damaged.";
        Templates::enforcementFailed<Exceptions::InvalidFormat>("setEnd <= headerMetadataEnd", explanation,
                                                               __FILE__, __LINE__);
    }

    // Returns the segment at the source position, or null when there is none left. The caller
    // should let the previous packet go first, since the position inside its value would otherwise
    // be taken as the place to continue.
    std::unique_ptr<KLV::Packet> nextIndexSegment()
    {
        checkOffsets();
        unsigned long long const first = indexStart_;
        unsigned long long const last = bodyStart_;
        for (;;)
        {
            unsigned long long position = source_.absoluteOffset();
            // A position outside the index table starts the walk again at the first segment. With
            // the table from 5608 to 7608, a source at 9000 goes back to 5608, but one at 7608
            // stays, so repeated calls after the last segment keep returning null.
            if (position < first || position > last)
            {
                source_.seek(first);
                state_ = STATE_INDEX;
                position = source_.absoluteOffset();
                // A source that ends before the index table (a file cut
                // short, or still growing) holds no segment yet.
                if (position < first && source_.endOfStream())
                    return std::unique_ptr<KLV::Packet>();
            }
            KAVREL_ASSERT(position >= first, "source_.absoluteOffset () >= this -> indexTableAbsoluteOffset ()");
            if (position >= last)
                return std::unique_ptr<KLV::Packet>();

            unsigned long long skipped = 0;
            KLV::Key const key = klvReader_.peekNextKey(skipped, maximumToSkip_);
            if (KLV::isIndexTableKlvSegment(key) || key == indexSegmentKeyV10_)
            {
                std::unique_ptr<KLV::Packet> segment = klvReader_.nextKLV(skipped, maximumToSkip_);
                unsigned long long segmentEnd = 0;
                // A segment may end exactly at the body start, but not beyond it.
                if (!add(segment->keyAbsoluteOffset(), segment->klvLength(), segmentEnd) || segmentEnd > last)
                {
                    segment.reset();
                    KAVREL_THROW(Exceptions::InvalidFormat, "Index table segment overlaps body offset");
                }
                return segment;
            }
            if (KLV::isFillItem(key))
            {
                std::unique_ptr<KLV::Packet> fill = klvReader_.nextKLV(skipped, maximumToSkip_);
                KAVREL_ASSERT(fill.get() != 0, "fillItem.get () != 0");
                // Released first so that the position read next lies after the fill item; the walk
                // goes on only if that is still before the body.
                fill.reset();
                if (source_.absoluteOffset() < last)
                    continue;
                return std::unique_ptr<KLV::Packet>();
            }
            // Any other key ends the index walk, even when IndexByteCount promises more bytes.
            state_ = STATE_BODY;
            return std::unique_ptr<KLV::Packet>();
        }
    }

    // Returns the next KLV of the body, or null at its end. The limit on skipped bytes is the
    // caller's, not the stored maximumToSkip_.
    std::unique_ptr<KLV::Packet> nextBody(unsigned long long maximumToSkip)
    {
        // BodySID 0 means the partition carries no essence. state_ is left untouched, so this null
        // does not make partitionEnded() true.
        if (partitionPack_->bodySID() == 0)
            return std::unique_ptr<KLV::Packet>();
        checkOffsets();
        // Only a position before the body is corrected. One further on is kept, which lets
        // successive calls advance and lets a seek by gotoBodyRelativePosition take effect.
        if (source_.absoluteOffset() < bodyStart_)
        {
            source_.seek(bodyStart_);
            // A source that ends before the body (a file cut short, or still
            // growing) is at its end.
            if (source_.absoluteOffset() < bodyStart_ && source_.endOfStream())
            {
                state_ = STATE_ENDED;
                return std::unique_ptr<KLV::Packet>();
            }
        }
        state_ = STATE_BODY;
        KAVREL_ASSERT(source_.absoluteOffset() >= bodyStart_,
                      "source_.absoluteOffset () >= this -> bodyAbsoluteOffset ()");
        if (source_.endOfStream())
        {
            state_ = STATE_ENDED;
            return std::unique_ptr<KLV::Packet>();
        }
        unsigned long long skipped = 0;
        KLV::Key const key = klvReader_.peekNextKey(skipped, maximumToSkip);
        if (Packs::isPartitionPack(key))
        {
            state_ = STATE_ENDED;
            if (reader2_ != nullptr)
            {
                // Peeking leaves the source just after the 16-byte key, so the key begins 16 bytes
                // back.
                unsigned long long const keyOffset = source_.absoluteOffset() - 16;
                unsigned long long const runIn = runInLength();
                // Keeps the subtraction from wrapping below zero.
                if (keyOffset >= runIn)
                    reader2_->partitionAtOffset(keyOffset - runIn);
            }
            return std::unique_ptr<KLV::Packet>();
        }
        std::unique_ptr<KLV::Packet> packet = klvReader_.nextKLV(skipped, maximumToSkip);
        // A KLV whose length runs over the next partition the RIP lists
        // would hide that pack from the walk and hand out the partitions
        // after it as this body: the body ends there instead.
        unsigned long long const next = listedPartitionAfter();
        // With the next listed partition at 0x5000, a KLV at 0x4800 of total length 0x1000 would
        // end at 0x5800 and is not returned; one ending exactly at 0x5000 is.
        unsigned long long packetEnd = 0;
        if (next != ULLONG_MAX &&
            (!add(packet->keyAbsoluteOffset(), packet->klvLength(), packetEnd) || packetEnd > next))
        {
            // Has to precede the seek, because releasing the packet moves the source itself.
            packet.reset();
            state_ = STATE_ENDED;
            source_.seek(next);
            return std::unique_ptr<KLV::Packet>();
        }
        return packet;
    }

    /// The file offset of the partition the RIP lists after this one, when
    /// there is a RIP and that offset lies at or after the body start; else
    /// ULLONG_MAX.
    unsigned long long listedPartitionAfter() const
    {
        // Fetched at each call, since the reader can load its RIP after this partition was made.
        Templates::SharedPtr<Packs::RandomIndexPack> rip = reader_.rip();
        unsigned long long const runIn = runInLength();
        if (rip.get() == nullptr || thisPartitionPosition_ < runIn)
            return ULLONG_MAX;
        Packs::RandomIndexPack::OffsetIndexedMap const& entries = rip->offsetIndexedMap();
        // Finds the first entry strictly after this partition, whether or not the RIP lists this
        // one. With a run-in of 100, this partition at 1100 and entries 0, 1000 and 5000, the
        // search for 1000 gives 5000, hence file offset 5100.
        Packs::RandomIndexPack::OffsetIndexedMap::const_iterator const it =
            entries.upper_bound(thisPartitionPosition_ - runIn);
        unsigned long long next = 0;
        if (it == entries.end() || !add(it->first, runIn, next) || next < bodyStart_)
            return ULLONG_MAX;
        return next;
    }

    Reader& reader_;
    Reader2* reader2_;
    KLV::Reader& klvReader_;
    DataIO::RandomAccessDataSource& source_;
    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary_;
    std::unique_ptr<Packs::PartitionPack> partitionPack_;
    // Limit for the metadata and index walks; Reader::readPartition passes what was left of its
    // own budget.
    unsigned long long maximumToSkip_;
    unsigned long long partitionPackLength_;
    unsigned long long thisPartitionPosition_;
    // Null until metadata() has loaded successfully.
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata_;
    unsigned int state_;
    KLV::Key indexSegmentKeyV10_;
    Templates::SharedPtr<PartitionListener> listener_;
    /// Whether the index and body starts fit 64 bits.
    bool offsetsValid_;
    // Absolute file offsets, meaningful only while offsetsValid_ is true.
    unsigned long long indexStart_;
    unsigned long long bodyStart_;
};

Partition::Partition(Reader& reader, std::unique_ptr<Packs::PartitionPack> pack,
                     unsigned long long thisPartitionPosition, unsigned long long fileOffsetAfterPartitionPack,
                     unsigned long long maximumToSkip)
    : impl_(new Impl(reader, std::move(pack), thisPartitionPosition, fileOffsetAfterPartitionPack, maximumToSkip))
{
}

Partition::~Partition() = default;

unsigned long long Partition::partitionAbsoluteOffset() const
{
    return impl_->thisPartitionPosition_;
}

// Needs no offset check, as it does not depend on the pack's byte counts.
unsigned long long Partition::metadataAbsoluteOffset() const
{
    return impl_->metadataStart();
}

unsigned long long Partition::indexTableAbsoluteOffset() const
{
    impl_->checkOffsets();
    return impl_->indexStart_;
}

unsigned long long Partition::bodyAbsoluteOffset() const
{
    impl_->checkOffsets();
    return impl_->bodyStart_;
}

// The reference is valid as long as this partition lives.
Packs::PartitionPack const& Partition::partitionPack() const
{
    return *impl_->partitionPack_;
}

// Becomes true when nextBodyKLV meets the end of the source, another partition pack, or a KLV
// running over the next listed partition.
bool Partition::partitionEnded() const
{
    return impl_->state_ == STATE_ENDED;
}

// Returns null when HeaderByteCount is 0. The first successful call moves the shared source and
// later ones do not; if loading throws, nothing is kept and the next call tries again.
Templates::SharedPtr<Metadata::PartitionMetadata> Partition::metadata() const
{
    Impl& d = *impl_;
    if (d.metadata_.get() == nullptr && d.partitionPack_->headerByteCount() != 0)
        d.metadata_ = d.loadMetadata();
    return d.metadata_;
}

std::unique_ptr<KLV::Packet> Partition::nextIndexTableSegmentsKLV() const
{
    Impl& d = *impl_;
    // Either value being 0 means there is no index table here, and the source is not moved.
    if (d.partitionPack_->indexSID() == 0 || d.partitionPack_->indexByteCount() == 0)
        return std::unique_ptr<KLV::Packet>();
    return d.nextIndexSegment();
}

std::unique_ptr<KLV::Packet> Partition::nextBodyKLV(unsigned long long maximumToSkip) const
{
    return impl_->nextBody(maximumToSkip);
}

// Puts the source at the index start: the next index call yields the first segment, while a body
// call skips ahead to the body.
void Partition::rewind() const
{
    Impl& d = *impl_;
    d.checkOffsets();
    d.state_ = STATE_INDEX;
    d.source_.seek(d.indexStart_);
}

// Takes an offset in the whole essence stream, which can span partitions; the pack's BodyOffset is
// the stream offset at which this body begins. With BodyOffset 10000 and the body at 7608 in the
// file, stream offset 10250 leads to 7858.
void Partition::gotoBodyRelativePosition(unsigned long long streamOffset) const
{
    Impl& d = *impl_;
    unsigned long long const bodyOffset = d.partitionPack_->bodyOffset();
    // Also guarantees that the subtraction further down cannot wrap.
    if (streamOffset < bodyOffset)
    {
        std::wstring message(L"Trying to seek to 0x");
        message += hex(streamOffset);
        message += L" but partition (0x";
        message += hex(d.partitionPack_->thisPartition());
        message += L") body starts at ";
        message += hex(bodyOffset);
        throw Exceptions::InvalidPosition(message.c_str(), __FILE__, __LINE__);
    }
    d.checkOffsets();
    unsigned long long target = 0;
    KAVREL_ENFORCE(add(d.bodyStart_, streamOffset - bodyOffset, target), Exceptions::InvalidPosition,
                   "bodyAbsoluteOffset () + streamOffset - bodyOffset < 2^64",
                   "The stream offset lies beyond any file");
    // Clears an earlier STATE_ENDED, so reading can resume after a seek back.
    d.state_ = STATE_BODY;
    d.source_.seek(target);
}

// The listener is called only while metadata is being loaded, so it has to be set before the first
// metadata() call; a result already kept produces no further calls.
void Partition::setPartitionListener(Templates::SharedPtr<PartitionListener> listener)
{
    impl_->listener_ = listener;
}

} // namespace MXFIO
} // namespace Kavrel
