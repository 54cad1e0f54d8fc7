// Sequences and their components: the component properties through the
// virtual accessors of StructuralComponent, the source clip's links to its
// package and track, the track IDs of DM segments and DM source clips, and
// which visit each class reaches.

#include <Kavrel/Metadata/Structural/DistiguishedValue.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/NonConstDelegateMetadataSetVisitor.h>

#include "EditableDictionary.h"
#include "TimelineFixtures.h"

using namespace TimelineFixtures;
namespace PMF = PartitionMetadataFixtures;
namespace SV = Kavrel::Metadata::Structural::Visitors;

namespace
{

// Gives the set as a T if the visits it passes through include the one for T, and null otherwise.
// The answer follows the visits and not C++ inheritance, so it can be null where a dynamic_cast
// would succeed, as the test of DM source clips below shows.
template <class T>
T* narrowed(Md::MetadataSet& set)
{
    SV::GetMetadataSetVisitor<T> visitor;
    set.accept(visitor);
    return visitor.get();
}

} // namespace

TEST(Component, EveryComponentReadsThroughTheBase)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // Held as base pointers, so every call in the loop goes through StructuralComponent's own
    // interface, whatever the concrete class.
    std::vector<St::StructuralComponent*> const components = {
        create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip()),
        create<St::DMSourceClip>(*md, StructuralMetadataKeys::dmSourceClip()),
        create<St::Filler>(*md, StructuralMetadataKeys::fillerObject()),
        create<St::TimecodeComponent>(*md, StructuralMetadataKeys::timecodeComponent()),
        create<St::DMSegment>(*md, StructuralMetadataKeys::dmSegment())};
    // Becomes 1 to 5 as the loop runs, and so gives each component a duration of its own.
    long long n = 0;
    for (St::StructuralComponent* component : components)
    {
        // Taken before n is incremented, so the trace shows the index in the vector, starting at
        // 0.
        SCOPED_TRACE(n);
        // A property that was not set reads as a null pointer, not as a default value.
        EXPECT_EQ(nullptr, component->dataDefinition());
        EXPECT_EQ(nullptr, component->duration());
        // Increments first: the durations are 100, 200, 300, 400 and 500. The check further down
        // uses n * 100 with the incremented n and so expects the same number.
        K::Types::Length const duration(++n * 100);
        component->dataDefinition(&St::DataDefinitionULs::picture());
        component->duration(&duration);
        ASSERT_NE(nullptr, component->dataDefinition());
        EXPECT_EQ(St::DataDefinitionULs::picture(), *component->dataDefinition());
        EXPECT_EQ(n * 100, component->duration()->value());
        // The const and the mutable accessor must return the same address, not just equal values.
        EXPECT_EQ(component->duration(), static_cast<St::StructuralComponent const*>(component)->duration());
    }
}

TEST(Component, ASequenceKeepsItsComponentsInOrder)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::Sequence* sequence = create<St::Sequence>(*md, StructuralMetadataKeys::sequence());
    // A sequence has its own data definition and duration accessors, tested apart from the
    // component loop because it does not narrow to StructuralComponent.
    EXPECT_EQ(nullptr, sequence->dataDefinition());
    EXPECT_EQ(nullptr, sequence->duration());
    EXPECT_EQ(0u, sequence->structuralComponentsCount());

    K::Types::Length const duration(250);
    sequence->dataDefinition(&St::DataDefinitionULs::audio());
    sequence->duration(&duration);
    EXPECT_EQ(St::DataDefinitionULs::audio(), *sequence->dataDefinition());
    EXPECT_EQ(250, sequence->duration()->value());

    St::SourceClip* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    St::Filler* filler = create<St::Filler>(*md, StructuralMetadataKeys::fillerObject());
    St::TimecodeComponent* timecode =
        create<St::TimecodeComponent>(*md, StructuralMetadataKeys::timecodeComponent());
    // The index is where the component is inserted, and later ones move up. The clip goes in
    // first, then the filler at 0 pushes it to 1.
    sequence->addStructuralComponent(0, clip);
    sequence->addStructuralComponent(0, filler);
    // Index 2 equals the count at this point, which is allowed and appends.
    sequence->addStructuralComponent(2, timecode);
    // A null component is ignored: no exception, and the count below is still 3.
    sequence->addStructuralComponent(1, nullptr);
    ASSERT_EQ(3u, sequence->structuralComponentsCount());
    EXPECT_EQ(filler, sequence->structuralComponent(0));
    EXPECT_EQ(clip, sequence->structuralComponent(1));
    EXPECT_EQ(timecode, sequence->structuralComponent(2));
    // Reading at an index equal to the count is refused, although inserting there is allowed.
    EXPECT_EQ("Trying to access a element beyond the end of data",
              messageOf<K::Exceptions::IndexOutOfBounds>([&] { sequence->structuralComponent(3); }));

    // Takes out the clip, so the timecode component moves from index 2 to 1.
    sequence->removeStructuralComponent(1);
    ASSERT_EQ(2u, sequence->structuralComponentsCount());
    EXPECT_EQ(timecode, sequence->structuralComponent(1));
    // Removal checks its index with a different message from reading, so the two texts are not
    // interchangeable.
    EXPECT_EQ("Index out of bounds",
              messageOf<K::Exceptions::IndexOutOfBounds>([&] { sequence->removeStructuralComponent(2); }));
}

