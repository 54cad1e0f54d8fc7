#ifndef KAVREL_PROTECTED_MXFIO_WRITING_SOURCEHANDLERS_H
#define KAVREL_PROTECTED_MXFIO_WRITING_SOURCEHANDLERS_H

// The pull creator's view of each stream it writes (one handler per
// BodySID) and its dispatch to the creator listeners.

#include <Kavrel/MXFIO/Writing/AbstractPartitionWriter.h>
#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>
#include <Kavrel/MXFIO/Writing/CreatorListener.h>
#include <Kavrel/MXFIO/Writing/GenericStreamPartitionWriter.h>
#include <Kavrel/MXFIO/Writing/PartitionWriter.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "MXFIO/Writing/LayoutProperties.h"
#include "MXFIO/Writing/PartitionRequest.h"

#include <functional>
#include <memory>
#include <set>

namespace Kavrel
{
namespace GenericContainer
{
class Source;
}
namespace Metadata
{
namespace Structural
{
class ContentStorage;
}
} // namespace Metadata

namespace MXFIO
{

class GenericContainerSourceHandler;

/// One stream of a pull creator: its partition writer and the counters the
/// partition and interleaving decisions rest on. It reads the creator's
/// options through layout_ (never a copy) and does not own the writer; the
/// derived handlers hold it by shared pointer. The creator reads and resets
/// the three counters directly.
class BaseSourceHandler
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::SharedPtr<FutureUpdater, Templates::LockedCounter> FutureUpdaterPtr;

    BaseSourceHandler(LayoutProperties const& layout, AbstractPartitionWriter* writer);
    virtual ~BaseSourceHandler();
    BaseSourceHandler(BaseSourceHandler const&) = delete;
    BaseSourceHandler& operator=(BaseSourceHandler const&) = delete;

    /// Hooks of an essence-container writer; here they do nothing (false).
    virtual void serializationOrder(Metadata::PartitionMetadata::SerializationOrder order);
    virtual void updateEssenceContainerData(Metadata::PartitionMetadata& metadata,
                                            Metadata::Structural::ContentStorage* storage);
    virtual void finalizeEssenceMetadata();
    virtual bool indexesAfterEndOfEssence() const;

    /// The writer's next bytes; adds their duration to both durations and
    /// one to the unit count. The writer's exceptions pass through.
    void writeData(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater);

    /// Not called by the creator; kept for the writers that honour it.
    virtual void endOfFooterKAGSize(unsigned int kag);

    /// The writer's writePartition for the request, into out.
    AbstractPartitionWriter::PartitionResult writePartition(PartitionRequest& request, DataIO::Chain& out);

    /// This handler as an essence-container handler (also the header and
    /// footer handler), or null for a generic stream.
    virtual GenericContainerSourceHandler* essenceContainer();

    AbstractPartitionWriter* writer() const { return writer_; }
    LayoutProperties const& layout() const { return layout_; }

    LayoutProperties const& layout_;
    AbstractPartitionWriter* writer_;
    /// Essence duration since the stream last became current, less the
    /// multiplex periods already consumed.
    Templates::Rational<long long> sequentialDuration_;
    /// writeData calls in the current partition.
    unsigned int editUnitsInPartition_;
    /// Essence duration in the current partition.
    Templates::Rational<long long> partitionDuration_;
};

/// The handler of an essence container (over its PartitionWriter) and of the
/// header and footer (over a BasePartitionWriter without a source, filed
/// under BodySID 0). Shares the writer; forwards the hooks to it.
class GenericContainerSourceHandler : public BaseSourceHandler
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::SharedPtr<BasePartitionWriter, Templates::LockedCounter> WriterPtr;

    /// Exceptions::Assertion "px_ != 0" for an empty writer.
    GenericContainerSourceHandler(LayoutProperties const& layout, WriterPtr writer);
    ~GenericContainerSourceHandler() override;

    void serializationOrder(Metadata::PartitionMetadata::SerializationOrder order) override;
    void updateEssenceContainerData(Metadata::PartitionMetadata& metadata,
                                    Metadata::Structural::ContentStorage* storage) override;
    void finalizeEssenceMetadata() override;
    bool indexesAfterEndOfEssence() const override;
    void endOfFooterKAGSize(unsigned int kag) override;
    GenericContainerSourceHandler* essenceContainer() override;

    BasePartitionWriter& baseWriter() const { return *sharedWriter_; }
    /// The writer as an essence-container writer, or null for the header
    /// and footer writer.
    PartitionWriter* partitionWriter() const { return partitionWriter_; }
    /// The container's source, or null when the writer has none.
    GenericContainer::Source* source() const;
    /// The source says every edit unit has the same size; false without one.
    bool isCBE() const;

    WriterPtr sharedWriter_;

private:
    PartitionWriter* partitionWriter_;
};

/// The handler of a generic stream: base defaults for every hook (no
/// metadata, no index after the essence).
class GenericStreamSourceHandler : public BaseSourceHandler
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::SharedPtr<GenericStreamPartitionWriter, Templates::LockedCounter> WriterPtr;

    /// Exceptions::Assertion "px_ != 0" for an empty writer.
    GenericStreamSourceHandler(LayoutProperties const& layout, WriterPtr writer);
    ~GenericStreamSourceHandler() override;

    WriterPtr sharedWriter_;
};

typedef Templates::SharedPtr<BaseSourceHandler, Templates::LockedCounter> SourceHandlerPtr;

/// Listeners kept once each, in ascending address order, not owned.
template <class Listener>
class ListenerManager
{
public:
    typedef std::set<Listener*, std::less<Listener*>> ListenerSet;

    void add(Listener* listener) { listeners_.insert(listener); }
    void remove(Listener* listener) { listeners_.erase(listener); }
    void clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    ListenerSet const& listeners() const { return listeners_; }

    /// Applies a copy of caller to every listener in order; an exception
    /// from a listener stops the walk and passes through.
    template <class Caller>
    void call(Caller caller) const
    {
        for (typename ListenerSet::const_iterator it = listeners_.begin(); it != listeners_.end(); ++it)
            caller(**it);
    }

private:
    ListenerSet listeners_;
};

/// handlePartition(offset, pack, packLength) on each listener.
struct HandlePartitionCaller
{
    HandlePartitionCaller(unsigned long long offset, CreatorListener::PartitionPackPtr pack,
                          unsigned long long packLength)
        : offset(offset), pack(pack), packLength(packLength)
    {
    }
    void operator()(CreatorListener& listener) const { listener.handlePartition(offset, pack, packLength); }

    unsigned long long offset;
    CreatorListener::PartitionPackPtr pack;
    unsigned long long packLength;
};

/// handleFutureUpdater(offset, updater) on each listener.
struct HandleFutureUpdaterCaller
{
    HandleFutureUpdaterCaller(unsigned long long offset, CreatorListener::FutureUpdaterPtr updater)
        : offset(offset), updater(updater)
    {
    }
    void operator()(CreatorListener& listener) const { listener.handleFutureUpdater(offset, updater); }

    unsigned long long offset;
    CreatorListener::FutureUpdaterPtr updater;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
