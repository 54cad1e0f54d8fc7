#ifndef KAVREL_TESTS_INDEXTABLES_INDEXTESTSUPPORT_H
#define KAVREL_TESTS_INDEXTABLES_INDEXTESTSUPPORT_H

// Byte fixtures for the index table tests: the shared ones, the keys of index
// table segments, local-set items and packets over hand-written values.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace IndexTest
{

using ByteFixtures::Bytes;
using ByteFixtures::ByteSink;
using ByteFixtures::ValueOver;
using ByteFixtures::carried;
using ByteFixtures::hex;
using ByteFixtures::toHex;
using ByteFixtures::widen;
using ByteFixtures::operator+;

inline Bytes currentKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
}

inline Bytes olderKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 00 00");
}

/// A packet with the given key over value bytes, with a BER width of 4.
class PacketOver
{
public:
    explicit PacketOver(Bytes const& value, Bytes const& key = currentKey(), unsigned char berLength = 4)
        : source_(value.data(), value.size()),
          packet_(new Kavrel::KLV::Packet(Kavrel::KLV::Key(key.data()), berLength, value.size(), source_, 0))
    {
    }
    Kavrel::KLV::Packet& packet() { return *packet_; }

private:
    Kavrel::DataIO::Memory::MemoryDataSource source_;
    std::unique_ptr<Kavrel::KLV::Packet> packet_;
};

/// One local-set item: tag, 2-byte length, value.
inline Bytes item(std::string const& tag, Bytes const& value)
{
    Bytes bytes = hex(tag);
    bytes.push_back(static_cast<unsigned char>(value.size() >> 8));
    bytes.push_back(static_cast<unsigned char>(value.size()));
    return bytes + value;
}

} // namespace IndexTest

/// Expects statement to throw E with exactly the message text; the exception
/// is `caught` inside check.
#define INDEX_EXPECT_THROW(statement, E, text, check) BYTE_FIXTURES_EXPECT_THROW(statement, E, text, check)

#endif
