// The 436M analyzers describe their element themselves: a timeline track of
// data with one source clip in the file package, and a VBI data or ANC
// packets descriptor placed as the package's descriptor or appended to its
// multiple descriptor; finalize() writes the count of edit units delivered.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/GenericContainer/S436M/S436MMetadataCollector.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>

#include "S436MFixtures.h"

#include <StructuralFixtures.h>

#include <gtest/gtest.h>

using namespace S436MFixtures;
namespace St = Kavrel::Metadata::Structural;
namespace Md = Kavrel::Metadata;
using K::GenericContainer::EditUnit;
using SetClass = Kavrel::KLV::Key;
using StructuralFixtures::messageOf;

namespace
{

/// Header metadata with one empty file package.
struct Package
{
    // The package is created inside the metadata set, so metadata must be declared before package:
    // members are initialised in the order of their declaration, not of this list.
    Package()
        : metadata(StructuralFixtures::metadata()),
          package(StructuralFixtures::create<St::SourcePackage>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage()))
    {
    }

    std::unique_ptr<Md::PartitionMetadata> metadata;
    // A plain pointer to the package made within metadata; it is of use only as long as this
    // object lives.
    St::SourcePackage* package;
};

Bytes repeated(Bytes const& element, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i)
        out = out + element;
    return out;
}

// Each pass uses a new EditUnit because an analyzer appends to the data a record already holds.
// ASSERT_TRUE leaves only this helper when the source runs out, so the calling test goes on and
// its later counts fail as well.
void deliver(S436M::S436MBaseAnalyzer& analyzer, int count)
{
    for (int i = 0; i < count; ++i)
    {
        EditUnit unit;
        ASSERT_TRUE(analyzer.nextEditUnit(unit));
    }
}

/// The durations of the track's sequence, its last clip and the descriptor.
struct Durations
{
    long long sequence;
    long long clip;
    long long container; // -2 when absent
};

// Reads the last component, so the sequence must hold at least one; with none the index would wrap
// around. The sequence and clip durations must be present, while only the container duration may
// be missing. Its -2 keeps "absent" apart from -1, the value for an unknown duration.
Durations durationsOf(St::TimelineTrack const& track, St::FileDescriptor const& descriptor)
{
    St::Sequence const* sequence = track.sequence();
    St::StructuralComponent const* clip = sequence->structuralComponent(sequence->structuralComponentsCount() - 1);
    return Durations{sequence->duration()->value(), clip->duration()->value(),
                     descriptor.containerDuration() ? descriptor.containerDuration()->value() : -2};
}

} // namespace

TEST(S436MMetadata, TheOnlyElementOfAPackageGetsADataTrackAndItsDescriptorAsThePackages)
{
    Package p;
    // No duration is set, so the analyzer keeps its default of -1 second, which stands for
    // unknown.
    RecordingVBI a(sourceOf(vbiTwoLines()), Rate(25));
    ASSERT_TRUE(a.setMetadata(*p.metadata, p.package, 0x17010101, 3));

    ASSERT_EQ(1u, p.package->tracksCount());
    St::TimelineTrack* track = dynamic_cast<St::TimelineTrack*>(p.package->track(0u));
    ASSERT_NE(nullptr, track);
    EXPECT_EQ(3u, track->trackID()->value());
    EXPECT_EQ(0x17010101u, track->trackNumber()->value());
    EXPECT_EQ(Rate(25), track->editRate()->value());
    EXPECT_EQ(0, track->origin()->value());
    St::Sequence* sequence = track->sequence();
    ASSERT_NE(nullptr, sequence);
    EXPECT_EQ(St::DataDefinitionULs::data(), *sequence->dataDefinition());
    // The unknown duration reaches both the sequence and its clip as -1, not as -1 second times
    // the edit rate.
    EXPECT_EQ(-1, sequence->duration()->value());
    ASSERT_EQ(1u, sequence->structuralComponentsCount());
    St::SourceClip* clip = dynamic_cast<St::SourceClip*>(sequence->structuralComponent(0));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(St::DataDefinitionULs::data(), *clip->dataDefinition());
    EXPECT_EQ(0, clip->startPosition()->value());
    EXPECT_EQ(-1, clip->duration()->value());

    // The package had no descriptor, so the new one becomes the package's own, without a multiple
    // descriptor around it.
    St::VBIDataDescriptor* descriptor = dynamic_cast<St::VBIDataDescriptor*>(p.package->descriptor());
    ASSERT_NE(nullptr, descriptor);
    EXPECT_EQ(Rate(25), descriptor->sampleRate()->value());
    EXPECT_EQ(a.universalLabel(), *descriptor->essenceContainer());
    EXPECT_EQ(3u, descriptor->linkedTrack()->value());
    // The container duration is left out until finalize() knows the count, unlike the track
    // durations, which are present from the start as -1.
    EXPECT_EQ(nullptr, descriptor->containerDuration());
    // setMetadata() calls the customizing hook once, with the very descriptor that ends up in the
    // package.
    EXPECT_EQ(1, a.customized);
    EXPECT_EQ(descriptor, a.lastCustomized);
}

