// The essence-container label table: every mapping under every value of its
// wrapping bytes, the bytes that are ignored, labels of no mapping, and the
// exact texts of the refusals.

#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/GenericContainer/RP224UniversalLabels.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace Kavrel;
using GenericContainer::IndexSegmentInfo;
using GenericContainer::RP224UniversalLabels;
typedef RP224UniversalLabels Labels;

namespace
{

// Tells expected() what to do with a wrapping byte value that a mapping's list does not hold.
enum Rest
{
    REST_FRAME, // the mapping defines no wrapping byte: always frame
    REST_OTHER, // values the mapping does not list give other
    REST_THROW  // values the mapping does not list are refused
};

// Plain integers stand for the enumerators of the class under test, so a change in their numbering
// fails the sweep. A wrap of 0 is frame, 1 is clip and 2 is other; a kind of -1 appears only in
// the answer of expected() for a refused value.
struct Outcome
{
    int kind;
    int wrap;
};

// One mapping as SMPTE RP 224 registers it: bytes 7 and 13 of its label (the
// rest being 06 0E 2B 34 04 01 01 vv 0D 01 03 01 02 xx, or 04 01 02 02 01 for
// HDV), the byte whose value gives the wrapping, the values listed, what
// every other value gives, and the words a refusal uses.
struct Mapping
{
    char const* name;
    unsigned char version;
    unsigned char byte13;
    // Used for values outside the list and, when it is 1, as the sign of the HDV layout in
    // label(). The AES/BWF row has 0 because its outcomes are of two kinds, 7 and 8, each named in
    // the list; its other values are refused, so the 0 is never expected.
    int kind;
    // Index counted from zero, 14 or 15. It is 0 in the rows with REST_FRAME, where expected()
    // answers before looking at any value.
    int byte;
    std::vector<std::pair<int, Outcome>> listed;
    Rest rest;
    // Set only in the rows with REST_THROW. The two texts are null elsewhere, so they may be used
    // only after expected() has reported a refusal.
    wchar_t const* prefix;
    wchar_t const* phrase;
};

wchar_t const* const WRAP = L"Invalid wrap kind value ";

std::vector<Mapping> const& mappings()
{
    // The first two rows must stay HDV and D10, because a later test takes them by index. The
    // AES/BWF row shows how one byte can give both kind and wrapping: 3 gives kind 7 framed, 4
    // gives kind 7 clip-wrapped, and 10 gives kind 8 with wrapping other.
    static std::vector<Mapping> const table = {
        {"HDV", 0x08, 0x00, 1, 15, {{1, {1, 0}}, {2, {1, 1}}}, REST_OTHER, nullptr, nullptr},
        {"D10", 0x01, 0x01, 2, 0, {}, REST_FRAME, nullptr, nullptr},
        {"DV", 0x01, 0x02, 3, 15, {{1, {3, 0}}, {2, {3, 1}}}, REST_THROW, WRAP, L", in the Essence Container UL, "},
        {"D11", 0x01, 0x03, 4, 0, {}, REST_FRAME, nullptr, nullptr},
        {"MPEG ES", 0x02, 0x04, 5, 15, {{1, {5, 0}}, {2, {5, 1}}}, REST_OTHER, nullptr, nullptr},
        {"uncompressed", 0x01, 0x05, 6, 15, {{1, {6, 0}}, {2, {6, 1}}}, REST_OTHER, nullptr, nullptr},
        {"AES/BWF", 0x01, 0x06, 0, 14,
         {{1, {8, 0}}, {2, {8, 1}}, {3, {7, 0}}, {4, {7, 1}}, {8, {8, 2}}, {9, {7, 2}}, {10, {8, 2}}, {11, {7, 2}}},
         REST_THROW, L"Invalid value, byte 15, ", L", in the AES/BWF Wave Essence Container UL, "},
        {"MPEG PES", 0x02, 0x07, 9, 15, {{1, {9, 0}}, {2, {9, 1}}}, REST_OTHER, nullptr, nullptr},
        {"MPEG PS", 0x02, 0x08, 10, 15, {{2, {10, 1}}}, REST_OTHER, nullptr, nullptr},
        {"MPEG TS", 0x02, 0x09, 11, 15, {{2, {11, 1}}}, REST_OTHER, nullptr, nullptr},
        {"A-Law", 0x03, 0x0A, 12, 14, {{1, {12, 0}}, {2, {12, 1}}, {3, {12, 2}}}, REST_THROW, WRAP,
         L", in the A-Law Essence Container UL, "},
        {"encrypted", 0x03, 0x0B, 13, 0, {}, REST_FRAME, nullptr, nullptr},
        {"JPEG 2000", 0x07, 0x0C, 14, 14,
         {{1, {14, 0}}, {2, {14, 1}}, {3, {14, 0}}, {4, {14, 0}}, {5, {14, 0}}, {6, {14, 0}}}, REST_THROW, WRAP,
         L", in the JPEG2000 Essence Container UL, "},
        {"VBI", 0x07, 0x0D, 15, 0, {}, REST_FRAME, nullptr, nullptr},
        {"ANC", 0x07, 0x0E, 16, 0, {}, REST_FRAME, nullptr, nullptr},
        {"AVC NAL", 0x02, 0x0F, 17, 15, {{2, {17, 1}}}, REST_OTHER, nullptr, nullptr},
        {"AVC byte stream", 0x02, 0x10, 18, 15, {{2, {18, 1}}}, REST_OTHER, nullptr, nullptr},
        {"VC-3", 0x02, 0x11, 19, 14, {{1, {19, 0}}, {2, {19, 1}}}, REST_THROW, WRAP, L", in the VC3 Essence Container UL, "},
        {"VC-1", 0x02, 0x12, 20, 14, {{1, {20, 0}}, {2, {20, 1}}}, REST_THROW, WRAP, L", in the VC1 Essence Container UL, "},
        {"generic data", 0x02, 0x13, 21, 0, {}, REST_FRAME, nullptr, nullptr},
    };
    return table;
}

// Builds a label that belongs to the given mapping, with free choice of the last two bytes. Values
// of b14 and b15 above 255 would be cut to their low eight bits.
Types::UniversalLabel label(Mapping const& m, unsigned b14, unsigned b15)
{
    unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, m.version,
                               0x0D, 0x01, 0x03, 0x01, 0x02, m.byte13, 0x00, 0x00};
    // HDV lies in another branch of the label registry, so bytes 8 to 12 are replaced; byte 13
    // keeps the row's value 0.
    if (m.kind == 1)
    {
        unsigned char const hdv[5] = {0x04, 0x01, 0x02, 0x02, 0x01};
        for (int i = 0; i < 5; ++i)
            bytes[8 + i] = hdv[i];
    }
    bytes[14] = static_cast<unsigned char>(b14);
    bytes[15] = static_cast<unsigned char>(b15);
    return Types::UniversalLabel(bytes);
}

