// The relationship manager over header metadata built by hand: removal of a
// referenced set refused, cascading deletion through strong references with
// every reference to a removed set cut, circular references found, the
// queries, and the graph kept through every kind of element change.

#include "RelationshipFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include "../MetadataSet/LocalSetFixtures.h"

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/Listeners/NullMetadataListener.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UInt32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using namespace RelationshipFixtures;

namespace
{

// Compared in full with the message of the exception, so the text has to match it character for
// character.
std::wstring const REFUSAL = L"Cannot removed this MetadataSet because is referenced by other Metadata Set";

/// Every (element, InstanceUID) pair the live sets' reference elements
/// hold, one per value or item, compared with the manager's graph: the graph
/// must name no element of a removed set and miss no reference.
void expectGraphMatchesSets(Md::PartitionMetadata& metadata, Ls::MetadataSetRelationshipManager const& manager)
{
    // Pairs are compared by element address, and the graph's pointers are not followed. An entry
    // left over from a destroyed element therefore shows up as a difference without being read.
    std::multiset<std::pair<Md::Element*, T::UUID>> const held = heldReferences(metadata);
    std::multiset<std::pair<Md::Element*, T::UUID>> graph(manager.references2UUIDMap().begin(),
                                                           manager.references2UUIDMap().end());
    EXPECT_EQ(held, graph);
    std::size_t occurrences = 0;
    // The second map runs the other way, from InstanceUID to the elements that name it. An entry
    // with no reference left must be gone, and the total must equal the number held, so a
    // reference lost or counted twice shows. The default Model, for example, makes 12: two in the
    // preface, two packages, two tracks, two sequences and four clips.
    for (auto const& entry : manager.uuid2ReferencesMap())
    {
        EXPECT_FALSE(entry.second->weakReferences_.empty() && entry.second->strongReferences_.empty());
        occurrences += entry.second->weakReferences_.size() + entry.second->strongReferences_.size();
    }
    EXPECT_EQ(held.size(), occurrences);
}

// The source package is an item of the content storage, which is enough for a refusal while
// integrity is enforced. With enforcement off, the same call succeeds and touches no other set.
TEST(RelationshipManager, RemovalOfAReferencedSetIsRefusedAndTheSetStays)
{
    Model model;
    // Copied now because the set is destroyed further down, while the UUID is still needed to look
    // for it.
    T::UUID const source = uuidOf(model.sourcePackage);
    unsigned int const size = model.metadata->size();
    try
    {
        model.metadata->removeMetadataSet(source);
        FAIL() << "removal of a listed package was allowed";
    }
    catch (Kavrel::Exceptions::OperationNotAllowed const& e)
    {
        EXPECT_EQ(REFUSAL, e.message());
    }
    // The refusal has to come before anything is taken out, so both the count and the set itself
    // are checked.
    EXPECT_EQ(size, model.metadata->size());
    EXPECT_TRUE(holds(*model.metadata, source));

    model.manager->enforceReferentialIntegrity(false);
    EXPECT_TRUE(model.metadata->removeMetadataSet(source));
    EXPECT_FALSE(holds(*model.metadata, source));
    // Alone: the content storage still names the missing InstanceUID.
    std::vector<T::UUID> const packages = targets(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
    // An ASSERT, so that the test stops here instead of reading packages[1] from a shorter vector.
    ASSERT_EQ(2u, packages.size());
    EXPECT_EQ(source, packages[1]);
    // The content storage and the preface still name the material package; removing its neighbour
    // must not loosen that.
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(model.materialPackage));
    // The dangling item is still held by the content storage, so it must be in the graph as well.
    // The two agree even though its target is gone.
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

// The preface is the root of the model: it refers to others but nothing names it, so it can be
// removed with enforcement left on.
TEST(RelationshipManager, SetsNothingRefersToAreRemovedAlone)
{
    Model model;
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(model.preface));
    unsigned int const size = model.metadata->size();
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(model.preface)));
    // Nothing cascades outside cascadeDelete: the content storage stays,
    // and is now free to go.
    EXPECT_EQ(size - 1, model.metadata->size());
    // The removed preface held the only reference to the content storage. The material package
    // lost its weak reference in the same step but is still an item of the storage, so it stays
    // locked.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(model.contentStorage));
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(model.materialPackage));
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

// With 3 tracks of 4 clips the package owns 3 tracks, 3 sequences and 12 clips. The cascade must
// take these 18 sets and the package itself.
TEST(RelationshipManager, CascadeDeleteRemovesThePackageWithWhatItOwnsAndCutsReferencesToIt)
{
    Model model(3, 4);
    // The InstanceUIDs are gathered before the cascade, since the pointers kept in the model
    // dangle afterwards.
    T::UUID const package = uuidOf(model.materialPackage);
    std::vector<T::UUID> owned;
    for (auto* set : model.tracks)
        owned.push_back(uuidOf(set));
    for (auto* set : model.sequences)
        owned.push_back(uuidOf(set));
    for (auto* set : model.components)
        owned.push_back(uuidOf(set));
    unsigned int const size = model.metadata->size();

    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));

    // The model starts with 22 sets: four at the top and 18 below the material package. 22 - 1 -
    // 18 leaves 3, the preface, the content storage and the source package.
    EXPECT_EQ(size - 1 - owned.size(), model.metadata->size());
    EXPECT_FALSE(holds(*model.metadata, package));
    for (T::UUID const& uuid : owned)
        EXPECT_FALSE(holds(*model.metadata, uuid));
    // The strong item in the content storage is gone, the weak primary
    // package reference of the preface cleared; the source package the clips
    // named by PackageUID stays.
    EXPECT_EQ(std::vector<T::UUID>{uuidOf(model.sourcePackage)}, targets(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
    EXPECT_EQ(nullptr, reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).value());
    EXPECT_TRUE(holds(*model.metadata, uuidOf(model.sourcePackage)));
    EXPECT_NE(nullptr, reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage()).value());
    expectGraphMatchesSets(*model.metadata, *model.manager);

    // Integrity is enforced again and removals no longer cascade.
    EXPECT_THROW(model.metadata->removeMetadataSet(uuidOf(model.contentStorage)),
                 Kavrel::Exceptions::OperationNotAllowed);
    // The content storage still owns the source package. Removing it with enforcement off shows
    // that the cascade mode ended with cascadeDelete: just one set goes and the source package
    // survives.
    model.manager->enforceReferentialIntegrity(false);
    unsigned int const before = model.metadata->size();
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(model.contentStorage)));
    EXPECT_EQ(before - 1, model.metadata->size());
    EXPECT_TRUE(holds(*model.metadata, uuidOf(model.sourcePackage)));
}

