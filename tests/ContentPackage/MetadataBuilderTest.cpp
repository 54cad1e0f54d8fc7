// The essence track metadata builder: tracks and clips it creates, where the
// descriptor goes, and the durations finish() writes.

#include "ContentPackageSupport.h"

#include <Kavrel/GenericContainer/MetadataBuilder.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>

#include <gtest/gtest.h>

using namespace ContentPackage;
using DD = St::DataDefinitionULs;

namespace
{

class Builder : public GC::MetadataBuilder
{
public:
    Builder(Header& h, St::MultipleDescriptor* multiple, R precharge, R duration, R unit = R(0))
        : GC::MetadataBuilder(*h.metadata, h.package, multiple, 0x15010501, 10, precharge, duration), unit_(unit)
    {
    }
    R unitRate() const override { return unit_; }

    using GC::MetadataBuilder::track;
    using GC::MetadataBuilder::trackEditRate;
    using GC::MetadataBuilder::unitPosition;

private:
    R unit_;
};

long long sequenceDuration(St::TimelineTrack* t)
{
    return t->sequence()->duration()->value();
}

long long clipDuration(St::TimelineTrack* t)
{
    return GC::MetadataBuilder::getLastSourceClip(t->sequence())->duration()->value();
}

} // namespace

TEST(MetadataBuilder, TracksGetSuccessiveIDsOriginsAndClips)
{
    Header h;
    Builder b(h, nullptr, R(0), R(2));
    b.trackEditRate(R(25));
    b.unitPosition(3);
    EXPECT_EQ(b.trackId(), 10u);
    EXPECT_EQ(b.trackNumber(), 0x15010501u);
    EXPECT_EQ(&b.partitionMetadata(), h.metadata.get());
    EXPECT_EQ(b.sourcePackage(), h.package);
    St::TimelineTrack* tracks[3];
    for (unsigned int i = 0; i < 3; ++i)
        tracks[i] = b.createEssenceTrack(DD::picture(), 100 + i);
    for (unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tracks[i]->trackID()->value(), 10u + i);
        EXPECT_EQ(tracks[i]->trackNumber()->value(), 100u + i);
        EXPECT_EQ(tracks[i]->origin()->value(), 3);
        EXPECT_EQ(tracks[i]->editRate()->value(), R(25));
        EXPECT_EQ(sequenceDuration(tracks[i]), 50);
        St::SourceClip* clip = GC::MetadataBuilder::getLastSourceClip(tracks[i]->sequence());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->startPosition()->value(), 3);
        EXPECT_EQ(clip->duration()->value(), 50);
        EXPECT_TRUE(*clip->dataDefinition() == DD::picture());
    }
    EXPECT_EQ(b.trackId(), 13u);
    EXPECT_EQ(h.package->tracksCount(), 3u);
}

TEST(MetadataBuilder, UnknownDurationIsSetByFinish)
{
    // Duration -1: tracks and clips at -1; finish() gives the sequence the
    // unit position plus 1 less the precharge, the clip that less its start.
    Header h;
    Builder b(h, nullptr, R(2, 25), R(-1));
    b.trackEditRate(R(25));
    b.unitPosition(2);
    St::TimelineTrack* picture = b.createEssenceTrack(DD::picture(), 1);
    St::TimelineTrack* sound = b.createEssenceTrack(DD::audio(), 2);
    St::TimelineTrack* data = b.createEssenceTrack(DD::data(), 3);
    EXPECT_EQ(sequenceDuration(picture), -1);
    EXPECT_EQ(clipDuration(picture), -1);
    b.track(0, picture);
    b.track(1, sound);
    b.track(2, data);
    b.unitPosition(9);
    b.finish();
    EXPECT_EQ(sequenceDuration(picture), 10 - 2);
    EXPECT_EQ(clipDuration(picture), 8 - 2);
    EXPECT_EQ(sequenceDuration(sound), 8);
    // Data tracks keep their durations.
    EXPECT_EQ(sequenceDuration(data), -1);
    EXPECT_EQ(clipDuration(data), -1);
    // Once only.
    b.unitPosition(20);
    b.finish();
    EXPECT_EQ(sequenceDuration(picture), 8);
}

