// Loading single marker segments from hand-written bytes: decoded fields,
// the raw bytes kept, where the reader stands afterwards, and the refusal
// of lengths that do not fit.

#include <Kavrel/Essence/JPEG2000/MarkerSegments.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "J2KFixtures.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace Kavrel::Essence::JPEG2000;
using namespace J2KFixtures;

namespace
{

// Wide messages compared exactly.
template <class E, class F>
void expectMessage(F&& f, wchar_t const* text)
{
    // The expected text is wrapped in std::wstring so that characters are compared and not
    // pointers.
    EXPECT_EQ(ByteFixtures::messageOf<E>(f), std::wstring(text));
}

// Slice sizes for Stream: 0 gives the bytes as one slice, 1 puts each byte in a block of its own,
// and 3 and 7 make slice edges fall inside multi-byte fields, so the loads must join bytes across
// blocks.
std::size_t const PIECES[] = {0, 1, 3, 7};

} // namespace

TEST(JPEG2000Segments, ImageTileSizeDecodesEveryField)
{
    // Lsiz is 0x2f = 47: 38 bytes of fixed fields, counting Lsiz itself but not the marker, plus 3
    // bytes for each of the 3 components.
    Bytes const siz = hex("ff51 002f 0003  00000780 00000438 00000010 00000020 00000100 00000200 00000001 00000002"
                          " 0003  0b 01 01  0b 02 01  07 04 08");
    for (std::size_t piece : PIECES)
    {
        SCOPED_TRACE(piece);
        // The EOC behind the segment shows where reading stopped: a load that took one byte too
        // many or too few would change rest().
        Stream stream(siz + EOC(), piece);
        ImageTileSize record;
        EXPECT_TRUE(record.load(stream.reader, false));
        EXPECT_EQ(record.marker, 0xFF51);
        EXPECT_EQ(record.Lsiz, 47);
        EXPECT_EQ(record.Rsiz, 3);
        EXPECT_EQ(record.Xsiz, 1920u);
        EXPECT_EQ(record.Ysiz, 1080u);
        EXPECT_EQ(record.XOsiz, 16u);
        EXPECT_EQ(record.YOsiz, 32u);
        EXPECT_EQ(record.XTsiz, 256u);
        EXPECT_EQ(record.YTsiz, 512u);
        EXPECT_EQ(record.XTOsiz, 1u);
        EXPECT_EQ(record.YTOsiz, 2u);
        EXPECT_EQ(record.Csiz, 3);
        ASSERT_EQ(record.components.size(), 3u);
        EXPECT_EQ(record.components[1].Ssiz, 0x0b);
        EXPECT_EQ(record.components[1].XRsiz, 2);
        EXPECT_EQ(record.components[1].YRsiz, 1);
        EXPECT_EQ(record.components[2].Ssiz, 7);
        EXPECT_EQ(record.components[2].XRsiz, 4);
        EXPECT_EQ(record.components[2].YRsiz, 8);
        EXPECT_EQ(bytesOf(record.raw), siz);
        EXPECT_EQ(stream.rest(), EOC());
    }
}

// When Lsiz and Csiz disagree, load returns false instead of throwing. The fixed fields are
// decoded and consumed, but the component entries stay in the reader.
TEST(JPEG2000Segments, ImageTileSizeWithAMismatchedLengthLeavesTheComponents)
{
    // Lsiz 44 for 3 components (47 needed).
    Bytes const head = hex("ff51 002c 0000") + Bytes(32, 0) + hex("0003");
    Bytes const entries = hex("07 01 01  07 01 01  07 01 01");
    Stream stream(head + entries);
    ImageTileSize record;
    // An entry from before the load, with values that do not occur in the stream, shows that a
    // refused length neither clears nor overwrites the vector.
    record.components.push_back(ImageTileSize::Components{1, 2, 3});
    EXPECT_FALSE(record.load(stream.reader, false));
    EXPECT_EQ(record.Lsiz, 44);
    EXPECT_EQ(record.Csiz, 3);
    ASSERT_EQ(record.components.size(), 1u);
    EXPECT_EQ(record.components[0].YRsiz, 3);
    // raw ends with Csiz, 40 bytes in, so it matches exactly what was taken from the reader.
    EXPECT_EQ(bytesOf(record.raw), head);
    EXPECT_EQ(stream.rest(), entries);
}

