#ifndef KAVREL_MXFIO_SEEKING_SEEKER_H
#define KAVREL_MXFIO_SEEKING_SEEKER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <vector>

namespace Kavrel
{
namespace KLV
{
class Key;
}

namespace MXFIO
{

class ContentStorageProfile;
class IndexTableProvider;
class PartitionProvider;
class Partition;
class Reader;

/// Moves around in the essence stream of one essence container (one
/// BodySID): turns edit units into stream offsets (the byte positions
/// counted over the bodies of the container's partitions), finds the
/// partition that holds an offset, answers GOP and random-access questions
/// from the index entries, and keeps the table of the elements that make up
/// an edit unit.
///
/// Chooses at construction an index-table provider (the RIP-driven
/// position estimate when a Reader2 has a RIP and a footer, or the index
/// partition before it, holds segments spanning an edit unit; else parse on
/// request) over one index-table cache, and a partition provider (the
/// estimate or fixed-count provider over a RIP, else the chain walk), and
/// reads the first index segment. Without an index it estimates from the
/// running average bytes per edit unit the content-storage reader reports.
///
/// Borrows the reader, which must outlive it; owns its providers and
/// shares the cache and the segments. Every public operation but the
/// constructor, setContentStorageProfile, elements() and the accessors puts
/// the reader's source back where it found it, also when it throws. Reading
/// a growing file (streaming) through a Reader2 uses the streaming
/// providers, which rescan the end of the file over a reader of their own.
/// One thread at a time.
class KAVREL_API Seeker
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// profile may be null. Errors of the reader and of the first index
    /// segment pass, and no seeker exists.
    Seeker(Reader& reader, bool loadRIP, unsigned int bodySID, unsigned int indexSID, bool streaming,
           Templates::SharedPtr<ContentStorageProfile> profile);
    virtual ~Seeker();
    Seeker(Seeker const&) = delete;
    Seeker& operator=(Seeker const&) = delete;

    /// A profile stating edit units per partition replaces the partition
    /// provider with the fixed-count one (over a Reader2 with a RIP); null
    /// does nothing.
    void setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile);

    /// The constant byte count of every edit unit; 0 when not constant.
    unsigned int editUnitByteCount() const;
    /// Bytes per edit unit on average; negative while unknown.
    Templates::Rational<long long> averageEditUnitByteCount() const;
    /// IndexEditRate of the first segment; 0/1 without index.
    Templates::Rational<int> indexEditRate() const;
    /// The track of the element whose delta entry has PosTableIndex -1.
    unsigned int temporalReorderingTrackNumber() const;

    /// An index segment is known.
    bool containsIndexInformation() const;
    /// The last known segment has index entries.
    bool containsFramePredictionInformation() const;

    /// Stream offset of the edit unit's first byte: from the constant byte
    /// count, from the index, else from the running average. False for a
    /// negative edit unit, for one the index does not reach (no estimate
    /// then), and when nothing is known to estimate from (but for edit unit
    /// 0, at offset 0). Exceptions::NotImplemented for a constant-byte-count
    /// segment behind one with entries.
    bool byteOffsetForEditUnit(long long editUnit, unsigned long long& offset) const;
    /// Stream offset of one element of the edit unit, from the entry and the
    /// element's delta entry; an element right after a system item is found
    /// at that item. False without delta entries or entry. Exceptions::
    /// KeyNotFound for a track not in the element table.
    bool byteOffsetForElement(long long editUnit, unsigned int trackNumber, unsigned long long& offset) const;
    /// The partition provider's partition holding the offset, or null.
    Partition* partitionContainingRelativeOffset(unsigned long long offset, unsigned long long editUnit);
    /// editUnits edit units have been read, ending at stream offset offset.
    void editUnitCompleted(unsigned long long editUnits, unsigned long long offset);
    /// Seeds an unknown average from a container size and a duration.
    void recalculateAverageEditUnit(long long containerSize, Templates::Rational<long long> duration);
    /// Edit units the index covers (and feeds the average), -1 without.
    long long getDurationFromIndexTable() const;

    /// e + TemporalOffset of e's entry; false without entry.
    bool seekPosition(long long editUnit, long long& position) const;
    /// Where decoding must start to obtain the edit unit; false without entry.
    bool seekToRandomAccessPosition(long long editUnit, long long& position) const;
    /// The entry's flags and offsets with its GOP facts; false (nothing
    /// written) without entry.
    bool fillEditUnitData(long long editUnit, signed char& temporalOffset, unsigned char& flags,
                          signed char& keyFrameOffset, signed char& inverseTemporalOffset,
                          unsigned short& temporalReference, bool& closedGOP) const;
    /// The element's PosTable value in the edit unit's entry, 0/1 without.
    Templates::Rational<long long> posTableValue(long long editUnit, unsigned int trackNumber);

    /// Fills the element table from the partition's first edit unit (null:
    /// nothing). Exceptions::InvalidFormat for a clip-wrapped body that
    /// starts with a fill item, and (unless skipByteCountCheck) when the
    /// elements of the first edit unit add up to another length than
    /// EditUnitByteCount.
    /// A frame-wrapped body that is one element whose value holds a whole
    /// number of constant-size edit units passes the byte-count check: see
    /// elementHoldsEditUnits().
    void fillTrackNumbers(Partition* partition, unsigned int maxSkip, bool clipWrapped, bool skipByteCountCheck);
    /// The frame-wrapped walk of fillTrackNumbers found the body to be one
    /// element holding whole constant-size edit units, so the container is
    /// to be read as a clip. False until then and for every other body.
    bool elementHoldsEditUnits() const;
    /// The element table's track numbers (element count byte cleared) in
    /// element order.
    std::vector<unsigned int> elements() const;
    /// The element position of the key's track (next: the one after it,
    /// 0 after the last); 0 for an unknown track.
    unsigned int elementIndexForTrack(KLV::Key const& key, bool next) const;
    bool trackNumberExists(unsigned int trackNumber) const;
    /// The track's delta entry has a negative PosTableIndex.
    bool temporalReordering(unsigned int trackNumber) const;
    /// The largest size an element of the track can have in a constant
    /// byte-count edit unit; 0 when unknown.
    unsigned int maximumEditUnitSize(unsigned int trackNumber, long long editUnit);

    /// The providers chosen (shared with nothing else but the caller).
    Templates::SharedPtr<IndexTableProvider> indexTableProvider() const;
    Templates::SharedPtr<PartitionProvider> partitionProvider() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
