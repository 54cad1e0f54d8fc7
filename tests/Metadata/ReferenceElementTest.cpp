/*
 * Checks how a property that refers to another metadata set takes, refuses, reports and writes its
 * target. The target is passed in as a set but held as that set's InstanceUID, so the tests read
 * back a UUID or the written bytes. Two routes are compared: set checks the target's class and
 * InstanceUID, while setUnverifiedReference and load take a bare UUID that need not belong to a
 * set. A recording owner shared by the sets notes each change and can be told to refuse one.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidMetaAttribute.h>
#include <Kavrel/Exceptions/InvalidMetadataSet.h>
#include <Kavrel/Exceptions/MetadataSetReferenceNotAllowed.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/WeakReference.h>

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

// Holds two possible targets of one class, numbered 0x21 and 0x22, and the holder set 0x01. The
// number given to makeSet comes back as the InstanceUID, which is how a test tells the targets
// apart.
class ReferenceElementTest : public ::testing::Test
{
protected:
    ReferenceElementTest()
        : dictionary_(owner_.dictionary()), target_(makeSet(*dictionary_, targetKey(), &owner_, 0x21)),
          second_(makeSet(*dictionary_, targetKey(), &owner_, 0x22)),
          set_(makeSet(*dictionary_, holderKey(), &owner_, 0x01))
    {
    }

    Md::ReferenceElement& strong() { return element<Md::ReferenceElement>(*set_, STRONG); }
    Md::ReferenceElement& weak() { return element<Md::ReferenceElement>(*set_, WEAK); }

    // Member order matters: the constructor takes dictionary_ from owner_ and builds the sets over
    // both. C++ destroys members in reverse, so the sets go before the owner they report to.
    RecordingOwner owner_;
    SharedPtr<MM::Dictionary> dictionary_;
    std::unique_ptr<Md::MetadataSet> target_;
    std::unique_ptr<Md::MetadataSet> second_;
    std::unique_ptr<Md::MetadataSet> set_;
};

// The refusal message prints keys in this dotted form, so the expected texts are built with the
// same conversion.
std::wstring dotted(KLV::Key const& key)
{
    return key.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

TEST_F(ReferenceElementTest, ATargetIsNamedByItsInstanceUIDAsTheKindOfTheProperty)
{
    strong().set(target_.get());
    weak().set(target_.get());
    ASSERT_NE(nullptr, dynamic_cast<Types::StrongReference const*>(strong().value()));
    ASSERT_NE(nullptr, dynamic_cast<Types::WeakReference const*>(weak().value()));
    EXPECT_EQ(uuid(0x21), strong().value()->uuid());
    EXPECT_EQ(uuid(0x21), weak().value()->uuid());
    // The length counts the 16 UUID bytes alone. The tag and the two length bytes (00 10) appear
    // only in the written form compared next.
    EXPECT_EQ(16u, strong().totalLength());
    EXPECT_EQ(tagBytes(STRONG) + hex("00 10") + uuidBytes(0x21), written(strong(), owner_.partitionDictionary()));
}

TEST_F(ReferenceElementTest, ANewTargetIsAnUpdateSeenWhileTheOldReferenceIsHeld)
{
    strong().set(target_.get());
    // Kept for its address only. The event must carry this same object, and after the next set the
    // element no longer holds it.
    Types::Reference const* old = strong().value();
    // Drops the event of the first set, so the single event counted below is the update.
    owner_.clear();
    strong().set(second_.get());
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::UPDATED, owner_.events[0].kind);
    EXPECT_EQ(old, owner_.events[0].oldValue);
    EXPECT_EQ(uuid(0x22), strong().value()->uuid());
}

TEST_F(ReferenceElementTest, AClassNotAllowedIsRefusedWithTheAllowedKeys)
{
    std::unique_ptr<Md::MetadataSet> stranger = makeSet(*dictionary_, strangerKey(), nullptr, 0x30);
    owner_.clear();
    std::wstring const expected = L"ReferenceElement with UL " +
                                  label(STRONG).toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) +
                                  L" cannot reference set with key '" + dotted(strangerKey()) +
                                  L"'. Must reference one of: [" + dotted(targetKey()) + L"]";
    EXPECT_EQ(expected, messageOf<Exceptions::MetadataSetReferenceNotAllowed>([&] { strong().set(stranger.get()); }));
    // The class is checked before anything changes, so the owner hears nothing and the element
    // stays empty.
    EXPECT_TRUE(strong().empty());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(ReferenceElementTest, TheRefusalListsEveryAllowedClassInOrder)
{
    // The order of this vector is the order of the bracketed keys in the message, which follow
    // each other with no separator.
    MM::MetaReferenceElement const two(label(MISPLACED), std::vector<KLV::Key>{targetKey(), otherKey()},
                                       Id::STRONG_REFERENCE);
    SharedPtr<MM::AbstractMetaAttribute const> attribute(
        new MM::MetaAttribute(two, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr));
    // A null value builds an empty element. It names set_ as its set, though it is made here and
    // not taken from that set.
    Md::ReferenceElement made(nullptr, attribute, *set_);
    std::unique_ptr<Md::MetadataSet> stranger = makeSet(*dictionary_, strangerKey(), nullptr, 0x30);
    std::wstring const expected = L"ReferenceElement with UL " +
                                  label(MISPLACED).toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) +
                                  L" cannot reference set with key '" + dotted(strangerKey()) +
                                  L"'. Must reference one of: [" + dotted(targetKey()) + L"][" + dotted(otherKey()) +
                                  L"]";
    EXPECT_EQ(expected, messageOf<Exceptions::MetadataSetReferenceNotAllowed>([&] { made.set(stranger.get()); }));
    EXPECT_TRUE(made.empty());
    // The second class in the list is accepted as well, so the check does not stop at the first
    // key.
    std::unique_ptr<Md::MetadataSet> other = makeSet(*dictionary_, otherKey(), nullptr, 0x31);
    made.set(other.get());
    EXPECT_EQ(uuid(0x31), made.value()->uuid());
}

TEST_F(ReferenceElementTest, ATargetOfAnotherOwnerIsTaken)
{
    RecordingOwner elsewhere(dictionary_);
    std::unique_ptr<Md::MetadataSet> foreign = makeSet(*dictionary_, targetKey(), &elsewhere, 0x41);
    strong().set(foreign.get());
    EXPECT_EQ(uuid(0x41), strong().value()->uuid());
    // The change belongs to the set that holds the reference, so the owner of the target hears
    // nothing.
    EXPECT_TRUE(elsewhere.events.empty());
}

TEST_F(ReferenceElementTest, AnOwnerThatThrowsCancelsEveryChange)
{
    strong().set(target_.get());
    // One call to refuse covers one change, so it is repeated before each attempt.
    owner_.refuse();
    EXPECT_THROW(strong().set(second_.get()), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(strong().set(static_cast<Md::MetadataSet const*>(nullptr)), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(strong().setUnverifiedReference(std::unique_ptr<Types::Reference>(new Types::StrongReference(uuid(5)))),
                 Exceptions::OperationNotAllowed);
    owner_.refuse();
    ValueOver bytes(uuidBytes(0x66));
    EXPECT_THROW(strong().load(bytes.value()), Exceptions::OperationNotAllowed);
    // Four refused changes (a new target, a null, an unverified reference and a load) leave the
    // first target in place.
    EXPECT_EQ(uuid(0x21), strong().value()->uuid());

    owner_.refuse();
    EXPECT_THROW(weak().set(target_.get()), Exceptions::OperationNotAllowed);
    // A refused first value must leave the element empty, not holding the target.
    EXPECT_TRUE(weak().empty());
}

TEST_F(ReferenceElementTest, AnEmptyListOfAllowedClassesRefusesEverySet)
{
    MM::MetaReferenceElement const none(label(MISPLACED), std::vector<KLV::Key>(), Id::STRONG_REFERENCE);
    SharedPtr<MM::AbstractMetaAttribute const> attribute(
        new MM::MetaAttribute(none, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr));
    Md::ReferenceElement made(nullptr, attribute, *set_);
    std::wstring const message =
        messageOf<Exceptions::MetadataSetReferenceNotAllowed>([&] { made.set(target_.get()); });
    // With no allowed class there is no bracket at all, so the message ends right after the colon
    // and the space.
    std::wstring const end = L"Must reference one of: ";
    // Without this guard a shorter message would make the unsigned subtraction below wrap around.
    ASSERT_GE(message.size(), end.size());
    EXPECT_EQ(end, message.substr(message.size() - end.size()));
}

TEST_F(ReferenceElementTest, ANullTargetEmptiesEvenARequiredReference)
{
    weak().set(target_.get());
    owner_.clear();
    // Clearing through set skips the check for required values, while a null given to
    // setUnverifiedReference below is refused and the value stays.
    weak().set(nullptr);
    EXPECT_TRUE(weak().empty());
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::REMOVED, owner_.events[0].kind);

    weak().set(target_.get());
    EXPECT_EQ(L"Value 'Weak' is required according to Schema",
              messageOf<Exceptions::InvalidChange>([&] { weak().setUnverifiedReference(nullptr); }));
    EXPECT_FALSE(weak().empty());
}

TEST_F(ReferenceElementTest, ATargetWithoutInstanceUIDOrClassIsRefusedUnchanged)
{
    // The number 0 makes a set without an InstanceUID, so there is nothing a reference could
    // store.
    std::unique_ptr<Md::MetadataSet> anonymous = makeSet(*dictionary_, targetKey(), nullptr, 0);
    EXPECT_EQ(L"A set without an InstanceUID can not be referenced",
              messageOf<Exceptions::InvalidMetadataSet>([&] { strong().set(anonymous.get()); }));
    // This set has no class and was given no InstanceUID either. The message is the one about the
    // class, so that check comes first.
    Md::MetadataSet classless(targetKey(), nullptr, nullptr);
    EXPECT_EQ(L"metaSet != 0", messageOf<Exceptions::Assertion>([&] { strong().set(&classless); }));
    EXPECT_TRUE(strong().empty());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(ReferenceElementTest, AMisplacedAttributeTakesNoTarget)
{
    MM::MetaReferenceElement const meta(label(MISPLACED), std::vector<KLV::Key>{targetKey()}, Id::WEAK_REFERENCE);
    Md::ReferenceElement made(nullptr, SharedPtr<MM::AbstractMetaAttribute const>(new MM::MisplacedAttribute(meta)),
                              *set_);
    EXPECT_EQ(L"ReferenceElement can not be changed because there is no metaAttribute.",
              messageOf<Exceptions::InvalidMetaAttribute>([&] { made.set(target_.get()); }));
    // Even clearing needs a real attribute here. The unverified route below does not, and stores
    // the UUID.
    EXPECT_THROW(made.set(nullptr), Exceptions::InvalidMetaAttribute);
    made.setUnverifiedReference(std::unique_ptr<Types::Reference>(new Types::WeakReference(uuid(0x55))));
    EXPECT_EQ(uuid(0x55), made.value()->uuid());
}

TEST_F(ReferenceElementTest, AnUnverifiedReferenceMustHaveTheKindOfTheProperty)
{
    EXPECT_EQ(L"Setting value with an invalid type. Value Type of new value: WeakReference Value type of "
              L"elementStrongReference",
              messageOf<Exceptions::InvalidChange>([&] {
                  strong().setUnverifiedReference(std::unique_ptr<Types::Reference>(new Types::WeakReference(uuid(1))));
              }));
    // The kind is right and the UUID 0x77 belongs to none of the fixture's sets, yet the reference
    // is taken, because this route compares types and looks up no target.
    strong().setUnverifiedReference(std::unique_ptr<Types::Reference>(new Types::StrongReference(uuid(0x77))));
    EXPECT_EQ(uuid(0x77), strong().value()->uuid());
}

TEST_F(ReferenceElementTest, LoadingKeepsAReferenceToNoSet)
{
    ValueOver bytes(uuidBytes(0x99));
    strong().load(bytes.value());
    EXPECT_EQ(uuid(0x99), strong().value()->uuid());
    EXPECT_EQ(tagBytes(STRONG) + hex("00 10") + uuidBytes(0x99), written(strong(), owner_.partitionDictionary()));
    // A clone copies the UUID as it stands, so a reference that leads to no set survives cloning
    // too.
    std::unique_ptr<Md::Element> clone = strong().clone(*second_);
    EXPECT_EQ(uuid(0x99), dynamic_cast<Md::ReferenceElement const&>(*clone).value()->uuid());
}

} // namespace
