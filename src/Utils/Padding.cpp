#include <Kavrel/Utils/Padding.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/KLV/Key.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <limits>

namespace Kavrel
{
namespace Utils
{

namespace
{

// Fill values are written from one shared block of zeros, so that a large
// fill needs no allocation and one sink write per block.
template <unsigned long N>
struct ZeroBuffer
{
    static unsigned char const* bytes()
    {
        static unsigned char const zeros[N] = {};
        return zeros;
    }
    static unsigned long long size() { return N; }
};

typedef ZeroBuffer<65536ul> Zeros;

} // namespace

unsigned long long alignBytes(unsigned int kagSize, unsigned long long position, unsigned int klSize)
{
    // Everything is computed in 64 bits: with a KAG near 4 GiB the sum
    // kagSize + klSize no longer fits 32 bits.
    unsigned long long const kag = kagSize == 0 ? 1ull : kagSize;
    unsigned long long const kl = klSize;
    unsigned long long const gap = kag - position % kag;
    if (gap == kag)
        return 0;
    unsigned long long result = gap;
    if (gap < kl)
        result += (kag + kl - 1) / kag * kag;
    KAVREL_ASSERT(result >= kl, "alignBytes >= klSize");
    KAVREL_ENFORCE(result <= std::numeric_limits<unsigned long long>::max() - position, Exceptions::InvalidValue,
                   "position + alignBytes <= 0xffffffffffffffff",
                   "The KAG boundary after this position lies beyond the largest 64-bit offset.");
    return result;
}

void writeFillKLV(DataIO::DataSink& sink, unsigned long long totalSize, unsigned char berSize)
{
    if (berSize == 0 || totalSize < 16ull + berSize)
        KAVREL_THROW(Exceptions::InvalidValue,
                     "Is not possible to make a KLV Fill item which is less than 17 bytes in length");
    unsigned long long const valueSize = totalSize - 16 - berSize;

    // Code the length before anything is written, so that a length that does
    // not fit leaves no stray key in the sink.
    unsigned char length[16];
    ByteCoders::codeBER(valueSize, berSize, length);

    sink.write(KLV::fillItemKey().rawBuffer(), 16);
    sink.write(length, berSize);
    for (unsigned long long left = valueSize; left > 0;)
    {
        unsigned long long const step = std::min(left, Zeros::size());
        sink.write(Zeros::bytes(), step);
        left -= step;
    }
}

void kagAlign(DataIO::DataSink& sink, unsigned int kagSize, unsigned char berSize)
{
    unsigned long long const n = alignBytes(kagSize, sink.absoluteOffset(), 16u + berSize);
    if (n != 0)
        writeFillKLV(sink, n, berSize);
}

} // namespace Utils
} // namespace Kavrel
