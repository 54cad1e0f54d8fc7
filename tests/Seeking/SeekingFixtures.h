/*
 * Builds index table segments from plain values and turns them into the KLV bytes that a reader
 * meets in a file. A Segment gathers Delta and Entry values; bytes() writes them as one packet,
 * and read() parses that packet back through the library's own KLV reader. ContainerFile works one
 * level up: parts() spreads essence bodies and segment bytes over partitions, and layout() hands
 * these to the builder of the reading fixtures. Counts and lengths are worked out when bytes()
 * runs, so a test may change the fields in any order before that.
 */
#ifndef KAVREL_TESTS_SEEKING_SEEKINGFIXTURES_H
#define KAVREL_TESTS_SEEKING_SEEKINGFIXTURES_H

// Index table segments written byte by byte as SMPTE 377M lays them out
// (items with 2-byte tags and lengths; delta entries of 6 bytes; index
// entries of 11 bytes plus 4 per slice offset), read back as segments or
// placed in the partitions of the reading tests' file builder.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MXFIO/Seeking/IndexTableProvider.h>

#include "../Reading/ReadingFixtures.h"

#include <memory>
#include <optional>
#include <vector>

namespace SeekingFixtures
{

using ReadingFixtures::Bytes;
using ReadingFixtures::putBE;

struct Delta
{
    // Written as one raw byte, so -1 goes out as ff.
    signed char posTableIndex;
    unsigned char slice;
    unsigned int elementDelta;
};

struct Entry
{
    // Has no default, unlike the fields after it, so set it before the entry is written.
    unsigned long long streamOffset;
    signed char temporalOffset = 0;
    signed char keyFrameOffset = 0;
    unsigned char flags = 0x80;
    // Each entry is written with exactly sliceCount offsets: missing ones become 0 and surplus
    // ones are dropped. With a sliceCount of 2 and {100} here, 100 and 0 are written.
    std::vector<unsigned int> sliceOffsets;
    // Padded or cut to posTableCount in the same way; a missing pair is written as 0 and 1, which
    // keeps the second number from being zero.
    std::vector<std::pair<int, int>> posTable;
};

struct Segment
{
    long long start = 0;
    long long duration = 0;
    // Left empty, the item is missing from the packet, which is a different case from an item
    // holding 0. The same goes for indexSID.
    std::optional<unsigned int> editUnitByteCount;
    std::optional<unsigned int> indexSID = 2u;
    unsigned int bodySID = 1;
    std::vector<Delta> deltas;
    // An empty vector still writes the item, with a count of 0 and the entry size; only an unset
    // optional leaves it out. vbe() without offsets gives the first case.
    std::optional<std::vector<Entry>> entries;
    // This count and posTableCount fix the size of the entries, whatever the vectors in them hold,
    // so raise them together with the vectors.
    unsigned char sliceCount = 0;
    unsigned char posTableCount = 0;
    unsigned char instance = 0x11;

    /// A VBE segment whose entries lie at the given stream offsets.
    static Segment vbe(long long start, std::vector<unsigned long long> const& offsets)
    {
        Segment s;
        s.start = start;
        // Duration and entry count agree here; a test that needs them to differ changes one
        // afterwards.
        s.duration = static_cast<long long>(offsets.size());
        s.entries = std::vector<Entry>();
        for (unsigned long long o : offsets)
        {
            Entry e;
            e.streamOffset = o;
            s.entries->push_back(e);
        }
        return s;
    }
    /// A CBE segment.
    static Segment cbe(long long start, long long duration, unsigned int byteCount)
    {
        Segment s;
        s.start = start;
        s.duration = duration;
        s.editUnitByteCount = byteCount;
        return s;
    }

