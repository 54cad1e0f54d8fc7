#ifndef KAVREL_TESTS_SUPPORT_ESSENCEMANIFEST_H
#define KAVREL_TESTS_SUPPORT_ESSENCEMANIFEST_H

// The essence fixtures written by independent tools: where they are
// (KAVREL_ESSENCE_DIR), their manifest, the bytes of a file, and the MD5 the
// manifest gives for decoded data.
//
//     EssenceManifest::Fixtures fixtures;        // GTEST_SKIP() when !fixtures.available()
//     MiniJson::Value const& entry = fixtures.entry("wav_s16_stereo.wav");
//     EssenceManifest::Bytes bytes = fixtures.bytes("wav_s16_stereo.wav");

#include "MiniJson.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace EssenceManifest
{

typedef std::vector<unsigned char> Bytes;

inline bool readFile(std::string const& path, std::string& contents)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return true;
}

/// The fixture directory and its manifest (an object keyed by file name).
class Fixtures
{
public:
    Fixtures()
    {
#ifdef KAVREL_ESSENCE_DIR
        directory_ = KAVREL_ESSENCE_DIR;
        std::string text;
        if (readFile(directory_ + "/manifest.json", text))
        {
            manifest_ = MiniJson::Value::parse(text);
            available_ = true;
        }
#endif
    }

    bool available() const { return available_; }
    std::string const& directory() const { return directory_; }
    MiniJson::Value const& manifest() const { return manifest_; }
    bool has(std::string const& name) const { return available_ && manifest_.has(name); }
    MiniJson::Value const& entry(std::string const& name) const { return manifest_[name]; }
    std::string path(std::string const& name) const { return directory_ + "/" + name; }

    Bytes bytes(std::string const& name) const
    {
        std::string contents;
        if (!readFile(path(name), contents))
            throw std::runtime_error("cannot read " + path(name));
        return Bytes(contents.begin(), contents.end());
    }

private:
    bool available_ = false;
    std::string directory_;
    MiniJson::Value manifest_;
};

/// MD5 (RFC 1321) of bytes, as 32 lower-case hexadecimal digits.
inline std::string md5(unsigned char const* data, std::size_t size)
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
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

    Bytes message(data, data + size);
    message.push_back(0x80);
    while (message.size() % 64 != 56)
        message.push_back(0);
    std::uint64_t const bits = static_cast<std::uint64_t>(size) * 8;
    for (int i = 0; i < 8; ++i)
        message.push_back(static_cast<unsigned char>(bits >> (8 * i)));

    for (std::size_t block = 0; block < message.size(); block += 64)
    {
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(message[block + 4 * i]) | std::uint32_t(message[block + 4 * i + 1]) << 8 |
                   std::uint32_t(message[block + 4 * i + 2]) << 16 | std::uint32_t(message[block + 4 * i + 3]) << 24;
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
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
            b = b + ((rotated << R[i]) | (rotated >> (32 - R[i])));
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }

    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint32_t word : h)
        for (int i = 0; i < 4; ++i)
        {
            unsigned char const byte = static_cast<unsigned char>(word >> (8 * i));
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    return text;
}

inline std::string md5(Bytes const& bytes)
{
    return md5(bytes.data(), bytes.size());
}

} // namespace EssenceManifest

#endif