/// The InstanceUIDs of the sets destroyed, in order: a set's InstanceUID
/// leaves (removedElement) as it is destroyed.
class DestructionOrder : public Md::PartitionMetadataListener
{
public:
    // The events below with empty bodies are there only because the interface asks for them; the
    // record is filled from removedElement alone.
    void metadataSetKey(Kavrel::KLV::Key&) override {}
    void createdMetadataSet(Md::MetadataSet*) override {}
    void removedMetadataSet(Md::MetadataSet*) override {}
    void addedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                      T::BaseType const&) override
    {
    }
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::SimpleDataType const&, T::SimpleDataType const&) override
    {
    }
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::Collection const&, T::Collection const&) override
    {
    }
    void updatedElementCollection(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                                  T::Collection const&, unsigned int, T::BaseType const*) override
    {
    }
    void removedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const* metaElement, Md::Element&,
                        T::BaseType const& value) override
    {
        // The label test must come before the cast. Other elements also leave when a set is
        // destroyed, and a value that is not a UUID would make the cast throw. A null metaElement
        // is skipped because it has no label to compare. The UUID is copied into the vector, so it
        // outlives the set it came from.
        if (metaElement != nullptr && metaElement->universalLabel() == Md::MetadataULs::instanceUID())
            destroyed.push_back(dynamic_cast<T::UUID const&>(value));
    }

    std::vector<T::UUID> destroyed;
};

TEST(RelationshipManager, CascadeGoesDepthFirstInElementOrder)
{
    Model model(2, 2);
    SharedPtr<DestructionOrder> order(new DestructionOrder());
    // Joins after the model is built, so that the record starts with the cascade.
    model.metadata->addMetadataListener(order, false);
    // Each set goes once everything it owns has gone: clips, sequence and
    // track of the first track, then of the second, the package last.
    std::vector<T::UUID> expected;
    // With two clips per track, track t has the clips 2 * t and 2 * t + 1: 0 and 1 for the first
    // track, 2 and 3 for the second.
    for (unsigned int t = 0; t < 2; ++t)
    {
        expected.push_back(uuidOf(model.components[2 * t]));
        expected.push_back(uuidOf(model.components[2 * t + 1]));
        expected.push_back(uuidOf(model.sequences[t]));
        expected.push_back(uuidOf(model.tracks[t]));
    }
    expected.push_back(uuidOf(model.materialPackage));
    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));
    // Comparing whole vectors checks order and number together: four sets per track and the
    // package make 9 entries. A set destroyed out of turn, or one that should have stayed, breaks
    // the equality.
    EXPECT_EQ(expected, order->destroyed);
}

// Three inputs that give false instead of an exception: null, a set the metadata does not hold,
// and a set without an InstanceUID.
TEST(RelationshipManager, CascadeDeleteOfNothing)
{
    Model model(1, 1);
    EXPECT_FALSE(model.manager->cascadeDelete(nullptr));
    // A set that is not (or no longer) filed: nothing to remove.
    std::unique_ptr<Md::MetadataSet> loose(
        new Md::MetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), Kavrel::MetaMetadata::standardDictionary()->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence()), nullptr));
    // Gives the loose set an InstanceUID, so that the lookup has something to search for and fails
    // because no such set is filed.
    dynamic_cast<Md::SimpleElement&>(*loose->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()))
        .set(std::unique_ptr<T::SimpleDataType>(new T::UUID(madeUpUUID(7))), false);
    EXPECT_FALSE(model.manager->cascadeDelete(loose.get()));
    // A set without an InstanceUID cannot be looked up.
    std::unique_ptr<Md::MetadataSet> anonymous(
        new Md::MetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), Kavrel::MetaMetadata::standardDictionary()->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence()), nullptr));
    EXPECT_FALSE(model.manager->cascadeDelete(anonymous.get()));
    // References name a set by InstanceUID, so nothing can refer to a set that has none: it counts
    // as deletable, has no parent and adds nothing to the result.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(anonymous.get()));
    EXPECT_EQ(nullptr, model.manager->parentSet(anonymous.get()));
    std::set<Md::Element*> out;
    EXPECT_EQ(0u, model.manager->metadataSetStrongRefs(anonymous.get(), out));
}

