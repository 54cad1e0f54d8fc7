#ifndef KAVREL_TESTS_SYSTEMITEM_SYSTEMITEMFIXTURES_H
#define KAVREL_TESTS_SYSTEMITEM_SYSTEMITEMFIXTURES_H

// Byte fixtures of the system item tests: a slice reader over hand-written
// bytes (cut into pieces so that fields straddle slices), the bytes of a
// slice, and the bytes of a pack.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "ByteFixtures.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace SystemItemFixtures
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;

/// A reader over bytes, handed out by a closed source in pieces of piece
/// bytes (the last one shorter).
inline std::unique_ptr<Kavrel::DataIO::SliceReader> readerOver(Bytes const& bytes, std::size_t piece = 4096)
{
    using namespace Kavrel;
    DataIO::BlockHolder whole = DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<std::size_t>(bytes.size(), 1));
    if (!bytes.empty())
        std::memcpy(whole.block()->buffer(), bytes.data(), bytes.size());
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    Templates::SharedPtr<DataIO::SliceSource> source(pipe);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        pipe->write(std::unique_ptr<DataIO::Slice>(
            new DataIO::Slice(whole.block(), at, std::min(piece, bytes.size() - at))));
    pipe->close();
    return std::unique_ptr<DataIO::SliceReader>(new DataIO::SliceReader(source));
}

inline Bytes bytesOf(Kavrel::DataIO::Slice const& slice)
{
    return Bytes(slice.begin(), slice.end());
}

/// The 77 bytes the pack serializes to.
inline Bytes packBytes(Kavrel::GenericContainer::SystemMetadataPack const& pack)
{
    return bytesOf(*pack.serialize());
}

/// The key and length every system metadata pack starts with.
inline Bytes packHeader()
{
    return hex("06 0E 2B 34 02 05 01 01 0D 01 03 01 04 01 01 00 83 00 00 39");
}

} // namespace SystemItemFixtures

#endif
