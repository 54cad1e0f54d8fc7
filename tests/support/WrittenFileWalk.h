#ifndef KAVREL_TESTS_SUPPORT_WRITTENFILEWALK_H
#define KAVREL_TESTS_SUPPORT_WRITTENFILEWALK_H

// A plain KLV walk of a written file, with nothing of the library's reading
// side: one KLV after the other to the last byte, every partition pack with
// its fields, its HeaderByteCount and IndexByteCount spans walked as KLVs and
// checked against the KAG grid, the essence between partitions, and the
// random index pack, all cross-checked. What does not hold is a problem in
// the walk's list, so a test can report them all or expect a particular one.

#include <PartitionWritingFixtures.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace WrittenFileWalk
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;

inline unsigned long long readBE(Bytes const& b, std::size_t at, int width)
{
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | b.at(at + i);
    return v;
}

inline bool keyIs(Bytes const& b, std::size_t at, Bytes const& key)
{
    return at + key.size() <= b.size() && std::equal(key.begin(), key.end(), b.begin() + at);
}

inline bool isFill(Bytes const& b, std::size_t at)
{
    // The version byte (7) of the fill key differs between writers.
    static Bytes const key = hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00");
    if (at + 16 > b.size())
        return false;
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 7 && b[at + i] != key[i])
            return false;
    return true;
}

inline bool isPack(Bytes const& b, std::size_t at)
{
    static Bytes const prefix = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01");
    return keyIs(b, at, prefix) && at + 16 <= b.size() && b[at + 13] >= 2 && b[at + 13] <= 4 && b[at + 15] == 0;
}

inline bool isPrimer(Bytes const& b, std::size_t at)
{
    static Bytes const key = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 05 01 00");
    return keyIs(b, at, key);
}

inline bool isRIP(Bytes const& b, std::size_t at)
{
    static Bytes const key = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 11 01 00");
    return keyIs(b, at, key);
}

inline bool isIndexSegment(Bytes const& b, std::size_t at)
{
    static Bytes const key = PartitionWritingFixtures::indexTableSegmentKey();
    return keyIs(b, at, key);
}

/// The size of the KLV at at (key, BER length, value), 0 when it does not
/// fit in the file. The key and length header size goes to header.
inline unsigned long long klvSize(Bytes const& b, std::size_t at, unsigned long long* header = nullptr)
{
    if (at + 17 > b.size())
        return 0;
    unsigned char const first = b[at + 16];
    unsigned long long length = first, head = 17;
    if (first & 0x80)
    {
        int const n = first & 0x7f;
        if (n == 0 || n > 8 || at + 17 + n > b.size())
            return 0;
        length = readBE(b, at + 17, n);
        head += n;
    }
    if (length > b.size() - at - head)
        return 0;
    if (header != nullptr)
        *header = head;
    return head + length;
}

/// Walks the KLVs of [from, to) and tells whether they end exactly at to;
/// counts the index table segments among them.
inline bool spanIsKLVs(Bytes const& b, unsigned long long from, unsigned long long to, unsigned* indexSegments = nullptr)
{
    while (from < to)
    {
        unsigned long long const n = klvSize(b, from);
        if (n == 0)
            return false;
        if (indexSegments != nullptr && isIndexSegment(b, from))
            ++*indexSegments;
        from += n;
    }
    return from == to;
}

/// One partition found by the walk: the pack's fields as written, and what
/// came after it.
struct WalkedPartition : PartitionWritingFixtures::PackFields
{
    unsigned long long offset = 0;
    /// Pack KLV and the fill after it.
    unsigned long long packLength = 0;
    /// Essence KLVs (not fill) after the partition's metadata and index.
    unsigned elements = 0;
    unsigned long long essenceBytes = 0;
    /// Where each of those elements starts in the walked bytes.
    std::vector<std::size_t> elementsAt;
};

struct Walk
{
    std::vector<WalkedPartition> partitions;
    std::vector<std::pair<unsigned long long, unsigned long long>> rip; // (BodySID, offset)
    bool ripFound = false;
    std::vector<std::string> problems;

