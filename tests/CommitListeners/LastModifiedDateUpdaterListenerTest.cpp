// The date listener: one timestamp per commit, written into the packages
// and the Preface above every modified set, along a climb that visits each
// set once and follows references edited after the first commit.

#include <Kavrel/Metadata/Listeners/LastModifiedDateUpdaterListener.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CommitFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

using namespace CommitFixtures;
using K::Metadata::Listeners::LastModifiedDateUpdaterListener;

typedef std::set<K::Metadata::MetadataSet const*> Sets;

/// The sets given a PackageModifiedDate or LastModifiedDate since the last
/// clear, and the last date given.
class DateSpy : public K::Metadata::Listeners::NullMetadataListener
{
public:
    Sets stamped;
    std::unique_ptr<K::Types::Timestamp> last;
    std::set<std::vector<unsigned char>> dates;

    void addedElement(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const* metaElement,
                      K::Metadata::Element&, K::Types::BaseType const& value) override
    {
        note(set, metaElement, value);
    }
    void updatedElement(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const* metaElement,
                        K::Metadata::Element&, K::Types::SimpleDataType const&,
                        K::Types::SimpleDataType const& value) override
    {
        note(set, metaElement, value);
    }

private:
    void note(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const* metaElement,
              K::Types::BaseType const& value)
    {
        if (metaElement == nullptr)
            return;
        K::Types::UniversalLabel const& label = metaElement->universalLabel();
        if (!(label == Kavrel::Metadata::Structural::StructuralMetadataULs::packageModifiedDate()) &&
            !(label == Kavrel::Metadata::Structural::StructuralMetadataULs::lastModifiedDate()))
            return;
        stamped.insert(&set);
        K::Types::SimpleDataType const& date = dynamic_cast<K::Types::SimpleDataType const&>(value);
        dates.insert(std::vector<unsigned char>(date.rawBuffer(), date.rawBuffer() + date.serializedSize()));
    }
};

struct Watched
{
    Header header;
    K::Templates::SharedPtr<LastModifiedDateUpdaterListener> listener;
    K::Templates::SharedPtr<DateSpy> spy;

    explicit Watched(bool replay = false)
        : listener(listen<LastModifiedDateUpdaterListener>(header, replay)), spy(listen<DateSpy>(header, false))
    {
    }

    /// The sets the next commit dates.
    Sets commit()
    {
        spy->stamped.clear();
        spy->dates.clear();
        listener->commit();
        return spy->stamped;
    }
};

TEST(LastModifiedDateUpdaterListener, ACommitWithoutChangesWritesNoDate)
{
    Watched w;
    EXPECT_TRUE(w.commit().empty());
}

TEST(LastModifiedDateUpdaterListener, AChangedTrackDatesItsPackageAndThePrefaceAlike)
{
    Watched w;
    Header::rename(w.header.sourceTrack, L"edited");
    EXPECT_EQ(w.commit(), (Sets{w.header.preface, w.header.source}));
    EXPECT_EQ(w.spy->dates.size(), 1u);
    ASSERT_NE(w.header.source->packageModifiedDate(), nullptr);
    EXPECT_TRUE(*w.header.source->packageModifiedDate() == *w.header.preface->lastModifiedDate());
    EXPECT_EQ(w.header.material->packageModifiedDate(), nullptr);
    // The listener's own stamps are not changes to stamp again.
    EXPECT_TRUE(w.commit().empty());
}

TEST(LastModifiedDateUpdaterListener, ASequenceTwoLevelsDownTheIdentificationAndThePrefaceClimbToo)
{
    Watched w;
    K::Types::Length const duration(10);
    w.header.materialSequence->duration(&duration);
    EXPECT_EQ(w.commit(), (Sets{w.header.preface, w.header.material}));
    K::Types::UTF16String const company(L"acme");
    w.header.identification->companyName(&company);
    EXPECT_EQ(w.commit(), (Sets{w.header.preface}));
    w.header.preface->primaryPackage(w.header.material);
    EXPECT_EQ(w.commit(), (Sets{w.header.preface}));
}

