// Parses and writes back the index table segments of one million VBE edit
// units (11-byte index entries, no slice offsets or pos-table values), split
// into segments of at most 5957 entries so that every IndexEntryArray fits
// its 2-byte item length, beside a yardstick over the same bytes: a flat
// decode that walks the items and copies every entry into a plain struct
// array.
//
//   ParseAndWrite:  IndexTableSegment from each packet, then serialize
//   ParseAndVisit:  IndexTableSegment from each packet, then every entry's
//                   fields read through indexEntry(i)
//   FlatDecode:     items walked by hand, entries decoded into structs
//
// Counter: entries/s (edit units indexed per second).

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Kavrel;

namespace
{

unsigned int const EDIT_UNITS = 1000000;
// An entry array takes 8 bytes of count and item size plus 11 per entry: 8 + 5957 * 11 = 65,535,
// the largest 2-byte length. One entry more would not fit. A million edit units thus make 167 full
// segments and a last one of 5,181 entries.
unsigned int const ENTRIES_PER_SEGMENT = 5957;

typedef std::vector<unsigned char> Bytes;

/// Appends to a buffer that is kept from one run to the next.
class BufferSink : public DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    // The offset is the buffer's size, so clearing bytes also sets the sink back to offset 0.
    unsigned long long absoluteOffset() const override { return bytes.size(); }
    Bytes bytes;
};

// A long-GOP stream: an I frame every 12 edit units, B frames displayed
// before the P frame they follow in stored order.
Bytes const& indexPartition()
{
    // Built on the first call and shared from then on. The benchmarks call this before their
    // loops, so the building is not timed.
    static Bytes const bytes = [] {
        BufferSink sink;
        // Runs on across segments, since stream offsets count from the start of the whole stream.
        // It passes 32 bits: 12 edit units take 490,000 bytes, a million about 41 GB.
        unsigned long long offset = 0;
        for (unsigned int start = 0; start < EDIT_UNITS; start += ENTRIES_PER_SEGMENT)
        {
            unsigned int const count = std::min(ENTRIES_PER_SEGMENT, EDIT_UNITS - start);
            IndexTables::IndexTableSegment segment(4);
            segment.indexEditRate(Types::Rational(25, 1));
            segment.indexStartPosition(Types::Position(start));
            segment.indexDuration(Types::Length(count));
            segment.editUnitByteCount(Types::UInt32(0u));
            segment.indexSID(Types::UInt32(2u));
            segment.bodySID(Types::UInt32(1u));
            segment.addDeltaEntry(0, IndexTables::DeltaEntry(0, 0, 0));
            for (unsigned int i = 0; i < count; ++i)
            {
                // Counted from the start of the stream, not of the segment: 5957 % 12 is 5, so the
                // second segment begins in the middle of a group.
                unsigned int const inGop = (start + i) % 12;
                bool const key = inGop == 0;
                bool const b = inGop % 3 != 0;
                signed char const temporal = key ? 0 : (b ? -1 : 2);
                IndexTables::IndexEntry entry(temporal, static_cast<signed char>(-static_cast<int>(inGop)), key, key,
                                              !key, b, offset);
                segment.addIndexEntry(i, entry);
                offset += key ? 150000 : (b ? 20000 : 60000);
            }
            segment.serialize(sink);
        }
        return sink.bytes;
    }();
    return bytes;
}