    /// Partitions and essence as one line: a partition is its kind letter
    /// (H, B, F) and BodySID, "m" when it carries metadata, "x" when it
    /// carries index; essence is "e" and the number of elements. "R" ends a
    /// file with a random index pack.
    std::string layout() const
    {
        std::ostringstream s;
        for (WalkedPartition const& p : partitions)
        {
            if (&p != &partitions.front())
                s << ' ';
            s << (p.kind == 2 ? 'H' : p.kind == 3 ? 'B' : 'F') << p.bodySID;
            if (p.headerByteCount != 0)
                s << 'm';
            if (p.indexByteCount != 0)
                s << 'x';
            if (p.elements != 0)
                s << " e" << p.elements;
        }
        if (ripFound)
            s << " R";
        return s.str();
    }

    /// Elements (after any partition's spans) whose key is key.
    unsigned elementsKeyed(Bytes const& file, Bytes const& key) const
    {
        unsigned n = 0;
        for (WalkedPartition const& p : partitions)
            for (std::size_t at : p.elementsAt)
                if (keyIs(file, at, key))
                    ++n;
        return n;
    }
};

inline std::string labelText(Bytes const& b, std::size_t at)
{
    std::string s;
    char two[4];
    for (std::size_t i = 0; i < 16; ++i)
    {
        std::snprintf(two, sizeof two, i == 0 ? "%02x" : " %02x", b[at + i]);
        s += two;
    }
    return s;
}

