#ifndef KAVREL_PROTECTED_METADATA_PARTITIONMETADATALISTENERHANDLERIMPL_H
#define KAVREL_PROTECTED_METADATA_PARTITIONMETADATALISTENERHANDLERIMPL_H

#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Platform/Allocation.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

/// One listener's place in the handler. A registration withdrawn while an
/// event is delivered stays in that delivery's snapshot, marked, so that
/// the listener is not told once it has left.
struct ListenerRegistration
{
    Templates::SharedPtr<PartitionMetadataListener> listener_;
    bool registered_ = true;
};

class PartitionMetadataListenerHandler::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Ordered by listener address; replaced whole, never changed in place,
    /// so that a delivery walks a list that nothing alters under it.
    typedef std::vector<std::shared_ptr<ListenerRegistration>> List;

    struct ByAddress
    {
        bool operator()(std::shared_ptr<ListenerRegistration> const& registration, PartitionMetadataListener* object) const
        {
            return std::less<PartitionMetadataListener*>()(registration->listener_.get(), object);
        }
    };

    explicit Impl(PartitionMetadata* metadata);

    template <class Event>
    void deliver(Event const& event);

    std::shared_ptr<List const> listeners_;
    PartitionMetadata* metadata_;
    bool contentHasChanged_ = false;
};

} // namespace Metadata
} // namespace Kavrel

#endif
