/*
 * Builds the structural metadata of an essence track: it creates the timeline track with its
 * source clip, hangs the descriptor into the file package and, at the end, fills in durations. A
 * derived or calling class sets the edit rate and position first, creates tracks, stores those to
 * be completed in one of three slots, moves the unit position along and calls finish once the last
 * unit is known. Durations come in as seconds and are converted to edit units of the track, with
 * -1 standing for unknown throughout.
 */
#include <Kavrel/GenericContainer/MetadataBuilder.h>

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/Time.h>

#include "Exceptions/Raise.h"
#include "Metadata/Structural/DataDefinitionMatch.h"

namespace Kavrel
{
namespace GenericContainer
{

namespace St = Metadata::Structural;

namespace
{

// Turns a missing preface into null, so that the constructor reports it through its own assertion
// instead of passing NotFound on.
St::Preface* prefaceOf(Metadata::PartitionMetadata const& metadata)
{
    try
    {
        return St::findPreface(metadata);
    }
    catch (Exceptions::NotFound const&)
    {
        return nullptr;
    }
}

} // namespace

class MetadataBuilder::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Metadata::PartitionMetadata& metadata, St::SourcePackage* filePackage,
         St::MultipleDescriptor* multipleDescriptor, unsigned int trackNumber, unsigned int trackID,
         Templates::Rational<int> const& precharge, Templates::Rational<int> const& duration)
        : metadata_(metadata), filePackage_(filePackage), multipleDescriptor_(multipleDescriptor),
          trackNumber_(trackNumber), baseTrackID_(trackID), preface_(prefaceOf(metadata)),
          tracks_{nullptr, nullptr, nullptr}, unitPosition_(0), trackEditRate_(1), finished_(false),
          tracksCreated_(0), precharge_(precharge), duration_(duration)
    {
        KAVREL_ASSERT(preface_ != nullptr, "preface_ != 0");
    }

    Metadata::PartitionMetadata& metadata_;
    St::SourcePackage* filePackage_;
    St::MultipleDescriptor* multipleDescriptor_;
    unsigned int trackNumber_;
    unsigned int baseTrackID_;
    St::Preface* preface_;
    // Slots are null until the track setter fills them, and finish passes over empty ones.
    // createEssenceTrack does not store its result here; the caller has to.
    St::TimelineTrack* tracks_[3];
    // Zero-based position of the last unit by the time finish runs, which adds one to get a count.
    // createEssenceTrack uses the value current at its call as track origin and clip start.
    long long unitPosition_;
    Templates::Rational<int> trackEditRate_;
    bool finished_;
    unsigned int tracksCreated_;
    Templates::Rational<int> precharge_;
    Templates::Rational<int> duration_;
};

MetadataBuilder::MetadataBuilder(Metadata::PartitionMetadata& metadata, St::SourcePackage* filePackage,
                                 St::MultipleDescriptor* multipleDescriptor, unsigned int trackNumber,
                                 unsigned int trackID, Templates::Rational<int> const& precharge,
                                 Templates::Rational<int> const& duration)
    : impl_(new Impl(metadata, filePackage, multipleDescriptor, trackNumber, trackID, precharge, duration))
{
}

MetadataBuilder::~MetadataBuilder() = default;

Metadata::PartitionMetadata& MetadataBuilder::partitionMetadata() const
{
    return impl_->metadata_;
}

St::SourcePackage* MetadataBuilder::sourcePackage() const
{
    return impl_->filePackage_;
}

unsigned int MetadataBuilder::trackNumber() const
{
    return impl_->trackNumber_;
}

// The ID for the next track to be created: with a base of 2, the first createEssenceTrack uses 2
// and the second 3. After a creation this no longer names the track just made.
unsigned int MetadataBuilder::trackId() const
{
    return impl_->baseTrackID_ + impl_->tracksCreated_;
}

St::Preface* MetadataBuilder::preface() const
{
    return impl_->preface_;
}

void MetadataBuilder::track(unsigned int index, St::TimelineTrack* track)
{
    KAVREL_ASSERT(index < 3, "index < 3");
    impl_->tracks_[index] = track;
}

St::TimelineTrack* MetadataBuilder::track(unsigned int index) const
{
    KAVREL_ASSERT(index < 3, "index < 3");
    return impl_->tracks_[index];
}

long long MetadataBuilder::unitPosition() const
{
    return impl_->unitPosition_;
}

void MetadataBuilder::unitPosition(long long position)
{
    impl_->unitPosition_ = position;
}

Templates::Rational<int> MetadataBuilder::trackEditRate() const
{
    return impl_->trackEditRate_;
}

void MetadataBuilder::trackEditRate(Templates::Rational<int> const& rate)
{
    impl_->trackEditRate_ = rate;
}

Templates::Rational<int> MetadataBuilder::precharge() const
{
    return impl_->precharge_;
}

Templates::Rational<int> MetadataBuilder::duration() const
{
    return impl_->duration_;
}

bool MetadataBuilder::finished() const
{
    return impl_->finished_;
}

// Works in two ways. Without a multiple descriptor the package takes this descriptor directly and
// must not have one yet, so a second call fails the assertion. With one, the package must already
// carry it, and the new descriptor is appended behind the existing sub-descriptors.
void MetadataBuilder::setDescriptorToPackage(St::FileDescriptor* descriptor)
{
    Impl& m = *impl_;
    KAVREL_ASSERT(m.filePackage_ != nullptr, "filePackage_ != 0");
    if (m.multipleDescriptor_ == nullptr)
    {
        KAVREL_ASSERT(m.filePackage_->descriptor() == nullptr, "filePackage_ -> descriptor () == 0");
        m.filePackage_->descriptor(descriptor);
        return;
    }
    KAVREL_ASSERT(m.filePackage_->descriptor() == m.multipleDescriptor_,
                  "filePackage_ -> descriptor () == multipleDescriptor_");
    m.multipleDescriptor_->addSubDescriptor(m.multipleDescriptor_->subDescriptorsCount(), descriptor);
}

