#ifndef KAVREL_MXFIO_READING_CONTENTSTORAGEREADER_H
#define KAVREL_MXFIO_READING_CONTENTSTORAGEREADER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>
#include <vector>

namespace Kavrel
{
namespace KLV
{
class Packet;
}
namespace Metadata
{
namespace Structural
{
class EssenceContainerData;
}
} // namespace Metadata
namespace MXFIO
{

class ContentStorageProfile;
class Partition;
class Reader;
class SystemItemKLVPacketListener;

/// Reads one essence container of a file: the body partitions carrying the
/// BodySID of one EssenceContainerData set. Learns the container's edit
/// rate, duration, track numbers and wrapping from the header metadata and
/// the first body KLV, owns the Seeker that turns edit units into offsets,
/// hands out the container's KLV packets in file order across partitions,
/// seeks to edit units and to single elements, and builds the element
/// reader of a track.
///
/// Borrows the reader, the set and the data source (shared with every other
/// reader of the file: it puts the source back at its own position before
/// each read), which must outlive it; owns the seeker. A clip-wrapped
/// container counts its whole clip as one edit unit. Logs through the
/// logger "kavrel.contentstoragereader_<address>". One thread at a time.
class KAVREL_API ContentStorageReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// loadRIP lets the seeker read the random index pack (never for a
    /// growing file); walkPartitionsForSize lets the container size be found
    /// by walking the container's partitions; profile may be null. When the
    /// profile answers ignoreIndexTables with true (and a status other than
    /// unknown), the container is read as one without index tables.
    /// A file descriptor of a class the dictionary lacks (read as a dark
    /// group) makes the tracks opaque: they are found by track number, the
    /// wrapping comes from the first label of the partition pack that the
    /// label table knows, and their readers have no descriptor.
    /// Exceptions::InvalidID for a set without BodySID;
    /// Exceptions::OperationNotAllowed for a set outside partition metadata;
    /// Exceptions::BrokenLink without source package, or without file
    /// descriptor (absent, dangling or of no class read);
    /// Exceptions::NotFound without essence-container label; the seeker's and
    /// the label table's errors pass. Nothing is left behind on failure.
    ContentStorageReader(Reader& reader, Metadata::Structural::EssenceContainerData& essenceContainerData,
                         bool loadRIP, bool walkPartitionsForSize,
                         Templates::SharedPtr<ContentStorageProfile> profile);
    ~ContentStorageReader();
    ContentStorageReader(ContentStorageReader const&) = delete;
    ContentStorageReader& operator=(ContentStorageReader const&) = delete;

    /// The next packet of the body, crossing partitions; null at the end of
    /// the container (until the next seek). Its value is unread: read it
    /// before the next call. A file that ends inside a packet (cut short, or
    /// a growing file whose rest does not come) is Exceptions::NotEnoughData,
    /// naming the key, the value length announced and the bytes present, at
    /// the call after the packet cut; also when the cut falls in a key or a
    /// length.
    std::unique_ptr<KLV::Packet> nextKLV(unsigned long long maxSkip) const;
    /// Gives up a packet of nextKLV: a system-item packet goes to the
    /// registered listener, any other packet's value is skipped. Null is
    /// ignored.
    void discardKLVPacket(std::unique_ptr<KLV::Packet> packet);
    /// Positions the container at the edit unit; false when it is negative,
    /// beyond a known duration, or not found. Exceptions::Assertion for an
    /// edit unit other than 0 of a clip-wrapped container.
    bool seek(long long editUnit);
    /// Positions the container at one element of the edit unit; false
    /// without index entry. The seeker's Exceptions::KeyNotFound for a track
    /// not in the container.
    bool fineSeek(long long editUnit, unsigned int trackNumber);
    /// Where reading of the body stands: the partition, the offset of the
    /// next packet and the counters that editUnit() and nextElementIndex()
    /// give. A reader that shares the container with others keeps it to
    /// go on reading exactly there, where an edit unit's offset is only an
    /// estimate (no index).
    struct Place
    {
        Partition* partition = nullptr;
        unsigned long long readPosition = 0;
        unsigned long long editUnit = 0;
        unsigned int elementIndex = 0;
    };
    Place place() const;
    /// Puts reading back where place() stood; the next packet is the one
    /// that came after it then. Only a place this reader gave is taken,
    /// unchecked: its partition is one of this reader's file (a default
    /// Place, without partition, leaves nothing more to read).
    void resume(Place const& place);

    /// The reader of one track for length edit units from start, counted at
    /// editRate (the clip's rate). Exceptions::BrokenLink, NotFound and
    /// InvalidElement name what the track lacks; Exceptions::NotFound for an
    /// opaque track whose body elements carry no track number;
    /// Exceptions::InvalidElement when the track's origin, start or length
    /// lies beyond what the edit rates of the track, the container and the
    /// clip can count in 63 bits.
    std::unique_ptr<ElementReader> elementReader(unsigned int trackID, long long start, long long length,
                                                 Templates::Rational<int> const& editRate);
    /// Exceptions::InvalidState when one is already registered.
    void registerKLVPacketListener(SystemItemKLVPacketListener* listener);
    void unregisterKLVPacketListener();
    /// Hands the profile to the seeker; element readers keep using the
    /// profile given at construction.
    void setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile);
    /// Exceptions::NotFound for a number no track of the package has.
    unsigned int trackNumber2TrackID(unsigned int trackNumber);

    /// In container edit units; -1/1 while unknown.
    Templates::Rational<long long> duration() const;
    /// The part of the duration the index tables cover.
    Templates::Rational<long long> indexableDuration() const;
    /// Re-estimates the duration of a growing file.
    void refreshSource();
    Templates::Rational<int> editRate() const;
    /// The edit rate of the last track the metadata gave a duration.
    Templates::Rational<int> indexEditRate() const;
    /// Edit units opened since the last seek, counted from the edit unit
    /// sought.
    unsigned long long editUnit() const;
    /// Index within its edit unit of the element most recently read.
    unsigned int nextElementIndex();
    bool streamingMode() const;
    /// 0 when edit units vary in size.
    unsigned int editUnitByteCount() const;
    /// Track numbers in element order.
    std::vector<unsigned int> elements() const;
    unsigned int temporalReordering();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
