// The material-package and track proxies: the timecode track and material
// tracks they make, the clips that link material tracks to file tracks,
// durations carried in seconds and rounded up only when written, the item
// complexity the clips raise, and what a failing call leaves behind.

#include <Kavrel/Metadata/Structural/StaticTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/UInt16.h>

#include "OPFixtures.h"

#include <cstdlib>
#include <cstring>

using namespace OPFixtures;

namespace
{

// Checks the tracks and clips that the proxies write into the metadata, mostly by adding clips,
// calling update() and reading the sets back. Built bundles what nearly every test needs: a
// builder, its metadata and one material package whose timecode track has number and TrackID 1 and
// runs at 25/1. Adding a clip fixes the track's data definition and raises the item complexity at
// once, while durations are worked out from the file tracks in update(). The tests with refusals
// also count the sets left in the metadata and go on using the same track, to show that a failed
// call took nothing over.
struct Built
{
    Built() : b(builder()), md(b->metadata()), mp(b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1)) {}

    // Must stay the first member: members are initialized in the order of declaration, and both md
    // and mp are obtained through b.
    std::unique_ptr<OP::GenericOPBuilder> b;
    Kavrel::Templates::SharedPtr<Kavrel::Metadata::PartitionMetadata> md;
    OP::MaterialPackageProxy* mp;

    // The timecode track is the last one, because material tracks are inserted in front of it. It
    // is looked up anew on each call, since its index grows with every track added. The reference
    // cast throws std::bad_cast if another kind of track is found there.
    St::TimelineTrack& timecodeTrack() const
    {
        St::GenericPackage& package = mp->materialPackage();
        return dynamic_cast<St::TimelineTrack&>(*package.track(package.tracksCount() - 1));
    }
    // The duration is stored twice, in the sequence and in its timecode component, and both must
    // agree. A missing one reads as -999 through lengthOf(), so it is not mistaken for the unknown
    // -1.
    long long timecodeDuration() const
    {
        St::Sequence* sequence = timecodeTrack().sequence();
        long long const fromSequence = lengthOf(sequence->duration());
        EXPECT_EQ(fromSequence, lengthOf(sequence->structuralComponent(0)->duration()));
        return fromSequence;
    }
    // Counts the SourceClips in the whole metadata, those of the file packages included. A clip
    // that was created but not attached to a sequence still counts, which is how the tests find
    // orphans.
    size_t sourceClipCount() const { return md->find(St::StructuralMetadataKeys::sourceClip()).size(); }
};

// The index is a position in the material track's sequence, in the order the clips were added. The
// cast is needed because a sequence holds structural components of several kinds.
St::SourceClip& clipOf(OP::TrackProxy& proxy, unsigned int index)
{
    St::SourceClip* clip = dynamic_cast<St::SourceClip*>(proxy.track().sequence()->structuralComponent(index));
    EXPECT_NE(nullptr, clip);
    return *clip;
}

// Takes a position in the package, not a TrackID: the track with ID 2 made by picture(2, ...) is
// at index 0 when it is the first in the list.
St::Track& trackOf(St::SourcePackage& package, unsigned int index)
{
    return *package.track(index);
}

// Byte 12 of the label: 1 for single items, 2 for play lists, 3 for edit items. It is read from
// the builder, so it shows the effect of addClip() without an update.
unsigned char itemComplexity(OP::GenericOPBuilder const& b)
{
    return b.currentOP()[12];
}

} // namespace

