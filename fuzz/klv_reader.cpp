// Drives the KLV reader over arbitrary bytes held in memory. The first byte
// picks the skip limit and the order of operations; the rest is the stream.
// Every input must end in packets or one of the library's exceptions.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Reader.h>

#include <climits>
#include <cstddef>
#include <cstdint>

using namespace Kavrel;

namespace
{

unsigned long long const SKIP_LIMITS[4] = {0, 1, 64, ULLONG_MAX};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    unsigned const control = data[0];
    DataIO::Memory::MemoryDataSource source(data + 1, size - 1);
    KLV::Reader reader(source);
    unsigned long long const maximumToSkip = SKIP_LIMITS[control & 3];
    unsigned char buffer[4096];

    // Each round either consumes bytes or throws; peeks may repeat, so the
    // rounds are bounded as well.
    for (std::size_t round = 0; round < 2 * size + 8; ++round)
    {
        unsigned const op = (control >> 2) + static_cast<unsigned>(round);
        unsigned long long skipped = 0;
        try
        {
            switch (op % 4)
            {
            case 0:
                reader.peekNextKey(skipped, maximumToSkip);
                break;
            case 1:
                reader.peekNextKey(skipped, (op & 8) ? KLV::Reader::PEEK_ANY_KEY : KLV::Reader::PEEK_MXF_KEY,
                                   maximumToSkip);
                break;
            default:
            {
                std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, maximumToSkip);
                (void)packet->klvLength();
                if (op & 16)
                {
                    // Read some of the value; the rest is skipped on destruction.
                    KLV::Value& value = packet->value();
                    value.read(buffer, sizeof buffer);
                    if (value.remaining() != 0 && value.remaining() < sizeof buffer)
                        value.readValue(buffer, value.remaining());
                }
                break;
            }
            }
        }
        catch (Exceptions::BaseException const&)
        {
            if (source.endOfStream())
                break;
        }
        if (source.endOfStream() && op % 4 >= 2)
            break;
    }
    return 0;
}
