/*
 * Holds one index entry and converts it to and from big-endian bytes: two signed offsets, a flags
 * byte, a 64-bit stream offset, then the slice offsets and the pos-table values. The bytes carry
 * no counts, so the reading constructor is told how many of each to expect, while serialize()
 * writes as many as the two vectors hold. The flag accessors share a single byte, and the add
 * methods cap each vector so that its count still fits an unsigned char.
 */
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/IndexTables/IndexTableSegmentCommonArray.h>
#include <Kavrel/KLV/Value.h>

#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace IndexTables
{

namespace
{

// Most significant byte first. The bytes are widened to unsigned before the shift, since a
// promoted int would overflow for a first byte of 0x80 or more.
unsigned int readUInt32(unsigned char const* p)
{
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

// The inverse of readUInt32(); p must have room for four bytes.
void writeUInt32(unsigned int v, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// These four occupy separate bits of the flags byte. The low four bits have no accessor of their
// own and pass through flags() and serialize() unchanged.
unsigned char const RANDOM_ACCESS = 0x80;
unsigned char const SEQUENCE_HEADER = 0x40;
unsigned char const FORWARD_PREDICTION = 0x20;
unsigned char const BACKWARD_PREDICTION = 0x10;

// The largest entry: 255 slice offsets and 255 pos-table values.
std::size_t const MAXIMUM_SIZE = IndexEntry::FIXED_SIZE + 4 * 255 + 8 * 255;

} // namespace

class IndexEntry::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(signed char temporalOffset, signed char keyFrameOffset, unsigned char flags, unsigned long long streamOffset)
        : streamOffset_(streamOffset), temporalOffset_(temporalOffset), keyFrameOffset_(keyFrameOffset), flags_(flags)
    {
    }

    // Changes one bit and keeps the rest: clearing 0x40 in 0xC0 leaves 0x80. The casts are needed
    // because | and & work on int.
    void flag(unsigned char bit, bool set)
    {
        if (set)
            flags_ = static_cast<unsigned char>(flags_ | bit);
        else
            flags_ = static_cast<unsigned char>(flags_ & ~bit);
    }

    std::vector<unsigned int> sliceOffsets_;
    std::vector<Templates::Rational<int> > posTable_;
    unsigned long long streamOffset_;
    signed char temporalOffset_;
    signed char keyFrameOffset_;
    unsigned char flags_;
};

// Folds the four booleans into the flags byte; randomAccess and forwardPrediction alone give 0x80
// | 0x20 = 0xA0. The entry starts without slice offsets and pos-table values.
IndexEntry::IndexEntry(signed char temporalOffset, signed char keyFrameOffset, bool randomAccess, bool sequenceHeader,
                       bool forwardPrediction, bool backwardPrediction, unsigned long long streamOffset)
    : impl_(new Impl(temporalOffset, keyFrameOffset,
                     static_cast<unsigned char>((randomAccess ? RANDOM_ACCESS : 0) |
                                                (sequenceHeader ? SEQUENCE_HEADER : 0) |
                                                (forwardPrediction ? FORWARD_PREDICTION : 0) |
                                                (backwardPrediction ? BACKWARD_PREDICTION : 0)),
                     streamOffset))
{
}

IndexEntry::IndexEntry(unsigned long long streamOffset) : impl_(new Impl(0, 0, RANDOM_ACCESS, streamOffset)) {}

// nsl and npe must be the counts the entry was written with. A wrong count would take bytes of the
// next entry for this one, or leave some of its own unread.
IndexEntry::IndexEntry(KLV::Value& value, unsigned char nsl, unsigned char npe) : impl_(new Impl(0, 0, 0, 0))
{
    // Sized for the largest counts an unsigned char can give, so no pair of nsl and npe overruns
    // it.
    unsigned char bytes[MAXIMUM_SIZE];
    // With nsl 2 and npe 1 this is 11 + 8 + 8 = 27 bytes.
    std::size_t const size = FIXED_SIZE + 4 * static_cast<std::size_t>(nsl) + 8 * static_cast<std::size_t>(npe);
    value.readValue(bytes, size);

    Impl& impl = *impl_;
    impl.temporalOffset_ = static_cast<signed char>(bytes[0]);
    impl.keyFrameOffset_ = static_cast<signed char>(bytes[1]);
    impl.flags_ = bytes[2];
    // The high word is widened to 64 bits first, because shifting a 32-bit value by 32 is
    // undefined.
    impl.streamOffset_ = (static_cast<unsigned long long>(readUInt32(bytes + 3)) << 32) | readUInt32(bytes + 7);
    // p walks through the variable part, 4 bytes for a slice offset and 8 for a pos-table value,
    // in the order serialize() writes them.
    unsigned char const* p = bytes + FIXED_SIZE;
    impl.sliceOffsets_.reserve(nsl);
    for (unsigned char i = 0; i < nsl; ++i, p += 4)
        impl.sliceOffsets_.push_back(readUInt32(p));
    impl.posTable_.reserve(npe);
    for (unsigned char i = 0; i < npe; ++i, p += 8)
    {
        // As a metadata rational reads it: a zero denominator stands for 1.
        impl.posTable_.push_back(CommonArrayDetail::EntryTraits<IndexEntry>::posTableValue(
            static_cast<int>(readUInt32(p)), static_cast<int>(readUInt32(p + 4))));
    }
}

IndexEntry::IndexEntry(IndexEntry const& other) : IndexTableSegmentEntry(other), impl_(other.impl_) {}

IndexEntry& IndexEntry::operator=(IndexEntry const& other)
{
    impl_ = other.impl_;
    return *this;
}

IndexEntry::~IndexEntry() = default;

signed char IndexEntry::temporalOffset() const
{
    return impl_->temporalOffset_;
}

void IndexEntry::temporalOffset(signed char offset)
{
    impl_->temporalOffset_ = offset;
}

signed char IndexEntry::keyFrameOffset() const
{
    return impl_->keyFrameOffset_;
}

void IndexEntry::keyFrameOffset(signed char offset)
{
    impl_->keyFrameOffset_ = offset;
}

unsigned char IndexEntry::flags() const
{
    return impl_->flags_;
}

// Replaces the whole byte, the four named bits included.
void IndexEntry::flags(unsigned char flags)
{
    impl_->flags_ = flags;
}

unsigned long long IndexEntry::streamOffset() const
{
    return impl_->streamOffset_;
}

bool IndexEntry::randomAccess() const
{
    return (impl_->flags_ & RANDOM_ACCESS) != 0;
}

void IndexEntry::randomAccess(bool set)
{
    impl_->flag(RANDOM_ACCESS, set);
}

bool IndexEntry::sequenceHeader() const
{
    return (impl_->flags_ & SEQUENCE_HEADER) != 0;
}

void IndexEntry::sequenceHeader(bool set)
{
    impl_->flag(SEQUENCE_HEADER, set);
}

bool IndexEntry::forwardPrediction() const
{
    return (impl_->flags_ & FORWARD_PREDICTION) != 0;
}

void IndexEntry::forwardPrediction(bool set)
{
    impl_->flag(FORWARD_PREDICTION, set);
}

bool IndexEntry::backwardPrediction() const
{
    return (impl_->flags_ & BACKWARD_PREDICTION) != 0;
}

void IndexEntry::backwardPrediction(bool set)
{
    impl_->flag(BACKWARD_PREDICTION, set);
}

unsigned char IndexEntry::sliceOffsetCount() const
{
    return static_cast<unsigned char>(impl_->sliceOffsets_.size());
}

unsigned int IndexEntry::sliceOffset(unsigned char i) const
{
    if (i >= impl_->sliceOffsets_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data.");
    return impl_->sliceOffsets_[i];
}

// Inserts before position; a position equal to the count appends. An added offset makes
// serializedSize() grow by 4, so offsets belong in the entry before it is offered to an
// IndexEntryArray, which compares sizes.
void IndexEntry::addSliceOffset(unsigned char position, unsigned int value)
{
    std::vector<unsigned int>& offsets = impl_->sliceOffsets_;
    if (position > offsets.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    // The count is an 8-bit field of the segment (SliceCount).
    if (offsets.size() >= MAXIMUM_COUNT)
        KAVREL_THROW(Exceptions::InvalidElement, "An index entry holds at most 255 slice offsets");
    offsets.insert(offsets.begin() + position, value);
}

// The offsets behind i move down by one, so their indexes change.
void IndexEntry::removeSliceOffset(unsigned char i)
{
    std::vector<unsigned int>& offsets = impl_->sliceOffsets_;
    if (i >= offsets.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    offsets.erase(offsets.begin() + i);
}

unsigned char IndexEntry::posTableCount() const
{
    return static_cast<unsigned char>(impl_->posTable_.size());
}

Templates::Rational<int> IndexEntry::posTable(unsigned char i) const
{
    if (i >= impl_->posTable_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    return impl_->posTable_[i];
}

// Works as addSliceOffset() does, but a value adds 8 bytes to the serialized size, 4 each for
// numerator and denominator.
void IndexEntry::addPosTable(unsigned char position, Templates::Rational<int> const& value)
{
    std::vector<Templates::Rational<int> >& table = impl_->posTable_;
    if (position > table.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    // The count is an 8-bit field of the segment (PosTableCount).
    if (table.size() >= MAXIMUM_COUNT)
        KAVREL_THROW(Exceptions::InvalidElement, "An index entry holds at most 255 pos-table values");
    table.insert(table.begin() + position, value);
}

void IndexEntry::removePosTable(unsigned char i)
{
    std::vector<Templates::Rational<int> >& table = impl_->posTable_;
    if (i >= table.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    table.erase(table.begin() + i);
}

// Builds the entry in a local buffer in the layout the reading constructor expects and hands it to
// the sink in a single write.
void IndexEntry::serialize(DataIO::DataSink& sink) const
{
    Impl const& impl = *impl_;
    unsigned char bytes[MAXIMUM_SIZE];
    bytes[0] = static_cast<unsigned char>(impl.temporalOffset_);
    bytes[1] = static_cast<unsigned char>(impl.keyFrameOffset_);
    bytes[2] = impl.flags_;
    writeUInt32(static_cast<unsigned int>(impl.streamOffset_ >> 32), bytes + 3);
    writeUInt32(static_cast<unsigned int>(impl.streamOffset_), bytes + 7);
    unsigned char* p = bytes + FIXED_SIZE;
    for (std::size_t i = 0; i < impl.sliceOffsets_.size(); ++i, p += 4)
        writeUInt32(impl.sliceOffsets_[i], p);
    for (std::size_t i = 0; i < impl.posTable_.size(); ++i, p += 8)
    {
        // The cast keeps the bit pattern of a negative number: -1 goes out as FF FF FF FF, and the
        // reading constructor casts it back.
        writeUInt32(static_cast<unsigned int>(impl.posTable_[i].num), p);
        writeUInt32(static_cast<unsigned int>(impl.posTable_[i].den), p + 4);
    }
    // p stands one past the last byte filled, so the difference is the entry's length.
    sink.write(bytes, static_cast<unsigned long long>(p - bytes));
}

// At most 11 + 4 * 255 + 8 * 255 = 3071, which fits an unsigned short.
unsigned short IndexEntry::serializedSize() const
{
    return static_cast<unsigned short>(FIXED_SIZE + 4 * impl_->sliceOffsets_.size() + 8 * impl_->posTable_.size());
}

} // namespace IndexTables
} // namespace Kavrel