// Writes the label as refusals quote it: sixteen pairs of lower-case hexadecimal digits with
// leading zeros, joined by dots.
std::wstring dotted(Types::UniversalLabel const& ul)
{
    std::wstring text;
    for (int i = 0; i < 16; ++i)
    {
        // Four places are just enough for the dot, two digits and the terminating null; the first
        // byte has no dot and needs three.
        wchar_t byte[4];
        std::swprintf(byte, 4, i == 0 ? L"%02x" : L".%02x", ul[i]);
        text += byte;
    }
    return text;
}

// What the mapping gives for the value of its wrapping byte; kind -1 when
// the value is refused.
Outcome expected(Mapping const& m, unsigned value)
{
    // The order of the tests counts: rows with REST_FRAME have an empty list and must answer
    // first. After that a listed value wins over the rest rule. DV with 2 gives kind 3 and clip,
    // DV with 3 is refused, and MPEG PS with 1 gives kind 10 and other.
    if (m.rest == REST_FRAME)
        return {m.kind, 0};
    for (auto const& listed : m.listed)
        if (listed.first == static_cast<int>(value))
            return listed.second;
    if (m.rest == REST_OTHER)
        return {m.kind, 2};
    return {-1, -1};
}

} // namespace

TEST(RP224UniversalLabels, EveryMappingUnderEveryValueOfBothWrappingBytes)
{
    for (Mapping const& m : mappings())
    {
        unsigned refused = 0;
        // Tries all 65536 pairs of the last two bytes for each mapping, so a byte that should be
        // ignored is varied as fully as the one that decides.
        for (unsigned b14 = 0; b14 < 256; ++b14)
        {
            for (unsigned b15 = 0; b15 < 256; ++b15)
            {
                Types::UniversalLabel const ul = label(m, b14, b15);
                // Mappings without a wrapping byte pass b15 here as well, which does no harm since
                // expected() ignores the value for them.
                Outcome const want = expected(m, m.byte == 14 ? b14 : b15);
                if (want.kind < 0)
                {
                    ++refused;
                    try
                    {
                        Labels::essenceContainerInfo(ul);
                        ADD_FAILURE() << m.name << " accepted " << b14 << " " << b15;
                    }
                    catch (Exceptions::InvalidValue const& e)
                    {
                        // The message is prefix, decimal value, phrase and label in that order.
                        // For DV with byte 15 at 3 it starts with "Invalid wrap kind value 3, in
                        // the Essence Container UL, " and ends with the dotted label.
                        std::wstring const message = std::wstring(m.prefix) +
                                                     std::to_wstring(m.byte == 14 ? b14 : b15) + m.phrase +
                                                     dotted(ul);
                        // ASSERT ends the whole test at the first difference; an EXPECT in this
                        // place could report the same fault many thousands of times.
                        ASSERT_EQ(message, e.message()) << m.name;
                    }
                    // A refused label yields no info, so the comparisons after this block do not
                    // apply to it.
                    continue;
                }
                Labels::EssenceContainerInfo const info = Labels::essenceContainerInfo(ul);
                ASSERT_EQ(want.kind, info.kind) << m.name << " " << b14 << " " << b15;
                ASSERT_EQ(want.wrap, info.wrapKind) << m.name << " " << b14 << " " << b15;
            }
        }
        // Each unlisted value is refused once for every value of the other byte. DV lists 2
        // values, which makes 256 * 254 = 65024 refusals; AES/BWF lists 8, which makes 256 * 248 =
        // 63488.
        if (m.rest == REST_THROW)
            EXPECT_EQ(256u * (256u - m.listed.size()), refused) << m.name;
        else
            EXPECT_EQ(0u, refused) << m.name;
    }
}

