// The relationship manager through a long run of random edits (references
// made, re-pointed, emptied, items inserted and removed, sets removed with and
// without integrity, cascades, also over circular references): after every
// edit the graph holds exactly the references the sets hold, and a removal
// is refused exactly when something holds a reference to the set.

#include "RelationshipFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <Kavrel/Metadata/PartitionMetadataListener.h>

#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace RelationshipFixtures;

namespace
{

std::vector<Md::MetadataSet*> liveSets(Md::PartitionMetadata& metadata)
{
    std::vector<Md::MetadataSet*> sets;
    for (auto& entry : metadata)
        sets.push_back(entry.second);
    return sets;
}

/// Refuses about one in eight references entering an element, when armed.
class RandomRefuser : public Md::PartitionMetadataListener
{
public:
    explicit RandomRefuser(std::mt19937& random) : random_(random) {}

    void metadataSetKey(Kavrel::KLV::Key&) override {}
    void createdMetadataSet(Md::MetadataSet*) override {}
    void removedMetadataSet(Md::MetadataSet*) override {}
    void addedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element& element,
                      T::BaseType const&) override
    {
        maybeRefuse(element);
    }
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::SimpleDataType const&, T::SimpleDataType const&) override
    {
    }
    void updatedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::Collection const&, T::Collection const&) override
    {
    }
    void updatedElementCollection(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element& element,
                                  T::Collection const&, unsigned int, T::BaseType const* item) override
    {
        if (item != nullptr)
            maybeRefuse(element);
    }
    void removedElement(Md::MetadataSet&, Kavrel::MetaMetadata::MetaElement const*, Md::Element&,
                        T::BaseType const&) override
    {
    }

    bool armed = false;
    unsigned int refusals = 0;

private:
    void maybeRefuse(Md::Element& element)
    {
        bool const reference = dynamic_cast<Md::ReferenceElement*>(&element) != nullptr ||
                               dynamic_cast<Md::CollectionReferenceElement*>(&element) != nullptr;
        if (armed && reference && std::uniform_int_distribution<int>(0, 7)(random_) == 0)
        {
            ++refusals;
            throw Kavrel::Exceptions::InvalidChange("refused", __FILE__, __LINE__);
        }
    }

    std::mt19937& random_;
};

