#ifndef KAVREL_ESSENCE_AES3_CHANNELSTATUSLOADER_H
#define KAVREL_ESSENCE_AES3_CHANNELSTATUSLOADER_H

#include <Kavrel/Essence/AES3/ChannelStatus.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

/// Assembles one channel-status block from the bit stream of a channel, one
/// (framing, bit) pair per sub-frame. It borrows the ChannelStatus it fills,
/// which must outlive it. Bits before the first framing indication are
/// ignored; the bit that comes with it is bit 0 of the block. Once 192 bits
/// are stored the block is complete and everything that follows is ignored
/// until reset().
class KAVREL_API ChannelStatusLoader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Resets status to zeros.
    explicit ChannelStatusLoader(ChannelStatus& status);
    ~ChannelStatusLoader();
    ChannelStatusLoader(ChannelStatusLoader const&) = delete;
    ChannelStatusLoader& operator=(ChannelStatusLoader const&) = delete;

    /// Starts over: no bit recorded, not complete, the status all zeros.
    void reset();
    /// The channel-status bit of the next sub-frame. A framing indication while
    /// a block is being recorded throws Exceptions::InvalidFormat and changes
    /// nothing.
    void push(bool framing, bool bit);
    /// True once 192 bits are stored.
    bool isComplete() const;
    /// Sets or clears bit bitOffset (0 to 191) of the block;
    /// Exceptions::Assertion beyond it.
    void set(unsigned long bitOffset, bool value);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
