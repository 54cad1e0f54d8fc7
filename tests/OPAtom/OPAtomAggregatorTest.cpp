// The OP-Atom aggregator: the files of one clip joined into one material,
// its refusals, and that a refusal leaves every file's metadata as it was.

#include "OPAtomSupport.h"

#include <Kavrel/OPBuilders/OPAtomAggregator.h>

#include <gtest/gtest.h>

#include <Kavrel/Metadata/Structural/StaticTrack.h>

#include <algorithm>
#include <functional>

namespace OPAtom
{
namespace
{

/// The header metadata as serialized: equal bytes, equal metadata.
Bytes snapshot(OPB::OPAtomBuilder& b)
{
    ByteFixtures::ByteSink sink;
    // One call yields the whole header metadata as bytes, so a test takes a snapshot before the
    // step under test, another after it, and needs no list of the sets that might have changed.
    b.metadata()->serialize(sink, false, K::Metadata::PartitionMetadata::SERIALIZATIONORDER_KEY, true);
    return sink.bytes();
}

// Reads component 0 only, so the track must have a sequence with at least one component. The cast
// is to a reference: a first component of another type throws std::bad_cast instead of giving a
// null pointer to check.
St::SourceClip& clipOf(St::Track const* track)
{
    return dynamic_cast<St::SourceClip&>(*track->sequence()->structuralComponent(0));
}

// The failed condition, a colon, then the reason. The tests compare the whole text, so rewording
// it in the aggregator breaks them.
std::string const FEWER_THAN_TWO =
    "opAtomBuilders_.size () > 1: Can only aggregate 2 or more OPAtomBuilder's.";

// Three ways to stay below two builders: none, one, and one with a null beside it. All must give
// the same message.
TEST(OPAtomAggregator, FewerThanTwoBuildersAreRefused)
{
    AtomFile one;
    Bytes const before = snapshot(*one.builder);
    {
        OPB::OPAtomAggregator none;
        EXPECT_EQ(FEWER_THAN_TWO, messageOf<K::Exceptions::OperationNotAllowed>([&] { none.commit(); }));
    }
    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(one.builder.get());
    // The refused commit leaves the aggregator usable: the same object takes another add and a
    // second commit below.
    EXPECT_EQ(FEWER_THAN_TWO, messageOf<K::Exceptions::OperationNotAllowed>([&] { aggregator.commit(); }));
    // A null builder is no builder.
    aggregator.addOPAtomBuilder(nullptr);
    EXPECT_EQ(FEWER_THAN_TWO, messageOf<K::Exceptions::OperationNotAllowed>([&] { aggregator.commit(); }));
    // One comparison at the end covers both refused commits that had this file.
    EXPECT_EQ(before, snapshot(*one.builder));
}

TEST(OPAtomAggregator, TheSameBuilderTwiceIsRefused)
{
    AtomFile one;
    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(one.builder.get());
    // The duplicate is refused by the add itself, not put off to the commit.
    EXPECT_EQ("!contains (builder): An OPAtomBuilder can be aggregated only once.",
              messageOf<K::Exceptions::OperationNotAllowed>([&] { aggregator.addOPAtomBuilder(one.builder.get()); }));
    // It was not added: one builder still is too few.
    EXPECT_EQ(FEWER_THAN_TWO, messageOf<K::Exceptions::OperationNotAllowed>([&] { aggregator.commit(); }));
}

TEST(OPAtomAggregator, PictureAndSoundBecomeOneMaterialOfThreeTracks)
{
    FileShape sound;
    // Gives the sound file package a timecode track beside its essence track, so that the
    // renumbering below has two tracks to put in order.
    sound.timecode = true;
    AtomFile picture(pictureShape());
    AtomFile audio(sound);
    // The three UMIDs are taken as values before the commit, because the commit changes the audio
    // file's material package UID. Holding references instead could compare a UID with itself.
    K::Types::UMID32 const master = *picture.materialPackage().packageUID();
    K::Types::UMID32 const pictureFile = *picture.file->packageUID();
    K::Types::UMID32 const soundFile = *audio.file->packageUID();
    // The two material packages must start with different UIDs; if they were equal, the check for
    // the master's UID below would pass even if the commit did nothing.
    ASSERT_TRUE(master != *audio.materialPackage().packageUID());

    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(picture.builder.get());
    aggregator.addOPAtomBuilder(audio.builder.get());
    aggregator.commit();

    // Both files must end up describing the same material, so each check runs on the master and on
    // the other file alike.
    for (AtomFile const* f : {&picture, &audio})
    {
        St::MaterialPackage& mp = f->materialPackage();
        EXPECT_TRUE(master == *mp.packageUID());
        // Must stop the test on failure, since the lines below fetch tracks 1 and 2 by index.
        ASSERT_EQ((std::vector<unsigned int>{0, 1, 2}), trackIDs(mp));
        EXPECT_TRUE(St::isTimeCodeTrack(mp.track(0)));
        EXPECT_EQ(bytesOf(St::DataDefinitionULs::picture()), bytesOf(*mp.track(1)->sequence()->dataDefinition()));
        EXPECT_EQ(bytesOf(St::DataDefinitionULs::audio()), bytesOf(*mp.track(2)->sequence()->dataDefinition()));
        // Each clip names its file package's track by the new number.
        EXPECT_EQ(1u, clipOf(mp.track(1)).sourceTrack()->value());
        EXPECT_EQ(2u, clipOf(mp.track(2)).sourceTrack()->value());
        EXPECT_TRUE(pictureFile == *clipOf(mp.track(1)).sourcePackageUID());
        EXPECT_TRUE(soundFile == *clipOf(mp.track(2)).sourcePackageUID());
        // Each track keeps the length of its own file, counted in its own units: 50 for the
        // picture, 48000 for the sound. Nothing is converted to the master's rate.
        EXPECT_EQ(50, durationOf(mp.track(1)->sequence()));
        EXPECT_EQ(48000, durationOf(mp.track(2)->sequence()));
    }

    // The file packages: the essence track numbered as its material track,
    // the timecode track moved first as track 0, the descriptor linked.
    EXPECT_EQ((std::vector<unsigned int>{1}), trackIDs(*picture.file));
    // The sound was added second, so its essence track is 2 here as well. Track 1 belongs to the
    // picture and has no counterpart in this package, which leaves the gap.
    EXPECT_EQ((std::vector<unsigned int>{0, 2}), trackIDs(*audio.file));
    EXPECT_TRUE(St::isTimeCodeTrack(audio.file->track(0)));
    for (AtomFile const* f : {&picture, &audio})
    {
        St::FileDescriptor& descriptor = dynamic_cast<St::FileDescriptor&>(*f->file->descriptor());
        St::TimelineTrack& track = essenceTrackOf(*f->file);
        // The link has to follow the renumbering. In the sound file the essence track is now 2,
        // and a descriptor that kept another number would no longer name it.
        EXPECT_EQ(trackIDOf(&track), descriptor.linkedTrack()->value());
        EXPECT_EQ(durationOf(track.sequence()), descriptor.containerDuration()->value());
    }

    // Each file now names the whole clip: two essence tracks in its material
    // package, which the next update shows in the label's qualifier.
    audio.builder->update();
    // Counting from 0, byte 13 is 02, the bit for two or more essence tracks. The 01 bit stays
    // clear because every track has a single clip.
    EXPECT_EQ(hex("06 0e 2b 34 04 01 01 02 0d 01 02 01 10 02 00 00"), prefaceOP(*audio.builder));
}

TEST(OPAtomAggregator, ATrackAddedAfterTheCommitTakesANewTrackID)
{
    // After the commit the first file holds tracks 0, 1 and 2, of which its
    // proxy made only 1: the next proxy's own count would give it 2 again.
    AtomFile picture(pictureShape());
    AtomFile audio;
    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(picture.builder.get());
    aggregator.addOPAtomBuilder(audio.builder.get());
    aggregator.commit();
    // The proxy predates the commit and did not make the tracks copied in, so the new ID must come
    // from the IDs present in the package: the highest is 2, hence 3.
    OPB::TrackProxy* later = picture.proxy->addTrack(0, nullptr);
    ASSERT_NE(nullptr, later);
    EXPECT_EQ(3u, trackIDOf(&later->track()));
    std::vector<unsigned int> ids = trackIDs(picture.materialPackage());
    // Only the set of IDs matters here, not where the new track was inserted, so the list is
    // sorted before it is compared.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), ids);
}

TEST(OPAtomAggregator, TheCopiesAreDeepAndBelongToTheirFile)
{
    AtomFile picture(pictureShape());
    AtomFile audio;
    // Before the commit the essence track stands at index 0 with the timecode track after it; the
    // commit moves the timecode track to the front. The pointer is therefore kept to identify the
    // original, and it is dereferenced after the commit.
    St::Track* soundMaterial = audio.materialPackage().track(0);
    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(picture.builder.get());
    aggregator.addOPAtomBuilder(audio.builder.get());
    aggregator.commit();

    St::Track* copy = picture.materialPackage().track(2);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(soundMaterial, copy);
    // The copy is a set of its own and needs its own instance UID, even though it describes the
    // same track.
    EXPECT_FALSE(*soundMaterial->instanceUID() == *copy->instanceUID());
    // Ownership is checked at all three levels, track, sequence and clip. A copy that stopped at
    // the track would still share its sequence with the other file.
    EXPECT_EQ(picture.builder->metadata().get(), copy->owner());
    ASSERT_NE(nullptr, copy->sequence());
    EXPECT_NE(soundMaterial->sequence(), copy->sequence());
    EXPECT_EQ(picture.builder->metadata().get(), copy->sequence()->owner());
    EXPECT_EQ(picture.builder->metadata().get(), clipOf(copy).owner());
    EXPECT_EQ(2u, trackIDOf(copy));
}

// The order of addition numbers the tracks, not the kind of essence.
TEST(OPAtomAggregator, TheOrderOfAdditionNumbersTheTracks)
{
    // Sound is added first and picture second, so a numbering that put picture first would give 2
    // to this file and fail.
    AtomFile audio;
    AtomFile picture(pictureShape());
    AtomFile second;
    OPB::OPAtomAggregator aggregator;
    for (AtomFile const* f : {&audio, &picture, &second})
        aggregator.addOPAtomBuilder(f->builder.get());
    aggregator.commit();

    // The first builder added is the master, here a sound file. Its material package UID is the
    // one all three files have to carry.
    K::Types::UMID32 const master = *audio.materialPackage().packageUID();
    for (AtomFile const* f : {&audio, &picture, &second})
    {
        St::MaterialPackage& mp = f->materialPackage();
        EXPECT_TRUE(master == *mp.packageUID());
        // Three files give three essence tracks after the timecode track 0, in every file.
        ASSERT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), trackIDs(mp));
        EXPECT_EQ(bytesOf(St::DataDefinitionULs::audio()), bytesOf(*mp.track(1)->sequence()->dataDefinition()));
        EXPECT_EQ(bytesOf(St::DataDefinitionULs::picture()), bytesOf(*mp.track(2)->sequence()->dataDefinition()));
        EXPECT_EQ(bytesOf(St::DataDefinitionULs::audio()), bytesOf(*mp.track(3)->sequence()->dataDefinition()));
        // In each copy the clip refers to the file package's track by the same number as the
        // material track that holds it.
        for (unsigned int t = 1; t <= 3; ++t)
            EXPECT_EQ(t, clipOf(mp.track(t)).sourceTrack()->value());
    }
    // A file package takes only the number of its own file: 1, 2 and 3 in the order of addition.
    EXPECT_EQ(1u, trackIDOf(&essenceTrackOf(*audio.file)));
    EXPECT_EQ(2u, trackIDOf(&essenceTrackOf(*picture.file)));
    EXPECT_EQ(3u, trackIDOf(&essenceTrackOf(*second.file)));
    // A copy keeps pointing to the file package its essence came from, not to that of the file it
    // was copied into.
    EXPECT_TRUE(*clipOf(second.materialPackage().track(1)).sourcePackageUID() == *audio.file->packageUID());
}

