// The JPEG 2000 codestreams of the essence fixtures, written by two
// independent encoders, read with the library and compared with the
// manifest: every SIZ, COD and QCD field, the markers before the first
// tile-part and that tile-part's SOT; and the walk hands every byte on.

#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Essence/JPEG2000/CodestreamHeader.h>

#include "J2KFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Kavrel;
using namespace Kavrel::Essence::JPEG2000;
using namespace J2KFixtures;

namespace
{

class JPEG2000Fixtures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!essence_.available())
            GTEST_SKIP() << "no essence fixtures";
        names_ = essence_.codestreams();
        ASSERT_FALSE(names_.empty());
    }

    Templates::SharedPtr<DataIO::SliceSource> fileSource(std::string const& name, unsigned long long block)
    {
        std::string const path = essence_.path(name);
        std::wstring const wide(path.begin(), path.end());
        return Templates::SharedPtr<DataIO::SliceSource>(
            new DataIO::File::FileSliceSource(wide.c_str(), block, block));
    }

    Bytes fileBytes(std::string const& name) { return CorpusWalk::fileBytes(essence_.path(name)); }

    EssenceFixtures essence_;
    std::vector<std::string> names_;
};

void expectSIZ(ImageTileSize const& siz, MiniJson::Value const& expected)
{
    EXPECT_EQ(siz.marker, 0xFF51);
    EXPECT_EQ(siz.Rsiz, expected["Rsiz"].asUInt());
    EXPECT_EQ(siz.Xsiz, expected["Xsiz"].asUInt());
    EXPECT_EQ(siz.Ysiz, expected["Ysiz"].asUInt());
    EXPECT_EQ(siz.XOsiz, expected["XOsiz"].asUInt());
    EXPECT_EQ(siz.YOsiz, expected["YOsiz"].asUInt());
    EXPECT_EQ(siz.XTsiz, expected["XTsiz"].asUInt());
    EXPECT_EQ(siz.YTsiz, expected["YTsiz"].asUInt());
    EXPECT_EQ(siz.XTOsiz, expected["XTOsiz"].asUInt());
    EXPECT_EQ(siz.YTOsiz, expected["YTOsiz"].asUInt());
    MiniJson::Value const& components = expected["components"];
    EXPECT_EQ(siz.Csiz, components.size());
    EXPECT_EQ(siz.Lsiz, 38 + 3 * components.size());
    ASSERT_EQ(siz.components.size(), components.size());
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        EXPECT_EQ(siz.components[i].Ssiz, components[i]["Ssiz"].asUInt());
        EXPECT_EQ(siz.components[i].XRsiz, components[i]["XRsiz"].asUInt());
        EXPECT_EQ(siz.components[i].YRsiz, components[i]["YRsiz"].asUInt());
    }
}

void expectCOD(CodingStyleDefault const& cod, MiniJson::Value const& expected)
{
    EXPECT_EQ(cod.marker, 0xFF52);
    EXPECT_EQ(cod.scod, expected["Scod"].asUInt());
    // SGcod: progression order, number of layers (16 bits), multiple
    // component transform.
    EXPECT_EQ(cod.sGcod >> 24, expected["progression"].asUInt());
    EXPECT_EQ((cod.sGcod >> 8) & 0xFFFF, expected["layers"].asUInt());
    EXPECT_EQ(cod.sGcod & 0xFF, expected["mct"].asUInt());
    // SPcod: levels, code-block width and height, code-block style,
    // transformation, then the precinct sizes when Scod bit 0 says so.
    Bytes const spcod = bytesOf(cod.spcod);
    ASSERT_GE(spcod.size(), 5u);
    EXPECT_EQ(spcod.size(), cod.lcod - 7u);
    EXPECT_EQ(spcod[0], expected["levels"].asUInt());
    EXPECT_EQ(spcod[1], expected["xcb"].asUInt());
    EXPECT_EQ(spcod[2], expected["ycb"].asUInt());
    EXPECT_EQ(spcod[3], expected["style"].asUInt());
    EXPECT_EQ(spcod[4], expected["wavelet"].asUInt());
    EXPECT_EQ(spcod.size(), (cod.scod & 1) != 0 ? 5u + spcod[0] + 1u : 5u);
}

void expectQCD(QuantisationDefault const& qcd, MiniJson::Value const& expected)
{
    EXPECT_EQ(qcd.marker, 0xFF5C);
    EXPECT_EQ(qcd.sqcd, expected["Sqcd"].asUInt());
    EXPECT_EQ(qcd.lqcd, expected["length"].asUInt());
    EXPECT_EQ(qcd.sPgcd.size(), qcd.lqcd - 3u);
}