TEST(RP224UniversalLabels, TheVersionByteIsIgnoredAndByte13OnlyForHDV)
{
    for (Mapping const& m : mappings())
    {
        // A value every mapping accepts.
        unsigned const b14 = m.byte == 14 ? static_cast<unsigned>(m.listed.front().first) : 1;
        // The first listed value is used because the lists do not all start alike: for MPEG PS it
        // is 2, while for DV it is 1. The byte that does not decide is simply 1.
        unsigned const b15 = m.byte == 15 ? static_cast<unsigned>(m.listed.front().first) : 1;
        Outcome const want = expected(m, m.byte == 14 ? b14 : b15);
        for (unsigned version = 0; version < 256; ++version)
        {
            Types::UniversalLabel ul = label(m, b14, b15);
            // Overwrites the version that label() took from the row, so the mapping must be found
            // from the remaining bytes alone.
            ul[7] = static_cast<unsigned char>(version);
            Labels::EssenceContainerInfo const info = Labels::essenceContainerInfo(ul);
            ASSERT_EQ(want.kind, info.kind) << m.name << " version " << version;
            ASSERT_EQ(want.wrap, info.wrapKind) << m.name << " version " << version;
        }
        // Only HDV goes on. In the other labels byte 13 selects the mapping, so changing it would
        // rightly change the answer.
        if (m.kind != 1)
            continue;
        for (unsigned b13 = 0; b13 < 256; ++b13)
        {
            // Byte 14 gets a value used nowhere in the table and byte 15 asks for clip wrapping,
            // so the expected answer is the same for all 256 values of byte 13.
            Types::UniversalLabel ul = label(m, 0x7E, 2);
            ul[13] = static_cast<unsigned char>(b13);
            Labels::EssenceContainerInfo const info = Labels::essenceContainerInfo(ul);
            ASSERT_EQ(Labels::ESSENCE_CONTAINER_HDV, info.kind) << b13;
            ASSERT_EQ(IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP, info.wrapKind) << b13;
        }
    }
}

