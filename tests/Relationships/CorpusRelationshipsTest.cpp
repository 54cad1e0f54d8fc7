// The relationship manager over the header metadata of files written by other
// tools, registered with replay after loading: the packages the content
// storage lists cannot be removed, the preface can; and a cascade of the
// material package takes its tracks, sequences and components and nothing
// the clips name by PackageUID.

#include "RelationshipFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <Kavrel/Exceptions/OperationNotAllowed.h>

#include "CorpusHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace RelationshipFixtures;
namespace K = Kavrel;

namespace
{

std::vector<Md::MetadataSet*> setsOf(Md::PartitionMetadata const& metadata, C setClass)
{
    return metadata.find(setClass);
}

/// The InstanceUIDs reachable from set through strong references, the
/// set's own included.
void ownedBy(Md::PartitionMetadata const& metadata, Md::MetadataSet* set, std::set<T::UUID>& owned)
{
    // The set is recorded before its references are followed, so circular references end here and
    // a set reached twice is counted once. A null set adds nothing.
    if (set == nullptr || !owned.insert(uuidOf(set)).second)
        return;
    for (auto& element : *set)
    {
        std::vector<T::UUID> children;
        if (auto* single = dynamic_cast<Md::ReferenceElement*>(element.second))
        {
            // The element class does not tell a strong reference from a weak one; only the type of
            // the value held does. A weak target is not owned and is left out.
            if (single->value() != nullptr && dynamic_cast<T::StrongReference const*>(single->value()) != nullptr)
                children.push_back(single->value()->uuid());
        }
        else if (auto* many = dynamic_cast<Md::CollectionReferenceElement*>(element.second))
        {
            // The null test comes first in the loop condition, so an element without a value is
            // never asked for its size.
            for (unsigned int i = 0; many->value() != nullptr && i < many->value()->size(); ++i)
                if (auto* strong = dynamic_cast<T::StrongReference const*>(&many->value()->at(i)))
                    children.push_back(strong->uuid());
        }
        for (T::UUID const& child : children)
        {
            // A reference that names no set in this metadata is passed over, so owned holds only
            // UIDs of sets that are present and its size can be compared with a drop in
            // metadata->size().
            std::vector<Md::MetadataSet*> found = metadata.find(Md::MetadataULs::instanceUID(), child);
            if (!found.empty())
                ownedBy(metadata, found.front(), owned);
        }
    }
}

TEST(CorpusRelationships, ListedPackagesAreProtectedAndAMaterialPackageCascades)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        std::string const file = corpus.manifest()[i]["file"].asString();
        SCOPED_TRACE(file);
        std::unique_ptr<Md::PartitionMetadata> metadata = CorpusHeader::read(corpus.path(corpus.manifest()[i])).metadata;
        ASSERT_TRUE(metadata);
        SharedPtr<Ls::MetadataSetRelationshipManager> manager(new Ls::MetadataSetRelationshipManager(metadata.get()));
        metadata->addMetadataListener(manager, true);

        std::vector<Md::MetadataSet*> const prefaces = setsOf(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
        // The indexing below needs this check. A failed ASSERT leaves the whole test, so later
        // corpus files are not tried.
        ASSERT_EQ(1u, prefaces.size());
        EXPECT_TRUE(manager->canDeleteMetadataSet(prefaces[0]));
        EXPECT_EQ(nullptr, manager->parentSet(prefaces[0]));
        std::vector<Md::MetadataSet*> const storages = setsOf(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
        ASSERT_EQ(1u, storages.size());
        EXPECT_EQ(prefaces[0], manager->parentSet(storages[0]));

        // Every source package is listed, so none may go.
        std::vector<Md::MetadataSet*> const sources = setsOf(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
        // An empty list would let the loop below pass without checking anything, and
        // sourceUUIDs[0] is read further down.
        ASSERT_FALSE(sources.empty());
        // Taken before the refused removals and used again after the cascade, which is valid
        // because those removals must leave the count unchanged.
        unsigned int const size = metadata->size();
        for (Md::MetadataSet* source : sources)
        {
            EXPECT_FALSE(manager->canDeleteMetadataSet(source));
            EXPECT_EQ(storages[0], manager->parentSet(source));
            EXPECT_THROW(metadata->removeMetadataSet(uuidOf(source)), K::Exceptions::OperationNotAllowed);
        }
        EXPECT_EQ(size, metadata->size());

        // The material package cascades; its tracks had it as parent.
        std::vector<Md::MetadataSet*> const materials = setsOf(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
        ASSERT_EQ(1u, materials.size());
        // The tracks must be looked up before the cascade destroys them. front() relies on every
        // listed track being present in the metadata.
        for (T::UUID const& track : targets(*materials[0], Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()))
            EXPECT_EQ(materials[0], manager->parentSet(metadata->find(Md::MetadataULs::instanceUID(), track).front()));
        std::set<T::UUID> owned;
        // Collected while the sets still exist, since the walk reads their elements.
        ownedBy(*metadata, materials[0], owned);
        // UUIDs are copied because a set's pointer cannot be used once the set is removed, while
        // its UUID can still be searched for.
        std::vector<T::UUID> sourceUUIDs;
        for (Md::MetadataSet* source : sources)
            sourceUUIDs.push_back(uuidOf(source));
        unsigned int const packages = references(*storages[0], Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).size();
        EXPECT_TRUE(manager->cascadeDelete(materials[0]));
        // Exactly the owned sets go: with 40 sets before and 12 owned, 28 must remain.
        EXPECT_EQ(size - owned.size(), metadata->size());
        for (T::UUID const& uuid : owned)
            EXPECT_FALSE(holds(*metadata, uuid));
        for (T::UUID const& uuid : sourceUUIDs)
            EXPECT_TRUE(holds(*metadata, uuid));
        // The cascade also takes the material package's own entry out of the storage's list, so 3
        // listed packages become 2.
        EXPECT_EQ(packages - 1, references(*storages[0], Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).size());

        // With integrity off, a listed source package goes alone and stays
        // listed.
        manager->enforceReferentialIntegrity(false);
        // The same call threw above while integrity was enforced. The manager belongs to this
        // iteration, so the next file starts with a new one.
        EXPECT_TRUE(metadata->removeMetadataSet(sourceUUIDs[0]));
        std::vector<T::UUID> const listed = targets(*storages[0], Kavrel::Metadata::Structural::StructuralMetadataULs::packages());
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), sourceUUIDs[0]));
    }
}

} // namespace
