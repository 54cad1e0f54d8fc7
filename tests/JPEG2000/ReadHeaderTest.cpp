// The header walk over hand-written codestreams: where it stops, what it
// hands on, what it decodes, and how it meets markers out of order, long
// stretches without markers, bad lengths and truncated streams.

#include <Kavrel/Essence/JPEG2000/CodestreamHeader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "J2KFixtures.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace Kavrel::Essence::JPEG2000;
using namespace J2KFixtures;

namespace
{

std::size_t const PIECES[] = {0, 1, 2, 5, 13};

Bytes mainHeader(unsigned char scod = 0)
{
    return SOC() + SIZ1() + COD(scod) + QCD();
}

Bytes const DATA = hex("12 34 56 78 9a bc de f0 11 22");

void expectSmallImage(Walk const& walk)
{
    EXPECT_EQ(walk.siz.Lsiz, 41);
    EXPECT_EQ(walk.siz.Xsiz, 64u);
    EXPECT_EQ(walk.siz.Ysiz, 32u);
    EXPECT_EQ(walk.siz.XTsiz, 64u);
    EXPECT_EQ(walk.siz.YTsiz, 32u);
    EXPECT_EQ(walk.siz.Csiz, 1);
    ASSERT_EQ(walk.siz.components.size(), 1u);
    EXPECT_EQ(walk.siz.components[0].Ssiz, 7);
    // The decoded fields, not the bytes, are kept across calls.
    EXPECT_EQ(walk.lastSiz.Lsiz, 41);
    EXPECT_EQ(walk.lastSiz.Xsiz, 64u);
    EXPECT_EQ(walk.lastSiz.Ysiz, 32u);
    EXPECT_EQ(walk.lastSiz.XTsiz, 64u);
    EXPECT_EQ(walk.lastSiz.Csiz, 1);
    ASSERT_EQ(walk.lastSiz.components.size(), 1u);
    EXPECT_EQ(walk.lastSiz.components[0].Ssiz, 7);
    EXPECT_TRUE(walk.lastSiz.raw.empty());
    EXPECT_EQ(walk.cod.lcod, 12);
    EXPECT_EQ(walk.cod.sGcod, 0x00000100u);
    EXPECT_EQ(bytesOf(walk.cod.spcod), hex("05 04 04 00 01"));
    EXPECT_EQ(walk.qcd.lqcd, 19);
    EXPECT_EQ(walk.qcd.sqcd, 0x40);
    // Every record's bytes went on to the output.
    EXPECT_TRUE(walk.siz.raw.empty());
    EXPECT_TRUE(walk.cod.raw.empty());
    EXPECT_TRUE(walk.qcd.raw.empty());
}

} // namespace

TEST(JPEG2000ReadHeader, StopsAtTheTileDataOfATilePartOfUnknownLength)
{
    Bytes const header = mainHeader() + SOT(0, 0, 0, 1) + SOD();
    for (std::size_t piece : PIECES)
    {
        SCOPED_TRACE(piece);
        Stream stream(header + DATA + EOC(), piece);
        Walk walk;
        std::unique_ptr<DataIO::Slice> const returned = walk.run(stream);
        ASSERT_TRUE(returned);
        EXPECT_EQ(returned->size(), 0u);
        EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
        EXPECT_FALSE(walk.invalidMarker);
        EXPECT_EQ(bytesOf(walk.output), header);
        EXPECT_EQ(stream.rest(), DATA + EOC());
        EXPECT_EQ(walk.sot.marker, 0xFF90);
        EXPECT_EQ(walk.sot.Lsot, 10);
        EXPECT_EQ(walk.sot.Isot, 0);
        EXPECT_EQ(walk.sot.Psot, 0u);
        EXPECT_EQ(walk.sot.TPsot, 0);
        EXPECT_EQ(walk.sot.TNsot, 1);
        expectSmallImage(walk);
        EXPECT_FALSE(walk.flags.sopMarkers || walk.flags.ephMarkers || walk.flags.pltMarkers ||
                     walk.flags.pptMarkers);
    }
}

