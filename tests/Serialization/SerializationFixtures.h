#ifndef KAVREL_TESTS_SERIALIZATION_SERIALIZATIONFIXTURES_H
#define KAVREL_TESTS_SERIALIZATION_SERIALIZATIONFIXTURES_H

// Header metadata built from hand-written local sets of the structural test
// dictionary (one recognisable InstanceUID per set, see uid(n)), written back
// and read again: the written bytes split into their KLV packets, the
// InstanceUIDs in the order written, and a fresh load of what was written.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "../PartitionMetadata/PartitionMetadataFixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace SerializationFixtures
{

using namespace PartitionMetadataFixtures;
namespace K = Kavrel;

inline Bytes tagOf(P property)
{
    unsigned short const tag = DictionaryFacts::staticTagNumber(property);
    return Bytes{static_cast<unsigned char>(tag >> 8), static_cast<unsigned char>(tag & 0xff)};
}

/// One item of property under its static tag.
inline Bytes prop(P property, Bytes const& value)
{
    return item(tagOf(property), value);
}

inline Bytes labelBytes(K::Types::UniversalLabel const& label)
{
    return Bytes(label.rawBuffer(), label.rawBuffer() + 16);
}

inline K::KLV::Key keyOf(Bytes const& bytes)
{
    return K::KLV::Key(bytes.data());
}

/// Header metadata being built set by set.
struct Model
{
    std::unique_ptr<Md::PartitionMetadata> metadata = emptyMetadata();

    /// A set of class c with InstanceUID uid(n) and the further items.
    Md::MetadataSet* add(C c, unsigned char n, Bytes const& items = Bytes())
    {
        return loadSet(*metadata, c, instanceUIDItem(n) + items);
    }
    Md::MetadataSet* addKey(K::KLV::Key const& key, unsigned char n, Bytes const& items = Bytes())
    {
        return loadSet(*metadata, key, instanceUIDItem(n) + items);
    }
    /// A raw dark set of key, its length in berLength bytes.
    void addRaw(K::KLV::Key const& key, Bytes const& value, unsigned char berLength)
    {
        ByteFixtures::ValueOver over(value);
        metadata->addDarkMetadataSet(
            std::unique_ptr<Md::DarkMetadataSet>(new Md::DarkMetadataSet(key, berLength, over.value())));
    }
    Md::MetadataSet* set(unsigned char n) const
    {
        std::vector<Md::MetadataSet*> const found = byInstanceUID(*metadata, n);
        return found.empty() ? nullptr : found.front();
    }
};

/// A track of InstanceUID n with TrackID id and Sequence n + 100 of the data
/// definition.
inline void addTrack(Model& model, unsigned char n, unsigned int id, K::Types::UniversalLabel const& definition)
{
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack(), n,
              prop(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), hex("00 00 00") + Bytes{static_cast<unsigned char>(id)}) +
                  prop(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), uid(static_cast<unsigned char>(n + 100))));
    model.add(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), static_cast<unsigned char>(n + 100),
              prop(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), labelBytes(definition)) + prop(Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), hex("00 00 00 00 00 00 00 19")));
}

/// The InstanceUIDs a collection of references names, as their n.
inline std::vector<int> targetsOf(Md::MetadataSet const& set, P property)
{
    std::vector<int> targets;
    Md::CollectionReferenceElement const* element =
        dynamic_cast<Md::CollectionReferenceElement const*>(set.find(property));
    K::Types::Collection const* items = element == nullptr ? nullptr : element->value();
    for (unsigned int i = 0; items != nullptr && i < items->size(); ++i)
        targets.push_back(items->at(i).rawBuffer()[1]);
    return targets;
}

/// One packet of written bytes.
struct Packet
{
    Bytes key;
    std::size_t offset;
    std::size_t size;  // key, length and value
    Bytes value;
};

/// The written bytes as packets; fails the test on bytes that are no KLV.
inline std::vector<Packet> packets(Bytes const& bytes)
{
    std::vector<Packet> result;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        if (bytes.size() - at < 17)
        {
            ADD_FAILURE() << "bytes left over at " << at;
            break;
        }
        std::size_t p = at + 16;
        unsigned long long length = bytes[p];
        std::size_t width = 1;
        if (length & 0x80)
        {
            width = 1 + (length & 0x7f);
            length = 0;
            for (std::size_t i = 1; i < width; ++i)
                length = length << 8 | bytes[p + i];
        }
        p += width;
        if (p + length > bytes.size())
        {
            ADD_FAILURE() << "packet at " << at << " runs past the end";
            break;
        }
        result.push_back(Packet{Bytes(bytes.begin() + at, bytes.begin() + at + 16), at, p + length - at,
                                Bytes(bytes.begin() + p, bytes.begin() + p + length)});
        at = p + length;
    }
    return result;
}

/// The n of the InstanceUID item (3c 0a) of each local set written, in
/// order; primer pack and fill items left out, -1 for a set without one.
inline std::vector<int> writtenOrder(Bytes const& bytes)
{
    std::vector<int> order;
    for (Packet const& packet : packets(bytes))
    {
        K::KLV::Key const key = keyOf(packet.key);
        if (K::KLV::isFillItem(key) || K::Packs::isPrimerPack(key))
            continue;
        int n = -1;
        for (std::size_t i = 0; i + 4 <= packet.value.size();)
        {
            std::size_t const length = std::size_t(packet.value[i + 2]) << 8 | packet.value[i + 3];
            if (packet.value[i] == 0x3c && packet.value[i + 1] == 0x0a && length == 16)
                n = packet.value[i + 5];
            i += 4 + length;
        }
        order.push_back(n);
    }
    return order;
}

inline Bytes serialized(Md::PartitionMetadata& metadata, bool dark, Md::PartitionMetadata::SerializationOrder order,
                        bool primer)
{
    ByteFixtures::ByteSink sink;
    metadata.serialize(sink, dark, order, primer);
    return sink.bytes();
}

/// A new partition metadata loaded from written bytes that begin with a
/// primer pack; fill items are passed over.
inline std::unique_ptr<Md::PartitionMetadata> reload(Bytes const& bytes)
{
    K::DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    K::KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<K::KLV::Packet> packet = reader.nextKLV(skipped, 0);
    std::unique_ptr<K::Packs::PrimerPack> primer(new K::Packs::PrimerPack(*packet));
    packet.reset();
    std::unique_ptr<Md::PartitionMetadata> metadata(new Md::PartitionMetadata(
        std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)))));
    while (!source.endOfStream())
    {
        packet = reader.nextKLV(skipped, 0);
        if (!K::KLV::isFillItem(packet->key()))
            metadata->load(*packet);
        packet.reset();
    }
    return metadata;
}

} // namespace SerializationFixtures

#endif
