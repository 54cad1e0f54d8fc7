#ifndef KAVREL_INDEXTABLES_DELTAENTRY_H
#define KAVREL_INDEXTABLES_DELTAENTRY_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/IndexTableSegmentEntry.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace IndexTables
{

/// Where one element of an edit unit lies inside the edit unit: its slice,
/// its byte offset from the start of that slice, and which pos-table value of
/// the index entry applies to it. Wire form, 6 bytes, big-endian:
/// PosTableIndex, Slice, ElementDelta (4 bytes).
class KAVREL_API DeltaEntry : public IndexTableSegmentEntry
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The number of wire bytes of every delta entry.
    enum { SERIALIZED_SIZE = 6 };

    DeltaEntry(signed char posTableIndex, unsigned char slice, unsigned int elementDelta);
    /// Reads the next 6 bytes of value; a value that ends first throws its
    /// Exceptions::InvalidLength.
    explicit DeltaEntry(KLV::Value& value);
    DeltaEntry(DeltaEntry const& other);
    DeltaEntry& operator=(DeltaEntry const& other);
    ~DeltaEntry() override;

    signed char posTableIndex() const;
    unsigned char slice() const;
    unsigned int elementDelta() const;

    void serialize(DataIO::DataSink& sink) const override;
    /// 6.
    unsigned short serializedSize() const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
