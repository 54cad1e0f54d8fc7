// Shallow and deep copies of sets, within one header metadata and into
// another: new identities, values copied, weak references dropped, strong
// references followed, cyclic trees refused.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/Listeners/NullMetadataListener.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

#include <ByteFixtures.h>
#include <EditableMetadata.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

namespace K = Kavrel;
namespace S = Kavrel::Metadata::Structural;
using Property = Kavrel::Types::UniversalLabel;
using SetClass = Kavrel::KLV::Key;

// Gives the element itself where the typed accessors give the set it names. The tests need it to
// see that an element is present but empty, to check its kind, and to plant references the
// accessors would not take.
K::Metadata::Element* elementOf(K::Metadata::MetadataSet& set, Property property)
{
    return set.find(property);
}

/// A package with one track naming one sequence, filed in a content storage
/// that the Preface names; the Preface's primary package is a weak reference.
struct Tree
{
    // The partition holds the five sets; the members below are plain pointers into it and are
    // valid as long as the Tree lives.
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = EditableMetadata::metadata();
    S::Preface* preface;
    S::ContentStorage* storage;
    S::MaterialPackage* package;
    S::TimelineTrack* track;
    S::Sequence* sequence;

    Tree()
    {
        using EditableMetadata::create;
        preface = create<S::Preface>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
        storage = create<S::ContentStorage>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
        package = create<S::MaterialPackage>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
        track = create<S::TimelineTrack>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
        sequence = create<S::Sequence>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
        // The strong path runs Preface, storage, package, track, sequence, and deep copies follow
        // it. The next line adds the weak reference, which points at the same package from the
        // side.
        preface->contentStorage(storage);
        preface->primaryPackage(package);
        storage->appendPackage(package);
        package->addTrack(0, track);
        track->sequence(sequence);
        K::Types::UInt32 const id(7);
        track->trackID(&id);
        K::Types::UTF16String const name(L"package one");
        package->packageName(&name);
    }
};

// A null owner puts the copy into the partition of the source. The failed expectation does not
// stop the test, so callers check the result for null before using it.
template <class T> T* cloneAs(K::Metadata::MetadataSet const& set, bool deep, K::Metadata::MetadataSetOwner* owner)
{
    T* copy = dynamic_cast<T*>(set.clone(deep, owner));
    EXPECT_NE(copy, nullptr);
    return copy;
}

TEST(Cloning, ShallowCopyHasANewIdentityTheValuesAndNoReferences)
{
    Tree tree;
    unsigned int const before = tree.metadata->size();
    S::TimelineTrack* copy = cloneAs<S::TimelineTrack>(*tree.track, false, nullptr);
    ASSERT_NE(copy, nullptr);
    // One set more: the track's copy, without its sequence.
    EXPECT_EQ(tree.metadata->size(), before + 1);
    ASSERT_NE(copy->instanceUID(), nullptr);
    EXPECT_FALSE(*copy->instanceUID() == *tree.track->instanceUID());
    ASSERT_NE(copy->trackID(), nullptr);
    EXPECT_EQ(copy->trackID()->value(), 7u);
    // The element exists in the copy but holds no reference, which is different from the element
    // being absent.
    EXPECT_TRUE(elementOf(*copy, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence())->empty());
    EXPECT_EQ(copy->sequence(), nullptr);
    // The source keeps its child and nothing else was copied.
    EXPECT_EQ(tree.track->sequence(), tree.sequence);
    // Still the one original sequence, so the shallow copy made no hidden second one.
    EXPECT_EQ(tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence()).size(), 1u);
    // The copy is found by its new identity.
    std::vector<K::Metadata::MetadataSet*> found =
        tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), *copy->instanceUID());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], copy);
}