TEST(Component, ASourceClipNamesItsPackageByUID)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::SourceClip* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    // Fresh clips have neither a UID nor a package, and asking for the package then gives null
    // instead of throwing.
    EXPECT_EQ(nullptr, clip->startPosition());
    EXPECT_EQ(nullptr, clip->sourcePackageUID());
    EXPECT_EQ(nullptr, clip->sourcePackage());

    K::Types::Position const start(12);
    clip->startPosition(&start);
    EXPECT_EQ(12, clip->startPosition()->value());

    St::SourcePackage* package = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    K::Types::UMID32 const uid = umid(3);
    package->packageUID(&uid);
    // Stores the package's UID in the clip, which is why the package was given its UID first. With
    // none, the property would be emptied, as the end of this test shows.
    clip->sourcePackage(package);
    ASSERT_NE(nullptr, clip->sourcePackageUID());
    EXPECT_EQ(uid, *clip->sourcePackageUID());
    // The clip holds just the UID, so this answer comes from finding the package with that UID in
    // the clip's metadata.
    EXPECT_EQ(package, clip->sourcePackage());

    // A UID that no package has reads as none; so does a package without UID.
    K::Types::UMID32 const other = umid(4);
    // Replaces the UID by one that neither package nor clip has met before. The property is set,
    // yet the lookup finds nothing.
    clip->sourcePackageUID(&other);
    EXPECT_EQ(nullptr, clip->sourcePackage());
    // A package without UID empties an optional SourcePackageID.
    St::MaterialPackage* noUID = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    clip->sourcePackage(noUID);
    // The clip held umid(4) until the call above, so null here shows that the old value was
    // removed and not merely left unset.
    EXPECT_EQ(nullptr, clip->sourcePackageUID());
}

TEST(Component, ARequiredSourcePackageIDRefusesAPackageWithoutUID)
{
    // Uses a dictionary in which SourcePackageID of source clips is required, in contrast to the
    // optional one of the previous test. A required property cannot be emptied.
    std::unique_ptr<Md::PartitionMetadata> md(new Md::PartitionMetadata(LocalSetFixtures::partition(
        {}, EditableDictionary::withStatus(StructuralMetadataKeys::sourceClip(), StructuralMetadataULs::sourcePackageID(),
                                           K::MetaMetadata::AttributeRequiredStatus::STATUS_REQUIRED))));
    St::SourceClip* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    K::Types::UMID32 const other = umid(4);
    // Gives the property a value first, so the checks at the end can tell an untouched property
    // from an emptied one.
    clip->sourcePackageUID(&other);
    St::MaterialPackage* noUID = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    // Setting a package without a UID would mean removing the property, and that is what the
    // required status forbids.
    EXPECT_THROW(clip->sourcePackage(noUID), K::Exceptions::InvalidChange);
    // The refused change leaves the earlier UID in place.
    ASSERT_NE(nullptr, clip->sourcePackageUID());
    EXPECT_EQ(other, *clip->sourcePackageUID());
}

