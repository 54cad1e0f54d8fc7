// Creating a set as a structural class, and finding the preface.

#include <Kavrel/Metadata/MetadataSetFactory.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

#include "CoreFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CoreFixtures;
namespace Md = Kavrel::Metadata;
namespace S = Kavrel::Metadata::Structural;
using Keys = S::StructuralMetadataKeys;

namespace
{

/// A client's creator for the Preface key that makes a plain set.
Md::MetadataSet* plainSet(Kavrel::KLV::Key const& key, Kavrel::MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                          Md::MetadataSetOwner* owner)
{
    // The result bears the Preface key but is no S::Preface, which is the mismatch findPreface has
    // to notice.
    return new Md::MetadataSet(key, metaMetadataSet, owner);
}

// Makes a real Preface and ignores the key argument, since the class supplies its own key.
// Registering it ends the effect of plainSet.
Md::MetadataSet* prefaceSet(Kavrel::KLV::Key const&, Kavrel::MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                            Md::MetadataSetOwner* owner)
{
    return new S::Preface(metaMetadataSet, owner);
}

} // namespace

TEST(CreateMetadataSet, GivesTheSetAsItsClassFiledWithAnInstanceUID)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = S::createMetadataSet<S::Preface>(*m, Keys::preface());
    ASSERT_NE(nullptr, preface);
    EXPECT_NE(nullptr, preface->instanceUID());
    // Comparing with a whole vector shows that the set is filed under its key exactly once and
    // that nothing else is filed there.
    EXPECT_EQ(std::vector<Md::MetadataSet*>{preface}, m->find(Keys::preface()));
    // A base class of the key's class will do.
    S::TrackableMetadataSet* clip = S::createMetadataSet<S::TrackableMetadataSet>(*m, Keys::sourceClip());
    // The key decides which class is made, and the template argument only decides the type of the
    // returned pointer. The cast back to SourceClip proves that the full object was built.
    EXPECT_NE(nullptr, dynamic_cast<S::SourceClip*>(clip));
    EXPECT_EQ(2u, m->size());
}

TEST(CreateMetadataSet, ASetOfAnotherClassLeavesNothingBehind)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    // Has to be registered before the failing call, because the events of the creation and of the
    // clean-up are both compared below.
    Kavrel::Templates::SharedPtr<Events> events = listen(*m);

    // The key makes a Preface, its conversion to SourceClip yields null, and the assertion reports
    // the condition that failed.
    EXPECT_EQ("ms != 0", messageOf<Kavrel::Exceptions::Assertion>(
                             [&] { S::createMetadataSet<S::SourceClip>(*m, Keys::preface()); }));
    EXPECT_EQ(0u, m->size());
    EXPECT_TRUE(m->find(Keys::preface()).empty());
    // The InstanceUID was told to the index, and is taken out with the set.
    EXPECT_EQ((std::vector<std::string>{"added", "created 2f", "removed 2f", "emptied"}), events->heard);
    // Identification derives from no trackable set.
    EXPECT_EQ("ms != 0", messageOf<Kavrel::Exceptions::Assertion>(
                             [&] { S::createMetadataSet<S::TrackableMetadataSet>(*m, Keys::identification()); }));
    EXPECT_EQ(0u, m->size());
}

TEST(CreateMetadataSet, PassesOnTheRefusalOfAKeyTheDictionaryLacks)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    // The exception of the failed creation comes through the helper unchanged, and the size of 0
    // shows that no set was filed first.
    EXPECT_THROW(S::createMetadataSet<S::Preface>(*m, Keys::p2_static_framework()), Kavrel::Exceptions::NotFound);
    EXPECT_EQ(0u, m->size());
}

TEST(FindPreface, FindsThePrefaceOrSaysWhy)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    EXPECT_EQ("Didn't find MetadataSet with specified key.",
              messageOf<Kavrel::Exceptions::NotFound>([&] { S::findPreface(*m); }));
    // An Identification goes in ahead of the Preface, so returning simply the first set of the
    // metadata would not pass.
    create<S::Identification>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    EXPECT_EQ(preface, S::findPreface(*m));
}

TEST(FindPreface, RefusesASetUnderThePrefaceKeyThatIsNoPreface)
{
    Md::MetadataSetFactory* factory = Md::MetadataSetFactory::instance();
    // The registration acts on the factory that later tests use too, so it has to be undone within
    // this test.
    factory->registerFactory(Keys::preface(), &plainSet);
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    m->createMetadataSet(Keys::preface());
    // Done before the expectation, right after the one plain set was made. That set keeps its
    // class, while prefaces made from here on are S::Preface again.
    factory->registerFactory(Keys::preface(), &prefaceSet);
    EXPECT_EQ("preface != 0", messageOf<Kavrel::Exceptions::Assertion>([&] { S::findPreface(*m); }));
}