TEST(S436MMetadata, OnlyTheFirstSetMetadataCreatesAnything)
{
    Package p;
    S436M::ANCPacketsAnalyzer a(sourceOf(ancOnePacket()), Rate(25));
    // A null package does not use up the one allowed call: the analyzer stays without metadata,
    // finalize() answers false, and the next call with a package succeeds.
    EXPECT_FALSE(a.setMetadata(*p.metadata, nullptr, 1, 1)); // nowhere to put a track
    EXPECT_FALSE(a.finalize());
    ASSERT_TRUE(a.setMetadata(*p.metadata, p.package, 1, 2));
    // The refused call asks for track number 4; the track count below shows that it adds nothing.
    EXPECT_FALSE(a.setMetadata(*p.metadata, p.package, 1, 4));
    EXPECT_EQ(1u, p.package->tracksCount());
    EXPECT_NE(nullptr, dynamic_cast<St::ANCPacketsDescriptor*>(p.package->descriptor()));
}

// The units are seconds times edit rate, rounded towards zero: 1/3 x 25 = 8.33 gives 8, and 10 x
// 30000 / 1001 = 299.7 gives 299. A duration of -1 is passed on as -1 and not multiplied.
TEST(S436MMetadata, AKnownDurationIsCountedInEditUnitsOfTheRate)
{
    struct Case
    {
        Rate seconds;
        Rate rate;
        long long units;
    };
    for (Case c : {Case{Rate(2), Rate(25), 50}, Case{Rate(1, 3), Rate(25), 8}, Case{Rate(10), Rate(30000, 1001), 299},
                   Case{Rate(-1), Rate(25), -1}})
    {
        Package p;
        // The analyzer starts with a rate of 50 and gets the case's rate afterwards, so the
        // results show that setMetadata() uses the rate valid at its call. With 50, the first case
        // would give 100 units instead of 50.
        S436M::VBIDataAnalyzer a(sourceOf(Bytes()), Rate(50));
        a.editRate(c.rate);
        a.setDuration(c.seconds);
        EXPECT_EQ(c.seconds, a.getDuration());
        ASSERT_TRUE(a.setMetadata(*p.metadata, p.package, 1, 1));
        St::TimelineTrack* track = dynamic_cast<St::TimelineTrack*>(p.package->track(0u));
        ASSERT_NE(nullptr, track);
        Durations const d = durationsOf(*track, *dynamic_cast<St::FileDescriptor*>(p.package->descriptor()));
        EXPECT_EQ(c.units, d.sequence) << c.units;
        EXPECT_EQ(c.units, d.clip) << c.units;
        EXPECT_EQ(c.rate, track->editRate()->value());
    }
}

