#ifndef KAVREL_PROTECTED_ESSENCE_AES3_S302MFRAME_H
#define KAVREL_PROTECTED_ESSENCE_AES3_S302MFRAME_H

// The pair frame of an SMPTE 302M packet, shared by the decoder and the
// encoder. On the wire each byte is read from its most significant bit; the
// frame is then the first channel's sample (least significant bit first), its
// V, U, C and F bits, the second channel's sample and its V, U, C and F bits.
// Reversing the bits of every byte turns the frame into one little-endian
// word whose bit k is the k-th bit of that sequence, so both directions are a
// byte-wise bit reversal and a few shifts.

#include <cstdint>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S302MFrame
{

/// Reverses the bit order inside each byte of x.
inline std::uint64_t reverseBitsOfBytes(std::uint64_t x)
{
    x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    return ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
}

/// The pair frame of samples of Bits bits (16, 20 or 24).
template <unsigned Bits>
struct Pair
{
    static_assert(Bits == 16 || Bits == 20 || Bits == 24, "302M codes 16, 20 or 24 bits");

    /// Bytes of one pair frame: two samples and eight flag bits.
    static constexpr unsigned BYTES = (2 * Bits + 8) / 8;
    static constexpr std::uint64_t SAMPLE_MASK = (std::uint64_t(1) << Bits) - 1;
    /// Bit positions, in the frame word, of the second sample and of the
    /// flags of each channel.
    static constexpr unsigned SECOND = Bits + 4;
    static constexpr unsigned V = 0;
    static constexpr unsigned U = 1;
    static constexpr unsigned C = 2;
    static constexpr unsigned F = 3;

    /// The frame word of the BYTES bytes at in.
    static std::uint64_t load(unsigned char const* in)
    {
        std::uint64_t w = 0;
        for (unsigned i = 0; i < BYTES; ++i)
            w |= std::uint64_t(in[i]) << (8 * i);
        return reverseBitsOfBytes(w);
    }

    /// Writes the BYTES bytes of the frame word w to out.
    static void store(unsigned char* out, std::uint64_t w)
    {
        w = reverseBitsOfBytes(w);
        for (unsigned i = 0; i < BYTES; ++i)
            out[i] = static_cast<unsigned char>(w >> (8 * i));
    }

    static std::uint32_t first(std::uint64_t w) { return static_cast<std::uint32_t>(w & SAMPLE_MASK); }
    static std::uint32_t second(std::uint64_t w) { return static_cast<std::uint32_t>(w >> SECOND & SAMPLE_MASK); }
    /// Flag f (V, U, C or F) of the first (channel 0) or second (1) channel.
    static bool flag(std::uint64_t w, unsigned channel, unsigned f)
    {
        return (w >> (Bits + channel * SECOND + f) & 1u) != 0;
    }

    /// The frame word of two samples with all flags clear.
    static std::uint64_t make(std::uint32_t a, std::uint32_t b)
    {
        return (std::uint64_t(a) & SAMPLE_MASK) | (std::uint64_t(b) & SAMPLE_MASK) << SECOND;
    }
};

} // namespace S302MFrame
} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
