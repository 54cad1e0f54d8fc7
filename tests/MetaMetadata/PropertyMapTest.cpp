/*
 * Exercises a map from wide-string names to wide-string values: lookup, replacement, iteration
 * order, equality and copying. Each test builds its own maps, so no state passes between tests.
 * Expected failures go through ByteFixtures::messageOf, which hands back the text of the expected
 * exception for comparison. The helper pairsOf flattens a map into a vector, so that count, order
 * and content can be compared in one step.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/MetaMetadata/PropertyMap.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Kavrel;
using MetaMetadata::PropertyMap;

namespace
{

std::vector<std::pair<std::wstring, std::wstring> > pairsOf(PropertyMap const& map)
{
    return std::vector<std::pair<std::wstring, std::wstring> >(map.propertiesBegin(), map.propertiesEnd());
}

} // namespace

TEST(PropertyMap, AnAbsentNameThrowsNotFound)
{
    PropertyMap map;
    EXPECT_EQ(L"Property not found: name",
              ByteFixtures::messageOf<Exceptions::NotFound>([&] { map.getProperty(L"name"); }));
    map.addProperty(L"name", L"Preface");
    // Lookup is case-sensitive: "name" is present by now, "Name" still is not.
    EXPECT_EQ(L"Property not found: Name",
              ByteFixtures::messageOf<Exceptions::NotFound>([&] { map.getProperty(L"Name"); }));
    // The failed lookup must not leave an entry behind for the missing name.
    EXPECT_EQ(1u, pairsOf(map).size());
}

TEST(PropertyMap, ASecondValueReplacesTheFirst)
{
    PropertyMap map;
    map.addProperty(L"name", L"first");
    map.addProperty(L"name", L"second");
    EXPECT_EQ(std::wstring(L"second"), map.getProperty(L"name"));
    EXPECT_EQ(1u, pairsOf(map).size());
    // An empty value is a value.
    map.addProperty(L"RequiresSemanticsValidation", L"");
    EXPECT_EQ(std::wstring(), map.getProperty(L"RequiresSemanticsValidation"));
}

TEST(PropertyMap, PairsRunInNameOrder)
{
    PropertyMap map;
    map.addProperty(L"b", L"3");
    map.addProperty(L"ab", L"2");
    map.addProperty(L"a", L"1");
    map.addProperty(L"B", L"0");
    // Order follows the character codes: B (0x42) comes before a (0x61), and "a" before the longer
    // "ab".
    std::vector<std::pair<std::wstring, std::wstring> > const expected{
        {L"B", L"0"}, {L"a", L"1"}, {L"ab", L"2"}, {L"b", L"3"}};
    EXPECT_EQ(expected, pairsOf(map));
}

TEST(PropertyMap, EqualityIgnoresTheOrderOfAdding)
{
    PropertyMap a;
    PropertyMap b;
    EXPECT_TRUE(a == b);
    a.addProperty(L"x", L"1");
    a.addProperty(L"y", L"2");
    b.addProperty(L"y", L"2");
    b.addProperty(L"x", L"1");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == a);

    PropertyMap differentValue(b);
    // Only a trailing space differs, which is enough because values are compared exactly.
    differentValue.addProperty(L"y", L"2 ");
    EXPECT_FALSE(a == differentValue);
    PropertyMap morePairs(b);
    morePairs.addProperty(L"z", L"3");
    EXPECT_FALSE(a == morePairs);
    // Asked from both sides, because a comparison that walked only the shorter map would find all
    // its pairs in the longer one.
    EXPECT_FALSE(morePairs == a);
    PropertyMap differentName;
    differentName.addProperty(L"x", L"1");
    differentName.addProperty(L"Y", L"2");
    EXPECT_FALSE(a == differentName);
}

TEST(PropertyMap, CopiesAreIndependent)
{
    PropertyMap source;
    source.addProperty(L"name", L"Track");
    PropertyMap copy(source);
    copy.addProperty(L"name", L"Sequence");
    EXPECT_EQ(std::wstring(L"Track"), source.getProperty(L"name"));

    PropertyMap assigned;
    assigned.addProperty(L"other", L"x");
    // Assignment replaces the contents and does not merge them: "other" must be gone, leaving one
    // pair.
    assigned = source;
    EXPECT_TRUE(assigned == source);
    EXPECT_EQ(1u, pairsOf(assigned).size());

    PropertyMap& self = assigned;
    // An assignment that cleared its target before copying would lose the pair here.
    assigned = self;
    EXPECT_EQ(std::wstring(L"Track"), assigned.getProperty(L"name"));
}

TEST(PropertyMap, NullTextIsRefused)
{
    PropertyMap map;
    // The exception text is the condition that failed, so it tells which argument was null.
    EXPECT_EQ(L"name != 0", ByteFixtures::messageOf<Exceptions::Assertion>([&] { map.addProperty(nullptr, L"x"); }));
    EXPECT_EQ(L"value != 0", ByteFixtures::messageOf<Exceptions::Assertion>([&] { map.addProperty(L"x", nullptr); }));
    EXPECT_EQ(L"name != 0", ByteFixtures::messageOf<Exceptions::Assertion>([&] { map.getProperty(nullptr); }));
    EXPECT_TRUE(pairsOf(map).empty());
}
