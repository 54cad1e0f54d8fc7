#include <Kavrel/Essence/JPEG2000/CodestreamHeader.h>

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>

#include "Essence/JPEG2000/SegmentBytes.h"
#include "Exceptions/Raise.h"

#include <algorithm>

namespace Kavrel
{
namespace Essence
{
namespace JPEG2000
{

namespace
{

unsigned long long const MAXIMUM_SEARCH = 4096;
unsigned const MARKER_BYTES = 2;
unsigned const SOT_BYTES = 12;
// From this Psot on the tile-part holds more than its SOT segment and the
// marker after it, so its length is known.
Platform::UInt32 const SMALLEST_KNOWN_TILE_PART = SOT_BYTES + MARKER_BYTES + 1;

// Hands the bytes a record was loaded from on to the output when the
// record's case is done, also when the load throws.
class PassOn
{
public:
    PassOn(DataIO::Chain& from, DataIO::Chain& to) : from_(from), to_(to) {}
    ~PassOn() { Detail::moveAll(from_, to_); }
    PassOn(PassOn const&) = delete;
    PassOn& operator=(PassOn const&) = delete;

private:
    DataIO::Chain& from_;
    DataIO::Chain& to_;
};

// The next marker: true with the reader at its 0xFF and code the byte after
// it. The finder tests four bytes at a time, so it never finds a marker at
// the last three offsets of the stream, where the EOC that closes a
// codestream stands; near the end it passes over them, and the bound may
// stop it one or two bytes short of the end, so that a marker is cut
// between the bytes passed over and those left in the reader. Those
// offsets are tested here, with what the reader still holds.
bool findMarker(DataIO::SyncWordFinder& finder, DataIO::SliceReader& reader, DataIO::SyncResult& result,
                Platform::UInt8& code)
{
    if (finder.find(MAXIMUM_SEARCH, result))
    {
        code = result.syncWord[1];
        return true;
    }
    unsigned const untested = DataIO::SyncWordFinder::SYNC_WORD_SIZE - 1;
    DataIO::Chain& passed = result.previousData;
    DataIO::Chain ahead;
    reader.read(untested, ahead);
    if (!reader.endOfStream())
    {
        // At least four bytes followed every offset passed over.
        reader.unget(ahead);
        return false;
    }
    // passed now runs to the end of the stream.
    Detail::moveAll(ahead, passed);
    unsigned long long const size = passed.data_size();
    unsigned long long const tail = std::min<unsigned long long>(size, untested);
    if (tail >= MARKER_BYTES)
    {
        std::unique_ptr<DataIO::Slice> const last = passed.makeSlice(size - tail, tail);
        for (unsigned long long i = 0; i + 1 < tail && size - tail + i <= MAXIMUM_SEARCH; ++i)
        {
            if (last->begin()[i] != 0xFF)
                continue;
            code = last->begin()[i + 1];
            DataIO::Chain marker;
            passed.chopEnd(tail - i, marker);
            reader.unget(marker);
            return true;
        }
    }
    // As in the middle of the stream, no more than the bound is passed
    // over; the next search starts behind it.
    if (size > MAXIMUM_SEARCH)
    {
        DataIO::Chain beyond;
        passed.chopEnd(size - MAXIMUM_SEARCH, beyond);
        reader.unget(beyond);
    }
    return false;
}

void copyDecoded(ImageTileSize const& from, ImageTileSize& to)
{
    to.marker = from.marker;
    to.Lsiz = from.Lsiz;
    to.Rsiz = from.Rsiz;
    to.Xsiz = from.Xsiz;
    to.Ysiz = from.Ysiz;
    to.XOsiz = from.XOsiz;
    to.YOsiz = from.YOsiz;
    to.XTsiz = from.XTsiz;
    to.YTsiz = from.YTsiz;
    to.XTOsiz = from.XTOsiz;
    to.YTOsiz = from.YTOsiz;
    to.Csiz = from.Csiz;
    to.components = from.components;
}

void copyDecoded(ComponentRegistration const& from, ComponentRegistration& to)
{
    to.marker = from.marker;
    to.Lcrg = from.Lcrg;
    to.components = from.components;
}

template <class Segment>
void passSegment(DataIO::SliceReader& reader, DataIO::Chain& output)
{
    Segment segment;
    PassOn pass(segment.raw, output);
    segment.load(reader, false);
}

/// Reads an SOT and, when its Psot gives the tile-part's length, the whole
/// tile-part into output. A tile-part is handed on only whole: when its
/// bytes have not all arrived yet it is left in the reader, from its SOT,
/// and the result is false (the walk stops and takes it up at the next
/// call); a stream that ends inside it is Exceptions::NotEnoughData, again
/// with the tile-part left in the reader.
bool readStartOfTilePart(DataIO::SliceReader& reader, StartOfTilePart& sot, DataIO::Chain& output)
{
    std::unique_ptr<DataIO::Slice> slice = reader.readAligned(SOT_BYTES);
    unsigned char const* const p = slice->begin();
    sot.marker = Detail::bigEndian16(p);
    sot.Lsot = Detail::bigEndian16(p + 2);
    sot.Isot = Detail::bigEndian16(p + 4);
    sot.Psot = Detail::bigEndian32(p + 6);
    sot.TPsot = p[10];
    sot.TNsot = p[11];
    Platform::UInt32 const psot = sot.Psot;
    if (psot < SMALLEST_KNOWN_TILE_PART)
    {
        output.push_back(std::move(slice));
        return true;
    }
    DataIO::Chain tilePart;
    tilePart.push_back(std::move(slice));
    reader.read(psot - SOT_BYTES, tilePart);
    if (tilePart.data_size() < psot)
    {
        bool const ended = reader.endOfStream();
        reader.unget(tilePart);
        KAVREL_ENFORCE(!ended, Exceptions::NotEnoughData, "tilePartBytes == Psot",
                       "The codestream ends inside a tile-part.");
        return false;
    }
    Detail::moveAll(tilePart, output);
    return true;
}

} // namespace

std::unique_ptr<DataIO::Slice> readHeader(StartOfTilePart& startOfTilePart, ImageTileSize& imageTileSize,
                                          CodingStyleDefault& codingStyleDefault,
                                          QuantisationDefault& quantisationDefault,
                                          ComponentRegistration& componentRegistration, JPEG2k_STATE& state,
                                          bool& invalidMarker, DataIO::SyncWordFinder& finder,
                                          DataIO::Chain& output, DataIO::SliceReader* reader,
                                          MarkersFlags& markersFlags, ImageTileSize& lastImageTileSize,
                                          ComponentRegistration& lastComponentRegistration, bool compare)
{
    KAVREL_ENFORCE(reader != 0, Exceptions::InvalidValue, "reader != 0", "No codestream to read.");
    // Comparing a new SIZ or CRG with the last one would change nothing that
    // is returned or filled.
    (void)compare;
    DataIO::SliceReader& in = *reader;
    while (state <= STATE_FIRST_TILE_PART_HEADER)
    {
        DataIO::SyncResult found;
        Platform::UInt8 code = 0;
        bool const foundMarker = findMarker(finder, in, found, code);
        Detail::moveAll(found.previousData, output);
        if (!foundMarker || invalidMarker)
            break;
        JPEG2k_STATE const before = state;
        // Outside the main header a marker that may not stand there ends
        // the walk; in the main header it is read like any other.
        if (!checkMarker(state, code) && state != STATE_MAIN_HEADER)
        {
            invalidMarker = true;
            break;
        }
        switch (code)
        {
        case MARKER_SIZ:
        {
            PassOn pass(imageTileSize.raw, output);
            imageTileSize.load(in, false);
            copyDecoded(imageTileSize, lastImageTileSize);
            break;
        }
        case MARKER_COD:
        {
            PassOn pass(codingStyleDefault.raw, output);
            codingStyleDefault.load(in, false);
            if ((codingStyleDefault.scod & 0x02) != 0)
                markersFlags.sopMarkers = true;
            if ((codingStyleDefault.scod & 0x04) != 0)
                markersFlags.ephMarkers = true;
            break;
        }
        case MARKER_QCD:
        {
            PassOn pass(quantisationDefault.raw, output);
            quantisationDefault.load(in, false);
            break;
        }
        case MARKER_CRG:
        {
            PassOn pass(componentRegistration.raw, output);
            componentRegistration.load(in, false);
            copyDecoded(componentRegistration, lastComponentRegistration);
            break;
        }
        case MARKER_PLT:
            markersFlags.pltMarkers = true;
            passSegment<GenericMarker>(in, output);
            break;
        case MARKER_PPT:
            markersFlags.pptMarkers = true;
            passSegment<GenericMarker>(in, output);
            break;
        case MARKER_COC:
        case MARKER_TLM:
        case MARKER_PLM:
        case MARKER_QCC:
        case MARKER_RGN:
        case MARKER_POC:
        case MARKER_PPM:
        case MARKER_SOP:
            passSegment<GenericMarker>(in, output);
            break;
        case MARKER_COM:
            passSegment<Comment>(in, output);
            break;
        case MARKER_SOT:
            if (!readStartOfTilePart(in, startOfTilePart, output))
            {
                // Taken up again from its SOT once the rest has come.
                state = before;
                return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
            }
            break;
        case MARKER_EOC:
            // The EOC stays for the caller, who learns of it from the state;
            // the state also ends the walk.
            state = STATE_FIRST_TILE_DATA;
            break;
        default:
            // Markers without a segment (SOC, SOD, EPH) and unknown codes.
            output.push_back(in.readAligned(MARKER_BYTES));
            break;
        }
    }
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
}

} // namespace JPEG2000
} // namespace Essence
} // namespace Kavrel
