#ifndef KAVREL_TESTS_SUPPORT_HEADERMETADATAREADING_H
#define KAVREL_TESTS_SUPPORT_HEADERMETADATAREADING_H

// The header metadata of a real MXF file read by hand into partition
// metadata over the structural test dictionary: the header partition pack,
// the primer pack and every set up to HeaderByteCount, through the library's
// KLV reader.

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "CorpusWalk.h"
#include "StructuralDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace HeaderMetadataReading
{

/// The header metadata of one file as read by hand.
struct Header
{
    std::unique_ptr<Kavrel::Metadata::PartitionMetadata> metadata;
    unsigned long long setsRead = 0;
};

/// Reads the header partition pack, the primer pack and every set up to
/// HeaderByteCount (counted from the primer's first byte) into partition
/// metadata; fill items are skipped.
inline Header readHeader(std::string const& path)
{
    std::wstring const widePath(path.begin(), path.end());
    Kavrel::DataIO::File::FileDataSource source(widePath.c_str(), 64 * 1024);
    Kavrel::KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<Kavrel::KLV::Packet> packet = reader.nextKLV(skipped, CorpusWalk::MAXIMUM_RUN_IN);
    EXPECT_TRUE(Kavrel::Packs::isPartitionPack(packet->key()));
    Kavrel::Packs::PartitionPack const pack(*packet);
    packet.reset();

    Header header;
    packet = reader.nextKLV(skipped, 0);
    while (Kavrel::KLV::isFillItem(packet->key()))
    {
        packet.reset();
        packet = reader.nextKLV(skipped, 0);
    }
    EXPECT_TRUE(Kavrel::Packs::isPrimerPack(packet->key()));
    unsigned long long const start = packet->keyAbsoluteOffset();
    unsigned long long const end = start + pack.headerByteCount();
    unsigned long long next = start + packet->klvLength();
    std::unique_ptr<Kavrel::Packs::PrimerPack> primer(new Kavrel::Packs::PrimerPack(*packet));
    packet.reset();
    header.metadata.reset(new Kavrel::Metadata::PartitionMetadata(std::unique_ptr<Kavrel::Metadata::PartitionDictionary>(
        new Kavrel::Metadata::PartitionDictionary(StructuralDictionary::shared(), std::move(primer)))));

    while (next < end)
    {
        packet = reader.nextKLV(skipped, 0);
        EXPECT_EQ(0u, skipped);
        next = packet->keyAbsoluteOffset() + packet->klvLength();
        if (!Kavrel::KLV::isFillItem(packet->key()))
        {
            header.metadata->load(*packet);
            ++header.setsRead;
        }
        packet.reset();
    }
    EXPECT_EQ(end, next) << "the last set ends past HeaderByteCount";
    return header;
}

} // namespace HeaderMetadataReading

#endif
