#include "Metadata/Listeners/CommitableMetadataSetModificationListener_impl.h"

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>

#include "Exceptions/Raise.h"
#include "Metadata/PartitionMetadataInternals.h"

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

CommitableMetadataSetModificationListener_impl::~CommitableMetadataSetModificationListener_impl() {}

void CommitableMetadataSetModificationListener_impl::commit()
{
    committing_ = true;
    try
    {
        performCommit();
    }
    catch (...)
    {
        committing_ = false;
        throw;
    }
    createdMetadataSets_.clear();
    modifiedMetadataSets_.clear();
    removedMetadataSets_.clear();
    committing_ = false;
}

PartitionMetadata* CommitableMetadataSetModificationListener_impl::bind(MetadataSet const& set)
{
    PartitionMetadata* setMetadata = dynamic_cast<PartitionMetadata*>(set.owner());
    if (setMetadata == nullptr)
        return nullptr;
    if (metadata_ == nullptr)
        metadata_ = setMetadata;
    KAVREL_ASSERT(metadata_ == setMetadata, "metadata_ == setMetadata");
    return setMetadata;
}

void CommitableMetadataSetModificationListener_impl::recordCreated(MetadataSet* set)
{
    if (bind(*set) == nullptr || committing_)
        return;
    removedMetadataSets_.erase(set);
    createdMetadataSets_.insert(set);
}

void CommitableMetadataSetModificationListener_impl::recordRemoved(MetadataSet* set)
{
    if (bind(*set) == nullptr || committing_)
        return;
    modifiedMetadataSets_.erase(set);
    createdMetadataSets_.erase(set);
    removedMetadataSets_.insert(set);
}

void CommitableMetadataSetModificationListener_impl::recordModified(MetadataSet* set)
{
    if (bind(*set) == nullptr || committing_)
        return;
    // A removed set is unfiled before it is destroyed, so that the values it
    // reports while it goes change nothing. One still filed stayed after all
    // (a listener refused the removal) or is a new set made where a removed
    // one was: its edits are edits like any other.
    std::set<MetadataSet*>::iterator removed = removedMetadataSets_.find(set);
    if (removed != removedMetadataSets_.end())
    {
        if (!PartitionMetadataInternals::isFiled(*metadata_, set))
            return;
        removedMetadataSets_.erase(removed);
    }
    modifiedMetadataSets_.insert(set);
}

std::set<MetadataSet*> CommitableMetadataSetModificationListener_impl::filed(std::set<MetadataSet*> const& list) const
{
    std::set<MetadataSet*> result;
    if (metadata_ == nullptr)
        return result;
    for (MetadataSet* set : list)
        if (PartitionMetadataInternals::isFiled(*metadata_, set))
            result.insert(result.end(), set);
    return result;
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