TEST(MaterialPackageProxy, ConstructionMakesThePackageWithItsTimecodeTrack)
{
    Built built;
    St::MaterialPackage& package = built.mp->materialPackage();
    ASSERT_NE(nullptr, package.packageUID());
    char const* deterministic = std::getenv("deterministic_uids");
    // With the environment variable set to exactly "true" these two bytes are not checked; any
    // other value, or none, leaves the check on.
    if (deterministic == nullptr || std::strcmp(deterministic, "true") != 0)
    {
        EXPECT_EQ(0x0D, package.packageUID()->rawBuffer()[10]);
        EXPECT_EQ(0x12, package.packageUID()->rawBuffer()[11]);
    }
    EXPECT_TRUE(*package.packageCreationDate() == date());
    EXPECT_TRUE(*package.packageModifiedDate() == date());
    EXPECT_EQ(nullptr, package.packageName());
    ASSERT_EQ(1u, package.tracksCount());
    // The package is in the ContentStorage as soon as it is made, with no update needed.
    St::ContentStorage* storage = St::findPreface(*built.md)->contentStorage();
    ASSERT_EQ(1u, storage->packagesCount());
    EXPECT_EQ(&package, storage->package(0));

    St::TimelineTrack& tc = built.timecodeTrack();
    EXPECT_EQ(1u, tc.trackNumber()->value());
    EXPECT_EQ(1u, tc.trackID()->value());
    EXPECT_TRUE(tc.editRate()->value() == Rational<int>(25));
    EXPECT_EQ(0, tc.origin()->value());
    EXPECT_STREQ(L"Timecode", tc.trackName()->value());
    St::Sequence* sequence = tc.sequence();
    ASSERT_NE(nullptr, sequence);
    EXPECT_TRUE(*sequence->dataDefinition() == St::DataDefinitionULs::timecode12MInactive());
    ASSERT_EQ(1u, sequence->structuralComponentsCount());
    St::TimecodeComponent* component = dynamic_cast<St::TimecodeComponent*>(sequence->structuralComponent(0));
    ASSERT_NE(nullptr, component);
    EXPECT_TRUE(*component->dataDefinition() == St::DataDefinitionULs::timecode12MInactive());
    EXPECT_EQ(25, component->roundedTimecodeBase()->value());
    EXPECT_FALSE(component->dropFrame()->value());
    // 10 hours of 3600 seconds at 25 frames each, which is 900000.
    EXPECT_EQ(10LL * 3600 * 25, component->startTimecode()->value());
    // Absent, not -1: no update has run yet to write a duration.
    EXPECT_EQ(nullptr, component->duration());
    // The package, its track, the sequence and the component all refer to the same Identification,
    // the first one in the Preface.
    St::Identification* identification = St::findPreface(*built.md)->identification(0);
    EXPECT_EQ(identification, tc.generation());
    EXPECT_EQ(identification, sequence->generation());
    EXPECT_EQ(identification, component->generation());
    EXPECT_EQ(identification, package.generation());
}

TEST(MaterialPackageProxy, MaterialTracksAreNumberedFromTheTimecodeTrackAndGoInFrontOfIt)
{
    Built built;
    Rational<int> const rate(25);
    // TrackIDs go on from the timecode track's 1, so the material tracks get 2 and 3, and the
    // names are made from these numbers.
    OP::TrackProxy* first = built.mp->addTrack(0, &rate);
    OP::TrackProxy* second = built.mp->addTrack(5, nullptr);
    St::MaterialPackage& package = built.mp->materialPackage();
    ASSERT_EQ(3u, package.tracksCount());
    EXPECT_EQ(&first->track(), package.track(0));
    EXPECT_EQ(&second->track(), package.track(1));
    EXPECT_EQ(&built.timecodeTrack(), package.track(2));
    EXPECT_EQ(2u, first->track().trackID()->value());
    EXPECT_EQ(3u, second->track().trackID()->value());
    EXPECT_STREQ(L"Track 2", first->track().trackName()->value());
    EXPECT_STREQ(L"Track 3", second->track().trackName()->value());
    EXPECT_EQ(0u, first->track().trackNumber()->value());
    EXPECT_EQ(5, second->track().origin()->value());
    // Unknown until a clip gives it.
    EXPECT_TRUE(second->track().editRate()->value() == Rational<int>(-1));
    // The null label stands for a kind not yet known; the first clip replaces it.
    EXPECT_TRUE(*first->track().sequence()->dataDefinition() == St::StructuralMetadataULs::null());
}

TEST(MaterialPackageProxy, TimecodeTrackIDZeroNumbersFromOne)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    // The ID after 0 is 1, so the same counting rule holds and the first material track does not
    // collide with the timecode track.
    OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 0, 0);
    EXPECT_EQ(1u, mp->addTrack(0, nullptr)->track().trackID()->value());
    EXPECT_EQ(2u, mp->addTrack(0, nullptr)->track().trackID()->value());
}

