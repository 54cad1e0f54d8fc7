/*
 * Covers arrays and batches whose items are references to other metadata sets. Items arrive in
 * three ways: from a set, whose InstanceUID is turned into a reference of the kind the schema asks
 * for; as a ready reference that is not matched to a set; or in a whole collection, set or loaded.
 * As with plain collections, the checks come first, then the owner is told, and the change follows
 * only if the owner does not throw. The closing tests fix at compile time which elements can
 * insert, and check the conversion from set to reference directly.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/IndexOutOfBounds.h>
#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidMetaAttribute.h>
#include <Kavrel/Exceptions/InvalidMetadataSet.h>
#include <Kavrel/Exceptions/MetadataSetReferenceNotAllowed.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/WeakReference.h>

#include "ElementFixtures.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

using namespace Kavrel;
using namespace ElementFixtures;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using ByteFixtures::messageOf;
using ByteFixtures::ValueOver;

namespace
{

// Together with weakTo this gives references that differ only in their C++ type for the same
// argument. The identifier and its 16 bytes are equal, so only a check of the type can tell them
// apart.
std::unique_ptr<Types::Reference> strongTo(unsigned char last)
{
    return std::unique_ptr<Types::Reference>(new Types::StrongReference(uuid(last)));
}

std::unique_ptr<Types::Reference> weakTo(unsigned char last)
{
    return std::unique_ptr<Types::Reference>(new Types::WeakReference(uuid(last)));
}

// The cast throws std::bad_cast if the stored item is not a reference.
Types::Reference const& item(Md::CollectionReferenceElement const& element, unsigned int index)
{
    return dynamic_cast<Types::Reference const&>(*element.at(index));
}

// Provides two sets that CHILDREN accepts as targets (a_ and b_), one of another key that it
// refuses (other_), and the set holding the elements. FRIENDS accepts both keys. The last argument
// of makeSet returns as the uuid in the references, as in 0xa1 for a_.
class CollectionReferenceElementTest : public ::testing::Test
{
protected:
    CollectionReferenceElementTest()
        : dictionary_(owner_.dictionary()), a_(makeSet(*dictionary_, targetKey(), &owner_, 0xa1)),
          b_(makeSet(*dictionary_, targetKey(), &owner_, 0xb2)), other_(makeSet(*dictionary_, otherKey(), &owner_, 0xc3)),
          set_(makeSet(*dictionary_, holderKey(), &owner_, 1))
    {
    }

    Md::ArrayReferenceElement& children() { return element<Md::ArrayReferenceElement>(*set_, CHILDREN); }
    Md::BatchReferenceElement& friends() { return element<Md::BatchReferenceElement>(*set_, FRIENDS); }

    // The members are built in this order and destroyed in reverse. The owner has to come first,
    // as it supplies the dictionary and is told of removals while the sets are being destroyed.
    RecordingOwner owner_;
    SharedPtr<MM::Dictionary> dictionary_;
    std::unique_ptr<Md::MetadataSet> a_;
    std::unique_ptr<Md::MetadataSet> b_;
    std::unique_ptr<Md::MetadataSet> other_;
    std::unique_ptr<Md::MetadataSet> set_;
};

// The caller passes a plain set pointer in both cases. The item type in the schema decides whether
// a strong reference (CHILDREN) or a weak one (FRIENDS) is made from it.
TEST_F(CollectionReferenceElementTest, ItemsNameTheirTargetsInTheKindOfTheItemType)
{
    children().append(a_.get());
    friends().append(a_.get());
    friends().append(other_.get());
    EXPECT_NE(nullptr, dynamic_cast<Types::StrongReference const*>(&item(children(), 0)));
    EXPECT_NE(nullptr, dynamic_cast<Types::WeakReference const*>(&item(friends(), 1)));
    EXPECT_EQ(uuid(0xa1), item(children(), 0).uuid());
    EXPECT_EQ(uuid(0xc3), item(friends(), 1).uuid());
    EXPECT_EQ(16u, children().value()->elementSize());
    // The length 0x18 is 24: 8 bytes of header and one identifier of 16 bytes.
    EXPECT_EQ(tagBytes(CHILDREN) + hex("00 18 00000001 00000010") + uuidBytes(0xa1),
              written(children(), owner_.partitionDictionary()));
}

// References are not merged by target. Removing one leaves the other in place, still naming the
// same set.
TEST_F(CollectionReferenceElementTest, TheSameSetTwiceGivesTwoReferences)
{
    children().append(a_.get());
    children().append(a_.get());
    EXPECT_EQ(2u, children().size());
    children().remove(0);
    EXPECT_EQ(uuid(0xa1), item(children(), 0).uuid());
}

TEST_F(CollectionReferenceElementTest, InsertionAtTheFrontIsReportedWithItsIndex)
{
    children().append(a_.get());
    children().append(b_.get());
    owner_.clear();
    // The target has no owner of its own. The insertion is still reported, because the owner of
    // the set that holds the element is the one to be told.
    std::unique_ptr<Md::MetadataSet> c = makeSet(*dictionary_, targetKey(), nullptr, 0xcc);
    children().insertAt(0, c.get());
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(0u, owner_.events[0].index);
    // Two is the size before the insertion; the order afterwards is cc, a1, b2.
    EXPECT_EQ(2u, owner_.events[0].collectionSize);
    EXPECT_EQ(uuid(0xcc), item(children(), 0).uuid());
    EXPECT_EQ(uuid(0xa1), item(children(), 1).uuid());
    EXPECT_EQ(uuid(0xb2), item(children(), 2).uuid());
    // The three items now fill the collection, so even a permitted target is refused.
    EXPECT_EQ(L"Value 'Children': Schema only allows to add 3 elements to this collection.",
              messageOf<Exceptions::InvalidChange>([&] { children().append(a_.get()); }));
}

TEST_F(CollectionReferenceElementTest, ARefusedSetLeavesNoTraceAndSendsNothing)
{
    // The number 0 makes a set without an InstanceUID, so a reference would have nothing to name
    // it by.
    std::unique_ptr<Md::MetadataSet> anonymous = makeSet(*dictionary_, targetKey(), nullptr, 0);
    owner_.clear();
    EXPECT_THROW(children().append(other_.get()), Exceptions::MetadataSetReferenceNotAllowed);
    EXPECT_EQ(L"set != 0", messageOf<Exceptions::Assertion>([&] { children().append(nullptr); }));
    EXPECT_EQ(L"A set without an InstanceUID can not be referenced",
              messageOf<Exceptions::InvalidMetadataSet>([&] { children().append(anonymous.get()); }));
    // Here the set is permitted and only the index is wrong: in an empty collection, 0 is the one
    // valid place.
    EXPECT_THROW(children().insertAt(1, a_.get()), Exceptions::IndexOutOfBounds);
    EXPECT_TRUE(children().empty());
    EXPECT_TRUE(owner_.events.empty());
}

// "Unverified" concerns the target only. The kind of the reference is still checked against the
// element, on appending and on inserting, and a mismatch is refused before the owner hears of it.
TEST_F(CollectionReferenceElementTest, AnUnverifiedReferenceOfTheOtherKindIsRefused)
{
    EXPECT_EQ(L"Trying to set a StrongReference on a BatchReferenceElement expecting a WeakReference",
              messageOf<Exceptions::InvalidChange>([&] { friends().appendUnverifiedReference(strongTo(1)); }));
    EXPECT_EQ(L"Trying to set a WeakReference on a ArrayReferenceElement expecting a StrongReference",
              messageOf<Exceptions::InvalidChange>([&] { children().insertUnverifiedReferenceAt(0, weakTo(1)); }));
    EXPECT_TRUE(friends().empty());
    EXPECT_TRUE(children().empty());
    EXPECT_TRUE(owner_.events.empty());

    friends().appendUnverifiedReference(weakTo(0x42)); // names no set at all
    children().insertUnverifiedReferenceAt(0, strongTo(0x43));
    EXPECT_EQ(uuid(0x42), item(friends(), 0).uuid());
    EXPECT_EQ(uuid(0x43), item(children(), 0).uuid());
}

// The misplaced attribute supplies a meta-element, which is enough to create the collection and
// check the kind of a reference value. Turning a set into a reference needs a meta attribute, so
// that way stays closed and the one stored item is untouched.
TEST_F(CollectionReferenceElementTest, AMisplacedAttributeTakesReferenceValuesButNoSets)
{
    Md::BatchReferenceElement made(
        nullptr,
        SharedPtr<MM::AbstractMetaAttribute const>(
            new MM::MisplacedAttribute(*dictionary_->findMetaElement(label(FRIENDS)))),
        *set_);
    made.appendUnverifiedReference(weakTo(7));
    EXPECT_EQ(1u, made.size());
    EXPECT_EQ(L"ReferenceElement can not be changed because there is no metaAttribute.",
              messageOf<Exceptions::InvalidMetaAttribute>([&] { made.append(a_.get()); }));
    EXPECT_EQ(1u, made.size());
}

// Even a reference of a suitable kind can not be stored when nothing tells which collection to
// create. A null reference is refused with its own message.
TEST_F(CollectionReferenceElementTest, WithNeitherMetaElementNorCollectionNothingIsAdded)
{
    Md::ArrayReferenceElement made(nullptr,
                                   SharedPtr<MM::AbstractMetaAttribute const>(new MM::UnknownAttribute(
                                       tag(CHILDREN), MM::UnknownAttribute::REASON_NOT_IN_PRIMER)),
                                   *set_);
    EXPECT_EQ(L"Value '<unknown>': Collection can not be created without a MetaElement.",
              messageOf<Exceptions::InvalidChange>([&] { made.appendUnverifiedReference(strongTo(1)); }));
    EXPECT_EQ(L"value != 0", messageOf<Exceptions::Assertion>([&] { made.appendUnverifiedReference(nullptr); }));
    EXPECT_TRUE(made.empty());
}

TEST_F(CollectionReferenceElementTest, LoadedReferencesToNoSetAreWrittenBackUnchanged)
{
    // Count 2, item size 0x10 and two identifiers that belong to none of the fixture's sets.
    Bytes const value = hex("00000002 00000010") + uuidBytes(0x61) + uuidBytes(0x62);
    ValueOver bytes(value);
    friends().load(bytes.value());
    EXPECT_NE(nullptr, dynamic_cast<Types::WeakReference const*>(&item(friends(), 0)));
    // Loading does not look for the targets, so the value survives unchanged. Its length 0x28 is
    // 40: 8 + 2 * 16.
    EXPECT_EQ(tagBytes(FRIENDS) + hex("00 28") + value, written(friends(), owner_.partitionDictionary()));
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::ADDED, owner_.events[0].kind);
}

TEST_F(CollectionReferenceElementTest, AReplacedCollectionIsCheckedItemByItem)
{
    std::unique_ptr<Types::Collection> mixed(new Types::Batch(16));
    mixed->append(weakTo(1));
    // Both references have 16 bytes, so the batch takes them. The wrong kind comes second, which
    // makes the check go beyond the first item.
    mixed->append(strongTo(2));
    EXPECT_EQ(L"Value 'Friends': Setting collection with an invalid Sub Type.",
              messageOf<Exceptions::InvalidChange>([&] { friends().set(std::move(mixed)); }));
    std::unique_ptr<Types::Collection> weak(new Types::Batch(16));
    weak->append(weakTo(1));
    friends().set(std::move(weak));
    EXPECT_EQ(1u, friends().size());
}

// Goes through the ways to change the collection, including both unverified ones and loading. Each
// argument is acceptable in itself, so the refusal comes from the owner.
TEST_F(CollectionReferenceElementTest, AnOwnerThatThrowsCancelsEveryChange)
{
    children().append(a_.get());
    owner_.refuse();
    EXPECT_THROW(children().append(b_.get()), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(children().insertAt(0, b_.get()), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(children().appendUnverifiedReference(strongTo(0x51)), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(children().insertUnverifiedReferenceAt(0, strongTo(0x52)), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(children().remove(0), Exceptions::OperationNotAllowed);
    owner_.refuse();
    ValueOver bytes(hex("00000001 00000010") + uuidBytes(0x53));
    EXPECT_THROW(children().load(bytes.value()), Exceptions::OperationNotAllowed);
    ASSERT_EQ(1u, children().size());
    // Still the first reference: none of b2, 51, 52 and 53 has found its way in.
    EXPECT_EQ(uuid(0xa1), item(children(), 0).uuid());

    // A first reference that the owner refuses leaves no collection behind.
    owner_.refuse();
    EXPECT_THROW(friends().append(a_.get()), Exceptions::OperationNotAllowed);
    EXPECT_TRUE(friends().empty());
}

TEST_F(CollectionReferenceElementTest, ClonesAndDestructionReportTheirOwnElement)
{
    children().append(a_.get());
    // Declared before the clone, because the clone belongs to this set and must be gone before the
    // set is.
    std::unique_ptr<Md::MetadataSet> copySet = makeSet(*dictionary_, holderKey(), &owner_, 2);
    owner_.clear();
    std::unique_ptr<Md::Element> clone = children().clone(*copySet);
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(clone.get(), owner_.events[0].element);
    // Destroying the clone reports a removal for the clone alone; the original keeps its
    // reference.
    clone.reset();
    ASSERT_EQ(2u, owner_.events.size());
    EXPECT_EQ(Event::REMOVED, owner_.events[1].kind);
    EXPECT_EQ(1u, children().size());
}

// Tells at compile time whether E can insert a reference at an index. This general form answers
// no, and is chosen when the specialization below does not fit.
template <class E, class = void>
struct HasInsertUnverifiedReferenceAt : std::false_type
{
};
// Fits only if the call in decltype would compile for E. If it would not, the compiler drops this
// form without an error. The call itself is not executed.
template <class E>
struct HasInsertUnverifiedReferenceAt<E, decltype(void(std::declval<E&>().insertUnverifiedReferenceAt(
                                             0u, std::declval<std::unique_ptr<Types::Reference>>())))>
    : std::true_type
{
};

TEST(CollectionReferenceElement, OnlyAnArrayInsertsAtAnIndex)
{
    static_assert(HasInsertAt<Md::ArrayReferenceElement, Md::MetadataSet*>::value, "an array inserts sets");
    static_assert(HasInsertUnverifiedReferenceAt<Md::ArrayReferenceElement>::value, "an array inserts references");
    // The two negative checks matter as much as the positive ones: a batch must not offer a
    // position, neither for sets nor for references.
    static_assert(!HasInsertAt<Md::BatchReferenceElement, Md::MetadataSet*>::value, "a batch inserts no set");
    static_assert(!HasInsertUnverifiedReferenceAt<Md::BatchReferenceElement>::value, "a batch inserts no reference");
}

// Tests the conversion outside an element. The attribute is checked first, then that its
// meta-element is a collection, then that the items are references. FRIENDS passes all three and
// yields a weak reference.
TEST(GetReferenceOfMetadataSet, NeedsAnAttributeAndACollectionMetaElement)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    std::unique_ptr<Md::MetadataSet> target = makeSet(*dictionary, targetKey(), nullptr, 5);
    EXPECT_EQ(L"ReferenceElement can not be changed because there is no metaAttribute.",
              messageOf<Exceptions::InvalidMetaAttribute>([&] { Md::getReferenceOfMetadataSet(nullptr, target.get()); }));
    // STRONG is not a collection, so the search for a collection meta-element ends in null. The
    // temporary pointer from attributeOf lives until the end of the full expression, which keeps
    // the raw pointer valid during the call.
    EXPECT_EQ(L"mce != 0", messageOf<Exceptions::Assertion>(
                               [&] { Md::getReferenceOfMetadataSet(attributeOf(dictionary, STRONG).get(), target.get()); }));
    // A collection of plain values holds no references.
    EXPECT_EQ(L"Trying to set a value to a ReferenceElement that differs from its MetaAttribute information",
              messageOf<Exceptions::InvalidMetaAttribute>(
                  [&] { Md::getReferenceOfMetadataSet(attributeOf(dictionary, LABELS).get(), target.get()); }));
    std::unique_ptr<Types::Reference> made =
        Md::getReferenceOfMetadataSet(attributeOf(dictionary, FRIENDS).get(), target.get());
    EXPECT_NE(nullptr, dynamic_cast<Types::WeakReference const*>(made.get()));
    EXPECT_EQ(uuid(5), made->uuid());
}

} // namespace
