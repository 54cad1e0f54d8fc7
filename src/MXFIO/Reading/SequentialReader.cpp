/*
 * Walks an MXF source front to back, one item per call to next, and hands each item to the handler
 * for its kind. A partition counts as one item: its pack, primer and header metadata are read
 * together and delivered in a single call. Key peeking and packet reading share one source
 * position, so each load method relies on next having just peeked at the KLV it reads. Ownership
 * of each object passes to its handler, and the handler bodies here simply let it go.
 */
#include <Kavrel/MXFIO/Reading/SequentialReader.h>

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

class SequentialReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(DataIO::DataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary)
        : source_(source), klvReader_(source), dictionary_(dictionary), maximumToSkip_(0)
    {
    }

    /// The KLV just peeked at, read with no further skipping.
    std::unique_ptr<KLV::Packet> read()
    {
        unsigned long long skipped = 0;
        return klvReader_.nextKLV(skipped, 0);
    }

    // Held by reference, so the source must outlive this object. klvReader_ reads from the same
    // source, and moving one moves the other.
    DataIO::DataSource& source_;
    KLV::Reader klvReader_;
    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary_;
    // Set by each call to next before dispatch, so that loadMetadata applies the same limit inside
    // the partition.
    unsigned long long maximumToSkip_;
};

SequentialReader::SequentialReader(DataIO::DataSource& source,
                                   Templates::SharedPtr<MetaMetadata::Dictionary> dictionary)
    : impl_(new Impl(source, dictionary))
{
}

SequentialReader::~SequentialReader() = default;

// The metadata pointer is null when the pack's header byte count is 0.
void SequentialReader::handlePartition(std::unique_ptr<Packs::PartitionPack>,
                                       std::unique_ptr<Metadata::PartitionMetadata>)
{
}

void SequentialReader::handleIndexTableSegment(std::unique_ptr<IndexTables::IndexTableSegment>)
{
}

void SequentialReader::handleEssence(std::unique_ptr<KLV::Packet>)
{
}

void SequentialReader::handleRIP(std::unique_ptr<Packs::RandomIndexPack>)
{
}

void SequentialReader::handleFillItem(std::unique_ptr<KLV::Packet>)
{
}

void SequentialReader::handleUnknown(std::unique_ptr<KLV::Packet>)
{
}

// Asked for header metadata KLVs that are not default local sets. With false they still count
// against the header bytes but are not loaded.
bool SequentialReader::preserveUnknowMetadataKLV(KLV::Key const&)
{
    return false;
}

// Returns true once an item has been consumed, whether or not its handler did anything with it.
// Exceptions other than NotEnoughData, such as InvalidFormat for a missing primer, reach the
// caller.
bool SequentialReader::next(unsigned long long maximumToSkip)
{
    Impl& d = *impl_;
    try
    {
        if (d.source_.endOfStream())
            return false;
        d.maximumToSkip_ = maximumToSkip;
        unsigned long long skipped = 0;
        KLV::Key const key = d.klvReader_.peekNextKey(skipped, maximumToSkip);
        // The first matching test wins. Each branch must read its KLV, even an unknown one, or the
        // next call would peek at the same key again.
        if (Packs::isPartitionPack(key))
            loadPartition();
        else if (KLV::isIndexTableKlvSegment(key))
            loadIndexTableSegment();
        else if (KLV::isEssence(key))
            handleEssence(d.read());
        else if (Packs::isRandomIndexPack(key))
            loadRIP();
        else if (KLV::isFillItem(key))
            handleFillItem(d.read());
        else
            handleUnknown(d.read());
        return true;
    }
    catch (Exceptions::NotEnoughData const&)
    {
        // A source that ends inside a KLV gives the same answer as a finished one. If it ends
        // within the header metadata, handlePartition is not called, even though the pack was
        // read.
        return false;
    }
}

void SequentialReader::loadPartition()
{
    std::unique_ptr<Packs::PartitionPack> pack;
    {
        std::unique_ptr<KLV::Packet> packet = impl_->read();
        pack.reset(new Packs::PartitionPack(*packet));
    }
    std::unique_ptr<Metadata::PartitionMetadata> metadata;
    unsigned long long const headerBytes = pack->headerByteCount();
    if (headerBytes != 0)
    {
        unsigned long long primerLength = 0;
        std::unique_ptr<Packs::PrimerPack> primer = loadPrimer(primerLength);
        // The guard keeps the unsigned subtraction from wrapping: 1000 header bytes with a
        // 120-byte primer leave 880, while 100 header bytes leave 0 and the metadata gets no sets.
        metadata = loadMetadata(primerLength < headerBytes ? headerBytes - primerLength : 0, std::move(primer));
    }
    handlePartition(std::move(pack), std::move(metadata));
}

std::unique_ptr<Packs::PrimerPack> SequentialReader::loadPrimer(unsigned long long& primerLength)
{
    // Fill between the pack and the primer is not added to primerLength, because the header byte
    // count starts at the primer's key.
    skipFillItem();
    std::unique_ptr<KLV::Packet> packet = impl_->read();
    primerLength = packet->klvLength();
    KAVREL_ENFORCE(packet->key() == Packs::PrimerPack::key(), Exceptions::InvalidFormat,
                   "packet -> key () == PrimerPack::key ()",
                   "This partition does not have a primer at the beginning of the metadata.");
    return std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack(*packet));
}

std::unique_ptr<Metadata::PartitionMetadata> SequentialReader::loadMetadata(unsigned long long headerBytes,
                                                                            std::unique_ptr<Packs::PrimerPack> primer)
{
    Impl& d = *impl_;
    std::unique_ptr<Metadata::PartitionMetadata> metadata(new Metadata::PartitionMetadata(
        std::unique_ptr<Metadata::PartitionDictionary>(new Metadata::PartitionDictionary(d.dictionary_, std::move(primer)))));
    while (headerBytes != 0)
    {
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = d.klvReader_.nextKLV(skipped, d.maximumToSkip_);
        // Comparing in two steps avoids overflow in whole + skipped. With 100 bytes left, a KLV of
        // 90 after 15 skipped bytes fails because 15 exceeds 10.
        unsigned long long const whole = packet->klvLength();
        if (whole > headerBytes || skipped > headerBytes - whole)
            break; // does not fit: dropped, and the header metadata ends here
        headerBytes -= whole + skipped;
        if (KLV::isMXFDefaultLocalSet(packet->key()) || preserveUnknowMetadataKLV(packet->key()))
            metadata->load(*packet);
    }
    return metadata;
}

void SequentialReader::loadIndexTableSegment()
{
    std::unique_ptr<KLV::Packet> packet = impl_->read();
    std::unique_ptr<IndexTables::IndexTableSegment> segment(new IndexTables::IndexTableSegment(*packet, nullptr));
    // The raw packet is released before the handler runs, so only the parsed segment is held
    // during that call.
    packet.reset();
    handleIndexTableSegment(std::move(segment));
}

void SequentialReader::loadRIP()
{
    std::unique_ptr<KLV::Packet> packet = impl_->read();
    std::unique_ptr<Packs::RandomIndexPack> rip(new Packs::RandomIndexPack(*packet));
    packet.reset();
    handleRIP(std::move(rip));
}

void SequentialReader::skipFillItem()
{
    Impl& d = *impl_;
    unsigned long long skipped = 0;
    // Peeking leaves the key unread, so when it is not fill the caller's next read still gets that
    // KLV. At most one fill item is passed over.
    if (KLV::isFillItem(d.klvReader_.peekNextKey(skipped, 0)))
        d.read();
}

} // namespace MXFIO
} // namespace Kavrel
