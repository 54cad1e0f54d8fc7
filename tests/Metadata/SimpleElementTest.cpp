/*
 * Checks the life of an element that holds one simple value: setting, clearing, loading from
 * bytes, cloning and destruction. Each change is offered to the owner of the set, which records it
 * and may throw, in which case the old value must remain. The tests therefore look at both sides,
 * the element's value and the events, and clear the recorder when earlier steps would blur the
 * count. The schema decides what set allows, while the constructor and elements with an unknown
 * attribute accept values of other types.
 */
#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/Exceptions/InvalidMetaAttribute.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UTF16String.h>

#include "ElementFixtures.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace ElementFixtures;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using ByteFixtures::messageOf;
using ByteFixtures::ValueOver;

namespace
{

// Wraps a number for set, which takes over the value through the unique_ptr.
std::unique_ptr<Types::SimpleDataType> u32(unsigned int n)
{
    return std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(n));
}

// The set is declared after the owner so that it is destroyed first. Elements report their removal
// to the owner while being destroyed, so the owner must still exist then.
class SimpleElementTest : public ::testing::Test
{
protected:
    SimpleElementTest() : set_(makeSet(*owner_.dictionary(), holderKey(), &owner_, 0)) {}

    Md::SimpleElement& count() { return element<Md::SimpleElement>(*set_, COUNT); }

    RecordingOwner owner_;
    std::unique_ptr<Md::MetadataSet> set_;
};

TEST_F(SimpleElementTest, ANewSetHoldsEmptyElementsAndSendsNothing)
{
    EXPECT_TRUE(count().empty());
    EXPECT_EQ(0u, count().totalLength());
    EXPECT_EQ(nullptr, count().value());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(SimpleElementTest, SettingAValueIsReportedAsAddedThenAsUpdatedWhileTheOldValueIsHeld)
{
    // The second argument says whether the element may be left empty against the schema. It makes
    // a difference when the new value is null.
    count().set(u32(7), false);
    ASSERT_EQ(1u, owner_.events.size());
    // Copied rather than referenced, because the second set below appends to the list of events.
    Event const added = owner_.events[0];
    EXPECT_EQ(Event::ADDED, added.kind);
    EXPECT_EQ(set_.get(), added.set);
    EXPECT_EQ(&count(), added.element);
    EXPECT_EQ(owner_.dictionary()->findMetaElement(label(COUNT)), added.metaElement);
    // The owner is told while the element is still empty, before the new value is in place. That
    // is what lets a throwing owner cancel the change.
    EXPECT_TRUE(added.elementWasEmpty);
    EXPECT_EQ(count().value(), added.newValue);
    EXPECT_EQ(4u, count().totalLength());

    // Only the address is compared later, as the element gives this value up in the next call.
    Types::SimpleDataType const* old = count().value();
    count().set(u32(8), false);
    ASSERT_EQ(2u, owner_.events.size());
    Event const updated = owner_.events[1];
    EXPECT_EQ(Event::UPDATED, updated.kind);
    EXPECT_FALSE(updated.collectionForm);
    EXPECT_EQ(old, updated.oldValue);
    EXPECT_EQ(count().value(), updated.newValue);
    EXPECT_EQ(8u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());
}

TEST_F(SimpleElementTest, ARequiredValueIsNotClearedUnlessEmptyIsAllowed)
{
    count().set(u32(7), false);
    owner_.clear();
    // The refusal comes before the owner is told, so the value stays and no event is recorded.
    EXPECT_EQ(L"Value 'Count' is required according to Schema",
              messageOf<Exceptions::InvalidChange>([&] { count().set(nullptr, false); }));
    EXPECT_FALSE(count().empty());
    EXPECT_TRUE(owner_.events.empty());

    Types::SimpleDataType const* old = count().value();
    // With true the same clearing goes through although the schema requires the value.
    count().set(nullptr, true);
    EXPECT_TRUE(count().empty());
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::REMOVED, owner_.events[0].kind);
    EXPECT_EQ(old, owner_.events[0].oldValue);
    // During a removal the element still holds its value when the owner hears of it.
    EXPECT_FALSE(owner_.events[0].elementWasEmpty);
}

TEST_F(SimpleElementTest, APropertyWithoutANameIsCalledUnknownInTheMessage)
{
    Md::SimpleElement& nameless = element<Md::SimpleElement>(*set_, NAMELESS);
    nameless.set(std::unique_ptr<Types::SimpleDataType>(new Types::UInt16(1)), false);
    EXPECT_EQ(L"Value '<unknown>' is required according to Schema",
              messageOf<Exceptions::InvalidChange>([&] { nameless.set(nullptr, false); }));
}

