// Fuzz target for the AVI reader: the input is an AVI file, cut into slices
// whose size comes from its last byte and fed through a BufferSliceSource;
// the reader parses the headers, hands out every chunk and reports every
// stream. Errors must be the library's exceptions; a crash, a leak, an
// allocation beyond the input or a parse that does not end is a finding.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/AVI/AVIReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "SlicedInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Kavrel;

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, size_t size)
{
    // The last byte chooses the slicing and the rotate flag; the rest is the
    // file, so that whole AVI files serve as seeds.
    unsigned char const config = size > 0 ? data[size - 1] : 0;
    size_t const length = size > 0 ? size - 1 : 0;
    size_t const piece = (config & 0x80) != 0 ? length + 1 : static_cast<size_t>(config & 0x3F) + 1;
    bool const rotate = (config & 0x40) != 0;

    Templates::SharedPtr<DataIO::SliceSource> source = FuzzInput::sliced(data, length, piece);

    DataIO::SliceReader reader(source);
    Essence::AVI::AVIReader avi(reader);
    avi.rotateStreamNumberMask(rotate);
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
        }
    }
    catch (Exceptions::BaseException const&)
    {
    }
    for (unsigned int stream = 0;; ++stream)
    {
        try
        {
            Essence::AVI::AVIInfo const info = avi.info(stream);
            if (info.formatDataSize > 0 && info.formatData == nullptr)
                std::abort();
        }
        catch (Exceptions::IndexOutOfBounds const&)
        {
            break;
        }
        catch (Exceptions::BaseException const&)
        {
        }
    }
    return 0;
}