std::string markerName(unsigned code)
{
    char text[8];
    std::snprintf(text, sizeof text, "ff%02x", code & 0xFF);
    return text;
}

} // namespace

// A client driving the state machine and the segment loads itself, marker
// by marker, up to the first SOT.
TEST_F(JPEG2000Fixtures, MainHeaderMarkerByMarker)
{
    for (std::string const& name : names_)
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& expected = essence_.manifest()[name];
        DataIO::SliceReader reader(fileSource(name, 0));
        DataIO::SyncWordFinder finder(reader, 0xFF, 0xFF);
        JPEG2k_STATE state = STATE_EXPECT_SOC;
        std::vector<std::string> markers;
        ImageTileSize siz;
        CodingStyleDefault cod;
        QuantisationDefault qcd;
        unsigned long long sotOffset = 0;
        for (;;)
        {
            DataIO::SyncResult found;
            ASSERT_TRUE(finder.find(4096, found));
            // The headers hold no bytes between their segments.
            EXPECT_TRUE(found.previousData.empty());
            unsigned char const code = found.syncWord[1];
            ASSERT_TRUE(checkMarker(state, code)) << markerName(code);
            if (code == MARKER_SOC)
            {
                EXPECT_EQ(reader.absoluteOffset(), 0u);
                reader.skip(2);
                continue;
            }
            markers.push_back(markerName(code));
            if (code == MARKER_SOT)
            {
                sotOffset = reader.absoluteOffset();
                break;
            }
            if (code == MARKER_SIZ)
                EXPECT_TRUE(siz.load(reader, false));
            else if (code == MARKER_COD)
                EXPECT_TRUE(cod.load(reader, false));
            else if (code == MARKER_QCD)
                EXPECT_TRUE(qcd.load(reader, false));
            else if (code == MARKER_COM)
            {
                Comment comment;
                comment.load(reader, false);
                EXPECT_EQ(comment.Rcom, 1);
                EXPECT_EQ(comment.text.size(), comment.Lcom - 4u);
            }
            else
            {
                GenericMarker segment;
                segment.load(reader, false);
                EXPECT_EQ(segment.raw.data_size(), segment.length + 2u);
            }
        }
        EXPECT_EQ(state, STATE_FIRST_TILE_PART_HEADER);
        MiniJson::Value const& list = expected["markersBeforeFirstTile"];
        ASSERT_EQ(markers.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(markers[i], list[i].asString());
        EXPECT_EQ(sotOffset, expected["firstSOT"]["offset"].asUInt());
        expectSIZ(siz, expected["siz"]);
        expectCOD(cod, expected["cod"]);
        expectQCD(qcd, expected["qcd"]);
    }
}

// One walk over the whole file: every tile-part has its length, so all of
// it passes through, and the walk stops at the EOC that closes the file.
TEST_F(JPEG2000Fixtures, WholeCodestreamPassesThrough)
{
    for (std::string const& name : names_)
        for (unsigned long long block : {0ull, 1000ull})
        {
            SCOPED_TRACE(name + " in blocks of " + std::to_string(block));
            MiniJson::Value const& expected = essence_.manifest()[name];
            Bytes const file = fileBytes(name);
            DataIO::SliceReader reader(fileSource(name, block));
            DataIO::SyncWordFinder finder(reader, 0xFF, 0xFF);
            Walk walk;
            std::unique_ptr<DataIO::Slice> const returned =
                readHeader(walk.sot, walk.siz, walk.cod, walk.qcd, walk.crg, walk.state, walk.invalidMarker, finder,
                           walk.output, &reader, walk.flags, walk.lastSiz, walk.lastCrg, false);
            EXPECT_EQ(returned->size(), 0u);
            EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
            EXPECT_FALSE(walk.invalidMarker);
            ASSERT_EQ(walk.output.data_size(), file.size() - 2);
            EXPECT_TRUE(bytesOf(walk.output) == Bytes(file.begin(), file.end() - 2));
            DataIO::Chain rest;
            reader.read(~0ull, rest);
            EXPECT_EQ(bytesOf(rest), EOC());
            expectSIZ(walk.siz, expected["siz"]);
            expectSIZ(walk.lastSiz, expected["siz"]);
            expectCOD(walk.cod, expected["cod"]);
            expectQCD(walk.qcd, expected["qcd"]);
            unsigned const scod = static_cast<unsigned>(expected["cod"]["Scod"].asUInt());
            EXPECT_EQ(walk.flags.sopMarkers, (scod & 2) != 0);
            EXPECT_EQ(walk.flags.ephMarkers, (scod & 4) != 0);
        }
}

