#ifndef KAVREL_PROTECTED_GENERICCONTAINER_ITEMOUTPUT_H
#define KAVREL_PROTECTED_GENERICCONTAINER_ITEMOUTPUT_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <cstdint>
#include <map>
#include <memory>

namespace Kavrel
{
namespace GenericContainer
{

class ItemOutput;

/// What a generic container demultiplexer is to the outputs it makes: the
/// one that separates its input's items by track number and pushes each
/// track's bytes into that track's output. It owns the recursive mutex that
/// all its outputs share and a table of them (not owning: an output
/// removes itself when it dies). How it reads and separates its input is
/// its own business.
class Demultiplexer_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Demultiplexer_impl();
    virtual ~Demultiplexer_impl();
    Demultiplexer_impl(Demultiplexer_impl const&) = delete;
    Demultiplexer_impl& operator=(Demultiplexer_impl const&) = delete;

    /// Called by an empty output, with the mutex held, for about size more
    /// bytes of track trackNumber: pushes into any outputs (push_data),
    /// signals an end (signalEOS), or does nothing when it has nothing.
    virtual void demultiplex(std::uint32_t trackNumber, unsigned long long size) = 0;
    /// The demultiplexer's own input is exhausted.
    virtual bool endOfStream() const = 0;

    Platform::Synchronization::Mutex& mutex() const { return mutex_; }
    /// Lock mutex() around any use from several threads.
    std::map<std::uint32_t, ItemOutput*>& outputs() { return outputs_; }

private:
    mutable Platform::Synchronization::Mutex mutex_;
    std::map<std::uint32_t, ItemOutput*> outputs_;
};

/// The stream of one track of a demultiplexer, read as a slice source while
/// the demultiplexer pushes that track's bytes in. An empty output asks its
/// owner for more and holds the owner's mutex meanwhile, so that a reader
/// of another output of the same owner waits. Every operation, destruction
/// included, takes that mutex: outputs may be read, queried and destroyed
/// from several threads.
///
/// Keeps its owner alive; shares the pushed slices with whoever else holds
/// their blocks. Raises nothing of its own: the owner's exceptions pass
/// through with the mutex released and the cache as it was.
class ItemOutput : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ItemOutput(Templates::SharedPtr<Demultiplexer_impl> owner, std::uint32_t trackNumber,
               Platform::Synchronization::Mutex& mutex);
    /// Leaves the owner's table of outputs.
    ~ItemOutput() override;
    ItemOutput(ItemOutput const&) = delete;
    ItemOutput& operator=(ItemOutput const&) = delete;

    /// The oldest cached slice whole (size is only passed to the owner), or
    /// an empty slice when the owner has nothing.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Bytes handed out by read; skip does not count.
    unsigned long long absoluteOffset() const override;
    /// Nothing cached and either the owner's input or this track has ended.
    bool endOfStream() const override;
    unsigned long long skip(unsigned long long size) override;

    /// Takes over all of data's slices, in order; data is left empty.
    virtual void push_data(DataIO::Chain& data);
    virtual unsigned long long currentCachedSize();
    /// This track's stream has ended.
    virtual void signalEOS();

    std::uint32_t trackNumber() const { return trackNumber_; }

private:
    Templates::SharedPtr<Demultiplexer_impl> owner_;
    std::uint32_t trackNumber_;
    unsigned long long absoluteOffset_;
    bool endOfStream_;
    DataIO::Chain cache_;
    Platform::Synchronization::Mutex& mutex_;
    unsigned long long currentCachedSize_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
