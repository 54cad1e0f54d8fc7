/*
 * Exercises a dictionary's maps from local tags to labels, from labels to elements and from keys
 * to set classes, together with the lookups by property and the sharing between copies. Attributes
 * refer to elements that are already filed in a dictionary, so elements go in first and the set
 * classes that use them afterwards. Elements are handed over through a unique_ptr, whereas set
 * classes are stored as copies that share their attributes. The ownership tests count live
 * CountedValue objects, and that count has to return to zero once the last dictionary sharing them
 * is gone.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "ByteFixtures.h"
#include "MetaMetadataFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::MetaMetadata;
using namespace MetaMetadataFixtures;
using Limits = MetaCollectionElement::CollectionSizeLimits;
namespace Id = Kavrel::Types::Identifiers;
typedef Templates::SharedPtr<MetaAttribute> Attribute;

namespace
{

// Builds an element ready to be handed to Dictionary::add. A null name leaves the property out
// altogether, and a lookup by name then skips the element.
std::unique_ptr<MetaElement> simple(Types::UniversalLabel const& l, wchar_t const* name = nullptr,
                                    Id::Identifier type = Id::UUID)
{
    std::unique_ptr<MetaElement> element(new MetaSimpleElement(l, type));
    if (name != nullptr)
        element->addProperty(L"name", name);
    return element;
}

// An element must already be filed under l, because the result of the lookup is dereferenced right
// away. The attribute refers to that element and not to a copy, so the dictionary, or a copy
// sharing the element, has to live as long as the attribute is used. Null semantics leaves the
// property out.
Attribute attributeOn(Dictionary const& dictionary, Types::UniversalLabel const& l,
                      wchar_t const* semantics = L"")
{
    Attribute attribute(new MetaAttribute(*dictionary.findMetaElement(l), AttributeRequiredStatus::STATUS_REQUIRED,
                                          nullptr, nullptr));
    if (semantics != nullptr)
        attribute->addProperty(L"RequiresSemanticsValidation", semantics);
    return attribute;
}

// Collects the keys in the order of iteration, so comparing the result with a list checks content
// and order at once. A map entry has a const key, which a vector cannot hold as its element type,
// hence remove_const.
template <class Iterator>
std::vector<typename std::remove_const<typename Iterator::value_type::first_type>::type> keysOf(Iterator begin,
                                                                                               Iterator end)
{
    std::vector<typename std::remove_const<typename Iterator::value_type::first_type>::type> keys;
    for (; begin != end; ++begin)
        keys.push_back(begin->first);
    return keys;
}

} // namespace

TEST(Dictionary, AnEmptyDictionaryFindsNothing)
{
    Dictionary const dictionary;
    EXPECT_EQ(nullptr, dictionary.find(tag(0x3c, 0x0a)));
    EXPECT_EQ(nullptr, dictionary.find(label(1)));
    EXPECT_EQ(nullptr, dictionary.findMetaElement(label(1)));
    EXPECT_EQ(nullptr, dictionary.find(setKey(0x2f)));
    EXPECT_TRUE(dictionary.localTag2ULBegin() == dictionary.localTag2ULEnd());
    EXPECT_TRUE(dictionary.metaElementBegin() == dictionary.metaElementEnd());
    EXPECT_TRUE(dictionary.metaMetadataSetBegin() == dictionary.metaMetadataSetEnd());
    // A lookup by key answers null when nothing is filed, a lookup by property an empty list.
    EXPECT_TRUE(dictionary.findMetaElementProperty(L"name", L"InstanceUID").empty());
    EXPECT_TRUE(dictionary.findMetaMetadataSetProperty(L"name", L"Preface").empty());
    EXPECT_TRUE(dictionary.findMetaMetadataSetWithMetaAtributeProperty(L"name", L"InstanceUID").empty());
}

TEST(Dictionary, StaticTagsMapBothWaysAndReplaceSilently)
{
    Dictionary dictionary;
    Types::UniversalLabel const a = label(0x15, 0x02);
    Types::UniversalLabel const b = label(0x15, 0x03);
    dictionary.add(tag(0x3c, 0x0a), a);
    ASSERT_NE(nullptr, dictionary.find(tag(0x3c, 0x0a)));
    EXPECT_TRUE(*dictionary.find(tag(0x3c, 0x0a)) == a);
    EXPECT_TRUE(*dictionary.find(a) == tag(0x3c, 0x0a));

    // The tag now leads to b, but the way back from a is left in place. Two labels therefore lead
    // to 3c.0a, while the tag itself leads to one.
    dictionary.add(tag(0x3c, 0x0a), b);
    EXPECT_TRUE(*dictionary.find(tag(0x3c, 0x0a)) == b);
    ASSERT_NE(nullptr, dictionary.find(a));
    EXPECT_TRUE(*dictionary.find(a) == tag(0x3c, 0x0a));
    EXPECT_TRUE(*dictionary.find(b) == tag(0x3c, 0x0a));

    // Filing a under a second tag replaces its way back, so a leads to 01.02 from now on. The tag
    // map holds 01.02 for a, and 3c.0a and 80.00 for b. The keys come out sorted, not in the order
    // of adding, and 80.00 is last because the bytes compare as unsigned.
    dictionary.add(tag(0x01, 0x02), a);
    dictionary.add(tag(0x80, 0x00), b);
    EXPECT_EQ((std::vector<Types::LocalTag>{tag(0x01, 0x02), tag(0x3c, 0x0a), tag(0x80, 0x00)}),
              keysOf(dictionary.localTag2ULBegin(), dictionary.localTag2ULEnd()));
    EXPECT_TRUE(*dictionary.find(a) == tag(0x01, 0x02));
    EXPECT_EQ(nullptr, dictionary.find(tag(0x3c, 0x0b)));

    // A copy finds the tags by itself, also once the one it was made from is
    // gone, and what it is told later stays its own.
    std::unique_ptr<Dictionary> original(new Dictionary(dictionary));
    Dictionary copy(*original);
    original.reset();
    ASSERT_NE(nullptr, copy.find(tag(0x80, 0x00)));
    EXPECT_TRUE(*copy.find(tag(0x80, 0x00)) == b);
    copy.add(tag(0x80, 0x00), a);
    EXPECT_TRUE(*copy.find(tag(0x80, 0x00)) == a);
    EXPECT_TRUE(*dictionary.find(tag(0x80, 0x00)) == b);
}

TEST(Dictionary, AReplacedElementStaysValidForItsAttributes)
{
    Dictionary dictionary;
    dictionary.add(label(1), simple(label(1), L"first"));
    MetaElement const* first = dictionary.findMetaElement(label(1));
    // Refers to the first element by address. The next add under the same label must keep that
    // element alive, or the attribute would be left with a dangling reference.
    Attribute onFirst = attributeOn(dictionary, label(1));
    dictionary.add(label(1), simple(label(1), L"second"));
    MetaElement const* second = dictionary.findMetaElement(label(1));
    // The first element still exists, so its address cannot have been reused, and different
    // pointers do mean different objects.
    ASSERT_NE(first, second);
    EXPECT_EQ(std::wstring(L"second"), second->getProperty(L"name"));
    EXPECT_EQ(first, &onFirst->metaElement());
    EXPECT_EQ(std::wstring(L"first"), onFirst->metaElement().getProperty(L"name"));

    // Filed under the label given, whatever the element's own.
    dictionary.add(label(9), simple(label(2)));
    ASSERT_NE(nullptr, dictionary.findMetaElement(label(9)));
    EXPECT_TRUE(dictionary.findMetaElement(label(9))->universalLabel() == label(2));
    EXPECT_EQ(nullptr, dictionary.findMetaElement(label(2)));
    EXPECT_EQ((std::vector<Types::UniversalLabel>{label(1), label(9)}),
              keysOf(dictionary.metaElementBegin(), dictionary.metaElementEnd()));

    // The expected message is the text of the asserted condition, so rewording that condition in
    // Dictionary::add breaks this check even if null is still refused.
    EXPECT_EQ(L"element.get () != 0", ByteFixtures::messageOf<Exceptions::Assertion>(
                                          [&] { dictionary.add(label(3), std::unique_ptr<MetaElement>()); }));
}

TEST(Dictionary, SetClassesAreStoredAsCopies)
{
    Dictionary dictionary;
    dictionary.add(label(1), simple(label(1)));
    dictionary.add(label(2), simple(label(2)));
    MetaMetadataSet preface(setKey(0x2f));
    preface.addMetaAttribute(attributeOn(dictionary, label(1)));
    dictionary.add(setKey(0x2f), preface);
    // Changes the local set class after it was stored. The stored one must still count one
    // attribute.
    preface.addMetaAttribute(attributeOn(dictionary, label(2)));

    MetaMetadataSet const* stored = dictionary.find(setKey(0x2f));
    ASSERT_NE(nullptr, stored);
    EXPECT_NE(&preface, stored);
    EXPECT_EQ(1u, stored->metaAttributeCount());
    // The copy is one level deep: both set classes point to the same attribute object, so a change
    // to that object would show in both.
    EXPECT_EQ(preface.findMetaAttribute(label(1)).get(), stored->findMetaAttribute(label(1)).get());

    // Every byte counts, the version byte included.
    EXPECT_EQ(nullptr, dictionary.find(setKey(0x2f, 0x02)));

    // A replacement, under a key that is not the class's own.
    dictionary.add(setKey(0x2f), preface);
    // The local class has held two attributes since the addition above, so a count of 2 shows that
    // the stored class was replaced and not kept as it was.
    EXPECT_EQ(2u, dictionary.find(setKey(0x2f))->metaAttributeCount());
    dictionary.add(setKey(0x18), preface);
    // The class keeps its own key 2f although it is filed under 18. Code that holds a stored class
    // must not assume that key() finds it again.
    EXPECT_TRUE(dictionary.find(setKey(0x18))->key() == setKey(0x2f));
    EXPECT_EQ((std::vector<KLV::Key>{setKey(0x18), setKey(0x2f)}),
              keysOf(dictionary.metaMetadataSetBegin(), dictionary.metaMetadataSetEnd()));
}

// What a lookup or a traversal gave back may be added again: the entry it
// points into is replaced, and must not be read after it is gone.
TEST(Dictionary, AddingBackWhatALookupGaveIsSafe)
{
    Dictionary dictionary;
    Types::UniversalLabel const a = label(0x15, 0x02);
    dictionary.add(tag(0x3c, 0x0a), a);
    // The label passed here lives in the entry of the tag map that is being replaced. The next
    // call takes its tag from the way back, and the one after it takes both arguments from a
    // single entry. Writing the entry before both arguments are taken over could change or destroy
    // them halfway.
    dictionary.add(tag(0x3c, 0x0a), *dictionary.find(tag(0x3c, 0x0a)));
    dictionary.add(*dictionary.find(a), a);
    dictionary.add(dictionary.localTag2ULBegin()->first, dictionary.localTag2ULBegin()->second);
    ASSERT_NE(nullptr, dictionary.find(tag(0x3c, 0x0a)));
    EXPECT_TRUE(*dictionary.find(tag(0x3c, 0x0a)) == a);
    ASSERT_NE(nullptr, dictionary.find(a));
    EXPECT_TRUE(*dictionary.find(a) == tag(0x3c, 0x0a));

    dictionary.add(label(1), simple(label(1), L"first"));
    // Here the key itself comes from the entry whose element is replaced.
    dictionary.add(dictionary.metaElementBegin()->first, simple(label(1), L"second"));
    ASSERT_NE(nullptr, dictionary.findMetaElement(label(1)));
    EXPECT_EQ(std::wstring(L"second"), dictionary.findMetaElement(label(1))->getProperty(L"name"));

    MetaMetadataSet preface(setKey(0x2f));
    preface.addProperty(L"name", L"Preface");
    // Built after the replacement, so the attribute refers to the element named "second".
    preface.addMetaAttribute(attributeOn(dictionary, label(1)));
    dictionary.add(setKey(0x2f), preface);
    dictionary.add(setKey(0x2f), *dictionary.find(setKey(0x2f)));
    dictionary.add(dictionary.metaMetadataSetBegin()->first, dictionary.metaMetadataSetBegin()->second);
    MetaMetadataSet const* stored = dictionary.find(setKey(0x2f));
    ASSERT_NE(nullptr, stored);
    EXPECT_TRUE(*stored == preface);
    EXPECT_EQ(std::wstring(L"Preface"), stored->getProperty(L"name"));
    // Three additions under the same key must leave a single entry.
    EXPECT_EQ(1u, keysOf(dictionary.metaMetadataSetBegin(), dictionary.metaMetadataSetEnd()).size());
}

TEST(Dictionary, LookupsByPropertyMatchExactlyInMapOrder)
{
    Dictionary dictionary;
    dictionary.add(label(3), simple(label(3), L"TrackID", Id::UINT32));
    dictionary.add(label(1), simple(label(1), L"InstanceUID"));
    dictionary.add(label(2), simple(label(2))); // no name: skipped
    dictionary.add(label(4), simple(label(4), L"InstanceUID "));
    dictionary.add(label(5), simple(label(5), L"InstanceUID"));
    // Elements 1 and 5 carry exactly this name. Element 4 has a blank at the end, which keeps it
    // out here and makes it the one match of the next search.
    EXPECT_EQ((std::vector<MetaElement const*>{dictionary.findMetaElement(label(1)), dictionary.findMetaElement(label(5))}),
              dictionary.findMetaElementProperty(L"name", L"InstanceUID"));
    EXPECT_EQ((std::vector<MetaElement const*>{dictionary.findMetaElement(label(4))}),
              dictionary.findMetaElementProperty(L"name", L"InstanceUID "));
    // Letter case counts in the value as well as in the name of the property.
    EXPECT_TRUE(dictionary.findMetaElementProperty(L"name", L"instanceuid").empty());
    EXPECT_TRUE(dictionary.findMetaElementProperty(L"Name", L"InstanceUID").empty());

    MetaMetadataSet track(setKey(0x3b));
    track.addProperty(L"name", L"Track");
    MetaMetadataSet sequence(setKey(0x0f));
    sequence.addProperty(L"name", L"Track");
    MetaMetadataSet unnamed(setKey(0x01));
    // 3b is added before 0f, yet the result below lists 0f first: the order of the keys decides,
    // not that of adding.
    dictionary.add(track.key(), track);
    dictionary.add(sequence.key(), sequence);
    dictionary.add(unnamed.key(), unnamed);
    EXPECT_EQ((std::vector<MetaMetadataSet const*>{dictionary.find(setKey(0x0f)), dictionary.find(setKey(0x3b))}),
              dictionary.findMetaMetadataSetProperty(L"name", L"Track"));
    EXPECT_TRUE(dictionary.findMetaMetadataSetProperty(L"name", L"Track ").empty());
}

TEST(Dictionary, SetClassesByAttributePropertyAreListedOnce)
{
    Dictionary dictionary;
    // The elements share the name that the last check searches for. A lookup that looked through
    // the attributes into their elements would find all three set classes there instead of none.
    for (unsigned char i = 1; i <= 3; ++i)
        dictionary.add(label(i), simple(label(i), L"ElementName"));
    MetaMetadataSet twice(setKey(0x30));
    twice.addMetaAttribute(attributeOn(dictionary, label(1), L"yes"));
    twice.addMetaAttribute(attributeOn(dictionary, label(2), L"")); // no match between two matches
    twice.addMetaAttribute(attributeOn(dictionary, label(3), L"yes"));
    MetaMetadataSet once(setKey(0x10));
    once.addMetaAttribute(attributeOn(dictionary, label(2), L"yes"));
    MetaMetadataSet without(setKey(0x20));
    without.addMetaAttribute(attributeOn(dictionary, label(1), nullptr)); // property missing: skipped
    dictionary.add(twice.key(), twice);
    dictionary.add(once.key(), once);
    dictionary.add(without.key(), without);

    // Class 30 matches through its attributes 1 and 3 but must appear once. Class 10 was added
    // after it and still comes first, since the result follows the order of the keys.
    EXPECT_EQ((std::vector<MetaMetadataSet const*>{dictionary.find(setKey(0x10)), dictionary.find(setKey(0x30))}),
              dictionary.findMetaMetadataSetWithMetaAtributeProperty(L"RequiresSemanticsValidation", L"yes"));
    EXPECT_EQ((std::vector<MetaMetadataSet const*>{dictionary.find(setKey(0x30))}),
              dictionary.findMetaMetadataSetWithMetaAtributeProperty(L"RequiresSemanticsValidation", L""));
    // The attribute's own properties, not its element's.
    EXPECT_TRUE(dictionary.findMetaMetadataSetWithMetaAtributeProperty(L"name", L"ElementName").empty());
}

namespace
{

/// A dictionary in which every kind of element, a set class and a
/// distinguished value live, all of them counted.
Dictionary* populated()
{
    // The unique_ptr frees the half-filled dictionary if one of the steps below throws. On success
    // release() passes ownership to the caller, who has to delete the result.
    std::unique_ptr<Dictionary> dictionary(new Dictionary);
    // Values 1 and 2 belong to this element, which is replaced further down, value 3 to the
    // collection, 4 to the replacement and 5 to the attribute. Since replaced elements are kept,
    // five values are alive when the function returns, the number the tests expect.
    dictionary->add(label(1), std::unique_ptr<MetaElement>(new MetaSimpleElement(
                                  label(1), {new CountedValue(1), new CountedValue(2)}, Id::UINT8)));
    dictionary->add(label(2), std::unique_ptr<MetaElement>(new MetaCollection(label(2), Limits(), {new CountedValue(3)},
                                                                              Id::BATCH, Id::UINT8)));
    dictionary->add(label(3), std::unique_ptr<MetaElement>(
                                  new MetaReferenceElement(label(3), {setKey(0x3b)}, Id::STRONG_REFERENCE)));
    dictionary->add(label(4), std::unique_ptr<MetaElement>(new MetaReferenceCollection(
                                  label(4), Limits(), {setKey(0x3b)}, Id::ARRAY, Id::STRONG_REFERENCE)));
    // Replaced: its values live as long as the dictionary.
    dictionary->add(label(1), std::unique_ptr<MetaElement>(
                                  new MetaSimpleElement(label(1), {new CountedValue(4)}, Id::UINT8)));
    // This has to come after the second element was filed under label 1. An attribute made earlier
    // would refer to the replaced element, and the comparison of addresses in checkPopulated()
    // would fail.
    MetaMetadataSet setClass(setKey(0x3b));
    Types::LocalTag const tag4801 = tag(0x48, 0x01);
    setClass.addMetaAttribute(Attribute(new MetaAttribute(*dictionary->findMetaElement(label(1)),
                                                          AttributeRequiredStatus::STATUS_REQUIRED,
                                                          std::unique_ptr<Types::BaseType const>(new CountedValue(5)),
                                                          &tag4801)));
    for (unsigned char i = 2; i <= 4; ++i)
        setClass.addMetaAttribute(Attribute(new MetaAttribute(*dictionary->findMetaElement(label(i)),
                                                              AttributeRequiredStatus::STATUS_OPTIONAL, nullptr,
                                                              nullptr)));
    // The local class is destroyed on return, but the stored copy shares its attributes, so value
    // 5 lives on and is counted once.
    dictionary->add(setClass.key(), setClass);
    dictionary->add(tag4801, label(1));
    return dictionary.release();
}

/// Reads everything of a dictionary built by populated().
void checkPopulated(Dictionary const& dictionary)
{
    // A failing ASSERT returns from this function, which therefore has to return void. The calling
    // test goes on, and is still marked as failed.
    MetaMetadataSet const* setClass = dictionary.find(setKey(0x3b));
    ASSERT_NE(nullptr, setClass);
    ASSERT_EQ(4u, setClass->metaAttributeCount());
    for (MetaMetadataSet::MetaAttributeIterator i = setClass->metaAttributesBegin(); i != setClass->metaAttributesEnd();
         ++i)
    {
        // Compares addresses: the attribute must refer to the very element this dictionary lists.
        // That also holds in a copy because elements are shared. If copying cloned the elements,
        // the attributes would still point to the old ones.
        EXPECT_EQ(dictionary.findMetaElement(i->first), &i->second->metaElement());
        EXPECT_TRUE(i->second->metaElement().universalLabel() == i->first);
    }
    Types::BaseType const* value = setClass->findMetaAttribute(label(1))->getDistinguishedValue();
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(5u, dynamic_cast<Types::UInt8 const&>(*value).value());
    MetaSimpleElement const* simpleElement = dynamic_cast<MetaSimpleElement const*>(dictionary.findMetaElement(label(1)));
    ASSERT_NE(nullptr, simpleElement);
    // One value with the number 4 shows that the replacement is in force, as the element it
    // replaced had the two values 1 and 2.
    ASSERT_EQ(1u, simpleElement->enumeration().size());
    EXPECT_EQ(4u, static_cast<Types::UInt8*>(simpleElement->enumeration()[0])->value());
    EXPECT_TRUE(*dictionary.find(tag(0x48, 0x01)) == label(1));
}

} // namespace

TEST(Dictionary, CopiesNeverDestroyAnythingTwice)
{
    // The counter is common to the tests of the program, so a value left over from an earlier test
    // would falsify the numbers below.
    ASSERT_EQ(0, CountedValue::alive);
    {
        std::unique_ptr<Dictionary> source(populated());
        EXPECT_EQ(5, CountedValue::alive);
        Dictionary copy(*source);
        Dictionary assigned;
        // Label 7 is known to the target alone. Assignment has to replace the content and not
        // merge it, so the label must be gone afterwards.
        assigned.add(label(7), simple(label(7)));
        assigned = *source;
        EXPECT_EQ(nullptr, assigned.findMetaElement(label(7)));
        // Shared, not cloned.
        EXPECT_EQ(source->findMetaElement(label(2)), copy.findMetaElement(label(2)));
        EXPECT_EQ(5, CountedValue::alive);

        source.reset(); // the source goes first
        checkPopulated(copy);
        checkPopulated(assigned);

        // Assigning through a reference keeps compilers from warning about a plain
        // self-assignment. An operator that dropped its own content before taking over the other's
        // would come out empty here.
        Dictionary& self = assigned;
        assigned = self;
        checkPopulated(assigned);

        // A copy grows on its own.
        copy.add(label(8), simple(label(8)));
        EXPECT_EQ(nullptr, assigned.findMetaElement(label(8)));
        // Element 8 has no counted value, so the number stays at five.
        EXPECT_EQ(5, CountedValue::alive);
    }
    EXPECT_EQ(0, CountedValue::alive);

    // Shared through a pointer, the usual way, and copied from there.
    {
        Templates::SharedPtr<Dictionary> shared(populated());
        Templates::SharedPtr<Dictionary const> reader(shared);
        std::unique_ptr<Dictionary> copy(new Dictionary(*reader));
        // The reader still holds the dictionary after this. It is destroyed when the reader lets
        // go two lines below, and from then on the copy alone keeps the five values alive.
        shared = Templates::SharedPtr<Dictionary>();
        EXPECT_EQ(5, CountedValue::alive);
        reader = Templates::SharedPtr<Dictionary const>();
        checkPopulated(*copy);
    }
    EXPECT_EQ(0, CountedValue::alive);
}

TEST(Dictionary, PropertyLookupsRefuseNullText)
{
    Dictionary dictionary;
    // The dictionary is empty, so null must be refused before the search starts and not when the
    // first entry is compared. The message tells which of the two arguments was null.
    EXPECT_EQ(L"name != 0", ByteFixtures::messageOf<Exceptions::Assertion>(
                                [&] { dictionary.findMetaElementProperty(nullptr, L"x"); }));
    EXPECT_EQ(L"value != 0", ByteFixtures::messageOf<Exceptions::Assertion>(
                                 [&] { dictionary.findMetaMetadataSetProperty(L"name", nullptr); }));
    EXPECT_EQ(L"name != 0", ByteFixtures::messageOf<Exceptions::Assertion>(
                                [&] { dictionary.findMetaMetadataSetWithMetaAtributeProperty(nullptr, L"x"); }));
}