void ParseAndWrite(benchmark::State& state)
{
    Bytes const& bytes = indexPartition();
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    BufferSink sink;
    // Room for the whole output is reserved before timing, and clear() keeps it, so the loop does
    // not measure the buffer growing.
    sink.bytes.reserve(bytes.size());
    bool first = true;
    for (auto _ : state)
    {
        // The source is reused and stands at its end after an iteration; without the seek the next
        // one would find no packets.
        source.seek(0);
        sink.bytes.clear();
        KLV::Reader reader(source);
        unsigned long long entries = 0;
        while (!source.endOfStream())
        {
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            IndexTables::IndexTableSegment const segment(*packet, nullptr);
            entries += segment.indexEntryCount();
            segment.serialize(sink);
        }
        // The entry count is checked in each iteration, but the full byte comparison only in the
        // first, to keep its cost out of the others.
        if (entries != EDIT_UNITS || (first && sink.bytes != bytes))
            throw std::runtime_error("segments were not read and written back whole");
        first = false;
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    state.counters["entries/s"] = benchmark::Counter(double(EDIT_UNITS) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}

void ParseAndVisit(benchmark::State& state)
{
    Bytes const& bytes = indexPartition();
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    for (auto _ : state)
    {
        source.seek(0);
        KLV::Reader reader(source);
        unsigned long long sum = 0;
        while (!source.endOfStream())
        {
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            IndexTables::IndexTableSegment const segment(*packet, nullptr);
            unsigned int const n = segment.indexEntryCount();
            for (unsigned int i = 0; i < n; ++i)
            {
                IndexTables::IndexEntry const& entry = segment.indexEntry(i);
                // The signed offsets are cast to unsigned char so that -1 adds 255 instead of
                // being widened to a huge unsigned number. The sum has no meaning; it only forces
                // the fields to be read.
                sum += entry.streamOffset() + static_cast<unsigned char>(entry.temporalOffset()) +
                       static_cast<unsigned char>(entry.keyFrameOffset()) + entry.flags();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["entries/s"] = benchmark::Counter(double(EDIT_UNITS) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}

// A decoded entry in native layout. Alignment of streamOffset makes it larger than the 11 stored
// bytes, so entries are decoded field by field and not copied as a block.
struct FlatEntry
{
    signed char temporalOffset;
    signed char keyFrameOffset;
    unsigned char flags;
    unsigned long long streamOffset;
};

inline unsigned int be16(unsigned char const* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

// Each byte becomes unsigned before its shift; as an int, a first byte of 0x80 or more would be
// shifted into the sign bit.
inline unsigned int be32(unsigned char const* p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

void FlatDecode(benchmark::State& state)
{
    Bytes const& bytes = indexPartition();
    // Allocated once outside the timing and overwritten by each iteration.
    std::vector<FlatEntry> entries(EDIT_UNITS);
    for (auto _ : state)
    {
        std::size_t n = 0;
        std::size_t at = 0;
        while (at < bytes.size())
        {
            // key, 4-byte BER length (0x83 + 3 bytes), items
            std::size_t const length = (std::size_t(bytes[at + 17]) << 16) | (std::size_t(bytes[at + 18]) << 8) |
                                       bytes[at + 19];
            // The value starts after 16 key bytes and 4 length bytes. This fixed step suits only
            // the length form that indexPartition() holds.
            std::size_t item = at + 20;
            std::size_t const end = item + length;
            while (item < end)
            {
                unsigned int const tag = be16(&bytes[item]);
                unsigned int const itemLength = be16(&bytes[item + 2]);
                // Only the index entry array is decoded; other items are stepped over by their
                // length.
                if (tag == 0x3F0A)
                {
                    unsigned char const* p = &bytes[item + 4];
                    unsigned int const count = be32(p);
                    unsigned int const size = be32(p + 4);
                    p += 8;
                    // The step is the item size stored in the batch head, while the fields are
                    // read at fixed places within the first 11 bytes.
                    for (unsigned int i = 0; i < count; ++i, p += size)
                    {
                        FlatEntry& e = entries[n++];
                        e.temporalOffset = static_cast<signed char>(p[0]);
                        e.keyFrameOffset = static_cast<signed char>(p[1]);
                        e.flags = p[2];
                        // The 8-byte offset is put together from two halves, the upper one widened
                        // before the shift so that no bits are lost.
                        e.streamOffset = (static_cast<unsigned long long>(be32(p + 3)) << 32) | be32(p + 7);
                    }
                }
                // The 4 bytes are the item's own tag and length, which itemLength does not count.
                item += 4 + itemLength;
            }
            at = end;
        }
        if (n != EDIT_UNITS)
            throw std::runtime_error("flat decode did not find every entry");
        benchmark::DoNotOptimize(entries.data());
        // Together with DoNotOptimize this makes the compiler treat the stored entries as read, so
        // the writes cannot be left out.
        benchmark::ClobberMemory();
    }
    state.counters["entries/s"] = benchmark::Counter(double(EDIT_UNITS) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}

} // namespace

BENCHMARK(FlatDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseAndVisit)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
