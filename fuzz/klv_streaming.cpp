// Drives the KLV reader over a source that is still growing: it hands out
// its bytes in a few chunks, the next one only after a read or skip found
// too little, and then ends. The reader must wait for each chunk, never spin
// without end, and finish in packets or one of the library's exceptions.

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Reader.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace Kavrel;

namespace
{

class ChunkedSource : public DataIO::DataSource, public DataIO::StreamingDataSource
{
public:
    // boundaries: the offsets at which the stream stalls, increasing; after
    // the last one everything is there and the stream ends.
    ChunkedSource(std::uint8_t const* data, std::size_t size, std::size_t const* boundaries, std::size_t count)
        : data_(data), size_(size), boundaries_(boundaries), count_(count), next_(0), position_(0)
    {
    }

    unsigned long long absoluteOffset() const override { return position_; }
    bool endOfStream() const override { return next_ == count_ && position_ >= size_; }

    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        unsigned long long const n = take(size);
        if (n != 0)
            std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return n;
    }

    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = take(size);
        position_ += n;
        return n;
    }

private:
    unsigned long long available() const { return next_ < count_ ? boundaries_[next_] : size_; }

    // What a read of size gets now; a short answer releases the next chunk.
    unsigned long long take(unsigned long long size)
    {
        unsigned long long const there = available() - position_;
        if (size <= there)
            return size;
        if (next_ < count_)
            ++next_;
        return there;
    }

    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t const* boundaries_;
    std::size_t count_;
    std::size_t next_;
    unsigned long long position_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Byte 0: number of stalls (0 to 3) and skip limit; bytes 1 to 3: where
    // the stalls are; the rest is the stream.
    if (size < 4)
        return 0;
    std::uint8_t const control = data[0];
    std::uint8_t const* stream = data + 4;
    std::size_t const streamSize = size - 4;

    std::size_t boundaries[3];
    std::size_t count = control & 3;
    for (std::size_t i = 0; i < count; ++i)
        boundaries[i] = streamSize == 0 ? 0 : data[1 + i] % (streamSize + 1);
    std::sort(boundaries, boundaries + count);

    ChunkedSource source(stream, streamSize, boundaries, count);
    KLV::Reader reader(source);
    unsigned long long const maximumToSkip = (control & 4) ? 256 : 0;
    unsigned char buffer[64];

    for (std::size_t round = 0; round < streamSize + 4; ++round)
    {
        unsigned long long skipped = 0;
        try
        {
            if ((control >> 3) & (1u << (round % 5)))
            {
                reader.peekNextKey(skipped, maximumToSkip);
            }
            else
            {
                std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, maximumToSkip);
                if (control & 0x80)
                    packet->value().read(buffer, sizeof buffer);
            }
        }
        catch (Exceptions::BaseException const&)
        {
            if (source.endOfStream())
                break;
        }
        if (source.endOfStream())
            break;
    }
    return 0;
}
