#ifndef KAVREL_ESSENCE_JPEG2000_MARKERS_H
#define KAVREL_ESSENCE_JPEG2000_MARKERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Types.h>

namespace Kavrel
{
namespace Essence
{
namespace JPEG2000
{

/// The code of a JPEG 2000 (ISO/IEC 15444-1) marker: the byte that follows
/// 0xFF. Only the markers the header walk knows are named.
enum MarkerCode : Platform::UInt8
{
    MARKER_SOC = 0x4F, ///< start of codestream
    MARKER_SIZ = 0x51, ///< image and tile size
    MARKER_COD = 0x52, ///< coding style default
    MARKER_COC = 0x53, ///< coding style component
    MARKER_TLM = 0x55, ///< tile-part lengths
    MARKER_PLM = 0x57, ///< packet lengths, main header
    MARKER_PLT = 0x58, ///< packet lengths, tile-part header
    MARKER_QCD = 0x5C, ///< quantisation default
    MARKER_QCC = 0x5D, ///< quantisation component
    MARKER_RGN = 0x5E, ///< region of interest
    MARKER_POC = 0x5F, ///< progression order change
    MARKER_PPM = 0x60, ///< packed packet headers, main header
    MARKER_PPT = 0x61, ///< packed packet headers, tile-part header
    MARKER_CRG = 0x63, ///< component registration
    MARKER_COM = 0x64, ///< comment
    MARKER_SOT = 0x90, ///< start of tile-part
    MARKER_SOP = 0x91, ///< start of packet
    MARKER_EPH = 0x92, ///< end of packet header
    MARKER_SOD = 0x93, ///< start of data
    MARKER_EOC = 0xD9  ///< end of codestream
};

/// Where a walk over a codestream stands, kept by the caller from one call
/// to the next. A codestream is walked from STATE_EXPECT_SOC.
enum JPEG2k_STATE : Platform::UInt32
{
    STATE_EXPECT_SOC = 0,             ///< before the codestream, and after EOC
    STATE_EXPECT_SIZ = 1,             ///< after SOC
    STATE_MAIN_HEADER = 2,            ///< after SIZ
    STATE_FIRST_TILE_PART_HEADER = 3, ///< after the first SOT
    STATE_FIRST_TILE_DATA = 4,        ///< after the SOD of that tile-part
    STATE_TILE_PART_HEADER = 5,       ///< after any later SOT
    STATE_TILE_DATA = 6               ///< after the SOD of a later tile-part
};

/// Which optional markers a walk has met. Only ever set by readHeader; the
/// caller clears them.
struct KAVREL_API MarkersFlags
{
    MarkersFlags() : pptMarkers(false), pltMarkers(false), sopMarkers(false), ephMarkers(false) {}

    /// A PPT marker segment was read.
    bool pptMarkers;
    /// A PLT marker segment was read.
    bool pltMarkers;
    /// A COD allowed SOP marker segments (Scod bit 0x02).
    bool sopMarkers;
    /// A COD announced EPH markers (Scod bit 0x04).
    bool ephMarkers;
};

/// The fewest SPcod bytes a COD marker segment can have.
constexpr unsigned MINIMUM_CODINGSTYLEDEFAULT_SPCOD_SIZE = 5;
/// The fewest SPqcd bytes a QCD marker segment can have.
constexpr unsigned MINIMUM_QUANTISATIONDEFAULT_SPGCD_SIZE = 1;

/// Advances state by the marker code and tells whether the code may stand
/// there; a refused code leaves state as it was.
/// - STATE_EXPECT_SOC takes SOC, STATE_EXPECT_SIZ takes SIZ.
/// - The main header takes COD, COC, QCD, QCC, RGN, POC, PPM, TLM, PLM, CRG
///   and COM; SOT opens the first tile-part header.
/// - The first tile-part header takes COD, COC, QCD, QCC, RGN, POC, PPT,
///   PLT, COM and SOT; a later one only POC, PPT, PLT, COM and SOT. SOD
///   opens the tile data; EOC ends the first tile-part header.
/// - Tile data takes SOP and EPH; SOT opens a later tile-part header and EOC
///   ends the codestream.
/// EOC returns to STATE_EXPECT_SOC.
///
/// A state above STATE_TILE_DATA throws Exceptions::Assertion.
KAVREL_API bool checkMarker(JPEG2k_STATE& state, Platform::UInt8 code);

} // namespace JPEG2000
} // namespace Essence
} // namespace Kavrel

#endif
