/*
 * Holds the state that container wrapping works on: the analyzer entries with their keys, the
 * timecode settings, and the sizes of the container items. The constructors set neutral starting
 * values, and paddedCBESize derives one constant edit unit size from the item sizes, or 0 when
 * there is none.
 */
#include <Kavrel/GenericContainer/ContainerData.h>

namespace Kavrel
{
namespace GenericContainer
{

AnalyzerEntry::AnalyzerEntry(Templates::SharedPtr<EssenceAnalyzer> const& analyzer, KLV::Key const& key)
    : analyzer(analyzer), key(key), position(0, 1), entryByteCount(0), temporalOffset(0, 1), timeWindow(false),
      padAfter(false), systemItem(false), lastOfItem(false), itemSize(0)
{
}

// A timecode track is generated unless switched off, while the start time counts as unset until
// defaultStartSet is raised.
TimecodeInfo::TimecodeInfo()
    : defaultStartSet(false), hours(0), minutes(0), seconds(0), frames(0), forceDefaultStart(false),
      suppressDiscontinuities(false), generateTimecodeTrack(true), timecodeTrackNumber(0), timecodeTrackID(0)
{
}

ContainerData::ContainerData(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata,
                             Templates::Rational<int> const& rate, std::uint32_t kagSize,
                             Types::UniversalLabel const& essenceContainerLabel,
                             Metadata::Structural::SourcePackage* sourcePackage)
    : metadata_(metadata), sourcePackage_(sourcePackage), rate_(rate), kagSize_(kagSize), referenceAnalyzer_(nullptr),
      timeWindowInUse_(false), essenceContainerLabel_(essenceContainerLabel), indexFillPackets_(false),
      multiplexAllEssence_(false), editUnitSize_(0), systemItemSize_(0), compoundItemSize_(0), pictureItemSize_(0),
      soundItemSize_(0), dataItemSize_(0), editUnitsPerPackage_(1), lengthOfLength_(4)
{
}

// Copies member by member, so a copy refers to the same source package and reference analyzer as
// the original.
ContainerData::ContainerData(ContainerData const& other) = default;

ContainerData& ContainerData::operator=(ContainerData const& other) = default;

ContainerData::~ContainerData() {}

std::uint32_t ContainerData::paddedCBESize() const
{
    // A known edit unit size takes precedence over the item sizes.
    if (editUnitSize_ > 0)
        return static_cast<std::uint32_t>(editUnitSize_);
    std::int32_t const sizes[] = {systemItemSize_, compoundItemSize_, pictureItemSize_, soundItemSize_,
                                  dataItemSize_};
    std::uint32_t sum = 0;
    for (std::int32_t size : sizes)
    {
        // A negative item size marks an item without a constant size, which rules out a constant
        // total: 512 and 1024 with the rest 0 give 1536, but one -1 among them gives 0.
        if (size < 0)
            return 0;
        sum += static_cast<std::uint32_t>(size);
    }
    return sum;
}

} // namespace GenericContainer
} // namespace Kavrel