TEST(RP224UniversalLabels, LabelsOfNoMappingAreUnknownAndOther)
{
    std::vector<Types::UniversalLabel> labels;
    unsigned char zero[16] = {};
    labels.push_back(Types::UniversalLabel(zero));
    // Generic-container mappings the table does not hold: bytes 13 of 00 and
    // from 14h on, the multiple-wrappings label among them.
    for (unsigned b13 = 0; b13 < 256; ++b13)
    {
        // Skips the nineteen values that the table's mappings use, 01h to 13h. Left are 00h and
        // 14h to FFh, which makes 237 labels.
        if (b13 >= 0x01 && b13 <= 0x13)
            continue;
        unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01,
                                   0x0D, 0x01, 0x03, 0x01, 0x02, static_cast<unsigned char>(b13), 0x01, 0x01};
        labels.push_back(Types::UniversalLabel(bytes));
    }
    // A D-10 label and an HDV label, each with one byte of its compared part
    // changed.
    for (int position : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12})
    {
        Types::UniversalLabel ul = label(mappings()[1], 1, 1);
        // Exclusive-or with a nonzero value changes the byte whatever it held. The positions left
        // out are 7, which is ignored, 13, which selects a mapping or is ignored for HDV, and 14
        // and 15, which at most affect the wrapping.
        ul[position] ^= 0x20;
        labels.push_back(ul);
        Types::UniversalLabel hdv = label(mappings()[0], 1, 1);
        hdv[position] ^= 0x20;
        labels.push_back(hdv);
    }
    for (Types::UniversalLabel const& ul : labels)
    {
        // Starts from a known kind and frame wrapping, so the two checks pass only if the call
        // really replaced both fields. It is declared outside the macro because the checks need it
        // afterwards.
        Labels::EssenceContainerInfo info{Labels::ESSENCE_CONTAINER_D10, IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME};
        ASSERT_NO_THROW(info = Labels::essenceContainerInfo(ul)) << std::string(dotted(ul).begin(), dotted(ul).end());
        EXPECT_EQ(Labels::ESSENCE_CONTAINER_UNKNOWN, info.kind);
        EXPECT_EQ(IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER, info.wrapKind);
    }
}

