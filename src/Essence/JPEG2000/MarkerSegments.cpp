/*
 * Decodes JPEG 2000 marker segments from a slice reader into numeric fields, keeping the bytes
 * consumed, in stream order, in each segment's raw chain. A load reads a head of fixed size,
 * decodes it as big-endian, tests the length against it and only then reads the rest. Segment
 * lengths count their own two bytes but not the marker. Nothing here empties raw, so a caller that
 * reuses an object has to move the chain out between loads. Fields decoded before a failed length
 * test keep their new values.
 */
#include <Kavrel/Essence/JPEG2000/MarkerSegments.h>

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/JPEG2000/Markers.h>

#include "Essence/JPEG2000/SegmentBytes.h"
#include "Exceptions/Raise.h"

#include <new>

namespace Kavrel
{
namespace Essence
{
namespace JPEG2000
{

using Detail::bigEndian16;
using Detail::bigEndian32;

namespace
{

unsigned const MARKER_BYTES = 2;

// Reads exactly size bytes, appends them to raw and returns where they lie;
// raw keeps their block alive.
unsigned char const* readFixed(DataIO::SliceReader& reader, unsigned long long size, DataIO::Chain& raw)
{
    std::unique_ptr<DataIO::Slice> slice = reader.readAligned(size);
    // Must be fetched before the push, since the move leaves slice null.
    unsigned char const* const bytes = slice->begin();
    raw.push_back(std::move(slice));
    return bytes;
}

// Reads exactly size bytes as one slice that target shows and raw keeps.
void readParameters(DataIO::SliceReader& reader, unsigned long long size, DataIO::Slice& target,
                    DataIO::Chain& raw)
{
    std::unique_ptr<DataIO::Slice> slice = reader.readAligned(size);
    // A slice is not assignable (it may be linked into a chain); this one
    // never is, so it is rebuilt in place as a copy of the window.
    target.~Slice();
    // The copy has to be made while slice still owns the window; the next line gives it away.
    new (&target) DataIO::Slice(*slice);
    raw.push_back(std::move(slice));
}

Platform::UInt16 readMarker(DataIO::SliceReader& reader, DataIO::Chain& raw)
{
    return bigEndian16(readFixed(reader, MARKER_BYTES, raw));
}

} // namespace

GenericMarker::GenericMarker() : marker(0), length(0) {}

// With markerOnly the length is consumed too, four bytes in all, whereas the loads that return
// bool stop after the two marker bytes.
void GenericMarker::load(DataIO::SliceReader& reader, bool markerOnly)
{
    unsigned char const* const head = readFixed(reader, 4, raw);
    marker = bigEndian16(head);
    length = bigEndian16(head + 2);
    if (markerOnly)
        return;
    // A length of 2 is an empty body. With 0 or 1 the unsigned subtraction below would wrap to a
    // huge read.
    KAVREL_ENFORCE(length >= sizeof(length), Exceptions::InvalidFormat, "length >= sizeof (length)",
                   L"Marker segment has an invalid length.");
    // Unlike readFixed, this read may deliver fewer bytes than asked when the source runs out, so
    // raw can end up shorter than length says.
    reader.read(length - sizeof(length), raw);
}

Comment::Comment() : marker(0), Lcom(0), Rcom(0) {}

void Comment::load(DataIO::SliceReader& reader, bool markerOnly)
{
    unsigned char const* const head = readFixed(reader, 6, raw);
    marker = bigEndian16(head);
    Lcom = bigEndian16(head + 2);
    Rcom = bigEndian16(head + 4);
    if (markerOnly)
        return;
    KAVREL_ENFORCE(Lcom >= sizeof(Lcom) + sizeof(Rcom), Exceptions::InvalidFormat,
                   "Lcom >= (sizeof (Lcom) + sizeof (Rcom))", L"Comment has an invalid length.");
    // An Lcom of 10 leaves 6 bytes of comment.
    unsigned long long const size = Lcom - sizeof(Lcom) - sizeof(Rcom);
    unsigned char const* const body = readFixed(reader, size, raw);
    // Rcom 1 marks Latin text. Any other content stays in raw only, and text is cleared so that a
    // reused object does not show an earlier comment.
    if (Rcom == 1)
        text.assign(reinterpret_cast<char const*>(body), size);
    else
        text.clear();
}

ImageTileSize::ImageTileSize()
    : marker(0), Lsiz(0), Rsiz(0), Xsiz(0), Ysiz(0), XOsiz(0), YOsiz(0), XTsiz(0), YTsiz(0), XTOsiz(0), YTOsiz(0),
      Csiz(0)
{
}

// True only when the component entries were decoded as well; markerOnly and a length mismatch both
// give false.
bool ImageTileSize::load(DataIO::SliceReader& reader, bool markerOnly)
{
    if (markerOnly)
    {
        marker = readMarker(reader, raw);
        return false;
    }
    // The marker plus the 38 bytes that Lsiz counts before the component entries.
    unsigned char const* const head = readFixed(reader, 40, raw);
    marker = bigEndian16(head);
    Lsiz = bigEndian16(head + 2);
    Rsiz = bigEndian16(head + 4);
    Xsiz = bigEndian32(head + 6);
    Ysiz = bigEndian32(head + 10);
    XOsiz = bigEndian32(head + 14);
    YOsiz = bigEndian32(head + 18);
    XTsiz = bigEndian32(head + 22);
    YTsiz = bigEndian32(head + 26);
    XTOsiz = bigEndian32(head + 30);
    YTOsiz = bigEndian32(head + 34);
    Csiz = bigEndian16(head + 38);
    // Three bytes per component, so a Csiz of 3 requires an Lsiz of 47. On a mismatch the entries
    // stay unread in the reader and components keeps its former content.
    unsigned long const entryBytes = 3ul * Csiz;
    if (Lsiz != 38ul + entryBytes)
        return false;
    unsigned char const* const entries = readFixed(reader, entryBytes, raw);
    components.clear();
    components.reserve(Csiz);
    for (unsigned long i = 0; i < entryBytes; i += 3)
        components.push_back(Components{entries[i], entries[i + 1], entries[i + 2]});
    return true;
}

CodingStyleDefault::CodingStyleDefault() : marker(0), lcod(0), scod(0), sGcod(0) {}

bool CodingStyleDefault::load(DataIO::SliceReader& reader, bool markerOnly)
{
    if (markerOnly)
    {
        marker = readMarker(reader, raw);
        return false;
    }
    unsigned char const* const head = readFixed(reader, 9, raw);
    marker = bigEndian16(head);
    lcod = bigEndian16(head + 2);
    scod = head[4];
    // Four bytes held as one word: progression order in the top byte, number of layers in the
    // middle two, component transform in the lowest.
    sGcod = bigEndian32(head + 5);
    // Tested first because the subtraction that follows is unsigned and would wrap for a shorter
    // lcod.
    KAVREL_ENFORCE(lcod > (sizeof(lcod) + sizeof(scod) + sizeof(sGcod)), Exceptions::InvalidFormat,
                   "lcod > (sizeof (lcod) + sizeof (scod) + sizeof (sGcod))",
                   L"Coding Style Default has an invalid SPcod value.");
    unsigned long const spcodSize = lcod - (sizeof(lcod) + sizeof(scod) + sizeof(sGcod));
    KAVREL_ENFORCE(spcodSize >= MINIMUM_CODINGSTYLEDEFAULT_SPCOD_SIZE, Exceptions::InvalidFormat,
                   "spcodSize >= MINIMUM_CODINGSTYLEDEFAULT_SPCOD_SIZE",
                   L"Coding Style Default has an invalid SPcod value.");
    // spcod is replaced only after both checks, so when one throws it still holds the parameters
    // of the previous load.
    readParameters(reader, spcodSize, spcod, raw);
    return true;
}

QuantisationDefault::QuantisationDefault() : marker(0), lqcd(0), sqcd(0) {}

bool QuantisationDefault::load(DataIO::SliceReader& reader, bool markerOnly)
{
    if (markerOnly)
    {
        marker = readMarker(reader, raw);
        return false;
    }
    unsigned char const* const head = readFixed(reader, 5, raw);
    marker = bigEndian16(head);
    lqcd = bigEndian16(head + 2);
    sqcd = head[4];
    // Strictly greater, so at least one parameter byte follows: an lqcd of 4 leaves exactly one.
    KAVREL_ENFORCE(lqcd > (sizeof(lqcd) + sizeof(sqcd)), Exceptions::InvalidFormat,
                   "lqcd > (sizeof (lqcd) + sizeof (sqcd))", L"Quantisation Default has an invalid SPgcd value.");
    readParameters(reader, lqcd - (sizeof(lqcd) + sizeof(sqcd)), sPgcd, raw);
    return true;
}

ComponentRegistration::ComponentRegistration() : marker(0), Lcrg(0) {}

bool ComponentRegistration::load(DataIO::SliceReader& reader, bool markerOnly)
{
    if (markerOnly)
    {
        marker = readMarker(reader, raw);
        return false;
    }
    unsigned char const* const head = readFixed(reader, 4, raw);
    marker = bigEndian16(head);
    Lcrg = bigEndian16(head + 2);
    // Two 16-bit values per entry. An Lcrg of 10 gives 8 bytes and two entries; the smallest
    // accepted is 6, one entry. A length of 2 would pass the remainder test with no entry, hence
    // the separate lower bound.
    unsigned const entrySize = 4;
    // A body that ends inside an entry would make the last entry take bytes
    // of the next marker segment.
    if (marker != (0xFF00 | MARKER_CRG) || Lcrg <= 5 || (Lcrg - sizeof(Lcrg)) % entrySize != 0)
        return false;
    unsigned long const bodySize = Lcrg - sizeof(Lcrg);
    unsigned char const* const entries = readFixed(reader, bodySize, raw);
    // Emptied only once the body has been read, so a rejected or cut-off segment leaves the
    // earlier entries in place.
    components.clear();
    components.reserve(bodySize / entrySize);
    for (unsigned long i = 0; i < bodySize; i += entrySize)
        components.push_back(Components{bigEndian16(entries + i), bigEndian16(entries + i + 2)});
    return true;
}

} // namespace JPEG2000
} // namespace Essence
} // namespace Kavrel
