/*
 * Computes an MD5 digest over a byte stream handed over in pieces of whatever size. Data flows
 * through update, which passes whole 64-byte blocks to block and keeps the remainder buffered
 * until more arrives; block folds each one into four 32-bit chaining words. hex ends the message
 * by sending its padding and length through the same update, reads the digest from those words and
 * resets, so one object can serve several messages in turn.
 */
#ifndef KAVREL_TOOLS_COMMON_MD5_H
#define KAVREL_TOOLS_COMMON_MD5_H

// MD5 (RFC 1321), fed in pieces, so that a track of gigabytes is digested as
// it is read without being held. Used by the tools and by the tests that
// compare essence with the manifests of independent readings.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace KavrelTools
{

class MD5
{
public:
    MD5() { reset(); }

    void reset()
    {
        h_[0] = 0x67452301;
        h_[1] = 0xefcdab89;
        h_[2] = 0x98badcfe;
        h_[3] = 0x10325476;
        total_ = 0;
        pending_ = 0;
    }

    void update(unsigned char const* data, std::size_t size)
    {
        total_ += size;
        if (pending_ > 0)
        {
            // Tops up the partial block first: with 60 bytes pending and 10 arriving, take is 4,
            // that block is digested and 6 bytes remain for the copy at the end.
            std::size_t const take = size < 64 - pending_ ? size : 64 - pending_;
            std::memcpy(buffer_ + pending_, data, take);
            pending_ += take;
            data += take;
            size -= take;
            // Still short of a block: going on would let the final copy overwrite the start of the
            // buffer.
            if (pending_ < 64)
                return;
            block(buffer_);
            pending_ = 0;
        }
        for (; size >= 64; data += 64, size -= 64)
            block(data);
        std::memcpy(buffer_, data, size);
        pending_ = size;
    }

    /// The digest as 32 lower-case hexadecimal digits; the state starts anew.
    std::string hex()
    {
        // Taken before the padding goes through update, which adds to total_ too.
        std::uint64_t const bits = total_ * 8;
        unsigned char tail[72] = {0x80};
        // Pads to 56 modulo 64, leaving 8 bytes for the length. With 3 bytes pending, padding is
        // 53 and 3 + 53 + 8 = 64; with 60 pending it is 60 and the tail spills into a second
        // block, 128 in all. It ranges from 1 to 64, so 72 bytes of tail suffice.
        std::size_t const padding = (pending_ < 56 ? 56 : 120) - pending_;
        for (int i = 0; i < 8; ++i)
            tail[padding + i] = static_cast<unsigned char>(bits >> (8 * i));
        update(tail, padding + 8);

        static char const digits[] = "0123456789abcdef";
        std::string text;
        for (std::uint32_t word : h_)
            for (int i = 0; i < 4; ++i)
            {
                // Low byte first: a word 0x67452301 is written as 01234567.
                unsigned char const byte = static_cast<unsigned char>(word >> (8 * i));
                text += digits[byte >> 4];
                text += digits[byte & 15];
            }
        reset();
        return text;
    }

    static std::string of(unsigned char const* data, std::size_t size)
    {
        MD5 md5;
        md5.update(data, size);
        return md5.hex();
    }

private:
    void block(unsigned char const* p)
    {
        static std::uint32_t const K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static unsigned const R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(p[4 * i]) | std::uint32_t(p[4 * i + 1]) << 8 | std::uint32_t(p[4 * i + 2]) << 16 |
                   std::uint32_t(p[4 * i + 3]) << 24;
        std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
        for (unsigned i = 0; i < 64; ++i)
        {
            std::uint32_t f;
            unsigned g;
            if (i < 16)
            {
                f = (b & c) | (~b & d);
                g = i;
            }
            else if (i < 32)
            {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            }
            else if (i < 48)
            {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            }
            else
            {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            std::uint32_t const rotated = a + f + K[i] + w[g];
            a = d;
            d = c;
            c = b;
            // R runs from 4 to 23, so neither shift reaches the full width of 32, which would be
            // undefined.
            b = b + ((rotated << R[i]) | (rotated >> (32 - R[i])));
        }
        // Adding to the previous words, not replacing them, chains each block to those before it.
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
    }

    std::uint32_t h_[4];
    std::uint64_t total_;
    unsigned char buffer_[64];
    std::size_t pending_;
};

} // namespace KavrelTools

#endif
