#ifndef KAVREL_PACKS_PARTITIONPACK_H
#define KAVREL_PACKS_PARTITIONPACK_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Packet;
}

namespace Packs
{

/// One partition pack: the packet that opens every header, body and footer
/// partition. Its key carries the partition's kind (byte 13) and status
/// (byte 14); its value the version, KAG size, partition offsets, byte
/// counts, stream identifiers, operational pattern and the batch of
/// essence-container labels.
///
/// Every way of setting the key checks it, in this order: the 13 fixed bytes
/// (Exceptions::InvalidKey), the kind 2, 3 or 4
/// (Exceptions::InvalidPartitionKind), the status 1 to 4, or 0x11 in a body
/// partition (Exceptions::InvalidPartitionStatus). The field setters store what
/// they are given.
class KAVREL_API PartitionPack
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum PartitionKind
    {
        HEADER_PARTITION = 2,
        BODY_PARTITION = 3,
        FOOTER_PARTITION = 4
    };

    enum PartitionStatus
    {
        PARTITION_OPEN_INCOMPLETE = 1,
        PARTITION_CLOSED_INCOMPLETE = 2,
        PARTITION_OPEN_COMPLETE = 3,
        PARTITION_CLOSED_COMPLETE = 4,
        /// Only in a body partition.
        PARTITION_GENERIC_STREAM = 0x11
    };

    /// Reads the pack from a packet: the key check, then the fields and the
    /// batch of labels from the value, which is read only as far as the
    /// batch reaches. A short value throws Exceptions::InvalidLength.
    explicit PartitionPack(KLV::Packet& packet);
    /// A new pack, version 1.2, BER width 4, the other offsets, counts and
    /// identifiers 0. The batch is taken over; a null one leaves the pack
    /// without a batch.
    PartitionPack(KLV::Key const& key, unsigned int const& kagSize, unsigned long long const& thisPartition,
                  unsigned long long const& bodyOffset, Types::UniversalLabel const& operationalPattern,
                  std::unique_ptr<Types::Batch> essenceContainers);
    /// Deep copies: the copy has a batch of its own.
    PartitionPack(PartitionPack const& other);
    PartitionPack& operator=(PartitionPack const& other);
    ~PartitionPack();

    unsigned short majorVersion() const;
    void majorVersion(unsigned short v);
    unsigned short minorVersion() const;
    void minorVersion(unsigned short v);
    unsigned int kagSize() const;
    void kagSize(unsigned int v);
    unsigned long long thisPartition() const;
    void thisPartition(unsigned long long v);
    unsigned long long previousPartition() const;
    void previousPartition(unsigned long long v);
    unsigned long long footerPartition() const;
    void footerPartition(unsigned long long v);
    unsigned long long headerByteCount() const;
    void headerByteCount(unsigned long long v);
    unsigned long long indexByteCount() const;
    void indexByteCount(unsigned long long v);
    unsigned int indexSID() const;
    void indexSID(unsigned int v);
    unsigned long long bodyOffset() const;
    void bodyOffset(unsigned long long v);
    unsigned int bodySID() const;
    void bodySID(unsigned int v);
    Types::UniversalLabel const& operationalPattern() const;
    void operationalPattern(Types::UniversalLabel const& v);
    /// Width of the BER length that serialize writes: as read, 4 for a new pack.
    unsigned char berLength() const;
    void berLength(unsigned char v);

    KLV::Key const& key() const;
    /// Checks k, then replaces the key; a refused key leaves the old one.
    void key(KLV::Key const& k);

    /// The batch of essence-container labels; Exceptions::Assertion when the
    /// pack has none.
    Types::Batch const& essenceContainers() const;
    /// Takes the batch over (null removes it).
    void essenceContainers(std::unique_ptr<Types::Batch> b);

    PartitionKind partitionKind() const;
    /// Status 1 or 3.
    bool isOpen() const;
    /// Status 3, 4 or 0x11.
    bool isComplete() const;
    /// A body partition with status 0x11.
    bool isGenericStreamsPartition() const;

    /// Bytes of the whole packet: 16 + berLength() + 80 + the batch's
    /// serialized size (8 for a pack without a batch, which is written as an
    /// empty batch of 16-byte labels). A batch too large for its 16-bit
    /// serialized size (more than 4,095 labels) throws
    /// Exceptions::InvalidLength.
    unsigned long long serializedSize() const;
    /// Writes the whole packet in one write, without fill. Nothing is written
    /// when it fails: Exceptions::InvalidLength for a batch of more than
    /// 4,095 labels, Exceptions::InvalidFormat when the value length does not
    /// fit berLength() bytes.
    void serialize(DataIO::DataSink& sink) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// The partition pack key of kind and status, byte 15 zero; nothing checked.
KAVREL_API KLV::Key buildPartitionPackKey(PartitionPack::PartitionKind kind, PartitionPack::PartitionStatus status);
/// The same with the status of open and complete (1 to 4).
KAVREL_API KLV::Key buildPartitionPackKey(PartitionPack::PartitionKind kind, bool open, bool complete);
/// The 13 fixed bytes and a kind of 2, 3 or 4; the status is not looked at.
KAVREL_API bool isPartitionPack(KLV::Key const& key);

} // namespace Packs
} // namespace Kavrel

#endif