TEST(LastModifiedDateUpdaterListener, ReplayMakesTheFirstCommitDateEverything)
{
    Watched w(true);
    EXPECT_EQ(w.commit(), (Sets{w.header.preface, w.header.material, w.header.source}));
    EXPECT_EQ(w.spy->dates.size(), 1u);
}

TEST(LastModifiedDateUpdaterListener, ReferencesEditedAfterTheFirstCommitAreFollowed)
{
    Watched w;
    Header& h = w.header;
    Header::rename(h.sourceTrack, L"first");
    w.commit(); // builds what the listener knows of the tree

    // A new package with a track, filed in the content storage.
    S::SourcePackage* added = EditableMetadata::create<S::SourcePackage>(*h.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    S::TimelineTrack* track = EditableMetadata::create<S::TimelineTrack>(*h.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    added->addTrack(0, track);
    h.storage->appendPackage(added);
    w.commit();
    Header::rename(track, L"edited");
    EXPECT_EQ(w.commit(), (Sets{h.preface, added}));

    // The material track moves to the new package: its old package is no
    // longer above it.
    h.material->removeTrack(0);
    added->addTrack(1, h.materialTrack);
    w.commit();
    Header::rename(h.materialTrack, L"moved");
    EXPECT_EQ(w.commit(), (Sets{h.preface, added}));

    // A whole new track list replaces the old one.
    S::TimelineTrack* replacement = EditableMetadata::create<S::TimelineTrack>(*h.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    h.source->removeTrack(0);
    h.source->addTrack(0, replacement);
    w.commit();
    Header::rename(replacement, L"new");
    EXPECT_EQ(w.commit(), (Sets{h.preface, h.source}));
    Header::rename(h.sourceTrack, L"orphan");
    EXPECT_TRUE(w.commit().empty());
}

TEST(LastModifiedDateUpdaterListener, AClonedTreeIsClimbedAsAnyOther)
{
    // The copies announce their elements as they are made: a track of a deep
    // copy of a package, filed after the first commit, climbs to that copy.
    Watched w;
    Header& h = w.header;
    Header::rename(h.sourceTrack, L"first");
    w.commit();
    S::SourcePackage* copy = dynamic_cast<S::SourcePackage*>(h.source->clone(true, nullptr));
    ASSERT_NE(copy, nullptr);
    h.storage->appendPackage(copy);
    w.commit();
    ASSERT_EQ(copy->tracksCount(), 1u);
    S::Track* track = copy->track(0);
    ASSERT_NE(track, nullptr);
    Header::rename(track, L"copied");
    EXPECT_EQ(w.commit(), (Sets{h.preface, copy}));
    K::Types::Length const duration(10);
    track->sequence()->duration(&duration);
    EXPECT_EQ(w.commit(), (Sets{h.preface, copy}));
}

TEST(LastModifiedDateUpdaterListener, ACycleOfStrongReferencesEndsTheClimb)
{
    // The source track's sequence names its own package: package -> track
    // -> package, as a damaged file can have it.
    Watched w;
    Header::pointAt(w.header.sourceTrack, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), *w.header.source->instanceUID());
    w.commit();
    Header::rename(w.header.sourceTrack, L"edited");
    EXPECT_EQ(w.commit(), (Sets{w.header.preface, w.header.source}));
}

TEST(LastModifiedDateUpdaterListener, DuplicateInstanceUIDsEndTheClimb)
{
    // The material sequence carries the material package's InstanceUID and
    // the material track names it: the package then seems to sit below its
    // own track.
    Watched w;
    Header& h = w.header;
    K::Types::UUID const packageUID = *h.material->instanceUID();
    dynamic_cast<K::Metadata::SimpleElement&>(
        *h.materialSequence->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()))
        .set(std::unique_ptr<K::Types::SimpleDataType>(new K::Types::UUID(packageUID)), false);
    Header::pointAt(h.materialTrack, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), packageUID);
    w.commit();
    K::Types::Length const duration(10);
    h.materialSequence->duration(&duration);
    EXPECT_EQ(w.commit(), (Sets{h.preface, h.material}));
}