TEST(TrackProxy, SoundSamplesRoundUpToMaterialEditUnits)
{
    struct Case
    {
        long long samples;
        // The samples as edit units at 25/1, rounded up: 48001 * 25 / 48000 is a little over 25
        // and gives 26, and a single sample still takes one whole unit. 1920 samples are exactly
        // one unit, so nothing is added.
        long long expected;
    } const cases[] = {{48000, 25}, {48001, 26}, {1920, 1}, {1, 1}, {0, 0}};
    for (Case const& c : cases)
    {
        Built built;
        St::SourcePackage* file = filePackage(*built.md, {sound(2, c.samples)}, &soundContainer());
        Rational<int> const rate(25);
        OP::TrackProxy* track = built.mp->addTrack(0, &rate);
        track->addClip(*file, trackOf(*file, 0));
        if (c.samples == 0)
        {
            // Nothing spans time: the timecode has no duration to take.
            EXPECT_EQ("smallestOrigin < largestEnd", messageOf<Ex::Assertion>([&] { built.b->update(); }));
            EXPECT_EQ(0, lengthOf(clipOf(*track, 0).duration()));
            continue;
        }
        built.b->update();
        St::SourceClip& clip = clipOf(*track, 0);
        EXPECT_EQ(c.expected, lengthOf(clip.duration())) << c.samples;
        EXPECT_EQ(0, clip.startPosition()->value());
        EXPECT_TRUE(*clip.dataDefinition() == St::DataDefinitionULs::audio());
        EXPECT_TRUE(*clip.sourcePackageUID() == *file->packageUID());
        EXPECT_EQ(2u, clip.sourceTrack()->value());
        // Unlike the timecode track's sets, the clip has no link to an Identification.
        EXPECT_EQ(nullptr, clip.generation());
        EXPECT_EQ(c.expected, lengthOf(track->track().sequence()->duration()));
        EXPECT_TRUE(*track->track().sequence()->dataDefinition() == St::DataDefinitionULs::audio());
        EXPECT_EQ(c.expected, built.timecodeDuration());
    }
}

TEST(TrackProxy, TwoWholeClipsMakePlayListItems)
{
    Built built;
    St::SourcePackage* a = filePackage(*built.md, {picture(2, 100)});
    St::SourcePackage* b = filePackage(*built.md, {picture(2, 50)});
    Rational<int> const rate(25);
    OP::TrackProxy* track = built.mp->addTrack(0, &rate);
    track->addClip(*a, trackOf(*a, 0));
    EXPECT_EQ(1, itemComplexity(*built.b));
    // Both clips cover their file tracks in full, so the second one raises the item byte to 2 and
    // not to 3. This happens in addClip(), before any update.
    track->addClip(*b, trackOf(*b, 0));
    EXPECT_EQ(2, itemComplexity(*built.b));
    built.b->update();
    EXPECT_EQ(100, lengthOf(clipOf(*track, 0).duration()));
    EXPECT_EQ(50, lengthOf(clipOf(*track, 1).duration()));
    EXPECT_EQ(150, lengthOf(track->track().sequence()->duration()));
    EXPECT_EQ(150, built.timecodeDuration());
}

TEST(TrackProxy, ASubClipMakesEditItemsAndTheFullRangeDoesNot)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 100)});
    Rational<int> const rate(25);
    OP::TrackProxy* whole = built.mp->addTrack(0, &rate);
    // Start and length are given, but they cover the whole file track, so this counts as a whole
    // clip and the item byte stays 1.
    whole->addClip(*file, trackOf(*file, 0), 0, 100);
    EXPECT_EQ(1, itemComplexity(*built.b));
    // A second track at the same origin, so the two run in parallel. The timecode below therefore
    // lasts as long as the longer one, 100, and not 100 + 20.
    OP::TrackProxy* part = built.mp->addTrack(0, &rate);
    part->addClip(*file, trackOf(*file, 0), 10, 20);
    EXPECT_EQ(3, itemComplexity(*built.b));
    built.b->update();
    EXPECT_EQ(0, clipOf(*whole, 0).startPosition()->value());
    EXPECT_EQ(100, lengthOf(clipOf(*whole, 0).duration()));
    EXPECT_EQ(10, clipOf(*part, 0).startPosition()->value());
    EXPECT_EQ(20, lengthOf(clipOf(*part, 0).duration()));
    EXPECT_EQ(100, built.timecodeDuration());
}

