#ifndef KAVREL_TESTS_READING_READINGFIXTURES_H
#define KAVREL_TESTS_READING_READINGFIXTURES_H

// Small MXF files written byte by byte from SMPTE 377M for the reading tests:
// partition packs, fill items, primer packs, local sets, essence elements,
// index segments and random index packs, laid out by a builder that works
// out every partition offset first, and a memory source that counts what is
// read from it.

#include <Kavrel/DataIO/RandomAccessDataSource.h>

#include "ByteFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace ReadingFixtures
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::join;

inline void putBE(Bytes& out, unsigned long long value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

/// A KLV with a 4-byte BER length (83 and three bytes) or, for longer
/// values, an 8-byte one (87 and seven bytes).
inline Bytes klv(Bytes const& key, Bytes const& value)
{
    Bytes out(key);
    if (value.size() < 0x1000000)
    {
        out.push_back(0x83);
        putBE(out, value.size(), 3);
    }
    else
    {
        out.push_back(0x87);
        putBE(out, value.size(), 7);
    }
    return join(out, value);
}

/// A KLV whose whole length (key, 4-byte length, value) is total bytes.
inline Bytes klvOfSize(Bytes const& key, std::size_t total, unsigned char filler = 0)
{
    return klv(key, Bytes(total - 20, filler));
}

enum Kind
{
    HEADER = 2,
    BODY = 3,
    FOOTER = 4
};

inline Bytes packKey(int kind, int status)
{
    Bytes key = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01");
    key.push_back(static_cast<unsigned char>(kind));
    key.push_back(static_cast<unsigned char>(status));
    key.push_back(0);
    return key;
}

struct PackFields
{
    int kind = HEADER;
    int status = 4;
    unsigned long long thisPartition = 0;
    unsigned long long previousPartition = 0;
    unsigned long long footerPartition = 0;
    unsigned long long headerByteCount = 0;
    unsigned long long indexByteCount = 0;
    unsigned int indexSID = 0;
    unsigned long long bodyOffset = 0;
    unsigned int bodySID = 0;
};

/// The partition pack: 16-byte key, 83 00 00 58, and the 88-byte value
/// (versions 1.3, KAG 1, the offsets and counts, OP1a, an empty batch of
/// 16-byte labels): 108 bytes.
inline Bytes partitionPack(PackFields const& f)
{
    Bytes value;
    putBE(value, 1, 2);
    putBE(value, 3, 2);
    putBE(value, 1, 4);
    putBE(value, f.thisPartition, 8);
    putBE(value, f.previousPartition, 8);
    putBE(value, f.footerPartition, 8);
    putBE(value, f.headerByteCount, 8);
    putBE(value, f.indexByteCount, 8);
    putBE(value, f.indexSID, 4);
    putBE(value, f.bodyOffset, 8);
    putBE(value, f.bodySID, 4);
    value = join(value, hex("06 0e 2b 34 04 01 01 01 0d 01 02 01 01 01 01 00"));
    putBE(value, 0, 4);
    putBE(value, 16, 4);
    return klv(packKey(f.kind, f.status), value);
}

unsigned long long const PACK_SIZE = 108;

inline Bytes fillKey()
{
    return hex("06 0e 2b 34 01 01 01 02 03 01 02 10 01 00 00 00");
}

/// A fill item of total bytes in all (at least 20).
inline Bytes fill(std::size_t total)
{
    return klvOfSize(fillKey(), total);
}

/// A primer pack of n entries: tag 3c0a and tags 8000 + i to made-up labels.
inline Bytes primer(unsigned int n = 1)
{
    Bytes value;
    putBE(value, n, 4);
    putBE(value, 18, 4);
    for (unsigned int i = 0; i < n; ++i)
    {
        if (i == 0)
            value = join(value, hex("3c 0a 06 0e 2b 34 01 01 01 01 01 01 15 02 00 00 00 00"));
        else
        {
            putBE(value, 0x8000 + i, 2);
            value = join(value, hex("06 0e 2b 34 01 01 01 0e 0e 7f 00 00 00 00 00"));
            value.push_back(static_cast<unsigned char>(i));
        }
    }
    return klv(hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 05 01 00"), value);
}

/// A default local set (byte 5 53h) of a class the structural dictionary
/// lacks, holding an InstanceUID: it loads as a dark parsed group. 44 bytes.
inline Bytes darkSet(unsigned char id, unsigned char keyByte5 = 0x53)
{
    Bytes key = hex("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 7e 00");
    key[5] = keyByte5;
    Bytes value = hex("3c 0a 00 10");
    Bytes uuid(16, id);
    return klv(key, join(value, uuid));
}

/// A generic-container picture element of total bytes.
inline Bytes essence(std::size_t total, unsigned char track = 1)
{
    Bytes key = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 00");
    key[15] = track;
    return klvOfSize(key, total, 0x5a);
}

inline Bytes indexSegmentKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
}

/// An index table segment: InstanceUID, edit rate 25/1, start 0, duration
/// 10, edit unit byte count 1000, IndexSID and BodySID. 100 bytes.
inline Bytes indexSegment(unsigned int indexSID = 2, unsigned int bodySID = 1)
{
    Bytes v = hex("3c 0a 00 10");
    v = join(v, Bytes(16, 0x11));
    v = join(v, hex("3f 0b 00 08 00 00 00 19 00 00 00 01"));
    v = join(v, hex("3f 0c 00 08 00 00 00 00 00 00 00 00"));
    v = join(v, hex("3f 0d 00 08 00 00 00 00 00 00 00 0a"));
    v = join(v, hex("3f 05 00 04 00 00 03 e8"));
    v = join(v, hex("3f 06 00 04"));
    putBE(v, indexSID, 4);
    v = join(v, hex("3f 07 00 04"));
    putBE(v, bodySID, 4);
    return klv(indexSegmentKey(), v);
}

/// The random index pack of (BodySID, pack offset) pairs.
inline Bytes rip(std::vector<std::pair<unsigned int, unsigned long long>> const& entries)
{
    Bytes value;
    for (auto const& e : entries)
    {
        putBE(value, e.first, 4);
        putBE(value, e.second, 8);
    }
    putBE(value, 16 + 4 + value.size() + 4, 4);
    return klv(hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01 11 01 00"), value);
}

/// One partition of a built file. The counts are those of the bytes given
/// unless overridden; offsets are worked out by the builder.
struct PartitionShape
{
    int kind = BODY;
    int status = 4;
    Bytes afterPack;  ///< fill right after the pack, not counted
    Bytes metadata;   ///< primer and sets: HeaderByteCount
    Bytes index;      ///< IndexByteCount
    Bytes body;
    unsigned int indexSID = 0;
    unsigned int bodySID = 0;
    unsigned long long bodyOffset = 0;
    /// Overrides of the pack fields; empty keeps the worked-out value.
    std::optional<unsigned long long> thisPartition;
    std::optional<unsigned long long> previousPartition;
    std::optional<unsigned long long> footerPartition;
    std::optional<unsigned long long> headerByteCount;
    std::optional<unsigned long long> indexByteCount;
};

struct Layout
{
    Bytes bytes;
    /// File offset of each partition pack.
    std::vector<unsigned long long> offsets;
    unsigned long long runIn = 0;
};

/// Lays the partitions out after runIn; the header names the footer when
/// headerNamesFooter, and a RIP listing every partition follows when withRIP.
inline Layout build(std::vector<PartitionShape> const& parts, bool withRIP, Bytes const& runIn = Bytes(),
                    bool headerNamesFooter = true)
{
    Layout layout;
    layout.runIn = runIn.size();
    std::vector<unsigned long long> packOffsets;
    unsigned long long position = 0;
    unsigned long long footer = 0;
    for (PartitionShape const& p : parts)
    {
        packOffsets.push_back(position);
        if (p.kind == FOOTER)
            footer = position;
        position += PACK_SIZE + p.afterPack.size() + p.metadata.size() + p.index.size() + p.body.size();
    }
    layout.bytes = runIn;
    std::vector<std::pair<unsigned int, unsigned long long>> entries;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        PartitionShape const& p = parts[i];
        PackFields f;
        f.kind = p.kind;
        f.status = p.status;
        f.thisPartition = p.thisPartition.value_or(packOffsets[i]);
        f.previousPartition = p.previousPartition.value_or(i == 0 ? 0 : packOffsets[i - 1]);
        f.footerPartition = p.footerPartition.value_or((p.kind != HEADER || headerNamesFooter) ? footer : 0);
        f.headerByteCount = p.headerByteCount.value_or(p.metadata.size());
        f.indexByteCount = p.indexByteCount.value_or(p.index.size());
        f.indexSID = p.indexSID;
        f.bodyOffset = p.bodyOffset;
        f.bodySID = p.bodySID;
        layout.offsets.push_back(layout.bytes.size());
        layout.bytes = join(layout.bytes, partitionPack(f));
        layout.bytes = join(layout.bytes, p.afterPack);
        layout.bytes = join(layout.bytes, p.metadata);
        layout.bytes = join(layout.bytes, p.index);
        layout.bytes = join(layout.bytes, p.body);
        entries.push_back(std::make_pair(p.bodySID, packOffsets[i]));
    }
    if (withRIP)
        layout.bytes = join(layout.bytes, rip(entries));
    return layout;
}

/// A header (closed, complete) with a primer and two sets, a body of
/// BodySID 1 with three essence elements, an index-only body partition
/// (IndexSID 2) and a footer.
inline std::vector<PartitionShape> fourPartitions()
{
    std::vector<PartitionShape> parts(4);
    parts[0].kind = HEADER;
    parts[0].metadata = join(join(primer(), darkSet(1)), darkSet(2));
    parts[1].bodySID = 1;
    parts[1].body = join(join(essence(200), essence(300)), essence(400));
    parts[2].indexSID = 2;
    parts[2].index = indexSegment();
    parts[3].kind = FOOTER;
    return parts;
}

/// A random-access memory source that counts its reads and the bytes read.
class CountingSource : public Kavrel::DataIO::RandomAccessDataSource
{
public:
    explicit CountingSource(Bytes bytes) : bytes_(std::move(bytes)) {}

    unsigned long long absoluteOffset() const override { return position_; }
    bool endOfStream() const override { return position_ >= bytes_.size(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        ++reads;
        unsigned long long const n = std::min<unsigned long long>(size, remaining());
        if (n != 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        bytesRead += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, remaining());
        position_ += n;
        return n;
    }
    unsigned long long remaining() const override { return bytes_.size() - std::min<unsigned long long>(position_, bytes_.size()); }
    unsigned long long discard() override { return skip(remaining()); }
    unsigned long long seek(unsigned long long position) override
    {
        position_ = std::min<unsigned long long>(position, bytes_.size());
        return position_;
    }

    unsigned long long reads = 0;
    unsigned long long bytesRead = 0;

private:
    Bytes bytes_;
    unsigned long long position_ = 0;
};

/// A built file, a counting source over it and a reader of class R over
/// that (nothing read yet).
template <class R>
struct OpenedWith
{
    explicit OpenedWith(Layout const& l, unsigned long long maximumRunIn = 65536)
        : layout(l), source(l.bytes), reader(source, Kavrel::MetaMetadata::standardDictionary(), maximumRunIn)
    {
    }
    Layout layout;
    CountingSource source;
    R reader;
};

} // namespace ReadingFixtures

/// Runs statement and expects it to throw E with exactly the message text.
#define READING_EXPECT_THROW_MESSAGE(statement, E, text) BYTE_FIXTURES_EXPECT_THROW(statement, E, text, )

#endif
