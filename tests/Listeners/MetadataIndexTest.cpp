/*
 * Checks that an index finds metadata sets by a label and an element value, and that its entries
 * go when the value, the set or the registration goes. The index is itself a listener: a change to
 * a set passes through the owner's handler to owner.index_, which the tests question directly or
 * through the owner. Other tests hand events straight to an index of their own, to pair labels and
 * values freely. Entries are plain pointers that keep no set alive, so timely removal matters.
 * Where there is an owner, it is declared before its sets, so that it still exists when they
 * report their end.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "ListenerFixtures.h"

#include <gtest/gtest.h>

using namespace ListenerFixtures;
using Kavrel::Types::UInt32;

namespace
{

// Comparing two of these checks the order of the sets as well as which sets they are, by address.
typedef std::vector<Md::MetadataSet*> Sets;

// Asks through the owner, so the whole path from a set's change to the lookup is tested. The
// pointers returned own nothing.
Sets found(HandlerOwner const& owner, P property, Kavrel::Types::SimpleDataType const& value)
{
    return owner.find(property, value);
}

} // namespace

TEST(MetadataIndex, TheDefaultIndexTargetsTheFiveReferenceLabelsAndNoOther)
{
    // No handler or set is needed, because the choice of target depends on the label alone.
    Ls::DefaultMetadataIndexListener index;
    for (Kavrel::Types::UniversalLabel const& label :
         {Md::MetadataULs::instanceUID(), Md::MetadataULs::thisGenerationUID(), Md::MetadataULs::linkedPackageUID(),
          Md::MetadataULs::trackID(), Md::MetadataULs::packageUID()})
        EXPECT_TRUE(index.isTarget(label));
    // generationUID is on this list while thisGenerationUID is a target: the two are different
    // labels.
    for (P property : {Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), Kavrel::Metadata::Structural::StructuralMetadataULs::trackName(), Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), Kavrel::Metadata::Structural::StructuralMetadataULs::generationUID()})
        EXPECT_FALSE(index.isTarget(property)) << DictionaryFacts::element(property).getProperty(L"name");
    EXPECT_FALSE(index.isTarget(Md::MetadataULs::null()));
}

TEST(MetadataIndex, SetsAreFoundByTheValuesTheirElementsGetAndOnlyUnderTheirLabel)
{
    HandlerOwner owner;
    // The arguments are the number of the instance UID and the TrackID: this set is found under
    // uuid(1) and under 10, the next one under uuid(2) and 20.
    std::unique_ptr<Md::MetadataSet> track1 = track(&owner, 1, 10);
    std::unique_ptr<Md::MetadataSet> track2 = track(&owner, 2, 20);
    // Puts 10 into the second set under a label that is not indexed. An index that looked at
    // values alone would then return both sets for 10.
    setUInt32(*track2, Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), 10);

    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(1)), Sets{track1.get()});
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(2)), Sets{track2.get()});
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(20)), Sets{track2.get()});
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(3)).empty());
    // TrackNumber is not indexed, and TrackID 10 is track1's alone.
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), UInt32(10)).empty());
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(10)), Sets{track1.get()});
    // This label is a target, but no set has a value under it, and the 10 filed under TrackID must
    // not answer for it.
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::packageUID(), UInt32(10)).empty());
}

TEST(MetadataIndex, EqualValuesOfTwoSetsAreFoundInTheOrderIndexedAndLeaveOneByOne)
{
    struct Case
    {
        char const* name;
        // Takes the owning pointer by reference so that one of the ways can destroy the set.
        std::function<void(std::unique_ptr<Md::MetadataSet>&)> takeAway;
    };
    // Three ways for a set to lose its TrackID of 1, each tried on the first and on the second
    // set, which makes six runs.
    Case const cases[] = {
        {"given another TrackID", [](std::unique_ptr<Md::MetadataSet>& set) { setUInt32(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 2); }},
        {"its TrackID emptied",
         [](std::unique_ptr<Md::MetadataSet>& set) {
             // A null value leaves the element in the set but without content; the index must
             // treat this like a removal.
             simple(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID()).set(std::unique_ptr<Kavrel::Types::SimpleDataType>(), true);
         }},
        {"destroyed", [](std::unique_ptr<Md::MetadataSet>& set) { set.reset(); }},
    };
    for (Case const& c : cases)
    {
        for (int leaving = 0; leaving < 2; ++leaving)
        {
            SCOPED_TRACE(std::string(c.name) + (leaving == 0 ? ", the first" : ", the second"));
            // A fresh owner for each run, so that no entry is carried over from the one before.
            HandlerOwner owner;
            // Both have TrackID 1 but different instance UIDs. Braced initialisers are evaluated
            // from left to right, so the first set is certain to be indexed first.
            std::unique_ptr<Md::MetadataSet> tracks[2] = {track(&owner, 1, 1), track(&owner, 2, 1)};
            // Kept apart from the owning pointers, since one of those is null after the set is
            // destroyed.
            Md::MetadataSet* const first = tracks[0].get();
            Md::MetadataSet* const second = tracks[1].get();
            EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)), (Sets{first, second}));

            Md::MetadataSet* const staying = leaving == 0 ? second : first;
            c.takeAway(tracks[leaving]);
            EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)), Sets{staying});
            // With the first set leaving, uuid(2) must still lead to the second: its other entry
            // is untouched by what happened under TrackID.
            EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(leaving == 0 ? 2 : 1)), Sets{staying});
        }
    }
}

TEST(MetadataIndex, ANewInstanceUIDReplacesTheOldOneInTheIndex)
{
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> set = track(&owner, 1, 1);
    // An update has to drop the entry under uuid(1) as well as add the one under uuid(9), or the
    // set would answer to both.
    setUUID(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), 9);
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(1)).empty());
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(9)), Sets{set.get()});
}

TEST(MetadataIndex, KeysCompareSizeAndBytesNotTypes)
{
    // Values given straight to the index, so that any type may stand under
    // a label: a UUID and a label of the same bytes are one key; a 4-byte
    // value is never an 8-byte one, even as its prefix.
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> a = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    std::unique_ptr<Md::MetadataSet> b = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    // Element of the first set, passed for both sets below: the index files under the set it is
    // given, not under the set the element belongs to.
    Md::Element& element = *a->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID());
    // The label comes from this meta-element, so values are filed under instanceUID although the
    // element is a TrackID.
    MM::MetaSimpleElement const meta(Md::MetadataULs::instanceUID(), Kavrel::Types::Identifiers::UUID);
    Ls::DefaultMetadataIndexListener index;

    Kavrel::Types::UUID const asUUID = uuid(5);
    // Made from the same 16 bytes as the UUID, so the three values differ in type only.
    Kavrel::Types::UniversalLabel const asLabel(asUUID.rawBuffer());
    Kavrel::Types::StrongReference const asReference(asUUID.rawBuffer());
    index.addedElement(*a, &meta, element, asUUID);
    index.addedElement(*b, &meta, element, asLabel);
    EXPECT_EQ(index.find(Md::MetadataULs::instanceUID(), asLabel), (Sets{a.get(), b.get()}));
    EXPECT_EQ(index.find(Md::MetadataULs::instanceUID(), asReference), (Sets{a.get(), b.get()}));
    EXPECT_TRUE(index.find(Md::MetadataULs::packageUID(), asUUID).empty());

    // Both values are zero, so the first four bytes of the longer one match the shorter and only
    // the size can tell them apart.
    UInt32 const four(0);
    Kavrel::Types::UInt64 const eight(0);
    index.addedElement(*a, &meta, element, four);
    EXPECT_EQ(index.find(Md::MetadataULs::instanceUID(), four), Sets{a.get()});
    EXPECT_TRUE(index.find(Md::MetadataULs::instanceUID(), eight).empty());

    // Removal takes exactly the entry of that set.
    index.removedElement(*b, &meta, element, asUUID);
    EXPECT_EQ(index.find(Md::MetadataULs::instanceUID(), asUUID), Sets{a.get()});
}

TEST(MetadataIndex, CollectionsElementsWithoutAMetaElementAndOtherLabelsStayOut)
{
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> set = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    Md::Element& element = *set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID());
    MM::MetaSimpleElement const meta(Md::MetadataULs::instanceUID(), Kavrel::Types::Identifiers::UUID);
    // The same value under a label that is not a target, to show that the label of the
    // meta-element decides.
    MM::MetaSimpleElement const other(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), Kavrel::Types::Identifiers::UUID);
    Ls::DefaultMetadataIndexListener index;

    Kavrel::Types::UUID const value = uuid(5);
    Kavrel::Types::Batch batch(16);
    // The batch holds the very UUID looked up below, so an index that filed the items of a
    // collection would be caught.
    batch.append(std::unique_ptr<Kavrel::Types::SimpleDataType>(new Kavrel::Types::UUID(value)));
    // Each of these events has its own reason to be ignored: a batch as the value, no
    // meta-element, a label that is no target, a batch replaced by a batch, and a single item
    // changed inside a batch.
    index.addedElement(*set, &meta, element, batch);
    index.addedElement(*set, nullptr, element, value);
    index.addedElement(*set, &other, element, value);
    index.updatedElement(*set, &meta, element, batch, batch);
    index.updatedElementCollection(*set, &meta, element, batch, 0, &value);
    EXPECT_TRUE(index.find(Md::MetadataULs::instanceUID(), value).empty());
    EXPECT_TRUE(index.find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), value).empty());

    // Neither removal of what was never indexed nor the set events change
    // anything.
    index.removedElement(*set, &meta, element, batch);
    // The value has the right size and label but was not filed, so there is nothing to find and
    // the call must simply return.
    index.removedElement(*set, &meta, element, value);
    index.createdMetadataSet(set.get());
    index.removedMetadataSet(set.get());
    EXPECT_TRUE(index.find(Md::MetadataULs::instanceUID(), value).empty());
}

TEST(MetadataIndex, ABatchOfReferencesUnderATargetLabelIsNotIndexed)
{
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> storage = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    Md::Element* packages = storage->find(Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
    std::unique_ptr<Kavrel::Types::Batch> batch(new Kavrel::Types::Batch(16));
    batch->append(std::unique_ptr<Kavrel::Types::SimpleDataType>(new Kavrel::Types::StrongReference(uuid(4).rawBuffer())));
    // The cast to a reference throws if the element is of another class. The batch then belongs to
    // the element.
    dynamic_cast<Md::CollectionReferenceElement&>(*packages).set(std::move(batch));

    // The default index does not target this label and would find nothing anyway. With the label
    // accepted here, an empty result can only be due to the value being a batch.
    class PackagesIndex : public Ls::BaseMetadataIndexListener
    {
    public:
        bool isTarget(Kavrel::Types::UniversalLabel const& label) const override
        {
            return label == Kavrel::Metadata::Structural::StructuralMetadataULs::packages();
        }
    };
    SharedPtr<PackagesIndex> index(new PackagesIndex());
    owner.handler_.addMetadataListener(index, false);
    // The set was filled before the index was registered, and registration asked for no replay, so
    // the elements are replayed to it by hand.
    owner.handler_.parseMetadataSetValidElements(storage.get(), index.get());
    EXPECT_TRUE(index->find(Kavrel::Metadata::Structural::StructuralMetadataULs::packages(), uuid(4)).empty());
}

TEST(MetadataIndex, AnIndexThatLeavesTheHandlerDropsItsEntries)
{
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> set = track(&owner, 1, 1);
    // The test's own share keeps the index alive once the handler has let go of it.
    SharedPtr<Ls::MetadataIndexListener> index = owner.index_;
    // Asserted first, because finding nothing later proves something only if there was an entry.
    // It was filed from a structural set and is found under the general label, as the two labels
    // are equal.
    ASSERT_EQ(index->find(Md::MetadataULs::instanceUID(), uuid(1)), Sets{set.get()});

    owner.handler_.removeMetadataListener(index);
    EXPECT_TRUE(index->find(Md::MetadataULs::instanceUID(), uuid(1)).empty());
    // It hears nothing more, so the set may go without it being told.
    set.reset();
    EXPECT_TRUE(index->find(Md::MetadataULs::instanceUID(), uuid(1)).empty());
}

TEST(MetadataIndex, AnIndexKeptPastItsHandlerHoldsNoEntry)
{
    // The set, which has no owner, outlives the handler: the index that a
    // client keeps must not hold it.
    std::unique_ptr<Md::MetadataSet> set = track(nullptr, 1, 1);
    Md::Element& element = *set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID());
    SharedPtr<Ls::MetadataIndexListener> kept(new Ls::DefaultMetadataIndexListener());
    {
        // The block ends the handler's life while both the set and the index go on.
        Md::PartitionMetadataListenerHandler handler(nullptr);
        handler.addMetadataListener(kept, false);
        Kavrel::Types::UUID const value = uuid(1);
        // Sends by hand what an owner's handler would have been told, with the element's own value
        // and the meta-element taken from its attribute.
        handler.addedElement(*set, handler.getMetaElement(&element), element,
                             *simple(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()).value());
        ASSERT_EQ(kept->find(Md::MetadataULs::instanceUID(), value), Sets{set.get()});
    }
    // The handler has given up its share, and on the way out the entries went too, although
    // removeMetadataListener was not called.
    EXPECT_EQ(kept.useCount(), 1);
    EXPECT_TRUE(kept->find(Md::MetadataULs::instanceUID(), uuid(1)).empty());
}

TEST(MetadataIndex, ASetThatIsNeverFiledCanBeForgottenWithoutTouchingTheOthers)
{
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> filed = track(&owner, 1, 1);
    // Shares TrackID 1 with the other set, so forgetting it has to pick one entry out of two under
    // the same key.
    std::unique_ptr<Md::MetadataSet> failed = track(&owner, 2, 1);
    // Takes only the set, no label or value, and must clear its entries under both instance UID
    // and TrackID.
    owner.index_->forgetMetadataSet(failed.get());
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(2)).empty());
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)), Sets{filed.get()});
    // The discarded set's elements still report their removal; the index
    // has nothing left of it to remove.
    failed.reset();
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)), Sets{filed.get()});
    EXPECT_EQ(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(1)), Sets{filed.get()});
}

TEST(MetadataIndex, ASetDestroyedWithoutBeingFiledLeavesNoEntry)
{
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> set = track(&owner, 1, 1);
    // Nothing is forgotten by hand here: the removals that the set's elements report as it is
    // destroyed are enough.
    set.reset();
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), uuid(1)).empty());
    EXPECT_TRUE(found(owner, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)).empty());
}

TEST(MetadataIndex, AnIndexRemovedWhileAValueGoesOutKeepsNothingOfIt)
{
    // Whether the index comes before or after the listener that removes it,
    // it ends empty: told first, it is cleared by the removal; told after,
    // it is no longer told.
    Log log;
    HandlerOwner owner;
    SharedPtr<RecordingListener> remover(new RecordingListener("r", log));
    // A share of its own, so that the index can still be asked after the handler has dropped it.
    SharedPtr<Ls::MetadataIndexListener> index = owner.index_;
    // Runs at each event the remover hears. After the first the index is no longer registered, and
    // removing it again changes nothing.
    remover->hook_ = [&] { owner.handler_.removeMetadataListener(index); };
    owner.handler_.addMetadataListener(remover, false);

    std::unique_ptr<Md::MetadataSet> set = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    // Here a value goes out under a target label; had the index stayed registered, it would now
    // hold uuid(1).
    setUUID(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), 1);
    EXPECT_TRUE(index->find(Md::MetadataULs::instanceUID(), uuid(1)).empty());
    set.reset();
    EXPECT_TRUE(index->find(Md::MetadataULs::instanceUID(), uuid(1)).empty());
}
