#ifndef KAVREL_ESSENCE_JPEG2000_CODESTREAMHEADER_H
#define KAVREL_ESSENCE_JPEG2000_CODESTREAMHEADER_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Essence/JPEG2000/MarkerSegments.h>
#include <Kavrel/Essence/JPEG2000/Markers.h>
#include <Kavrel/Export.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class SliceReader;
class SyncWordFinder;
} // namespace DataIO

namespace Essence
{
namespace JPEG2000
{

/// Walks the main header and the first tile-part header of a JPEG 2000
/// codestream while it streams past, for a client that forwards the
/// codestream unchanged: every byte read from reader is appended to output,
/// in stream order and sharing the stream's blocks. Nothing is owned; the
/// caller keeps every argument, and keeps state, invalidMarker,
/// markersFlags, lastImageTileSize and lastComponentRegistration from one
/// call to the next.
///
/// finder must search reader for the 0xFF of a marker (sync word 0xFF under
/// mask 0xFF); each search passes over at most 4096 bytes. The walk runs
/// while state is at most STATE_FIRST_TILE_PART_HEADER and goes marker by
/// marker through checkMarker:
/// - SIZ, COD, QCD and CRG are decoded into their records (a COD also sets
///   sopMarkers and ephMarkers from Scod), and the decoded SIZ and CRG
///   fields are copied into lastImageTileSize and lastComponentRegistration;
///   PLT and PPT set pltMarkers and pptMarkers; COM and the other marker
///   segments pass through undecoded.
/// - An SOT is read into startOfTilePart. When its Psot gives the length of
///   the tile-part, the whole tile-part passes into output and the walk goes
///   on with the next SOT or EOC; with Psot 0 (up to EOC) the walk goes on
///   through the tile-part header. A tile-part is handed on only whole: one
///   whose bytes have not all arrived (a source still being filled) stays in
///   the reader from its SOT and the walk stops with the state unchanged,
///   to take it up at the next call.
/// - The walk stops with state STATE_FIRST_TILE_DATA after the SOD of the
///   first tile-part, the reader at the first byte of tile data; with state
///   STATE_FIRST_TILE_DATA at EOC, which stays unread; with the state
///   unchanged when no further marker is found (also a marker in the last
///   bytes of the stream is found); and with invalidMarker set, the marker
///   unread, at a marker that may not stand there (outside the main header,
///   where unexpected markers are tolerated). While invalidMarker is set a
///   call only searches once and passes the bytes searched over to output.
///
/// Returns an empty slice. compare has no effect.
///
/// Errors leave the call with the bytes already appended to output there:
/// Exceptions::InvalidFormat from the loads of COD, QCD, COM and the other
/// marker segments for lengths below their fixed parts (MarkerSegments.h);
/// Exceptions::NotEnoughData where the stream ends inside a fixed-size field
/// or inside a tile-part of known length (which stays in the reader from
/// its SOT); Exceptions::InvalidValue for a null reader.
KAVREL_API std::unique_ptr<DataIO::Slice>
readHeader(StartOfTilePart& startOfTilePart, ImageTileSize& imageTileSize, CodingStyleDefault& codingStyleDefault,
           QuantisationDefault& quantisationDefault, ComponentRegistration& componentRegistration,
           JPEG2k_STATE& state, bool& invalidMarker, DataIO::SyncWordFinder& finder, DataIO::Chain& output,
           DataIO::SliceReader* reader, MarkersFlags& markersFlags, ImageTileSize& lastImageTileSize,
           ComponentRegistration& lastComponentRegistration, bool compare);

} // namespace JPEG2000
} // namespace Essence
} // namespace Kavrel

#endif
