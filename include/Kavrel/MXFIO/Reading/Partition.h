#ifndef KAVREL_MXFIO_READING_PARTITION_H
#define KAVREL_MXFIO_READING_PARTITION_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Packet;
}
namespace Metadata
{
class PartitionMetadata;
}
namespace Packs
{
class PartitionPack;
class PrimerPack;
} // namespace Packs

namespace MXFIO
{

class Reader;

/// What every partition offers: its pack, its header metadata and whether a
/// walk over it has ended.
class KAVREL_API AbstractPartition
{
public:
    virtual ~AbstractPartition() {}
    /// Null for a partition without header metadata.
    virtual Templates::SharedPtr<Metadata::PartitionMetadata> metadata() const = 0;
    virtual Packs::PartitionPack const& partitionPack() const = 0;
    virtual bool partitionEnded() const = 0;
};

/// A client's hook into the loading of a partition's header metadata.
class KAVREL_API PartitionListener
{
public:
    virtual ~PartitionListener() {}
    /// The primer pack has been read, before any set.
    virtual void primerPackLoaded(Packs::PrimerPack const& primer) = 0;
    /// The empty header metadata has been made, before any set is loaded.
    virtual void partitionMetadataCreated(Metadata::PartitionMetadata& metadata) = 0;
    /// A KLV inside the header metadata that is no group (a fill item, for
    /// one); it is skipped and freed when the call returns.
    virtual void nonGroupKLVFound(KLV::Packet& packet) = 0;
};

/// One partition of a file being read: its pack, where its header metadata,
/// index table and body start (file offsets), the header metadata loaded on
/// first request, and walks over its index table segments and body KLVs.
///
/// Made only by a Reader, which owns it. Owns its pack; shares its metadata
/// and listener. It has no source of its own: every operation moves the
/// reader's one position, and walks go on from wherever the source stands,
/// so a caller that interleaves partitions seeks (or rewinds) first.
/// Packets handed out carry their value unread; destroy or finish one
/// before asking for the next. One thread at a time, the reader's.
class KAVREL_API Partition : public AbstractPartition
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes pack over. Exceptions::Assertion for a null pack or one that
    /// ends where it starts. maximumToSkip: what this partition's
    /// own reads may pass over before a key.
    Partition(Reader& reader, std::unique_ptr<Packs::PartitionPack> pack, unsigned long long thisPartitionPosition,
              unsigned long long fileOffsetAfterPartitionPack, unsigned long long maximumToSkip);
    ~Partition() override;
    Partition(Partition const&) = delete;
    Partition& operator=(Partition const&) = delete;

    /// File offset of the pack key.
    unsigned long long partitionAbsoluteOffset() const;
    /// After the pack and the one fill item that may follow it.
    unsigned long long metadataAbsoluteOffset() const;
    /// The metadata start plus HeaderByteCount. Exceptions::InvalidFormat
    /// when that passes 2^64.
    unsigned long long indexTableAbsoluteOffset() const;
    /// The index start plus IndexByteCount. Exceptions::InvalidFormat when
    /// that passes 2^64.
    unsigned long long bodyAbsoluteOffset() const;

    Packs::PartitionPack const& partitionPack() const override;
    /// True once a body walk met the next partition pack or the end.
    bool partitionEnded() const override;

    /// The header metadata, loaded once: the primer pack first, then every
    /// KLV up to the index start; group KLVs are loaded, sets that fail with
    /// Exceptions::InvalidLength or InvalidMetadataSet are dropped, others go
    /// to the listener. Null with HeaderByteCount 0. Exceptions::
    /// InvalidFormat, naming the partition's offset, when the metadata does
    /// not start with a primer pack or the end of the file cuts it off
    /// before HeaderByteCount; other errors of the sets pass.
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata() const override;

    /// The next index table segment KLV, or null once the index table ends
    /// (at the body start or at a KLV that is neither segment nor fill, or
    /// where the source ends before the index start). Null at once for
    /// IndexSID 0 or IndexByteCount 0. Exceptions::InvalidFormat for a
    /// segment that runs past the body start.
    std::unique_ptr<KLV::Packet> nextIndexTableSegmentsKLV() const;
    /// The next body KLV, or null at the next partition pack (which a
    /// Reader2 then reads and caches), at the end of the source (also one
    /// that ends before the body start), or for BodySID 0. maximumToSkip: stray bytes allowed before this key. KLV
    /// errors (Exceptions::KeyNotFound, NotEnoughData) pass.
    std::unique_ptr<KLV::Packet> nextBodyKLV(unsigned long long maximumToSkip) const;
    /// Back to the index start: the index walk starts again and a body walk
    /// restarts at the body start.
    void rewind() const;
    /// Seeks to the byte of the body at that stream offset. Exceptions::
    /// InvalidPosition for an offset below BodyOffset or beyond any file.
    void gotoBodyRelativePosition(unsigned long long streamOffset) const;

    /// Replaces the listener consulted when the header metadata loads.
    void setPartitionListener(Templates::SharedPtr<PartitionListener> listener);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