TEST(MetadataBuilder, KnownSequenceDurationIsKeptAndTheUnitRateConverts)
{
    Header h;
    Builder b(h, nullptr, R(0), R(4), R(48000));
    b.trackEditRate(R(25));
    St::TimelineTrack* known = b.createEssenceTrack(DD::audio(), 1);
    b.track(0, known);
    b.unitPosition(48000 * 2 - 1); // two seconds of samples
    b.finish();
    EXPECT_EQ(sequenceDuration(known), 100);
    EXPECT_EQ(clipDuration(known), 100);

    Header h2;
    Builder b2(h2, nullptr, R(0), R(-1), R(48000));
    b2.trackEditRate(R(25));
    St::TimelineTrack* unknown = b2.createEssenceTrack(DD::audio(), 1);
    b2.track(0, unknown);
    b2.unitPosition(48000 * 2 - 1);
    b2.finish();
    EXPECT_EQ(sequenceDuration(unknown), 50);
}

TEST(MetadataBuilder, DescriptorPlacement)
{
    Header h;
    Builder single(h, nullptr, R(0), R(-1));
    St::FileDescriptor* first =
        St::createMetadataSet<St::FileDescriptor>(*h.metadata, St::StructuralMetadataKeys::cdciEssenceDescriptor());
    single.setDescriptorToPackage(first);
    EXPECT_EQ(h.package->descriptor(), first);
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { single.setDescriptorToPackage(first); }),
              "filePackage_ -> descriptor () == 0");

    Header m;
    St::MultipleDescriptor* multiple =
        St::createMetadataSet<St::MultipleDescriptor>(*m.metadata, St::StructuralMetadataKeys::multipleDescriptor());
    Builder multi(m, multiple, R(0), R(-1));
    St::FileDescriptor* a = St::createMetadataSet<St::FileDescriptor>(
        *m.metadata, St::StructuralMetadataKeys::genericSoundEssenceDescriptor());
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { multi.setDescriptorToPackage(a); }),
              "filePackage_ -> descriptor () == multipleDescriptor_");
    m.package->descriptor(multiple);
    St::FileDescriptor* b = St::createMetadataSet<St::FileDescriptor>(
        *m.metadata, St::StructuralMetadataKeys::genericSoundEssenceDescriptor());
    multi.setDescriptorToPackage(a);
    multi.setDescriptorToPackage(b);
    ASSERT_EQ(multiple->subDescriptorsCount(), 2u);
    EXPECT_EQ(multiple->subDescriptor(0), a);
    EXPECT_EQ(multiple->subDescriptor(1), b);
}

TEST(MetadataBuilder, Conversions)
{
    EXPECT_EQ(GC::MetadataBuilder::convertSecondsToEditUnit(R(1, 2), R(25)), 12);
    EXPECT_EQ(GC::MetadataBuilder::convertSecondsToEditUnit(R(-1), R(25)), -1);
    EXPECT_EQ(GC::MetadataBuilder::convertSecondsToEditUnit(R(1), R(30000, 1001)), 29);
    EXPECT_EQ(GC::MetadataBuilder::convertEditUnitsToSeconds(50, R(25)), RL(2));
    EXPECT_EQ(GC::MetadataBuilder::convertEditUnitsToSeconds(3, R(30000, 1001)), RL(1001, 10000));
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([] { GC::MetadataBuilder::convertEditUnitsToSeconds(3, R(0)); }),
              "r_num != zero");
}

TEST(MetadataBuilder, LastSourceClip)
{
    Header h;
    St::TimelineTrack* t = St::createTimelineTrack(*h.metadata, *h.package, DD::timecode12MInactive(), 1, 1,
                                                   K::Types::Position(0LL), R(25), 5);
    EXPECT_EQ(GC::MetadataBuilder::getLastSourceClip(t->sequence()), nullptr);
    St::TimecodeComponent* c = St::createMetadataSet<St::TimecodeComponent>(
        *h.metadata, St::StructuralMetadataKeys::timecodeComponent());
    t->sequence()->addStructuralComponent(0, c);
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { GC::MetadataBuilder::getLastSourceClip(t->sequence()); }),
              "sourceClip.get () != 0");

    // A slotted track whose sequence has no clip fails finish().
    Header h2;
    Builder b(h2, nullptr, R(0), R(-1));
    St::TimelineTrack* bare = St::createTimelineTrack(*h2.metadata, *h2.package, DD::picture(), 1, 1,
                                                      K::Types::Position(0LL), R(25), -1);
    b.track(0, bare);
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { b.finish(); }), "sourceClip != 0");
}

TEST(MetadataBuilder, NeedsAPreface)
{
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata(
        PartitionMetadataFixtures::emptyMetadata().release());
    struct Bare : GC::MetadataBuilder
    {
        explicit Bare(K::Metadata::PartitionMetadata& m)
            : GC::MetadataBuilder(m, nullptr, nullptr, 0, 1, R(0), R(-1))
        {
        }
        R unitRate() const override { return R(0); }
    };
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { Bare b(*metadata); }), "preface_ != 0");
}
