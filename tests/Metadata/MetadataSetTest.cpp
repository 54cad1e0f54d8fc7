/*
 * Checks how a metadata set gets its elements from its class, finds them by label and tells its
 * owner about values lost on destruction. A set without a class stays without elements, while one
 * with a class starts with an empty element for each attribute. The small schema covers the single
 * rules, and the standard dictionary repeats the construction for each of its classes. The closing
 * tests cover the target label lookup and the exact bytes of three core labels.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidMetadataSet.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/TargetElementULSet.h>
#include <Kavrel/Types/UInt32.h>

#include "ElementFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace ElementFixtures;
using ByteFixtures::messageOf;

namespace
{

TEST(MetadataSet, ASetWithoutAClassHasNoElements)
{
    RecordingOwner owner;
    Md::MetadataSet set(holderKey(), nullptr, &owner);
    EXPECT_EQ(0u, set.size());
    EXPECT_EQ(0u, set.invalidSize());
    EXPECT_EQ(nullptr, set.instanceUID());
    EXPECT_EQ(nullptr, set.metaMetadataSet());
    EXPECT_EQ(&owner, set.owner());
    EXPECT_EQ(holderKey(), set.key());
    EXPECT_EQ(4, set.berLength());
    set.berLength(1);
    EXPECT_EQ(1, set.berLength());
}

TEST(MetadataSet, AKeyThatIsNotTheClassKeyIsRefused)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    // The key ends in 02.00 while the class was registered under 01.00, and the constructor
    // compares the two before a set can exist.
    EXPECT_EQ(L"MetadataSet Key and MetaMetadataSet do not agree",
              messageOf<Exceptions::InvalidMetadataSet>(
                  [&] { Md::MetadataSet(targetKey(), dictionary->find(holderKey()), nullptr); }));
}

TEST(MetadataSet, EveryAttributeGetsOneEmptyElementInLabelOrderWithoutEvents)
{
    RecordingOwner owner;
    SharedPtr<MM::Dictionary> dictionary = owner.dictionary();
    Md::MetadataSet set(holderKey(), dictionary->find(holderKey()), &owner);
    // The schema has 11 properties, and MISPLACED belongs to no class, which leaves 10 elements.
    EXPECT_EQ(unsigned(PROPERTY_COUNT) - 1, set.size());
    EXPECT_EQ(dictionary->find(holderKey()), set.metaMetadataSet());
    Types::UniversalLabel const* previous = nullptr;
    for (Md::MetadataSet::ConstElementIterator it = set.begin(); it != set.end(); ++it)
    {
        EXPECT_TRUE(it->second->empty());
        EXPECT_EQ(&set, &it->second->metadataSet());
        EXPECT_EQ(dictionary->find(holderKey())->findMetaAttribute(it->first).get(),
                  it->second->metaAttribute().get());
        if (previous != nullptr)
        {
            // The strict comparison rules out duplicate labels as well as a wrong order. The first
            // element has no predecessor to compare with.
            EXPECT_TRUE(*previous < it->first);
        }
        previous = &it->first;
    }
    EXPECT_TRUE(owner.events.empty());
}

TEST(MetadataSet, DestroyingASetReportsTheValuesItsElementsHeld)
{
    RecordingOwner owner;
    std::unique_ptr<Md::MetadataSet> set = makeSet(*owner.dictionary(), holderKey(), &owner, 1);
    element<Md::SimpleElement>(*set, COUNT).set(std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(1)), false);
    // Dropping what was recorded so far leaves only the events of the destruction to be counted.
    owner.clear();
    // The address is kept just for comparison. Once the set is gone, the element and value
    // pointers in the events dangle too, so the loop reads only the kind and the set address.
    Md::MetadataSet* gone = set.get();
    set.reset();
    // InstanceUID and COUNT hold values, and each reports its removal. The other eight elements
    // are empty and stay silent.
    ASSERT_EQ(2u, owner.events.size());
    for (Event const& event : owner.events)
    {
        EXPECT_EQ(Event::REMOVED, event.kind);
        EXPECT_EQ(gone, event.set);
    }
}

TEST(MetadataSet, FindingALabelOutsideTheClassNamesIt)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    Md::MetadataSet const set(targetKey(), dictionary->find(targetKey()), nullptr);
    EXPECT_NE(nullptr, set.find(label(INSTANCE_UID)));
    // The message ends with the missing label in dotted form, for COUNT
    // 06.0e.2b.34.01.01.01.0e.0e.7a.01.00.00.00.01.00.
    EXPECT_EQ(L"No element with this Universal Label was found: " +
                  label(COUNT).toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL),
              messageOf<Exceptions::NotFound>([&] { set.find(label(COUNT)); }));
}

TEST(MetadataSet, TheInstanceUIDIsTheValueOfItsElement)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    Md::MetadataSet set(targetKey(), dictionary->find(targetKey()), nullptr);
    // The element exists from the start but has no value yet, and an empty element gives null.
    EXPECT_EQ(nullptr, set.instanceUID());
    element<Md::SimpleElement>(set, INSTANCE_UID)
        .set(std::unique_ptr<Types::SimpleDataType>(new Types::UUID(uuid(9))), false);
    ASSERT_NE(nullptr, set.instanceUID());
    EXPECT_EQ(uuid(9), *set.instanceUID());
}

TEST(MetadataSet, AClassWithoutAnInstanceUIDGivesNone)
{
    // This class exists but has no attributes, unlike the null class in the first test. It is
    // declared before the set that points to it, so it outlives that set.
    MM::MetaMetadataSet const bare(holderKey());
    Md::MetadataSet set(holderKey(), &bare, nullptr);
    EXPECT_EQ(0u, set.size());
    EXPECT_EQ(nullptr, set.instanceUID());
}

TEST(MetadataSet, EveryStandardClassGetsOneElementPerMember)
{
    SharedPtr<MM::Dictionary> const dictionary = Kavrel::MetaMetadata::standardDictionary();
    for (auto it = dictionary->metaMetadataSetBegin(); it != dictionary->metaMetadataSetEnd(); ++it)
    {
        MM::MetaMetadataSet const& setClass = it->second;
        std::wstring const wide = setClass.getProperty(L"name");
        std::string const name(wide.begin(), wide.end());
        Md::MetadataSet set(it->first, &setClass, nullptr);
        EXPECT_EQ(setClass.metaAttributeCount(), set.size()) << name;
        // A label without an element would make find throw NotFound. Together with the equal
        // counts above, this shows that the set has exactly the members of its class.
        for (auto a = setClass.metaAttributesBegin(); a != setClass.metaAttributesEnd(); ++a)
            EXPECT_TRUE(set.find(a->first)->empty()) << name;
        EXPECT_EQ(nullptr, set.instanceUID()) << name;
    }
}

} // namespace

namespace
{

TEST(TargetElementULSet, HoldsTheFiveIdentifyingLabels)
{
    Md::TargetElementULSet const& targets = Md::TargetElementULSet::instance();
    // Equal addresses show that repeated calls return the same object, not equal copies.
    EXPECT_EQ(&targets, &Md::TargetElementULSet::instance());
    for (Types::UniversalLabel const* l :
         {&Md::MetadataULs::instanceUID(), &Md::MetadataULs::thisGenerationUID(), &Md::MetadataULs::linkedPackageUID(),
          &Md::MetadataULs::trackID(), &Md::MetadataULs::packageUID()})
        EXPECT_TRUE(targets.isTarget(*l));
    EXPECT_FALSE(targets.isTarget(Md::MetadataULs::packages()));
    EXPECT_FALSE(targets.isTarget(Md::MetadataULs::null()));
}

TEST(MetadataULs, AreTheCoreLabels)
{
    // The text form covers all sixteen bytes, including the eighth, which is 01 here and 02 in the
    // two labels below.
    EXPECT_EQ(L"06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00",
              Md::MetadataULs::instanceUID().toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
    EXPECT_EQ(L"06.0e.2b.34.01.01.01.02.06.01.01.04.05.01.00.00",
              Md::MetadataULs::packages().toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
    EXPECT_EQ(L"06.0e.2b.34.01.01.01.02.01.07.01.01.00.00.00.00",
              Md::MetadataULs::trackID().toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

} // namespace
