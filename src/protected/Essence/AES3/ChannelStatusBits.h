#ifndef KAVREL_PROTECTED_ESSENCE_AES3_CHANNELSTATUSBITS_H
#define KAVREL_PROTECTED_ESSENCE_AES3_CHANNELSTATUSBITS_H

// Bit addressing of the channel-status block, shared by its loader and its
// dumper so that both refuse the same offsets.

#include <Kavrel/Essence/AES3/ChannelStatus.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace ChannelStatusBits
{

unsigned int const BLOCK_BITS = 8 * sizeof(ChannelStatusDataFormat);

inline void check(unsigned long bitOffset)
{
    KAVREL_ASSERT(bitOffset / 8 < sizeof(ChannelStatusDataFormat),
                  "bitOffset / 8 < sizeof (ChannelStatusDataFormat)");
}

inline bool get(unsigned char const* block, unsigned long bitOffset)
{
    return (block[bitOffset / 8] >> (bitOffset % 8) & 1u) != 0;
}

inline void put(unsigned char* block, unsigned long bitOffset, bool value)
{
    unsigned char const bit = static_cast<unsigned char>(1u << (bitOffset % 8));
    if (value)
        block[bitOffset / 8] = static_cast<unsigned char>(block[bitOffset / 8] | bit);
    else
        block[bitOffset / 8] = static_cast<unsigned char>(block[bitOffset / 8] & ~bit);
}

} // namespace ChannelStatusBits
} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