// Two sequences own each other, so a walk along strong references comes back to where it began.
// The failure must leave the sets, the enforcement flag and the cascade mode as they were before
// the call.
TEST(RelationshipManager, CircularStrongReferencesAreReportedAndLeaveSettingsAsTheyWere)
{
    // Both starting values are tried: restoring a fixed value instead of the earlier one would
    // pass one round and fail the other.
    for (bool const enforce : {true, false})
    {
        // A track with an empty sequence is enough here. The two sequences of the cycle are
        // created beside the model, and no other set names them.
        Model model(1, 0);
        Md::MetadataSet* a = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
        Md::MetadataSet* b = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
        // Closes the ring a -> b -> a by InstanceUID.
        references(*a, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).appendUnverifiedReference(strongTo(uuidOf(b)));
        references(*b, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).appendUnverifiedReference(strongTo(uuidOf(a)));
        model.manager->enforceReferentialIntegrity(enforce);
        unsigned int const size = model.metadata->size();
        try
        {
            model.manager->cascadeDelete(a);
            FAIL() << "a cycle went unnoticed";
        }
        catch (Kavrel::Exceptions::InvalidFormat const& e)
        {
            // The message carries the InstanceUID of a, the set the cascade began with and comes
            // back to through b.
            EXPECT_EQ(L"Circular reference in MXF file! InstanceUID: " +
                          uuidOf(a).toString(T::STRING_REPRESENTATION_DOTTED_HEXADECIMAL),
                      e.message());
        }
        // Neither a nor b may have gone, so the cycle has to be noticed before the first removal.
        EXPECT_EQ(size, model.metadata->size());
        // Enforcement has its old value; a removal does not cascade.
        if (enforce)
            EXPECT_THROW(model.metadata->removeMetadataSet(uuidOf(b)), Kavrel::Exceptions::OperationNotAllowed);
        else
        {
            // b owns a through a strong reference. If the failed cascade had left its mode
            // switched on, a would go along with b.
            EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(b)));
            EXPECT_EQ(size - 1, model.metadata->size());
            EXPECT_TRUE(holds(*model.metadata, uuidOf(a)));
        }
        // In the round without enforcement a still names the removed b. That reference is held, so
        // the graph must keep it too.
        expectGraphMatchesSets(*model.metadata, *model.manager);
    }
}

// The cascade meets strong references whose target is not in the metadata, once as an item of a
// collection and once as a single value. Neither may stop it.
TEST(RelationshipManager, AStrongReferenceToAMissingSetIsCutByTheCascade)
{
    Model model(1, 1);
    Md::MetadataSet* track = model.tracks[0];
    Md::MetadataSet* sequence = model.sequences[0];
    // No set in the model has this InstanceUID, so a lookup of it finds nothing.
    T::UUID const missing = madeUpUUID(1);
    T::UUID const clip = uuidOf(model.components[0]);
    // [clip, missing]
    references(*sequence, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).appendUnverifiedReference(strongTo(missing));
    unsigned int const size = model.metadata->size();

    // The cascade starts at the track, below the material package, so the package's own item for
    // the track has to be cut as well.
    EXPECT_TRUE(model.manager->cascadeDelete(track));
    // The track, its sequence and the clip go; the strong item to nothing is
    // cut rather than failing.
    EXPECT_EQ(size - 3, model.metadata->size());
    EXPECT_FALSE(holds(*model.metadata, clip));
    // Once the last reference to the missing UUID is cut, its entry must leave the map, not stay
    // behind empty.
    EXPECT_EQ(model.manager->uuid2ReferencesMap().end(), model.manager->uuid2ReferencesMap().find(missing));
    EXPECT_TRUE(targets(*model.materialPackage, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()).empty());
    expectGraphMatchesSets(*model.metadata, *model.manager);

    // A single strong reference to nothing: emptied.
    Md::MetadataSet* holder = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    // The same case for a single reference, which has no item to take out and can only lose its
    // value.
    reference(*holder, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence()).setUnverifiedReference(strongTo(missing));
    // The holder is put under a parent so that the cascade reaches it from above instead of
    // starting with it.
    Md::MetadataSet* parent = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    references(*parent, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()).append(holder);
    T::UUID const parentUUID = uuidOf(parent);
    EXPECT_TRUE(model.manager->cascadeDelete(parent));
    EXPECT_FALSE(holds(*model.metadata, parentUUID));
    EXPECT_EQ(model.manager->uuid2ReferencesMap().end(), model.manager->uuid2ReferencesMap().find(missing));
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

// The second preface names the source package only weakly. The cascade follows strong references,
// so exactly one set goes.
TEST(RelationshipManager, WeaklyReferencedSetsStay)
{
    Model model(1, 1);
    Md::MetadataSet* other = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    reference(*other, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).set(model.sourcePackage);
    unsigned int const size = model.metadata->size();
    EXPECT_TRUE(model.manager->cascadeDelete(other));
    EXPECT_EQ(size - 1, model.metadata->size());
    EXPECT_TRUE(holds(*model.metadata, uuidOf(model.sourcePackage)));
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

TEST(RelationshipManager, ACascadeCutsAWeakReferenceToARemovedSet)
{
    Model model(1, 1);
    // Makes sure the reference is set beforehand; otherwise the null found at the end would prove
    // nothing.
    ASSERT_NE(nullptr, reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).value());
    std::set<Md::Element*> weak;
    EXPECT_EQ(1u, model.manager->metadataSetWeakRefs(model.materialPackage, weak));
    // The element found must be the preface's own, compared by address, and not merely some
    // element that names the package.
    EXPECT_EQ(1u, weak.count(&reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage())));
    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));
    EXPECT_EQ(nullptr, reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).value());
}

