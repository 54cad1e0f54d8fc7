#include <Kavrel/Essence/MPEG/PESHeader.h>

#include "Exceptions/Raise.h"

#include <algorithm>

namespace Kavrel
{
namespace Essence
{
namespace MPEG
{

namespace
{

// The bound of a header whose packet gives no length: the two flag bytes,
// PES_header_data_length and 255 bytes of header data.
unsigned long long const MAXIMUM_PES_HEADER_SIZE = 258;

// The header is parsed by one algorithm over two cursors: bytes of the first
// slice in memory, which serves nearly every packet without a slice made per
// field, and the slice reader itself, field by field, for a header that
// straddles slices.

// Fields read through the slice reader.
class ReaderCursor
{
public:
    explicit ReaderCursor(DataIO::SliceReader& reader) : reader_(reader) {}

    // Exactly n bytes; Exceptions::NotEnoughData when the source has fewer.
    unsigned char const* take(unsigned long long n)
    {
        field_ = reader_.readAligned(n);
        return field_->begin();
    }
    // Up to n bytes; fewer at the end of the source.
    unsigned long long skip(unsigned long long n) { return reader_.skip(n); }
    bool atEnd() const { return reader_.endOfStream(); }

private:
    DataIO::SliceReader& reader_;
    std::unique_ptr<DataIO::Slice> field_;
};

// Fields read from bytes in memory. Whatever needs a byte beyond them, or
// the knowledge whether the source ends there, throws Short.
class MemoryCursor
{
public:
    struct Short
    {
    };

    MemoryCursor(unsigned char const* data, unsigned long long size) : data_(data), size_(size), position_(0) {}

    unsigned char const* take(unsigned long long n)
    {
        if (n > size_ - position_)
            throw Short();
        unsigned char const* p = data_ + position_;
        position_ += n;
        return p;
    }
    unsigned long long skip(unsigned long long n)
    {
        take(n);
        return n;
    }
    bool atEnd() const
    {
        if (position_ == size_)
            throw Short();
        return false;
    }
    unsigned long long position() const { return position_; }

private:
    unsigned char const* data_;
    unsigned long long size_;
    unsigned long long position_;
};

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
template <class Cursor>
unsigned long long readMPEG1PtsDts(Cursor& cursor, unsigned char b, unsigned long long& pts)
{
    unsigned long long const size = timeStampSize(b);
    if (size == 0)
        return 0;
    unsigned char const* c = cursor.take(size);
    pts = static_cast<unsigned long long>((b >> 1) & 7) << 30 | static_cast<unsigned long long>(c[0]) << 22 |
          static_cast<unsigned long long>(c[1] >> 1) << 15 | static_cast<unsigned long long>(c[2]) << 7 |
          static_cast<unsigned long long>(c[3] >> 1);
    return size;
}

// The MPEG-2 PES header after its first flags byte; bound is what the
// packet leaves for these bytes. Returns the bytes consumed.
template <class Cursor>
unsigned long long readPESHeader(Cursor& cursor, unsigned long long bound, unsigned long long& pts)
{
    KAVREL_ENFORCE(bound >= 2, Exceptions::InvalidFormat, "counter + 2 <= PES_packet_length",
                   "PES header longer than its packet");
    unsigned char const* flags = cursor.take(2);
    unsigned char const f = flags[0];
    unsigned long long const h = flags[1];
    KAVREL_ENFORCE(h + 2 <= bound, Exceptions::InvalidFormat, "counter + PES_header_data_length <= PES_packet_length",
                   "PES header longer than its packet");
    unsigned long long u = 0;
    if ((f & 0x80) != 0)
    {
        // PTS_DTS_flags 10 or 11: the stamps open the header data.
        KAVREL_ENFORCE(h >= 1, Exceptions::InvalidFormat, "u <= PES_header_data_length",
                       "PES time stamps longer than the PES header");
        unsigned char const p = cursor.take(1)[0];
        KAVREL_ENFORCE(1 + timeStampSize(p) <= h, Exceptions::InvalidFormat, "u <= PES_header_data_length",
                       "PES time stamps longer than the PES header");
        u = 1 + readMPEG1PtsDts(cursor, p, pts);
    }
    cursor.skip(h - u);
    return h + 2;
}

template <class Cursor>
unsigned long long parseHeader(Cursor& cursor, unsigned long long bound, unsigned long long& pts)
{
    unsigned long long counter = 0;
    for (;;)
    {
        KAVREL_ENFORCE(counter < bound, Exceptions::InvalidFormat, "counter < PES_packet_length",
                       "PES header stuffing longer than its packet");
        unsigned char const b = cursor.take(1)[0];
        ++counter;
        switch (b >> 6)
        {
        case 1:
            // MPEG-1 STD buffer field: its second byte, if the source has it.
            KAVREL_ENFORCE(counter < bound, Exceptions::InvalidFormat, "counter < PES_packet_length",
                           "PES header stuffing longer than its packet");
            counter += cursor.skip(1);
            break;
        case 3:
            // MPEG-1 stuffing.
            break;
        case 2:
            return counter + readPESHeader(cursor, bound - counter, pts);
        default:
            KAVREL_ENFORCE(counter + timeStampSize(b) <= bound, Exceptions::InvalidFormat,
                           "counter <= PES_packet_length", "PES header longer than its packet");
            return counter + readMPEG1PtsDts(cursor, b, pts);
        }
        if (cursor.atEnd())
            return counter;
    }
}

} // namespace

unsigned long long readHeader(DataIO::SliceReader& reader, header_PACKET const* packet, unsigned long long& pts)
{
    unsigned long long const bound =
        packet != nullptr && packet->packetLength() != 0 ? packet->packetLength() : MAXIMUM_PES_HEADER_SIZE;
    // The first slice whole, not cut: the cursor stops at the bound itself,
    // and the slice goes back as it is, less what was consumed.
    std::unique_ptr<DataIO::Slice> first = reader.read(bound);
    MemoryCursor memory(first->begin(), std::min(first->size(), bound));
    unsigned long long stamp = pts;
    try
    {
        unsigned long long const consumed = parseHeader(memory, bound, stamp);
        first->chopBegin(consumed);
        reader.unget(std::move(first));
        pts = stamp;
        return consumed;
    }
    catch (MemoryCursor::Short const&)
    {
        reader.unget(std::move(first));
    }
    catch (...)
    {
        // The bytes read before the fault are consumed, as field by field.
        first->chopBegin(memory.position());
        reader.unget(std::move(first));
        throw;
    }
    ReaderCursor fields(reader);
    return parseHeader(fields, bound, pts);
}

} // namespace MPEG
} // namespace Essence
} // namespace Kavrel