TEST_F(SimpleElementTest, ClearingAnEmptyOptionalElementSendsNothing)
{
    // TITLE is optional, so null is allowed with false, and going from empty to empty counts as no
    // change.
    element<Md::SimpleElement>(*set_, TITLE).set(nullptr, false);
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(SimpleElementTest, AValueOfAnotherTypeIsRefusedAndTheOldOneStays)
{
    count().set(u32(7), false);
    owner_.clear();
    // The type is checked before the owner is asked, so a wrong type leaves the 7 in place and no
    // event behind.
    EXPECT_EQ(L"Setting value with an invalid type. Value Type of new value: UInt16 Value type of elementUInt32",
              messageOf<Exceptions::InvalidChange>(
                  [&] { count().set(std::unique_ptr<Types::SimpleDataType>(new Types::UInt16(1)), false); }));
    EXPECT_EQ(7u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(SimpleElementTest, AValueOutsideTheAllowedValuesIsTaken)
{
    // The list of allowed values holds 1 alone. Setting 2 still works, since set checks the type
    // and not the list.
    MM::MetaSimpleElement const listed(label(MISPLACED), std::vector<Types::BaseType*>{new Types::UInt32(1)},
                                       Id::UINT32);
    SharedPtr<MM::AbstractMetaAttribute const> attribute(
        new MM::MetaAttribute(listed, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr));
    Md::SimpleElement made(nullptr, attribute, *set_);
    made.set(u32(2), false);
    EXPECT_EQ(2u, dynamic_cast<Types::UInt32 const&>(*made.value()).value());
}

TEST_F(SimpleElementTest, AnOwnerThatThrowsCancelsTheChange)
{
    count().set(u32(7), false);
    owner_.refuse();
    EXPECT_THROW(count().set(u32(8), false), Exceptions::OperationNotAllowed);
    // The throw reaches the caller and the element keeps 7, as if the call had not been made.
    EXPECT_EQ(7u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());

    Md::SimpleElement& title = element<Md::SimpleElement>(*set_, TITLE);
    owner_.refuse();
    EXPECT_THROW(title.set(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(L"x")), false),
                 Exceptions::OperationNotAllowed);
    EXPECT_TRUE(title.empty());

    // Loading asks the owner too: the bytes decode to 9, the owner refuses, and 7 stays.
    owner_.refuse();
    ValueOver bytes(hex("00 00 00 09"));
    EXPECT_THROW(count().load(bytes.value()), Exceptions::OperationNotAllowed);
    EXPECT_EQ(7u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());
}

TEST_F(SimpleElementTest, TheConstructorTakesAnyValueAndReportsIt)
{
    // The constructor does not compare types: a UInt8 goes into the property that set guards as
    // UInt32, and the length becomes 1 instead of 4.
    Md::SimpleElement made(std::unique_ptr<Types::SimpleDataType>(new Types::UInt8(1)),
                           SharedPtr<MM::AbstractMetaAttribute const>(attributeOf(owner_.dictionary(), COUNT)), *set_);
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::ADDED, owner_.events[0].kind);
    // The event sent during construction already carries the final address of the element.
    EXPECT_EQ(&made, owner_.events[0].element);
    EXPECT_EQ(1u, made.totalLength());
}

TEST_F(SimpleElementTest, AConstructionOrACloneTheOwnerRefusesMakesNoElement)
{
    SharedPtr<MM::AbstractMetaAttribute const> attribute(attributeOf(owner_.dictionary(), COUNT));
    owner_.refuse();
    EXPECT_THROW(Md::SimpleElement(u32(1), attribute, *set_), Exceptions::OperationNotAllowed);
    // The refusal was used up by the failed construction, so this value is accepted and gives the
    // clone something to copy.
    count().set(u32(7), false);
    owner_.clear();
    owner_.refuse();
    EXPECT_THROW(count().clone(*set_), Exceptions::OperationNotAllowed);
    // Neither element that failed to be made reports its value as removed.
    EXPECT_EQ(1u, owner_.events.size());
}

TEST_F(SimpleElementTest, LoadingDecodesTheTypeAndAReloadIsAnUpdate)
{
    ValueOver first(hex("00 00 01 00"));
    count().load(first.value());
    // The bytes are big-endian: 00 00 01 00 is 1 * 256 = 256.
    EXPECT_EQ(256u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());
    ValueOver second(hex("00 00 00 02"));
    count().load(second.value());
    ASSERT_EQ(2u, owner_.events.size());
    EXPECT_EQ(Event::ADDED, owner_.events[0].kind);
    EXPECT_EQ(Event::UPDATED, owner_.events[1].kind);
    EXPECT_EQ(2u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());
}

TEST_F(SimpleElementTest, AShortValueFailsToLoadAndLeavesTheElement)
{
    count().set(u32(7), false);
    owner_.clear();
    // Two bytes cannot fill a UInt32. Decoding fails before the element or the owner is touched.
    ValueOver bytes(hex("00 01"));
    EXPECT_THROW(count().load(bytes.value()), Exceptions::InvalidLength);
    EXPECT_EQ(7u, dynamic_cast<Types::UInt32 const&>(*count().value()).value());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(SimpleElementTest, OnlyAKnownAttributeLoadsWhileAnUnknownOneTakesAnyValue)
{
    MM::MisplacedAttribute const misplaced(*owner_.dictionary()->findMetaElement(label(MISPLACED)));
    MM::UnknownAttribute const unknown(tag(COUNT), MM::UnknownAttribute::REASON_NOT_IN_PRIMER);
    // Three cases without a usable attribute: misplaced, unknown and none at all. Each must refuse
    // to load, since loading takes the type to decode from the attribute.
    SharedPtr<MM::AbstractMetaAttribute const> const attributes[] = {
        SharedPtr<MM::AbstractMetaAttribute const>(new MM::MisplacedAttribute(misplaced)),
        SharedPtr<MM::AbstractMetaAttribute const>(new MM::UnknownAttribute(unknown)),
        SharedPtr<MM::AbstractMetaAttribute const>()};
    for (SharedPtr<MM::AbstractMetaAttribute const> const& attribute : attributes)
    {
        Md::SimpleElement made(nullptr, attribute, *set_);
        ValueOver bytes(hex("01"));
        EXPECT_EQ(L"ReferenceElement can not be changed because there is no metaAttribute.",
                  messageOf<Exceptions::InvalidMetaAttribute>([&] { made.load(bytes.value()); }));
    }
    // With an unknown attribute there is no type to compare with, so a UInt32 can be followed by a
    // UInt8 and the length drops from 4 to 1. The owner gets a null meta element.
    Md::SimpleElement unknownElement(nullptr, attributes[1], *set_);
    unknownElement.set(u32(1), false);
    unknownElement.set(std::unique_ptr<Types::SimpleDataType>(new Types::UInt8(1)), false);
    EXPECT_EQ(1u, unknownElement.totalLength());
    EXPECT_EQ(nullptr, owner_.events.back().metaElement);
}

TEST_F(SimpleElementTest, AClonePlacesACopyInTheOtherSetAndNamesItself)
{
    count().set(u32(7), false);
    std::unique_ptr<Md::MetadataSet> other = makeSet(*owner_.dictionary(), holderKey(), &owner_, 0);
    owner_.clear();
    // The clone names the other set as its own, but the caller holds it through the unique_ptr.
    // The owner is told of an addition to the other set, not to the source.
    std::unique_ptr<Md::Element> clone = count().clone(*other);
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::ADDED, owner_.events[0].kind);
    EXPECT_EQ(other.get(), owner_.events[0].set);
    EXPECT_EQ(clone.get(), owner_.events[0].element);
    Md::SimpleElement const& copy = dynamic_cast<Md::SimpleElement const&>(*clone);
    // The values are separate objects with equal bytes, so changing one element leaves the other
    // alone. The attribute, by contrast, is shared.
    EXPECT_NE(count().value(), copy.value());
    EXPECT_EQ(bytesOf(*count().value()), bytesOf(*copy.value()));
    EXPECT_EQ(&*other, &clone->metadataSet());
    EXPECT_EQ(count().metaAttribute().get(), clone->metaAttribute().get());
}

TEST_F(SimpleElementTest, DestroyingAHoldingElementReportsTheRemovalAndSurvivesARefusal)
{
    {
        Md::SimpleElement made(u32(1), SharedPtr<MM::AbstractMetaAttribute const>(attributeOf(owner_.dictionary(), COUNT)),
                               *set_);
        // Clearing after construction drops the ADDED event, and the refusal is armed for the
        // destructor that runs at the closing brace.
        owner_.clear();
        owner_.refuse();
    }
    // The owner throws during destruction. An exception leaving a destructor would normally end
    // the program, so reaching this line shows that it was held back.
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::REMOVED, owner_.events[0].kind);
}

// Set, load and clone must each do without an owner to tell. The clone ends with the loaded
// UInt32, so its length is 4.
TEST(SimpleElementWithoutOwner, EveryOperationWorksSilently)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    std::unique_ptr<Md::MetadataSet> set = makeSet(*dictionary, holderKey(), nullptr, 1);
    Md::SimpleElement& count = element<Md::SimpleElement>(*set, COUNT);
    count.set(u32(3), false);
    ValueOver bytes(hex("00 00 00 04"));
    count.load(bytes.value());
    std::unique_ptr<Md::MetadataSet> other = makeSet(*dictionary, holderKey(), nullptr, 0);
    std::unique_ptr<Md::Element> clone = count.clone(*other);
    EXPECT_EQ(4u, clone->totalLength());
}

} // namespace
