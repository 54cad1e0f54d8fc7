// Arbitrary bytes as JPEG 2000 codestreams, walked by the header reader as
// a client walks a stream of pictures: after tile data or an unexpected
// marker it moves on by one byte and walks again, after an error too. Bad
// input may only end in the library's own InvalidFormat or NotEnoughData,
// and the walk may lose no byte: what it hands on, followed by what is left
// in the reader, is the input.
//
// The first byte chooses the slice size the stream comes in (0: one slice)
// and, with bit 7, single segment loads at the start instead of the walk.

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Essence/JPEG2000/CodestreamHeader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::Essence::JPEG2000;

namespace
{

typedef std::vector<unsigned char> Bytes;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

Templates::SharedPtr<DataIO::SliceSource> sourceOf(unsigned char const* data, std::size_t size, std::size_t piece)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    Templates::SharedPtr<DataIO::SliceSource> shared(pipe);
    std::size_t const step = piece == 0 ? std::max<std::size_t>(size, 1) : piece;
    for (std::size_t at = 0; at < size; at += step)
    {
        std::size_t const n = std::min(step, size - at);
        DataIO::BlockHolder holder = DataIO::Memory::MemoryBlockFactory::instance()->create(n);
        std::memcpy(holder.block()->buffer(), data + at, n);
        pipe->write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, n)));
    }
    pipe->close();
    return shared;
}

void append(DataIO::Chain const& chain, Bytes& out)
{
    for (DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        out.insert(out.end(), it->begin(), it->end());
}

void walk(DataIO::SliceReader& reader, unsigned char const* data, std::size_t size)
{
    DataIO::SyncWordFinder finder(reader, 0xFF, 0xFF);
    StartOfTilePart sot{};
    ImageTileSize siz;
    CodingStyleDefault cod;
    QuantisationDefault qcd;
    ComponentRegistration crg;
    JPEG2k_STATE state = STATE_EXPECT_SOC;
    bool invalidMarker = false;
    MarkersFlags flags;
    ImageTileSize lastSiz;
    ComponentRegistration lastCrg;
    DataIO::Chain output;
    for (int round = 0; round < 256 && !reader.endOfStream(); ++round)
    {
        try
        {
            std::unique_ptr<DataIO::Slice> const returned = readHeader(
                sot, siz, cod, qcd, crg, state, invalidMarker, finder, output, &reader, flags, lastSiz, lastCrg,
                (round & 1) != 0);
            check(returned && returned->size() == 0);
        }
        catch (Exceptions::InvalidFormat const&)
        {
        }
        catch (Exceptions::NotEnoughData const&)
        {
        }
        check(siz.raw.empty() && cod.raw.empty() && qcd.raw.empty() && crg.raw.empty());
        if (state > STATE_FIRST_TILE_PART_HEADER || invalidMarker)
            state = STATE_EXPECT_SOC;
        invalidMarker = false;
        // Move on by one byte, as a client looking for the next picture does.
        reader.read(1, output);
    }
    DataIO::Chain rest;
    reader.read(~0ull, rest);
    Bytes all;
    append(output, all);
    append(rest, all);
    check(all.size() == size && std::equal(all.begin(), all.end(), data));
}

template <class Segment>
void loadOne(DataIO::SliceReader& reader, bool markerOnly)
{
    Segment segment;
    try
    {
        segment.load(reader, markerOnly);
    }
    catch (Exceptions::InvalidFormat const&)
    {
    }
    catch (Exceptions::NotEnoughData const&)
    {
    }
}

void loads(unsigned char const* data, std::size_t size, std::size_t piece)
{
    for (int kind = 0; kind < 12; ++kind)
    {
        DataIO::SliceReader reader(sourceOf(data, size, piece));
        bool const markerOnly = kind >= 6;
        switch (kind % 6)
        {
        case 0:
            loadOne<ImageTileSize>(reader, markerOnly);
            break;
        case 1:
            loadOne<CodingStyleDefault>(reader, markerOnly);
            break;
        case 2:
            loadOne<QuantisationDefault>(reader, markerOnly);
            break;
        case 3:
            loadOne<ComponentRegistration>(reader, markerOnly);
            break;
        case 4:
            loadOne<Comment>(reader, markerOnly);
            break;
        default:
            loadOne<GenericMarker>(reader, markerOnly);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    unsigned char const mode = data[0];
    std::size_t const piece = mode & 0x7F;
    ++data;
    --size;
    if ((mode & 0x80) != 0)
    {
        loads(data, size, piece);
        return 0;
    }
    DataIO::SliceReader reader(sourceOf(data, size, piece));
    walk(reader, data, size);
    return 0;
}
