/*
 * Holds index entries that all have one serialized size, fixed by the slice-offset and pos-table
 * counts given at construction. Impl inherits storage and byte conversion from the common array
 * template, and the outer methods test sizes and positions before they pass a call on. A caller
 * therefore has to settle both counts before it creates the array.
 */
#include <Kavrel/IndexTables/IndexEntryArray.h>
#include <Kavrel/IndexTables/IndexTableSegmentCommonArray.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace IndexTables
{

class IndexEntryArray::Impl : public IndexTableSegmentCommonArray<IndexEntry>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Works out the element size from the two counts, so an empty array already knows which
    // entries it can take.
    Impl(unsigned char nsl, unsigned char npe)
        : IndexTableSegmentCommonArray<IndexEntry>(
              static_cast<unsigned int>(CommonArrayDetail::EntryTraits<IndexEntry>::elementSize(nsl, npe)), nsl, npe)
    {
    }
    // The counts come from the caller because the entries do not carry them; they must be those
    // the entries were written with.
    Impl(KLV::Value& value, unsigned char nsl, unsigned char npe)
        : IndexTableSegmentCommonArray<IndexEntry>(value, nsl, npe)
    {
    }
};

IndexEntryArray::IndexEntryArray(unsigned char nsl, unsigned char npe) : impl_(new Impl(nsl, npe)) {}

IndexEntryArray::IndexEntryArray(KLV::Value& value, unsigned char nsl, unsigned char npe)
    : impl_(new Impl(value, nsl, npe))
{
}

IndexEntryArray::IndexEntryArray(IndexEntryArray const& other) : impl_(other.impl_) {}

IndexEntryArray& IndexEntryArray::operator=(IndexEntryArray const& other)
{
    impl_ = other.impl_;
    return *this;
}

IndexEntryArray::~IndexEntryArray() = default;

unsigned long long IndexEntryArray::serializedSize() const
{
    return impl_->serializedSize();
}

void IndexEntryArray::serialize(DataIO::DataSink& sink) const
{
    impl_->serialize(sink);
}

unsigned int IndexEntryArray::size() const
{
    return impl_->size();
}

unsigned int IndexEntryArray::elementSize() const
{
    return impl_->elementSize();
}

// The caller gets the stored entry itself. Adding or removing its slice offsets or pos-table
// values would change its size, and no check runs here for that.
IndexEntry& IndexEntryArray::at(unsigned int index)
{
    if (index >= impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access an element beyond the end of the data");
    return impl_->at(index);
}

IndexEntry const& IndexEntryArray::at(unsigned int index) const
{
    if (index >= impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "IndexEntryArray::at() IndexOutOfBonds");
    return impl_->at(index);
}

void IndexEntryArray::insertAt(unsigned int position, IndexEntry const& entry)
{
    // Compares byte lengths: an array made for 1 slice offset and no pos-table values takes
    // entries of 11 + 4 = 15 bytes.
    if (entry.serializedSize() != impl_->elementSize())
        KAVREL_THROW(Exceptions::InvalidElement, "TRying to insert an invalid element");
    // position may equal size(), which puts the entry at the end.
    if (position > impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to insert an element beyond the end of the data");
    impl_->insertAt(position, entry);
}

void IndexEntryArray::append(IndexEntry const& entry)
{
    if (entry.serializedSize() != impl_->elementSize())
        KAVREL_THROW(Exceptions::InvalidElement, "Trying to append an invalid element");
    impl_->append(entry);
}

void IndexEntryArray::remove(unsigned int position)
{
    // Here position has to be below size(), so removing from an empty array throws.
    if (position >= impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to remove an element beyond the end of the data");
    impl_->remove(position);
}

} // namespace IndexTables
} // namespace Kavrel