TEST(Component, TheNullUMIDNamesNoPackageEvenWhenOneHasIt)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::SourceClip* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    // This package carries the null UMID on purpose: a lookup that merely compared UIDs would find
    // it and return it for the clip below.
    St::SourcePackage* zero = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    zero->packageUID(&St::DistiguishedValue::nullUMID32());

    clip->sourcePackage(nullptr); // writes the null UMID rather than emptying
    // Differs from passing a package without a UID, which empties the property: passing null
    // leaves a value that can be read.
    ASSERT_NE(nullptr, clip->sourcePackageUID());
    EXPECT_EQ(St::DistiguishedValue::nullUMID32(), *clip->sourcePackageUID());
    // The null UMID is taken to mean no package, even though a package with an equal UID is
    // present.
    EXPECT_EQ(nullptr, clip->sourcePackage());
}

TEST(Component, ASourceClipNamesItsTrackByID)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::SourceClip* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    // Despite its name, this accessor returns the stored track ID and not a track object, as the
    // value checks below rely on.
    EXPECT_EQ(nullptr, clip->sourceTrack());
    St::TimelineTrack* track = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    K::Types::UInt32 const id(6);
    track->trackID(&id);
    // Copies the track's ID into the clip, so the ID must be set on the track beforehand.
    clip->sourceTrack(track);
    ASSERT_NE(nullptr, clip->sourceTrack());
    EXPECT_EQ(6u, clip->sourceTrack()->value());

    // The clip goes from track 6 to an explicit 0, so the accessor does not return null
    // afterwards.
    clip->sourceTrack(nullptr); // track 0, not an empty property
    ASSERT_NE(nullptr, clip->sourceTrack());
    EXPECT_EQ(0u, clip->sourceTrack()->value());

    K::Types::UInt32 const seven(7);
    // Writes the ID without a track object. No track here has ID 7, and none is needed, since the
    // value is read back as it was given.
    clip->sourceTrackID(&seven);
    EXPECT_EQ(7u, clip->sourceTrack()->value());
}

TEST(Component, ASourceClipRefusesLinksToAnotherMetadata)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // Two separate metadata objects, so the clip and the sets created below have different owners.
    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::SourceClip* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    St::SourcePackage* package = create<St::SourcePackage>(*elsewhere, StructuralMetadataKeys::sourcePackage());
    St::TimelineTrack* track = create<St::TimelineTrack>(*elsewhere, StructuralMetadataKeys::timelineTrack());
    // Both setters check the owner with the same expression, so one expected text serves for both.
    std::string const expected = sameOwner("this -> owner () == toSet -> owner ()");
    // Neither the package nor the track has been given an ID. The owner check must therefore come
    // before the ID is looked at, or the call would take the path for a set without one.
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>([&] { clip->sourcePackage(package); }));
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>([&] { clip->sourceTrack(track); }));
    // The owner is checked before anything is written, so both properties are still empty.
    EXPECT_EQ(nullptr, clip->sourcePackageUID());
    EXPECT_EQ(nullptr, clip->sourceTrack());
}

TEST(Component, ASourceClipWithoutOwnerAsksNoOneForTheNullUMID)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // Built on the stack with a null owner. The metadata is used for its dictionary, which
    // supplies the class definition the constructor needs.
    St::SourceClip clip(md->partitionDictionary().dictionary()->find(StructuralMetadataKeys::sourceClip()), nullptr);
    // Writing the null UMID does not need an owner.
    clip.sourcePackage(nullptr);
    // Reading it back does not either: the null UMID is recognised before a search for the package
    // begins.
    EXPECT_EQ(nullptr, clip.sourcePackage());
    K::Types::UMID32 const uid = umid(1);
    clip.sourcePackageUID(&uid);
    // A real UID has to be looked up among the owner's packages, so without an owner the getter
    // asserts instead of returning null.
    EXPECT_EQ("metadataSet -> owner () != 0", messageOf<K::Exceptions::Assertion>([&] { clip.sourcePackage(); }));
}