/// Walks a file from its first byte (after a run-in of runIn bytes in file):
/// every partition with its pack fields, checked spans and KAG grid, the
/// essence after it, and the random index pack, cross-checked against each
/// other. headerGridShift is how many bytes before the header pack its KAG
/// grid starts (a run-in that counts in the grid but is not in file).
inline Walk walk(Bytes const& file, unsigned long long runIn = 0, unsigned long long headerGridShift = 0)
{
    Walk w;
    auto problem = [&w](std::string const& text) { w.problems.push_back(text); };
    std::size_t at = runIn;
    while (at < file.size())
    {
        unsigned long long header = 0;
        unsigned long long const n = klvSize(file, at, &header);
        if (n == 0)
        {
            problem("no KLV at " + std::to_string(at - runIn));
            break;
        }
        if (isPack(file, at))
        {
            WalkedPartition p;
            p.offset = at - runIn;
            std::string const where = "partition at " + std::to_string(p.offset);
            if (n - header < 88)
            {
                problem(where + ": pack of " + std::to_string(n - header) + " bytes");
                break;
            }
            p.kind = file[at + 13];
            p.status = file[at + 14];
            std::size_t const v = at + header;
            p.major = static_cast<unsigned>(readBE(file, v, 2));
            p.minor = static_cast<unsigned>(readBE(file, v + 2, 2));
            p.kag = readBE(file, v + 4, 4);
            p.thisPartition = readBE(file, v + 8, 8);
            p.previousPartition = readBE(file, v + 16, 8);
            p.footerPartition = readBE(file, v + 24, 8);
            p.headerByteCount = readBE(file, v + 32, 8);
            p.indexByteCount = readBE(file, v + 40, 8);
            p.indexSID = readBE(file, v + 48, 4);
            p.bodyOffset = readBE(file, v + 52, 8);
            p.bodySID = readBE(file, v + 60, 4);
            p.operationalPattern = labelText(file, v + 64);
            unsigned long long const labels = readBE(file, v + 80, 4);
            if (readBE(file, v + 84, 4) != 16 || labels > (n - header - 88) / 16)
                problem(where + ": essence container batch");
            else
                for (unsigned long long i = 0; i < labels; ++i)
                    p.essenceContainers.push_back(labelText(file, v + 88 + 16 * i));
            std::size_t next = at + n;
            while (next < file.size() && isFill(file, next) && klvSize(file, next) != 0)
                next += klvSize(file, next);
            p.packLength = next - at;
            if (p.thisPartition != p.offset)
                problem(where + ": ThisPartition " + std::to_string(p.thisPartition));
            unsigned long long const previous = w.partitions.empty() ? 0 : w.partitions.back().offset;
            if (p.previousPartition != previous)
                problem(where + ": PreviousPartition " + std::to_string(p.previousPartition));
            if (p.kind == 4 && p.footerPartition != p.offset)
                problem("footer's FooterPartition " + std::to_string(p.footerPartition));
            if (p.kind != 4 && p.footerPartition != 0)
                problem(where + ": FooterPartition before the footer");
            if (p.headerByteCount == 0 && p.status != 4 && p.status != 0x11)
                problem(where + ": no metadata, status " + std::to_string(p.status));
            unsigned long long const metadataEnd = next + p.headerByteCount;
            unsigned long long const indexEnd = metadataEnd + p.indexByteCount;
            unsigned metadataIndexSegments = 0;
            if (indexEnd > file.size() || !spanIsKLVs(file, next, metadataEnd, &metadataIndexSegments) ||
                !spanIsKLVs(file, metadataEnd, indexEnd))
            {
                problem(where + ": HeaderByteCount or IndexByteCount span");
                w.partitions.push_back(p);
                break;
            }
            if (metadataIndexSegments != 0)
                problem(where + ": index table segment inside the metadata");
            if (p.kag > 1)
            {
                unsigned long long const base = at - (p.kind == 2 ? headerGridShift : 0);
                if ((next - base) % p.kag != 0)
                    problem(where + ": metadata off the KAG grid");
                if ((p.headerByteCount != 0 || p.indexByteCount != 0) && (metadataEnd - base) % p.kag != 0)
                    problem(where + ": index off the KAG grid");
                if ((p.headerByteCount != 0 || p.indexByteCount != 0) && (indexEnd - base) % p.kag != 0)
                    problem(where + ": end of the index off the KAG grid");
            }
            if (p.headerByteCount != 0 && !isPrimer(file, next))
                problem(where + ": metadata does not start with a primer");
            if (p.indexByteCount != 0 && !isIndexSegment(file, metadataEnd))
                problem(where + ": index does not start with an index table segment");
            w.partitions.push_back(p);
            at = indexEnd;
            continue;
        }
        if (isRIP(file, at))
        {
            w.ripFound = true;
            unsigned long long const value = n - header;
            if (value < 4 || (value - 4) % 12 != 0)
                problem("RIP's value of " + std::to_string(value) + " bytes");
            unsigned long long const pairs = value < 4 ? 0 : (value - 4) / 12;
            std::size_t const v = at + header;
            for (unsigned long long i = 0; i < pairs; ++i)
                w.rip.push_back(std::make_pair(readBE(file, v + 12 * i, 4), readBE(file, v + 12 * i + 4, 8)));
            if (value < 4 || readBE(file, at + n - 4, 4) != n)
                problem("RIP's overall length");
            if (at + n != file.size())
                problem("bytes after the RIP");
            at += n;
            continue;
        }
        if (w.partitions.empty())
            problem("KLV before the header partition");
        else if (!isFill(file, at))
        {
            if (isIndexSegment(file, at))
                problem("index table segment outside an index span at " + std::to_string(at - runIn));
            w.partitions.back().elements += 1;
            w.partitions.back().essenceBytes += n;
            w.partitions.back().elementsAt.push_back(at);
        }
        at += n;
    }
    if (w.ripFound)
    {
        if (w.rip.size() != w.partitions.size())
            problem("RIP has " + std::to_string(w.rip.size()) + " entries for " +
                    std::to_string(w.partitions.size()) + " partitions");
        for (std::size_t i = 0; i < w.rip.size() && i < w.partitions.size(); ++i)
        {
            WalkedPartition const& p = w.partitions[i];
            if (w.rip[i].second != p.offset)
                problem("RIP entry " + std::to_string(i) + " offset " + std::to_string(w.rip[i].second));
            if (w.rip[i].first != p.bodySID)
                problem("RIP entry " + std::to_string(i) + " BodySID " + std::to_string(w.rip[i].first));
        }
    }
    if (!w.partitions.empty() && w.partitions.front().kind != 2)
        problem("the file does not start with a header partition");
    if (!w.partitions.empty() && w.partitions.back().kind != 4)
        problem("the file does not end with a footer partition");
    return w;
}

} // namespace WrittenFileWalk

#endif