// With true as the second argument a load stops early, and how early depends on the type. SIZ,
// COD, QCD and CRG take the 2 marker bytes and return false, a generic marker also takes its
// length (4 bytes), and a comment goes on through Rcom (6 bytes).
TEST(JPEG2000Segments, MarkerOnlyReadsTheHead)
{
    Bytes const cod = COD(0);
    {
        Stream stream(SIZ1());
        ImageTileSize record;
        EXPECT_FALSE(record.load(stream.reader, true));
        EXPECT_EQ(record.marker, 0xFF51);
        EXPECT_EQ(stream.reader.absoluteOffset(), 2u);
    }
    {
        Stream stream(cod);
        CodingStyleDefault record;
        EXPECT_FALSE(record.load(stream.reader, true));
        EXPECT_EQ(record.marker, 0xFF52);
        EXPECT_EQ(bytesOf(record.raw), hex("ff52"));
    }
    {
        Stream stream(QCD());
        QuantisationDefault record;
        EXPECT_FALSE(record.load(stream.reader, true));
        EXPECT_EQ(stream.reader.absoluteOffset(), 2u);
    }
    {
        Stream stream(hex("ff63 0006 0001 0002"));
        ComponentRegistration record;
        EXPECT_FALSE(record.load(stream.reader, true));
        EXPECT_EQ(stream.reader.absoluteOffset(), 2u);
        EXPECT_TRUE(record.components.empty());
    }
    {
        Stream stream(hex("ff64 0008 0001 4142 4344"));
        Comment record;
        record.load(stream.reader, true);
        EXPECT_EQ(record.Lcom, 8);
        EXPECT_EQ(record.Rcom, 1);
        // Lcom announces 4 bytes of text, but they are still in the reader, so a caller must not
        // take the empty text for an empty comment.
        EXPECT_TRUE(record.text.empty());
        EXPECT_EQ(stream.reader.absoluteOffset(), 6u);
    }
    {
        Stream stream(hex("ff55 0006 0050 0000"));
        GenericMarker record;
        record.load(stream.reader, true);
        EXPECT_EQ(record.marker, 0xFF55);
        EXPECT_EQ(record.length, 6);
        EXPECT_EQ(stream.reader.absoluteOffset(), 4u);
    }
}

TEST(JPEG2000Segments, CodingStyleDefaultSharesTheStreamBytes)
{
    // lcod is 0x12 = 18: 7 bytes for lcod, scod and sGcod leave 11 parameter bytes. These are the
    // 5 basic ones and, because bit 0 of scod is set, 6 precinct sizes for 5 levels + 1.
    Bytes const cod = hex("ff52 0012 01 04 0001 00  05 03 03 00 00 77 88 88 88 88 88");
    for (std::size_t piece : PIECES)
    {
        SCOPED_TRACE(piece);
        Stream stream(cod + SOD(), piece);
        CodingStyleDefault record;
        EXPECT_TRUE(record.load(stream.reader, false));
        EXPECT_EQ(record.marker, 0xFF52);
        EXPECT_EQ(record.lcod, 18);
        EXPECT_EQ(record.scod, 1);
        // The four bytes 04 0001 00 are read as one big-endian number: progression order 4, 1
        // layer, no component transform.
        EXPECT_EQ(record.sGcod, 0x04000100u);
        EXPECT_EQ(bytesOf(record.spcod), hex("05 03 03 00 00 77 88 88 88 88 88"));
        EXPECT_EQ(bytesOf(record.raw), cod);
        EXPECT_EQ(stream.rest(), SOD());
    }
    // Read in one piece, the parameters are a window on the stream's block,
    // as is raw.
    Stream stream(cod);
    CodingStyleDefault record;
    record.load(stream.reader, false);
    // Must hold before the next line, which looks into the first slice of raw and expects the
    // whole segment there.
    ASSERT_EQ(std::distance(record.raw.begin(), record.raw.end()), 1);
    // The parameters start 9 bytes into the segment: marker 2, lcod 2, scod 1, sGcod 4. Equal
    // iterators mean the same memory, where a copy would have equal bytes at another address.
    EXPECT_EQ(record.spcod.begin(), record.raw.begin()->begin() + 9);
    // A second load replaces the parameters.
    Stream again(COD(0));
    record.load(again.reader, false);
    EXPECT_EQ(bytesOf(record.spcod), hex("05 04 04 00 01"));
}

