#ifndef KAVREL_TESTS_INDEXGENERATION_GENERATIONSUPPORT_H
#define KAVREL_TESTS_INDEXGENERATION_GENERATIONSUPPORT_H

// Layouts, generators and a partition writer's calls for the index
// generation tests, and the reading back of what a partition received with
// the library's own segment reader.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/GenericContainer/IndexEntryBuilder.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Generation
{

using ByteFixtures::Bytes;
using ByteFixtures::ByteSink;
using ByteFixtures::hex;
using ByteFixtures::toHex;
using ByteFixtures::operator+;

namespace GC = Kavrel::GenericContainer;
namespace IT = Kavrel::IndexTables;
namespace MX = Kavrel::MXFIO;

typedef GC::IndexSegmentInfo::IndexEntryData Element;

/// An element of fixed size (entryByteCount) whose analyzer is CBE with
/// bounded edit unit size bounded.
inline Element fixedElement(unsigned int entryByteCount, unsigned int bounded = 0)
{
    Element e{};
    e.entryByteCount = entryByteCount;
    e.boundedEditUnitSize = bounded;
    e.cbe = true;
    return e;
}

/// An element that varies in size.
inline Element variableElement(bool temporalDependencies = false)
{
    Element e{};
    e.temporalDependencies = temporalDependencies;
    return e;
}

inline Element padded(Element e)
{
    e.padAfter = true;
    return e;
}

inline Element windowed(Element e)
{
    e.timeWindow = true;
    return e;
}

inline Element lastOfItem(Element e, unsigned int itemSize)
{
    e.lastOfItem = true;
    e.itemSize = itemSize;
    return e;
}

struct Layout
{
    std::vector<Element> elements;
    unsigned int klLength = 20;
    unsigned int paddedSize = 0;
    GC::IndexSegmentInfo::ContentWrapKind wrap = GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME;
    bool extended = false;
    Kavrel::Templates::Rational<int> rate = Kavrel::Templates::Rational<int>(25, 1);

    GC::IndexSegmentInfo info() const
    {
        GC::IndexSegmentInfo info(rate, klLength, paddedSize, wrap, extended);
        for (Element const& e : elements)
            info.indexEntryData(e);
        return info;
    }
};

inline Layout layoutOf(std::vector<Element> elements)
{
    Layout layout;
    layout.elements = std::move(elements);
    return layout;
}

/// A generator as the engine and the partition writer set it up: the layout,
/// SIDs 1 (body) and 2 (index), the strategies and the type.
inline std::unique_ptr<GC::DefaultIndexTableGenerator> generatorFor(Layout const& layout, int type, int notLast = 1,
                                                                    int last = 1)
{
    std::unique_ptr<GC::DefaultIndexTableGenerator> g(new GC::DefaultIndexTableGenerator);
    g->setupIndexSegments(layout.info());
    g->bodySID(1);
    g->indexSID(2);
    g->indexStrategies(static_cast<MX::IndexTableGeneration>(notLast), static_cast<MX::IndexTableGeneration>(last),
                       static_cast<MX::IndexTableSegmentType>(type));
    return g;
}

/// One index table segment per KLV in bytes, read by the library's reader.
inline std::vector<std::unique_ptr<IT::IndexTableSegment>> readSegments(Bytes const& bytes)
{
    std::vector<std::unique_ptr<IT::IndexTableSegment>> segments;
    std::size_t p = 0;
    while (p < bytes.size())
    {
        EXPECT_GE(bytes.size() - p, 20u);
        if (bytes.size() - p < 20)
            break;
        unsigned char const first = bytes[p + 16];
        std::size_t width = 1;
        unsigned long long length = first;
        if (first & 0x80)
        {
            width = 1 + (first & 0x7f);
            length = 0;
            for (std::size_t i = 1; i < width; ++i)
                length = (length << 8) | bytes[p + 16 + i];
        }
        std::size_t const valueStart = p + 16 + width;
        Kavrel::DataIO::Memory::MemoryDataSource source(bytes.data() + valueStart, length);
        Kavrel::KLV::Packet packet(Kavrel::KLV::Key(bytes.data() + p), static_cast<unsigned char>(width), length,
                                   source, 0);
        segments.emplace_back(new IT::IndexTableSegment(packet, nullptr));
        p = valueStart + length;
    }
    return segments;
}

/// What one partition of the file receives: updateIndex, then the count and,
/// when it is not 0, the segments, whose bytes must be as many as counted.
struct Partition
{
    unsigned long long counted = 0;
    Bytes bytes;
    std::vector<std::unique_ptr<IT::IndexTableSegment>> segments;
};

inline Partition writePartition(GC::DefaultIndexTableGenerator& g, bool last)
{
    Partition partition;
    g.updateIndex();
    partition.counted = g.rawIndexByteCount(last);
    if (partition.counted != 0)
    {
        ByteSink sink;
        g.writeIndexSegments(last, sink);
        partition.bytes = sink.bytes();
        EXPECT_EQ(partition.bytes.size(), partition.counted);
        partition.segments = readSegments(partition.bytes);
    }
    return partition;
}

typedef std::tuple<int, int, unsigned int> Delta;

inline std::vector<Delta> deltasOf(IT::IndexTableSegment const& segment)
{
    std::vector<Delta> deltas;
    for (unsigned int i = 0; i < segment.deltaEntryCount(); ++i)
        deltas.emplace_back(segment.deltaEntry(i).posTableIndex(), segment.deltaEntry(i).slice(),
                            segment.deltaEntry(i).elementDelta());
    return deltas;
}

/// The stream offsets of the segment's entries.
inline std::vector<unsigned long long> offsetsOf(IT::IndexTableSegment const& segment)
{
    std::vector<unsigned long long> offsets;
    for (unsigned int i = 0; i < segment.indexEntryCount(); ++i)
        offsets.push_back(segment.indexEntry(i).streamOffset());
    return offsets;
}

/// Entries for content packages from..to-1 of a container without slices,
/// each at 1000 bytes a package, reported as the engine does.
inline void addEntries(GC::DefaultIndexTableGenerator& g, unsigned long long from, unsigned long long to)
{
    for (unsigned long long i = from; i < to; ++i)
    {
        g.writeIndexEntry(IT::IndexEntry(i * 1000));
        g.currentContentInfo(i + 1, (i + 1) * 1000);
    }
}

/// An index table generator of no generic-container kind, doing nothing.
struct PlainIndexTableGenerator : MX::IndexTableGenerator
{
    void updateIndex() override {}
    unsigned long long rawIndexByteCount(bool) const override { return 0; }
    void writeIndexSegments(bool, Kavrel::DataIO::DataSink&) override {}
    void indexSID(unsigned int) override {}
    void bodySID(unsigned int) override {}
    void indexStrategies(MX::IndexTableGeneration, MX::IndexTableGeneration, MX::IndexTableSegmentType) override {}
    MX::IndexTableSegmentType indexSegmentType() const override { return MX::INDEX_TABLE_SEGMENT_TYPE_VBE; }
    bool indexesAfterEndOfEssence() const override { return false; }
};

/// The big-endian bytes of value in width bytes.
inline Bytes be(unsigned long long value, int width)
{
    Bytes bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return bytes;
}

/// A local-set item with a 2-byte tag and length.
inline Bytes item(std::string const& tag, Bytes const& value)
{
    return hex(tag) + be(value.size(), 2) + value;
}

inline Bytes segmentKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
}

/// A whole segment packet: key, 4-byte BER length, items.
inline Bytes segmentPacket(Bytes const& items)
{
    return segmentKey() + hex("83") + be(items.size(), 3) + items;
}

inline Bytes uuidOf(IT::IndexTableSegment const& segment)
{
    unsigned char const* raw = segment.instanceUID().rawBuffer();
    return Bytes(raw, raw + 16);
}

} // namespace Generation

#define GENERATION_EXPECT_THROW(statement, E, text) BYTE_FIXTURES_EXPECT_THROW(statement, E, text, (void)caught)

#endif
