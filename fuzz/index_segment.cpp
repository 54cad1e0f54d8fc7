// Feeds arbitrary bytes to the index table segment reader and to the delta
// and index entry array readers: reading must never crash, leak or throw
// anything but the library's own exceptions, and a segment that was read and
// written must read back to the same bytes.
//
// Every input is used three ways:
//  - as a KLV stream: each packet goes to the segment reader (only segment
//    keys get past the key check);
//  - as the value of a segment under the current key, so that mutated items
//    are reached even when the key is not;
//  - as [NSL][NPE][mode][array bytes] for both array readers, with a value
//    that claims either the bytes there are or far more (a truncated file).

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/IndexTables/DeltaEntryArray.h>
#include <Kavrel/IndexTables/IndexEntryArray.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/LocalTag.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Kavrel;

namespace
{

void fail(char const* what)
{
    std::fprintf(stderr, "index_segment: %s\n", what);
    std::abort();
}

class CountingListener : public IndexTables::IndexTableSegmentListener
{
public:
    void foundItem(Types::LocalTag const& localTag, KLV::Value& value) override
    {
        items += localTag.size() + static_cast<unsigned long>(value.remaining() > 0);
    }
    unsigned long items = 0;
};

// Looks at what a reader of the segment looks at; the entries are bounded by
// the bytes read, so all of them are visited.
unsigned long long touch(IndexTables::IndexTableSegment const& segment)
{
    unsigned long long sum = segment.bodySID().value() + segment.berLength();
    for (unsigned int i = 0; i < segment.deltaEntryCount(); ++i)
        sum += segment.deltaEntry(i).elementDelta();
    for (unsigned int i = 0; i < segment.indexEntryCount(); ++i)
    {
        IndexTables::IndexEntry const& entry = segment.indexEntry(i);
        sum += entry.streamOffset() + static_cast<unsigned char>(entry.keyFrameOffset());
        for (unsigned char k = 0; k < entry.sliceOffsetCount(); ++k)
            sum += entry.sliceOffset(k);
        for (unsigned char k = 0; k < entry.posTableCount(); ++k)
            sum += static_cast<unsigned long long>(entry.posTable(k).den);
    }
    return sum + segment.unknownElements().size();
}

// The segment written, or false when writing is refused (a BER width too
// small for what is written, for one).
bool write(IndexTables::IndexTableSegment const& segment, DataIO::Memory::MemoryDataSink& sink)
{
    try
    {
        segment.serialize(sink);
    }
    catch (Exceptions::BaseException const&)
    {
        return false;
    }
    if (sink.serializedSize() != segment.serializedSize())
        fail("serializedSize differs from the bytes written");
    return true;
}

void checkRoundTrip(IndexTables::IndexTableSegment const& segment)
{
    DataIO::Memory::MemoryDataSink first;
    if (!write(segment, first))
        return;
    DataIO::Memory::MemoryDataSource source(first.rawBuffer(), first.serializedSize());
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    try
    {
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        IndexTables::IndexTableSegment const again(*packet, nullptr);
        DataIO::Memory::MemoryDataSink second;
        if (!write(again, second))
            fail("a segment read back could not be written");
        if (second.serializedSize() != first.serializedSize() ||
            std::memcmp(second.rawBuffer(), first.rawBuffer(), static_cast<std::size_t>(first.serializedSize())) != 0)
            fail("a segment read back was written differently");
    }
    catch (Exceptions::BaseException const&)
    {
        fail("a segment written by the library could not be read back");
    }
}

void readSegment(KLV::Packet& packet)
{
    CountingListener listener;
    try
    {
        IndexTables::IndexTableSegment const segment(packet, &listener);
        (void)touch(segment);
        checkRoundTrip(segment);
    }
    catch (Exceptions::BaseException const&)
    {
    }
}

void readStream(uint8_t const* data, size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    KLV::Reader reader(source);
    for (int n = 0; n < 8 && !source.endOfStream(); ++n)
    {
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet;
        try
        {
            packet = reader.nextKLV(skipped, 0);
        }
        catch (Exceptions::BaseException const&)
        {
            return;
        }
        readSegment(*packet);
    }
}

void readAsSegmentValue(uint8_t const* data, size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    KLV::Packet packet(IndexTables::IndexTableSegment::key(), 4, size, source, 0);
    readSegment(packet);
}

template <class Array>
void writeArray(Array const& array)
{
    DataIO::Memory::MemoryDataSink sink;
    array.serialize(sink);
    if (sink.serializedSize() != array.serializedSize())
        fail("array serializedSize differs from the bytes written");
}

void readArrays(uint8_t const* data, size_t size)
{
    if (size < 3)
        return;
    unsigned char const nsl = data[0];
    unsigned char const npe = data[1];
    // A claimed length beyond the bytes there are, as a truncated file has.
    unsigned long long const claimed = (data[2] & 1) ? (size - 3) * 1000ULL + 7 : size - 3;
    {
        DataIO::Memory::MemoryDataSource source(data + 3, size - 3);
        KLV::Value value(source, claimed);
        try
        {
            IndexTables::DeltaEntryArray const array(value);
            for (unsigned int i = 0; i < array.size(); ++i)
                (void)array.at(i).elementDelta();
            writeArray(array);
        }
        catch (Exceptions::BaseException const&)
        {
        }
    }
    {
        DataIO::Memory::MemoryDataSource source(data + 3, size - 3);
        KLV::Value value(source, claimed);
        try
        {
            IndexTables::IndexEntryArray array(value, nsl, npe);
            if (array.size() > 0)
            {
                (void)array.at(array.size() - 1).streamOffset();
                array.remove(0);
            }
            writeArray(array);
        }
        catch (Exceptions::BaseException const&)
        {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    readStream(data, size);
    readAsSegmentValue(data, size);
    readArrays(data, size);
    return 0;
}