// One collection may name a set several times. Each item is a reference of its own, and the set is
// free only when the last has gone.
TEST(RelationshipManager, EveryOccurrenceOfAReferenceCounts)
{
    Model model(1, 1);
    Md::CollectionReferenceElement& packages = references(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
    // [material, source, material]
    packages.append(model.materialPackage);
    ASSERT_EQ(3u, packages.size());
    // Takes out the first item: [material, source, material] becomes [source, material].
    packages.remove(0);
    // One of the two items naming the material package is gone; the other
    // still refers to it.
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(model.materialPackage));
    EXPECT_THROW(model.metadata->removeMetadataSet(uuidOf(model.materialPackage)),
                 Kavrel::Exceptions::OperationNotAllowed);
    // The preface names the material package too, so a refusal alone does not tell how many items
    // are left. Comparing the pairs does.
    expectGraphMatchesSets(*model.metadata, *model.manager);

    // Named twice again, around the source package: the cascade cuts both
    // items, first to last, and leaves the source package's alone.
    packages.append(model.materialPackage);
    // The list must read [source, material, material] before the cascade, with the two items to
    // cut side by side.
    EXPECT_EQ((std::vector<T::UUID>{uuidOf(model.sourcePackage), uuidOf(model.materialPackage),
                                    uuidOf(model.materialPackage)}),
              targets(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));
    // Cutting item 1 moves the last item from index 2 to index 1. Going on to index 2 would miss
    // it, so an empty tail here shows that both were found.
    EXPECT_EQ(std::vector<T::UUID>{uuidOf(model.sourcePackage)}, targets(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()));
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

// The sequence lists its clip twice, so the cascade meets the same set a second time after it may
// already have gone. That is neither a cycle nor a second set to remove.
TEST(RelationshipManager, ASetOwnedTwiceByOneCollectionGoesOnceAndLeavesNoItem)
{
    Model model(1, 1);
    Md::MetadataSet* sequence = model.sequences[0];
    Md::MetadataSet* clip = model.components[0];
    T::UUID const clipUUID = uuidOf(clip);
    references(*sequence, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).append(clip);
    // Confirms the list is [clip, clip], so the cascade really faces the double item.
    ASSERT_EQ(2u, references(*sequence, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).size());
    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));
    EXPECT_FALSE(holds(*model.metadata, clipUUID));
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

TEST(RelationshipManager, Queries)
{
    Model model(2, 1);
    Md::MetadataSet* track = model.tracks[1];
    EXPECT_EQ(model.materialPackage, model.manager->parentSet(track));
    // The content storage names the material package strongly and the preface names it weakly. The
    // parent is the set with the strong reference.
    EXPECT_EQ(model.contentStorage, model.manager->parentSet(model.materialPackage));
    // Nothing refers to the preface, so there is no parent to give.
    EXPECT_EQ(nullptr, model.manager->parentSet(model.preface));
    Ls::MetadataSetRelationshipManager const& constManager = *model.manager;
    EXPECT_EQ(model.materialPackage, constManager.parentSet(static_cast<Md::MetadataSet const*>(track)));

    // Every set something refers to cannot go; the preface can.
    for (auto const& entry : *model.metadata)
        EXPECT_EQ(entry.second == model.preface, model.manager->canDeleteMetadataSet(entry.second));

    // out is added to, not cleared; the result is its size afterwards.
    std::set<Md::Element*> out;
    // The null pointer stands in for an earlier result. With it in the set, one strong reference
    // gives 2 and the weak one added afterwards gives 3; clearing the set would give 1 each time.
    out.insert(nullptr);
    EXPECT_EQ(2u, model.manager->metadataSetStrongRefs(model.materialPackage, out));
    EXPECT_EQ(1u, out.count(&references(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages())));
    EXPECT_EQ(3u, model.manager->metadataSetWeakRefs(model.materialPackage, out));
    EXPECT_EQ(1u, out.count(&reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage())));
    std::set<Md::Element*> none;
    // The set passed in is empty this time, so the result 0 means that no weak reference to the
    // track was found.
    EXPECT_EQ(0u, model.manager->metadataSetWeakRefs(track, none));
    EXPECT_EQ(0u, model.manager->metadataSetStrongRefs(model.preface, none));
}

// Takes a single reference and a collection through their changes in turn, checking after each
// that the old target is released and the new one held.
TEST(RelationshipManager, TheGraphFollowsEveryKindOfChange)
{
    Model model(1, 1);
    Md::MetadataSet* second = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    // A reference re-pointed.
    reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage()).set(second);
    // Re-pointing has two halves: the old storage must lose its reference and the new one gain it.
    // Forgetting the first half would keep a set locked that nothing names.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(model.contentStorage));
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(second));
    // Emptied.
    reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage()).set(static_cast<Md::MetadataSet const*>(nullptr));
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(second));
    expectGraphMatchesSets(*model.metadata, *model.manager);

    // A collection replaced whole, then emptied.
    Md::CollectionReferenceElement& tracks = references(*model.materialPackage, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks());
    Md::MetadataSet* other = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    std::unique_ptr<T::Array> replacement(new T::Array(16));
    // The new collection names the same track twice, so replacing it whole must also record each
    // item separately.
    replacement->append(std::unique_ptr<T::SimpleDataType>(new T::StrongReference(uuidOf(other))));
    replacement->append(std::unique_ptr<T::SimpleDataType>(new T::StrongReference(uuidOf(other))));
    tracks.set(std::move(replacement));
    // The replaced collection held the only reference to the first track, and replacing it must
    // release every item of the old value.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(model.tracks[0]));
    EXPECT_EQ(model.materialPackage, model.manager->parentSet(other));
    expectGraphMatchesSets(*model.metadata, *model.manager);
    tracks.set(std::unique_ptr<T::Collection>());
    // Both items naming the track go at once when the value is emptied; one left in the graph
    // would still lock it.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(other));
    expectGraphMatchesSets(*model.metadata, *model.manager);

    // Inserted at an index, removed from the middle.
    auto& array = dynamic_cast<Md::ArrayReferenceElement&>(tracks);
    // From the emptied element the steps give [other], then [first, other], then [first, other,
    // other], where first is the model's own track. Removing index 1 leaves [first, other], so one
    // of two equal items goes and the other must still count.
    array.append(other);
    array.insertAt(0, model.tracks[0]);
    array.insertAt(1, other);
    array.remove(1);
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(other));
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(model.tracks[0]));
    expectGraphMatchesSets(*model.metadata, *model.manager);

    // A set that goes takes its references out of the graph.
    model.manager->enforceReferentialIntegrity(false);
    // Enforcement had to be switched off first, since the content storage and the preface name
    // this package. The tracks it owned stay, but the references it held leave with it.
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(model.materialPackage)));
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(other));
    expectGraphMatchesSets(*model.metadata, *model.manager);
}

