#ifndef KAVREL_TESTS_SUPPORT_SEEKINGFILES_H
#define KAVREL_TESTS_SUPPORT_SEEKINGFILES_H

// Files of one essence container (BodySID 1, IndexSID 2) written byte by
// byte for the seeking benchmark and fuzz target, which have no test
// framework: a header, body partitions, a footer holding an index table,
// and a RIP.

#include <string>
#include <vector>

namespace SeekingFiles
{

typedef std::vector<unsigned char> Bytes;

inline void put(Bytes& out, unsigned long long value, int size)
{
    // Bytes above the eighth are the zeros a wider field starts with.
    for (int i = size - 1; i >= 0; --i)
        out.push_back(i < 8 ? static_cast<unsigned char>(value >> (8 * i)) : 0);
}

inline void append(Bytes& out, Bytes const& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes hexBytes(char const* text)
{
    Bytes out;
    for (char const* p = text; *p != 0;)
    {
        if (*p == ' ')
        {
            ++p;
            continue;
        }
        out.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

inline Bytes klv(Bytes const& key, Bytes const& value)
{
    Bytes out = key;
    out.push_back(0x83);
    put(out, value.size(), 3);
    append(out, value);
    return out;
}

inline void item(Bytes& out, unsigned int tag, unsigned long long value, int size)
{
    put(out, tag, 2);
    put(out, static_cast<unsigned long long>(size), 2);
    put(out, value, size);
}

/// An index segment of IndexSID 2, BodySID 1 at rateNumerator/rateDenominator
/// (25/1 unless given): constant (byteCount, no entries) or variable
/// (entries at the given offsets).
inline Bytes segment(long long start, long long duration, unsigned int byteCount, std::vector<unsigned long long> const& entries,
              unsigned int instance, unsigned int rateNumerator = 25, unsigned int rateDenominator = 1)
{
    Bytes v;
    put(v, 0x3c0a, 2);
    put(v, 16, 2);
    put(v, instance, 4);
    put(v, 0, 12);
    put(v, 0x3f0b, 2);
    put(v, 8, 2);
    put(v, rateNumerator, 4);
    put(v, rateDenominator, 4);
    item(v, 0x3f0c, static_cast<unsigned long long>(start), 8);
    item(v, 0x3f0d, static_cast<unsigned long long>(duration), 8);
    if (byteCount != 0)
        item(v, 0x3f05, byteCount, 4);
    item(v, 0x3f06, 2, 4);
    item(v, 0x3f07, 1, 4);
    if (!entries.empty())
    {
        put(v, 0x3f0a, 2);
        put(v, 8 + 11 * entries.size(), 2);
        put(v, entries.size(), 4);
        put(v, 11, 4);
        for (unsigned long long o : entries)
        {
            put(v, 0, 2);
            v.push_back(0x80);
            put(v, o, 8);
        }
    }
    return klv(hexBytes("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00"), v);
}

/// A partition pack (closed complete) of kind 2, 3 or 4.
inline Bytes pack(int kind, unsigned long long thisPartition, unsigned long long previous, unsigned long long footer,
           unsigned long long indexByteCount, unsigned int indexSID, unsigned long long bodyOffset, unsigned int bodySID)
{
    Bytes v;
    put(v, 1, 2);
    put(v, 3, 2);
    put(v, 1, 4);
    put(v, thisPartition, 8);
    put(v, previous, 8);
    put(v, footer, 8);
    put(v, 0, 8);
    put(v, indexByteCount, 8);
    put(v, indexSID, 4);
    put(v, bodyOffset, 8);
    put(v, bodySID, 4);
    append(v, hexBytes("06 0e 2b 34 04 01 01 01 0d 01 02 01 01 01 01 00"));
    put(v, 1, 4);
    put(v, 16, 4);
    append(v, hexBytes("06 0e 2b 34 04 01 01 02 0d 01 03 01 02 02 01 00"));
    Bytes key = hexBytes("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 02 04 00");
    key[13] = static_cast<unsigned char>(kind);
    return klv(key, v);
}

struct File
{
    Bytes bytes;
    std::vector<unsigned long long> packOffsets;
};

/// A header, one body partition per body (BodyOffsets running on), and a
/// footer holding `index`, with a RIP listing them all.
inline File build(std::vector<Bytes> const& bodies, Bytes const& index)
{
    unsigned long long const packSize = pack(2, 0, 0, 0, 0, 0, 0, 0).size();
    unsigned long long footer = packSize;
    for (Bytes const& b : bodies)
        footer += packSize + b.size();
    File f;
    f.bytes.reserve(footer + packSize + index.size() + 12 * (bodies.size() + 2) + 24);
    Bytes rip;
    f.packOffsets.push_back(0);
    append(f.bytes, pack(2, 0, 0, footer, 0, 0, 0, 0));
    put(rip, 0, 4);
    put(rip, 0, 8);
    unsigned long long previous = 0;
    unsigned long long bodyOffset = 0;
    for (Bytes const& b : bodies)
    {
        unsigned long long const at = f.bytes.size();
        f.packOffsets.push_back(at);
        append(f.bytes, pack(3, at, previous, footer, 0, 0, bodyOffset, 1));
        append(f.bytes, b);
        bodyOffset += b.size();
        put(rip, 1, 4);
        put(rip, at, 8);
        previous = at;
    }
    f.packOffsets.push_back(f.bytes.size());
    append(f.bytes, pack(4, footer, previous, footer, index.size(), 2, 0, 0));
    append(f.bytes, index);
    put(rip, 0, 4);
    put(rip, footer, 8);
    put(rip, 16 + 4 + rip.size() + 4, 4);
    append(f.bytes, klv(hexBytes("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 11 01 00"), rip));
    return f;
}

/// `partitions` body partitions of one 1000-byte picture element each.
inline File build(unsigned int partitions, Bytes const& index)
{
    Bytes element = hexBytes("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 01");
    element.push_back(0x83);
    put(element, 1000 - 20, 3);
    element.resize(1000, 0x5a);
    return build(std::vector<Bytes>(partitions, element), index);
}

} // namespace SeekingFiles

#endif
