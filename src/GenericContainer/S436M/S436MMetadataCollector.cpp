/*
 * Builds the structural metadata of one SMPTE 436M track and completes it once the number of edit
 * units is known. The analyzer drives it in a fixed order: createDescriptors() adds the track,
 * source clip and file descriptor to the package, incrementPositionCounter() runs after each edit
 * unit delivered, and finish() writes the final count as the duration. Control also runs back into
 * the analyzer, which chooses the concrete descriptor type and may customise it. The position
 * counter links the phases, since it gives both the track's origin and its final length.
 */
#include <Kavrel/GenericContainer/S436M/S436MBaseAnalyzer.h>
#include <Kavrel/GenericContainer/S436M/S436MMetadataCollector.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Utils/Time.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace GenericContainer
{
namespace S436M
{

namespace St = Metadata::Structural;

// Holds plain pointers to the metadata, package, track, descriptor and analyzer and deletes none
// of them, so they must outlive the last call made here. The label and the two durations are
// copies: a later setDuration() on the analyzer does not reach them.
class S436MMetadataCollector::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Metadata::PartitionMetadata& metadata, St::SourcePackage* sourcePackage, std::uint32_t trackNumber,
         std::uint32_t trackID, Types::UniversalLabel const& label, S436MBaseAnalyzer& analyzer,
         Templates::Rational<int> const& preChargeDuration, Templates::Rational<int> const& duration)
        : label_(label), metadata_(&metadata), sourcePackage_(sourcePackage), trackNumber_(trackNumber),
          trackID_(trackID), descriptor_(nullptr), track_(nullptr), positionCounter_(0), editRate_(1, 1),
          finished_(false), analyzer_(&analyzer), preChargeDuration_(preChargeDuration), duration_(duration)
    {
    }

    /// The new descriptor becomes the package's, or the last of its
    /// multiple descriptor's.
    void place(St::FileDescriptor& descriptor)
    {
        St::GenericDescriptor* const existing = sourcePackage_->descriptor();
        if (existing == nullptr)
        {
            sourcePackage_->descriptor(&descriptor);
            return;
        }
        // A package that already has a descriptor can take another only if the existing one is a
        // multiple descriptor; any other type fails the assertion. Using the current count as the
        // index appends, so earlier sub-descriptors keep their positions.
        St::MultipleDescriptor* const multipleDescriptor = dynamic_cast<St::MultipleDescriptor*>(existing);
        KAVREL_ASSERT(multipleDescriptor != nullptr, "multipleDescriptor != 0");
        multipleDescriptor->addSubDescriptor(multipleDescriptor->subDescriptorsCount(), &descriptor);
    }

    Types::UniversalLabel label_;
    Metadata::PartitionMetadata* metadata_;
    St::SourcePackage* sourcePackage_;
    std::uint32_t trackNumber_;
    std::uint32_t trackID_;
    St::FileDescriptor* descriptor_;
    St::TimelineTrack* track_;
    // Edit units counted so far, starting at 0; createDescriptors() also uses it as the track
    // origin and clip start, so counting must not begin before that call.
    long long positionCounter_;
    Templates::Rational<int> editRate_;
    bool finished_;
    S436MBaseAnalyzer* analyzer_;
    Templates::Rational<int> preChargeDuration_;
    Templates::Rational<int> duration_;
};

S436MMetadataCollector::S436MMetadataCollector(Metadata::PartitionMetadata& metadata,
                                               St::SourcePackage* sourcePackage, St::FileDescriptor*,
                                               std::uint32_t trackNumber, std::uint32_t trackID,
                                               Types::UniversalLabel const& label, S436MBaseAnalyzer& analyzer,
                                               Templates::Rational<int> const& preChargeDuration,
                                               Templates::Rational<int> const& duration)
    : impl_(new Impl(metadata, sourcePackage, trackNumber, trackID, label, analyzer, preChargeDuration, duration))
{
}

S436MMetadataCollector::~S436MMetadataCollector() = default;

void S436MMetadataCollector::createDescriptors(Templates::Rational<int> const& editRate)
{
    Impl& d = *impl_;
    // The track doubles as the "already created" mark: a repeated call changes nothing, even when
    // it brings a different edit rate.
    if (d.track_ != nullptr)
        return;
    KAVREL_ASSERT(d.sourcePackage_ != nullptr, "sourcePackage_ != 0");
    d.editRate_ = editRate;
    // Only a provisional length, taken from the duration given at construction; finish() replaces
    // it in the sequence and the clip with the counted one.
    long long const duration = Utils::Time::convertSecondsToEditUnit(d.duration_, editRate);
    Types::UniversalLabel const data(St::DataDefinitionULs::data());
    d.track_ = St::createTimelineTrack(*d.metadata_, *d.sourcePackage_, data, d.trackID_, d.trackNumber_,
                                       Types::Position(d.positionCounter_), editRate, duration);
    St::addSourceClip(*d.metadata_, d.track_->sequence(), data,
                      static_cast<unsigned long long>(d.positionCounter_), duration);

    St::FileDescriptor* const descriptor = d.analyzer_->createMetadataSet(*d.metadata_);
    KAVREL_ASSERT(descriptor != nullptr, "descriptor != 0");
    Types::Rational const sampleRate(editRate);
    descriptor->sampleRate(&sampleRate);
    descriptor->essenceContainer(&d.label_);
    descriptor->linkedTrack(d.track_);
    d.descriptor_ = descriptor;
    d.place(*descriptor);
    // Runs last so that an override sees a descriptor already filled in and attached to the
    // package. finish() calls it again, so overrides must tolerate being applied twice to the same
    // descriptor.
    d.analyzer_->customizeDescriptor(*descriptor);
}

void S436MMetadataCollector::incrementPositionCounter()
{
    KAVREL_ASSERT(impl_->sourcePackage_ != nullptr, "sourcePackage_ != 0");
    ++impl_->positionCounter_;
}

void S436MMetadataCollector::finish()
{
    Impl& d = *impl_;
    // Without a track there is nothing to complete, so finishing before createDescriptors() does
    // nothing and leaves finished_ false. After a completed run, further calls return here and
    // later increments no longer reach the metadata.
    if (d.finished_ || d.sourcePackage_ == nullptr || d.track_ == nullptr)
        return;
    d.finished_ = true;
    // One count is one edit unit: after 250 successful nextEditUnit() calls the sequence, clip and
    // descriptor all get length 250, whatever the edit rate.
    Types::Length const duration(d.positionCounter_);
    St::Sequence* const sequence = d.track_->sequence();
    St::SourceClip* sourceClip = nullptr;
    if (sequence != nullptr && sequence->structuralComponentsCount() > 0)
        sourceClip =
            dynamic_cast<St::SourceClip*>(sequence->structuralComponent(sequence->structuralComponentsCount() - 1));
    // A null sequence, an empty one and a last component that is no source clip all leave
    // sourceClip null, so this check also covers the sequence dereferenced next.
    KAVREL_ASSERT(sourceClip != nullptr, "sourceClip != 0");
    sequence->duration(&duration);
    sourceClip->duration(&duration);
    if (d.descriptor_ != nullptr)
    {
        d.descriptor_->containerDuration(&duration);
        d.analyzer_->customizeDescriptor(*d.descriptor_);
    }
}

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel
