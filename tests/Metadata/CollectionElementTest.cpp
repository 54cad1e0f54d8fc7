/*
 * Drives array and batch elements of a metadata set through appending, inserting, removing,
 * setting, loading, cloning and writing. A change passes the element's own checks first, is then
 * announced to the owner, and takes effect only if the owner does not throw. The recording owner
 * keeps these announcements as events, so the tests can tell what was reported, in which state,
 * and that refused changes stayed silent. Many tests clear the events after their setup so that
 * only the change under test is counted. The last test repeats the basic operations with no owner
 * at all.
 */
#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/IndexOutOfBounds.h>
#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidElement.h>
#include <Kavrel/Exceptions/InvalidElementLength.h>
#include <Kavrel/Exceptions/InvalidMetaAttribute.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UniversalLabel.h>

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

std::unique_ptr<Types::SimpleDataType> u32(unsigned int n)
{
    return std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(n));
}

// Builds a label that differs from its siblings only in the last byte, so equal arguments give
// equal labels.
std::unique_ptr<Types::SimpleDataType> ul(unsigned char last)
{
    unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, last};
    return std::unique_ptr<Types::SimpleDataType>(new Types::UniversalLabel(bytes));
}

// Packs the numbers into an array with items of 4 bytes, the size of a UInt32. An empty list gives
// a collection with no items, which is not the same as a null collection: the first can break a
// lower count limit, the second removes the value.
std::unique_ptr<Types::Collection> arrayOf(std::vector<unsigned int> const& numbers)
{
    std::unique_ptr<Types::Collection> array(new Types::Array(4));
    for (unsigned int n : numbers)
        array->append(u32(n));
    return array;
}

// Reads the items back in order. The cast to a reference throws std::bad_cast if an item is not a
// UInt32, so a wrong item type fails the test and is not skipped.
std::vector<unsigned int> numbers(Md::CollectionElement const& element)
{
    std::vector<unsigned int> result;
    for (unsigned int i = 0; i < element.size(); ++i)
        result.push_back(dynamic_cast<Types::UInt32 const&>(*element.at(i)).value());
    return result;
}

// Holds one set with the two elements under test. As the tests show, VALUES is an array of one to
// three UInt32 items, and LABELS is a batch of 16-byte labels that may become empty.
class CollectionElementTest : public ::testing::Test
{
protected:
    CollectionElementTest() : set_(makeSet(*owner_.dictionary(), holderKey(), &owner_, 1)) {}

    Md::ArrayElement& values() { return element<Md::ArrayElement>(*set_, VALUES); }
    Md::BatchElement& labels() { return element<Md::BatchElement>(*set_, LABELS); }

    /// An element typed by an unknown attribute: nothing is checked.
    std::unique_ptr<Md::ArrayElement> unknownArray(std::unique_ptr<Types::Array> value)
    {
        // The unknown attribute brings no meta-element, so neither item type nor count limits are
        // available. The element still belongs to set_, and its changes are reported to owner_. A
        // null value makes an element without a collection.
        SharedPtr<MM::AbstractMetaAttribute const> attribute(
            new MM::UnknownAttribute(tag(MISPLACED), MM::UnknownAttribute::REASON_NOT_IN_PRIMER));
        return std::unique_ptr<Md::ArrayElement>(new Md::ArrayElement(std::move(value), attribute, *set_));
    }

    // Must stay declared before set_: the constructor takes the dictionary from it, and elements
    // that still hold a value report their removal when they are destroyed, so the owner has to
    // outlive the set.
    RecordingOwner owner_;
    std::unique_ptr<Md::MetadataSet> set_;
};

// Appending to an empty element creates the collection and adds the item in one step. The owner
// hears of a single collection update, with no separate event for the new collection.
TEST_F(CollectionElementTest, AFirstItemBringsItsCollectionWithoutAnAddedEvent)
{
    EXPECT_TRUE(values().empty());
    values().append(u32(5));
    ASSERT_EQ(1u, owner_.events.size());
    Event const event = owner_.events[0];
    EXPECT_EQ(Event::UPDATED_COLLECTION, event.kind);
    EXPECT_EQ(0u, event.index);
    // The event shows the state before the change: size 0 and an empty element, although the item
    // is stored by the time this is read.
    EXPECT_EQ(0u, event.collectionSize);
    EXPECT_TRUE(event.elementWasEmpty);
    // The owner was shown the very object that is now stored, not a copy of it.
    EXPECT_EQ(values().at(0), event.item);
    EXPECT_EQ(4u, values().value()->elementSize());
    // 4 bytes of count, 4 bytes of item size and one item of 4 bytes make 12, which is the 00 0c
    // in the length field below.
    EXPECT_EQ(12u, values().totalLength());
    EXPECT_EQ(tagBytes(VALUES) + hex("00 0c 00000001 00000004 00000005"), written(values(), owner_.partitionDictionary()));
}

TEST_F(CollectionElementTest, InsertionChecksTheIndexBeforeTheOwnerHearsOfIt)
{
    values().append(u32(1));
    values().append(u32(2));
    values().insertAt(0, u32(3));
    EXPECT_EQ((std::vector<unsigned int>{3, 1, 2}), numbers(values()));
    EXPECT_EQ(0u, owner_.events.back().index);
    owner_.clear();
    // Refused by the upper limit of 3 before anything else.
    EXPECT_THROW(values().insertAt(3, u32(4)), Exceptions::InvalidChange);
    // Back to two items, so that the count limit no longer hides the index check.
    values().remove(0);
    owner_.clear();
    EXPECT_EQ(L"Trying to insert an element past the end of the data",
              messageOf<Exceptions::IndexOutOfBounds>([&] { values().insertAt(3, u32(4)); }));
    EXPECT_TRUE(owner_.events.empty());
    // An index equal to the size is allowed and works like an append: 1, 2 becomes 1, 2, 4.
    values().insertAt(2, u32(4));
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 4}), numbers(values()));
    EXPECT_EQ(2u, owner_.events.back().index);
}

// The limits of 1 and 3 hold for single changes and for whole collections alike. Refused changes
// reach neither the data nor the owner.
TEST_F(CollectionElementTest, CountLimitsAreAppliedToChangesWithTheirMessages)
{
    values().append(u32(1));
    EXPECT_EQ(L"Value 'Values': Schema does not allow less than 1 elements in the collection.",
              messageOf<Exceptions::InvalidChange>([&] { values().remove(0); }));
    values().append(u32(2));
    values().append(u32(3));
    owner_.clear();
    EXPECT_EQ(L"Value 'Values': Schema only allows to add 3 elements to this collection.",
              messageOf<Exceptions::InvalidChange>([&] { values().append(u32(4)); }));
    EXPECT_EQ(L"Value 'Values': Schema does not allow less than 1 elements in the collection.",
              messageOf<Exceptions::InvalidChange>([&] { values().set(arrayOf({})); }));
    EXPECT_EQ(L"Value 'Values': Schema only allows to add 3 elements to this collection.",
              messageOf<Exceptions::InvalidChange>([&] { values().set(arrayOf({1, 2, 3, 4})); }));
    EXPECT_TRUE(owner_.events.empty());
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), numbers(values()));

    // Kept only to compare addresses. It must not be dereferenced once the collection has been
    // replaced.
    Types::Collection const* old = values().value();
    // Null takes the whole value away, so the lower limit of 1, which refused an empty collection
    // above, does not apply.
    values().set(nullptr);
    EXPECT_TRUE(values().empty());
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::REMOVED, owner_.events[0].kind);
    EXPECT_EQ(old, owner_.events[0].oldValue);
}

// The collection needed for a first item may stay only if the item is accepted. Three refusals are
// tried: by item type, by count limit and by the owner.
TEST_F(CollectionElementTest, ARefusedFirstItemLeavesTheElementEmpty)
{
    EXPECT_EQ(L"Value 'Values': Setting value with an invalid Sub Type in a collection.",
              messageOf<Exceptions::InvalidChange>([&] { values().append(ul(1)); }));
    EXPECT_TRUE(values().empty());

    // An upper limit of 0 means that no item is allowed; it does not stand for "unlimited".
    MM::MetaCollection none(label(MISPLACED), MM::MetaCollectionElement::CollectionSizeLimits(0, 0), Id::BATCH,
                            Id::UINT32);
    none.addProperty(L"name", L"Closed");
    SharedPtr<MM::AbstractMetaAttribute const> attribute(
        new MM::MetaAttribute(none, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr));
    Md::BatchElement closed(nullptr, attribute, *set_);
    EXPECT_EQ(L"Value 'Closed': Schema only allows to add 0 elements to this collection.",
              messageOf<Exceptions::InvalidChange>([&] { closed.append(u32(1)); }));
    EXPECT_TRUE(closed.empty());

    owner_.refuse();
    EXPECT_THROW(values().append(u32(1)), Exceptions::OperationNotAllowed);
    EXPECT_TRUE(values().empty());
    // The event is recorded even though the owner then throws, and it describes the element as it
    // was before the attempt.
    EXPECT_TRUE(owner_.events.back().elementWasEmpty);
}

TEST_F(CollectionElementTest, AnOwnerThatThrowsCancelsEveryKindOfChange)
{
    // Two items lie inside the limits of 1 and 3. Adding one or removing one is therefore allowed
    // by the schema, and only the owner can be the reason for the exceptions below.
    values().set(arrayOf({1, 2}));
    owner_.refuse();
    EXPECT_THROW(values().append(u32(3)), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(values().insertAt(0, u32(3)), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(values().remove(0), Exceptions::OperationNotAllowed);
    owner_.refuse();
    EXPECT_THROW(values().set(arrayOf({9})), Exceptions::OperationNotAllowed);
    owner_.refuse();
    ValueOver bytes(hex("00000001 00000004 00000009"));
    EXPECT_THROW(values().load(bytes.value()), Exceptions::OperationNotAllowed);
    // Five attempts later the content is still the one set at the start.
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), numbers(values()));
}

TEST_F(CollectionElementTest, EveryItemOfANewCollectionIsTypeChecked)
{
    std::unique_ptr<Types::Collection> mixed(new Types::Batch(16));
    mixed->append(ul(1));
    unsigned char const sixteen[16] = {0};
    // A UUID has 16 bytes like a label, so the batch itself accepts it by size. Only the type
    // check against the meta-element can tell them apart, and it has to go beyond the first item
    // to do so.
    mixed->append(std::unique_ptr<Types::SimpleDataType>(new Types::UUID(sixteen)));
    EXPECT_EQ(L"Value 'Labels': Setting collection with an invalid Sub Type.",
              messageOf<Exceptions::InvalidChange>([&] { labels().set(std::move(mixed)); }));
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(CollectionElementTest, ACollectionOfTheOtherKindIsRefused)
{
    // The array is empty and LABELS may be empty, so neither item type nor count can be the cause:
    // the kind of the collection alone is refused.
    EXPECT_EQ(L"Value 'Labels': Collection can not be changed to another type!",
              messageOf<Exceptions::InvalidChange>([&] { labels().set(arrayOf({})); }));
    // The kind is checked without a meta-element too. The message then shows <unknown> in place of
    // a name.
    std::unique_ptr<Md::ArrayElement> unknown = unknownArray(nullptr);
    EXPECT_EQ(L"Value '<unknown>': Collection can not be changed to another type!",
              messageOf<Exceptions::InvalidChange>(
                  [&] { unknown->set(std::unique_ptr<Types::Collection>(new Types::Batch(4))); }));
}

TEST_F(CollectionElementTest, SettingReportsAddedThenUpdatedCollections)
{
    values().set(arrayOf({1}));
    Types::Collection const* first = values().value();
    values().set(arrayOf({2, 3}));
    ASSERT_EQ(2u, owner_.events.size());
    EXPECT_EQ(Event::ADDED, owner_.events[0].kind);
    EXPECT_EQ(Event::UPDATED, owner_.events[1].kind);
    EXPECT_TRUE(owner_.events[1].collectionForm);
    // The event carries the addresses of the old and the new collection. The old one is compared
    // by address only, as it has been replaced by now.
    EXPECT_EQ(first, owner_.events[1].oldValue);
    EXPECT_EQ(values().value(), owner_.events[1].newValue);
}

// With an unknown attribute the existing collection sets the only rule: items must have its size
// of 4 bytes. A UInt8 has one byte and is refused, with a different message for appending and for
// inserting.
TEST_F(CollectionElementTest, AnItemOfTheWrongSizeIsRefusedBeforeTheOwnerHearsOfIt)
{
    std::unique_ptr<Types::Array> array(new Types::Array(4));
    array->append(u32(1));
    std::unique_ptr<Md::ArrayElement> unknown = unknownArray(std::move(array));
    owner_.clear();
    EXPECT_EQ(L"Appending an invalid element",
              messageOf<Exceptions::InvalidElement>(
                  [&] { unknown->append(std::unique_ptr<Types::SimpleDataType>(new Types::UInt8(1))); }));
    EXPECT_EQ(L"Trying to insert an invalid element",
              messageOf<Exceptions::InvalidElement>(
                  [&] { unknown->insertAt(0, std::unique_ptr<Types::SimpleDataType>(new Types::UInt8(1))); }));
    EXPECT_TRUE(owner_.events.empty());
    EXPECT_EQ(1u, unknown->size());
    unknown->append(u32(2)); // without a meta-element only the size counts
    EXPECT_EQ(2u, unknown->size());
}

// A new collection needs an item size, which comes from the meta-element. With neither that nor an
// existing collection, the item can not be stored.
TEST_F(CollectionElementTest, WithNeitherMetaElementNorCollectionThereIsNothingToAddTo)
{
    std::unique_ptr<Md::ArrayElement> unknown = unknownArray(nullptr);
    EXPECT_EQ(L"Value '<unknown>': Collection can not be created without a MetaElement.",
              messageOf<Exceptions::InvalidChange>([&] { unknown->append(u32(1)); }));
    // Tried on an element that has a meta-element, so the null item is the only thing to refuse.
    EXPECT_EQ(L"value != 0", messageOf<Exceptions::Assertion>([&] { values().append(nullptr); }));
    EXPECT_TRUE(unknown->empty());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(CollectionElementTest, IndexErrorsHaveTheirOwnMessages)
{
    EXPECT_EQ(L"Trying to access a element beyond the end of data",
              messageOf<Exceptions::IndexOutOfBounds>([&] { values().at(0); }));
    EXPECT_EQ(L"Index out of bounds", messageOf<Exceptions::IndexOutOfBounds>([&] { values().remove(0); }));
    values().append(u32(1));
    EXPECT_THROW(values().at(1), Exceptions::IndexOutOfBounds);
    // The element holds one item and may not go below one, yet the index error wins: removal
    // checks the index before the lower limit. Insertion does it the other way round and applies
    // the upper limit first.
    EXPECT_THROW(values().remove(1), Exceptions::IndexOutOfBounds);
}

TEST_F(CollectionElementTest, RemovalIsReportedWhileTheItemIsStillThere)
{
    labels().append(ul(1));
    labels().append(ul(2));
    owner_.clear();
    labels().remove(0);
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::UPDATED_COLLECTION, owner_.events[0].kind);
    EXPECT_EQ(nullptr, owner_.events[0].item);
    // Two items are counted although one is left after the call, because the owner is told before
    // the item goes. There is no new item to show, so the event's item is null.
    EXPECT_EQ(2u, owner_.events[0].collectionSize);
    labels().remove(0);
    // Removing the last item leaves a collection of zero items, which is still a value. It is
    // written as 8 bytes: count 0 and item size 0x10.
    EXPECT_FALSE(labels().empty());
    EXPECT_EQ(tagBytes(LABELS) + hex("00 08 00000000 00000010"), written(labels(), owner_.partitionDictionary()));
}

// A batch does not behave as a set: equal items are stored side by side, just as in an array.
TEST_F(CollectionElementTest, DuplicatesAreKept)
{
    labels().append(ul(1));
    labels().append(ul(1));
    EXPECT_EQ(2u, labels().size());
    values().append(u32(4));
    values().append(u32(4));
    EXPECT_EQ((std::vector<unsigned int>{4, 4}), numbers(values()));
}

TEST_F(CollectionElementTest, OnlyAnArrayInsertsAtAnIndex)
{
    typedef std::unique_ptr<Types::SimpleDataType> Item;
    // Checked while compiling, so an insertion added to the batch element would break the build
    // and not merely a test run.
    static_assert(HasInsertAt<Md::ArrayElement, Item>::value, "an array element inserts");
    static_assert(!HasInsertAt<Md::BatchElement, Item>::value, "a batch element has no insertion at an index");
}

// The refusal messages quote the "name" property. Without it, looking up the name throws NotFound
// before the intended exception can be built, but the change is still prevented.
TEST_F(CollectionElementTest, APropertyWithoutANameRefusesWithTheMissingName)
{
    MM::MetaCollection const nameless(label(MISPLACED), MM::MetaCollectionElement::CollectionSizeLimits(0, 1),
                                      Id::BATCH, Id::UINT32);
    SharedPtr<MM::AbstractMetaAttribute const> attribute(
        new MM::MetaAttribute(nameless, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr));
    Md::BatchElement batch(nullptr, attribute, *set_);
    EXPECT_EQ(L"Property not found: name",
              messageOf<Exceptions::NotFound>([&] { batch.append(ul(1)); }));
    EXPECT_THROW(batch.set(arrayOf({})), Exceptions::NotFound);
    EXPECT_TRUE(batch.empty());
    // An accepted change needs no message and so works without a name. It also fills the
    // collection to its limit of 1 for the next step.
    batch.append(u32(1));
    owner_.clear();
    EXPECT_THROW(batch.append(u32(2)), Exceptions::NotFound);
    EXPECT_EQ(1u, batch.size());
    EXPECT_TRUE(owner_.events.empty());
}

TEST_F(CollectionElementTest, LoadingKeepsWhatWasReadAndARepeatIsAnUpdate)
{
    // Four items are one more than the schema allows. Loading does not apply the count limits, so
    // they are kept and written back as they were read: 8 + 4 * 4 = 24 bytes, the 00 18 below.
    ValueOver first(hex("00000004 00000004 00000001 00000002 00000003 00000004"));
    values().load(first.value());
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3, 4}), numbers(values()));
    EXPECT_EQ(tagBytes(VALUES) + hex("00 18 00000004 00000004 00000001 00000002 00000003 00000004"),
              written(values(), owner_.partitionDictionary()));
    ValueOver second(hex("00000001 00000004 00000009"));
    values().load(second.value());
    ASSERT_EQ(2u, owner_.events.size());
    EXPECT_EQ(Event::ADDED, owner_.events[0].kind);
    EXPECT_EQ(Event::UPDATED, owner_.events[1].kind);
    EXPECT_TRUE(owner_.events[1].collectionForm);
    EXPECT_EQ((std::vector<unsigned int>{9}), numbers(values()));
}

TEST_F(CollectionElementTest, LoadNeedsAKnownAttribute)
{
    std::unique_ptr<Md::ArrayElement> unknown = unknownArray(nullptr);
    // Well-formed bytes of an empty array (count 0, item size 4), so the missing meta attribute is
    // the only reason to refuse.
    ValueOver bytes(hex("00000000 00000004"));
    EXPECT_EQ(L"Null Meta Attribute", messageOf<Exceptions::InvalidMetaAttribute>([&] { unknown->load(bytes.value()); }));
}

// Cloning counts as adding a value to the target set, and the event must name the clone and that
// set, not the original. Later changes to the copy are reported for the clone and leave the
// original at two items.
TEST_F(CollectionElementTest, AClonePlacesADeepCopyAndNamesItself)
{
    values().set(arrayOf({1, 2}));
    std::unique_ptr<Md::MetadataSet> other = makeSet(*owner_.dictionary(), holderKey(), &owner_, 2);
    owner_.clear();
    std::unique_ptr<Md::Element> clone = values().clone(*other);
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(clone.get(), owner_.events[0].element);
    EXPECT_EQ(other.get(), owner_.events[0].set);
    Md::ArrayElement& copy = dynamic_cast<Md::ArrayElement&>(*clone);
    EXPECT_NE(values().value(), copy.value());
    copy.append(u32(3));
    EXPECT_EQ(clone.get(), owner_.events.back().element);
    EXPECT_EQ(2u, values().size());
}

