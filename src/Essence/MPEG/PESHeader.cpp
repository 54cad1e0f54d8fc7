#include <Kavrel/Essence/MPEG/PESHeader.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{
namespace MPEG
{

namespace
{

// The bytes of MPEG-1 time stamps that follow the byte b which announces
// them: 4 for a PTS (0010), 9 for a PTS and a DTS (0011), else none.
unsigned long long timeStampSize(unsigned char b)
{
    switch (b >> 4)
    {
    case 0x2:
        return 4;
    case 0x3:
        return 9;
    default:
        return 0;
    }
}

// Reads the time stamps announced by b (timeStampSize(b) bytes) and takes
// the PTS; marker bits are not checked, a DTS is dropped.
unsigned long long readMPEG1PtsDts(DataIO::SliceReader& reader, unsigned char b, unsigned long long& pts)
{
    unsigned long long const size = timeStampSize(b);
    if (size == 0)
        return 0;
    std::unique_ptr<DataIO::Slice> stamps = reader.readAligned(size);
    unsigned char const* c = stamps->begin();
    pts = static_cast<unsigned long long>((b >> 1) & 7) << 30 | static_cast<unsigned long long>(c[0]) << 22 |
          static_cast<unsigned long long>(c[1] >> 1) << 15 | static_cast<unsigned long long>(c[2]) << 7 |
          static_cast<unsigned long long>(c[3] >> 1);
    return size;
}

// The MPEG-2 PES header after its first flags byte; bound is what the
// packet leaves for these bytes. Returns the bytes consumed.
unsigned long long readPESHeader(DataIO::SliceReader& reader, unsigned long long bound, unsigned long long& pts)
{
    KAVREL_ENFORCE(bound >= 2, Exceptions::InvalidFormat, "counter + 2 <= PES_packet_length",
                   "PES header longer than its packet");
    std::unique_ptr<DataIO::Slice> flags = reader.readAligned(2);
    unsigned char const f = flags->begin()[0];
    unsigned long long const h = flags->begin()[1];
    KAVREL_ENFORCE(h + 2 <= bound, Exceptions::InvalidFormat, "counter + PES_header_data_length <= PES_packet_length",
                   "PES header longer than its packet");
    unsigned long long u = 0;
    if ((f & 0x80) != 0)
    {
        // PTS_DTS_flags 10 or 11: the stamps open the header data.
        KAVREL_ENFORCE(h >= 1, Exceptions::InvalidFormat, "u <= PES_header_data_length",
                       "PES time stamps longer than the PES header");
        std::unique_ptr<DataIO::Slice> first = reader.readAligned(1);
        unsigned char const p = first->begin()[0];
        KAVREL_ENFORCE(1 + timeStampSize(p) <= h, Exceptions::InvalidFormat, "u <= PES_header_data_length",
                       "PES time stamps longer than the PES header");
        u = 1 + readMPEG1PtsDts(reader, p, pts);
    }
    reader.skip(h - u);
    return h + 2;
}

} // namespace

unsigned long long readHeader(DataIO::SliceReader& reader, header_PACKET const* packet, unsigned long long& pts)
{
    unsigned long long const bound =
        packet != nullptr && packet->packetLength() != 0 ? packet->packetLength() : MAXIMUM_PES_HEADER_SIZE;
    unsigned long long counter = 0;
    for (;;)
    {
        KAVREL_ENFORCE(counter < bound, Exceptions::InvalidFormat, "counter < PES_packet_length",
                       "PES header stuffing longer than its packet");
        std::unique_ptr<DataIO::Slice> byte = reader.readAligned(1);
        unsigned char const b = byte->begin()[0];
        ++counter;
        switch (b >> 6)
        {
        case 1:
            // MPEG-1 STD buffer field: its second byte, if the source has it.
            KAVREL_ENFORCE(counter < bound, Exceptions::InvalidFormat, "counter < PES_packet_length",
                           "PES header stuffing longer than its packet");
            counter += reader.skip(1);
            break;
        case 3:
            // MPEG-1 stuffing.
            break;
        case 2:
            return counter + readPESHeader(reader, bound - counter, pts);
        default:
            KAVREL_ENFORCE(counter + timeStampSize(b) <= bound, Exceptions::InvalidFormat,
                           "counter <= PES_packet_length", "PES header longer than its packet");
            return counter + readMPEG1PtsDts(reader, b, pts);
        }
        if (reader.endOfStream())
            return counter;
    }
}

} // namespace MPEG
} // namespace Essence
} // namespace Kavrel