TEST(JPEG2000ReadHeader, PassesTilePartsOfKnownLengthWholeAndStopsAtEOC)
{
    Bytes const tilePart0 = SOT(0, 12 + 2 + DATA.size(), 0, 2) + SOD() + DATA;
    Bytes const tilePart1 = SOT(0, 12 + 2 + 3, 1, 2) + SOD() + hex("ff ff d9");
    Bytes const codestream = mainHeader() + tilePart0 + tilePart1;
    // EOC as the last bytes of the stream, and with bytes after it.
    for (Bytes const& after : {Bytes(), hex("00 00 00 00"), hex("ff")})
        for (std::size_t piece : PIECES)
        {
            SCOPED_TRACE(piece);
            Stream stream(codestream + EOC() + after, piece);
            Walk walk;
            walk.run(stream);
            EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
            EXPECT_EQ(bytesOf(walk.output), codestream);
            EXPECT_EQ(stream.rest(), EOC() + after);
            // The last SOT read.
            EXPECT_EQ(walk.sot.TPsot, 1);
            EXPECT_EQ(walk.sot.Psot, 17u);
        }
}

TEST(JPEG2000ReadHeader, ATilePartIsHandedOnOnlyWhole)
{
    // A stream still being filled, cut at every byte of the first tile-part
    // after its SOT segment: nothing of it is handed on until all of it has
    // come; then it goes on whole and the walk reaches the EOC.
    Bytes const tilePart0 = SOT(0, 12 + 2 + DATA.size(), 0, 2) + SOD() + DATA;
    Bytes const tilePart1 = SOT(0, 12 + 2 + 3, 1, 2) + SOD() + hex("ff ff d9");
    Bytes const codestream = mainHeader() + tilePart0 + tilePart1;
    std::size_t const start = mainHeader().size();
    for (std::size_t cut = start + 12; cut < start + tilePart0.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        Stream stream(Bytes(codestream.begin(), codestream.begin() + static_cast<long>(cut)), 5, false);
        Walk walk;
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_MAIN_HEADER);
        EXPECT_EQ(bytesOf(walk.output), mainHeader());
        EXPECT_EQ(stream.reader.absoluteOffset(), start);
        EXPECT_EQ(walk.sot.Psot, tilePart0.size());
        stream.grow(Bytes(codestream.begin() + static_cast<long>(cut), codestream.end()) + EOC(), true);
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
        EXPECT_EQ(bytesOf(walk.output), codestream);
        EXPECT_EQ(stream.rest(), EOC());
    }
}

TEST(JPEG2000ReadHeader, AnEOCRightAfterTheMainHeaderEndsTheWalk)
{
    Stream stream(mainHeader() + EOC());
    Walk walk;
    walk.run(stream);
    EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
    EXPECT_EQ(bytesOf(walk.output), mainHeader());
    EXPECT_EQ(stream.rest(), EOC());
}

TEST(JPEG2000ReadHeader, CodingStyleFlagsAnnounceSOPAndEPH)
{
    struct Row
    {
        unsigned char scod;
        bool sop;
        bool eph;
    } const rows[] = {{0x00, false, false}, {0x01, false, false}, {0x02, true, false},
                      {0x04, false, true},  {0x06, true, true},   {0x07, true, true}};
    for (Row const& row : rows)
    {
        Stream stream(mainHeader(row.scod) + SOT(0, 0, 0, 1) + SOD() + DATA);
        Walk walk;
        walk.run(stream);
        EXPECT_EQ(walk.cod.scod, row.scod);
        EXPECT_EQ(walk.flags.sopMarkers, row.sop);
        EXPECT_EQ(walk.flags.ephMarkers, row.eph);
    }
}

