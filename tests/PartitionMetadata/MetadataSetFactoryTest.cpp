// The process-wide choice of a set's class by its key.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>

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

int clientCalls = 0;

Md::MetadataSet* makeClientSet(KLV::Key const& key, MM::MetaMetadataSet const* setClass, Md::MetadataSetOwner* owner)
{
    ++clientCalls;
    return new ClientSet(key, setClass, owner);
}

Md::MetadataSet* makePlainSet(KLV::Key const& key, MM::MetaMetadataSet const* setClass, Md::MetadataSetOwner* owner)
{
    return new Md::MetadataSet(key, setClass, owner);
}

TEST(MetadataSetFactory, IsOneObject)
{
    Md::MetadataSetFactory* factory = Md::MetadataSetFactory::instance();
    ASSERT_NE(nullptr, factory);
    EXPECT_EQ(factory, Md::MetadataSetFactory::instance());
}

TEST(MetadataSetFactory, AKeyWithoutACreatorGetsAPlainSet)
{
    KLV::Key const sequence = SD::key(C::sequence);
    std::unique_ptr<Md::MetadataSet> set(
        Md::MetadataSetFactory::instance()->create(sequence, SD::shared()->find(sequence), nullptr));
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*set));
    EXPECT_EQ(sequence, set->key());
    EXPECT_EQ(SD::shared()->find(sequence), set->metaMetadataSet());

    // A DMS-1 framework key, with no class at all.
    KLV::Key const framework(hex("06 0e 2b 34 02 53 01 01 0d 01 04 01 01 01 01 00").data());
    std::unique_ptr<Md::MetadataSet> bare(Md::MetadataSetFactory::instance()->create(framework, nullptr, nullptr));
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*bare));
    EXPECT_EQ(framework, bare->key());
    EXPECT_EQ(0u, bare->size());
}

TEST(MetadataSetFactory, TheSetsRefusalPassesThrough)
{
    EXPECT_EQ(L"MetadataSet Key and MetaMetadataSet do not agree",
              messageOf<Exceptions::InvalidMetadataSet>([] {
                  Md::MetadataSetFactory::instance()->create(SD::key(C::sequence),
                                                             SD::shared()->find(SD::key(C::sourceClip)), nullptr);
              }));
}

TEST(MetadataSetFactory, ARegisteredCreatorBuildsEveryLaterSetOfItsKey)
{
    KLV::Key const clip = SD::key(C::sourceClip);
    Md::MetadataSetFactory* factory = Md::MetadataSetFactory::instance();
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    Md::MetadataSet* before = loadSet(*metadata, clip, instanceUIDItem(1));

    clientCalls = 0;
    EXPECT_TRUE(factory->registerFactory(clip, &makeClientSet));
    EXPECT_TRUE(factory->registerFactory(clip, &makeClientSet));
    Md::MetadataSet* loaded = loadSet(*metadata, clip, instanceUIDItem(2));
    Md::MetadataSet* created = metadata->createMetadataSet(clip);
    Md::MetadataSet* other = loadSet(*metadata, SD::key(C::sequence), sequenceValue(3));
    EXPECT_EQ(2, clientCalls);
    EXPECT_NE(nullptr, dynamic_cast<ClientSet*>(loaded));
    EXPECT_NE(nullptr, dynamic_cast<ClientSet*>(created));
    EXPECT_EQ(nullptr, dynamic_cast<ClientSet*>(other));
    // Sets made before keep their class; the loaded one has its values.
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*before));
    EXPECT_EQ(std::vector<Md::MetadataSet*>{loaded}, byInstanceUID(*metadata, 2));

    // A later registration replaces the creator (and leaves the factory as
    // the other tests expect it).
    EXPECT_TRUE(factory->registerFactory(clip, &makePlainSet));
    std::unique_ptr<Md::MetadataSet> plain(factory->create(clip, SD::shared()->find(clip), nullptr));
    EXPECT_EQ(typeid(Md::MetadataSet), typeid(*plain));
    EXPECT_EQ(2, clientCalls);
}

} // namespace
