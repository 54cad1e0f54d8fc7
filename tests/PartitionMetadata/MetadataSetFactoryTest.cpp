// The process-wide choice of a set's class by its key.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>

#include "PartitionMetadataFixtures.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{

using namespace PartitionMetadataFixtures;
using namespace Kavrel;
using ByteFixtures::messageOf;

/// A set class of a client's, told apart by its type.
class ClientSet : public Md::MetadataSet
{
public:
    ClientSet(KLV::Key const& key, MM::MetaMetadataSet const* setClass, Md::MetadataSetOwner* owner)
        : Md::MetadataSet(key, setClass, owner)
    {
    }
};

// Tallies the sets built by makeClientSet. The count belongs to the whole process, so a test that
// reads it sets it to zero first.
int clientCalls = 0;

// Has the signature that registerFactory takes. The new set goes back as a raw pointer, so whoever
// asked for it must take it over.
Md::MetadataSet* makeClientSet(KLV::Key const& key, MM::MetaMetadataSet const* setClass, Md::MetadataSetOwner* owner)
{
    ++clientCalls;
    return new ClientSet(key, setClass, owner);
}

// Builds the base class for whatever key it is given, so a test can see by the type alone that
// this creator has replaced another.
Md::MetadataSet* makePlainSet(KLV::Key const& key, MM::MetaMetadataSet const* setClass, Md::MetadataSetOwner* owner)
{
    return new Md::MetadataSet(key, setClass, owner);
}

// The key goes unused because SourceClip is constructed from its set class and owner only.
Md::MetadataSet* makeSourceClip(KLV::Key const&, MM::MetaMetadataSet const* setClass, Md::MetadataSetOwner* owner)
{
    return new Md::Structural::SourceClip(setClass, owner);
}

TEST(MetadataSetFactory, IsOneObject)
{
    Md::MetadataSetFactory* factory = Md::MetadataSetFactory::instance();
    ASSERT_NE(nullptr, factory);
    EXPECT_EQ(factory, Md::MetadataSetFactory::instance());
}

TEST(MetadataSetFactory, AStructuralKeyGetsItsClass)
{
    KLV::Key const preface = Kavrel::Metadata::Structural::StructuralMetadataKeys::preface();
    // The set class has to be the one the dictionary holds for this same key, since a set whose
    // key and class differ is refused. With a null owner no metadata holds the set, so the
    // unique_ptr frees it.
    std::unique_ptr<Md::MetadataSet> set(
        Md::MetadataSetFactory::instance()->create(preface, Kavrel::MetaMetadata::standardDictionary()->find(preface), nullptr));
    // typeid of the dereferenced pointer gives the exact dynamic type. A dynamic_cast would also
    // accept a class derived from Preface.
    EXPECT_EQ(typeid(Md::Structural::Preface), typeid(*set));
    EXPECT_EQ(preface, set->key());
    EXPECT_EQ(Kavrel::MetaMetadata::standardDictionary()->find(preface), set->metaMetadataSet());
}

TEST(MetadataSetFactory, AKeyWithoutACreatorGetsAPlainSet)
{
    // A class of a key no structural class has (the cryptographic context's).
    KLV::Key const context(hex("06 0e 2b 34 02 53 01 01 0d 01 04 01 02 02 00 00").data());
    // The set keeps the address of this object, as the last check of the block shows, so the class
    // is declared first and outlives the set.
    MM::MetaMetadataSet const setClass(context);
    std::unique_ptr<Md::MetadataSet> set(Md::MetadataSetFactory::instance()->create(context, &setClass, nullptr));
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*set));
    EXPECT_EQ(context, set->key());
    EXPECT_EQ(&setClass, set->metaMetadataSet());

    // A DMS-1 framework key, with no class at all.
    KLV::Key const framework(hex("06 0e 2b 34 02 53 01 01 0d 01 04 01 01 01 01 00").data());
    std::unique_ptr<Md::MetadataSet> bare(Md::MetadataSetFactory::instance()->create(framework, nullptr, nullptr));
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*bare));
    EXPECT_EQ(framework, bare->key());
    EXPECT_EQ(0u, bare->size());
}

TEST(MetadataSetFactory, TheSetsRefusalPassesThrough)
{
    // Key and class are both known to the dictionary but belong to different sets, a Sequence and
    // a SourceClip. The exception comes out of create, so there is no result to free.
    EXPECT_EQ(L"MetadataSet Key and MetaMetadataSet do not agree",
              messageOf<Exceptions::InvalidMetadataSet>([] {
                  Md::MetadataSetFactory::instance()->create(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(),
                                                             Kavrel::MetaMetadata::standardDictionary()->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip()), nullptr);
              }));
}

TEST(MetadataSetFactory, ARegisteredCreatorBuildsEveryLaterSetOfItsKey)
{
    KLV::Key const clip = Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip();
    Md::MetadataSetFactory* factory = Md::MetadataSetFactory::instance();
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    // Loaded before any registration of this test, so that its type can be compared once the
    // creator has changed.
    Md::MetadataSet* before = loadSet(*metadata, clip, instanceUIDItem(1));

    clientCalls = 0;
    EXPECT_TRUE(factory->registerFactory(clip, &makeClientSet));
    // Registering the same creator again also reports true and does not stack up: each set made
    // below still costs one call.
    EXPECT_TRUE(factory->registerFactory(clip, &makeClientSet));
    // One set comes from bytes and one is made empty, because both ways in have to go through the
    // registered creator.
    Md::MetadataSet* loaded = loadSet(*metadata, clip, instanceUIDItem(2));
    Md::MetadataSet* created = metadata->createMetadataSet(clip);
    Md::MetadataSet* other = loadSet(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), sequenceValue(3));
    // The loaded and the created clip give 1 + 1 = 2. The Sequence has another key and leaves the
    // count alone.
    EXPECT_EQ(2, clientCalls);
    EXPECT_NE(nullptr, dynamic_cast<ClientSet*>(loaded));
    EXPECT_NE(nullptr, dynamic_cast<ClientSet*>(created));
    EXPECT_EQ(nullptr, dynamic_cast<ClientSet*>(other));
    EXPECT_EQ(typeid(Md::Structural::Sequence), typeid(*other));
    // Sets made before keep their class; the loaded one has its values.
    EXPECT_EQ(typeid(Md::Structural::SourceClip), typeid(*before));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{loaded}, byInstanceUID(*metadata, 2));

    // A later registration replaces the creator.
    EXPECT_TRUE(factory->registerFactory(clip, &makePlainSet));
    // A call on the factory itself reaches the newest creator. The count staying at 2 afterwards
    // shows that the replaced one was not called as well.
    std::unique_ptr<Md::MetadataSet> plain(factory->create(clip, Kavrel::MetaMetadata::standardDictionary()->find(clip), nullptr));
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*plain));
    EXPECT_EQ(2, clientCalls);
    // Leaves the factory as the other tests expect it.
    factory->registerFactory(clip, &makeSourceClip);
}

} // namespace