TEST(LastModifiedDateUpdaterListener, ASetRemovedBeforeTheCommitIsNotTouched)
{
    Watched w;
    Header& h = w.header;
    Header::rename(h.sourceTrack, L"first");
    w.commit();
    // The track leaves its package and the metadata; the package's change
    // (its track list) is what dates it.
    Header::rename(h.sourceTrack, L"second");
    h.source->removeTrack(0);
    ASSERT_TRUE(h.metadata->removeMetadataSet(*h.sourceTrack->instanceUID()));
    EXPECT_EQ(w.commit(), (Sets{h.preface, h.source}));
}

TEST(LastModifiedDateUpdaterListener, ANewPackageWhereARemovedOneWasIsDated)
{
    // The allocator is free to put the new package where the removed one
    // was; its edits are dated all the same.
    Watched w;
    Header& h = w.header;
    S::SourcePackage* removed = EditableMetadata::create<S::SourcePackage>(*h.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    w.commit();
    ASSERT_TRUE(h.metadata->removeMetadataSet(*removed->instanceUID()));
    S::SourcePackage* added = EditableMetadata::create<S::SourcePackage>(*h.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    K::Types::UTF16String const name(L"added");
    added->packageName(&name);
    h.storage->appendPackage(added);
    EXPECT_EQ(w.commit(), (Sets{h.preface, added}));
}

/// Refuses the removal of one set.
class RemovalRefuser : public K::Metadata::Listeners::NullMetadataListener
{
public:
    K::Metadata::MetadataSet const* refused = nullptr;

    void removedMetadataSet(K::Metadata::MetadataSet* set) override
    {
        if (set == refused)
            throw K::Exceptions::OperationNotAllowed("still wanted", __FILE__, __LINE__);
    }
};

TEST(LastModifiedDateUpdaterListener, ASetWhoseRemovalWasRefusedIsDatedWhenEdited)
{
    // Whether the date listener hears of the removal before the refusal
    // depends on where the two listeners are; either way the package stays
    // and its later edit dates it.
    Watched w;
    Header& h = w.header;
    K::Templates::SharedPtr<RemovalRefuser> refuser = listen<RemovalRefuser>(h, false);
    refuser->refused = h.material;
    EXPECT_THROW(h.metadata->removeMetadataSet(*h.material->instanceUID()), K::Exceptions::OperationNotAllowed);
    K::Types::UTF16String const name(L"kept");
    h.material->packageName(&name);
    EXPECT_EQ(w.commit(), (Sets{h.preface, h.material}));
    h.metadata->removeMetadataListener(refuser);
}

TEST(LastModifiedDateUpdaterListener, ARefusedStampKeepsTheRecords)
{
    Watched w;
    Header& h = w.header;
    K::Templates::SharedPtr<Refuser> refuser = listen<Refuser>(h, false);
    Header::rename(h.sourceTrack, L"edited");
    refuser->refused = h.source;
    EXPECT_THROW(w.listener->commit(), K::Exceptions::InvalidChange);
    refuser->refused = nullptr;
    EXPECT_EQ(w.commit(), (Sets{h.preface, h.source}));
}

/// What the climb must reach: the modified set and every set above it, by
/// the metadata's own parent search.
std::set<K::Metadata::MetadataSet*> above(K::Metadata::PartitionMetadata& metadata, K::Metadata::MetadataSet* set)
{
    std::set<K::Metadata::MetadataSet*> reached;
    std::vector<K::Metadata::MetadataSet*> pending(1, set);
    while (!pending.empty())
    {
        K::Metadata::MetadataSet* next = pending.back();
        pending.pop_back();
        if (reached.insert(next).second)
            metadata.parentSets(next, pending);
    }
    return reached;
}

TEST(LastModifiedDateUpdaterListener, TheClimbReachesWhatTheParentSearchReaches)
{
    Watched w;
    Header& h = w.header;
    for (K::Metadata::MetadataSet* edited : std::vector<K::Metadata::MetadataSet*>{
             h.materialSequence, h.sourceTrack, h.storage, h.identification, h.sourceSequence})
    {
        K::Types::UniversalLabel const objectClass(std::vector<unsigned char>(16, 0x17).data());
        edited->objectClass(&objectClass);
        Sets expected;
        for (K::Metadata::MetadataSet* set : above(*h.metadata, edited))
            if (set == h.preface || set == h.material || set == h.source)
                expected.insert(set);
        EXPECT_EQ(w.commit(), expected);
    }
}

} // namespace
