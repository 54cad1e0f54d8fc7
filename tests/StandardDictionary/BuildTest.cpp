// The standard dictionary as a whole: one object however many threads ask
// first, classes that repeat their parents' properties, static tags both
// ways, register types without a class of their own kept as opaque bytes,
// and nothing found under a key or label that differs in its version byte.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/LocalTag.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

namespace K = Kavrel;
namespace MM = Kavrel::MetaMetadata;
namespace Id = Kavrel::Types::Identifiers;
typedef K::Metadata::Structural::StructuralMetadataKeys Keys;
typedef K::Metadata::Structural::StructuralMetadataULs ULs;

unsigned char const iabDescriptor[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                         0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x7b, 0x00};

TEST(StandardDictionaryBuild, IsOneObjectAlsoWhenManyThreadsAskFirst)
{
    std::vector<MM::Dictionary*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = MM::standardDictionary().get(); });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (MM::Dictionary* each : seen)
        EXPECT_EQ(each, seen[0]);
    EXPECT_EQ(MM::standardDictionary().get(), seen[0]);
}

TEST(StandardDictionaryBuild, InstanceUIDIsTag3c0aWrittenByHand)
{
    unsigned char const tagBytes[2] = {0x3c, 0x0a};
    unsigned char const labelBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                          0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00};
    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    K::Types::UniversalLabel const* found = dictionary->find(K::Types::LocalTag(tagBytes));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, K::Types::UniversalLabel(labelBytes));
    ASSERT_NE(dictionary->find(*found), nullptr);
    EXPECT_EQ(*dictionary->find(*found), K::Types::LocalTag(tagBytes));
    EXPECT_EQ(std::wstring(dictionary->findMetaElement(*found)->getProperty(L"name")), L"InstanceID");
}

// A class registered after SMPTE 377M, three generations below the file
// descriptor: it has what each generation adds, on the attribute of the
// generation that lists the property (shared by every class below it) and
// so on the one meta-element of the property.
TEST(StandardDictionaryBuild, AClassHasEveryPropertyOfItsParentsOnTheSameElements)
{
    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    MM::MetaMetadataSet const* iab = dictionary->find(K::KLV::Key(iabDescriptor));
    ASSERT_NE(iab, nullptr);
    EXPECT_EQ(std::wstring(iab->getProperty(L"name")), L"IABEssenceDescriptor");
    MM::MetaMetadataSet const* sound = dictionary->find(Keys::genericSoundEssenceDescriptor());
    ASSERT_NE(sound, nullptr);
    for (K::Types::UniversalLabel const& label :
         {ULs::instanceUID(), ULs::sampleRate(), ULs::essenceContainer(), ULs::audioSamplingRate(), ULs::channelCount(),
          ULs::quantizationBits()})
    {
        K::Templates::SharedPtr<MM::MetaAttribute> const own = iab->findMetaAttribute(label);
        K::Templates::SharedPtr<MM::MetaAttribute> const parents = sound->findMetaAttribute(label);
        ASSERT_NE(own.get(), nullptr);
        ASSERT_NE(parents.get(), nullptr);
        EXPECT_EQ(own.get(), parents.get());
        EXPECT_EQ(&own->metaElement(), &parents->metaElement());
        EXPECT_EQ(&own->metaElement(), dictionary->findMetaElement(label));
        EXPECT_EQ(own->requiredStatus(), parents->requiredStatus());
    }
    // Every property of the sound descriptor is one of the IAB descriptor's.
    for (auto it = sound->metaAttributesBegin(); it != sound->metaAttributesEnd(); ++it)
        EXPECT_NE(iab->findMetaAttribute(it->first).get(), nullptr);
    EXPECT_GE(iab->metaAttributeCount(), sound->metaAttributeCount());
}

// A record type the library has no class for (the JPEG 2000 extended
// capabilities) is a plain DataValue, so its bytes read and write back as
// they are.
TEST(StandardDictionaryBuild, ARegisterTypeWithoutAClassIsOpaqueBytes)
{
    unsigned char const extendedCapabilities[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x0e,
                                                    0x04, 0x01, 0x06, 0x03, 0x0f, 0x00, 0x00, 0x00};
    MM::MetaElement const* element =
        MM::standardDictionary()->findMetaElement(K::Types::UniversalLabel(extendedCapabilities));
    ASSERT_NE(element, nullptr);
    EXPECT_NE(dynamic_cast<MM::MetaSimpleElement const*>(element), nullptr);
    EXPECT_EQ(element->dataType(), Id::DATA_VALUE);
    MM::MetaMetadataSet const* j2k = MM::standardDictionary()->find(Keys::jpeg2000PictureSubDescriptor());
    ASSERT_NE(j2k, nullptr);
    EXPECT_NE(j2k->findMetaAttribute(K::Types::UniversalLabel(extendedCapabilities)).get(), nullptr);
}

TEST(StandardDictionaryBuild, AnotherVersionByteIsAnotherKeyOrLabel)
{
    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    unsigned char preface[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                 0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x2f, 0x00};
    EXPECT_NE(dictionary->find(K::KLV::Key(preface)), nullptr);
    preface[7] = 0x02;
    EXPECT_EQ(dictionary->find(K::KLV::Key(preface)), nullptr);
    unsigned char instance[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                  0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(dictionary->findMetaElement(K::Types::UniversalLabel(instance)), nullptr);
    unsigned char const dynamicTag[2] = {0x80, 0x00};
    EXPECT_EQ(dictionary->find(K::Types::LocalTag(dynamicTag)), nullptr);
}

// The classes carry a label in the version the library writes where the
// register gives another; the register's label is known as well.
TEST(StandardDictionaryBuild, TheAES3DescriptorKnowsBothVersionsOfItsTimecodeTrackLabel)
{
    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    MM::MetaMetadataSet const* aes3 = dictionary->find(Keys::aes3AudioEssenceDescriptor());
    ASSERT_NE(aes3, nullptr);
    unsigned char registered[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x0c,
                                    0x04, 0x02, 0x05, 0x01, 0x07, 0x00, 0x00, 0x00};
    EXPECT_NE(aes3->findMetaAttribute(K::Types::UniversalLabel(registered)).get(), nullptr);
    EXPECT_NE(aes3->findMetaAttribute(ULs::linkedTimecodeTrackID()).get(), nullptr);
    EXPECT_EQ(ULs::linkedTimecodeTrackID().rawBuffer()[7], 0x11);
}

TEST(StandardDictionaryBuild, PropertyLookupsFindByRegisterSymbol)
{
    K::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    std::vector<MM::MetaElement const*> const byName = dictionary->findMetaElementProperty(L"name", L"TrackID");
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0], dictionary->findMetaElement(ULs::trackID()));
    std::vector<MM::MetaMetadataSet const*> const classes =
        dictionary->findMetaMetadataSetProperty(L"name", L"SourcePackage");
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->key(), Keys::sourcePackage());
}

} // namespace