TEST(TrackProxy, ATrackWithoutRateTakesTheFirstClipsAndConvertsLaterOnes)
{
    Built built;
    St::SourcePackage* first = filePackage(*built.md, {sound(2, 100, Rational<int>(50))}, &soundContainer());
    St::SourcePackage* second = filePackage(*built.md, {sound(2, 48000)}, &soundContainer());
    // With no rate given, the track takes 50/1 from the first clip. The second clip's 48000
    // samples last 1 s and become 50 units at that rate, so the sequence holds 100 + 50.
    OP::TrackProxy* track = built.mp->addTrack(0, nullptr);
    track->addClip(*first, trackOf(*first, 0));
    track->addClip(*second, trackOf(*second, 0));
    built.b->update();
    EXPECT_TRUE(track->track().editRate()->value() == Rational<int>(50));
    EXPECT_EQ(100, lengthOf(clipOf(*track, 0).duration()));
    EXPECT_EQ(50, lengthOf(clipOf(*track, 1).duration()));
    EXPECT_EQ(150, lengthOf(track->track().sequence()->duration()));
    // 3 s at the timecode's 25/1.
    EXPECT_EQ(75, built.timecodeDuration());
}

TEST(TrackProxy, UnknownFileDurationsGiveMinusOneUntilKnown)
{
    Built built;
    // Sound runs at 25/1 here instead of the fixture's 48000/1, so the lengths of both tracks and
    // of the timecode count the same units.
    St::SourcePackage* file = filePackage(*built.md, {picture(2, -1), sound(3, -1, Rational<int>(25))});
    std::list<OP::TrackProxy*> tracks = built.mp->addPackage(0, *file);
    ASSERT_EQ(2u, tracks.size());
    built.b->update();
    for (OP::TrackProxy* track : tracks)
    {
        EXPECT_EQ(-1, lengthOf(clipOf(*track, 0).duration()));
        EXPECT_EQ(-1, lengthOf(track->track().sequence()->duration()));
    }
    EXPECT_EQ(-1, built.timecodeDuration());

    // Only the file package is changed; the material tracks are not touched by hand. The next
    // update() has to read the file tracks again to get away from -1, and the timecode then takes
    // the longer of 250 and 300.
    setFileDuration(trackOf(*file, 0), 250);
    setFileDuration(trackOf(*file, 1), 300);
    built.b->update();
    EXPECT_EQ(250, lengthOf(clipOf(*tracks.front(), 0).duration()));
    EXPECT_EQ(300, lengthOf(tracks.back()->track().sequence()->duration()));
    EXPECT_EQ(300, built.timecodeDuration());
}

// A multiplexer ends every track of its container where the shortest
// stream ended, after the header was first written with each stream's own
// length: the material follows the file tracks, else it claims essence the
// file does not hold (and readers refuse the package).
TEST(TrackProxy, KnownFileDurationsThatChangeAreFollowed)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 13), sound(3, 13, Rational<int>(25))});
    std::list<OP::TrackProxy*> tracks = built.mp->addPackage(0, *file);
    ASSERT_EQ(2u, tracks.size());
    built.b->update();
    EXPECT_EQ(13, lengthOf(tracks.back()->track().sequence()->duration()));
    EXPECT_EQ(13, built.timecodeDuration());

    // Both tracks get shorter, from 13 to 2. An update that kept the first known length, or the
    // longest seen so far, would leave 13 here.
    setFileDuration(trackOf(*file, 0), 2);
    setFileDuration(trackOf(*file, 1), 2);
    built.b->update();
    for (OP::TrackProxy* track : tracks)
    {
        EXPECT_EQ(2, lengthOf(clipOf(*track, 0).duration()));
        EXPECT_EQ(2, lengthOf(track->track().sequence()->duration()));
    }
    EXPECT_EQ(2, built.timecodeDuration());
}

TEST(TrackProxy, ATrackWithoutClipsLeavesTheTimecodeUnknown)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 250)});
    built.mp->addPackage(0, *file);
    // One track whose end is not known is enough to make the timecode's duration unknown, even
    // though the other track has 250 units. The empty track is not an error and update() leaves
    // its sequence without a Duration.
    OP::TrackProxy* empty = built.mp->addTrack(0, nullptr);
    built.b->update();
    EXPECT_EQ(-1, built.timecodeDuration());
    EXPECT_TRUE(*empty->track().sequence()->dataDefinition() == St::StructuralMetadataULs::null());
    EXPECT_EQ(nullptr, empty->track().sequence()->duration());
    EXPECT_TRUE(empty->track().editRate()->value() == Rational<int>(-1));
}