// The stream, still being filled, holds the first SOT segment and the marker
// behind it: the walk reads the SOT, leaves the tile-part it announces in
// the reader until all of it has come, and then hands it on whole. A stream
// that ends there instead refuses the tile-part.
TEST_F(JPEG2000Fixtures, FirstTilePartHeader)
{
    for (std::string const& name : names_)
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& first = essence_.manifest()[name]["firstSOT"];
        Bytes const file = fileBytes(name);
        std::size_t const sotOffset = static_cast<std::size_t>(first["offset"].asUInt());
        std::size_t const psot = static_cast<std::size_t>(first["Psot"].asUInt());
        Bytes const cut(file.begin(), file.begin() + sotOffset + 12 + 2);
        Bytes const beforeSOT(file.begin(), file.begin() + sotOffset);
        // The marker behind the SOT segment opens the tile data.
        EXPECT_EQ(Bytes(cut.end() - 2, cut.end()), SOD());

        Stream stream(cut, 64, false);
        Walk walk;
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_MAIN_HEADER);
        EXPECT_EQ(bytesOf(walk.output), beforeSOT);
        EXPECT_EQ(stream.reader.absoluteOffset(), sotOffset);
        EXPECT_EQ(walk.sot.marker, 0xFF90);
        EXPECT_EQ(walk.sot.Lsot, 10);
        EXPECT_EQ(walk.sot.Isot, first["Isot"].asUInt());
        EXPECT_EQ(walk.sot.Psot, psot);
        EXPECT_EQ(walk.sot.TPsot, 0);
        // All but the last byte of the tile-part: still not handed on.
        stream.grow(Bytes(file.begin() + static_cast<long>(cut.size()),
                          file.begin() + static_cast<long>(sotOffset + psot - 1)),
                    false, 1000);
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_MAIN_HEADER);
        EXPECT_EQ(bytesOf(walk.output), beforeSOT);
        // The last byte: the whole tile-part goes on, and the walk with it.
        stream.grow(Bytes(file.begin() + static_cast<long>(sotOffset + psot - 1),
                          file.begin() + static_cast<long>(sotOffset + psot)),
                    false);
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_FIRST_TILE_PART_HEADER);
        EXPECT_TRUE(bytesOf(walk.output) == Bytes(file.begin(), file.begin() + static_cast<long>(sotOffset + psot)));

        Stream ended(cut, 64);
        Walk refused;
        BYTE_FIXTURES_EXPECT_THROW(refused.run(ended), Exceptions::NotEnoughData,
                                   "tilePartBytes == Psot: The codestream ends inside a tile-part.", {});
        EXPECT_EQ(bytesOf(refused.output), beforeSOT);
        EXPECT_EQ(ended.rest(), Bytes(cut.begin() + static_cast<long>(sotOffset), cut.end()));
    }
}

// With the first Psot made 0 (tile-part up to EOC) the walk stops at the
// first byte of tile data.
TEST_F(JPEG2000Fixtures, TilePartOfUnknownLengthStopsAtItsData)
{
    for (std::string const& name : names_)
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& expected = essence_.manifest()[name];
        Bytes file = fileBytes(name);
        std::size_t const sotOffset = static_cast<std::size_t>(expected["firstSOT"]["offset"].asUInt());
        std::fill(file.begin() + sotOffset + 6, file.begin() + sotOffset + 10, 0);
        Stream stream(file, 4096);
        Walk walk;
        walk.run(stream);
        EXPECT_EQ(walk.state, STATE_FIRST_TILE_DATA);
        EXPECT_EQ(walk.sot.Psot, 0u);
        EXPECT_EQ(walk.sot.Isot, expected["firstSOT"]["Isot"].asUInt());
        std::size_t const dataOffset = sotOffset + 12 + 2;
        EXPECT_EQ(stream.reader.absoluteOffset(), dataOffset);
        EXPECT_TRUE(bytesOf(walk.output) == Bytes(file.begin(), file.begin() + dataOffset));
        expectSIZ(walk.siz, expected["siz"]);
        expectCOD(walk.cod, expected["cod"]);
        expectQCD(walk.qcd, expected["qcd"]);
    }
}
