#ifndef KAVREL_PROTECTED_ESSENCE_AES3_SUBFRAME_H
#define KAVREL_PROTECTED_ESSENCE_AES3_SUBFRAME_H

// The sub-frame coder, inline, for the loops of the multiplexer and the
// demultiplexer, which run it for every sample of every channel.

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace SubFrame
{

unsigned int const BLOCK_START_BIT = 1u << 3;
unsigned int const VALIDITY_BIT = 1u << 28;
unsigned int const USER_BIT = 1u << 29;
unsigned int const CHANNEL_STATUS_BIT = 1u << 30;
unsigned int const PARITY_BIT = 1u << 31;

inline unsigned int parityOf(unsigned int word)
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned int>(__builtin_parity(word));
#else
    word ^= word >> 16;
    word ^= word >> 8;
    word ^= word >> 4;
    return (0x6996u >> (word & 0x0F)) & 1u;
#endif
}

/// The word without its parity bit: channel, F, sample, V, U, C.
inline unsigned int wordOf(unsigned int sample, unsigned int channel, bool blockStart, bool channelStatus,
                           bool userBit, bool validity)
{
    return (channel & 0x07u) | (blockStart ? BLOCK_START_BIT : 0u) | ((sample & 0xFFFFFFu) << 4) |
           (validity ? VALIDITY_BIT : 0u) | (userBit ? USER_BIT : 0u) | (channelStatus ? CHANNEL_STATUS_BIT : 0u);
}

/// Sets the parity so that bits 4-31 hold an even number of ones.
inline unsigned int withParity(unsigned int word)
{
    return word | (parityOf(word & 0x7FFFFFF0u) << 31);
}

inline unsigned char* store(unsigned char* destination, unsigned int word)
{
    destination[0] = static_cast<unsigned char>(word);
    destination[1] = static_cast<unsigned char>(word >> 8);
    destination[2] = static_cast<unsigned char>(word >> 16);
    destination[3] = static_cast<unsigned char>(word >> 24);
    return destination + 4;
}

inline unsigned int load(unsigned char const* source)
{
    return static_cast<unsigned int>(source[0]) | (static_cast<unsigned int>(source[1]) << 8) |
           (static_cast<unsigned int>(source[2]) << 16) | (static_cast<unsigned int>(source[3]) << 24);
}

inline unsigned char* encode(unsigned char* destination, unsigned int sample, unsigned int channel,
                             bool blockStart, bool channelStatus, bool userBit, bool validity)
{
    return store(destination, withParity(wordOf(sample, channel, blockStart, channelStatus, userBit, validity)));
}

/// The 3 sample bytes of a sub-frame word, little-endian; 00 00 80 for an
/// invalid one unless its validity is ignored.
inline void decodeWord(unsigned char* destination, unsigned int word, bool ignoreValidity)
{
    if ((word & VALIDITY_BIT) != 0 && !ignoreValidity)
    {
        destination[0] = 0x00;
        destination[1] = 0x00;
        destination[2] = 0x80;
        return;
    }
    destination[0] = static_cast<unsigned char>(word >> 4);
    destination[1] = static_cast<unsigned char>(word >> 12);
    destination[2] = static_cast<unsigned char>(word >> 20);
}

} // namespace SubFrame
} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