TEST(S436MMetadata, FinalizeWritesTheEditUnitsDeliveredOnce)
{
    Package p;
    // Twelve elements are available, but the duration set below promises 2 s x 25 = 50 units. The
    // three numbers 50, 10 and 12 tell apart the announced length, the count at the first
    // finalize() and the count at the second.
    RecordingANC a(sourceOf(repeated(ancOnePacket(), 12)), Rate(25));
    a.setDuration(Rate(2));
    ASSERT_TRUE(a.setMetadata(*p.metadata, p.package, 1, 2));
    St::TimelineTrack* track = dynamic_cast<St::TimelineTrack*>(p.package->track(0u));
    St::FileDescriptor* descriptor = dynamic_cast<St::FileDescriptor*>(p.package->descriptor());
    ASSERT_NE(nullptr, track);
    ASSERT_NE(nullptr, descriptor);
    EXPECT_EQ(50, durationsOf(*track, *descriptor).sequence);

    deliver(a, 10);
    // finalize() replaces the announced 50 with the 10 units counted in the sequence and the clip,
    // and adds the container duration that was missing so far.
    EXPECT_TRUE(a.finalize());
    Durations d = durationsOf(*track, *descriptor);
    EXPECT_EQ(10, d.sequence);
    EXPECT_EQ(10, d.clip);
    EXPECT_EQ(10, d.container);
    // The hook has run once in setMetadata() and once more in finalize(), so an override has to
    // cope with two calls.
    EXPECT_EQ(2, a.customized);

    // Delivery still works after finalize(). The second finalize() also returns true but writes
    // nothing and does not call the hook, so the durations stay at 10 and not 12.
    deliver(a, 2);
    EXPECT_TRUE(a.finalize());
    d = durationsOf(*track, *descriptor);
    EXPECT_EQ(10, d.sequence);
    EXPECT_EQ(10, d.clip);
    EXPECT_EQ(10, d.container);
    EXPECT_EQ(2, a.customized);
}

TEST(S436MMetadata, EditUnitsBeforeSetMetadataAreNotCounted)
{
    Package p;
    S436M::VBIDataAnalyzer a(sourceOf(repeated(emptyElement(), 5)), Rate(25));
    deliver(a, 2); // no collector yet: not counted
    ASSERT_TRUE(a.setMetadata(*p.metadata, p.package, 1, 1));
    deliver(a, 3);
    a.finalize();
    St::TimelineTrack* track = dynamic_cast<St::TimelineTrack*>(p.package->track(0u));
    EXPECT_EQ(0, track->origin()->value());
    // Five units were delivered, but only the three after setMetadata() count. The track's origin
    // stays 0 too, so the two earlier ones leave no mark in the metadata.
    EXPECT_EQ(3, track->sequence()->duration()->value());
}

// Edit units can be read without any metadata; finalize() then returns false instead of throwing,
// so a caller can tell that nothing was written.
TEST(S436MMetadata, WithoutSetMetadataNothingIsWrittenAndFinalizeSaysSo)
{
    S436M::VBIDataAnalyzer a(sourceOf(repeated(emptyElement(), 3)), Rate(25));
    deliver(a, 3);
    EXPECT_FALSE(a.finalize());
}

TEST(S436MMetadata, BesideOtherElementsTheDescriptorsJoinTheMultipleDescriptorInOrder)
{
    Package p;
    St::MultipleDescriptor* multiple =
        StructuralFixtures::create<St::MultipleDescriptor>(*p.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::multipleDescriptor());
    St::CDCIEssenceDescriptor* picture =
        StructuralFixtures::create<St::CDCIEssenceDescriptor>(*p.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor());
    // The package holds a multiple descriptor with a picture descriptor before the analyzers come,
    // so each analyzer has to append to it and not replace it.
    multiple->addSubDescriptor(0, picture);
    p.package->descriptor(multiple);

    S436M::VBIDataAnalyzer vbi(sourceOf(Bytes()), Rate(25));
    S436M::ANCPacketsAnalyzer anc(sourceOf(Bytes()), Rate(25));
    ASSERT_TRUE(vbi.setMetadata(*p.metadata, p.package, 0x17010101, 2));
    ASSERT_TRUE(anc.setMetadata(*p.metadata, p.package, 0x17010202, 3));

    EXPECT_EQ(multiple, p.package->descriptor());
    // The order of the setMetadata() calls decides the positions: picture 0, VBI 1, ANC 2. Each
    // new descriptor is linked to the track number its own analyzer was given.
    ASSERT_EQ(3u, multiple->subDescriptorsCount());
    EXPECT_EQ(picture, multiple->subDescriptor(0));
    St::VBIDataDescriptor* first = dynamic_cast<St::VBIDataDescriptor*>(multiple->subDescriptor(1));
    St::ANCPacketsDescriptor* second = dynamic_cast<St::ANCPacketsDescriptor*>(multiple->subDescriptor(2));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2u, first->linkedTrack()->value());
    EXPECT_EQ(3u, second->linkedTrack()->value());
    EXPECT_EQ(anc.universalLabel(), *second->essenceContainer());
    // Only the analyzers make tracks here; the picture descriptor was added without one.
    EXPECT_EQ(2u, p.package->tracksCount());
}

