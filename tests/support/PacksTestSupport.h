#ifndef KAVREL_TESTS_SUPPORT_PACKSTESTSUPPORT_H
#define KAVREL_TESTS_SUPPORT_PACKSTESTSUPPORT_H

// Byte fixtures for the collection and pack tests: the shared ones, and KLV
// packets over hand-written bytes.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/KLV/Value.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PacksTest
{

using ByteFixtures::Bytes;
using ByteFixtures::ByteSink;
using ByteFixtures::ValueOver;
using ByteFixtures::carried;
using ByteFixtures::hex;
using ByteFixtures::join;
using ByteFixtures::toHex;
using ByteFixtures::widen;

/// The first packet of whole KLV bytes (key, BER length, value), as the KLV
/// reader finds it.
class PacketOver
{
public:
    explicit PacketOver(Bytes const& klv) : source_(klv.data(), klv.size()), reader_(source_)
    {
        unsigned long long skipped = 0;
        packet_ = reader_.nextKLV(skipped, 0);
    }

    Kavrel::KLV::Packet& packet() { return *packet_; }

private:
    Kavrel::DataIO::Memory::MemoryDataSource source_;
    Kavrel::KLV::Reader reader_;
    std::unique_ptr<Kavrel::KLV::Packet> packet_;
};

} // namespace PacksTest

/// Runs statement and expects it to throw E with exactly the message text.
#define PACKS_EXPECT_THROW_MESSAGE(statement, E, text) BYTE_FIXTURES_EXPECT_THROW(statement, E, text, )

#endif
