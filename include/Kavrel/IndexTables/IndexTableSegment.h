#ifndef KAVREL_INDEXTABLES_INDEXTABLESEGMENT_H
#define KAVREL_INDEXTABLES_INDEXTABLESEGMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
#include <Kavrel/IndexTables/DeltaEntryArray.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/IndexTables/IndexEntryArray.h>
#include <Kavrel/IndexTables/IndexTableSegmentListener.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/Unknown.h>

#include <vector>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Key;
class Packet;
} // namespace KLV

namespace IndexTables
{

/// One index table segment: a local set (2-byte tags, 2-byte lengths) that
/// indexes a run of edit units of one essence container, with an optional
/// delta entry array and index entry array. Items whose tag is not known are
/// kept for inspection (at most 1024 of them) and never written back.
class KAVREL_API IndexTableSegment
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// An item of the set whose tag the segment does not know.
    struct UnknownElement
    {
        UnknownElement() : localTag(L"00.00", Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) {}

        Types::LocalTag localTag;
        /// The item's value bytes; copies of the element share them.
        Templates::SharedPtr<Types::Unknown> value;
    };

    /// An empty segment: a new InstanceUID, edit rate 0/1, start 0, duration
    /// 0, BodySID 0, no optional item, no array, and a BER length of
    /// berLength bytes when written.
    explicit IndexTableSegment(unsigned char berLength);
    /// Reads a segment from packet, whose key must be one of the segment
    /// keys; listener (may be null) hears of every item. Items may come in
    /// any order, but SliceCount and PosTableCount must precede an
    /// IndexEntryArray whose entries carry slice offsets or pos-table values.
    /// Exceptions::InvalidIndexSegment for another key, for a second delta
    /// or index entry array, for items none of which is InstanceUID,
    /// IndexEditRate, IndexStartPosition, IndexDuration or BodySID (an empty
    /// value reads as defaults), and for more than 1024 items of unknown
    /// tags (a length that runs over what follows the set);
    /// Exceptions::InvalidLength (with the raw bytes) for an item that does
    /// not agree with its length.
    IndexTableSegment(KLV::Packet& packet, IndexTableSegmentListener* listener);
    IndexTableSegment(IndexTableSegment const& other);
    IndexTableSegment& operator=(IndexTableSegment const& other);
    virtual ~IndexTableSegment();

    /// The current segment key, the one written.
    static KLV::Key const& key();

    /// The number of bytes serialize writes: 16 + berLength() + the value length.
    virtual unsigned long long serializedSize() const;
    /// Writes the whole set under the current key, the items in tag-table
    /// order, unknown items left out. Exceptions::InvalidIndexSegment, before
    /// anything is written, for an array whose size does not fit in the
    /// 2-byte item length; after the key, for a value length beyond 32 bits;
    /// Exceptions::Assertion after the key for BER width 0.
    void serialize(DataIO::DataSink& sink) const;

    unsigned char berLength() const;

    Types::UUID const& instanceUID() const;
    Types::Rational const& indexEditRate() const;
    void indexEditRate(Types::Rational const& value);
    Types::Position const& indexStartPosition() const;
    void indexStartPosition(Types::Position const& value);
    Types::Length const& indexDuration() const;
    void indexDuration(Types::Length const& value);
    Types::UInt32 const& bodySID() const;
    void bodySID(Types::UInt32 const& value);

    /// Optional items: null while absent; the setters make them present.
    Types::UInt32 const* editUnitByteCount() const;
    void editUnitByteCount(Types::UInt32 const& value);
    void resetEditUnitByteCount();
    Types::UInt32 const* indexSID() const;
    void indexSID(Types::UInt32 const& value);
    void resetIndexSID();
    /// Exceptions::InvalidIndexSegment while an index entry array exists.
    Types::UInt8 const* sliceCount() const;
    void sliceCount(Types::UInt8 const& value);
    /// Exceptions::InvalidIndexSegment while an index entry array exists.
    Types::UInt8 const* posTableCount() const;
    void posTableCount(Types::UInt8 const& value);
    Types::Boolean const* singleIndexLocation() const;
    void singleIndexLocation(Types::Boolean const& value);
    Types::Boolean const* singleEssenceLocation() const;
    void singleEssenceLocation(Types::Boolean const& value);
    Types::Boolean const* forwardIndexDirection() const;
    void forwardIndexDirection(Types::Boolean const& value);

    /// The array, or null when the segment has none.
    DeltaEntryArray const* deltaEntryArray() const;
    IndexEntryArray const* indexEntryArray() const;
    /// 0 without an array.
    unsigned int deltaEntryCount() const;
    unsigned int indexEntryCount() const;
    /// Exceptions::IndexOutOfBounds for i not below the count.
    DeltaEntry const& deltaEntry(unsigned int i) const;
    IndexEntry const& indexEntry(unsigned int i) const;
    /// The entry itself, to be changed in place; a change of its slice or
    /// pos-table count makes serialize refuse the segment.
    IndexEntry& indexEntry(unsigned int i);

    /// Inserts a copy of entry at position, creating the array on first use.
    void addDeltaEntry(unsigned int position, DeltaEntry const& entry);
    /// Inserts a copy of entry at position. Without an index entry array the
    /// entry's counts must be the values of SliceCount and PosTableCount (0
    /// while never set), else Exceptions::InvalidElement; an array for those
    /// counts is then created.
    void addIndexEntry(unsigned int position, IndexEntry const& entry);
    /// Exceptions::IndexOutOfBounds without an array or beyond its end.
    void removeDeltaEntry(unsigned int position);
    void removeIndexEntry(unsigned int position);
    /// Deletes the delta entry array.
    void resetDeltaEntryArray();
    /// Deletes the index entry array and makes SliceCount and PosTableCount
    /// absent (their values stay).
    void resetIndexEntryArray();

    /// The unknown items in the order read.
    std::vector<UnknownElement> const& unknownElements() const;

    /// Replaces the listener; items are read only by the reading constructor.
    void listener(IndexTableSegmentListener* listener);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
