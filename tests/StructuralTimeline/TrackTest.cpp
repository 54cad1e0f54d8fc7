// Timeline, event and static tracks: the track properties through the
// virtual accessors of Track, each subclass's own, and the sequence
// reference.

#include "TimelineFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

using namespace TimelineFixtures;
namespace PMF = PartitionMetadataFixtures;

// Runs the same reads and writes on a timeline, an event and a static track through Track
// pointers, so a subclass whose virtual accessors fail to reach its own properties shows up here.
// A getter answers null while the property is empty and a pointer to the value once it is set.
TEST(Track, EveryTrackReadsThroughTheBase)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::vector<St::Track*> const tracks = {
        create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack()),
        create<St::EventTrack>(*md, StructuralMetadataKeys::eventTrack()),
        create<St::StaticTrack>(*md, StructuralMetadataKeys::staticTrack())};
    unsigned int n = 0;
    for (St::Track* track : tracks)
    {
        // The trace is taken before n is counted up: a failure reported under trace 0 belongs to
        // the track given ID 1 and number 0x15010501.
        SCOPED_TRACE(n);
        EXPECT_EQ(nullptr, track->trackID());
        EXPECT_EQ(nullptr, track->trackNumber());
        EXPECT_EQ(nullptr, track->trackName());
        EXPECT_EQ(nullptr, track->sequence());

        K::Types::UInt32 const id(++n);
        K::Types::UInt32 const number(0x15010500 + n);
        K::Types::UTF16String const name(L"V1");
        track->trackID(&id);
        track->trackNumber(&number);
        track->trackName(&name);
        St::Sequence* sequence = create<St::Sequence>(*md, StructuralMetadataKeys::sequence());
        track->sequence(sequence);

        EXPECT_EQ(n, track->trackID()->value());
        EXPECT_EQ(0x15010500 + n, track->trackNumber()->value());
        EXPECT_EQ(std::wstring(L"V1"), track->trackName()->value());
        EXPECT_EQ(sequence, track->sequence());
        // Null empties the property. The name may go this way, while the track ID refuses it, as
        // ARequiredPropertyRefusesToBeEmptied shows.
        track->trackName(nullptr);
        EXPECT_EQ(nullptr, track->trackName());
    }
}

TEST(Track, TimelineAndEventTracksKeepTheirRatesAndOrigins)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::TimelineTrack* timeline = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    St::EventTrack* event = create<St::EventTrack>(*md, StructuralMetadataKeys::eventTrack());
    EXPECT_EQ(nullptr, timeline->editRate());
    EXPECT_EQ(nullptr, timeline->origin());
    EXPECT_EQ(nullptr, event->eventEditRate());
    EXPECT_EQ(nullptr, event->eventOrigin());

    // With 30000/1001 a swapped or reduced fraction would be noticed, and the negative origin
    // needs a signed position.
    K::Types::Rational const ntsc(30000, 1001);
    K::Types::Position const preroll(-5);
    timeline->editRate(&ntsc);
    timeline->origin(&preroll);
    K::Types::Rational const pal(25, 1);
    K::Types::Position const later(7);
    event->eventEditRate(&pal);
    event->eventOrigin(&later);

    EXPECT_EQ(30000, timeline->editRate()->numerator());
    EXPECT_EQ(1001, timeline->editRate()->denominator());
    EXPECT_EQ(-5, timeline->origin()->value());
    EXPECT_EQ(25, event->eventEditRate()->numerator());
    EXPECT_EQ(7, event->eventOrigin()->value());
    // Each class keeps its own labels: an event track has no EditRate.
    EXPECT_THROW(timeline->find(StructuralMetadataULs::eventEditRate()), K::Exceptions::NotFound);
    // Both tracks have a rate set by now, so NotFound comes from the foreign label and not from an
    // empty track. The lookup by label throws where a typed getter would answer null.
    EXPECT_THROW(event->find(StructuralMetadataULs::editRate()), K::Exceptions::NotFound);

    event->eventOrigin(nullptr);
    EXPECT_EQ(nullptr, event->eventOrigin());
}

