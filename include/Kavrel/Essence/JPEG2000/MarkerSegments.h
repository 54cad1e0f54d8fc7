#ifndef KAVREL_ESSENCE_JPEG2000_MARKERSEGMENTS_H
#define KAVREL_ESSENCE_JPEG2000_MARKERSEGMENTS_H

// The marker segments of a JPEG 2000 codestream header as plain records.
//
// Each record but StartOfTilePart loads itself from a slice reader that
// stands at the 0xFF of its marker, decodes the big-endian fields into host
// values and appends the slices it read, marker included, to its chain raw,
// so that the bytes can be passed on unchanged; raw shares the stream's
// blocks, and so do the slices of coding parameters. With markerOnly a load
// reads only the head of the segment (the marker; for COM also Lcom and
// Rcom, for any other segment also its length), and the loads that tell
// whether they read a whole segment return false.
//
// A fixed-size read that the stream cannot satisfy throws
// Exceptions::NotEnoughData and leaves those bytes in the reader. A segment
// length too small for the segment's own fixed part throws
// Exceptions::InvalidFormat after the head has been read: a length is never
// taken to mean "to the end of the stream".

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Types.h>

#include <string>
#include <vector>

namespace Kavrel
{
namespace DataIO
{
class SliceReader;
}

namespace Essence
{
namespace JPEG2000
{

/// Any marker segment: the marker, its length, and the body in raw only.
struct KAVREL_API GenericMarker
{
    KAVREL_ALLOCATION_OPERATORS

    GenericMarker();

    DataIO::Chain raw;
    Platform::UInt16 marker;
    Platform::UInt16 length;

    /// Reads the marker and its length (4 bytes), then up to length - 2 bytes
    /// of body, fewer where the stream ends. A length below 2 throws
    /// Exceptions::InvalidFormat.
    void load(DataIO::SliceReader& reader, bool markerOnly);
};

/// COM: a comment, kept as text when it is registered as Latin text.
struct KAVREL_API Comment
{
    KAVREL_ALLOCATION_OPERATORS

    Comment();

    DataIO::Chain raw;
    Platform::UInt16 marker;
    Platform::UInt16 Lcom;
    /// Registration of the body: 1 for Latin text.
    Platform::UInt16 Rcom;
    /// The body when Rcom is 1, else empty.
    std::string text;

    /// Reads marker, Lcom and Rcom (6 bytes), then exactly Lcom - 4 bytes of
    /// body. An Lcom below 4 throws Exceptions::InvalidFormat.
    void load(DataIO::SliceReader& reader, bool markerOnly);
};

/// SIZ: the reference grid, the tiles and the components.
struct KAVREL_API ImageTileSize
{
    KAVREL_ALLOCATION_OPERATORS

    /// Precision and sub-sampling of one component.
    struct Components
    {
        Platform::UInt8 Ssiz;
        Platform::UInt8 XRsiz;
        Platform::UInt8 YRsiz;
    };

    ImageTileSize();

    DataIO::Chain raw;
    Platform::UInt16 marker;
    Platform::UInt16 Lsiz;
    Platform::UInt16 Rsiz;
    Platform::UInt32 Xsiz;
    Platform::UInt32 Ysiz;
    Platform::UInt32 XOsiz;
    Platform::UInt32 YOsiz;
    Platform::UInt32 XTsiz;
    Platform::UInt32 YTsiz;
    Platform::UInt32 XTOsiz;
    Platform::UInt32 YTOsiz;
    Platform::UInt16 Csiz;
    std::vector<Components> components;

    /// Reads the 40 bytes up to Csiz, then, when Lsiz is 38 + 3 Csiz, the
    /// component entries, and returns true. For another Lsiz it returns
    /// false with the entries unread and components untouched.
    bool load(DataIO::SliceReader& reader, bool markerOnly);
};

/// COD: the coding style of every component.
struct KAVREL_API CodingStyleDefault
{
    KAVREL_ALLOCATION_OPERATORS

    CodingStyleDefault();

    DataIO::Chain raw;
    Platform::UInt16 marker;
    Platform::UInt16 lcod;
    Platform::UInt8 scod;
    /// Progression order, number of layers and multiple component transform
    /// as one big-endian number.
    Platform::UInt32 sGcod;
    /// The Lcod - 7 SPcod bytes.
    DataIO::Slice spcod;

    /// Reads 9 bytes up to SGcod, then exactly Lcod - 7 SPcod bytes, and
    /// returns true. Throws Exceptions::InvalidFormat for an Lcod up to 7 and
    /// for fewer than 5 SPcod bytes.
    bool load(DataIO::SliceReader& reader, bool markerOnly);
};

/// QCD: the quantisation of every component.
struct KAVREL_API QuantisationDefault
{
    KAVREL_ALLOCATION_OPERATORS

    QuantisationDefault();

    DataIO::Chain raw;
    Platform::UInt16 marker;
    Platform::UInt16 lqcd;
    Platform::UInt8 sqcd;
    /// The Lqcd - 3 SPqcd bytes.
    DataIO::Slice sPgcd;

    /// Reads 5 bytes up to Sqcd, then exactly Lqcd - 3 SPqcd bytes, and returns
    /// true. An Lqcd up to 3 throws Exceptions::InvalidFormat.
    bool load(DataIO::SliceReader& reader, bool markerOnly);
};

/// CRG: the offsets of the components on the reference grid.
struct KAVREL_API ComponentRegistration
{
    KAVREL_ALLOCATION_OPERATORS

    struct Components
    {
        Platform::UInt16 Xcrg;
        Platform::UInt16 Ycrg;
    };

    ComponentRegistration();

    DataIO::Chain raw;
    Platform::UInt16 marker;
    Platform::UInt16 Lcrg;
    std::vector<Components> components;

    /// Reads marker and Lcrg (4 bytes), then the (Lcrg - 2) / 4 entries,
    /// and returns true. Another marker than CRG, an Lcrg up to 5, or a body
    /// that is not a whole number of entries returns false with the body
    /// unread and components untouched.
    bool load(DataIO::SliceReader& reader, bool markerOnly);
};

/// SOT: the head of a tile-part, the fields of its 12 bytes in stream order
/// as host values. The record is not packed: Psot would lie at offset 6,
/// off its 4-byte alignment, and every reference to it (a const reference
/// argument, std::min) would be misaligned.
struct KAVREL_API StartOfTilePart
{
    Platform::UInt16 marker;
    Platform::UInt16 Lsot;
    /// Tile index.
    Platform::UInt16 Isot;
    /// Length of the tile-part from the first byte of its SOT; 0 when it runs
    /// to EOC.
    Platform::UInt32 Psot;
    Platform::UInt8 TPsot;
    Platform::UInt8 TNsot;
};

} // namespace JPEG2000
} // namespace Essence
} // namespace Kavrel

#endif