TEST(TrackProxy, OriginsCountEditUnitsOfTheirOwnTrack)
{
    Built built;
    // 2 s of picture from 0; 2 s of sound from 50 edit units at 50/1 (1 s).
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 50), sound(3, 100, Rational<int>(50))});
    Rational<int> const pictureRate(25);
    Rational<int> const soundRate(50);
    built.mp->addTrack(0, &pictureRate)->addClip(*file, trackOf(*file, 0));
    // The origin of 50 counts units of 1/50 s, which is 1 s. Counted at the timecode's 25/1 it
    // would be 2 s, and the end would come out as 4 s or 100 units instead of 75.
    OP::TrackProxy* late = built.mp->addTrack(50, &soundRate);
    late->addClip(*file, trackOf(*file, 1));
    built.b->update();
    EXPECT_EQ(50, late->track().origin()->value());
    // From 0 s to 3 s at 25/1.
    EXPECT_EQ(75, built.timecodeDuration());
}

TEST(MaterialPackageProxy, AddPackageMakesOneTrackPerEssenceTrack)
{
    Built built;
    St::SourcePackage* file =
        filePackage(*built.md, {timecode(1, 100), picture(2, 100), sound(3, 192000), sound(4, 192000)});
    // The file package's timecode track gets no material track, so four file tracks make three
    // proxies.
    std::list<OP::TrackProxy*> tracks = built.mp->addPackage(0, *file);
    ASSERT_EQ(3u, tracks.size());
    std::vector<Ty::UniversalLabel> kinds;
    // Two separate counts that happen to run alike: the file's own timecode track has ID 1, and so
    // has the material package's, so both sets of essence tracks start at 2.
    unsigned int expectedSource = 2;
    unsigned int expectedID = 2;
    for (OP::TrackProxy* track : tracks)
    {
        ASSERT_EQ(1u, track->track().sequence()->structuralComponentsCount());
        EXPECT_EQ(expectedSource++, clipOf(*track, 0).sourceTrack()->value());
        EXPECT_EQ(expectedID++, track->track().trackID()->value());
    }
    built.b->update();
    // Each material track runs at its file track's rate: 4 s everywhere.
    EXPECT_EQ(192000, lengthOf(tracks.back()->track().sequence()->duration()));
    EXPECT_TRUE(tracks.back()->track().editRate()->value() == Rational<int>(48000));
    EXPECT_EQ(100, lengthOf(tracks.front()->track().sequence()->duration()));
    EXPECT_TRUE(*tracks.front()->track().sequence()->dataDefinition() == St::DataDefinitionULs::picture());
    // The three material tracks and the timecode track.
    EXPECT_EQ(4u, built.mp->materialPackage().tracksCount());
    EXPECT_EQ(100, built.timecodeDuration());
}

TEST(MaterialPackageProxy, FileTracksWhoseDataDefinitionHasAnotherVersionByteAreClipped)
{
    // Picture and sound labels of another register version (byte 8 05 and
    // 0d): the same data definitions, so each gets its material track, and
    // one material track takes clips of both versions.
    Built built;
    Ty::UniversalLabel const picture5 = label(L"06.0e.2b.34.04.01.01.05.01.03.02.02.01.00.00.00");
    Ty::UniversalLabel const sound13 = label(L"06.0e.2b.34.04.01.01.0d.01.03.02.02.02.00.00.00");
    Ty::UniversalLabel const timecode5 = label(L"06.0e.2b.34.04.01.01.05.01.03.02.01.01.00.00.00");
    St::SourcePackage* file = filePackage(*built.md, {TrackShape{timecode5, 1, Rational<int>(25), 100},
                                                      TrackShape{picture5, 2, Rational<int>(25), 100},
                                                      TrackShape{sound13, 3, Rational<int>(48000), 192000}});
    // The timecode label with version byte 05 must be recognized as timecode as well, or a third
    // material track would appear.
    std::list<OP::TrackProxy*> const tracks = built.mp->addPackage(0, *file);
    ASSERT_EQ(2u, tracks.size());
    EXPECT_EQ(2u, clipOf(*tracks.front(), 0).sourceTrack()->value());
    EXPECT_EQ(3u, clipOf(*tracks.back(), 0).sourceTrack()->value());

    St::SourcePackage* current = filePackage(*built.md, {picture(2, 100)});
    // The track was started by a picture clip with version byte 05, and this clip carries the
    // fixture's picture label. Comparing all 16 bytes for equality would be too strict here.
    tracks.front()->addClip(*current, trackOf(*current, 0));
    EXPECT_EQ(2u, tracks.front()->track().sequence()->structuralComponentsCount());
}