// The refusal must come before the stored value is touched: after the InvalidChange the ID still
// reads 4.
TEST(Track, ARequiredPropertyRefusesToBeEmptied)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::TimelineTrack* track = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    K::Types::UInt32 const id(4);
    track->trackID(&id);
    EXPECT_THROW(track->trackID(nullptr), K::Exceptions::InvalidChange);
    ASSERT_NE(nullptr, track->trackID());
    EXPECT_EQ(4u, track->trackID()->value());
}

// The sequence getter has to check what the reference leads to. A target of another class and a
// missing target both read as null, without an exception.
TEST(Track, ASequenceThatIsNoSequenceReadsAsNone)
{
    // A track whose Sequence names a source clip, and one whose Sequence
    // names nothing.
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // The source clip gets instance UID 5, which the first track then names as its sequence. No
    // set here has UID 6, so the second track's reference leads nowhere.
    PMF::loadSet(*md, StructuralMetadataKeys::sourceClip(), PMF::instanceUIDItem(5));
    // The typed setter takes a Sequence, so a reference to a source clip has to be written as the
    // bytes of a local set. The cast gives null if the loaded set is no timeline track, which the
    // assertions below catch before the pointers are used.
    St::TimelineTrack* wrong = dynamic_cast<St::TimelineTrack*>(PMF::loadSet(
        *md, StructuralMetadataKeys::timelineTrack(), PMF::instanceUIDItem(1) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), PMF::uid(5))));
    St::TimelineTrack* dangling = dynamic_cast<St::TimelineTrack*>(PMF::loadSet(
        *md, StructuralMetadataKeys::timelineTrack(), PMF::instanceUIDItem(2) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), PMF::uid(6))));
    ASSERT_NE(nullptr, wrong);
    ASSERT_NE(nullptr, dangling);
    EXPECT_EQ(nullptr, wrong->sequence());
    EXPECT_EQ(nullptr, dangling->sequence());
}

// A reference holds the target's instance UID and is resolved among the sets of the owner, so both
// sets must belong to the same metadata. The refused call leaves the reference empty.
TEST(Track, ASequenceOfAnotherMetadataIsRefused)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::StaticTrack* track = create<St::StaticTrack>(*md, StructuralMetadataKeys::staticTrack());
    St::Sequence* foreign = create<St::Sequence>(*elsewhere, StructuralMetadataKeys::sequence());
    EXPECT_EQ(sameOwner("metadataSet -> owner () == mSetToReference -> owner ()"),
              messageOf<K::Exceptions::Assertion>([&] { track->sequence(foreign); }));
    EXPECT_EQ(nullptr, track->sequence());
}

TEST(Track, ATrackWithoutOwnerCannotFollowItsSequence)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    K::MetaMetadata::MetaMetadataSet const* trackClass =
        md->partitionDictionary().dictionary()->find(StructuralMetadataKeys::timelineTrack());
    // Built straight from its class definition with a null owner, the track has properties but no
    // metadata in which a reference could be looked up.
    St::TimelineTrack track(trackClass, nullptr);
    EXPECT_EQ(nullptr, track.sequence()); // nothing to follow
    St::Sequence sequence(md->partitionDictionary().dictionary()->find(StructuralMetadataKeys::sequence()), nullptr);
    K::Types::UUID const uid = PMF::uuid(9);
    // The reference stores the sequence's instance UID, so the sequence gets one by hand before
    // the track is pointed at it.
    dynamic_cast<Md::SimpleElement*>(sequence.find(StructuralMetadataULs::instanceUID()))
        ->set(std::unique_ptr<K::Types::SimpleDataType>(new K::Types::UUID(uid)), false);
    track.sequence(&sequence); // two sets without owner share it
    // The owner matters once there is a UID to look up: the same getter answered null while the
    // reference was empty, and now fails on the missing owner.
    EXPECT_EQ("metadataSet -> owner () != 0", messageOf<K::Exceptions::Assertion>([&] { track.sequence(); }));
}