/// A fault made in one of three files (0 the master); the others are
/// sound, so that a commit that did not check first would have edited them.
struct Fault
{
    char const* name;
    // Index into the array of files built for each run. Most faults sit in the last file, where a
    // commit that checked as it went would already have edited the first two.
    unsigned int file;
    // Runs before the snapshots are taken, so the damage itself belongs to the state that must be
    // preserved.
    std::function<void(AtomFile&)> make;
    // The text of the failed condition, so that a case passes only if its own check refuses the
    // file and not some other one.
    char const* message;
};

// Essence that is neither picture nor sound, for a file in which the search for such a track finds
// nothing.
FileShape dataShape()
{
    FileShape shape;
    shape.dataDefinition = St::DataDefinitionULs::data();
    return shape;
}

void dropMaterialPackage(AtomFile& f)
{
    // Package 0 is the material package. A file package is added in its place to keep the count at
    // two; otherwise the check on packagesCount would refuse the file first and the missing
    // material package would never be reached.
    storageOf(*f.builder).removePackage(0);
    filePackage(*f.builder);
}

TEST(OPAtomAggregator, ARefusalLeavesEveryFileAsItWas)
{
    std::vector<Fault> const faults = {
        {"file track without duration", 2, [](AtomFile& f) { essenceTrackOf(*f.file).sequence()->duration(nullptr); },
         "track -> sequence () -> duration () != 0"},
        {"no descriptor", 2, [](AtomFile& f) { f.file->descriptor(nullptr); }, "fileDescriptor != 0"},
        {"two clips on the material track", 2,
         [](AtomFile& f) { f.track->addClip(*f.file, essenceTrackOf(*f.file)); },
         "sequence -> structuralComponentsCount () == 1"},
        {"a third package", 2, [](AtomFile& f) { filePackage(*f.builder); },
         "contentStorage -> packagesCount () == 2"},
        {"no ContentStorage", 1, [](AtomFile& f) { prefaceOf(*f.builder).contentStorage(nullptr); },
         "contentStorage != 0"},
        {"no material package in the master", 0, dropMaterialPackage, "masterMP != 0"},
        {"no material package", 2, dropMaterialPackage, "materialPackage != 0"},
        {"a static track in the file package", 2,
         [](AtomFile& f) {
             K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata = f.builder->metadata();
             // Created in the file's own metadata and appended, since the index equals the current
             // track count. A StaticTrack is no TimelineTrack, so the cast in the expected message
             // gives null.
             f.file->addTrack(f.file->tracksCount(), St::createMetadataSet<St::StaticTrack>(
                                                         *metadata, St::StructuralMetadataKeys::staticTrack()));
         },
         "dynamic_cast <TimelineTrack*> (track) != 0"},
        {"a file track without sequence", 2, [](AtomFile& f) { essenceTrackOf(*f.file).sequence(nullptr); },
         "sequence != 0"},
        // The master's material package lacks its timecode track: the other
        // file's track could not go after its own.
        {"a material package too short", 0, [](AtomFile& f) { f.materialPackage().removeTrack(1); },
         "index <= tracksCount"},
    };
    // Every fault gets three new files, so no damage carries over from one case to the next.
    for (Fault const& fault : faults)
    {
        AtomFile a;
        AtomFile b(pictureShape());
        AtomFile c;
        AtomFile* files[] = {&a, &b, &c};
        fault.make(*files[fault.file]);
        std::vector<Bytes> before;
        for (AtomFile* f : files)
            before.push_back(snapshot(*f->builder));
        OPB::OPAtomAggregator aggregator;
        for (AtomFile* f : files)
            aggregator.addOPAtomBuilder(f->builder.get());
        // These are broken structures and raise Assertion, unlike the misuse of the aggregator
        // itself, which raises OperationNotAllowed.
        EXPECT_EQ(fault.message, messageOf<K::Exceptions::Assertion>([&] { aggregator.commit(); })) << fault.name;
        for (unsigned int i = 0; i < 3; ++i)
            EXPECT_EQ(before[i], snapshot(*files[i]->builder)) << fault.name << ", file " << i;
    }
}