// A manager learns of references from events. Those made before it joined reach it only if it asks
// for a replay on registration.
TEST(RelationshipManager, KnowsLoadedReferencesOnlyThroughReplay)
{
    Model model(2, 2, false);
    // Registered without replay: none of the references made before.
    model.metadata->addMetadataListener(model.manager, false);
    // The material package does own this track, but the manager was not told and so finds nothing
    // against deleting it.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(model.tracks[0]));
    EXPECT_TRUE(model.manager->uuid2ReferencesMap().empty());
    model.metadata->removeMetadataListener(model.manager);

    // A fresh manager, so whatever it knows must come from the replay and not from earlier events.
    SharedPtr<Ls::MetadataSetRelationshipManager> replayed(new Ls::MetadataSetRelationshipManager(model.metadata.get()));
    model.metadata->addMetadataListener(replayed, true);
    EXPECT_FALSE(replayed->canDeleteMetadataSet(model.tracks[0]));
    EXPECT_EQ(model.materialPackage, replayed->parentSet(model.tracks[1]));
    expectGraphMatchesSets(*model.metadata, *replayed);
    // A graph built by replay must carry a cascade just as one built by live events does.
    EXPECT_TRUE(replayed->cascadeDelete(model.materialPackage));
    expectGraphMatchesSets(*model.metadata, *replayed);
}

// Registering with replay a second time reports the same references again. They must not add up,
// or a single removal would leave a phantom behind.
TEST(RelationshipManager, ASecondReplayCountsNoReferenceTwice)
{
    Model model(1, 1, false);
    model.metadata->addMetadataListener(model.manager, true);
    model.metadata->addMetadataListener(model.manager, true);
    // The storage's item to the source package goes: nothing holds a
    // reference to it any more, however often the graph heard of it.
    Md::CollectionReferenceElement& packages = references(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
    // Item 1 is the source package. It had a single reference; counted twice, one would remain and
    // the removal below would be refused.
    packages.remove(1);
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(model.sourcePackage));
    std::set<Md::Element*> out;
    EXPECT_EQ(0u, model.manager->metadataSetStrongRefs(model.sourcePackage, out));
    // Enforcement is still on. The clips go on naming this package by PackageUID, but that is a
    // plain value and does not hold the set.
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(model.sourcePackage)));
    EXPECT_FALSE(model.manager->canDeleteMetadataSet(model.materialPackage));
    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));
    // The source item was removed by hand and the material item cut by the cascade, so the
    // collection ends without items.
    EXPECT_TRUE(targets(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).empty());
}

TEST(RelationshipManager, ACascadeOverAnIncompleteGraphStillEnds)
{
    // References made before the manager joined are unknown to it; the
    // cascade still removes the owned sets, and cuts what it cannot find.
    Model model(2, 3, false);
    model.metadata->addMetadataListener(model.manager, false);
    unsigned int const size = model.metadata->size();
    EXPECT_TRUE(model.manager->cascadeDelete(model.materialPackage));
    // 14 sets at the start, of which the package, 2 tracks, 2 sequences and 6 clips go. Three
    // remain.
    EXPECT_EQ(size - 1 - 2 - 2 - 6, model.metadata->size());
}

/// Refuses every reference that enters an element of the given label.
class Refuser : public Md::PartitionMetadataListener
{
public:
    // The label is kept by value and is fixed for the life of the listener; elements with other
    // labels pass untouched.
    explicit Refuser(T::UniversalLabel const& label) : label_(label) {}

    void metadataSetKey(Kavrel::KLV::Key&) override {}
    void createdMetadataSet(Md::MetadataSet*) override {}
    void removedMetadataSet(Md::MetadataSet*) override {}
    void addedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const* metaElement, Md::Element&,
                      T::BaseType const&) override
    {
        refuse(metaElement);
    }
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const* metaElement, Md::Element&,
                        T::SimpleDataType const&, T::SimpleDataType const&) override
    {
        refuse(metaElement);
    }
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const* metaElement, Md::Element&,
                        T::Collection const&, T::Collection const&) override
    {
        refuse(metaElement);
    }
    void updatedElementCollection(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const* metaElement,
                                  Md::Element&, T::Collection const&, unsigned int, T::BaseType const* item) override
    {
        // A null item means that one is leaving the collection. Those pass, so only items coming
        // in are refused.
        if (item != nullptr)
            refuse(metaElement);
    }
    // Values may leave freely, so sets can still be destroyed while this listener is registered.
    void removedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::BaseType const&) override
    {
    }