TEST(Component, TimecodeComponentKeepsBaseStartAndDropFrame)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::TimecodeComponent* timecode =
        create<St::TimecodeComponent>(*md, StructuralMetadataKeys::timecodeComponent());
    EXPECT_EQ(nullptr, timecode->roundedTimecodeBase());
    EXPECT_EQ(nullptr, timecode->startTimecode());
    EXPECT_EQ(nullptr, timecode->dropFrame());
    K::Types::UInt16 const base(30);
    // Too large for 16 bits, unlike the base above, so a start narrowed to the width of the base
    // would not read back as 107892.
    K::Types::Position const start(107892);
    K::Types::Boolean const drop(true);
    timecode->roundedTimecodeBase(&base);
    timecode->startTimecode(&start);
    timecode->dropFrame(&drop);
    // Checked after all three have been set, so a setter that wrote to a neighbouring property
    // would show up here.
    EXPECT_EQ(30, timecode->roundedTimecodeBase()->value());
    EXPECT_EQ(107892, timecode->startTimecode()->value());
    EXPECT_TRUE(timecode->dropFrame()->value());
}

TEST(Component, DMSegmentKeepsItsDescriptionAndFramework)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::DMSegment* segment = create<St::DMSegment>(*md, StructuralMetadataKeys::dmSegment());
    // None of the segment's own properties has a default: each reads as null until it is set.
    EXPECT_EQ(nullptr, segment->eventStartPosition());
    EXPECT_EQ(nullptr, segment->eventComment());
    EXPECT_EQ(nullptr, segment->descriptiveMetadataPlugInID());
    EXPECT_EQ(nullptr, segment->descriptiveMetadataScheme());
    EXPECT_EQ(nullptr, segment->descriptiveMetadataApplicationEnvironmentID());
    // With no reference stored, resolving the framework gives null rather than throwing.
    EXPECT_EQ(nullptr, segment->dmFramework());

    K::Types::Position const at(40);
    K::Types::UTF16String const comment(L"goal");
    K::Types::UUID const plugIn = PMF::uuid(3);
    K::Types::UTF16String const environment(L"urn:x");
    segment->eventStartPosition(&at);
    segment->eventComment(&comment);
    segment->descriptiveMetadataPlugInID(&plugIn);
    // The scheme is a label. The data definition is borrowed as a convenient value and is returned
    // unchanged.
    segment->descriptiveMetadataScheme(&St::DataDefinitionULs::descriptiveMetadata());
    segment->descriptiveMetadataApplicationEnvironmentID(&environment);
    EXPECT_EQ(40, segment->eventStartPosition()->value());
    EXPECT_EQ(std::wstring(L"goal"), segment->eventComment()->value());
    EXPECT_EQ(plugIn, *segment->descriptiveMetadataPlugInID());
    EXPECT_EQ(St::DataDefinitionULs::descriptiveMetadata(), *segment->descriptiveMetadataScheme());
    EXPECT_EQ(std::wstring(L"urn:x"), segment->descriptiveMetadataApplicationEnvironmentID()->value());

    // The framework is whatever set the reference names, not narrowed.
    Md::MetadataSet* framework = PMF::loadSet(*md, StructuralMetadataKeys::sourceClip(), PMF::instanceUIDItem(8));
    // Loads a segment whose framework property names instance 8, the source clip loaded just
    // before. The reference comes from item data rather than a setter.
    Md::MetadataSet* plain = PMF::loadSet(*md, StructuralMetadataKeys::dmSegment(),
                                          PMF::instanceUIDItem(9) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::dmFramework(), PMF::uid(8)));
    // loadSet returns a plain set, so the cast is needed to reach the accessor. The result is a
    // source clip, which shows that the class of the referenced set is not checked.
    EXPECT_EQ(framework, dynamic_cast<St::DMSegment*>(plain)->dmFramework());
}

