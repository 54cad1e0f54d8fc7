// Fuzz target for index generation while wrapping: the input chooses a
// content package layout (up to four elements and their kinds), the segment
// type, the two strategies and the wrapping, then drives the index entry
// builder and the default generator with pictures (index flags and temporal
// reference) and partition cuts. Errors must be the library's exceptions; a
// crash, undefined behaviour or a run that does not end is a finding, and so
// is an internal assertion while the builder's pictures and the stored
// entries stay one for one (one element of temporal dependencies, every
// entry taken). What a partition is told it carries must be what it is
// given, and every segment written must read back with the segment reader.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/GenericContainer/IndexEntryBuilder.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>

#include <cstdlib>
#include <vector>

using namespace Kavrel;

namespace
{

class Sink : public DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes.size(); }

    std::vector<unsigned char> bytes;
};

void readBack(std::vector<unsigned char> const& bytes)
{
    std::size_t p = 0;
    while (p < bytes.size())
    {
        // The generator writes a 4-byte BER length.
        if (bytes.size() - p < 20 || bytes[p + 16] != 0x83)
            std::abort();
        std::size_t const length = (std::size_t(bytes[p + 17]) << 16) | (std::size_t(bytes[p + 18]) << 8) |
                                   bytes[p + 19];
        if (bytes.size() - p - 20 < length)
            std::abort();
        DataIO::Memory::MemoryDataSource source(bytes.data() + p + 20, length);
        KLV::Packet packet(KLV::Key(bytes.data() + p), 4, length, source, 0);
        IndexTables::IndexTableSegment segment(packet, nullptr);
        p += 20 + length;
    }
}

void partition(GenericContainer::DefaultIndexTableGenerator& generator, bool last)
{
    generator.updateIndex();
    unsigned long long const counted = generator.rawIndexByteCount(last);
    if (counted == 0)
        return;
    Sink sink;
    generator.writeIndexSegments(last, sink);
    if (sink.bytes.size() != counted)
        std::abort();
    readBack(sink.bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, size_t size)
{
    if (size < 3)
        return 0;
    std::size_t p = 0;
    unsigned char const setup = data[p++];
    unsigned char const strategies = data[p++];
    unsigned int const elements = 1 + (setup & 3);
    int const type = (setup >> 2) % 7;
    bool const clip = (setup & 0x20) != 0;
    bool const extended = (setup & 0x40) != 0;

    GenericContainer::IndexSegmentInfo info(Templates::Rational<int>(25, 1), (setup & 0x80) ? 20 : 0,
                                            (strategies & 0x80) ? 8192 : 0,
                                            clip ? GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP
                                                 : GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME,
                                            extended);
    std::vector<GenericContainer::IndexSegmentInfo::IndexEntryData> layout;
    unsigned int reordered = 0;
    for (unsigned int i = 0; i < elements && p < size; ++i)
    {
        unsigned char const kind = data[p++];
        GenericContainer::IndexSegmentInfo::IndexEntryData e{};
        e.cbe = (kind & 1) != 0;
        e.entryByteCount = (kind & 2) ? 512u * (1 + (kind >> 5)) : 0;
        e.boundedEditUnitSize = e.entryByteCount ? e.entryByteCount - 40 : 0;
        e.temporalDependencies = (kind & 4) != 0;
        e.timeWindow = (kind & 8) != 0;
        e.padAfter = (kind & 16) != 0;
        e.lastOfItem = (kind & 0x20) != 0;
        e.itemSize = e.lastOfItem ? 8192 : 0;
        reordered += e.temporalDependencies ? 1 : 0;
        layout.push_back(e);
        info.indexEntryData(e);
    }

    // Entries refused, or pictures of two elements in one entry, leave the
    // builder's group and the stored entries out of step.
    bool outOfStep = reordered > 1;
    try
    {
        GenericContainer::DefaultIndexTableGenerator generator;
        generator.setupIndexSegments(info);
        generator.bodySID(1);
        generator.indexSID(2);
        generator.indexStrategies(static_cast<MXFIO::IndexTableGeneration>(strategies & 3),
                                  static_cast<MXFIO::IndexTableGeneration>((strategies >> 2) & 3),
                                  static_cast<MXFIO::IndexTableSegmentType>(type));
        GenericContainer::IndexEntryBuilder builder;
        builder.indexTableGenerator(&generator);

        unsigned long long packages = 0;
        unsigned long long bytes = 0;
        while (p + 1 < size && packages < 20000)
        {
            unsigned char const flags = data[p++];
            signed char const reference = static_cast<signed char>(data[p++]);
            if ((flags & 0x0F) == 0x0F)
            {
                partition(generator, false);
                continue;
            }
            builder.prepareNewEntry(bytes);
            unsigned int offset = 0;
            for (GenericContainer::IndexSegmentInfo::IndexEntryData const& e : layout)
            {
                offset += e.entryByteCount ? e.entryByteCount : 1000 + (flags & 0x07) * 100;
                builder.processIndexEntryTemporalOffset(packages, e.timeWindow, Templates::Rational<long long>(1, 50),
                                                        Templates::Rational<long long>(packages, 25),
                                                        Templates::Rational<long long>(packages + 1, 25),
                                                        Templates::Rational<int>(25, 1));
                builder.processAnalyzerIndexEntrySliceOffset(e.entryByteCount == 0, 20, offset);
                builder.processAnalyzerIndexEntry(packages, e.temporalDependencies, flags & 0xF0, reference);
            }
            try
            {
                builder.appendIndexEntry();
            }
            catch (Exceptions::InvalidElement const&)
            {
                // An entry whose counts the segment does not have.
                outOfStep = true;
            }
            ++packages;
            bytes += offset;
            generator.currentContentInfo(packages, bytes);
        }
        builder.endOfEssence();
        partition(generator, true);
    }
    catch (Exceptions::Assertion const&)
    {
        if (!outOfStep)
            std::abort();
    }
    catch (Exceptions::BaseException const&)
    {
    }
    return 0;
}
