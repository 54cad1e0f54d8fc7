/*
 * Checks how identifier types are written as text and read back, mostly from tables of expected
 * results. A test builds a value from known bytes, hands checkPrint one row for each encoding
 * number from 0 to 7, then hands checkParse a list of texts with the outcome expected for each.
 * Failures are matched by exception class and by exact message, so a change of wording in the
 * library breaks these tests. No test depends on state left by another.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidLabel.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <TypesTestBytes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using TypesTest::Bytes;
using TypesTest::hex;

namespace
{

// The kind of result a row expects. In the tables, LENGTH goes with text that is too short or has
// too many OID arcs, LABEL with a wrong character, prefix or arc value, and FORMAT with an
// encoding the type does not support. Each of the three selects a different exception class in
// checkParse.
enum Outcome
{
    OK,
    LENGTH,
    LABEL,
    FORMAT
};

// One text to read and what must come of it. Rows are brace lists, so the field order is part of
// every table; text and message have the same type, and swapping them would still compile.
struct ParseCase
{
    // Kept as a plain int so that rows stay short; the check functions cast it to the library's
    // enumeration.
    int encoding;
    std::wstring text;
    Outcome outcome;
    std::wstring message; // the expected bytes in hexadecimal when outcome is OK
};

// One encoding to print with. Here outcome comes before text, unlike in ParseCase, and text is
// either the printed form or, for FORMAT, the exception message.
struct PrintCase
{
    int encoding;
    Outcome outcome; // OK or FORMAT
    std::wstring text;
};

// Converts one wide character to one char, which keeps the text intact only for ASCII. The tables
// hold nothing else.
std::string narrow(std::wstring const& text)
{
    return std::string(text.begin(), text.end());
}

// Copies the raw bytes out of the value, so that two values, or a value and a hex string, can be
// compared as vectors and a mismatch shows the bytes.
template <class T>
Bytes bytesOf(T const& value)
{
    return Bytes(value.rawBuffer(), value.rawBuffer() + value.serializedSize());
}

// Runs each row through the constructor that takes text and an encoding. T cannot be deduced from
// the rows, so callers must name it.
template <class T>
void checkParse(std::vector<ParseCase> const& cases)
{
    for (ParseCase const& c : cases)
    {
        // Names the row in the failure output, since all rows share the same few EXPECT lines.
        SCOPED_TRACE("encoding " + std::to_string(c.encoding) + " text '" + narrow(c.text) + "'");
        // Only the failing outcomes call this. The value it makes is thrown away, because the
        // exception is what counts.
        auto const parse = [&c] { T value(c.text.c_str(), static_cast<Types::StringRepresentationEncodingType>(c.encoding)); };
        switch (c.outcome)
        {
        case OK:
        {
            T value(c.text.c_str(), static_cast<Types::StringRepresentationEncodingType>(c.encoding));
            // For an OK row the message field is hex text, for example "3c0a" for the bytes 3c 0a.
            // It goes through narrow because hex takes narrow text.
            EXPECT_EQ(hex(narrow(c.message)), bytesOf(value));
            break;
        }
        case LENGTH:
            EXPECT_EQ(c.message, TypesTest::messageOf<Exceptions::InvalidLength>(parse));
            break;
        case LABEL:
            EXPECT_EQ(c.message, TypesTest::messageOf<Exceptions::InvalidLabel>(parse));
            break;
        case FORMAT:
            EXPECT_EQ(c.message, TypesTest::messageOf<Exceptions::InvalidFormat>(parse));
            break;
        }
    }
}

// Prints value in every encoding of the table; what prints reads back with
// the same encoding to the same bytes.
template <class T>
void checkPrint(T const& value, std::vector<PrintCase> const& cases)
{
    for (PrintCase const& c : cases)
    {
        SCOPED_TRACE("encoding " + std::to_string(c.encoding));
        auto const encoding = static_cast<Types::StringRepresentationEncodingType>(c.encoding);
        // Any outcome other than OK is handled as FORMAT, so a LENGTH or LABEL row would still be
        // checked against InvalidFormat.
        if (c.outcome == OK)
        {
            std::wstring const text = value.toString(encoding);
            EXPECT_EQ(c.text, text);
            // Reading back works in each printed encoding only if the value loses nothing in it. A
            // label whose first four bytes are not 06 0e 2b 34 would fail here in the OID form,
            // which is why that case has a test of its own.
            T back(text.c_str(), encoding);
            EXPECT_EQ(bytesOf(value), bytesOf(back));
        }
        else
        {
            EXPECT_EQ(c.text, TypesTest::messageOf<Exceptions::InvalidFormat>([&] { value.toString(encoding); }));
        }
    }
}

// Exact library messages shared by several tables. They are compared whole, so case, spacing and
// final punctuation count.
std::wstring const NOT_ENOUGH = L"Not enough data";
std::wstring const NOT_HEX = L"Label contains non Hexadecimal characters";
std::wstring const NO_0X = L"Expecting 0x in the start of the plain hexadecimal string representation";
std::wstring const NO_SEPARATOR = L"Expected a separator that is not an hexadecimal character";

// The message for an encoding a type cannot print. The type name is widened character by character
// from its two end pointers.
std::wstring represent(char const* type)
{
    return L"Don't know how to represent " + std::wstring(type, type + std::strlen(type))
        + L" in the given string representation format";
}

// The counterpart of represent for reading; the two messages differ only in the verb.
std::wstring initialize(char const* type)
{
    return L"Don't know how to initialize " + std::wstring(type, type + std::strlen(type))
        + L" in the given string representation format";
}

// The bytes most label rows must produce, whichever text form they start from. The spaces are only
// for the reader.
std::wstring const LABEL_BYTES = L"060e2b34 01020304 05060708 090a0b0c";

} // namespace

TEST(UniversalLabelText, Print)
{
    // The first four bytes are the ones the OID form assumes, so that form can be read back
    // without loss as well.
    Types::UniversalLabel label(hex("06 0e 2b 34 01 02 03 04 05 06 07 08 09 0a 0b 0c").data());
    std::wstring const urn = L"urn:smpte:ul:060e2b34.01020304.05060708.090a0b0c";
    std::wstring const no = represent("UniversalLabel");
    // Encoding 2 prints bytes 4 to 15 in decimal after 1.3.53, so 0x0a becomes 10 and 0x0c becomes
    // 12. Encoding 4 depends on the type: here it equals 2, for UUID and AUID it equals 3, and for
    // UMIDs and local tags it equals 1.
    checkPrint(label, {{0, OK, L"06.0e.2b.34.01.02.03.04.05.06.07.08.09.0a.0b.0c"},
                       {1, FORMAT, no},
                       {2, OK, L"1.3.53.1.2.3.4.5.6.7.8.9.10.11.12"},
                       {3, FORMAT, no},
                       {4, OK, L"1.3.53.1.2.3.4.5.6.7.8.9.10.11.12"},
                       {5, OK, urn},
                       {6, OK, urn},
                       {7, OK, L"060e2b34.01020304.05060708.090a0b0c"}});

    // Trailing zero bytes are left out of the OID form, inner ones are kept.
    Types::UniversalLabel sparse(hex("06 0e 2b 34 01 00 00 02 00 00 00 00 00 00 00 00").data());
    EXPECT_EQ(L"1.3.53.1.0.0.2", sparse.toString(Types::STRING_REPRESENTATION_OID));
}

TEST(UniversalLabelText, Parse)
{
    std::wstring const no = initialize("UniversalLabel");
    // Byte 4 onwards comes from the arcs after 1.3.53. At least one such arc is needed and at most
    // twelve fit, so 1.3.53 alone is too short and a thirteenth arc is refused; missing ones
    // become zero bytes. In encoding 7 a separator may be any character that is not a hex digit,
    // so 060e2b34001020304 fails on the 0 standing where the separator belongs.
    checkParse<Types::UniversalLabel>({
        {0, L"06.0e.2b.34.01.02.03.04.05.06.07.08.09.0a.0b.0c", OK, LABEL_BYTES},
        {0, L"06 0E 2B 34 01 02 03 04 05 06 07 08 09 0A 0B 0C", OK, LABEL_BYTES},
        {0, L"06.0e.2b.34.01.02.03.04.05.06.07.08.09.0a.0b.0", LENGTH, NOT_ENOUGH},
        {0, L"06.0e.2b.34.01.02.03.04.05.06.07.08.09.0a.0b.0g", LABEL, NOT_HEX},
        {1, L"0x060e2b340102030405060708090a0b0c", FORMAT, no},
        {2, L"1.3.53.1.2.3.4.5.6.7.8.9.10.11.12", OK, LABEL_BYTES},
        {4, L"1.3.53.1.2.3.4.5.6.7.8.9.10.11.12", OK, LABEL_BYTES},
        {2, L"1.3.53.1", OK, L"060e2b34 01000000 00000000 00000000"},
        {2, L"1.3.52.1.2", LABEL, L"OID contains initial values not according to type"},
        {2, L"1.3.53", LENGTH, NOT_ENOUGH},
        {2, L"1.3.53.256", LABEL, L"OID contains values not in [0 - 255]."},
        {2, L"1.3.53.-1", LABEL, L"OID contains values not in [0 - 255]."},
        {2, L"1.3.53.1.2.3.4.5.6.7.8.9.10.11.12.13", LENGTH, L"OID contains more elements than expected"},
        {3, L"060e2b34-0102-0304-0506-0708090a0b0c", FORMAT, no},
        {5, L"urn:smpte:ul:060e2b34.01020304.05060708.090a0b0c", OK, LABEL_BYTES},
        {6, L"urn:smpte:ul:060e2b34.01020304.05060708.090a0b0c", OK, LABEL_BYTES},
        // The prefix is skipped, not compared.
        {6, L"urn:xxxxx:ul:060e2b34.01020304.05060708.090a0b0c", OK, LABEL_BYTES},
        {6, L"urn:smpte:u", LENGTH, NOT_ENOUGH},
        {6, L"urn:smpte:ul:", LENGTH, NOT_ENOUGH},
        {7, L"060e2b34.01020304.05060708.090a0b0c", OK, LABEL_BYTES},
        {7, L"060E2B34-01020304-05060708-090A0B0C", OK, LABEL_BYTES},
        {7, L"060e2b34001020304.05060708.090a0b0c", LABEL, NO_SEPARATOR},
        {7, L"060e2b34.01020304.05060708.090a0b0", LENGTH, NOT_ENOUGH},
        {7, L"060e2b34.01020304.05060708.090a0b0z", LABEL, NOT_HEX},
    });
}

TEST(UniversalLabelText, OIDFormRestoresThePrefixBytes)
{
    // Bytes 0 to 3 are not printed: the arcs 1.3.53 stand for them.
    Types::UniversalLabel odd(hex("01 02 03 04 05 00 00 00 00 00 00 00 00 00 00 07").data());
    // Byte 15 is not zero, so the zeros before it must all be printed: twelve arcs follow 1.3.53.
    std::wstring const text = odd.toString(Types::STRING_REPRESENTATION_OID);
    EXPECT_EQ(L"1.3.53.5.0.0.0.0.0.0.0.0.0.0.7", text);
    Types::UniversalLabel back(text.c_str(), Types::STRING_REPRESENTATION_OID);
    // Bytes 4 to 15 survive the round trip, but 01 02 03 04 at the front has become 06 0e 2b 34.
    // The OID form therefore identifies a label only if it began with those four bytes.
    EXPECT_EQ(hex("06 0e 2b 34 05 00 00 00 00 00 00 00 00 00 00 07"), bytesOf(back));
}

TEST(UUIDText, PrintAndParse)
{
    Types::UUID uuid(hex("00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff").data());
    std::wstring const rfc = L"00112233-4455-6677-8899-aabbccddeeff";
    std::wstring const bytes = L"00112233445566778899aabbccddeeff";
    std::wstring const no = represent("UUID");
    // A UUID prints as dotted bytes, in the dashed 8-4-4-4-12 grouping, or as that grouping behind
    // urn:uuid:. The OID, plain hexadecimal and four-byte group forms are refused.
    checkPrint(uuid, {{0, OK, L"00.11.22.33.44.55.66.77.88.99.aa.bb.cc.dd.ee.ff"},
                      {1, FORMAT, no},
                      {2, FORMAT, no},
                      {3, OK, rfc},
                      {4, OK, rfc},
                      {5, OK, L"urn:uuid:" + rfc},
                      {6, FORMAT, no},
                      {7, FORMAT, no}});
    std::wstring const noInit = initialize("UUID");
    // The nine characters of urn:uuid: are skipped without being compared, so nine x characters do
    // as well, while the eight of urn:uuid are too few. In 8899aaabbccddeeff the first a stands in
    // the separator's place and is refused as a hex digit.
    checkParse<Types::UUID>({
        {3, L"00112233-4455-6677-8899-AABBCCDDEEFF", OK, bytes},
        {4, L"00112233.4455.6677.8899.aabbccddeeff", OK, bytes},
        {3, L"00112233-4455-6677-8899-aabbccddeef", LENGTH, NOT_ENOUGH},
        {3, L"00112233-4455-6677-8899aaabbccddeeff", LABEL, NO_SEPARATOR},
        {3, L"0011223x-4455-6677-8899-aabbccddeeff", LABEL, NOT_HEX},
        {5, L"urn:uuid:00112233-4455-6677-8899-aabbccddeeff", OK, bytes},
        {5, L"xxxxxxxxx00112233-4455-6677-8899-aabbccddeeff", OK, bytes},
        {5, L"urn:uuid", LENGTH, NOT_ENOUGH},
        {1, L"0x00112233445566778899aabbccddeeff", FORMAT, noInit},
        {2, L"1.3.53", FORMAT, noInit},
        {6, L"urn:smpte:ul:00112233.44556677.8899aabb.ccddeeff", FORMAT, noInit},
        {7, L"00112233.44556677.8899aabb.ccddeeff", FORMAT, noInit},
    });
}

TEST(AUIDText, PrintAndParse)
{
    Types::AUID auid(hex("00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff").data());
    std::wstring const rfc = L"00112233-4455-6677-8899-aabbccddeeff";
    std::wstring const no = represent("AUID");
    // An AUID prints like a UUID except in encoding 5, where it has no URN form.
    checkPrint(auid, {{0, OK, L"00.11.22.33.44.55.66.77.88.99.aa.bb.cc.dd.ee.ff"},
                      {1, FORMAT, no},
                      {2, FORMAT, no},
                      {3, OK, rfc},
                      {4, OK, rfc},
                      {5, FORMAT, no},
                      {6, FORMAT, no},
                      {7, FORMAT, no}});
    // The refused row holds a well-formed UUID URN: the encoding alone decides, not the quality of
    // the text.
    checkParse<Types::AUID>({
        {3, rfc, OK, L"00112233445566778899aabbccddeeff"},
        {5, L"urn:uuid:" + rfc, FORMAT, initialize("AUID")},
    });
}

TEST(UMIDText, BasicUMID)
{
    // Thirteen bytes that are set and nineteen zero bytes make up the 32.
    Bytes const bytes = hex("06 0a 2b 34 01 01 01 05 01 01 0d 12 13 00 00 00"
                            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    Types::UMID32 umid(bytes.data());
    // Nineteen zero bytes are 38 digits; with the 26 digits before them they give the 64 digits of
    // a 32-byte value.
    std::wstring const zeros38(38, L'0');
    std::wstring const plain = L"0x060a2b340101010501010d1213" + zeros38;
    std::wstring const grouped = L"060a2b34.01010105.01010d12.13000000.00000000.00000000.00000000.00000000";
    std::wstring const no = represent("UMID32");
    checkPrint(umid, {{0, OK, L"06.0a.2b.34.01.01.01.05.01.01.0d.12.13.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00"},
                      {1, OK, plain},
                      {2, FORMAT, no},
                      {3, FORMAT, no},
                      {4, OK, plain},
                      {5, FORMAT, no},
                      {6, OK, L"urn:smpte:umid:" + grouped},
                      {7, OK, grouped}});
    std::wstring const hexBytes = L"060a2b340101010501010d1213" + zeros38;
    std::wstring const noInit = initialize("UMID32");
    // Digits may be upper case but the x of the 0x prefix may not. Dropping one zero leaves 63
    // digits, too few for 32 bytes. The prefix urn:smpte:umid: has 15 characters that are counted
    // but not compared. The row refused for its separator has 17 digits at the end: eight, a 0
    // where the separator belongs, and eight more.
    checkParse<Types::UMID32>({
        {1, L"0x060A2B340101010501010D1213" + zeros38, OK, hexBytes},
        {1, L"0X060a2b340101010501010d1213" + zeros38, LABEL, NO_0X},
        {1, L"0x060a2b340101010501010d1213" + zeros38.substr(1), LENGTH, NOT_ENOUGH},
        {4, L"0x060a2b340101010501010d121g" + zeros38, LABEL, NOT_HEX},
        {6, L"urn:smpte:xxxx:" + grouped, OK, hexBytes},
        {6, L"urn:smpte:umid", LENGTH, NOT_ENOUGH},
        {7, L"060a2b34-01010105-01010d12-13000000-00000000-00000000-00000000-00000000", OK, hexBytes},
        {7, L"060a2b34.01010105.01010d12.13000000.00000000.00000000.00000000000000000", LABEL, NO_SEPARATOR},
        {2, L"1.3.53.1", FORMAT, noInit},
        {3, L"00112233-4455-6677-8899-aabbccddeeff", FORMAT, noInit},
        {5, L"urn:uuid:00112233-4455-6677-8899-aabbccddeeff", FORMAT, noInit},
    });
}

TEST(UMIDText, ExtendedUMID)
{
    Bytes bytes;
    // Each byte equals its position, so a byte that is lost, repeated or out of place shows in the
    // text.
    for (int i = 0; i < 64; ++i)
        bytes.push_back(static_cast<unsigned char>(i));
    Types::UMID64 umid(bytes.data());
    // The three expected texts are built in one pass: plain without separators, grouped with a dot
    // after every four bytes, and dotted with a dot between bytes.
    std::wstring plain = L"0x", grouped, dotted;
    wchar_t buffer[8];
    for (int i = 0; i < 64; ++i)
    {
        std::swprintf(buffer, 8, L"%02x", i);
        plain += buffer;
        grouped += buffer;
        // The dot follows bytes 3, 7, 11 and so on up to 59. Byte 63 also ends a group, but a dot
        // there would trail the text.
        if (i % 4 == 3 && i != 63)
            grouped += L'.';
        if (i != 0)
            dotted += L'.';
        dotted += buffer;
    }
    std::wstring const no = represent("UMID64");
    checkPrint(umid, {{0, OK, dotted},
                      {1, OK, plain},
                      {2, FORMAT, no},
                      {3, FORMAT, no},
                      {4, OK, plain},
                      {5, FORMAT, no},
                      {6, OK, L"urn:smpte:umid:" + grouped},
                      {7, OK, grouped}});
    // 64 bytes give 128 digits, and 16 groups need 15 dots between them.
    EXPECT_EQ(143u, grouped.size());
    // Without its first digit the text has 142 characters and every group is shifted by one. The
    // shortage must still be reported, rather than a dot found where a digit belongs.
    checkParse<Types::UMID64>({
        {2, L"1.3.53.1", FORMAT, initialize("UMID64")},
        {7, grouped.substr(1), LENGTH, NOT_ENOUGH},
    });
}

TEST(LocalTagText, PrintAndParse)
{
    Types::LocalTag tag(hex("3c 0a").data());
    std::wstring const no = represent("LocalTag");
    // Two bytes leave room for only two distinct forms, dotted and 0x; encoding 4 repeats the
    // latter.
    checkPrint(tag, {{0, OK, L"3c.0a"},
                     {1, OK, L"0x3c0a"},
                     {2, FORMAT, no},
                     {3, FORMAT, no},
                     {4, OK, L"0x3c0a"},
                     {5, FORMAT, no},
                     {6, FORMAT, no},
                     {7, FORMAT, no}});
    std::wstring const noInit = initialize("LocalTag");
    // Dot, space, dash and slash all serve as separators. A lone extra digit, as in 0x3c0a0, is
    // reported as missing data and not ignored.
    checkParse<Types::LocalTag>({
        {0, L"3c.0a", OK, L"3c0a"},
        {0, L"3c 0a", OK, L"3c0a"},
        {0, L"3c-0a", OK, L"3c0a"},
        {0, L"3C/0A", OK, L"3c0a"},
        {0, L"3c.0", LENGTH, NOT_ENOUGH},
        {0, L"3g.0a", LABEL, NOT_HEX},
        {1, L"0x3c0a", OK, L"3c0a"},
        {1, L"0x3C0A", OK, L"3c0a"},
        {4, L"0x3c0a", OK, L"3c0a"},
        {1, L"0X3c0a", LABEL, NO_0X},
        {1, L"0x3c0", LENGTH, NOT_ENOUGH},
        {1, L"0x3c0a0", LENGTH, NOT_ENOUGH},
        {2, L"60.10", FORMAT, noInit},
        {3, L"3c0a", FORMAT, noInit},
        {6, L"urn:smpte:ul:3c0a", FORMAT, noInit},
        {7, L"3c0a", FORMAT, noInit},
    });
}
