// Fuzz target for the MPEG PES parser: the input is a PES stream, cut into
// slices and parsed with a skip limit and the skipped-data flag taken from
// its last two bytes; the payload is read and skipped in turns. Errors must
// be the library's exceptions; a crash, a leak, an allocation beyond the
// input, more payload than input, or a parse that does not end is a finding.

#include <Kavrel/Essence/MPEG/PESParser.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "SlicedInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Kavrel;

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, size_t size)
{
    // The last two bytes choose the slicing, the skip limit, the flag and
    // whether skip is used; the rest is the stream.
    unsigned char const a = size > 1 ? data[size - 1] : 0;
    unsigned char const b = size > 1 ? data[size - 2] : 0;
    size_t const length = size > 1 ? size - 2 : 0;
    size_t const piece = (a & 0x80) != 0 ? length + 1 : static_cast<size_t>(a & 0x7F) + 1;
    bool const keep = (b & 0x80) != 0;
    bool const skips = (b & 0x40) != 0;
    unsigned long long const maximumToSkip = (b & 0x20) != 0 ? (1ULL << 20) : static_cast<unsigned long long>(b & 0x1F);

    Templates::SharedPtr<DataIO::SliceSource> source = FuzzInput::sliced(data, length, piece);

    Essence::MPEG::PESParser parser(source, maximumToSkip, keep);
    unsigned long long const bound = 4 * static_cast<unsigned long long>(length) + 16;
    unsigned long long steps = 0;
    try
    {
        unsigned long long out = 0;
        while (!parser.endOfStream())
        {
            if (++steps > bound)
                std::abort();
            if (skips && steps % 2 == 0)
                out += parser.skip(steps % 7 + 1);
            else
                out += parser.read(1)->size();
            parser.pts();
            if (out > length || parser.absoluteOffset() != out)
                std::abort();
        }
    }
    catch (Exceptions::BaseException const&)
    {
    }
    return 0;
}