// Complements the sweep by naming the enumerators, where the mapping table has only numbers, and
// by using labels written out in full, which do not depend on label().
TEST(RP224UniversalLabels, NamedCases)
{
    struct Case
    {
        char const* text;
        Labels::EssenceContainerKind kind;
        IndexSegmentInfo::ContentWrapKind wrap;
    };
    Case const cases[] = {
        // DV with registry version 0Ah, clip-wrapped.
        {"06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.02.41.02", Labels::ESSENCE_CONTAINER_DV,
         IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
        // D-10 is frame-wrapped whatever bytes 14 and 15 say.
        {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.ff.02", Labels::ESSENCE_CONTAINER_D10,
         IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
        {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.0b.00.02", Labels::ESSENCE_CONTAINER_ENCRYPTED,
         IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
        // Program and transport streams and both AVC mappings: byte 15 = 1 is
        // not taken as frame.
        {"06.0e.2b.34.04.01.01.02.0d.01.03.01.02.08.e0.01", Labels::ESSENCE_CONTAINER_MPEG_PS,
         IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
        {"06.0e.2b.34.04.01.01.02.0d.01.03.01.02.09.e0.01", Labels::ESSENCE_CONTAINER_MPEG_TS,
         IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
        {"06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.0f.60.01", Labels::ESSENCE_CONTAINER_AVC_NAL,
         IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
        {"06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.01", Labels::ESSENCE_CONTAINER_AVC_BYTE,
         IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
        {"06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.02", Labels::ESSENCE_CONTAINER_AVC_BYTE,
         IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
        // HDV ignores bytes 7, 13 and 14; byte 15 decides.
        {"06.0e.2b.34.04.01.01.01.04.01.02.02.01.7f.33.01", Labels::ESSENCE_CONTAINER_HDV,
         IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
        {"06.0e.2b.34.04.01.01.01.04.01.02.02.01.7f.33.09", Labels::ESSENCE_CONTAINER_HDV,
         IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
        {"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.03.00", Labels::ESSENCE_CONTAINER_AES3,
         IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
        {"06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.05.00", Labels::ESSENCE_CONTAINER_JPEG2000,
         IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    };
    for (Case const& c : cases)
    {
        // Widens the text character by character, which is correct because it holds only ASCII
        // digits, letters and dots. The label constructor takes a wide string.
        std::wstring const text(c.text, c.text + std::string(c.text).size());
        Labels::EssenceContainerInfo const info = Labels::essenceContainerInfo(
            Types::UniversalLabel(text.c_str(), Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
        EXPECT_EQ(c.kind, info.kind) << c.text;
        EXPECT_EQ(c.wrap, info.wrapKind) << c.text;
    }
}

// Checks complete messages written by hand, so an error shared by dotted() and the mapping table
// could not hide a wrong text.
TEST(RP224UniversalLabels, RefusalsAreInvalidValueFromTheTablesSource)
{
    struct Case
    {
        char const* text;
        wchar_t const* message;
    };
    // The labels are given in upper case but quoted in lower case, so the message is formed from
    // the label's bytes and not from the input text. The AES/BWF text says byte 15 for the byte at
    // index 14, counting from one. The two JPEG 2000 rows, 0 and 7, lie just outside the accepted
    // values 1 to 6.
    Case const cases[] = {
        {"06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.02.41.03",
         L"Invalid wrap kind value 3, in the Essence Container UL, 06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.02.41.03"},
        {"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.00.00",
         L"Invalid value, byte 15, 0, in the AES/BWF Wave Essence Container UL, "
         L"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.00.00"},
        {"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0C.00.00",
         L"Invalid wrap kind value 0, in the JPEG2000 Essence Container UL, "
         L"06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.00.00"},
        {"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0C.07.00",
         L"Invalid wrap kind value 7, in the JPEG2000 Essence Container UL, "
         L"06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.07.00"},
        {"06.0E.2B.34.04.01.01.03.0D.01.03.01.02.0A.FF.01",
         L"Invalid wrap kind value 255, in the A-Law Essence Container UL, "
         L"06.0e.2b.34.04.01.01.03.0d.01.03.01.02.0a.ff.01"},
        {"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.11.03.00",
         L"Invalid wrap kind value 3, in the VC3 Essence Container UL, 06.0e.2b.34.04.01.01.02.0d.01.03.01.02.11.03.00"},
        {"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.12.00.00",
         L"Invalid wrap kind value 0, in the VC1 Essence Container UL, 06.0e.2b.34.04.01.01.02.0d.01.03.01.02.12.00.00"},
    };
    for (Case const& c : cases)
    {
        std::wstring const text(c.text, c.text + std::string(c.text).size());
        Types::UniversalLabel const ul(text.c_str(), Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
        try
        {
            Labels::essenceContainerInfo(ul);
            ADD_FAILURE() << c.text << " accepted";
        }
        catch (Exceptions::InvalidValue const& e)
        {
            EXPECT_EQ(std::wstring(c.message), e.message());
            // The file name is a short path inside the source tree, not the full path of a build
            // machine, so the comparison holds wherever the library is built.
            EXPECT_EQ(std::wstring(L"GenericContainer/RP224UniversalLabels.cpp"), e.filename());
            EXPECT_EQ(16, e.errorCode());
        }
    }
}
