#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Types/UInt32.h>

#include "ListenerFixtures.h"

#include <gtest/gtest.h>

using namespace ListenerFixtures;
using Kavrel::Types::UInt32;

namespace
{

typedef std::vector<Md::MetadataSet*> Sets;

std::unique_ptr<Md::PartitionMetadata> emptyMetadata()
{
    return std::unique_ptr<Md::PartitionMetadata>(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Kavrel::Packs::PrimerPack>(
                                                      new Kavrel::Packs::PrimerPack())))));
}

} // namespace

// A listener told after the index refuses a change: the element keeps its
// value and destroys the one it was offered, so the index must neither hold
// the offered value nor have let go of the kept one.
TEST(RefusedChange, TheIndexKeepsTheValueThatStaysAndNothingOfTheOneRefused)
{
    Log log;
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    SharedPtr<Ls::MetadataIndexListener> index(new Ls::DefaultMetadataIndexListener());
    metadata->setMetadataIndexListener(index);

    // Delivery goes by address: keep allocating until a listener lies above the index.
    std::vector<SharedPtr<RecordingListener>> candidates;
    SharedPtr<RecordingListener> refuser;
    for (int i = 0; i < 1000 && refuser.get() == nullptr; ++i)
    {
        SharedPtr<RecordingListener> listener(new RecordingListener("refuser", log));
        candidates.push_back(listener);
        if (static_cast<void const*>(listener.get()) > static_cast<void const*>(index.get()))
            refuser = listener;
    }
    ASSERT_NE(nullptr, refuser.get());
    metadata->addMetadataListener(refuser, false);

    Md::MetadataSet* numbered = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    setUInt32(*numbered, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 1);
    Md::MetadataSet* bare = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    Kavrel::Types::UUID const kept = *numbered->instanceUID();

    bool armed = true;
    refuser->hook_ = [&] {
        if (armed)
            throw Kavrel::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
    };
    EXPECT_THROW(setUInt32(*numbered, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 2), Kavrel::Exceptions::OperationNotAllowed);
    EXPECT_THROW(setUUID(*numbered, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), 9), Kavrel::Exceptions::OperationNotAllowed);
    EXPECT_THROW(setUInt32(*bare, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 5), Kavrel::Exceptions::OperationNotAllowed);
    // Emptying the element: the value stays, and so must its entry.
    EXPECT_THROW(simple(*numbered, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID()).set(std::unique_ptr<Kavrel::Types::SimpleDataType>(), true),
                 Kavrel::Exceptions::OperationNotAllowed);
    armed = false;

    Md::PartitionMetadata const& m = *metadata;
    EXPECT_EQ(Sets{numbered}, m.find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)));
    EXPECT_EQ(Sets{numbered}, m.find(Md::MetadataULs::instanceUID(), kept));
    EXPECT_TRUE(m.find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(2)).empty());
    EXPECT_TRUE(m.find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(5)).empty());
    EXPECT_TRUE(m.find(Md::MetadataULs::instanceUID(), uuid(9)).empty());

    // The values that stayed are still the index's: they leave with their set.
    EXPECT_TRUE(metadata->removeMetadataSet(kept));
    EXPECT_TRUE(m.find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)).empty());
    EXPECT_EQ(Sets{bare}, m.find(Md::MetadataULs::instanceUID(), *bare->instanceUID()));
}

// A set that goes takes its values with it whatever a listener says of them:
// a refusal cannot keep a value whose element is being destroyed, so the
// index must hear of it all the same.
TEST(RefusedChange, ValuesOfASetThatGoesLeaveTheIndexDespiteARefusal)
{
    Log log;
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    SharedPtr<RecordingListener> refuser(new RecordingListener("refuser", log));
    metadata->addMetadataListener(refuser, false);

    Md::MetadataSet* track = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    setUInt32(*track, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 3);
    Kavrel::Types::UUID const gone = *track->instanceUID();
    Md::MetadataSet* other = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    setUInt32(*other, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 3);
    refuser->hook_ = [] { throw Kavrel::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__); };

    // The removal itself is refused at the first event; then only the values.
    EXPECT_THROW(metadata->removeMetadataSet(gone), Kavrel::Exceptions::OperationNotAllowed);
    EXPECT_EQ(2u, metadata->size());
    bool first = true;
    refuser->hook_ = [&] {
        if (!first)
            throw Kavrel::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
        first = false;
    };
    EXPECT_TRUE(metadata->removeMetadataSet(gone));
    refuser->hook_ = nullptr;

    Md::PartitionMetadata const& m = *metadata;
    EXPECT_TRUE(m.find(Md::MetadataULs::instanceUID(), gone).empty());
    EXPECT_EQ(Sets{other}, m.find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(3)));
}