// One message for two causes that look alike in the metadata: after a commit a material package
// holds several essence tracks, just like a file made with more than one.
std::string const AGGREGATED = "essenceTrack == 0: An OP-Atom package holds one picture or sound track: this one "
                               "holds more, or its file was aggregated already.";

// A second commit would find the copies of the first: every essence track of
// a material package numbered alike, and the copies inserted again.
TEST(OPAtomAggregator, ASecondCommitIsRefusedAndChangesNothing)
{
    AtomFile picture(pictureShape());
    AtomFile audio;
    {
        OPB::OPAtomAggregator aggregator;
        aggregator.addOPAtomBuilder(picture.builder.get());
        aggregator.addOPAtomBuilder(audio.builder.get());
        aggregator.commit();
        // Taken after the first commit: it is the aggregated state that the second commit must
        // leave alone.
        Bytes const before[] = {snapshot(*picture.builder), snapshot(*audio.builder)};
        EXPECT_EQ(AGGREGATED, messageOf<K::Exceptions::OperationNotAllowed>([&] { aggregator.commit(); }));
        EXPECT_EQ(before[0], snapshot(*picture.builder));
        EXPECT_EQ(before[1], snapshot(*audio.builder));
    }
    // Another aggregator over the same files meets the same refusal.
    OPB::OPAtomAggregator again;
    // This aggregator is new and takes the files in reverse order, with the other one as master.
    // It knows nothing of the first commit, so the refusal must rest on what the files contain.
    again.addOPAtomBuilder(audio.builder.get());
    again.addOPAtomBuilder(picture.builder.get());
    EXPECT_EQ(AGGREGATED, messageOf<K::Exceptions::OperationNotAllowed>([&] { again.commit(); }));
    // Still three tracks each: neither refused commit inserted copies a second time.
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2}), trackIDs(picture.materialPackage()));
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2}), trackIDs(audio.materialPackage()));
}