// Two checks guard the length. lcod must exceed the 7 bytes of fixed fields, and what remains must
// be at least 5 parameter bytes: 7 fails the first, 8 and 11 leave 1 and 4 and fail the second,
// and 12 is the smallest that loads.
TEST(JPEG2000Segments, CodingStyleDefaultRefusesShortLengths)
{
    wchar_t const* const tooShort = L"lcod > (sizeof (lcod) + sizeof (scod) + sizeof (sGcod)): Coding Style Default "
                                    L"has an invalid SPcod value.";
    wchar_t const* const fewParameters = L"spcodSize >= MINIMUM_CODINGSTYLEDEFAULT_SPCOD_SIZE: Coding Style Default "
                                         L"has an invalid SPcod value.";
    struct Row
    {
        unsigned lcod;
        wchar_t const* message;
    } const rows[] = {{0, tooShort}, {2, tooShort}, {7, tooShort}, {8, fewParameters}, {11, fewParameters}};
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.lcod);
        // The extra 100 bytes make sure that the refusal comes from the length and not from a
        // stream that has run out.
        Stream stream(hex("ff52") + be16(row.lcod) + hex("00 00000100 05040400 01") + Bytes(100, 0x11));
        CodingStyleDefault record;
        expectMessage<Exceptions::InvalidFormat>([&] { record.load(stream.reader, false); }, row.message);
        // The 9 bytes of fixed fields are consumed before the length is judged; the parameters are
        // not touched.
        EXPECT_EQ(stream.reader.absoluteOffset(), 9u);
    }
}

// The size of sPgcd follows from the length alone: lqcd less 3 bytes for lqcd and sqcd, so 19
// gives 16 bytes. The values themselves are not interpreted.
TEST(JPEG2000Segments, QuantisationDefault)
{
    Bytes const qcd = QCD();
    for (std::size_t piece : PIECES)
    {
        Stream stream(qcd + SOD(), piece);
        QuantisationDefault record;
        EXPECT_TRUE(record.load(stream.reader, false));
        EXPECT_EQ(record.marker, 0xFF5C);
        EXPECT_EQ(record.lqcd, 19);
        EXPECT_EQ(record.sqcd, 0x40);
        EXPECT_EQ(bytesOf(record.sPgcd), Bytes(qcd.begin() + 5, qcd.end()));
        EXPECT_EQ(bytesOf(record.raw), qcd);
        EXPECT_EQ(stream.rest(), SOD());
    }
    // One SPqcd byte is enough.
    Stream one(hex("ff5c 0004 00 70"));
    QuantisationDefault record;
    EXPECT_TRUE(record.load(one.reader, false));
    EXPECT_EQ(bytesOf(record.sPgcd), hex("70"));

    wchar_t const* const message =
        L"lqcd > (sizeof (lqcd) + sizeof (sqcd)): Quantisation Default has an invalid SPgcd value.";
    // 3 would leave no byte for sPgcd, and with 0 or 1 the subtraction would fall below zero, so
    // the length has to be tested before it is used as a size.
    for (unsigned lqcd : {0u, 1u, 3u})
    {
        Stream stream(hex("ff5c") + be16(lqcd) + hex("22") + Bytes(50, 0x22));
        QuantisationDefault refused;
        expectMessage<Exceptions::InvalidFormat>([&] { refused.load(stream.reader, false); }, message);
        EXPECT_EQ(stream.reader.absoluteOffset(), 5u);
    }
}