TEST(S436MMetadata, AnotherSingleDescriptorIsRefusedAfterTheTrackIsMade)
{
    Package p;
    St::CDCIEssenceDescriptor* picture =
        StructuralFixtures::create<St::CDCIEssenceDescriptor>(*p.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor());
    p.package->descriptor(picture);
    S436M::VBIDataAnalyzer a(sourceOf(Bytes()), Rate(25));
    // A descriptor that is already there must be a multiple descriptor, since a plain one has no
    // room for another. The track is made before this check, so it remains in the package after
    // the exception while the picture descriptor is left in place.
    EXPECT_EQ("multipleDescriptor != 0", messageOf<K::Exceptions::Assertion>(
                                             [&] { a.setMetadata(*p.metadata, p.package, 1, 1); }));
    EXPECT_EQ(picture, p.package->descriptor());
    EXPECT_EQ(1u, p.package->tracksCount());
}

TEST(S436MMetadata, FinishNeedsTheSequenceToEndWithASourceClip)
{
    Package p;
    S436M::VBIDataAnalyzer a(sourceOf(repeated(emptyElement(), 2)), Rate(25));
    ASSERT_TRUE(a.setMetadata(*p.metadata, p.package, 1, 1));
    deliver(a, 2);
    St::Sequence* sequence = p.package->track(0u)->sequence();
    // Removing the only component leaves finalize() without a clip to write the duration to. It
    // throws an assertion here and does not return false as it does without metadata.
    sequence->removeStructuralComponent(0);
    EXPECT_EQ("sourceClip != 0", messageOf<K::Exceptions::Assertion>([&] { a.finalize(); }));
}

// The collector is used directly because an analyzer refuses a null package before it gets this
// far. Counting and creating need the package and assert, while finish() simply returns.
TEST(S436MMetadata, ACollectorWithoutAPackageCountsNothingAndFinishesNothing)
{
    Package p;
    S436M::VBIDataAnalyzer a(sourceOf(Bytes()), Rate(25));
    S436M::S436MMetadataCollector collector(*p.metadata, nullptr, nullptr, 1, 1, a.universalLabel(), a, Rate(0),
                                            Rate(-1));
    EXPECT_EQ("sourcePackage_ != 0",
              messageOf<K::Exceptions::Assertion>([&] { collector.incrementPositionCounter(); }));
    EXPECT_EQ("sourcePackage_ != 0",
              messageOf<K::Exceptions::Assertion>([&] { collector.createDescriptors(Rate(25)); }));
    collector.finish();
    EXPECT_EQ(0u, p.package->tracksCount());
}

TEST(S436MMetadata, ACollectorMakesItsTrackOnce)
{
    Package p;
    S436M::ANCPacketsAnalyzer a(sourceOf(Bytes()), Rate(25));
    // The last argument is the duration in seconds; with the rate given to createDescriptors() it
    // becomes edit units.
    S436M::S436MMetadataCollector collector(*p.metadata, p.package, nullptr, 7, 9, a.universalLabel(), a, Rate(0),
                                            Rate(4));
    // A unit counted before the track exists moves its start: the origin and the clip's start
    // position both become 1.
    collector.incrementPositionCounter();
    // The first call settles the result: 4 s x 50 = 200 units. Had the second call with a rate of
    // 25 taken effect, the duration would be 100 or there would be a second track.
    collector.createDescriptors(Rate(50));
    collector.createDescriptors(Rate(25));
    ASSERT_EQ(1u, p.package->tracksCount());
    St::TimelineTrack* track = dynamic_cast<St::TimelineTrack*>(p.package->track(0u));
    EXPECT_EQ(1, track->origin()->value());
    EXPECT_EQ(200, track->sequence()->duration()->value());
    St::SourceClip* clip = dynamic_cast<St::SourceClip*>(track->sequence()->structuralComponent(0));
    EXPECT_EQ(1, clip->startPosition()->value());
    collector.incrementPositionCounter();
    collector.finish();
    // finish() writes the whole counter, including the unit counted before the track was made: 1 +
    // 1 = 2.
    EXPECT_EQ(2, track->sequence()->duration()->value());
}
