#ifndef KAVREL_PROTECTED_METADATA_LISTENERS_COMMITABLEMETADATASETMODIFICATIONLISTENER_IMPL_H
#define KAVREL_PROTECTED_METADATA_LISTENERS_COMMITABLEMETADATASETMODIFICATIONLISTENER_IMPL_H

// The recording state the commitable listeners share: which sets of one
// partition metadata were created, modified or removed since the last
// commit, and the commit's frame around what each listener derives.

#include <Kavrel/Platform/Allocation.h>

#include <set>

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;
class PartitionMetadata;

namespace Listeners
{

class CommitableMetadataSetModificationListener_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    CommitableMetadataSetModificationListener_impl() = default;
    CommitableMetadataSetModificationListener_impl(CommitableMetadataSetModificationListener_impl const&) = delete;
    CommitableMetadataSetModificationListener_impl&
    operator=(CommitableMetadataSetModificationListener_impl const&) = delete;
    virtual ~CommitableMetadataSetModificationListener_impl();

    /// The derived updates; a throw leaves the records as they are.
    virtual void performCommit() = 0;

    /// performCommit with committing_ set, then the records forgotten; on a
    /// throw the records stay and committing_ is cleared.
    void commit();

    /// The partition metadata of set, binding the listener to it on the
    /// first event, or null when the event is not to be recorded (no
    /// partition metadata owns set). Exceptions::Assertion "metadata_ ==
    /// setMetadata" for a set of another metadata than the bound one.
    PartitionMetadata* bind(MetadataSet const& set);

    void recordCreated(MetadataSet* set);
    void recordRemoved(MetadataSet* set);
    void recordModified(MetadataSet* set);

    /// The sets of list that are still filed in metadata_ (a set whose
    /// loading failed is destroyed without a removal event).
    std::set<MetadataSet*> filed(std::set<MetadataSet*> const& list) const;

    bool committing_ = false;
    PartitionMetadata* metadata_ = nullptr;
    std::set<MetadataSet*> createdMetadataSets_;
    std::set<MetadataSet*> modifiedMetadataSets_;
    std::set<MetadataSet*> removedMetadataSets_;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
