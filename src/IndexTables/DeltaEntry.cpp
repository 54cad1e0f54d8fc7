/*
 * Keeps one delta entry (a pos-table index, a slice number and a 32-bit element delta) and
 * converts it to and from six bytes. The reading constructor and serialize() are mirror images:
 * byte 0 is the index, byte 1 the slice, and bytes 2 to 5 the delta with its most significant byte
 * first. A change to one needs the same change in the other.
 */
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
#include <Kavrel/KLV/Value.h>

namespace Kavrel
{
namespace IndexTables
{

class DeltaEntry::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(signed char posTableIndex, unsigned char slice, unsigned int elementDelta)
        : posTableIndex_(posTableIndex), slice_(slice), elementDelta_(elementDelta)
    {
    }

    signed char posTableIndex_;
    unsigned char slice_;
    unsigned int elementDelta_;
};

DeltaEntry::DeltaEntry(signed char posTableIndex, unsigned char slice, unsigned int elementDelta)
    : impl_(new Impl(posTableIndex, slice, elementDelta))
{
}

// Starts from a zero entry and fills it from the value. When the value holds too few bytes, the
// InvalidLength from readValue() leaves the constructor and no entry comes into being.
DeltaEntry::DeltaEntry(KLV::Value& value) : impl_(new Impl(0, 0, 0))
{
    unsigned char bytes[SERIALIZED_SIZE];
    value.readValue(bytes, sizeof bytes);
    impl_->posTableIndex_ = static_cast<signed char>(bytes[0]);
    impl_->slice_ = bytes[1];
    // Each byte is widened to unsigned before it is shifted, because a promoted int would overflow
    // for a first byte of 0x80 or more. The bytes 00 00 01 2C give 300.
    impl_->elementDelta_ = (static_cast<unsigned int>(bytes[2]) << 24) | (static_cast<unsigned int>(bytes[3]) << 16) |
                           (static_cast<unsigned int>(bytes[4]) << 8) | static_cast<unsigned int>(bytes[5]);
}

DeltaEntry::DeltaEntry(DeltaEntry const& other) : IndexTableSegmentEntry(other), impl_(other.impl_) {}

// Copies the three fields into the Impl this entry already has instead of replacing the pointer.
DeltaEntry& DeltaEntry::operator=(DeltaEntry const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

DeltaEntry::~DeltaEntry() = default;

signed char DeltaEntry::posTableIndex() const
{
    return impl_->posTableIndex_;
}

unsigned char DeltaEntry::slice() const
{
    return impl_->slice_;
}

unsigned int DeltaEntry::elementDelta() const
{
    return impl_->elementDelta_;
}

void DeltaEntry::serialize(DataIO::DataSink& sink) const
{
    unsigned int const delta = impl_->elementDelta_;
    // The casts keep the low 8 bits of each shifted value; a negative index keeps its bit pattern,
    // so -1 is written as FF.
    unsigned char const bytes[SERIALIZED_SIZE] = {static_cast<unsigned char>(impl_->posTableIndex_),
                                                  impl_->slice_,
                                                  static_cast<unsigned char>(delta >> 24),
                                                  static_cast<unsigned char>(delta >> 16),
                                                  static_cast<unsigned char>(delta >> 8),
                                                  static_cast<unsigned char>(delta)};
    sink.write(bytes, sizeof bytes);
}

unsigned short DeltaEntry::serializedSize() const
{
    return SERIALIZED_SIZE;
}

} // namespace IndexTables
} // namespace Kavrel