private:
    void refuse(Kavrel::MetaMetadata::MetaElement const* metaElement)
    {
        // Throwing from the event is what stops the change: the exception travels back to the
        // caller that tried to make it.
        if (metaElement != nullptr && metaElement->universalLabel() == label_)
            throw Kavrel::Exceptions::InvalidChange("refused", __FILE__, __LINE__);
    }

    T::UniversalLabel label_;
};

/// A refuser that the handler tells after the manager (it goes by address),
/// so that the manager has heard of every change it refuses.
SharedPtr<Refuser> refuserAfter(Ls::MetadataSetRelationshipManager const* manager, T::UniversalLabel const& label)
{
    // Keeps the rejected refusers alive while the loop runs. Freed at once, their memory could be
    // handed out again and the same unsuitable address tried for ever.
    std::vector<SharedPtr<Refuser>> tried;
    for (;;)
    {
        SharedPtr<Refuser> refuser(new Refuser(label));
        // The addresses are compared as void pointers because the two classes are unrelated.
        if (static_cast<void const*>(refuser.get()) > static_cast<void const*>(manager))
            return refuser;
        tried.push_back(refuser);
    }
}

// A listener told later refuses a reference that the manager has already recorded. The queries
// must go by what the elements really hold and leave such phantoms out.
TEST(RelationshipManager, AReferenceARefusedChangeNeverMadeIsNotCounted)
{
    Model model(1, 1);
    Md::MetadataSet* other = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    Md::MetadataSet* storage = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    // Both refusers join after the model is complete, so its own references to these elements are
    // not affected.
    SharedPtr<Refuser> refuser = refuserAfter(model.manager.get(), Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage());
    model.metadata->addMetadataListener(refuser, false);
    SharedPtr<Refuser> collections = refuserAfter(model.manager.get(), Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
    model.metadata->addMetadataListener(collections, false);

    // The manager heard of both references; neither was made.
    EXPECT_THROW(reference(*other, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).set(model.sourcePackage), Kavrel::Exceptions::InvalidChange);
    // The same with a collection: the item must not enter, although the manager was told of it.
    EXPECT_THROW(references(*storage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).append(model.sourcePackage), Kavrel::Exceptions::InvalidChange);
    EXPECT_EQ(nullptr, reference(*other, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).value());
    std::set<Md::Element*> weak;
    // The only weak reference to the source package would have been the refused one, so none may
    // be reported.
    EXPECT_EQ(0u, model.manager->metadataSetWeakRefs(model.sourcePackage, weak));
    std::set<Md::Element*> strong;
    // The one strong reference is the item made when the model was built. The refused item in the
    // second storage must neither be counted nor be taken for a parent.
    EXPECT_EQ(1u, model.manager->metadataSetStrongRefs(model.sourcePackage, strong));
    EXPECT_EQ(model.contentStorage, model.manager->parentSet(model.sourcePackage));

    // The sets whose elements never took the references go, and with them
    // every pointer to their elements; the graph again matches the sets.
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(other)));
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(storage)));
    model.metadata->removeMetadataListener(refuser);
    model.metadata->removeMetadataListener(collections);
    // Compared only after the two sets have gone, because the recorded phantoms belong to their
    // elements and leave with them.
    expectGraphMatchesSets(*model.metadata, *model.manager);
    EXPECT_EQ(model.contentStorage, model.manager->parentSet(model.sourcePackage));

    // Only phantoms name a set that nothing holds: it may go.
    Md::MetadataSet* lonely = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    Md::MetadataSet* holder = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    SharedPtr<Refuser> again = refuserAfter(model.manager.get(), Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage());
    model.metadata->addMetadataListener(again, false);
    EXPECT_THROW(reference(*holder, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).set(lonely), Kavrel::Exceptions::InvalidChange);
    // The refused reference is the only one that ever named this set. Treating it as real would
    // lock the set, so the removal below is tried with enforcement on.
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(lonely));
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(lonely)));
}