TEST(TrackProxy, ClipsOfAnotherDataDefinitionAreRefused)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 100), sound(3, 100)});
    OP::TrackProxy* track = built.mp->addTrack(0, nullptr);
    // This clip fixes the track's kind as picture, and later clips are measured against it.
    track->addClip(*file, trackOf(*file, 0));
    // Taken after the first clip: two in the file package and one in the material track. The
    // refused call must not add a fourth.
    size_t const clips = built.sourceClipCount();
    EXPECT_EQ("dataDefinition_ == *dataDefinition: Adding tracks with different Data Definitions",
              messageOf<Ex::InvalidFormat>([&] { track->addClip(*file, trackOf(*file, 1)); }));
    EXPECT_EQ(1u, track->track().sequence()->structuralComponentsCount());
    EXPECT_EQ(clips, built.sourceClipCount());
}

TEST(TrackProxy, FileTracksThatCannotBeClippedAreRefused)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 100)});
    Kavrel::Metadata::PartitionMetadata& md = *built.md;
    OP::TrackProxy* track = built.mp->addTrack(0, nullptr);

    // The refused tracks below are given to addClip() one after the other, and each repair leads
    // to the next check: the kind of track, then the edit rate, the sequence and the data
    // definition. The messages therefore also pin the order of the checks.
    St::StaticTrack* staticTrack = St::createMetadataSet<St::StaticTrack>(md, St::StructuralMetadataKeys::staticTrack());
    EXPECT_EQ("tt != 0: Only Timeline Tracks are allowed",
              messageOf<Ex::InvalidFormat>([&] { track->addClip(*file, *staticTrack); }));

    St::TimelineTrack* bare = St::createMetadataSet<St::TimelineTrack>(md, St::StructuralMetadataKeys::timelineTrack());
    EXPECT_EQ("rate != 0: Track has no Edit Rate", messageOf<Ex::InvalidFormat>([&] { track->addClip(*file, *bare); }));
    Ty::Rational const rate(25, 1);
    bare->editRate(&rate);
    EXPECT_EQ("seq != 0: Track has no Sequence", messageOf<Ex::InvalidFormat>([&] { track->addClip(*file, *bare); }));
    bare->sequence(St::createMetadataSet<St::Sequence>(md, St::StructuralMetadataKeys::sequence()));
    EXPECT_EQ("dataDefinition != 0: Sequence has no Data Definition",
              messageOf<Ex::InvalidFormat>([&] { track->addClip(*file, *bare); }));
    // The form with start and length needs the file sequence's Duration and asserts it. That check
    // comes before the one on the data definition, which is still missing here too.
    EXPECT_EQ("sequence != 0 && sequence -> duration () != 0",
              messageOf<Ex::Assertion>([&] { track->addClip(*file, *bare, 1, 2); }));

    EXPECT_EQ(0u, track->track().sequence()->structuralComponentsCount());
    // The one clip is the file package's own.
    EXPECT_EQ(1u, built.sourceClipCount());
    // Nothing was taken from the refused tracks.
    EXPECT_TRUE(*track->track().sequence()->dataDefinition() == St::StructuralMetadataULs::null());
}

TEST(TrackProxy, ASubClipAtRateZeroLeavesNoOrphanSourceClip)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 100)});
    Rational<int> const zero(0);
    // A rate of zero is given, so the track does not take over the file's 25/1, and turning the
    // start and length into seconds has no valid divisor.
    OP::TrackProxy* track = built.mp->addTrack(0, &zero);
    size_t const clips = built.sourceClipCount();
    EXPECT_EQ("den != zero", messageOf<Ex::Assertion>([&] { track->addClip(*file, trackOf(*file, 0), 10, 20); }));
    EXPECT_EQ(clips, built.sourceClipCount());
    EXPECT_EQ(0u, track->track().sequence()->structuralComponentsCount());
    // Nor did the refused picture clip give the track its data definition.
    St::SourcePackage* sound = filePackage(*built.md, {::OPFixtures::sound(2, 100)}, &soundContainer());
    // A sound clip is accepted only if the refused picture clip left the data definition unset.
    // Added whole, it gets through even at rate zero, where the sub-clip did not.
    track->addClip(*sound, trackOf(*sound, 0));
    EXPECT_EQ(1u, track->track().sequence()->structuralComponentsCount());
}

