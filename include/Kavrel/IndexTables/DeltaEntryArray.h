#ifndef KAVREL_INDEXTABLES_DELTAENTRYARRAY_H
#define KAVREL_INDEXTABLES_DELTAENTRYARRAY_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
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

/// The delta entry array of an index table segment. Wire form, big-endian:
/// NumberOfEntries (4), ElementLength (4), the entries.
class KAVREL_API DeltaEntryArray
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Empty, element size 6.
    DeltaEntryArray();
    /// Reads an array. Exceptions::InvalidLength when the value holds fewer
    /// bytes than the entries announced, when ElementLength is not 6 for a
    /// non-empty array, or when the value ends inside the header or an entry.
    explicit DeltaEntryArray(KLV::Value& value);
    DeltaEntryArray(DeltaEntryArray const& other);
    DeltaEntryArray& operator=(DeltaEntryArray const& other);
    virtual ~DeltaEntryArray();

    /// 8 + size() x elementSize().
    virtual unsigned long long serializedSize() const;
    virtual void serialize(DataIO::DataSink& sink) const;

    unsigned int size() const;
    unsigned int elementSize() const;

    /// Exceptions::IndexOutOfBounds for index not below size().
    DeltaEntry& at(unsigned int index);
    DeltaEntry const& at(unsigned int index) const;
    /// Inserts a copy before position (0 to size()). Exceptions::InvalidElement
    /// when the entry's size is not elementSize(), Exceptions::IndexOutOfBounds
    /// for a position beyond the end; nothing changes then.
    void insertAt(unsigned int position, DeltaEntry const& entry);
    void append(DeltaEntry const& entry);
    /// Deletes the entry at position; Exceptions::IndexOutOfBounds beyond the end.
    void remove(unsigned int position);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