TEST(RelationshipManager, ASetWhoseLoadingWasRefusedLeavesNothingToTouch)
{
    // A preface naming the content storage 0xa0..02, loaded while a listener
    // told after the manager refuses that reference: the manager heard of it,
    // the preface is destroyed unannounced. Nothing of it may be touched
    // later, when the storage is asked about, removed or cascaded.
    using ByteFixtures::Bytes;
    using ByteFixtures::hex;
    using ByteFixtures::operator+;
    // An item is its tag, a two-byte length and the value. The high length byte is fixed at zero,
    // so values must stay below 256 bytes; a 16-byte value gets the length 00 10.
    auto const item = [](Bytes const& tag, Bytes const& value) {
        return tag + Bytes{0x00, static_cast<unsigned char>(value.size())} + value;
    };
    // Gives sixteen bytes: a0, fourteen zeros and n. The preface uses 1 and the storage 2.
    auto const uid = [](unsigned char n) {
        Bytes bytes(16, 0x00);
        bytes[0] = 0xa0;
        bytes[15] = n;
        return bytes;
    };
    // Leaving alone and leaving by cascade are tried on fresh metadata each, since both end with
    // the storage gone.
    for (bool const cascade : {false, true})
    {
        std::unique_ptr<Md::PartitionMetadata> metadata(new Md::PartitionMetadata(LocalSetFixtures::partition()));
        SharedPtr<Ls::MetadataSetRelationshipManager> manager(
            new Ls::MetadataSetRelationshipManager(metadata.get()));
        metadata->addMetadataListener(manager, false);
        // Has to be told after the manager; told first, it would throw before the manager had
        // recorded anything, and the test would not reach its case.
        SharedPtr<Refuser> refuser = refuserAfter(manager.get(), Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage());
        metadata->addMetadataListener(refuser, false);
        // The first item gives the preface its own InstanceUID and the second makes it refer to
        // the storage. The refusal comes at the second.
        LocalSetFixtures::PacketOver preface(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(),
                                             item(hex("3c 0a"), uid(1)) + item(hex("3b 03"), uid(2)));
        EXPECT_THROW(metadata->load(preface.packet()), Kavrel::Exceptions::InvalidChange);
        metadata->removeMetadataListener(refuser);
        // The preface whose loading failed must not be filed, so there is no live set to which the
        // recorded reference could belong.
        ASSERT_EQ(0u, metadata->size());

        // The storage gets exactly the InstanceUID that the lost preface named, so a lookup by
        // UUID leads straight to the leftover entry.
        LocalSetFixtures::PacketOver storage(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage(), item(hex("3c 0a"), uid(2)));
        Md::MetadataSet* loaded = metadata->load(storage.packet());
        ASSERT_NE(nullptr, loaded);
        // The only reference recorded for this storage came from an element that no longer exists.
        // It must be discarded without being followed, leaving the storage free and without a
        // parent.
        EXPECT_TRUE(manager->canDeleteMetadataSet(loaded));
        EXPECT_EQ(nullptr, manager->parentSet(loaded));
        std::set<Md::Element*> out;
        EXPECT_EQ(0u, manager->metadataSetStrongRefs(loaded, out));
        if (cascade)
            EXPECT_TRUE(manager->cascadeDelete(loaded));
        else
            EXPECT_TRUE(metadata->removeMetadataSet(uuidOf(loaded)));
        EXPECT_EQ(0u, metadata->size());
    }
}

TEST(RelationshipManager, SetsThatWentWhileTheManagerWasAwayAreNotTouched)
{
    // The track goes while the manager is not registered: the graph still
    // names its sequence reference, whose element is destroyed.
    Model model(1, 1);
    Md::MetadataSet* sequence = model.sequences[0];
    model.metadata->removeMetadataListener(model.manager);
    // The material package owns this track, but the manager that would refuse the removal is not
    // registered at this point.
    EXPECT_TRUE(model.metadata->removeMetadataSet(uuidOf(model.tracks[0])));
    // The replay reports the references of the sets that are still there. It cannot report that
    // the track has gone, so the old entry must be recognised in some other way.
    model.metadata->addMetadataListener(model.manager, true);
    EXPECT_TRUE(model.manager->canDeleteMetadataSet(sequence));
    EXPECT_EQ(nullptr, model.manager->parentSet(sequence));
    T::UUID const clip = uuidOf(model.components[0]);
    // The cascade must not try to cut the reference in the destroyed track, yet still follow the
    // sequence's own reference to its clip.
    EXPECT_TRUE(model.manager->cascadeDelete(sequence));
    EXPECT_FALSE(holds(*model.metadata, clip));
}

/// The element checks, told to the manager directly.
TEST(RelationshipManager, ValuesOfTheWrongKindAreInternalFaults)
{
    Model model(1, 1);
    Ls::MetadataSetRelationshipManager& manager = *model.manager;
    Md::MetadataSet& preface = *model.preface;
    // Both are held as plain elements because the events take that type. The manager has to find
    // out the kind itself, which is what the cases below put to the test.
    Md::Element& single = reference(preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage());
    Md::Element& many = references(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
    T::UInt32 const number(5);
    // A proper reference, used where only one side of an event is meant to be wrong. As a value
    // for a collection element it fails too, since it is not a collection.
    T::StrongReference const strong(madeUpUUID(3));
    // A real collection with one item of the wrong kind, so the check on the collection passes and
    // the check on its item fails.
    T::Batch numbers(4);
    numbers.append(std::unique_ptr<T::SimpleDataType>(new T::UInt32(1)));

    struct Case
    {
        char const* what;
        std::function<void()> event;
        std::wstring message;
    };
    // The events are stored as functions and run later one by one, so that each failure is caught
    // and reported under its own name. They use the values above by reference, which must
    // therefore outlive the loop.
    std::vector<Case> const cases = {
        {"added, single", [&] { manager.addedElement(preface, nullptr, single, number); },
         L"reference != 0: L\"ReferenceElement value is not a Types::Reference\""},
        {"removed, single", [&] { manager.removedElement(preface, nullptr, single, number); },
         L"reference != 0: L\"ReferenceElement value is not a Types::Reference\""},
        {"added, collection", [&] { manager.addedElement(preface, nullptr, many, number); },
         L"collection != 0: L\"CollectionReferenceElement value is not a Types::Collection\""},
        {"removed, collection", [&] { manager.removedElement(preface, nullptr, many, strong); },
         L"collection != 0: L\"CollectionReferenceElement value is not a Types::Collection\""},
        {"added item", [&] { manager.addedElement(preface, nullptr, many, numbers); },
         L"reference != 0: L\"Item inside CollectionReferenceElement value is not a Types::Reference\""},
        {"removed item", [&] { manager.removedElement(preface, nullptr, many, numbers); },
         L"reference != 0: L\"Item inside CollectionReferenceElement value is not a Types::Reference\""},
        {"updated collection", [&] { manager.updatedElement(preface, nullptr, many, numbers, numbers); },
         L"reference != 0: L\"Item inside CollectionReferenceElement value is not a Types::Reference\""},
        {"updated, old", [&] { manager.updatedElement(preface, nullptr, single, number, strong); },
         L"referenceOldValue != 0: L\"Item beeing removed from a ReferenceElement is not a Types::Reference\""},
        {"updated, new", [&] { manager.updatedElement(preface, nullptr, single, strong, number); },
         L"referenceNewValue != 0: L\"Item beeing removed from a ReferenceElement is not a Types::Reference\""},
        {"item leaving", [&] { manager.updatedElementCollection(preface, nullptr, many, numbers, 0, nullptr); },
         L"reference != 0: L\"Item beeing removed from a CollectionReferenceElement is not a Types::Reference\""},
        {"item entering", [&] { manager.updatedElementCollection(preface, nullptr, many, numbers, 0, &number); },
         L"reference != 0: L\"Item beeing added to a CollectionReferenceElement is not a Types::Reference\""},
    };
    // A copy and not a view: it must keep the state before the events so that later changes would
    // show.
    auto const graph = manager.references2UUIDMap();
    for (Case const& c : cases)
    {
        try
        {
            // Returning normally means that the wrong value was taken, which is recorded as a
            // failure without stopping the remaining cases.
            c.event();
            ADD_FAILURE() << c.what << ": accepted";
        }
        catch (Kavrel::Exceptions::Assertion const& e)
        {
            EXPECT_EQ(c.message, e.message()) << c.what;
        }
        // A refused event leaves the graph as it was.
        EXPECT_EQ(graph, manager.references2UUIDMap()) << c.what;
    }
    // Beyond the end, a leaving item is no item; other elements are ignored.
    manager.updatedElementCollection(preface, nullptr, many, numbers, 1, nullptr);
    // An element of neither reference kind. Values that would fail elsewhere pass here, because
    // the element's kind is looked at before the value's.
    Md::Element& plain = *preface.find(Kavrel::Metadata::Structural::StructuralMetadataULs::objectModelVersion());
    manager.addedElement(preface, nullptr, plain, number);
    manager.removedElement(preface, nullptr, plain, strong);
    EXPECT_EQ(graph, manager.references2UUIDMap());
}

} // namespace

