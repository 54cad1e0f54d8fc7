#ifndef KAVREL_TESTS_GOP_GOPSEGMENTBYTES_H
#define KAVREL_TESTS_GOP_GOPSEGMENTBYTES_H

// Index table segments written byte by byte as SMPTE 377M lays them out, so
// that the GOP tests do not depend on the library's own segment writer.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>

#include <memory>
#include <vector>

namespace GopTest
{

// Flags bytes of the entries as an MPEG-2 writer sets them.
unsigned char const I = 0xC0; // random access, sequence header
unsigned char const P = 0x22; // forward prediction
unsigned char const B = 0x33; // forward and backward prediction

struct Entry
{
    signed char temporalOffset;
    signed char keyFrameOffset;
    unsigned char flags;
};

struct SegmentBytes
{
    long long start = 0;
    long long duration = 0;
    unsigned int bodySID = 1;
    std::vector<Entry> entries;
    bool withIndexEntryArray = true;

    std::vector<unsigned char> bytes() const
    {
        std::vector<unsigned char> value;
        item(value, 0x3F, 0x0C, start, 8);
        item(value, 0x3F, 0x0D, static_cast<unsigned long long>(duration), 8);
        item(value, 0x3F, 0x07, bodySID, 4);
        if (withIndexEntryArray)
        {
            std::vector<unsigned char> array;
            put(array, entries.size(), 4);
            put(array, 11, 4);
            unsigned long long streamOffset = 0;
            for (Entry const& e : entries)
            {
                array.push_back(static_cast<unsigned char>(e.temporalOffset));
                array.push_back(static_cast<unsigned char>(e.keyFrameOffset));
                array.push_back(e.flags);
                put(array, streamOffset, 8);
                streamOffset += 1000;
            }
            value.push_back(0x3F);
            value.push_back(0x0A);
            put(value, array.size(), 2);
            value.insert(value.end(), array.begin(), array.end());
        }
        std::vector<unsigned char> packet = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                             0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00, 0x83};
        put(packet, value.size(), 3);
        packet.insert(packet.end(), value.begin(), value.end());
        return packet;
    }

    std::unique_ptr<Kavrel::IndexTables::IndexTableSegmentWithGOPInfo> read() const
    {
        return readSegment(bytes());
    }

    static std::unique_ptr<Kavrel::IndexTables::IndexTableSegmentWithGOPInfo>
    readSegment(std::vector<unsigned char> const& data)
    {
        Kavrel::DataIO::Memory::MemoryDataSource source(data.data(), data.size());
        Kavrel::KLV::Reader reader(source);
        unsigned long long skipped = 0;
        std::unique_ptr<Kavrel::KLV::Packet> packet = reader.nextKLV(skipped, 0);
        return std::unique_ptr<Kavrel::IndexTables::IndexTableSegmentWithGOPInfo>(
            new Kavrel::IndexTables::IndexTableSegmentWithGOPInfo(*packet, nullptr));
    }

private:
    static void put(std::vector<unsigned char>& out, unsigned long long number, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            out.push_back(static_cast<unsigned char>(number >> (8 * i)));
    }
    static void item(std::vector<unsigned char>& out, unsigned char tag0, unsigned char tag1,
                     unsigned long long number, int width)
    {
        out.push_back(tag0);
        out.push_back(tag1);
        put(out, static_cast<unsigned long long>(width), 2);
        put(out, number, width);
    }
};

} // namespace GopTest

#endif
