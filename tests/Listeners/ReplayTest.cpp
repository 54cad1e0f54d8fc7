/*
 * Checks what a listener or an index learns when it is attached to metadata that already holds
 * sets. The tests start from a TwoSets fixture, attach a listener with replay or swap the index,
 * and compare what arrives with the content of the sets. Later changes and a removal then show
 * that the new index follows the metadata, while a replaced one has dropped its entries.
 */
#include <Kavrel/Metadata/Listeners/BaseMetadataIndexListener.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionMetadata.h>

#include "ListenerFixtures.h"

#include <gtest/gtest.h>

using namespace ListenerFixtures;
using Kavrel::Types::UInt32;

namespace
{

typedef std::vector<Md::MetadataSet*> Sets;

std::unique_ptr<Md::PartitionMetadata> emptyMetadata()
{
    // Ownership nests through the unique_ptrs: the metadata takes the dictionary, and the
    // dictionary takes the primer pack.
    return std::unique_ptr<Md::PartitionMetadata>(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Kavrel::Packs::PrimerPack>(
                                                      new Kavrel::Packs::PrimerPack())))));
}

/// A track (InstanceUID, TrackID 1 + n) and a sequence (InstanceUID only).
struct TwoSets
{
    // The track ends up with three values, counting the InstanceUID that it has from its creation,
    // and the sequence with one. The replay test counts on these numbers.
    TwoSets() : metadata(emptyMetadata())
    {
        track = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
        setUInt32(*track, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 1);
        setUInt32(*track, Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), 7);
        sequence = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
    }

    Kavrel::Types::UUID const& uuidOf(Md::MetadataSet* set) const { return *set->instanceUID(); }

    std::unique_ptr<Md::PartitionMetadata> metadata;
    // Both pointers are borrowed from metadata and dangle once their set is removed.
    Md::MetadataSet* track;
    Md::MetadataSet* sequence;
};

/// Indexes TrackNumber alone.
class TrackNumberIndex : public Ls::BaseMetadataIndexListener
{
public:
    // Choosing the labels is all this class does; storing, finding and dropping entries is left to
    // the base class.
    bool isTarget(Kavrel::Types::UniversalLabel const& label) const override
    {
        return label == Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber();
    }
};

} // namespace

TEST(Replay, ALateListenerHearsEverySetInKeyOrderAsCreatedThenItsValues)
{
    Log log; // outlives the metadata, whose sets report their values as they go
    TwoSets sets;
    SharedPtr<RecordingListener> listener(new RecordingListener("r", log));
    sets.metadata->addMetadataListener(listener, true);

    std::vector<Heard> expected;
    // The expected order is read from the containers themselves, so the test need not know which
    // of the two sets has the lower key.
    for (Md::PartitionMetadata::iterator it = sets.metadata->begin(); it != sets.metadata->end(); ++it)
    {
        expected.push_back(Heard{"r", "createdMetadataSet", it->second, nullptr, nullptr});
        for (Md::MetadataSet::ElementIterator element = it->second->begin(); element != it->second->end(); ++element)
        {
            // An element without a value is not announced, so it must not be expected either.
            if (!element->second->empty())
                expected.push_back(Heard{"r", "addedElement", it->second, nullptr, nullptr});
        }
    }
    // An assertion that stops the test, because the loop below indexes expected by positions in
    // log.
    ASSERT_EQ(log.size(), expected.size());
    // Two sets, three values of the track and one of the sequence make 6 events. The fixed number
    // also catches a fixture that has lost content, which the comparison with expected would not
    // notice.
    EXPECT_EQ(log.size(), 2u + 3u + 1u);
    for (std::size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ(log[i].event, expected[i].event) << i;
        EXPECT_EQ(log[i].set, expected[i].set) << i;
    }
    EXPECT_TRUE(listener->seenKeys_.empty());

    // A second registration replays again and still counts once.
    log.clear();
    sets.metadata->addMetadataListener(listener, true);
    EXPECT_EQ(log.size(), expected.size());
    log.clear();
    setUInt32(*sets.track, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), 2);
    // A listener registered twice over would be heard twice here.
    EXPECT_EQ(names(log), std::vector<std::string>{"r:updatedElement"});
}

TEST(Replay, ANewDefaultIndexIsBuiltFromTheContentAndTheOldOneLetsGo)
{
    TwoSets sets;
    SharedPtr<Ls::MetadataIndexListener> old(new Ls::DefaultMetadataIndexListener());
    sets.metadata->setMetadataIndexListener(old);
    ASSERT_EQ(sets.metadata->find(Md::MetadataULs::instanceUID(), sets.uuidOf(sets.track)), Sets{sets.track});

    // A null pointer asks for a default index. It is filled from the sets already present, as the
    // lookups below show without any change in between.
    sets.metadata->setMetadataIndexListener(SharedPtr<Ls::MetadataIndexListener>());
    EXPECT_EQ(sets.metadata->find(Md::MetadataULs::instanceUID(), sets.uuidOf(sets.track)), Sets{sets.track});
    EXPECT_EQ(sets.metadata->find(Md::MetadataULs::instanceUID(), sets.uuidOf(sets.sequence)), Sets{sets.sequence});
    EXPECT_EQ(sets.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)), Sets{sets.track});
    // The replaced index keeps no pointer into the sets it no longer hears of.
    EXPECT_TRUE(old->find(Md::MetadataULs::instanceUID(), sets.uuidOf(sets.track)).empty());
    // A copy, because uuidOf returns a reference into the track, which goes with the removal.
    Kavrel::Types::UUID const trackUID = sets.uuidOf(sets.track);
    ASSERT_TRUE(sets.metadata->removeMetadataSet(trackUID));
    EXPECT_TRUE(sets.metadata->find(Md::MetadataULs::instanceUID(), trackUID).empty());
    EXPECT_TRUE(old->find(Md::MetadataULs::instanceUID(), trackUID).empty());
}

TEST(Replay, AnIndexOfOtherLabelsIndexesThemWithTheSameRules)
{
    TwoSets sets;
    sets.metadata->setMetadataIndexListener(SharedPtr<Ls::MetadataIndexListener>(new TrackNumberIndex()));
    // The 7 was set before this index was attached, so it can be found only through the replay.
    EXPECT_EQ(sets.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), UInt32(7)), Sets{sets.track});
    EXPECT_TRUE(sets.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), UInt32(1)).empty());
    // An update must drop the entry for 7 as well as add the one for 8.
    setUInt32(*sets.track, Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), 8);
    EXPECT_TRUE(sets.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), UInt32(7)).empty());
    EXPECT_EQ(sets.metadata->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber(), UInt32(8)), Sets{sets.track});
}
