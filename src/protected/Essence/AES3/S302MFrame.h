#ifndef KAVREL_PROTECTED_ESSENCE_AES3_S302MFRAME_H
#define KAVREL_PROTECTED_ESSENCE_AES3_S302MFRAME_H

// The pair frame of an SMPTE 302M packet, shared by the decoder and the
// encoder. On the wire each byte is read from its most significant bit; the
// frame is then the first channel's sample (least significant bit first), its
// V, U, C and F bits, the second channel's sample and its V, U, C and F bits.
// Reversing the bits of every byte turns the frame into one little-endian
// word whose bit k is the k-th bit of that sequence, so both directions are a
// byte-wise bit reversal of the whole buffer (vectorised) and a few shifts
// per frame.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S302MFrame
{

/// The largest audio packet size a header can give: the 16-bit field full.
unsigned long long const MAXIMUM_AUDIO_PACKET_SIZE = 65535;

/// Whether 8 bytes copied into a 64-bit word give the little-endian value,
/// which lets the coders move a frame with one load or store.
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool LITTLE_ENDIAN_HOST = true;
#else
constexpr bool LITTLE_ENDIAN_HOST = false;
#endif

/// The little-endian value of the first n bytes at p; with wide, 8 bytes
/// may be read (the rest are masked off).
inline std::uint64_t loadLittleEndian(unsigned char const* p, unsigned n, bool wide)
{
    if (LITTLE_ENDIAN_HOST && wide)
    {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return n >= 8 ? w : w & ((std::uint64_t(1) << (8 * n)) - 1);
    }
    std::uint64_t w = 0;
    for (unsigned i = 0; i < n; ++i)
        w |= std::uint64_t(p[i]) << (8 * i);
    return w;
}

/// Writes the low n bytes of w at p, little-endian; with wide, 8 bytes may
/// be written (the bytes past n are overwritten later by the caller).
inline void storeLittleEndian(unsigned char* p, std::uint64_t w, unsigned n, bool wide)
{
    if (LITTLE_ENDIAN_HOST && wide)
    {
        std::memcpy(p, &w, 8);
        return;
    }
    for (unsigned i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(w >> (8 * i));
}

/// Reverses the bit order inside each byte of x.
inline std::uint64_t reverseBitsOfBytes(std::uint64_t x)
{
    x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    return ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
}

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define KAVREL_S302M_SSSE3 1
#include <tmmintrin.h>

/// Sixteen bytes at a time through nibble tables, where the processor has
/// SSSE3; returns the bytes done.
__attribute__((target("ssse3"))) inline std::size_t reverseBitsSSSE3(unsigned char* out, unsigned char const* in,
                                                                      std::size_t size)
{
    __m128i const low = _mm_setr_epi8(0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A, 0x06, 0x0E, 0x01, 0x09, 0x05, 0x0D, 0x03,
                                      0x0B, 0x07, 0x0F);
    __m128i const high = _mm_slli_epi16(low, 4);
    __m128i const nibble = _mm_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16)
    {
        __m128i const x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + i));
        __m128i const l = _mm_shuffle_epi8(high, _mm_and_si128(x, nibble));
        __m128i const h = _mm_shuffle_epi8(low, _mm_and_si128(_mm_srli_epi16(x, 4), nibble));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(l, h));
    }
    return i;
}

#include <immintrin.h>

/// The same, thirty-two bytes at a time, where the processor has AVX2.
__attribute__((target("avx2"))) inline std::size_t reverseBitsAVX2(unsigned char* out, unsigned char const* in,
                                                                    std::size_t size)
{
    __m256i const low = _mm256_setr_epi8(0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A, 0x06, 0x0E, 0x01, 0x09, 0x05, 0x0D,
                                         0x03, 0x0B, 0x07, 0x0F, 0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A, 0x06, 0x0E,
                                         0x01, 0x09, 0x05, 0x0D, 0x03, 0x0B, 0x07, 0x0F);
    __m256i const high = _mm256_slli_epi16(low, 4);
    __m256i const nibble = _mm256_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
    {
        __m256i const x = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(in + i));
        __m256i const l = _mm256_shuffle_epi8(high, _mm256_and_si256(x, nibble));
        __m256i const h = _mm256_shuffle_epi8(low, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(l, h));
    }
    return i;
}
#endif

/// Reverses the bit order inside each of size bytes from in to out; in and
/// out may be the same buffer.
inline void reverseBitsOfBuffer(unsigned char* out, unsigned char const* in, std::size_t size)
{
    std::size_t i = 0;
#if defined(KAVREL_S302M_SSSE3)
    static bool const avx2 = __builtin_cpu_supports("avx2");
    static bool const ssse3 = __builtin_cpu_supports("ssse3");
    if (avx2)
        i = reverseBitsAVX2(out, in, size);
    if (ssse3)
        i += reverseBitsSSSE3(out + i, in + i, size - i);
#endif
#if defined(__SSE2__)
    __m128i const m1 = _mm_set1_epi8(0x55);
    __m128i const m2 = _mm_set1_epi8(0x33);
    __m128i const m4 = _mm_set1_epi8(0x0F);
    for (; i + 16 <= size; i += 16)
    {
        // Shifts by 16-bit lanes: the masks drop what crosses a byte.
        __m128i x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + i));
        x = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 1), m1), _mm_slli_epi16(_mm_and_si128(x, m1), 1));
        x = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 2), m2), _mm_slli_epi16(_mm_and_si128(x, m2), 2));
        x = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 4), m4), _mm_slli_epi16(_mm_and_si128(x, m4), 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    }
#endif
    for (; i + 8 <= size; i += 8)
    {
        std::uint64_t w;
        std::memcpy(&w, in + i, 8);
        w = reverseBitsOfBytes(w);
        std::memcpy(out + i, &w, 8);
    }
    for (; i < size; ++i)
        out[i] = static_cast<unsigned char>(reverseBitsOfBytes(in[i]));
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

    /// The frame word of the BYTES bytes at in, which hold a frame whose
    /// bytes were bit-reversed; with wide, 8 bytes may be read.
    static std::uint64_t word(unsigned char const* in, bool wide)
    {
        return loadLittleEndian(in, BYTES, wide);
    }

    /// Writes the frame word w to out as BYTES bytes that still need their
    /// bits reversed; with wide, 8 bytes may be written.
    static void put(unsigned char* out, std::uint64_t w, bool wide) { storeLittleEndian(out, w, BYTES, wide); }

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
