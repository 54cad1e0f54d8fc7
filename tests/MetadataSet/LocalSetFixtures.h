#ifndef KAVREL_TESTS_METADATASET_LOCALSETFIXTURES_H
#define KAVREL_TESTS_METADATASET_LOCALSETFIXTURES_H

// Local sets as bytes, loaded through a partition dictionary over the
// standard dictionary: a primer with every static tag (to which a test
// adds or changes entries), packets over hand-written bytes, and a look at
// the invalid elements a load made.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/GetElementVisitor.h>
#include <Kavrel/Metadata/Visitors/GetNonConstElementVisitor.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Unknown.h>

#include "ByteFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <memory>

namespace LocalSetFixtures
{

namespace MM = Kavrel::MetaMetadata;
namespace Md = Kavrel::Metadata;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using Kavrel::Templates::SharedPtr;

typedef Kavrel::Types::UniversalLabel P;
typedef Kavrel::KLV::Key C;

inline Kavrel::Types::LocalTag tagOf(Bytes const& bytes)
{
    return Kavrel::Types::LocalTag(bytes.data());
}

/// Every static tag of the dictionary, then the extra pairs.
inline std::unique_ptr<Kavrel::Packs::PrimerPack> primerWith(
    std::vector<std::pair<Bytes, Kavrel::Types::UniversalLabel>> const& extra = {})
{
    std::unique_ptr<Kavrel::Packs::PrimerPack> primer(new Kavrel::Packs::PrimerPack());
    for (std::pair<Bytes, Kavrel::Types::UniversalLabel> const& pair : extra)
        primer->add(tagOf(pair.first), pair.second);
    DictionaryFacts::addStaticTags(*primer);
    return primer;
}

inline std::unique_ptr<Md::PartitionDictionary> partition(
    std::vector<std::pair<Bytes, Kavrel::Types::UniversalLabel>> const& extra = {},
    SharedPtr<MM::Dictionary> dictionary = Kavrel::MetaMetadata::standardDictionary())
{
    return std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(dictionary, primerWith(extra)));
}

/// A label that no dictionary knows.
inline Kavrel::Types::UniversalLabel strangeLabel(unsigned char n)
{
    Bytes const bytes = hex("06 0e 2b 34 01 01 01 0e 0e 7f 7f 00 00 00 00") + Bytes{n};
    return Kavrel::Types::UniversalLabel(bytes.data());
}

inline Bytes keyBytes(Kavrel::KLV::Key const& key)
{
    return Bytes(key.rawBuffer(), key.rawBuffer() + 16);
}

/// A packet over value bytes; announced is the length the header claims.
class PacketOver
{
public:
    PacketOver(Kavrel::KLV::Key const& key, Bytes const& value, unsigned char berLength = 4)
        : PacketOver(key, value, berLength, value.size())
    {
    }
    PacketOver(Kavrel::KLV::Key const& key, Bytes const& value, unsigned char berLength, unsigned long long announced)
        : bytes_(value), source_(bytes_.data(), bytes_.size()), packet_(key, berLength, announced, source_, 0)
    {
    }

    Kavrel::KLV::Packet& packet() { return packet_; }
    unsigned long long position() const { return source_.absoluteOffset(); }

private:
    Bytes bytes_;
    Kavrel::DataIO::Memory::MemoryDataSource source_;
    Kavrel::KLV::Packet packet_;
};

/// A set of the class of key, loaded from value.
inline std::unique_ptr<Md::MetadataSet> loaded(Kavrel::KLV::Key const& key, Bytes const& value,
                                               Md::PartitionDictionary const& dictionary, bool strict = true,
                                               unsigned char berLength = 4)
{
    std::unique_ptr<Md::MetadataSet> set(
        new Md::MetadataSet(key, dictionary.dictionary()->find(key), nullptr));
    PacketOver packet(key, value, berLength);
    set->load(packet.packet(), dictionary, strict);
    return set;
}

/// The bytes serialize writes.
inline Bytes written(Md::MetadataSet const& set, Md::PartitionDictionary const& dictionary, bool withInvalid)
{
    ByteFixtures::ByteSink sink;
    set.serialize(sink, dictionary, withInvalid);
    return sink.bytes();
}

/// The value bytes of a simple element, or none.
inline Bytes valueOf(Md::Element const& element)
{
    ByteFixtures::ByteSink sink;
    if (!element.empty())
        element.serializeValue(sink);
    return sink.bytes();
}

inline Md::Element const& invalidAt(Md::MetadataSet const& set, unsigned int index)
{
    return **(set.invalidBegin() + index);
}

/// The unknown attribute of an invalid element, or null.
inline MM::UnknownAttribute const* unknownOf(Md::Element const& element)
{
    return dynamic_cast<MM::UnknownAttribute const*>(element.metaAttribute().get());
}

} // namespace LocalSetFixtures

#endif
