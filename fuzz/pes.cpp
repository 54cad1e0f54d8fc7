// Fuzz target for the MPEG PES parser: the input is a PES stream, cut into
// slices and parsed with a skip limit and the skipped-data flag taken from
// its last two bytes; the payload is read and skipped in turns. Errors must
// be the library's exceptions; a crash, a leak, an allocation beyond the
// input, more payload than input, or a parse that does not end is a finding.
// The stream is also read whole and in slices of one byte: both must give
// the same payload, the same last PTS and the same error.

#include <Kavrel/Essence/MPEG/PESParser.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "SlicedInput.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;

namespace
{

struct Outcome
{
    std::vector<unsigned char> payload;
    unsigned long long pts = 0;
    std::wstring error;
};

Outcome parse(unsigned char const* data, size_t length, size_t piece, unsigned long long maximumToSkip, bool keep,
              bool skips)
{
    Essence::MPEG::PESParser parser(FuzzInput::sliced(data, length, piece), maximumToSkip, keep);
    unsigned long long const bound = 4 * static_cast<unsigned long long>(length) + 16;
    unsigned long long steps = 0;
    unsigned long long out = 0;
    Outcome outcome;
    try
    {
        while (!parser.endOfStream())
        {
            if (++steps > bound)
                std::abort();
            if (skips && steps % 2 == 0)
                out += parser.skip(steps % 7 + 1);
            else
            {
                std::unique_ptr<DataIO::Slice> s = parser.read(1);
                // Null only at the end.
                if (!s)
                {
                    if (!parser.endOfStream())
                        std::abort();
                    break;
                }
                out += s->size();
                outcome.payload.insert(outcome.payload.end(), s->begin(), s->end());
            }
            outcome.pts = parser.pts();
            if (out > length || parser.absoluteOffset() != out)
                std::abort();
        }
    }
    catch (Exceptions::BaseException const& e)
    {
        outcome.error = e.message();
    }
    return outcome;
}

} // namespace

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

    parse(data, length, piece, maximumToSkip, keep, skips);

    Outcome const whole = parse(data, length, length + 1, maximumToSkip, keep, false);
    Outcome const bytes = parse(data, length, 1, maximumToSkip, keep, false);
    if (whole.payload != bytes.payload || whole.pts != bytes.pts || whole.error != bytes.error)
        std::abort();
    return 0;
}
