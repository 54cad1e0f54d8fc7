/*
 * Holds a sequence of delta entries and guards the access to it. The storage, the reading and the
 * writing are inherited by Impl from a common array template; the outer class checks positions and
 * entry sizes first and then passes the call on. Every index or size error is therefore raised
 * here, before the template is reached.
 */
#include <Kavrel/IndexTables/DeltaEntryArray.h>
#include <Kavrel/IndexTables/IndexTableSegmentCommonArray.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace IndexTables
{

class DeltaEntryArray::Impl : public IndexTableSegmentCommonArray<DeltaEntry>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Gives the element size directly, as a new array has no bytes to take it from. The two zeros
    // are the slice-offset and pos-table counts.
    Impl() : IndexTableSegmentCommonArray<DeltaEntry>(DeltaEntry::SERIALIZED_SIZE, 0, 0) {}
    // Slice offsets and pos-table values do not concern delta entries.
    explicit Impl(KLV::Value& value) : IndexTableSegmentCommonArray<DeltaEntry>(value, 0, 0) {}
};

DeltaEntryArray::DeltaEntryArray() : impl_(new Impl) {}
DeltaEntryArray::DeltaEntryArray(KLV::Value& value) : impl_(new Impl(value)) {}
DeltaEntryArray::DeltaEntryArray(DeltaEntryArray const& other) : impl_(other.impl_) {}

DeltaEntryArray& DeltaEntryArray::operator=(DeltaEntryArray const& other)
{
    impl_ = other.impl_;
    return *this;
}

DeltaEntryArray::~DeltaEntryArray() = default;

unsigned long long DeltaEntryArray::serializedSize() const
{
    return impl_->serializedSize();
}

void DeltaEntryArray::serialize(DataIO::DataSink& sink) const
{
    impl_->serialize(sink);
}

unsigned int DeltaEntryArray::size() const
{
    return impl_->size();
}

unsigned int DeltaEntryArray::elementSize() const
{
    return impl_->elementSize();
}

// The reference points into the array, so the caller changes the stored entry itself.
DeltaEntry& DeltaEntryArray::at(unsigned int index)
{
    if (index >= impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    return impl_->at(index);
}

DeltaEntry const& DeltaEntryArray::at(unsigned int index) const
{
    if (index >= impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    return impl_->at(index);
}

// Checks the entry's size before the position, so an entry that fails both tests is reported as
// InvalidElement.
void DeltaEntryArray::insertAt(unsigned int position, DeltaEntry const& entry)
{
    if (entry.serializedSize() != impl_->elementSize())
        KAVREL_THROW(Exceptions::InvalidElement, "Trying to append an invalid entry.");
    // A position equal to size() is allowed and adds the entry at the end; with 3 entries, 0 to 3
    // are valid and 4 throws.
    if (position > impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    impl_->insertAt(position, entry);
}

void DeltaEntryArray::append(DeltaEntry const& entry)
{
    // Elements share one size, so an entry of another size must not get in.
    if (entry.serializedSize() != impl_->elementSize())
        KAVREL_THROW(Exceptions::InvalidElement, "Trying to append an invalid entry.");
    impl_->append(entry);
}

void DeltaEntryArray::remove(unsigned int position)
{
    // Unlike insertAt(), position must name an existing entry, so an empty array refuses every
    // position.
    if (position >= impl_->size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access a element beyond the end of data");
    impl_->remove(position);
}

} // namespace IndexTables
} // namespace Kavrel
