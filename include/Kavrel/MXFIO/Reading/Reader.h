#ifndef KAVREL_MXFIO_READING_READER_H
#define KAVREL_MXFIO_READING_READER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class RandomAccessDataSource;
}
namespace KLV
{
class Reader;
class Value;
} // namespace KLV
namespace MetaMetadata
{
class Dictionary;
}
namespace Packs
{
class RandomIndexPack;
}

namespace MXFIO
{

class Partition;

/// Where random access to an MXF file begins: finds the header partition
/// behind a run-in, reads partition packs where asked, walks the partition
/// chain both ways and loads the random index pack from the end of the file.
///
/// Borrows the client's source (which must outlive it) and shares the
/// meta-dictionary. Owns one Partition per file offset of a pack it has read,
/// for its whole life: partition pointers compare for identity and stay valid
/// until the reader dies, also those forgetRewritten() drops from the
/// cache. Owns the copy of the run-in and shares the RIP.
///
/// Two offsets: a file offset is a position in the source, run-in included;
/// a pack offset is what packs and the RIP store, counted from the header
/// partition pack's key. Call headerPartition() first: until then the run-in
/// counts as 0.
///
/// Nothing is read at construction. Every operation moves the source's one
/// position and seeks before it reads. Every forward walk ends: a next
/// partition is taken only at a file offset beyond the current one. Refuses
/// broken chains with Exceptions::InvalidFormat; a missing or damaged RIP is
/// no error. One thread at a time.
class KAVREL_API Reader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// maximumRunIn: the most bytes before the header partition pack, the
    /// most stray bytes a forward search passes over, and the budget of the
    /// read at a PreviousPartition offset.
    Reader(DataIO::RandomAccessDataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
           unsigned long long maximumRunIn);
    /// Destroys every partition and the run-in copy.
    virtual ~Reader();
    Reader(Reader const&) = delete;
    Reader& operator=(Reader const&) = delete;

    DataIO::RandomAccessDataSource& source() const;
    KLV::Reader& klvReader() const;
    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary() const;
    /// Null until a RIP is loaded.
    Templates::SharedPtr<Packs::RandomIndexPack> rip() const;
    /// Null without a run-in; else a value over a copy of the run-in bytes,
    /// owned by the reader, whose totalLength() is the run-in length.
    KLV::Value* runIn() const;
    /// The cached partition with the greatest file offset not above
    /// fileOffset (an offset inside a partition finds it), or null.
    Partition* find(unsigned long long fileOffset) const;
    /// The cached partition with the greatest file offset, or null.
    Partition* lastLoadedPartition() const;

    /// The first partition pack within maximumRunIn bytes of the start,
    /// whatever its kind; null when there is none. Everything before it is
    /// the run-in. A pack that does not parse passes its Exceptions::
    /// InvalidKey, InvalidPartitionKind or InvalidPartitionStatus.
    Partition* headerPartition();

    /// The next partition pack at or after the source position, passing over
    /// whole KLVs and up to maximumToSkip (a signed count: 2^63 and above is
    /// negative and finds nothing) stray bytes; with countOnlySkippedBytes
    /// whole KLVs cost nothing. skippedBytes tells what was passed over;
    /// essenceFound is set when an essence KLV was among it (never cleared).
    /// A cut-off KLV, a key not found in time or a bad BER length give null;
    /// the pack's own errors pass. The source is left after the pack and the
    /// one fill item that may follow it.
    Partition* readPartition(unsigned long long maximumToSkip, bool countOnlySkippedBytes,
                             unsigned long long& skippedBytes, bool& essenceFound);

    /// Places the source where the search for the partition after the given
    /// one starts: the next RIP entry when a RIP lists it and a later
    /// partition, else its body start (or where it stands, when that is past
    /// the body start and at a partition pack).
    void positionSource(Partition* partition);

    /// The partition after current in the file; null after a footer or when
    /// none follows. Exceptions::InvalidValue for null; Exceptions::
    /// InvalidFormat when the found pack's PreviousPartition lies beyond
    /// current, when it does not lie after current in the file, or when
    /// current's body start lies beyond the end of the file.
    Partition* nextPartition(Partition* current);
    /// The next partitions after current, the first with that BodySID.
    Partition* nextPartition(Partition* current, unsigned int bodySID);
    /// The first following partition with that IndexSID; Exceptions::
    /// Assertion for null, as for the two below.
    Partition* nextIndexPartition(Partition* current, unsigned int indexSID);
    /// The first following closed partition.
    Partition* nextClosedPartition(Partition* current);
    /// The first following complete partition.
    Partition* nextCompletePartition(Partition* current);

    /// The partition current's PreviousPartition names; null for a header
    /// partition. Exceptions::Assertion for null;
    /// Exceptions::InvalidFormat when nothing or current itself is found
    /// there, or when its ThisPartition is not below current's.
    Partition* previousPartition(Partition* current);
    /// The nearest earlier partition with that BodySID, or null.
    Partition* previousPartition(Partition* current, unsigned int bodySID);
    /// The nearest earlier partition with that IndexSID, or null.
    Partition* previousIndexPartition(Partition* current, unsigned int indexSID);

    /// The first closed partition with header metadata; without one the last
    /// open one with metadata, else the header partition. Exceptions::
    /// InvalidFormat without header partition.
    Partition* firstPartitionWithFinalMetadata();

    /// Reads the RIP at the end of the file; true when one was read, and it
    /// replaces any loaded before. A missing or damaged one gives false.
    bool loadRIP();
    /// Installs rip unless one is loaded (then false, and rip is destroyed).
    bool loadRIP(std::unique_ptr<Packs::RandomIndexPack> rip);

    /// For a file still being written, which its writer may rewrite shorter:
    /// drops from the cache every partition whose pack the source no longer
    /// holds, and a RIP loaded when it was longer, so that they are read
    /// afresh from what the file holds now. A dropped partition's pointer
    /// stays valid until the reader dies, but the reader no longer hands it
    /// out. True when anything was dropped. The streaming providers ask it
    /// on every look at the file.
    bool forgetRewritten();

    class Impl;

protected:
    Impl& impl() const;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
