#include <Kavrel/Exceptions/AlreadySet.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>

#include "ByteFixtures.h"
#include "MetaMetadataFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::MetaMetadata;
using namespace MetaMetadataFixtures;
namespace Id = Kavrel::Types::Identifiers;
typedef Templates::SharedPtr<MetaAttribute> Attribute;

namespace
{

Attribute attributeOn(MetaElement const& element,
                      AttributeRequiredStatus::Status status = AttributeRequiredStatus::STATUS_REQUIRED)
{
    return Attribute(new MetaAttribute(element, status, nullptr, nullptr));
}

class MetaMetadataSetTest : public ::testing::Test
{
protected:
    MetaSimpleElement instanceUID{label(0x15, 0x02), Id::UUID};
    MetaSimpleElement generation{label(0x05, 0x20), Id::UUID};
    MetaReferenceCollection tracks{label(0x06, 0x05), MetaCollectionElement::CollectionSizeLimits(),
                                   std::vector<KLV::Key>{setKey(0x3b)}, Id::ARRAY, Id::STRONG_REFERENCE};
};

} // namespace

TEST_F(MetaMetadataSetTest, AnEmptySetClass)
{
    MetaMetadataSet setClass(setKey(0x2f));
    EXPECT_TRUE(setClass.key() == setKey(0x2f));
    EXPECT_EQ(0u, setClass.metaAttributeCount());
    EXPECT_TRUE(setClass.metaAttributesBegin() == setClass.metaAttributesEnd());
    Attribute none = setClass.findMetaAttribute(label(0x15, 0x02));
    EXPECT_EQ(nullptr, none.get());
}

TEST_F(MetaMetadataSetTest, AttributesAreFiledUnderTheirElementsLabels)
{
    MetaMetadataSet setClass(setKey(0x36));
    Attribute const first = attributeOn(tracks);
    Attribute const second = attributeOn(instanceUID);
    Attribute const third = attributeOn(generation, AttributeRequiredStatus::STATUS_OPTIONAL);
    setClass.addMetaAttribute(first);
    setClass.addMetaAttribute(second);
    setClass.addMetaAttribute(third);
    EXPECT_EQ(3u, setClass.metaAttributeCount());
    EXPECT_EQ(second.get(), setClass.findMetaAttribute(label(0x15, 0x02)).get());
    EXPECT_EQ(2, second.useCount()); // one more holder: the set class

    std::vector<MetaAttribute*> inOrder;
    for (MetaMetadataSet::MetaAttributeIterator i = setClass.metaAttributesBegin(); i != setClass.metaAttributesEnd();
         ++i)
    {
        EXPECT_TRUE(i->first == i->second->metaElement().universalLabel());
        inOrder.push_back(i->second.get());
    }
    // Label byte order: 05.20 < 06.05 < 15.02.
    EXPECT_EQ((std::vector<MetaAttribute*>{third.get(), first.get(), second.get()}), inOrder);
}

TEST_F(MetaMetadataSetTest, ALabelIsFiledOnce)
{
    MetaMetadataSet setClass(setKey(0x2f));
    setClass.addMetaAttribute(attributeOn(instanceUID));
    MetaSimpleElement sameLabel(label(0x15, 0x02), Id::UL);
    EXPECT_EQ(L"A MetaAttribute with UL 06.0e.2b.34.01.01.01.02.06.01.01.04.01.00.15.02 already exists in this "
              L"MetaMetadataSet\n",
              ByteFixtures::messageOf<Exceptions::AlreadySet>(
                  [&] { setClass.addMetaAttribute(attributeOn(sameLabel)); }));
    EXPECT_EQ(1u, setClass.metaAttributeCount());
    EXPECT_EQ(&instanceUID, &setClass.findMetaAttribute(label(0x15, 0x02))->metaElement());

    EXPECT_EQ(L"px_ != 0", ByteFixtures::messageOf<Exceptions::Assertion>([&] { setClass.addMetaAttribute(Attribute()); }));
    EXPECT_EQ(1u, setClass.metaAttributeCount());
}