/// The run; with refusals, a listener told after the manager refuses some
/// references entering an element (a value where there was none, an item
/// added), so that the graph may record references never made:
/// the answers must still follow what the sets hold, and no pointer to a
/// destroyed element may be left (which the sanitizers see).
void randomEdits(bool refusals)
{
    std::mt19937 random(20261229);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();
    SharedPtr<Ls::MetadataSetRelationshipManager> manager(new Ls::MetadataSetRelationshipManager(metadata.get()));
    metadata->addMetadataListener(manager, false);
    std::vector<SharedPtr<RandomRefuser>> tried;
    SharedPtr<RandomRefuser> refuser(new RandomRefuser(random));
    while (static_cast<void const*>(refuser.get()) < static_cast<void const*>(manager.get()))
    {
        tried.push_back(refuser);
        refuser = SharedPtr<RandomRefuser>(new RandomRefuser(random));
    }
    if (refusals)
        metadata->addMetadataListener(refuser, false);
    C const classes[] = {Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip(), Kavrel::Metadata::Structural::StructuralMetadataKeys::preface()};
    unsigned int refused = 0;
    unsigned int cycles = 0;
    unsigned int cascades = 0;

    for (int step = 0; step < 3000; ++step)
    {
        std::vector<Md::MetadataSet*> sets = liveSets(*metadata);
        // Creation outweighs removal until some forty sets are live.
        unsigned int action = sets.size() < 8 ? 0 : static_cast<unsigned int>(pick(8));
        if (sets.size() < 40 && pick(3) == 0)
            action = 0;
        SCOPED_TRACE(step);
        if (action == 0)
        {
            create(*metadata, classes[pick(5)]);
            continue;
        }
        Md::MetadataSet* set = sets[pick(sets.size())];
        Md::MetadataSet* target = sets[pick(sets.size())];
        Md::Element* tracks = set->key() == Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage() ? set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()) : nullptr;
        Md::Element* components =
            set->key() == Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence() ? set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()) : nullptr;
        Md::Element* sequence = set->key() == Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack() ? set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence()) : nullptr;
        Md::Element* primary = set->key() == Kavrel::Metadata::Structural::StructuralMetadataKeys::preface() ? set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()) : nullptr;
        auto* collection = dynamic_cast<Md::CollectionReferenceElement*>(tracks != nullptr ? tracks : components);
        auto* single = dynamic_cast<Md::ReferenceElement*>(sequence != nullptr ? sequence : primary);
        refuser->armed = action <= 4;
        try
        {
        switch (action)
        {
        case 1: // an item enters, to any set: strong edges may close cycles
        case 2:
            if (collection != nullptr)
            {
                auto* array = dynamic_cast<Md::ArrayReferenceElement*>(collection);
                unsigned int const index = static_cast<unsigned int>(pick(collection->size() + 1));
                array->insertUnverifiedReferenceAt(index, strongTo(uuidOf(target)));
            }
            else if (single != nullptr)
                single->setUnverifiedReference(primary != nullptr ? weakTo(uuidOf(target)) : strongTo(uuidOf(target)));
            break;
        case 3: // an item leaves, or a reference is emptied
            if (collection != nullptr && collection->size() != 0)
                collection->remove(static_cast<unsigned int>(pick(collection->size())));
            else if (single != nullptr)
                single->set(static_cast<Md::MetadataSet const*>(nullptr));
            break;
        case 4: // a collection replaced whole, with a repeated item
            if (collection != nullptr)
            {
                std::unique_ptr<T::Array> items(new T::Array(16));
                items->append(std::unique_ptr<T::SimpleDataType>(new T::StrongReference(uuidOf(target))));
                items->append(std::unique_ptr<T::SimpleDataType>(new T::StrongReference(uuidOf(target))));
                collection->set(std::move(items));
            }
            break;
        case 5: // a removal with integrity: refused exactly when referenced
        case 6:
        {
            T::UUID const uuid = uuidOf(set);
            bool referenced = false;
            for (auto const& held : heldReferences(*metadata))
                referenced = referenced || held.second == uuid;
            EXPECT_EQ(!referenced, manager->canDeleteMetadataSet(set));
            try
            {
                EXPECT_TRUE(metadata->removeMetadataSet(uuid));
                EXPECT_FALSE(referenced);
            }
            catch (Kavrel::Exceptions::OperationNotAllowed const&)
            {
                EXPECT_TRUE(referenced);
                ++refused;
            }
            break;
        }
        case 7:
        {
            T::UUID const uuid = uuidOf(set);
            try
            {
                EXPECT_TRUE(manager->cascadeDelete(set));
                EXPECT_FALSE(holds(*metadata, uuid));
                for (auto const& held : heldReferences(*metadata))
                    EXPECT_FALSE(held.second == uuid);
                ++cascades;
            }
            catch (Kavrel::Exceptions::InvalidFormat const&)
            {
                ++cycles;
            }
            break;
        }
        }
        }
        catch (Kavrel::Exceptions::InvalidChange const&)
        {
            EXPECT_TRUE(refusals);
        }
        refuser->armed = false;
        std::multiset<std::pair<Md::Element*, T::UUID>> const held = heldReferences(*metadata);
        std::multiset<std::pair<Md::Element*, T::UUID>> const graph(manager->references2UUIDMap().begin(),
                                                                     manager->references2UUIDMap().end());
        if (!refusals)
        {
            ASSERT_EQ(held, graph);
        }
        else
        {
            // Every reference held is known; what else is known, never made.
            ASSERT_TRUE(std::includes(graph.begin(), graph.end(), held.begin(), held.end()));
        }
    }
    // The run went through every path.
    EXPECT_NE(0u, refused);
    EXPECT_NE(0u, cycles);
    EXPECT_NE(0u, cascades);
    if (refusals)
    {
        EXPECT_NE(0u, refuser->refusals);
    }
}

TEST(RelationshipRandomEdits, TheGraphAlwaysMatchesTheSets)
{
    randomEdits(false);
}

TEST(RelationshipRandomEdits, RefusedChangesNeitherCountNorDangle)
{
    randomEdits(true);
}

} // namespace
