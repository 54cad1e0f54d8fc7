#ifndef KAVREL_MXFIO_READING_SEQUENTIALREADER_H
#define KAVREL_MXFIO_READING_SEQUENTIALREADER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class DataSource;
}
namespace IndexTables
{
class IndexTableSegment;
}
namespace KLV
{
class Key;
class Packet;
} // namespace KLV
namespace MetaMetadata
{
class Dictionary;
}
namespace Metadata
{
class PartitionMetadata;
}
namespace Packs
{
class PartitionPack;
class PrimerPack;
class RandomIndexPack;
} // namespace Packs

namespace MXFIO
{

/// Parses an MXF stream front to back over any source, one that cannot seek
/// included, and pushes each top-level item to a handler: a partition pack
/// with its header metadata, an index table segment, an essence KLV, the
/// RIP, a fill item or an unknown KLV. Clients derive and override the
/// handlers they need; the base handles nothing.
///
/// Borrows the source, shares the dictionary; keeps no index, chain or
/// position beyond the KLV reader's. Every argument of a handler passes to
/// it; what it leaves is freed after it returns, a packet's unread value
/// skipped. Essence values are never read by the parser. One thread.
class KAVREL_API SequentialReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads nothing.
    SequentialReader(DataIO::DataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary);
    virtual ~SequentialReader();
    SequentialReader(SequentialReader const&) = delete;
    SequentialReader& operator=(SequentialReader const&) = delete;

    /// A partition pack and its header metadata (null with HeaderByteCount 0).
    virtual void handlePartition(std::unique_ptr<Packs::PartitionPack> pack,
                                 std::unique_ptr<Metadata::PartitionMetadata> metadata);
    virtual void handleIndexTableSegment(std::unique_ptr<IndexTables::IndexTableSegment> segment);
    /// An essence KLV, its value unread.
    virtual void handleEssence(std::unique_ptr<KLV::Packet> packet);
    virtual void handleRIP(std::unique_ptr<Packs::RandomIndexPack> rip);
    virtual void handleFillItem(std::unique_ptr<KLV::Packet> packet);
    /// Any other top-level KLV, its value unread.
    virtual void handleUnknown(std::unique_ptr<KLV::Packet> packet);
    /// Asked for a KLV in header metadata that is no MXF default local set;
    /// true loads it anyway. False by default.
    virtual bool preserveUnknowMetadataKLV(KLV::Key const& key);

    /// Parses one item, passing over up to maximumToSkip stray bytes before
    /// its key; true when one was consumed, false at the end of the data
    /// (also when an item is cut off: Exceptions::NotEnoughData anywhere,
    /// handlers included). Exceptions::KeyNotFound for more stray bytes;
    /// Exceptions::InvalidFormat for header metadata that does not start
    /// with a primer pack; malformed packs, segments, RIPs and sets pass
    /// their own.
    bool next(unsigned long long maximumToSkip);

protected:
    void loadPartition();
    std::unique_ptr<Packs::PrimerPack> loadPrimer(unsigned long long& primerLength);
    std::unique_ptr<Metadata::PartitionMetadata> loadMetadata(unsigned long long headerBytes,
                                                              std::unique_ptr<Packs::PrimerPack> primer);
    void loadIndexTableSegment();
    void loadRIP();
    void skipFillItem();

public:
    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