TEST_F(MetaMetadataSetTest, CopiesShareAttributesButNotTheirMap)
{
    MetaMetadataSet source(setKey(0x2f));
    source.addProperty(L"name", L"Preface");
    source.addMetaAttribute(attributeOn(instanceUID));
    MetaMetadataSet copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(source.findMetaAttribute(label(0x15, 0x02)).get(), copy.findMetaAttribute(label(0x15, 0x02)).get());

    source.addMetaAttribute(attributeOn(generation));
    EXPECT_FALSE(copy == source);
    EXPECT_EQ(1u, copy.metaAttributeCount());

    MetaMetadataSet assigned(setKey(0x18));
    assigned = source;
    EXPECT_TRUE(assigned == source);
    EXPECT_TRUE(assigned.key() == setKey(0x2f));
    EXPECT_EQ(std::wstring(L"Preface"), assigned.getProperty(L"name"));
    MetaMetadataSet& self = assigned;
    assigned = self;
    EXPECT_EQ(2u, assigned.metaAttributeCount());

    // Copies that outlive their source find their attributes by label, a
    // label added to the source alone stays the source's, and an absent
    // label is found in none.
    Attribute const uidAttribute = attributeOn(instanceUID);
    Attribute const generationAttribute = attributeOn(generation);
    std::unique_ptr<MetaMetadataSet> original(new MetaMetadataSet(setKey(0x2f)));
    original->addMetaAttribute(uidAttribute);
    original->addMetaAttribute(generationAttribute);
    MetaMetadataSet outliving(*original);
    MetaMetadataSet outlivingAssigned(setKey(0x18));
    outlivingAssigned = *original;
    original->addMetaAttribute(attributeOn(tracks));
    original.reset();
    for (MetaMetadataSet const* each : {&outliving, &outlivingAssigned})
    {
        EXPECT_EQ(uidAttribute.get(), each->findMetaAttribute(label(0x15, 0x02)).get());
        EXPECT_EQ(generationAttribute.get(), each->findMetaAttribute(label(0x05, 0x20)).get());
        EXPECT_EQ(nullptr, each->findMetaAttribute(label(0x06, 0x05)).get());
    }
}

TEST_F(MetaMetadataSetTest, EqualityNeedsTheSameElementObjects)
{
    MetaSimpleElement twin(label(0x15, 0x02), Id::UUID);
    ASSERT_TRUE(twin == instanceUID);
    MetaMetadataSet a(setKey(0x2f));
    MetaMetadataSet b(setKey(0x2f));
    a.addMetaAttribute(attributeOn(instanceUID));
    b.addMetaAttribute(attributeOn(twin));
    EXPECT_FALSE(a == b);

    // Distinct but equal attribute objects on the same element are equal.
    MetaMetadataSet c(setKey(0x2f));
    c.addMetaAttribute(attributeOn(instanceUID));
    EXPECT_TRUE(a == c);
    c.addProperty(L"name", L"Preface");
    EXPECT_FALSE(a == c);
    MetaMetadataSet otherKey(setKey(0x2f, 0x02));
    otherKey.addMetaAttribute(attributeOn(instanceUID));
    EXPECT_FALSE(a == otherKey);
    MetaMetadataSet otherStatus(setKey(0x2f));
    otherStatus.addMetaAttribute(attributeOn(instanceUID, AttributeRequiredStatus::STATUS_OPTIONAL));
    EXPECT_FALSE(a == otherStatus);
}

TEST_F(MetaMetadataSetTest, TheComparisonFunctions)
{
    MetaMetadataSet::MetaAttributeMap a;
    MetaMetadataSet::MetaAttributeMap b;
    EXPECT_TRUE(a == b);
    a.insert(std::make_pair(instanceUID.universalLabel(), attributeOn(instanceUID)));
    EXPECT_FALSE(a == b);
    b.insert(std::make_pair(instanceUID.universalLabel(), attributeOn(instanceUID)));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(compare(*a.begin(), *b.begin()));

    EXPECT_TRUE(compare(Attribute(), Attribute()));
    EXPECT_FALSE(compare(Attribute(), a.begin()->second));
    EXPECT_FALSE(compare(a.begin()->second, Attribute()));
    EXPECT_TRUE(compare(a.begin()->second, b.begin()->second));
    EXPECT_FALSE(compare(a.begin()->second, attributeOn(generation)));

    MetaMetadataSet::MetaAttributeMap::value_type const empty(instanceUID.universalLabel(), Attribute());
    EXPECT_EQ(L"px_ != 0", ByteFixtures::messageOf<Exceptions::Assertion>([&] { compare(empty, *a.begin()); }));
    EXPECT_EQ(L"px_ != 0", ByteFixtures::messageOf<Exceptions::Assertion>([&] { compare(*a.begin(), empty); }));
}
