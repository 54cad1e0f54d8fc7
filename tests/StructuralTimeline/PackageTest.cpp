// Material and source packages: the package properties through the
// virtual accessors of GenericPackage, the tracks array, the lookup of a
// track by its ID, the marker and descriptor references, and packages read
// from hand-written local sets.

#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>

#include "TimelineFixtures.h"

using namespace TimelineFixtures;
namespace PMF = PartitionMetadataFixtures;

// Both concrete package types go through the same checks by way of GenericPackage pointers, so
// each read and write here runs through the base interface and never through a member reached by
// the concrete type.
TEST(Package, PropertiesReadAndWriteThroughTheBase)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* material = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::SourcePackage* source = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    // The casts give both initializers one type; a braced list of two different pointer types
    // could not be deduced.
    for (St::GenericPackage* package : {static_cast<St::GenericPackage*>(material),
                                        static_cast<St::GenericPackage*>(source)})
    {
        // A freshly created package has none of its properties, and a missing property reads as a
        // null pointer rather than as a default value. The track count has no such state and reads
        // 0.
        EXPECT_EQ(nullptr, package->packageUID());
        EXPECT_EQ(nullptr, package->packageName());
        EXPECT_EQ(nullptr, package->packageCreationDate());
        EXPECT_EQ(nullptr, package->packageModifiedDate());
        EXPECT_EQ(0u, package->tracksCount());

        K::Types::UMID32 uid = umid(7);
        K::Types::UTF16String const name(L"Camera 1");
        K::Types::Timestamp const created(2024, 2, 29, 23, 59, 58, static_cast<unsigned char>(1));
        K::Types::Timestamp const modified(2025, 1, 1, 0, 0, 0, static_cast<unsigned char>(0));
        package->packageUID(&uid);
        package->packageName(&name);
        package->packageCreationDate(&created);
        package->packageModifiedDate(&modified);
        // Changing the caller's variable after the write would show up in the next read if the
        // setter had kept the pointer.
        uid = umid(8); // the set keeps its own copy
        ASSERT_NE(nullptr, package->packageUID());
        EXPECT_EQ(umid(7), *package->packageUID());
        EXPECT_EQ(std::wstring(L"Camera 1"), package->packageName()->value());
        EXPECT_EQ(created, *package->packageCreationDate());
        EXPECT_EQ(modified, *package->packageModifiedDate());

        package->packageName(nullptr);
        // Writing null takes the property away again, so the name is back to the state it had on a
        // new package.
        EXPECT_EQ(nullptr, package->packageName());
    }
}

// Insertion takes a position from 0 up to and including the current count, while reading and
// removing need a position below the count.
TEST(Package, TracksAreKeptInOrderAndRemovedByIndex)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::SourcePackage* package = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    St::TimelineTrack* second = addTrack(*md, *package, 2);
    // This track is created after the other one but inserted at 0, so it pushes the existing track
    // to index 1. The order in the array is thus set by position, not by creation.
    St::TimelineTrack* first = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    package->addTrack(0, first);
    // With two tracks present, index 2 equals the count and appends. An event track shares the
    // array with timeline tracks.
    St::EventTrack* event = create<St::EventTrack>(*md, StructuralMetadataKeys::eventTrack());
    package->addTrack(2, event);
    package->addTrack(1, nullptr); // nothing to add

    // The null insert at index 1 neither added an entry nor shifted the others, so the count is 3
    // and not 4.
    ASSERT_EQ(3u, package->tracksCount());
    // The unsigned literal selects access by position; lookup by track ID takes a UInt32 instead,
    // and the two must not be mixed up.
    EXPECT_EQ(first, package->track(0u));
    EXPECT_EQ(second, package->track(1u));
    EXPECT_EQ(event, package->track(2u));
    // With three tracks the last valid index is 2, so 3 is the first one refused.
    EXPECT_EQ("Trying to access a element beyond the end of data",
              messageOf<K::Exceptions::IndexOutOfBounds>([&] { package->track(3u); }));
    // Index 5 would leave a gap after the three entries, so it throws instead of being moved to
    // the end.
    EXPECT_EQ("Trying to insert an element past the end of the data",
              messageOf<K::Exceptions::IndexOutOfBounds>([&] { package->addTrack(5, first); }));

    package->removeTrack(0);
    ASSERT_EQ(2u, package->tracksCount());
    EXPECT_EQ(second, package->track(0u));
    // After one removal index 2 is past the end. Removal reports this with a text of its own, and
    // the failed call leaves the count at 2.
    EXPECT_EQ("Index out of bounds", messageOf<K::Exceptions::IndexOutOfBounds>([&] { package->removeTrack(2); }));
    EXPECT_EQ(2u, package->tracksCount());
    // The removed track stays in the metadata.
    EXPECT_EQ(3u, md->find(StructuralMetadataKeys::timelineTrack()).size() +
                      md->find(StructuralMetadataKeys::eventTrack()).size());
}