// Edit rate and unit position must be set beforehand, since origin, start and duration are all
// derived from them here. An unknown duration goes in as -1 for both track and clip, and finish
// replaces it later.
St::TimelineTrack* MetadataBuilder::createEssenceTrack(Types::UniversalLabel const& dataDefinition,
                                                       unsigned int trackNumber)
{
    Impl& m = *impl_;
    KAVREL_ASSERT(m.filePackage_ != nullptr, "filePackage_ != 0");
    long long const d = convertSecondsToEditUnit(m.duration_, m.trackEditRate_);
    St::TimelineTrack* const t = St::createTimelineTrack(m.metadata_, *m.filePackage_, dataDefinition, trackId(),
                                                         trackNumber, Types::Position(m.unitPosition_),
                                                         m.trackEditRate_, d);
    St::addSourceClip(m.metadata_, t->sequence(), dataDefinition, static_cast<unsigned long long>(m.unitPosition_),
                      d);
    // Raised only after the track exists, because trackId() above must still give this track's own
    // ID.
    ++m.tracksCreated_;
    return t;
}

long long MetadataBuilder::convertSecondsToEditUnit(Templates::Rational<int> const& seconds,
                                                    Templates::Rational<int> const& editRate)
{
    // The unknown marker must pass unchanged; at 25 units a second it would otherwise turn into
    // -25.
    if (seconds == Templates::Rational<int>(-1))
        return -1;
    // The products are formed in 64 bits, so two int factors cannot overflow. The division drops
    // any fraction: 10 s at 25/1 gives 250, but 1/3 s gives 25/3, cut to 8. Neither denominator
    // may be zero.
    long long const num = static_cast<long long>(seconds.num) * editRate.num;
    long long const den = static_cast<long long>(seconds.den) * editRate.den;
    return num / den;
}

// Divides the count by the rate and keeps the result as a fraction, so nothing is rounded: 300
// units at 30000/1001 are exactly 10.01 s. The rate must not be zero.
Templates::Rational<long long> MetadataBuilder::convertEditUnitsToSeconds(long long count,
                                                                          Templates::Rational<int> const& editRate)
{
    Templates::Rational<long long> seconds(count);
    seconds /= Templates::Rational<long long>(editRate.num, editRate.den);
    return seconds;
}

// An empty sequence gives null, while a last component of another kind fails the assertion. The
// sequence pointer itself is not checked.
St::SourceClip* MetadataBuilder::getLastSourceClip(St::Sequence* sequence)
{
    unsigned int const count = sequence->structuralComponentsCount();
    if (count == 0)
        return nullptr;
    St::SourceClip* const clip = dynamic_cast<St::SourceClip*>(sequence->structuralComponent(count - 1));
    KAVREL_ASSERT(clip != nullptr, "sourceClip.get () != 0");
    return clip;
}

// Takes effect once; later calls return at once, even if the first one found no file package. Only
// stored tracks that carry picture or sound are completed, so others keep the durations they were
// created with.
void MetadataBuilder::finish()
{
    Impl& m = *impl_;
    if (m.finished_)
        return;
    m.finished_ = true;
    if (m.filePackage_ == nullptr)
        return;
    for (St::TimelineTrack* const t : m.tracks_)
    {
        if (t == nullptr)
            continue;
        St::Sequence* const sequence = t->sequence();
        if (sequence == nullptr || sequence->dataDefinition() == nullptr)
            continue;
        Types::UniversalLabel const& dd = *sequence->dataDefinition();
        if (!St::Detail::sameDataDefinition(dd, St::DataDefinitionULs::picture()) &&
            !St::Detail::sameDataDefinition(dd, St::DataDefinitionULs::audio()))
            continue;
        long long const p = convertSecondsToEditUnit(m.precharge_, m.trackEditRate_);
        long long n = m.unitPosition_ + 1;
        Templates::Rational<int> const unit = unitRate();
        // The unit position may count at another rate than the track. With 250 units at 25/1 and a
        // track at 50/1, the count becomes 10 s and then 500. A unit rate of zero means that no
        // conversion is wanted.
        if (!(unit == Templates::Rational<int>(0)) && !(unit == m.trackEditRate_))
            n = Utils::Time::convertSecondsToEditUnit(convertEditUnitsToSeconds(n, unit), m.trackEditRate_);
        long long d = n;
        if (t->origin() != nullptr && sequence->duration() != nullptr)
        {
            d = sequence->duration()->value();
            // A duration already known stays as it is. An unknown one becomes the unit count less
            // the precharge: 250 units with a precharge of 2 give 248.
            if (d < 0)
                d = n - p;
            Types::Length const l(d);
            sequence->duration(&l);
        }
        St::SourceClip* const clip = getLastSourceClip(sequence);
        KAVREL_ASSERT(clip != nullptr, "sourceClip != 0");
        long long const start = clip->startPosition() != nullptr ? clip->startPosition()->value() : 0;
        // The clip covers what remains after its start position, so with d = 248 and a start of 10
        // it gets 238. A missing start position counts as 0.
        Types::Length const l(d - start);
        clip->duration(&l);
    }
}

} // namespace GenericContainer
} // namespace Kavrel
