#ifndef KAVREL_GENERICCONTAINER_INDEXSEGMENTINFO_H
#define KAVREL_GENERICCONTAINER_INDEXSEGMENTINFO_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>

#include <cstdint>
#include <list>

namespace Kavrel
{
namespace GenericContainer
{

struct AnalyzerEntry;

/// What one content package of a container looks like to an index
/// generator: the index edit rate, the bytes of one key and length, the
/// fixed size of a whole package if it has one, the wrapping, and for every
/// element, in content package order, the facts its delta entries are built
/// from. A plain value: copies hold their own element array.
class KAVREL_API IndexSegmentInfo
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// How the container's essence is wrapped; also what the essence-container
    /// label table reports.
    enum ContentWrapKind
    {
        CONTENT_WRAP_KIND_FRAME = 0, ///< one KLV per element per content package
        CONTENT_WRAP_KIND_CLIP = 1,  ///< one KLV per element for the whole clip
        CONTENT_WRAP_KIND_OTHER = 2  ///< custom, mixed or undefined wrapping
    };

    /// The facts about one element.
    struct IndexEntryData
    {
        /// The bytes the element occupies in every content package, key,
        /// length and fill included; 0 when it has no fixed size.
        std::uint32_t entryByteCount;
        /// The analyzer's boundedEditUnitSize().
        std::uint32_t boundedEditUnitSize;
        /// The fixed size of the element's item; 0 when none.
        std::uint32_t itemSize;
        /// The analyzer's containsTemporalDependencies().
        bool temporalDependencies;
        /// The element's edit units do not coincide with the container's.
        bool timeWindow;
        /// A fill item follows the element.
        bool padAfter;
        /// The element is the last of an item of fixed size, padded after it.
        bool lastOfItem;
        /// The analyzer's isCBE().
        bool cbe;
    };

    /// A value without element data.
    IndexSegmentInfo(Templates::Rational<int> indexRate, std::uint32_t klLength, std::uint32_t paddedSize,
                     ContentWrapKind wrapKind, bool extendedTable);
    IndexSegmentInfo(IndexSegmentInfo const& other);
    IndexSegmentInfo& operator=(IndexSegmentInfo const& other);
    ~IndexSegmentInfo();

    /// The IndexEditRate of the segments.
    Templates::Rational<int> indexRate() const;
    /// The bytes of one key and length, to place a fill item after a CBE
    /// element.
    std::uint32_t klLength() const;
    /// The fixed size of a whole content package; 0 when none.
    std::uint32_t paddedSize() const;
    ContentWrapKind wrapKind() const;
    /// Some element gathers its edit units by time window.
    bool extendedTable() const;

    /// Appends a copy of data as the next element.
    void indexEntryData(IndexEntryData const& data);
    std::uint32_t indexEntryDataCount() const;
    /// The i-th element's data (from 0), or null when i is not below the
    /// count. The pointer stays valid until the next append.
    IndexEntryData const* indexEntryData(std::uint32_t i) const;

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

/// Appends to info one element per entry, in list order, with the entry's sizes
/// and flags and what its analyzer answers now (boundedEditUnitSize,
/// containsTemporalDependencies, isCBE). Meant for an info without elements:
/// Exceptions::Assertion when the count differs from the number of entries
/// afterwards (the elements stay appended); an entry without analyzer throws
/// Exceptions::Assertion (the elements before it stay appended).
KAVREL_API void makeIndexEntryDataVector(std::list<AnalyzerEntry> const& entries, IndexSegmentInfo& info);

} // namespace GenericContainer
} // namespace Kavrel

#endif
