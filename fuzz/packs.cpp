// Arbitrary bytes as partition packs, primer packs, random index packs and
// collections. Whatever reads must write back in a form that reads back to
// the same bytes; bad input may only end in the library's own exceptions.
//
// The first byte chooses the mode:
//   0: the rest is a KLV stream; every pack found in it is read.
//   1, 2: the rest (after one byte naming the element type) is a batch or an
//      array value.
//   3: the rest (after a header of four bytes: pack kind, key bytes 13 and
//      14, extra announced length) is the value of a pack whose key is made
//      up; the announced length may run past the bytes.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;

namespace
{

typedef std::vector<unsigned char> Bytes;

class VectorSink : public DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes.size(); }
    Bytes bytes;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class T>
Bytes written(T const& value)
{
    VectorSink sink;
    value.serialize(sink);
    return sink.bytes;
}

/// Written once, the pack reads back and writes the same bytes again.
template <class Pack>
void roundTrip(Pack const& pack)
{
    Bytes first;
    try
    {
        first = written(pack);
    }
    catch (Exceptions::BaseException const&)
    {
        return; // refused as a whole: more than the size fields can tell
    }
    check(first.size() == pack.serializedSize());
    DataIO::Memory::MemoryDataSource source(first.data(), first.size());
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
    Pack const again(*packet);
    check(written(again) == first);
}

void readPack(KLV::Packet& packet)
{
    KLV::Key const& key = packet.key();
    if (Packs::isPartitionPack(key))
    {
        Packs::PartitionPack const pack(packet);
        roundTrip(pack);
        Packs::PartitionPack const copy(pack);
        check(copy.serializedSize() == pack.serializedSize());
    }
    else if (Packs::isPrimerPack(key))
    {
        Packs::PrimerPack const primer(packet);
        for (unsigned int i = 0; i < primer.count(); ++i)
            check(primer.find(primer.at(i).first) != nullptr);
        roundTrip(primer);
    }
    else if (std::memcmp(key.rawBuffer(), Packs::RandomIndexPack::key().rawBuffer(), 14) == 0)
    {
        Packs::RandomIndexPack const rip(packet);
        check(rip.sidIndexedMap().size() == rip.offsetIndexedMap().size());
        roundTrip(rip);
    }
}

void readStream(unsigned char const* data, std::size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    KLV::Reader reader(source);
    for (int packets = 0; packets < 64 && !source.endOfStream(); ++packets)
    {
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, packets == 0 ? 256 : 0);
        try
        {
            readPack(*packet);
        }
        catch (Exceptions::BaseException const&)
        {
            // A broken pack: go on with the next packet.
        }
    }
}

template <class C>
void readCollection(Types::Identifiers::Identifier elementId, unsigned char const* data, std::size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    KLV::Value value(source, size);
    C const collection(value, elementId);
    Bytes first;
    try
    {
        first = written(collection);
    }
    catch (Exceptions::BaseException const&)
    {
        return;
    }
    DataIO::Memory::MemoryDataSource again(first.data(), first.size());
    KLV::Value value2(again, first.size());
    C const reread(value2, elementId);
    check(reread.size() == collection.size());
    check(written(reread) == first);
}

void readMadeUpPack(unsigned char const* data, std::size_t size)
{
    if (size < 4)
        return;
    unsigned char key[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                             0x0D, 0x01, 0x02, 0x01, 0x01, data[1], data[2], 0x00};
    switch (data[0] % 3)
    {
    case 1:
        key[13] = 0x05;
        key[14] = 0x01;
        break;
    case 2:
        key[13] = 0x11;
        break;
    default:
        break;
    }
    unsigned long long const announced = (size - 4) + (unsigned long long)data[3] * 4099;
    DataIO::Memory::MemoryDataSource source(data + 4, size - 4);
    KLV::Packet packet(KLV::Key(key), 4, announced, source, 0);
    readPack(packet);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size < 2)
        return 0;
    try
    {
        switch (data[0] & 3)
        {
        case 0:
            readStream(data + 1, size - 1);
            break;
        case 1:
            readCollection<Types::Batch>(static_cast<Types::Identifiers::Identifier>(data[1] % 43), data + 2, size - 2);
            break;
        case 2:
            readCollection<Types::Array>(static_cast<Types::Identifiers::Identifier>(data[1] % 43), data + 2, size - 2);
            break;
        default:
            readMadeUpPack(data + 1, size - 1);
            break;
        }
    }
    catch (Exceptions::BaseException const&)
    {
        // The library's own refusal of bad input.
    }
    return 0;
}