TEST(Cloning, DeepCopyFollowsStrongReferencesDownTheTree)
{
    Tree tree;
    // The copy starts at the storage, below the Preface, and makes three further sets: package,
    // track and sequence.
    S::ContentStorage* copy = cloneAs<S::ContentStorage>(*tree.storage, true, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->packagesCount(), 1u);
    S::GenericPackage* packageCopy = copy->package(0);
    ASSERT_NE(packageCopy, nullptr);
    // Comparing addresses and then instance UIDs rules out both a copy that still names the
    // original and a second set under the same identity.
    EXPECT_NE(packageCopy, tree.package);
    EXPECT_FALSE(*packageCopy->instanceUID() == *tree.package->instanceUID());
    ASSERT_NE(packageCopy->packageName(), nullptr);
    EXPECT_EQ(std::wstring(packageCopy->packageName()->value()), L"package one");
    ASSERT_EQ(packageCopy->tracksCount(), 1u);
    S::Track* trackCopy = packageCopy->track(0);
    ASSERT_NE(trackCopy, nullptr);
    EXPECT_NE(trackCopy, tree.track);
    ASSERT_NE(trackCopy->sequence(), nullptr);
    EXPECT_NE(trackCopy->sequence(), tree.sequence);
    // Original plus one copy. A copy made but left unlinked, or made twice, would show in this
    // count.
    EXPECT_EQ(tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence()).size(), 2u);
    EXPECT_EQ(tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage()).size(), 2u);
    // The originals still name their own children.
    EXPECT_EQ(tree.storage->package(0), tree.package);
    EXPECT_EQ(tree.track->sequence(), tree.sequence);
}

/// The sets announced as created and the sets whose elements are reported,
/// in the order heard.
class EventOrder : public K::Metadata::Listeners::NullMetadataListener
{
public:
    std::vector<K::Metadata::MetadataSet const*> created;
    /// For each element event: whether its own set had been announced.
    std::vector<bool> ofAnnouncedSet;

    void createdMetadataSet(K::Metadata::MetadataSet* set) override { created.push_back(set); }
    void addedElement(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                      K::Types::BaseType const&) override
    {
        // Single values and collections arrive through different callbacks, so both go through
        // note() and neither kind of event escapes the order check.
        note(set);
    }
    void updatedElementCollection(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const*,
                                  K::Metadata::Element&, K::Types::Collection const&, unsigned int,
                                  K::Types::BaseType const*) override
    {
        note(set);
    }

private:
    void note(K::Metadata::MetadataSet const& set)
    {
        // False if the element event came before its set was announced; a listener would then hear
        // of a set it does not know.
        ofAnnouncedSet.push_back(std::find(created.begin(), created.end(), &set) != created.end());
    }
};

TEST(Cloning, CopiesAreAnnouncedBeforeTheirElementsAndParentsBeforeChildren)
{
    Tree tree;
    K::Templates::SharedPtr<EventOrder> order(new EventOrder());
    // Registered after the tree is built, so the five sets of the Tree are not in the lists and
    // the count below covers the copies alone.
    tree.metadata->addMetadataListener(order, false);
    S::MaterialPackage* copy = cloneAs<S::MaterialPackage>(*tree.package, true, nullptr);
    ASSERT_NE(copy, nullptr);
    // Package, track and sequence, in the order of the strong path downwards.
    ASSERT_EQ(order->created.size(), 3u);
    EXPECT_EQ(order->created[0], copy);
    EXPECT_EQ(order->created[1], copy->track(0));
    EXPECT_EQ(order->created[2], copy->track(0)->sequence());
    // Without this check the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(order->ofAnnouncedSet.empty());
    for (bool announced : order->ofAnnouncedSet)
        EXPECT_TRUE(announced);
    // The copied collections keep their kinds: tracks an array, packages a batch.
    EXPECT_NE(dynamic_cast<K::Metadata::ArrayReferenceElement*>(elementOf(*copy, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks())), nullptr);
    // The listener hears this second copy as well, which does no harm as its lists have been
    // checked by now.
    S::ContentStorage* storage = cloneAs<S::ContentStorage>(*tree.storage, true, nullptr);
    ASSERT_NE(storage, nullptr);
    EXPECT_NE(dynamic_cast<K::Metadata::BatchReferenceElement*>(elementOf(*storage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages())), nullptr);
    tree.metadata->removeMetadataListener(order);
}

