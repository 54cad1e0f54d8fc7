#ifndef KAVREL_GENERICCONTAINER_CONTAINERDATA_H
#define KAVREL_GENERICCONTAINER_CONTAINERDATA_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstdint>
#include <list>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class SourcePackage;
}
} // namespace Metadata

namespace GenericContainer
{

/// One element of an essence container as the wrapping engine sees it. The
/// analyzer is shared with the client; the key is the element key after the
/// analyzer's proposeKey.
struct KAVREL_API AnalyzerEntry
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// An entry for analyzer under key, every other field 0 or false.
    AnalyzerEntry(Templates::SharedPtr<EssenceAnalyzer> const& analyzer, KLV::Key const& key);

    Templates::SharedPtr<EssenceAnalyzer> analyzer;
    KLV::Key key;
    /// The essence time in seconds taken from this analyzer so far.
    Templates::Rational<long long> position;
    /// The bytes the element occupies in every content package, key, length
    /// and fill included; 0 when it has no fixed size.
    std::uint32_t entryByteCount;
    /// The element's start in seconds against the start of the container
    /// (positive: it starts later).
    Templates::Rational<long long> temporalOffset;
    /// The element's edit units do not coincide with the container's (several
    /// per content package, or an offset that is no whole edit unit).
    bool timeWindow;
    /// A fill item follows the element.
    bool padAfter;
    /// The entry is the system item; its edit units are complete KLVs.
    bool systemItem;
    /// The element is the last of an item of fixed size (or, with a fixed
    /// edit unit size, the last of the content package): the item or the
    /// package is padded after it.
    bool lastOfItem;
    /// The fixed size of the element's item; 0 when none.
    std::uint32_t itemSize;
};

/// The time code options a container hands its time code track handler.
struct KAVREL_API TimecodeInfo
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// No default start, no forcing, no suppression, a time code track with
    /// track number and ID 0.
    TimecodeInfo();

    bool defaultStartSet;
    std::uint8_t hours;
    std::uint8_t minutes;
    std::uint8_t seconds;
    std::uint8_t frames;
    /// The default start replaces the essence's time code (discontinuities
    /// are then suppressed).
    bool forceDefaultStart;
    /// One time code component for the whole container.
    bool suppressDiscontinuities;
    bool generateTimecodeTrack;
    std::uint32_t timecodeTrackNumber;
    std::uint32_t timecodeTrackID;
};

/// Everything about one essence container that its multiplexer or clip
/// wrapper collects while the client configures it, copied by value into
/// the wrapping engine at commit.
///
/// The bundle shares the header metadata and the system analyzer, and the
/// analyzers of its entries, with whoever else holds them; it borrows the
/// file package and the reference analyzer, which live in that metadata and
/// among those analyzers. Copies share the same way; keys and labels are
/// copied.
struct KAVREL_API ContainerData
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// metadata may be empty and sourcePackage null: the container then
    /// writes no header metadata. Every other field takes its default (the
    /// item and edit unit sizes 0, one edit unit per package, a 4-byte BER
    /// length).
    ContainerData(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata,
                  Templates::Rational<int> const& rate, std::uint32_t kagSize,
                  Types::UniversalLabel const& essenceContainerLabel,
                  Metadata::Structural::SourcePackage* sourcePackage);
    ContainerData(ContainerData const& other);
    ContainerData& operator=(ContainerData const& other);
    ~ContainerData();

    /// The fixed byte size of a whole content package: the edit unit size
    /// when above 0, else the sum of the five item sizes when none is
    /// negative, else 0 (no fixed size).
    std::uint32_t paddedCBESize() const;

    Templates::SharedPtr<Metadata::PartitionMetadata> metadata_;
    /// Not owned; null until a commit creates the file package.
    Metadata::Structural::SourcePackage* sourcePackage_;
    /// The edit rate of the content packages.
    Templates::Rational<int> rate_;
    /// The KLV alignment grid.
    std::uint32_t kagSize_;
    /// The analyzer whose time code drives the time code track: the system
    /// analyzer if there is one, else the first one added. Not owned.
    EssenceAnalyzer* referenceAnalyzer_;
    Templates::SharedPtr<EssenceAnalyzer> systemAnalyzer_;
    /// One entry per element, in content package order.
    std::list<AnalyzerEntry> entries_;
    /// Some entry gathers its edit units by time window.
    bool timeWindowInUse_;
    Types::UniversalLabel essenceContainerLabel_;
    /// Carried along; nothing in the generic container reads it.
    bool indexFillPackets_;
    /// The container ends only when every element has ended; elements that
    /// ran dry are filled.
    bool multiplexAllEssence_;
    /// The fixed size of a whole content package; above 0 means it applies.
    std::int32_t editUnitSize_;
    /// The fixed size of each item; -1 means none.
    std::int32_t systemItemSize_;
    std::int32_t compoundItemSize_;
    std::int32_t pictureItemSize_;
    std::int32_t soundItemSize_;
    std::int32_t dataItemSize_;
    /// The content package length in edit units of the rate.
    std::uint32_t editUnitsPerPackage_;
    /// The byte count of the BER length of every frame-wrapped element.
    std::uint8_t lengthOfLength_;
    TimecodeInfo timecodeInfo_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
