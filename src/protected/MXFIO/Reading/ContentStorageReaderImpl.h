#ifndef KAVREL_PROTECTED_MXFIO_READING_CONTENTSTORAGEREADERIMPL_H
#define KAVREL_PROTECTED_MXFIO_READING_CONTENTSTORAGEREADERIMPL_H

// The state of a content-storage reader, shared by the file that reads the
// container and the one that keeps its duration up to date.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <Tovrin/Framework/Logger.h>

#include <map>
#include <memory>
#include <sstream>

namespace Kavrel
{
namespace MXFIO
{

class Partition;
class Reader2;
class StreamingDurationCalculator;

/// What the header metadata tells about a container.
struct MetadataInfo
{
    /// In container edit units; -1/1 = unknown.
    Templates::Rational<long long> duration{-1, 1};
    /// 0/1 = unknown.
    Templates::Rational<int> editRate{0, 1};
    /// The edit rate of the last track taken into account; 0/1 when none.
    Templates::Rational<int> trackEditRate{0, 1};
    std::map<unsigned int, unsigned int> trackNumber2TrackID;
    /// In container edit units.
    Templates::Rational<long long> origin{0, 1};
};

/// The longest track of the set's package in container edit units, its
/// edit rates, track numbers and origin. Exceptions::OperationNotAllowed
/// for a set outside partition metadata.
MetadataInfo getInfoFromMetadata(Metadata::Structural::EssenceContainerData& essenceContainerData,
                                 Templates::Rational<int> const& indexEditRate);

/// The packet nextKLV handed out last, for the message that tells where a
/// file cut short ends.
struct ElementRead
{
    unsigned long long keyOffset = 0;
    unsigned long long valueOffset = 0;
    unsigned long long length = 0;
    /// Copied as bytes: a key of its own per packet would allocate.
    unsigned char key[16] = {};
};

class ContentStorageReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Reader& reader, Metadata::Structural::EssenceContainerData& essenceContainerData, bool walkPartitionsForSize,
         Templates::SharedPtr<ContentStorageProfile> profile);

    /// Back to the body start of the container's first partition; false
    /// (and no current partition) without one.
    bool rewindEssenceContainer() const;
    /// The seeker's elements and the wrapping, from the first body KLV.
    void fillTrackNumbers();
    /// Positions the container at a stream offset of edit unit editUnit.
    bool gotoOffset(unsigned long long offset, long long editUnit);

    // Kept up to date by the duration file.
    void updateDuration();
    void recalculateAverageEditUnit();
    /// In streaming mode over a Reader2: the duration estimated anew (the
    /// calculator is made on the first call), logged; else nothing.
    /// Exceptions::NotFound "bodySIDPartition != 0: ..." when the container
    /// has no partition at body offset 0.
    void updateStreamingDuration();
    /// The duration of a growing file in whole edit units, from its size,
    /// footer, index or average edit unit. Exceptions::Assertion
    /// "durationCalculator_ != 0" without a calculator.
    long long estimateDuration();
    /// The duration the footer's metadata gives, which then replaces all of
    /// metadataInfo_; fallback where the footer does not tell.
    Templates::Rational<long long> readDurationFromFooter(Partition& footer,
                                                          Templates::Rational<long long> const& fallback);

    /// One line at level (0: none) of the reader's logger.
    void log(int level, std::ostringstream const& text) const;

    mutable unsigned int elementIndex_ = 0;
    MetadataInfo metadataInfo_;
    Reader& reader_;
    Reader2* reader2_;
    Metadata::Structural::EssenceContainerData& essenceContainerData_;
    unsigned int bodySID_ = 0;
    unsigned int indexSID_ = 0;
    long long containerSize_ = -1;
    mutable Partition* currentPartition_ = nullptr;
    mutable unsigned long long editUnit_ = 0;
    mutable unsigned long long readPosition_ = 0;
    mutable ElementRead lastRead_;
    KLV::Key openingKey_;
    bool clipWrapped_ = false;
    bool walkPartitionsForSize_;
    bool unrecognisedKind_ = false;
    /// The body's elements carry track numbers in generic-container keys,
    /// so that a track number finds its element; checked only for a
    /// descriptor of a class the dictionary lacks, whose tracks are found by
    /// their track numbers alone.
    bool bodyElementsLocatable_ = true;
    std::unique_ptr<Seeker> seeker_;
    bool streaming_ = false;
    SystemItemKLVPacketListener* systemItemListener_ = nullptr;
    Templates::SharedPtr<ContentStorageProfile> profile_;
    // Its own, named after the reader: one registered with the framework
    // for every reader's address would be kept for ever.
    std::shared_ptr<Tovrin::Framework::GenericLogger::Logger> logger_;
    /// Only in streaming mode over a Reader2 (shared: the type is the
    /// duration file's own).
    std::shared_ptr<StreamingDurationCalculator> durationCalculator_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