TEST(JPEG2000ReadHeader, PacketLengthsAndPackedHeadersInTheTilePartHeader)
{
    Bytes const plt = hex("ff58 0005 00 81 02");
    Bytes const ppt = hex("ff61 0004 00 55");
    Bytes const header = mainHeader() + SOT(0, 0, 0, 1) + plt + ppt + hex("ff64 0006 0000 0102") + SOD();
    Stream stream(header + DATA);
    Walk walk;
    walk.run(stream);
    EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
    EXPECT_TRUE(walk.flags.pltMarkers);
    EXPECT_TRUE(walk.flags.pptMarkers);
    EXPECT_EQ(bytesOf(walk.output), header);
    EXPECT_EQ(stream.rest(), DATA);
}

TEST(JPEG2000ReadHeader, TheMainHeaderToleratesMarkersOutOfPlace)
{
    // A PPT and an SOD in the main header are read and passed on; the walk
    // goes on to the tile-part.
    Bytes const ppt = hex("ff61 0004 00 55");
    Bytes const crg = hex("ff63 0006 0010 0020");
    Bytes const tlm = hex("ff55 0006 0050 0000");
    Bytes const header = mainHeader() + ppt + SOD() + crg + tlm + SOT(0, 0, 0, 1) + SOD();
    Stream stream(header + DATA);
    Walk walk;
    walk.run(stream);
    EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
    EXPECT_FALSE(walk.invalidMarker);
    EXPECT_TRUE(walk.flags.pptMarkers);
    EXPECT_EQ(bytesOf(walk.output), header);
    ASSERT_EQ(walk.lastCrg.components.size(), 1u);
    EXPECT_EQ(walk.lastCrg.components[0].Xcrg, 0x10);
    EXPECT_EQ(walk.lastCrg.components[0].Ycrg, 0x20);
    EXPECT_EQ(walk.lastCrg.Lcrg, 6);
}

TEST(JPEG2000ReadHeader, SegmentsThatDoNotDecodeLeaveTheirBodiesToTheSearch)
{
    // A SIZ whose Lsiz (48) does not fit its one component, a CRG too short
    // for an entry and one whose body ends inside an entry: their heads are
    // read, the rest is passed over by the next search, and the walk goes on.
    Bytes siz = SIZ1();
    siz[3] = 0x30;
    Bytes const shortCrg = hex("ff63 0005 0001 02");
    Bytes const partialCrg = hex("ff63 0007 0001 0002 03");
    Bytes const header = SOC() + siz + COD(0) + QCD() + shortCrg + partialCrg + SOT(0, 0, 0, 1) + SOD();
    for (std::size_t piece : PIECES)
    {
        SCOPED_TRACE(piece);
        Stream stream(header + DATA, piece);
        Walk walk;
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
        EXPECT_FALSE(walk.invalidMarker);
        EXPECT_EQ(bytesOf(walk.output), header);
        EXPECT_EQ(stream.rest(), DATA);
        // The fixed fields were decoded and kept; the components were not.
        EXPECT_EQ(walk.siz.Lsiz, 48);
        EXPECT_EQ(walk.siz.Xsiz, 64u);
        EXPECT_TRUE(walk.siz.components.empty());
        EXPECT_EQ(walk.lastSiz.Lsiz, 48);
        EXPECT_EQ(walk.lastSiz.Csiz, 1);
        EXPECT_TRUE(walk.lastSiz.components.empty());
        EXPECT_EQ(walk.lastCrg.Lcrg, 7);
        EXPECT_TRUE(walk.lastCrg.components.empty());
        EXPECT_EQ(walk.cod.lcod, 12);
        EXPECT_EQ(walk.qcd.lqcd, 19);
    }
}