TEST(Component, TrackIDsAreAppendedFromTracksThatHaveOne)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::DMSegment* segment = create<St::DMSegment>(*md, StructuralMetadataKeys::dmSegment());
    St::DMSourceClip* clip = create<St::DMSourceClip>(*md, StructuralMetadataKeys::dmSourceClip());
    St::TimelineTrack* two = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    St::TimelineTrack* none = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    K::Types::UInt32 const id(2);
    two->trackID(&id);

    // What is appended is the ID the track has at this moment, not a link to the track.
    segment->appendTrack(*two);
    segment->appendTrack(*none); // nothing to append
    segment->appendTrack(*two);  // duplicates are kept
    clip->appendTracks(*two);
    clip->appendTracks(*none);
    // Three appends leave two entries, both 2: the track without an ID added nothing, and it did
    // not throw.
    ASSERT_EQ(2u, segment->tracksCount());
    EXPECT_EQ(2u, segment->tracks(0)->value());
    EXPECT_EQ(2u, segment->tracks(1)->value());
    // The DM source clip skips a track without an ID in the same way, leaving one entry.
    ASSERT_EQ(1u, clip->tracksCount());
    EXPECT_EQ(2u, clip->tracks(0)->value());
    EXPECT_EQ("Trying to access a element beyond the end of data",
              messageOf<K::Exceptions::IndexOutOfBounds>([&] { clip->tracks(1); }));

    // Removal is by index and not by value, so the second 2 stays.
    segment->removeTrack(0);
    clip->removeTracks(0);
    EXPECT_EQ(1u, segment->tracksCount());
    EXPECT_EQ(0u, clip->tracksCount());
    // The clip's list is now empty, so even index 0 is out of bounds.
    EXPECT_EQ("Index out of bounds", messageOf<K::Exceptions::IndexOutOfBounds>([&] { clip->removeTracks(0); }));

    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::TimelineTrack* foreign = create<St::TimelineTrack>(*elsewhere, StructuralMetadataKeys::timelineTrack());
    // Has an ID, so the calls below cannot be skipped for lack of one and must fail on the owner.
    foreign->trackID(&id);
    std::string const expected = sameOwner("this -> owner () == track.owner ()");
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>([&] { segment->appendTrack(*foreign); }));
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>([&] { clip->appendTracks(*foreign); }));
    // The failed appends added nothing: the counts are those left by the removals.
    EXPECT_EQ(1u, segment->tracksCount());
    EXPECT_EQ(0u, clip->tracksCount());
}

TEST(Component, ADMSourceClipIsBuiltUnderItsOwnKey)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::DMSourceClip* clip = create<St::DMSourceClip>(*md, StructuralMetadataKeys::dmSourceClip());
    // Compares the key as text, which pins the set key itself and not just the C++ class that was
    // created.
    EXPECT_EQ(std::string("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.45.00"),
              [&] {
                  // The text is wide. Copying it character by character into a narrow string is
                  // enough because it holds only hexadecimal digits and dots.
                  std::wstring const text = clip->key().toString(K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
                  return std::string(text.begin(), text.end());
              }());
    // And it is a source clip to C++, with the clip's accessors.
    K::Types::Position const start(3);
    clip->startPosition(&start);
    EXPECT_EQ(3, clip->startPosition()->value());
}