    Bytes bytes() const
    {
        Bytes v;
        item(v, 0x3c0a, Bytes(16, instance));
        Bytes rate;
        putBE(rate, 25, 4);
        putBE(rate, 1, 4);
        item(v, 0x3f0b, rate);
        itemNumber(v, 0x3f0c, static_cast<unsigned long long>(start), 8);
        itemNumber(v, 0x3f0d, static_cast<unsigned long long>(duration), 8);
        if (editUnitByteCount)
            itemNumber(v, 0x3f05, *editUnitByteCount, 4);
        if (indexSID)
            itemNumber(v, 0x3f06, *indexSID, 4);
        itemNumber(v, 0x3f07, bodySID, 4);
        if (sliceCount != 0)
            itemNumber(v, 0x3f08, sliceCount, 1);
        if (posTableCount != 0)
            itemNumber(v, 0x3f0e, posTableCount, 1);
        if (!deltas.empty())
        {
            Bytes a;
            putBE(a, deltas.size(), 4);
            putBE(a, 6, 4);
            for (Delta const& d : deltas)
            {
                a.push_back(static_cast<unsigned char>(d.posTableIndex));
                a.push_back(d.slice);
                putBE(a, d.elementDelta, 4);
            }
            item(v, 0x3f09, a);
        }
        if (entries)
        {
            // The item's length has 2 bytes, so the array must stay within 65535 bytes: with 8
            // bytes of count and entry size and 11 per entry, that is 5957 entries at most, and
            // fewer with slices or a position table.
            Bytes a;
            putBE(a, entries->size(), 4);
            // With one slice and one position table pair an entry takes 11 + 4 + 8 = 23 bytes,
            // which is what the loop below writes.
            putBE(a, 11 + 4 * sliceCount + 8 * posTableCount, 4);
            for (Entry const& e : *entries)
            {
                a.push_back(static_cast<unsigned char>(e.temporalOffset));
                a.push_back(static_cast<unsigned char>(e.keyFrameOffset));
                a.push_back(e.flags);
                putBE(a, e.streamOffset, 8);
                for (unsigned char i = 0; i < sliceCount; ++i)
                    putBE(a, i < e.sliceOffsets.size() ? e.sliceOffsets[i] : 0, 4);
                for (unsigned char i = 0; i < posTableCount; ++i)
                {
                    std::pair<int, int> const value = i < e.posTable.size() ? e.posTable[i] : std::make_pair(0, 1);
                    putBE(a, static_cast<unsigned int>(value.first), 4);
                    putBE(a, static_cast<unsigned int>(value.second), 4);
                }
            }
            item(v, 0x3f0a, a);
        }
        Bytes packet = ReadingFixtures::indexSegmentKey();
        // A BER length in long form: 83 announces the three length bytes that follow.
        packet.push_back(0x83);
        putBE(packet, v.size(), 3);
        packet.insert(packet.end(), v.begin(), v.end());
        return packet;
    }

    Kavrel::MXFIO::SharedIndexSegment read() const
    {
        // The bytes, source and reader stay in scope until the segment has been built, because its
        // constructor works on the packet they delivered.
        Bytes const data = bytes();
        Kavrel::DataIO::Memory::MemoryDataSource source(data.data(), data.size());
        Kavrel::KLV::Reader reader(source);
        unsigned long long skipped = 0;
        std::unique_ptr<Kavrel::KLV::Packet> packet = reader.nextKLV(skipped, 0);
        return Kavrel::MXFIO::SharedIndexSegment(new Kavrel::IndexTables::IndexTableSegmentWithGOPInfo(*packet, nullptr));
    }

private:
    static void item(Bytes& out, unsigned int tag, Bytes const& value)
    {
        putBE(out, tag, 2);
        putBE(out, value.size(), 2);
        out.insert(out.end(), value.begin(), value.end());
    }
    static void itemNumber(Bytes& out, unsigned int tag, unsigned long long number, int width)
    {
        Bytes b;
        putBE(b, number, width);
        item(out, tag, b);
    }
};

inline Bytes segments(std::vector<Segment> const& list)
{
    Bytes out;
    for (Segment const& s : list)
        out = ReadingFixtures::join(out, s.bytes());
    return out;
}

/// A file of one container (BodySID 1, IndexSID 2): a header, one body
/// partition per body (BodyOffsets running on), the index segments in the
/// footer or, with indexInOwnPartition, in an index partition before it.
struct ContainerFile
{
    std::vector<Bytes> bodies;
    std::vector<Segment> footerIndex;
    std::vector<Segment> headerIndex;
    bool indexInOwnPartition = false;
    bool withRIP = true;

    std::vector<ReadingFixtures::PartitionShape> parts() const
    {
        using namespace ReadingFixtures;
        std::vector<PartitionShape> result(1);
        result[0].kind = HEADER;
        if (!headerIndex.empty())
        {
            // A header without index segments keeps the IndexSID its shape starts with.
            result[0].indexSID = 2;
            result[0].index = segments(headerIndex);
        }
        unsigned long long bodyOffset = 0;
        for (Bytes const& b : bodies)
        {
            PartitionShape p;
            p.bodySID = 1;
            p.bodyOffset = bodyOffset;
            p.body = b;
            // Advanced after use: bodies of 100 and 50 bytes get the offsets 0 and 100.
            bodyOffset += b.size();
            result.push_back(p);
        }
        PartitionShape footer;
        footer.kind = FOOTER;
        if (!footerIndex.empty())
        {
            if (indexInOwnPartition)
            {
                // Pushed before the footer, which has to stay the last partition.
                PartitionShape index;
                index.indexSID = 2;
                index.index = segments(footerIndex);
                result.push_back(index);
            }
            else
            {
                footer.indexSID = 2;
                footer.index = segments(footerIndex);
            }
        }
        result.push_back(footer);
        return result;
    }

    ReadingFixtures::Layout layout() const { return ReadingFixtures::build(parts(), withRIP); }
};

/// Frame-wrapped edit units: elements of the given sizes for tracks 1, 2, ...
inline Bytes editUnits(std::size_t count, std::vector<std::size_t> const& elementSizes)
{
    // The inner loop runs over the tracks, so two units of sizes {10, 4} give elements for tracks
    // 1, 2, 1, 2.
    Bytes out;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t e = 0; e < elementSizes.size(); ++e)
            out = ReadingFixtures::join(out, ReadingFixtures::essence(elementSizes[e], static_cast<unsigned char>(e + 1)));
    return out;
}

} // namespace SeekingFixtures

#endif