TEST(JPEG2000ReadHeader, AStreamThatDoesNotStartWithSOCIsRefused)
{
    Bytes const stream = SIZ1() + COD(0) + QCD();
    Stream s(stream);
    Walk walk;
    walk.run(s);
    EXPECT_TRUE(walk.invalidMarker);
    EXPECT_EQ(walk.state, STATE_EXPECT_SOC);
    EXPECT_TRUE(walk.output.empty());
    // The next call finds the same marker at once and stops again.
    walk.run(s);
    EXPECT_TRUE(walk.invalidMarker);
    EXPECT_TRUE(walk.output.empty());
    EXPECT_EQ(s.rest(), stream);
}

TEST(JPEG2000ReadHeader, AMarkerOutOfPlaceInATilePartHeaderStopsTheWalk)
{
    Bytes const before = mainHeader() + SOT(0, 0, 0, 1);
    Bytes const tlm = hex("ff55 0006 0050 0000");
    Stream stream(before + hex("77 66") + tlm + SOD());
    Walk walk;
    walk.run(stream);
    EXPECT_TRUE(walk.invalidMarker);
    EXPECT_EQ(walk.state, STATE_FIRST_TILE_PART_HEADER);
    // The bytes searched over are handed on; the marker stays.
    EXPECT_EQ(bytesOf(walk.output), before + hex("77 66"));
    // Later calls only search once and hand on what they passed over.
    walk.run(stream);
    EXPECT_EQ(bytesOf(walk.output), before + hex("77 66"));
    EXPECT_EQ(stream.rest(), tlm + SOD());
}

TEST(JPEG2000ReadHeader, BytesBeforeTheCodestreamAreHandedOn)
{
    Bytes const header = hex("00 01 02") + mainHeader() + SOT(0, 0, 0, 1) + SOD();
    Stream stream(header + DATA);
    Walk walk;
    walk.run(stream);
    EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
    EXPECT_EQ(bytesOf(walk.output), header);
}

TEST(JPEG2000ReadHeader, TheSearchForAMarkerIsBounded)
{
    Bytes const gap(5000, 0x20);
    Bytes const rest = SOT(0, 0, 0, 1) + SOD() + DATA;
    for (std::size_t piece : {std::size_t(0), std::size_t(1000)})
    {
        Stream stream(mainHeader() + gap + rest, piece);
        Walk walk;
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_MAIN_HEADER);
        EXPECT_EQ(bytesOf(walk.output), mainHeader() + Bytes(4096, 0x20));
        // The next call goes on from there.
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
        EXPECT_EQ(bytesOf(walk.output), mainHeader() + gap + SOT(0, 0, 0, 1) + SOD());
        EXPECT_EQ(stream.rest(), DATA);
    }
}

TEST(JPEG2000ReadHeader, TheSearchIsBoundedUpToTheLastBytesOfTheStream)
{
    // EOC closing the stream after a gap: within the bound it is found at
    // once; past it the first call passes over exactly the bound, as it does
    // in the middle of a stream, and the next call finds the EOC.
    for (std::size_t gap : {std::size_t(4095), std::size_t(4096), std::size_t(4097), std::size_t(4098)})
        for (std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(1000)})
        {
            SCOPED_TRACE(std::to_string(gap) + " in pieces of " + std::to_string(piece));
            Bytes const spaces(gap, 0x20);
            Stream stream(mainHeader() + spaces + EOC(), piece);
            Walk walk;
            walk.run(stream);
            if (gap > 4096)
            {
                EXPECT_EQ(walk.state, STATE_MAIN_HEADER);
                EXPECT_EQ(bytesOf(walk.output), mainHeader() + Bytes(4096, 0x20));
                walk.run(stream);
            }
            EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
            EXPECT_EQ(bytesOf(walk.output), mainHeader() + spaces);
            EXPECT_EQ(stream.rest(), EOC());
        }
}

TEST(JPEG2000ReadHeader, WithoutAnotherMarkerTheStateStays)
{
    Bytes const all = mainHeader() + hex("01 02 03 04 05");
    Stream stream(all);
    Walk walk;
    walk.run(stream);
    EXPECT_EQ(walk.state, STATE_MAIN_HEADER);
    EXPECT_EQ(bytesOf(walk.output), all);
    EXPECT_TRUE(stream.reader.endOfStream());
}