TEST(Component, VisitorsNarrowEachClassAsItsBasesAllow)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // Held as plain sets, so that narrowing has to find the class through accept and not from the
    // static type.
    Md::MetadataSet* clip = create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip());
    Md::MetadataSet* dmClip = create<St::DMSourceClip>(*md, StructuralMetadataKeys::dmSourceClip());
    Md::MetadataSet* filler = create<St::Filler>(*md, StructuralMetadataKeys::fillerObject());
    Md::MetadataSet* timecode = create<St::TimecodeComponent>(*md, StructuralMetadataKeys::timecodeComponent());
    Md::MetadataSet* segment = create<St::DMSegment>(*md, StructuralMetadataKeys::dmSegment());
    Md::MetadataSet* sequence = create<St::Sequence>(*md, StructuralMetadataKeys::sequence());
    Md::MetadataSet* material = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    Md::MetadataSet* source = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    Md::MetadataSet* timeline = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    Md::MetadataSet* event = create<St::EventTrack>(*md, StructuralMetadataKeys::eventTrack());
    Md::MetadataSet* fixed = create<St::StaticTrack>(*md, StructuralMetadataKeys::staticTrack());

    // Fillers and DM source clips belong here too: the visits of both lead to that of the
    // component. The cast supplies the expected pointer in the type that narrowed returns.
    for (Md::MetadataSet* component : {clip, dmClip, filler, timecode, segment})
        EXPECT_EQ(dynamic_cast<St::StructuralComponent*>(component), narrowed<St::StructuralComponent>(*component));
    // A sequence contains components but its visits do not pass through the component's.
    EXPECT_EQ(nullptr, narrowed<St::StructuralComponent>(*sequence));
    EXPECT_EQ(sequence, narrowed<St::Sequence>(*sequence));
    EXPECT_EQ(clip, narrowed<St::SourceClip>(*clip));
    // A DM source clip is a source clip in C++, yet its visit goes to the component's, so
    // narrowing to SourceClip gives null where a dynamic_cast would not.
    EXPECT_EQ(nullptr, narrowed<St::SourceClip>(*dmClip));
    EXPECT_EQ(nullptr, narrowed<St::SourceClip>(*filler));
    // Material and source packages both pass through the visit of their common base, as the three
    // kinds of track below do through theirs.
    for (Md::MetadataSet* package : {material, source})
        EXPECT_EQ(dynamic_cast<St::GenericPackage*>(package), narrowed<St::GenericPackage>(*package));
    for (Md::MetadataSet* track : {timeline, event, fixed})
        EXPECT_EQ(dynamic_cast<St::Track*>(track), narrowed<St::Track>(*track));
    // Packages and tracks are separate branches, checked in both directions.
    EXPECT_EQ(nullptr, narrowed<St::Track>(*material));
    EXPECT_EQ(nullptr, narrowed<St::GenericPackage>(*timeline));
}

