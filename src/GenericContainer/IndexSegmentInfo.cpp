/*
 * Keeps the settings of an index segment together with a list of entry records, one for each
 * indexed element. The settings are fixed at construction, while the list starts empty and grows
 * through the indexEntryData overload that takes a record; makeIndexEntryDataVector fills it in
 * the order of the analyzer entries. Readers ask for the count and then fetch records by position.
 */
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>

#include <vector>

namespace Kavrel
{
namespace GenericContainer
{

class IndexSegmentInfo::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::Rational<int> const& indexRate, std::uint32_t klLength, std::uint32_t paddedSize,
         ContentWrapKind wrapKind, bool extendedTable)
        : indexRate(indexRate), klLength(klLength), paddedSize(paddedSize), wrapKind(wrapKind),
          extendedTable(extendedTable)
    {
    }

    Templates::Rational<int> indexRate;
    std::uint32_t klLength;
    std::uint32_t paddedSize;
    ContentWrapKind wrapKind;
    bool extendedTable;
    std::vector<IndexEntryData> elements;
};

IndexSegmentInfo::IndexSegmentInfo(Templates::Rational<int> indexRate, std::uint32_t klLength,
                                   std::uint32_t paddedSize, ContentWrapKind wrapKind, bool extendedTable)
    : impl_(new Impl(indexRate, klLength, paddedSize, wrapKind, extendedTable))
{
}

IndexSegmentInfo::IndexSegmentInfo(IndexSegmentInfo const& other) = default;

IndexSegmentInfo& IndexSegmentInfo::operator=(IndexSegmentInfo const& other) = default;

IndexSegmentInfo::~IndexSegmentInfo() {}

Templates::Rational<int> IndexSegmentInfo::indexRate() const
{
    return impl_->indexRate;
}

std::uint32_t IndexSegmentInfo::klLength() const
{
    return impl_->klLength;
}

std::uint32_t IndexSegmentInfo::paddedSize() const
{
    return impl_->paddedSize;
}

IndexSegmentInfo::ContentWrapKind IndexSegmentInfo::wrapKind() const
{
    return impl_->wrapKind;
}

bool IndexSegmentInfo::extendedTable() const
{
    return impl_->extendedTable;
}

// Appends without looking for duplicates. makeIndexEntryDataVector compares the total count with
// its own list, so it needs an object that has no entries yet.
void IndexSegmentInfo::indexEntryData(IndexEntryData const& data)
{
    impl_->elements.push_back(data);
}

std::uint32_t IndexSegmentInfo::indexEntryDataCount() const
{
    return static_cast<std::uint32_t>(impl_->elements.size());
}

// An index at or past the count gives null. The pointer leads into the vector, so a later append
// may move the records and leave it dangling.
IndexSegmentInfo::IndexEntryData const* IndexSegmentInfo::indexEntryData(std::uint32_t i) const
{
    return i < impl_->elements.size() ? &impl_->elements[i] : nullptr;
}

} // namespace GenericContainer
} // namespace Kavrel