TEST(JPEG2000Segments, ComponentRegistration)
{
    // Lcrg is 14: 2 bytes for itself and 4 for each of the 3 entries, Xcrg before Ycrg.
    Bytes const crg = hex("ff63 000e  0001 0002  8000 ffff  0000 7fff");
    for (std::size_t piece : PIECES)
    {
        Stream stream(crg + EOC(), piece);
        ComponentRegistration record;
        EXPECT_TRUE(record.load(stream.reader, false));
        EXPECT_EQ(record.Lcrg, 14);
        ASSERT_EQ(record.components.size(), 3u);
        EXPECT_EQ(record.components[0].Xcrg, 1);
        EXPECT_EQ(record.components[0].Ycrg, 2);
        EXPECT_EQ(record.components[1].Xcrg, 0x8000);
        EXPECT_EQ(record.components[1].Ycrg, 0xFFFF);
        EXPECT_EQ(record.components[2].Ycrg, 0x7FFF);
        EXPECT_EQ(bytesOf(record.raw), crg);
        EXPECT_EQ(stream.rest(), EOC());
    }
    // Another marker, a length without one whole entry, and a body that ends
    // inside an entry (which would take bytes of the next segment) are not
    // a component registration: the body stays unread.
    for (char const* head : {"ff64 000e", "ff63 0005", "ff63 0002", "ff63 0007", "ff63 000d"})
    {
        SCOPED_TRACE(head);
        // 12 bytes are enough for the largest length in the list, so false cannot be due to
        // missing data.
        Bytes const body = hex("0001 0002 0003 0004 0005 0006");
        Stream stream(hex(head) + body);
        ComponentRegistration record;
        EXPECT_FALSE(record.load(stream.reader, false));
        EXPECT_TRUE(record.components.empty());
        // The 4 bytes of the head are consumed even when the load returns false, so a caller that
        // wants to skip the body must start from there.
        EXPECT_EQ(bytesOf(record.raw), hex(head));
        EXPECT_EQ(stream.rest(), body);
    }
}

// The text is filled when Rcom is 1. With Rcom 0 the body is still consumed and kept in raw, but
// text is left empty.
TEST(JPEG2000Segments, Comment)
{
    struct Row
    {
        char const* bytes;
        unsigned rcom;
        std::string text;
    } const rows[] = {
        {"ff64 0009 0001 4b61 7672 65", 1, "Kavre"},
        {"ff64 0008 0000 0102 0304", 0, ""},
        {"ff64 0004 0001", 1, ""},
    };
    for (Row const& row : rows)
        for (std::size_t piece : PIECES)
        {
            SCOPED_TRACE(row.bytes);
            Stream stream(hex(row.bytes) + SOD(), piece);
            Comment record;
            // A record may be used again, so load has to drop the old text even when the new
            // segment brings none.
            record.text = "left over";
            record.load(stream.reader, false);
            EXPECT_EQ(record.Rcom, row.rcom);
            EXPECT_EQ(record.text, row.text);
            EXPECT_EQ(bytesOf(record.raw), hex(row.bytes));
            EXPECT_EQ(stream.rest(), SOD());
        }
}

// Lcom counts itself and Rcom, so 4 is the smallest valid value and means an empty comment.
// Marker, Lcom and Rcom have been read by the time the length is refused.
TEST(JPEG2000Segments, ACommentLengthBelowItsFixedPartIsRefusedWithoutReadingOn)
{
    for (unsigned lcom : {0u, 1u, 2u, 3u})
    {
        SCOPED_TRACE(lcom);
        // Longer than any 16-bit length. If Lcom - 4 wrapped, 3 would become 65535, and the bytes
        // for it would be there to be read; the offset and rest() below would then show it.
        Bytes const tail(70000, 0x41);
        Stream stream(hex("ff64") + be16(lcom) + hex("0001") + tail);
        Comment record;
        expectMessage<Exceptions::InvalidFormat>(
            [&] { record.load(stream.reader, false); },
            L"Lcom >= (sizeof (Lcom) + sizeof (Rcom)): Comment has an invalid length.");
        EXPECT_EQ(stream.reader.absoluteOffset(), 6u);
        EXPECT_EQ(stream.rest(), tail);
    }
}