// The lookup goes through the array in order, and entries that cannot answer must not end the
// search: one whose set is gone and one with no track ID both stand before the match.
TEST(Package, TrackByIDTakesTheFirstOfEqualIDsAndPassesOverWhatDoesNotResolve)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    EXPECT_EQ(nullptr, package->track(K::Types::UInt32(1)));

    // This track also has ID 3 and comes first, so it would be the answer if its set were still
    // there.
    St::TimelineTrack* gone = addTrack(*md, *package, 3);
    // No track ID is ever set on this one. It goes to index 1 so that the search meets it before
    // either remaining track with ID 3.
    St::TimelineTrack* noID = create<St::TimelineTrack>(*md, StructuralMetadataKeys::timelineTrack());
    package->addTrack(1, noID);
    St::TimelineTrack* lower = addTrack(*md, *package, 3);
    St::TimelineTrack* higher = addTrack(*md, *package, 3);
    St::TimelineTrack* other = addTrack(*md, *package, 9);
    // Only the set leaves the metadata; the package's reference to it stays, which is why five
    // tracks are still counted below.
    ASSERT_TRUE(md->removeMetadataSet(*gone->instanceUID()));

    ASSERT_EQ(5u, package->tracksCount());
    EXPECT_EQ(nullptr, package->track(0u)); // its set is gone
    // Of the two remaining tracks with ID 3, the one at index 2 wins over the one at index 3.
    EXPECT_EQ(lower, package->track(K::Types::UInt32(3)));
    EXPECT_NE(higher, package->track(K::Types::UInt32(3)));
    EXPECT_EQ(other, package->track(K::Types::UInt32(9)));
    // An ID that no track has gives null rather than an exception, unlike an index past the end.
    EXPECT_EQ(nullptr, package->track(K::Types::UInt32(4)));
}

// A package can only refer to sets with the same owner as itself, since references are resolved
// through that owner.
TEST(Package, TracksOfAnotherMetadataAreRefused)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::TimelineTrack* foreign = create<St::TimelineTrack>(*elsewhere, StructuralMetadataKeys::timelineTrack());
    EXPECT_EQ(sameOwner("parent -> owner () == metadataSet -> owner ()"),
              messageOf<K::Exceptions::Assertion>([&] { package->addTrack(0, foreign); }));
    // The owner check comes before the array is changed, so a refused track leaves no entry
    // behind.
    EXPECT_EQ(0u, package->tracksCount());
}

TEST(Package, MarkerAndDescriptorResolveThroughTheOwner)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* material = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::SourcePackage* source = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    // A reference that was never set reads as null, just like a plain property.
    EXPECT_EQ(nullptr, material->packageMarker());
    EXPECT_EQ(nullptr, source->descriptor());

    St::PackageMarkerObject* marker =
        create<St::PackageMarkerObject>(*md, StructuralMetadataKeys::packageMarkerObject());
    material->packageMarker(marker);
    EXPECT_EQ(marker, material->packageMarker());

    // The descriptor must belong to the same metadata as the package, or the write would be
    // refused as shown for the marker below.
    St::FileDescriptor* descriptor = create<St::FileDescriptor>(*md, StructuralMetadataKeys::fileDescriptor());
    source->descriptor(descriptor);
    EXPECT_EQ(descriptor, source->descriptor());
    // A descriptor whose set is gone reads as none.
    ASSERT_TRUE(md->removeMetadataSet(*descriptor->instanceUID()));
    EXPECT_EQ(nullptr, source->descriptor());

    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::PackageMarkerObject* foreign =
        create<St::PackageMarkerObject>(*elsewhere, StructuralMetadataKeys::packageMarkerObject());
    EXPECT_EQ(sameOwner("metadataSet -> owner () == mSetToReference -> owner ()"),
              messageOf<K::Exceptions::Assertion>([&] { material->packageMarker(foreign); }));
    // The refused write leaves the earlier reference in place.
    EXPECT_EQ(marker, material->packageMarker());
}