TEST(Cloning, WeakReferencesAreEmptyInEveryCopy)
{
    for (bool deep : {false, true})
    {
        Tree tree;
        S::Preface* copy = cloneAs<S::Preface>(*tree.preface, deep, nullptr);
        ASSERT_NE(copy, nullptr);
        // In the deep case the package itself was copied along the strong path, and still the weak
        // reference is left empty and not turned to the new package.
        EXPECT_TRUE(elementOf(*copy, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage())->empty()) << deep;
        EXPECT_EQ(copy->primaryPackage(), nullptr);
        // The strong reference is the contrast: filled by a deep copy, empty after a shallow one.
        EXPECT_EQ(copy->contentStorage() != nullptr, deep);
    }
}

TEST(Cloning, DeepCopyLeavesOutReferencesToNoSet)
{
    Tree tree;
    S::MaterialPackage* second =
        EditableMetadata::create<S::MaterialPackage>(*tree.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    tree.storage->appendPackage(second);
    // The middle reference names a set the partition does not have.
    K::Metadata::BatchReferenceElement* packages =
        dynamic_cast<K::Metadata::BatchReferenceElement*>(elementOf(*tree.storage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
    ASSERT_NE(packages, nullptr);
    // The first byte is 55h and the other fifteen are zero, an identity that no set of the tree is
    // meant to have.
    unsigned char bytes[16] = {0x55};
    // The unverified form stores a reference without requiring that its set exists, which is how a
    // damaged file can be imitated.
    packages->appendUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(K::Types::UUID(bytes))));
    ASSERT_EQ(packages->size(), 3u);

    S::ContentStorage* copy = cloneAs<S::ContentStorage>(*tree.storage, true, nullptr);
    ASSERT_NE(copy, nullptr);
    // Three references went in and two come out: the one without a set is dropped instead of
    // failing the copy or leaving a gap.
    EXPECT_EQ(copy->packagesCount(), 2u);

    // A single reference to no set stays empty.
    K::Metadata::ReferenceElement* sequence =
        dynamic_cast<K::Metadata::ReferenceElement*>(elementOf(*tree.track, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence()));
    // This replaces the valid reference to the tree's sequence, so the track now names no existing
    // set.
    sequence->setUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(K::Types::UUID(bytes))));
    S::TimelineTrack* trackCopy = cloneAs<S::TimelineTrack>(*tree.track, true, nullptr);
    ASSERT_NE(trackCopy, nullptr);
    EXPECT_TRUE(elementOf(*trackCopy, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence())->empty());
}

TEST(Cloning, ASetReachedAlongSeveralPathsIsCopiedOnce)
{
    // The storage names its package twice and the package its track twice:
    // four paths down to the one sequence, which a copy per path would make
    // four copies of (and a damaged header of n such levels 2^n).
    Tree tree;
    // Two references to the package times two to its track give the four paths.
    tree.storage->appendPackage(tree.package);
    K::Metadata::ArrayReferenceElement* tracks =
        dynamic_cast<K::Metadata::ArrayReferenceElement*>(elementOf(*tree.package, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()));
    ASSERT_NE(tracks, nullptr);
    tracks->appendUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(*tree.track->instanceUID())));
    S::ContentStorage* copy = cloneAs<S::ContentStorage>(*tree.storage, true, nullptr);
    ASSERT_EQ(copy->packagesCount(), 2u);
    // The copy repeats the shape of the original: both entries name one and the same new package,
    // and the two track entries likewise one new track.
    EXPECT_EQ(copy->package(0), copy->package(1));
    EXPECT_NE(copy->package(0), tree.package);
    ASSERT_EQ(copy->package(0)->tracksCount(), 2u);
    EXPECT_EQ(copy->package(0)->track(0), copy->package(0)->track(1));
    // Two per class, the original and a single copy. A copy per path would have left 3 packages, 5
    // tracks and 5 sequences.
    EXPECT_EQ(tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage()).size(), 2u);
    EXPECT_EQ(tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack()).size(), 2u);
    EXPECT_EQ(tree.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence()).size(), 2u);
}

