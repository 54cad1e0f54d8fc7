// Fuzz target for the AVI reader: the input is an AVI file, cut into slices
// whose size comes from its last byte and fed through a slice source; the
// reader parses the headers, hands out every chunk and reports every
// stream. Errors must be the library's exceptions; a crash, a leak, an
// allocation beyond the input or a parse that does not end is a finding.
// The file is also read whole and in slices of one byte: both must give the
// same chunks, the same streams and the same error.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/AVI/AVIReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "SlicedInput.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace Kavrel;

namespace
{

struct Outcome
{
    // Chunk identifiers and bytes, then per stream its type, format, code
    // and format bytes, all in one byte string.
    std::vector<unsigned char> seen;
    std::wstring error;

    void add(unsigned int v)
    {
        for (int i = 0; i < 4; ++i)
            seen.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
};

Outcome parse(unsigned char const* data, size_t length, size_t piece, bool rotate)
{
    DataIO::SliceReader reader(FuzzInput::sliced(data, length, piece));
    Essence::AVI::AVIReader avi(reader);
    avi.rotateStreamNumberMask(rotate);
    Outcome outcome;
    // Every step consumes bytes or closes a list, so the steps are bounded
    // by the input.
    unsigned long long const bound = 4 * static_cast<unsigned long long>(length) + 16;
    unsigned long long steps = 0;
    try
    {
        while (avi.initialize() == nullptr && !reader.endOfStream())
            if (++steps > bound)
                std::abort();
        unsigned int id = 0;
        unsigned long long delivered = 0;
        for (;;)
        {
            DataIO::Chain chunk;
            if (!avi.read(id, chunk))
                break;
            delivered += chunk.data_size();
            if (++steps > bound || delivered > length)
                std::abort();
            outcome.add(id);
            for (DataIO::Chain::const_iterator it = chunk.begin(); it != chunk.end(); ++it)
                outcome.seen.insert(outcome.seen.end(), it->begin(), it->end());
        }
    }
    catch (Exceptions::BaseException const& e)
    {
        outcome.error = e.message();
    }
    for (unsigned int stream = 0;; ++stream)
    {
        try
        {
            Essence::AVI::AVIInfo const info = avi.info(stream);
            if (info.formatDataSize > 0 && info.formatData == nullptr)
                std::abort();
            outcome.add(info.type);
            outcome.add(info.format);
            outcome.add(info.streamCode);
            if (info.formatData != nullptr)
                outcome.seen.insert(outcome.seen.end(), info.formatData, info.formatData + info.formatDataSize);
        }
        catch (Exceptions::IndexOutOfBounds const&)
        {
            break;
        }
        catch (Exceptions::BaseException const& e)
        {
            outcome.error += e.message();
        }
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, size_t size)
{
    // The last byte chooses the slicing and the rotate flag; the rest is the
    // file, so that whole AVI files serve as seeds.
    unsigned char const config = size > 0 ? data[size - 1] : 0;
    size_t const length = size > 0 ? size - 1 : 0;
    size_t const piece = (config & 0x80) != 0 ? length + 1 : static_cast<size_t>(config & 0x3F) + 1;
    bool const rotate = (config & 0x40) != 0;

    parse(data, length, piece, rotate);

    Outcome const whole = parse(data, length, length + 1, rotate);
    Outcome const bytes = parse(data, length, 1, rotate);
    if (whole.seen != bytes.seen || whole.error != bytes.error)
        std::abort();
    return 0;
}