TEST(TrackProxy, ARefusedSubClipLeavesAnUnknownRateUnknown)
{
    Built built;
    // This time the zero comes from the file track. The material track has no rate of its own, so
    // the failing call would be the one to give it one.
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 100, Rational<int>(0))});
    OP::TrackProxy* track = built.mp->addTrack(0, nullptr);
    EXPECT_EQ("den != zero", messageOf<Ex::Assertion>([&] { track->addClip(*file, trackOf(*file, 0), 10, 20); }));
    St::SourcePackage* other = filePackage(*built.md, {picture(2, 100, Rational<int>(50))});
    track->addClip(*other, trackOf(*other, 0));
    built.b->update();
    // Had the refused clip left its 0 behind, the track would not have taken 50/1 from the next
    // one.
    EXPECT_TRUE(track->track().editRate()->value() == Rational<int>(50));
}

TEST(TrackProxy, ClipUpdatesRefuseFileTracksTheyCannotMeasure)
{
    {
        Built built;
        St::SourcePackage* file = filePackage(*built.md, {picture(2, 100)});
        Rational<int> const rate(25);
        built.mp->addTrack(0, &rate)->addClip(*file, trackOf(*file, 0));
        Ty::Rational const zero(0, 1);
        // The rate is changed after addClip() has accepted the track, so the refusal comes from
        // update(), which reads the file track again. The cast is there to reach editRate(), a
        // member of timeline tracks.
        dynamic_cast<St::TimelineTrack&>(trackOf(*file, 0)).editRate(&zero);
        EXPECT_EQ("originalEditRate.numerator () != 0: Track edit rate is 0",
                  messageOf<Ex::InvalidFormat>([&] { built.b->update(); }));
    }
    {
        Built built;
        St::SourcePackage* file = filePackage(*built.md, {picture(2, 100)});
        built.mp->addTrack(0, nullptr)->addClip(*file, trackOf(*file, 0));
        St::TimecodeComponent* stranger =
            St::createMetadataSet<St::TimecodeComponent>(*built.md, St::StructuralMetadataKeys::timecodeComponent());
        // The new component goes behind the file's own clip, in a sequence that was in order when
        // addClip() read it. Measuring the track in update() goes through its components and stops
        // at this one.
        trackOf(*file, 0).sequence()->addStructuralComponent(1, stranger);
        EXPECT_EQ("clip != 0: The sequence contains a Structural Component that is not a Source Clip.",
                  messageOf<Ex::InvalidFormat>([&] { built.b->update(); }));
    }
}

TEST(MaterialPackageProxy, AddPackageRefusesTracksWithoutSequence)
{
    Built built;
    St::SourcePackage* file = filePackage(*built.md, {picture(2, 100)});
    St::TimelineTrack* bare =
        St::createMetadataSet<St::TimelineTrack>(*built.md, St::StructuralMetadataKeys::timelineTrack());
    // Index 1 puts the bare track behind the picture track, so addPackage() has already made one
    // material track when it fails.
    file->addTrack(1, bare);
    EXPECT_EQ("seq != 0", messageOf<Ex::Assertion>([&] { built.mp->addPackage(0, *file); }));
    // The track made before the failure stays.
    EXPECT_EQ(2u, built.mp->materialPackage().tracksCount());
}

TEST(TrackProxy, ASubClipGivenAsUnknownStaysUnknown)
{
    // At 1/1 an unknown -1 edit units is -1 s exactly: still the clip's own
    // duration, never the whole file track's.
    for (int rateValue : {1, 25})
    {
        Built built;
        Rational<int> const rate(rateValue);
        St::SourcePackage* file = filePackage(*built.md, {picture(2, 100, rate)});
        OP::TrackProxy* track = built.mp->addTrack(0, &rate);
        // Start 10 with an unknown length. The start must be kept, and the file track's known 100
        // units must not be filled in for the -1.
        track->addClip(*file, trackOf(*file, 0), 10, -1);
        built.b->update();
        EXPECT_EQ(10, clipOf(*track, 0).startPosition()->value()) << rateValue;
        EXPECT_EQ(-1, lengthOf(clipOf(*track, 0).duration())) << rateValue;
        EXPECT_EQ(-1, lengthOf(track->track().sequence()->duration())) << rateValue;
        // The unknown length carries through from the clip to the sequence and on to the timecode,
        // though the file track's own duration is known.
        EXPECT_EQ(-1, built.timecodeDuration()) << rateValue;
    }
}