TEST(Cloning, CyclicStrongReferencesAreRefusedBeforeAnythingIsCopied)
{
    Tree tree;
    // The track's sequence reference names its own package: package -> track
    // -> package, as a damaged file can have it.
    K::Metadata::ReferenceElement* sequence =
        dynamic_cast<K::Metadata::ReferenceElement*>(elementOf(*tree.track, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence()));
    // The reference is strong and the package exists; what is wrong is its class and the loop it
    // makes. The unverified setter takes it all the same.
    sequence->setUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(*tree.package->instanceUID())));
    unsigned int const before = tree.metadata->size();
    // The copy starts at the storage, which is not part of the loop, so the search has to find
    // cycles further down and not just a way back to its starting set.
    std::wstring const message =
        ByteFixtures::messageOf<K::Exceptions::InvalidFormat>([&] { tree.storage->clone(true, nullptr); });
    EXPECT_EQ(message, L"Circular reference in the strong references of the sets to clone");
    // An unchanged size shows that the references are walked before the first set is created, so a
    // refusal leaves no half-made copies behind.
    EXPECT_EQ(tree.metadata->size(), before);
    // A set naming itself.
    sequence->setUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(*tree.track->instanceUID())));
    // The shortest cycle, a set that is its own child.
    EXPECT_THROW(tree.track->clone(true, nullptr), K::Exceptions::InvalidFormat);
    // A shallow copy follows nothing and is made.
    EXPECT_NE(tree.track->clone(false, nullptr), nullptr);
}

TEST(Cloning, ACycleThroughAMisplacedStrongReferenceIsRefusedToo)
{
    // A content storage item kept on the sequence, as a file can misplace it,
    // names the package above the sequence: the deep copy follows invalid
    // strong references as well, so the cycle is refused all the same.
    Tree tree;
    // The attribute is borrowed from the Preface's class, because the Sequence's class has no
    // content storage item. The element it makes is therefore kept among the set's invalid ones.
    K::Templates::SharedPtr<K::MetaMetadata::MetaAttribute> attribute =
        Kavrel::MetaMetadata::standardDictionary()
            ->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface())
            ->findMetaAttribute(Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage());
    K::Metadata::ReferenceElement* misplaced =
        dynamic_cast<K::Metadata::ReferenceElement*>(tree.sequence->createInvalidElement(attribute));
    ASSERT_NE(misplaced, nullptr);
    // This closes the loop package, track, sequence, package, with its last step running through
    // the invalid element.
    misplaced->setUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(*tree.package->instanceUID())));
    unsigned int const before = tree.metadata->size();
    EXPECT_THROW(tree.package->clone(true, nullptr), K::Exceptions::InvalidFormat);
    EXPECT_EQ(tree.metadata->size(), before);

    // Naming a set outside the tree, it is followed like a valid one.
    S::Sequence* leaf = EditableMetadata::create<S::Sequence>(*tree.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
    // The same element now points outside the tree, so the loop is gone and the sequence can be
    // copied.
    misplaced->setUnverifiedReference(
        std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(*leaf->instanceUID())));
    S::Sequence* copy = cloneAs<S::Sequence>(*tree.sequence, true, nullptr);
    ASSERT_NE(copy, nullptr);
    // The leaf created after the count was taken, the copy of the sequence and the copy of the
    // leaf make three.
    EXPECT_EQ(tree.metadata->size(), before + 3);
    ASSERT_EQ(copy->invalidSize(), 1u);
    K::Metadata::ReferenceElement const* copied =
        dynamic_cast<K::Metadata::ReferenceElement const*>(*copy->invalidBegin());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->value(), nullptr);
    // The copied element names another identity than the leaf's, so the reference was moved to the
    // leaf's copy like a valid strong reference.
    EXPECT_FALSE(copied->value()->uuid() == *leaf->instanceUID());
}

