#ifndef KAVREL_INDEXTABLES_INDEXTABLESEGMENTENTRY_H
#define KAVREL_INDEXTABLES_INDEXTABLESEGMENTENTRY_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}

namespace IndexTables
{

/// One element of a delta entry array or an index entry array.
class KAVREL_API IndexTableSegmentEntry
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~IndexTableSegmentEntry();

    /// Writes the entry's wire form in one write.
    virtual void serialize(DataIO::DataSink& sink) const = 0;
    /// The number of bytes serialize writes.
    virtual unsigned short serializedSize() const = 0;

protected:
    IndexTableSegmentEntry() {}
    IndexTableSegmentEntry(IndexTableSegmentEntry const&) {}
    IndexTableSegmentEntry& operator=(IndexTableSegmentEntry const&) { return *this; }
};

} // namespace IndexTables
} // namespace Kavrel

#endif