// A file of two sound tracks is not one track of a clip: both would be
// numbered as the file, in its material or in its file package.
TEST(OPAtomAggregator, APackageOfTwoEssenceTracksIsRefused)
{
    std::vector<std::pair<char const*, std::function<void(AtomFile&)>>> const cases = {
        {"material package",
         [](AtomFile& f) {
             // The extra track goes into the material package only; the file package keeps its one
             // essence track.
             f.proxy->addTrack(0, nullptr)->addClip(*f.file, essenceTrackOf(*f.file));
             f.builder->update();
         }},
        {"file package",
         [](AtomFile& f) {
             K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata = f.builder->metadata();
             // Here the material package keeps its one essence track and the second is in the file
             // package, so counting material tracks alone would let this file through. Its ID 2 is
             // simply unused in that package so far.
             St::TimelineTrack* second = St::createTimelineTrack(*metadata, *f.file, St::DataDefinitionULs::audio(),
                                                                 2, 0x16010102, 0, R(48000, 1), 48000);
             St::addSourceClip(*metadata, second->sequence(), St::DataDefinitionULs::audio(), 0, 48000);
         }},
    };
    for (auto const& c : cases)
    {
        AtomFile a;
        AtomFile two;
        c.second(two);
        // The sound file goes first as master, so it would be the first to show edits made before
        // the other file was checked.
        Bytes const before[] = {snapshot(*a.builder), snapshot(*two.builder)};
        OPB::OPAtomAggregator aggregator;
        aggregator.addOPAtomBuilder(a.builder.get());
        aggregator.addOPAtomBuilder(two.builder.get());
        EXPECT_EQ(AGGREGATED, messageOf<K::Exceptions::OperationNotAllowed>([&] { aggregator.commit(); })) << c.first;
        EXPECT_EQ(before[0], snapshot(*a.builder)) << c.first;
        EXPECT_EQ(before[1], snapshot(*two.builder)) << c.first;
    }
}

TEST(OPAtomAggregator, AMaterialPackageOfDataOnlyIsRefused)
{
    AtomFile a;
    AtomFile data(dataShape());
    Bytes const before = snapshot(*a.builder);
    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(&*a.builder);
    aggregator.addOPAtomBuilder(&*data.builder);
    // A data track is not counted as picture or sound, so the search ends without a track. That is
    // an Assertion, whereas a track too many gives OperationNotAllowed.
    EXPECT_EQ("track != 0", messageOf<K::Exceptions::Assertion>([&] { aggregator.commit(); }));
    EXPECT_EQ(before, snapshot(*a.builder));
}

} // namespace
} // namespace OPAtom