TEST(JPEG2000ReadHeader, BadLengthsLeaveTheWalkWithTheBytesReadHandedOn)
{
    struct Row
    {
        char const* name;
        Bytes segment;
        std::size_t consumed; // of the segment, before the error
        wchar_t const* message;
    } const rows[] = {
        {"COD", hex("ff52 0007 00 00000100") + Bytes(40, 0x33), 9,
         L"lcod > (sizeof (lcod) + sizeof (scod) + sizeof (sGcod)): Coding Style Default has an invalid SPcod value."},
        {"QCD", hex("ff5c 0003 40") + Bytes(40, 0x33), 5,
         L"lqcd > (sizeof (lqcd) + sizeof (sqcd)): Quantisation Default has an invalid SPgcd value."},
        {"COM", hex("ff64 0003 0001") + Bytes(40, 0x33), 6,
         L"Lcom >= (sizeof (Lcom) + sizeof (Rcom)): Comment has an invalid length."},
        {"TLM", hex("ff55 0001") + Bytes(40, 0x33), 4,
         L"length >= sizeof (length): Marker segment has an invalid length."},
        {"PLT", hex("ff58 0000") + Bytes(40, 0x33), 4,
         L"length >= sizeof (length): Marker segment has an invalid length."},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        // PLT stands in a tile-part header.
        Bytes const before = row.segment[1] == 0x58 ? mainHeader() + SOT(0, 0, 0, 1) : mainHeader();
        Stream stream(before + row.segment);
        Walk walk;
        std::wstring const message =
            ByteFixtures::messageOf<Exceptions::InvalidFormat>([&] { walk.run(stream); });
        EXPECT_EQ(message, std::wstring(row.message));
        EXPECT_EQ(bytesOf(walk.output), before + Bytes(row.segment.begin(), row.segment.begin() + row.consumed));
        EXPECT_EQ(stream.rest(), Bytes(row.segment.begin() + row.consumed, row.segment.end()));
    }
}

TEST(JPEG2000ReadHeader, ATruncatedStreamIsNotEnoughData)
{
    Bytes const full = mainHeader() + SOT(0, 0, 0, 1);
    // Cut inside SIZ, inside COD and inside SOT.
    for (std::size_t cut : {std::size_t(20), std::size_t(2 + 43 + 5), full.size() - 3})
    {
        SCOPED_TRACE(cut);
        Stream stream(Bytes(full.begin(), full.begin() + cut), 3);
        Walk walk;
        EXPECT_THROW(walk.run(stream), Exceptions::NotEnoughData);
        EXPECT_EQ(bytesOf(walk.output) + stream.rest(), Bytes(full.begin(), full.begin() + cut));
    }
}

TEST(JPEG2000ReadHeader, ANullReaderIsRefused)
{
    Stream stream(mainHeader());
    Walk walk;
    BYTE_FIXTURES_EXPECT_THROW(readHeader(walk.sot, walk.siz, walk.cod, walk.qcd, walk.crg, walk.state,
                                          walk.invalidMarker, stream.finder, walk.output, nullptr, walk.flags,
                                          walk.lastSiz, walk.lastCrg, false),
                               Exceptions::InvalidValue, "reader != 0: No codestream to read.", (void)0);
}

TEST(JPEG2000ReadHeader, NothingIsWalkedOnceTheTileDataIsReached)
{
    Stream stream(mainHeader() + SOT(0, 0, 0, 1) + SOD() + DATA);
    Walk walk;
    walk.run(stream);
    unsigned long long const size = walk.output.data_size();
    walk.run(stream);
    EXPECT_EQ(walk.output.data_size(), size);
    EXPECT_EQ(stream.rest(), DATA);
}
