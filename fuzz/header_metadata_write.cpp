// Loads arbitrary header-metadata bytes into partition metadata with the
// standard dictionary, writes them back with the primer and dark sets
// and loads what was written: nothing may crash, leak, hang, allocate for
// bytes that are not there or fail an internal check; a write that succeeds
// writes exactly the bytes serializedSize told, and the second load holds
// the same sets, with the same bytes, as the first.
//
// Input: KLV packets. A first packet with a primer pack key is the primer;
// without one, every static tag of the dictionary is primed and the first
// packet is a set like the others. A write may be refused (no Preface, two
// sets sharing an InstanceUID, a length that no longer fits its BER width)
// with a typed exception; the orders that follow strong references, and
// those that rearrange packages and tracks first, are written as well, into
// the size told.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "HeaderMetadataContents.h"
#include "HeaderMetadataFuzzing.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Kavrel;
namespace Md = Kavrel::Metadata;
typedef Md::PartitionMetadata PM;

namespace
{

using HeaderMetadataFuzzing::check;
using HeaderMetadataFuzzing::internal;
using HeaderMetadataFuzzing::MAXIMUM_PACKETS;
using HeaderMetadataFuzzing::staticPrimer;

std::unique_ptr<PM> newMetadata(std::unique_ptr<Packs::PrimerPack> primer)
{
    return std::unique_ptr<PM>(new PM(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)))));
}

/// The sets of the input; null when there is no packet or no primer.
std::unique_ptr<PM> loadInput(uint8_t const* data, std::size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    KLV::Reader reader(source);
    std::unique_ptr<PM> metadata;
    for (unsigned int n = 0; n < MAXIMUM_PACKETS && !source.endOfStream(); ++n)
    {
        std::unique_ptr<KLV::Packet> packet;
        try
        {
            unsigned long long skipped = 0;
            packet = reader.nextKLV(skipped, 0);
        }
        catch (Exceptions::BaseException const& e)
        {
            check(!internal(e), "reading a packet failed an internal check");
            break;
        }
        if (n == 0)
        {
            bool const primerFirst = Packs::isPrimerPack(packet->key());
            try
            {
                metadata = newMetadata(primerFirst ? std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack(*packet))
                                                   : staticPrimer());
            }
            catch (Exceptions::BaseException const& e)
            {
                check(!internal(e), "reading a primer failed an internal check");
                return std::unique_ptr<PM>();
            }
            if (primerFirst)
                continue;
        }
        if (KLV::isFillItem(packet->key()))
            continue;
        try
        {
            metadata->load(*packet);
        }
        catch (Exceptions::BaseException const& e)
        {
            check(!internal(e), "loading a set failed an internal check");
        }
    }
    return metadata;
}

/// Writes metadata in order into a memory sink; false when the write is
/// refused with a typed exception. A write that succeeds has the size told.
bool write(PM& metadata, bool dark, PM::SerializationOrder order, DataIO::Memory::MemoryDataSink& sink)
{
    try
    {
        unsigned long long const size = metadata.serializedSize(dark, true);
        metadata.serialize(sink, dark, order, true);
        check(sink.serializedSize() == size, "serialize wrote another size than serializedSize told");
        return true;
    }
    catch (Exceptions::BaseException const& e)
    {
        check(!internal(e), "writing failed an internal check");
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    std::unique_ptr<PM> first = loadInput(data, size);
    if (!first)
        return 0;

    // The tree orders, the rearranging ones (which leave the model
    // rearranged for what follows) and the key order without dark sets.
    for (PM::SerializationOrder order :
         {PM::SERIALIZATIONORDER_DEPTH_FIRST, PM::SERIALIZATIONORDER_SIBLINGS_FIRST,
          PM::SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST, PM::SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST})
    {
        DataIO::Memory::MemoryDataSink sink;
        write(*first, true, order, sink);
    }
    {
        DataIO::Memory::MemoryDataSink sink;
        write(*first, false, PM::SERIALIZATIONORDER_KEY, sink);
    }

    DataIO::Memory::MemoryDataSink sink;
    if (!write(*first, true, PM::SERIALIZATIONORDER_KEY, sink))
        return 0;

    // What was written loads back whole, with the same sets and bytes.
    std::unique_ptr<PM> second;
    {
        DataIO::Memory::MemoryDataSource source(sink.rawBuffer(), sink.serializedSize());
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        check(Packs::isPrimerPack(packet->key()), "no primer pack written first");
        second = newMetadata(std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack(*packet)));
        packet.reset();
        while (!source.endOfStream())
        {
            packet = reader.nextKLV(skipped, 0);
            check(skipped == 0, "bytes between written packets");
            second->load(*packet);
            packet.reset();
        }
    }
    check(first->size() == second->size(), "the second load holds another number of sets");
    check(HeaderMetadataContents::of(*first) == HeaderMetadataContents::of(*second),
          "the second load holds other sets or bytes");
    return 0;
}
