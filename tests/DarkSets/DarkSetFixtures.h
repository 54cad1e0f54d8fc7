/*
 * Builds a dark set the way a file would: a memory source feeds the KLV reader, and the packet it
 * returns becomes the set.
 */
#ifndef KAVREL_TESTS_DARKSETS_DARKSETFIXTURES_H
#define KAVREL_TESTS_DARKSETS_DARKSETFIXTURES_H

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>

#include "ByteFixtures.h"

#include <memory>

namespace DarkSetFixtures
{

/// The first packet of bytes, read with the KLV reader and kept dark.
inline std::unique_ptr<Kavrel::Metadata::DarkMetadataSet> readDark(ByteFixtures::Bytes const& bytes)
{
    Kavrel::DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    Kavrel::KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<Kavrel::KLV::Packet> packet = reader.nextKLV(skipped, 0);
    // Packet, reader and source end with this function, so the set has to hold its own bytes.
    return std::unique_ptr<Kavrel::Metadata::DarkMetadataSet>(new Kavrel::Metadata::DarkMetadataSet(*packet));
}

} // namespace DarkSetFixtures

#endif