TEST(Package, WithoutClassReadsNothingAndRefusesToBeWritten)
{
    // A set built over no class has no elements: every read is quiet, every
    // write names the label it lacks.
    St::SourcePackage package(nullptr, nullptr);
    // The key comes from the C++ type itself, so it is known even with no class behind the set.
    EXPECT_EQ(StructuralMetadataKeys::sourcePackage(), package.key());
    EXPECT_EQ(nullptr, package.packageUID());
    EXPECT_EQ(0u, package.tracksCount());
    EXPECT_EQ(nullptr, package.track(K::Types::UInt32(1)));
    EXPECT_EQ(nullptr, package.descriptor());
    K::Types::UMID32 const uid = umid(1);
    EXPECT_EQ("No element with this Universal Label was found: " +
                  dotted(StructuralMetadataULs::packageUID()),
              messageOf<K::Exceptions::NotFound>([&] { package.packageUID(&uid); }));
}

TEST(Package, ABuiltClassRefusesTheClassOfAnotherKey)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    K::MetaMetadata::MetaMetadataSet const* materialClass =
        md->partitionDictionary().dictionary()->find(StructuralMetadataKeys::materialPackage());
    // This must stop the test on null: a package built over no class is accepted, so the mismatch
    // below would never be raised.
    ASSERT_NE(nullptr, materialClass);
    // The constructor compares its own key with that of the class it is given and throws on a
    // difference, so no source package comes into being over a material package's class.
    EXPECT_EQ("MetadataSet Key and MetaMetadataSet do not agree",
              messageOf<K::Exceptions::InvalidMetadataSet>([&] { St::SourcePackage(materialClass, nullptr); }));
}

TEST(Package, LoadedSetsAreTypedAndTheirTracksResolve)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // One byte and 31 more make the 32 bytes of the UID.
    Bytes const uidBytes = Bytes(1, 0x06) + Bytes(31, 0x44);
    // A source package with its UID, name, and two tracks, the second of
    // which is a timeline track with ID 2, edit rate 25/1 and origin 10.
    Md::MetadataSet* loaded = PMF::loadSet(
        *md, StructuralMetadataKeys::sourcePackage(),
        PMF::instanceUIDItem(1) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::packageUID(), uidBytes) +
            tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::packageName(), hex("00 41 00 42")) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), PMF::references({2, 3})));
    // Its instance UID is 3, the second entry of the package's references. The numbers are
    // big-endian: 00 00 00 19 is 25 and the last byte of the origin, 0a, is 10.
    Md::MetadataSet* loadedTrack = PMF::loadSet(
        *md, StructuralMetadataKeys::timelineTrack(),
        PMF::instanceUIDItem(3) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), hex("00 00 00 02")) +
            tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), hex("15 01 02 01")) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::editRate(), hex("00 00 00 19 00 00 00 01")) +
            tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::origin(), hex("00 00 00 00 00 00 00 0a")));

    // The loader returns the base type; the casts succeed only if it built the class that belongs
    // to each key.
    St::SourcePackage* package = dynamic_cast<St::SourcePackage*>(loaded);
    St::TimelineTrack* track = dynamic_cast<St::TimelineTrack*>(loadedTrack);
    ASSERT_NE(nullptr, package);
    ASSERT_NE(nullptr, track);
    ASSERT_NE(nullptr, package->packageUID());
    EXPECT_EQ(K::Types::UMID32(uidBytes.data()), *package->packageUID());
    EXPECT_EQ(std::wstring(L"AB"), package->packageName()->value());
    ASSERT_EQ(2u, package->tracksCount());
    EXPECT_EQ(nullptr, package->track(0u)); // uid 2 is no set
    EXPECT_EQ(track, package->track(1u));
    // Three numbers name this one track: index 1, instance UID 3 and track ID 2. The unresolved
    // instance UID 2 at index 0 has no bearing on the search for track ID 2.
    EXPECT_EQ(track, package->track(K::Types::UInt32(2)));
    EXPECT_EQ(0x15010201u, track->trackNumber()->value());
    EXPECT_EQ(25, track->editRate()->numerator());
    EXPECT_EQ(1, track->editRate()->denominator());
    EXPECT_EQ(10, track->origin()->value());
}