TEST_F(CollectionElementTest, DestroyingAHoldingElementReportsTheRemoval)
{
    std::unique_ptr<Types::Array> array(new Types::Array(4));
    // An array without items is still a value, so destroying its element is reported as a removal.
    std::unique_ptr<Md::ArrayElement> unknown = unknownArray(std::move(array));
    owner_.clear();
    unknown.reset();
    ASSERT_EQ(1u, owner_.events.size());
    EXPECT_EQ(Event::REMOVED, owner_.events[0].kind);
}

TEST_F(CollectionElementTest, ALongCollectionIsNeverWrittenWithATruncatedLength)
{
    // 4096 labels: 8 + 65,536 bytes, one more than 16 bits can count.
    std::unique_ptr<Types::Collection> many(new Types::Batch(16));
    for (int i = 0; i < 4096; ++i)
        many->append(ul(static_cast<unsigned char>(i)));
    labels().set(std::move(many));
    EXPECT_EQ(65544u, labels().totalLength());

    DataIO::Memory::MemoryDataSink sink;
    EXPECT_EQ(L"Type size exceeded", messageOf<Exceptions::InvalidElementLength>(
                                          [&] { labels().serialize(sink, owner_.partitionDictionary(), 2); }));
    // The length is checked before the first byte goes out, so a refused element leaves no partial
    // output in the sink.
    EXPECT_EQ(0u, sink.serializedSize());

    Bytes const bytes = written(labels(), owner_.partitionDictionary(), 4);
    ASSERT_EQ(2u + 4u + 65544u, bytes.size());
    // The first 14 bytes are the tag (2), the length (4) and the collection header (8). The length
    // 0x00010008 is 65,544 and the count 0x1000 is 4096.
    EXPECT_EQ(tagBytes(LABELS) + hex("00 01 00 08 00001000 00000010"), Bytes(bytes.begin(), bytes.begin() + 14));
}

// A set may have no owner. Changes then take effect without being announced, passing through 1,
// then 2 1, then 2, before the whole value is replaced.
TEST(CollectionElementWithoutOwner, EveryOperationWorksSilently)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    std::unique_ptr<Md::MetadataSet> set = makeSet(*dictionary, holderKey(), nullptr, 1);
    Md::ArrayElement& values = element<Md::ArrayElement>(*set, VALUES);
    values.append(u32(1));
    values.insertAt(0, u32(2));
    values.remove(1);
    values.set(arrayOf({7, 8}));
    EXPECT_EQ((std::vector<unsigned int>{7, 8}), numbers(values));
}

} // namespace