TEST(JPEG2000Segments, GenericMarker)
{
    // The length 0x13 = 19 counts its own 2 bytes and 17 of body. The body is kept in raw without
    // being decoded.
    Bytes const tlm = hex("ff55 0013 0050 0000 0125 4000 0001 48d7 0000 013b 77");
    for (std::size_t piece : PIECES)
    {
        Stream stream(tlm + SOD(), piece);
        GenericMarker record;
        record.load(stream.reader, false);
        EXPECT_EQ(record.marker, 0xFF55);
        EXPECT_EQ(record.length, 0x13);
        EXPECT_EQ(bytesOf(record.raw), tlm);
        EXPECT_EQ(stream.rest(), SOD());
    }
    // A body cut short by the end of the stream is read as far as it goes.
    Stream cut(hex("ff58 0010 0102 03"));
    GenericMarker record;
    record.load(cut.reader, false);
    EXPECT_EQ(bytesOf(record.raw), hex("ff58 0010 0102 03"));
    EXPECT_TRUE(cut.reader.endOfStream());
}

// The length counts its own 2 bytes, so 0 and 1 cannot be right and would make the body size
// negative. The refusal comes after marker and length, 4 bytes in.
TEST(JPEG2000Segments, AMarkerSegmentLengthBelowTwoIsRefusedWithoutReadingOn)
{
    for (unsigned length : {0u, 1u})
    {
        SCOPED_TRACE(length);
        Bytes const tail(70000, 0x42);
        Stream stream(hex("ff58") + be16(length) + tail);
        GenericMarker record;
        expectMessage<Exceptions::InvalidFormat>([&] { record.load(stream.reader, false); },
                                                 L"length >= sizeof (length): Marker segment has an invalid length.");
        EXPECT_EQ(stream.reader.absoluteOffset(), 4u);
        EXPECT_EQ(stream.rest(), tail);
    }
    // Length 2: a segment without body.
    Stream empty(hex("ff58 0002") + SOD());
    GenericMarker record;
    record.load(empty.reader, false);
    EXPECT_EQ(empty.rest(), SOD());
}

// NotEnoughData leaves unread the part that could not be completed, be it the fixed fields or the
// body. Parts completed before it stay consumed, so the reader does not always return to the
// marker.
TEST(JPEG2000Segments, FixedFieldsCutShortLeaveTheBytesInTheReader)
{
    Bytes const siz = SIZ1();
    // 30 bytes end inside the 40 bytes of fixed fields, and in pieces of 7 they are spread over 5
    // slices, which must all still be in the reader after the throw.
    Bytes const cut(siz.begin(), siz.begin() + 30);
    Stream stream(cut, 7);
    ImageTileSize record;
    EXPECT_THROW(record.load(stream.reader, false), Exceptions::NotEnoughData);
    EXPECT_TRUE(record.raw.empty());
    EXPECT_EQ(stream.rest(), cut);

    // The 9 fixed bytes are complete and get consumed. lcod 12 then asks for 5 parameters, and the
    // 2 that exist stay behind.
    Stream body(hex("ff52 000c 00 00000100 0504"));
    CodingStyleDefault cod;
    EXPECT_THROW(cod.load(body.reader, false), Exceptions::NotEnoughData);
    EXPECT_EQ(body.rest(), hex("0504"));

    // Lcom 16 asks for 12 bytes of text and the stream holds 2. They remain readable after the 6
    // bytes of the head.
    Stream comment(hex("ff64 0010 0001 4142"));
    Comment com;
    EXPECT_THROW(com.load(comment.reader, false), Exceptions::NotEnoughData);
    EXPECT_EQ(comment.rest(), hex("4142"));
}
