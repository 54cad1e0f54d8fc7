#ifndef KAVREL_PROTECTED_METADATA_PARTITIONMETADATALISTENERHANDLERIMPL_H
#define KAVREL_PROTECTED_METADATA_PARTITIONMETADATALISTENERHANDLERIMPL_H

#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Platform/Allocation.h>

#include <functional>
#include <memory>
#include <utility>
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
    /// Where the listener is told among the others (see listenerRank).
    int rank_ = 0;
    bool registered_ = true;
};

class PartitionMetadataListenerHandler::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Ordered by listener address; replaced whole, never changed in place,
    /// so that a delivery walks a list that nothing alters under it.
    typedef std::vector<std::shared_ptr<ListenerRegistration>> List;

    /// A listener that keeps what it learns as the metadata's own derived
    /// state (a relationship graph, the index) is told a change after every
    /// other listener, each kind in a band of its own: a change another
    /// listener refuses, and that the element therefore does not make, never
    /// reaches it. The index comes last, so that a graph's refusal leaves it
    /// alone too.
    static int listenerRank(PartitionMetadataListener const* listener);

    /// Rank, then address.
    struct ByPlace
    {
        bool operator()(std::shared_ptr<ListenerRegistration> const& registration,
                        std::pair<int, PartitionMetadataListener*> const& place) const
        {
            if (registration->rank_ != place.first)
                return registration->rank_ < place.first;
            return std::less<PartitionMetadataListener*>()(registration->listener_.get(), place.second);
        }
    };

    explicit Impl(PartitionMetadata* metadata);

    template <class Event>
    void deliver(Event const& event);
    /// deliver, going on past a listener that throws; the first exception
    /// passes once every listener has been told.
    template <class Event>
    void deliverToAll(Event const& event);

    std::shared_ptr<List const> listeners_;
    PartitionMetadata* metadata_;
    bool contentHasChanged_ = false;
};

} // namespace Metadata
} // namespace Kavrel

#endif