namespace
{

/// Refuses every element change while armed.
class ChangeRefuser : public Kavrel::Metadata::Listeners::NullMetadataListener
{
public:
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::SimpleDataType const&, T::SimpleDataType const&) override
    {
        refuse();
    }
    void updatedElementCollection(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                                  T::Collection const&, unsigned int, T::BaseType const*) override
    {
        refuse();
    }
    void removedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::BaseType const&) override
    {
        refuse();
    }
    // Off at first, so the listener can be registered without disturbing anything. A test switches
    // it on around the changes to be refused and off again afterwards.
    bool armed_ = false;

private:
    void refuse()
    {
        // The exception leaves the event before the change is made. It is of the same type that a
        // refused removal gives, so a test must disarm the listener to tell the two apart.
        if (armed_)
            throw Kavrel::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
    }
};

} // namespace

// Delivery among plain listeners goes by address: whatever the refuser's,
// a change it refuses is one the graph never made.
TEST(RelationshipManager, AChangeAnotherListenerRefusesLeavesTheGraphAsItWas)
{
    Model model;
    Md::MetadataSet* other = create(*model.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    // Told after the manager, were it by address alone.
    std::vector<SharedPtr<ChangeRefuser>> tried;
    SharedPtr<ChangeRefuser> refuser;
    // Repeats until a refuser lies at a higher address than the manager. The rejected ones stay in
    // the vector, so their addresses are not handed out again.
    while (refuser.get() == nullptr)
    {
        tried.push_back(SharedPtr<ChangeRefuser>(new ChangeRefuser()));
        if (tried.back().get() > static_cast<void*>(model.manager.get()))
            refuser = tried.back();
    }
    model.metadata->addMetadataListener(refuser, false);
    // Armed only now, after the model is built and the second storage exists.
    refuser->armed_ = true;

    // Each change is kept as a function, so that the loop can run it inside the check for the
    // exception and name it in a failure.
    struct Change
    {
        char const* what;
        std::function<void()> make;
    };
    Change const changes[] = {
        {"re-pointing", [&] { reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage()).set(other); }},
        {"clearing",
         [&] { reference(*model.preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).set(static_cast<Md::MetadataSet const*>(nullptr)); }},
        {"removing an item", [&] { references(*model.contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).remove(0); }},
    };
    for (Change const& change : changes)
    {
        // The refusal has to reach the caller. The comparison that follows then shows whether the
        // graph dropped or gained a reference for a change that did not happen.
        EXPECT_THROW(change.make(), Kavrel::Exceptions::OperationNotAllowed) << change.what;
        expectGraphMatchesSets(*model.metadata, *model.manager);
    }
    // With the refuser off, the two refusals below can only come from referential integrity.
    refuser->armed_ = false;
    // Still named by the preface: had the refused re-pointing reached the graph, the manager would
    // take the storage for free and let it go.
    EXPECT_THROW(model.metadata->removeMetadataSet(uuidOf(model.contentStorage)),
                 Kavrel::Exceptions::OperationNotAllowed);
    // Both the clearing of the preface's reference and the removal of the storage's item were
    // refused, so the package is still named by the two of them.
    EXPECT_THROW(model.metadata->removeMetadataSet(uuidOf(model.materialPackage)),
                 Kavrel::Exceptions::OperationNotAllowed);
}
