#ifndef KAVREL_INDEXTABLES_INDEXENTRY_H
#define KAVREL_INDEXTABLES_INDEXENTRY_H

#include <Kavrel/Export.h>
#include <Kavrel/IndexTables/IndexTableSegmentEntry.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace IndexTables
{

/// Where one edit unit lies in the essence stream and how it relates to its
/// neighbours. Wire form, big-endian: TemporalOffset (1, signed),
/// KeyFrameOffset (1, signed), Flags (1), StreamOffset (8), NSL slice offsets
/// (4 each), NPE pos-table values (numerator and denominator, 4 each).
class KAVREL_API IndexEntry : public IndexTableSegmentEntry
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The size of an entry with no slice offsets and no pos-table values.
    enum { FIXED_SIZE = 11 };
    /// The most slice offsets or pos-table values an entry holds: the counts
    /// are 8-bit fields of the segment.
    enum { MAXIMUM_COUNT = 255 };

    /// Flags from the four booleans (0x80, 0x40, 0x20, 0x10), low bits 0.
    IndexEntry(signed char temporalOffset, signed char keyFrameOffset, bool randomAccess, bool sequenceHeader,
               bool forwardPrediction, bool backwardPrediction, unsigned long long streamOffset);
    /// A random-access entry (flags 0x80) with both offsets 0.
    explicit IndexEntry(unsigned long long streamOffset);
    /// Reads one entry with nsl slice offsets and npe pos-table values; the
    /// pos-table values are kept (and written back) in lowest terms, a zero
    /// denominator read as 1. A value that ends first throws its
    /// Exceptions::InvalidLength.
    IndexEntry(KLV::Value& value, unsigned char nsl, unsigned char npe);
    IndexEntry(IndexEntry const& other);
    IndexEntry& operator=(IndexEntry const& other);
    ~IndexEntry() override;

    signed char temporalOffset() const;
    void temporalOffset(signed char offset);
    signed char keyFrameOffset() const;
    void keyFrameOffset(signed char offset);
    /// The raw flags byte, the low four bits included.
    unsigned char flags() const;
    void flags(unsigned char flags);
    unsigned long long streamOffset() const;

    bool randomAccess() const;
    void randomAccess(bool set);
    bool sequenceHeader() const;
    void sequenceHeader(bool set);
    bool forwardPrediction() const;
    void forwardPrediction(bool set);
    bool backwardPrediction() const;
    void backwardPrediction(bool set);

    unsigned char sliceOffsetCount() const;
    /// Exceptions::IndexOutOfBounds for i not below sliceOffsetCount().
    unsigned int sliceOffset(unsigned char i) const;
    /// Inserts value before position (which may equal the count).
    /// Exceptions::IndexOutOfBounds for a position beyond the count,
    /// Exceptions::InvalidElement when the entry holds 255 already.
    void addSliceOffset(unsigned char position, unsigned int value);
    void removeSliceOffset(unsigned char i);

    unsigned char posTableCount() const;
    Templates::Rational<int> posTable(unsigned char i) const;
    /// As addSliceOffset.
    void addPosTable(unsigned char position, Templates::Rational<int> const& value);
    void removePosTable(unsigned char i);

    void serialize(DataIO::DataSink& sink) const override;
    /// 11 + 4 x NSL + 8 x NPE.
    unsigned short serializedSize() const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