namespace
{

// Writes down which visit each set arrives at.
class RecordingVisitor : public SV::NonConstDelegateMetadataSetVisitor
{
public:
    using SV::NonConstDelegateMetadataSetVisitor::visit;
    // None of these overrides calls the base version, so the chain stops at the first one reached
    // and a set adds at most one word. Classes whose visits lead to none of them, such as packages
    // and tracks, leave no trace.
    void visit(St::StructuralComponent&) override { seen += "component "; }
    void visit(St::SourceClip&) override { seen += "clip "; }
    void visit(St::DMSourceClip&) override { seen += "dmclip "; }
    void visit(St::Sequence&) override { seen += "sequence "; }
    std::string seen;
};

// The const form: every visit but that of a plain set records its class.
class ConstRecordingVisitor : public SV::MetadataSetVisitor
{
public:
    // Keeps growing over all the sets visited, each name followed by a space, so the expected text
    // ends in one as well.
    std::string seen;
    using SV::MetadataSetVisitor::visit;
    // Puts "set " into the text if a structural class falls back to the plain visit, which the
    // test would then report.
    void visit(Md::MetadataSet const&) override { seen += "set "; }
// Adjacent literals are joined, so Track is recorded as "Track ".
#define KAVREL_RECORD(Class) \
    void visit(St::Class const&) override { seen += #Class " "; }
    // The list has no entry for fillers. They are recorded under StructuralComponent.
    KAVREL_RECORD(TrackableMetadataSet)
    KAVREL_RECORD(Preface)
    KAVREL_RECORD(Identification)
    KAVREL_RECORD(ContentStorage)
    KAVREL_RECORD(EssenceContainerData)
    KAVREL_RECORD(GenericPackage)
    KAVREL_RECORD(MaterialPackage)
    KAVREL_RECORD(SourcePackage)
    KAVREL_RECORD(Track)
    KAVREL_RECORD(TimelineTrack)
    KAVREL_RECORD(EventTrack)
    KAVREL_RECORD(StaticTrack)
    KAVREL_RECORD(Sequence)
    KAVREL_RECORD(StructuralComponent)
    KAVREL_RECORD(SourceClip)
    KAVREL_RECORD(TimecodeComponent)
    KAVREL_RECORD(DMSegment)
    KAVREL_RECORD(DMSourceClip)
    KAVREL_RECORD(PackageMarkerObject)
    KAVREL_RECORD(ApplicationObject)
    KAVREL_RECORD(ApplicationPlugInObject)
    KAVREL_RECORD(ApplicationReferencedObject)
    KAVREL_RECORD(DescriptiveFramework)
    KAVREL_RECORD(DescriptiveObject)
    KAVREL_RECORD(GenericDescriptor)
    KAVREL_RECORD(FileDescriptor)
    KAVREL_RECORD(GenericPictureEssenceDescriptor)
    KAVREL_RECORD(CDCIEssenceDescriptor)
    KAVREL_RECORD(RGBAEssenceDescriptor)
    KAVREL_RECORD(GenericSoundEssenceDescriptor)
    KAVREL_RECORD(GenericDataEssenceDescriptor)
    KAVREL_RECORD(MPEG2VideoDescriptor)
    KAVREL_RECORD(MPEGAudioDescriptor)
    KAVREL_RECORD(SMPTE331MTimeDateItemDescriptor)
    KAVREL_RECORD(WAVEAudioEssenceDescriptor)
    KAVREL_RECORD(AES3AudioEssenceDescriptor)
    KAVREL_RECORD(PhysicalDescriptor)
    KAVREL_RECORD(WAVEAudioPhysicalDescriptor)
    KAVREL_RECORD(MultipleDescriptor)
    KAVREL_RECORD(Locator)
    KAVREL_RECORD(NetworkLocator)
    KAVREL_RECORD(TextLocator)
    KAVREL_RECORD(UnknownChunkSet)
    KAVREL_RECORD(SubDescriptor)
    KAVREL_RECORD(JPEG2000PictureSubDescriptor)
    KAVREL_RECORD(AVCSubDescriptor)
#undef KAVREL_RECORD
};

} // namespace

TEST(Component, EachClassReachesItsVisitAndFillersThatOfTheComponent)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // The order matters twice: both expected texts follow it, and the DM source clip is picked out
    // by its index further down.
    std::vector<Md::MetadataSet*> const sets = {
        create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage()),
        create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage()),
        create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack()),
        create<St::EventTrack>(*md, StructuralMetadataKeys::eventTrack()),
        create<St::StaticTrack>(*md, StructuralMetadataKeys::staticTrack()),
        create<St::Sequence>(*md, StructuralMetadataKeys::sequence()),
        create<St::SourceClip>(*md, StructuralMetadataKeys::sourceClip()),
        create<St::DMSourceClip>(*md, StructuralMetadataKeys::dmSourceClip()),
        create<St::Filler>(*md, StructuralMetadataKeys::fillerObject()),
        create<St::TimecodeComponent>(*md, StructuralMetadataKeys::timecodeComponent()),
        create<St::DMSegment>(*md, StructuralMetadataKeys::dmSegment())};
    // One visitor of each form serves the whole loop, so each text collects the visits of all
    // eleven sets in order.
    ConstRecordingVisitor constVisitor;
    RecordingVisitor visitor;
    for (Md::MetadataSet* set : sets)
    {
        // The cast to a const pointer selects the const accept. The call after it takes the
        // mutable one for the same set.
        static_cast<Md::MetadataSet const*>(set)->accept(constVisitor);
        set->accept(visitor);
    }
    // One name for each of the eleven sets, so none was passed on to a base. The ninth,
    // StructuralComponent, comes from the filler.
    EXPECT_EQ("MaterialPackage SourcePackage TimelineTrack EventTrack StaticTrack Sequence SourceClip DMSourceClip "
              "StructuralComponent TimecodeComponent DMSegment ",
              constVisitor.seen);
    // The delegating defaults: a DM source clip's own visit, unless
    // overridden, goes to the component's, never to the source clip's.
    EXPECT_EQ("sequence clip dmclip component component component ", visitor.seen);
    // Like RecordingVisitor but without an override for DMSourceClip, so that visit keeps its
    // delegating default. The component and source clip visits are both recorded, to show which of
    // them it goes to.
    struct : SV::NonConstDelegateMetadataSetVisitor
    {
        using SV::NonConstDelegateMetadataSetVisitor::visit;
        void visit(St::StructuralComponent&) override { seen += "component "; }
        void visit(St::SourceClip&) override { seen += "clip "; }
        std::string seen;
    } withoutOwnVisit;
    // Index 7 is the DM source clip, the eighth set in the vector.
    sets[7]->accept(withoutOwnVisit);
    EXPECT_EQ("component ", withoutOwnVisit.seen);
}
