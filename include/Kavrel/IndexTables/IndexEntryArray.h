#ifndef KAVREL_INDEXTABLES_INDEXENTRYARRAY_H
#define KAVREL_INDEXTABLES_INDEXENTRYARRAY_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Value;
}

namespace IndexTables
{

/// The index entry array of an index table segment, for entries with NSL
/// slice offsets and NPE pos-table values. Wire form, big-endian:
/// NumberOfEntries (4), ElementLength (4), the entries.
class KAVREL_API IndexEntryArray
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Empty, element size 11 + 4 x nsl + 8 x npe.
    IndexEntryArray(unsigned char nsl, unsigned char npe);
    /// Reads an array of entries with nsl slice offsets and npe pos-table
    /// values. An entry whose KeyFrameOffset is 0x7F gets the offset back to
    /// the array's first entry, -i for entry i up to entry 128; later entries
    /// keep 0x7F, which no 8-bit offset back to the first entry could replace.
    /// Exceptions::InvalidLength as for DeltaEntryArray.
    IndexEntryArray(KLV::Value& value, unsigned char nsl, unsigned char npe);
    IndexEntryArray(IndexEntryArray const& other);
    IndexEntryArray& operator=(IndexEntryArray const& other);
    virtual ~IndexEntryArray();

    /// 8 + size() x elementSize().
    virtual unsigned long long serializedSize() const;
    /// Exceptions::InvalidElement, before anything is written, when an entry
    /// taken out through at() has been changed to another size.
    virtual void serialize(DataIO::DataSink& sink) const;

    unsigned int size() const;
    unsigned int elementSize() const;

    /// Exceptions::IndexOutOfBounds for index not below size().
    IndexEntry& at(unsigned int index);
    IndexEntry const& at(unsigned int index) const;
    /// Inserts a copy before position (0 to size()). Exceptions::InvalidElement
    /// when the entry's size is not elementSize(), Exceptions::IndexOutOfBounds
    /// for a position beyond the end; nothing changes then.
    void insertAt(unsigned int position, IndexEntry const& entry);
    void append(IndexEntry const& entry);
    /// Deletes the entry at position; Exceptions::IndexOutOfBounds beyond the end.
    void remove(unsigned int position);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
