#ifndef KAVREL_ESSENCE_AES3_CHANNELSTATUSDUMPER_H
#define KAVREL_ESSENCE_AES3_CHANNELSTATUSDUMPER_H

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

/// Replays a channel-status block as the bit stream of a channel, one
/// (framing, bit) pair per sub-frame, for writers of AES3 sub-frames. It
/// borrows the ChannelStatus it reads, which must outlive it; the block is
/// repeated every 192 pairs, framing set on every bit 0.
class KAVREL_API ChannelStatusDumper
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit ChannelStatusDumper(ChannelStatus& status);
    ~ChannelStatusDumper();
    ChannelStatusDumper(ChannelStatusDumper const&) = delete;
    ChannelStatusDumper& operator=(ChannelStatusDumper const&) = delete;

    /// Back to bit 0, framing next.
    void reset();
    /// The framing indication and the bit of the next sub-frame.
    void pop(bool& framing, bool& bit);
    /// Bit bitOffset (0 to 191) of the block; Exceptions::Assertion beyond it.
    bool get(unsigned long bitOffset) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
