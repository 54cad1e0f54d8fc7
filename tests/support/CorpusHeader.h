#ifndef KAVREL_TESTS_SUPPORT_CORPUSHEADER_H
#define KAVREL_TESTS_SUPPORT_CORPUSHEADER_H

// The header metadata of a corpus file, read by hand with the KLV reader:
// the header partition pack, the primer pack (after any fill) and every set
// up to HeaderByteCount, counted from the primer's first byte, loaded into
// partition metadata over the standard dictionary; fill items are
// skipped.
//
//     CorpusHeader::Header header = CorpusHeader::read(corpus.path(entry));
//     header.metadata->begin() ...

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "CorpusWalk.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace CorpusHeader
{

struct Header
{
    std::unique_ptr<Kavrel::Metadata::PartitionMetadata> metadata;
    /// Sets handed to the metadata, fill items not counted.
    unsigned long long setsRead = 0;
};

/// Throws std::runtime_error when the file does not start with a partition
/// pack and a primer, when bytes stand between the sets, or when the last set
/// ends past HeaderByteCount; the library's errors pass through.
inline Header read(std::string const& path)
{
    namespace K = Kavrel;
    std::wstring const widePath(path.begin(), path.end());
    K::DataIO::File::FileDataSource source(widePath.c_str(), 64 * 1024);
    K::KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<K::KLV::Packet> packet = reader.nextKLV(skipped, CorpusWalk::MAXIMUM_RUN_IN);
    if (!K::Packs::isPartitionPack(packet->key()))
        throw std::runtime_error(path + ": no header partition pack");
    K::Packs::PartitionPack const pack(*packet);
    packet.reset();

    packet = reader.nextKLV(skipped, 0);
    while (K::KLV::isFillItem(packet->key()))
    {
        packet.reset();
        packet = reader.nextKLV(skipped, 0);
    }
    if (!K::Packs::isPrimerPack(packet->key()))
        throw std::runtime_error(path + ": no primer pack");
    unsigned long long const start = packet->keyAbsoluteOffset();
    unsigned long long const end = start + pack.headerByteCount();
    unsigned long long next = start + packet->klvLength();
    std::unique_ptr<K::Packs::PrimerPack> primer(new K::Packs::PrimerPack(*packet));
    packet.reset();

    Header header;
    header.metadata.reset(new K::Metadata::PartitionMetadata(std::unique_ptr<K::Metadata::PartitionDictionary>(
        new K::Metadata::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)))));
    while (next < end)
    {
        packet = reader.nextKLV(skipped, 0);
        if (skipped != 0)
            throw std::runtime_error(path + ": bytes between header metadata sets");
        next = packet->keyAbsoluteOffset() + packet->klvLength();
        if (!K::KLV::isFillItem(packet->key()))
        {
            header.metadata->load(*packet);
            ++header.setsRead;
        }
        packet.reset();
    }
    if (next != end)
        throw std::runtime_error(path + ": the last set ends past HeaderByteCount");
    return header;
}

} // namespace CorpusHeader

#endif