TEST(Cloning, IntoAnotherPartitionUsesThatPartitionsClass)
{
    Tree tree;
    std::unique_ptr<K::Metadata::PartitionMetadata> other = EditableMetadata::metadata();
    S::ContentStorage* copy = cloneAs<S::ContentStorage>(*tree.storage, true, other.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner(), other.get());
    // The class is looked up in the target's dictionary by the key of the set, not carried over
    // from the source partition.
    EXPECT_EQ(copy->metaMetadataSet(), other->partitionDictionary().dictionary()->find(copy->key()));
    EXPECT_EQ(other->size(), 4u); // storage, package, track, sequence
    ASSERT_EQ(copy->packagesCount(), 1u);
    ASSERT_NE(copy->package(0), nullptr);
    EXPECT_EQ(copy->package(0)->owner(), other.get());
    // The source partition keeps its five sets, the Preface among them; nothing was moved or added
    // there.
    EXPECT_EQ(tree.metadata->size(), 5u);
}

TEST(Cloning, ATargetClassLackingAPropertyIsAnInternalFault)
{
    Tree tree;
    // The other partition's Sequence class has no Duration.
    K::Templates::SharedPtr<K::MetaMetadata::Dictionary> dictionary = EditableDictionary::copy();
    K::KLV::Key const key = Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence();
    K::MetaMetadata::MetaMetadataSet const* full = dictionary->find(key);
    K::MetaMetadata::MetaMetadataSet reduced(key);
    // Takes over the attributes of the full class except Duration. The loop has to finish before
    // the reduced class is added under the same key, as it reads the entry still in the
    // dictionary.
    for (auto it = full->metaAttributesBegin(); it != full->metaAttributesEnd(); ++it)
        if (!(it->first == Kavrel::Metadata::Structural::StructuralMetadataULs::duration()))
            reduced.addMetaAttribute(it->second);
    dictionary->add(key, reduced);
    std::unique_ptr<K::Metadata::PartitionMetadata> other = EditableMetadata::metadata(dictionary);

    K::Types::Length const duration(25);
    // The source must hold a value for the property its target class lacks, so that the copy has
    // something it cannot place.
    tree.sequence->duration(&duration);
    std::wstring const message =
        ByteFixtures::messageOf<K::Exceptions::Assertion>([&] { tree.sequence->clone(false, other.get()); });
    EXPECT_EQ(message, L"cloneIt != cloneSetImpl -> elements_.end ()");
    // The copy stays in the other partition with what was copied before.
    EXPECT_EQ(other->size(), 1u);
}

TEST(Cloning, InvalidElementsAreCopied)
{
    Tree tree;
    // Last modified date belongs to the Preface, so on a sequence it can be kept as an invalid
    // element and no other way.
    K::Templates::SharedPtr<K::MetaMetadata::MetaAttribute> attribute =
        Kavrel::MetaMetadata::standardDictionary()
            ->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface())
            ->findMetaAttribute(Kavrel::Metadata::Structural::StructuralMetadataULs::lastModifiedDate());
    // A misplaced item kept on the sequence: a plain copy of it goes along.
    K::Metadata::Element* invalid = tree.sequence->createInvalidElement(attribute);
    dynamic_cast<K::Metadata::SimpleElement*>(invalid)->set(
        std::unique_ptr<K::Types::SimpleDataType>(
            new K::Types::Timestamp(2020, 1, 2, 3, 4, 5, static_cast<unsigned short>(8))),
        false);
    // A shallow copy is enough, since the misplaced item holds a plain value and not a reference
    // to be followed.
    K::Metadata::MetadataSet* copy = tree.sequence->clone(false, nullptr);
    ASSERT_EQ(copy->invalidSize(), 1u);
    K::Metadata::SimpleElement const* copied = dynamic_cast<K::Metadata::SimpleElement const*>(*copy->invalidBegin());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->value(), nullptr);
    // A timestamp takes 8 bytes: two for the year and one apiece for month, day, hour, minute,
    // second and the fraction.
    EXPECT_TRUE(copied->value()->serializedSize() == 8);
    // The copy has an element object of its own and does not share the source's.
    EXPECT_NE(copied, invalid);
}

} // namespace
