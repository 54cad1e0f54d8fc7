/*
 * These table-driven tests cover the conversions between byte labels of a fixed size and their
 * text forms: separated hexadecimal, plain hexadecimal, grouped hexadecimal and dotted decimal
 * OIDs. A row pairs a text with an Outcome; expectOutcome runs the parse and turns the Outcome
 * into the exception class and exact message it has to raise, and the bytes are compared only for
 * rows marked OK. The closing tests check the argument assertions and the class template that
 * carries a label's bytes.
 */
#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "KlvTestSources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Kavrel;
using KlvTest::expectThrowWithMessage;

namespace
{

// The results a table row can ask for. NOT_ENOUGH_DATA and OID_TOO_MANY stand for an InvalidLength
// exception, the other failures for InvalidLabel, so the message is what tells failures of one
// class apart.
enum Outcome
{
    OK,
    NOT_ENOUGH_DATA,
    NON_HEX,
    EXPECTING_0X,
    SEPARATOR_IS_HEX,
    OID_OUT_OF_RANGE,
    OID_INITIAL_VALUES,
    OID_TOO_MANY
};

// Runs a parse and checks the outcome by exception class and message.
void expectOutcome(std::function<void()> parse, Outcome outcome)
{
    // There is no default case, so a new Outcome needs its own case here. Without one the parse
    // would not run at all and the row would pass unchecked.
    switch (outcome)
    {
    case OK:
        EXPECT_NO_THROW(parse());
        break;
    case NOT_ENOUGH_DATA:
        expectThrowWithMessage<Exceptions::InvalidLength>(parse, L"Not enough data");
        break;
    case NON_HEX:
        expectThrowWithMessage<Exceptions::InvalidLabel>(parse, L"Label contains non Hexadecimal characters");
        break;
    case EXPECTING_0X:
        expectThrowWithMessage<Exceptions::InvalidLabel>(
            parse, L"Expecting 0x in the start of the plain hexadecimal string representation");
        break;
    case SEPARATOR_IS_HEX:
        expectThrowWithMessage<Exceptions::InvalidLabel>(
            parse, L"Expected a separator that is not an hexadecimal character");
        break;
    case OID_OUT_OF_RANGE:
        expectThrowWithMessage<Exceptions::InvalidLabel>(parse, L"OID contains values not in [0 - 255].");
        break;
    case OID_INITIAL_VALUES:
        expectThrowWithMessage<Exceptions::InvalidLabel>(parse, L"OID contains initial values not according to type");
        break;
    case OID_TOO_MANY:
        expectThrowWithMessage<Exceptions::InvalidLength>(parse, L"OID contains more elements than expected");
        break;
    }
}

// One input and its expected result. The text doubles as the trace label, so a failure inside the
// loop names its row.
struct TagRow
{
    wchar_t const* text;
    Outcome outcome;
};

} // namespace

TEST(TextForms, DottedHexadecimalOfTwoBytes)
{
    // Two bytes take exactly five characters: two digits, a separator, two digits. A text of four
    // or six characters fails on its length, so NOT_ENOUGH_DATA also stands for a text that is too
    // long. The row with a leading blank has the right length, but the blank falls where the first
    // digit belongs and is reported as non-hexadecimal.
    TagRow const rows[] = {
        {L"3c.0a", OK}, {L"3c 0a", OK}, {L"3C/0A", OK}, {L"3c.0", NOT_ENOUGH_DATA}, {L"3c.0a.", NOT_ENOUGH_DATA},
        {L"", NOT_ENOUGH_DATA}, {L"3g.0a", NON_HEX}, {L"3c.0z", NON_HEX}, {L" 3c.0", NON_HEX},
    };
    for (TagRow const& row : rows)
    {
        // Narrows the text character by character, which keeps it readable because the rows hold
        // plain ASCII.
        SCOPED_TRACE(std::string(row.text, row.text + std::wcslen(row.text)));
        unsigned char tag[2] = {0, 0};
        expectOutcome([&] { KLV::FixedLengthIdentificationTypeBase::init(row.text, tag, 2); }, row.outcome);
        // For a failed parse nothing is expected of the output bytes, so they are left unchecked.
        if (row.outcome == OK)
        {
            EXPECT_EQ(tag[0], 0x3C);
            EXPECT_EQ(tag[1], 0x0A);
        }
    }
}

TEST(TextForms, PlainHexadecimalOfTwoBytes)
{
    // The prefix has to be a lower-case 0x, while the digits may have either case. Two bytes need
    // six characters in all; five or seven fail on the length, and the row ending in g has the
    // right length but a bad last digit.
    TagRow const rows[] = {
        {L"0x3c0a", OK},         {L"0x3C0A", OK},           {L"0X3c0a", EXPECTING_0X}, {L"1x3c0a", EXPECTING_0X},
        {L"0x3c0", NOT_ENOUGH_DATA}, {L"0x3c0a0", NOT_ENOUGH_DATA}, {L"0x3c0g", NON_HEX},
    };
    for (TagRow const& row : rows)
    {
        SCOPED_TRACE(std::string(row.text, row.text + std::wcslen(row.text)));
        unsigned char tag[2] = {0, 0};
        expectOutcome([&] { KLV::loadFromStringHexadecimal(row.text, tag, 2); }, row.outcome);
        if (row.outcome == OK)
        {
            EXPECT_EQ(tag[0], 0x3C);
            EXPECT_EQ(tag[1], 0x0A);
        }
    }
    unsigned char const bytes[2] = {0x3C, 0x0A};
    // Printing gives lower-case digits and the same prefix that parsing asks for, so the result
    // can be parsed again.
    EXPECT_EQ(KLV::toStringHexadecimal(bytes, 2), L"0x3c0a");
}

TEST(TextForms, GroupedHexadecimalWithFourSeparators)
{
    // Each entry is the zero-based index of the byte after which a separator stands. Entry 3 puts
    // the first one behind bytes 0 to 3, that is behind 01234567, and entry 9 the last one behind
    // 0011. Sixteen bytes and four separators make 36 characters.
    unsigned char separators[4] = {3, 5, 7, 9};
    unsigned char const bytes[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                     0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xFF};
    std::wstring const printed = KLV::toStringRFC4122(bytes, 16, separators, 4, L'-');
    EXPECT_EQ(printed, L"01234567-89ab-cdef-0011-2233445566ff");

    // On parsing, a separator may be a character that is no hexadecimal digit, and the four may
    // differ from each other. The fourth row still has 36 characters but a 0 in the first
    // separator's place. The row without separators has 32 characters, so it fails on the length
    // before the missing separators matter.
    TagRow const rows[] = {
        {L"01234567-89ab-cdef-0011-2233445566ff", OK},
        {L"01234567.89AB.CDEF.0011.2233445566FF", OK},
        {L"01234567 89ab_cdef:0011/2233445566ff", OK},
        {L"01234567089ab-cdef-0011-2233445566ff", SEPARATOR_IS_HEX},
        {L"01234567-89ab-cdef-0011-2233445566f", NOT_ENOUGH_DATA},
        {L"0123456789abcdef00112233445566ff", NOT_ENOUGH_DATA},
        {L"01234567-89ab-cdef-0011-2233445566fg", NON_HEX},
    };
    for (TagRow const& row : rows)
    {
        SCOPED_TRACE(std::string(row.text, row.text + std::wcslen(row.text)));
        unsigned char parsed[16] = {};
        expectOutcome([&] { KLV::loadFromStringRFC4122(row.text, parsed, 16, separators, 4); }, row.outcome);
        if (row.outcome == OK)
        {
            EXPECT_EQ(0, std::memcmp(parsed, bytes, 16));
        }
    }
}

TEST(TextForms, OIDPrintingDropsTrailingZeros)
{
    unsigned char arcs[4] = {1, 3, 53, 2};
    unsigned char const index[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                     0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00};
    EXPECT_EQ(KLV::toStringOID(index, arcs, 4, 5, 16), L"1.3.53.2.83.1.1.13.1.2.1.1.16.1");

    // Bytes 6 and 7 are zero but lie before the 2 in byte 8, so they are printed. The unlisted
    // bytes from 9 on are zero and trailing, so they are not.
    unsigned char inner[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x01, 0x00, 0x00, 0x02};
    EXPECT_EQ(KLV::toStringOID(inner, arcs, 4, 5, 16), L"1.3.53.2.1.0.0.2");

    // With nothing but zeros behind the first five bytes, only the initial values are printed.
    // That text does not load again, because parsing needs at least one element after them.
    unsigned char zeros[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02};
    std::wstring const bare = KLV::toStringOID(zeros, arcs, 4, 5, 16);
    EXPECT_EQ(bare, L"1.3.53.2");
    unsigned char types[5] = {0x06, 0x0E, 0x2B, 0x34, 0x02};
    unsigned char parsed[16];
    expectThrowWithMessage<Exceptions::InvalidLength>(
        [&] { KLV::loadFromStringOID(bare.c_str(), parsed, 16, arcs, 4, types, 5); }, L"Not enough data");
}

TEST(TextForms, OIDParse)
{
    unsigned char arcs[4] = {1, 3, 53, 2};
    unsigned char types[5] = {0x06, 0x0E, 0x2B, 0x34, 0x02};
    // byte5 and byte6 are the first two label bytes behind the five taken from types. They are
    // compared only when the outcome is OK.
    struct Row
    {
        wchar_t const* text;
        Outcome outcome;
        unsigned char byte5;
        unsigned char byte6;
    };
    // An element that is no number, as x, leaves its byte and those behind it zero, while a
    // leading blank or plus sign is accepted. An empty text fails on the initial values, but 1.3,
    // which matches as far as it goes, fails as too short. Eleven elements after the initial
    // values fill the label exactly, 5 + 11 = 16 bytes; a twelfth is refused.
    Row const rows[] = {
        {L"1.3.53.2.83", OK, 83, 0},
        {L"1.3.53.2.83.x", OK, 83, 0},
        {L"1.3.53.2. 7.+9", OK, 7, 9},
        {L"1.3.53.2.83.256", OID_OUT_OF_RANGE, 0, 0},
        {L"1.3.53.2.-1", OID_OUT_OF_RANGE, 0, 0},
        {L"1.3.53.2.99999999999999999999", OID_OUT_OF_RANGE, 0, 0},
        {L"1.3.52.2.83", OID_INITIAL_VALUES, 0, 0},
        {L"", OID_INITIAL_VALUES, 0, 0},
        {L"1.3", NOT_ENOUGH_DATA, 0, 0},
        {L"1.3.53.2", NOT_ENOUGH_DATA, 0, 0},
        {L"1.3.53.2.1.2.3.4.5.6.7.8.9.10.11", OK, 1, 2},
        {L"1.3.53.2.1.2.3.4.5.6.7.8.9.10.11.12", OID_TOO_MANY, 0, 0},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(std::string(row.text, row.text + std::wcslen(row.text)));
        unsigned char parsed[16];
        // The fill value makes a byte that the parse left untouched differ from the zero expected
        // below.
        std::memset(parsed, 0xEE, sizeof parsed);
        expectOutcome([&] { KLV::loadFromStringOID(row.text, parsed, 16, arcs, 4, types, 5); }, row.outcome);
        if (row.outcome == OK)
        {
            EXPECT_EQ(0, std::memcmp(parsed, types, 5));
            EXPECT_EQ(parsed[5], row.byte5);
            EXPECT_EQ(parsed[6], row.byte6);
            // The successful rows with 83 have no further number, so bytes 6 to 15 must have been
            // cleared by the parse.
            if (row.byte5 == 83)
            {
                for (int i = 6; i < 16; ++i)
                    EXPECT_EQ(parsed[i], 0) << i;
            }
        }
    }
    EXPECT_TRUE(KLV::isValidOIDElement(0));
    EXPECT_TRUE(KLV::isValidOIDElement(255));
    EXPECT_FALSE(KLV::isValidOIDElement(256));
    EXPECT_FALSE(KLV::isValidOIDElement(-1));
}

TEST(TextForms, ReadNextValueInOIDTakesOneElement)
{
    std::wstring text(L"12.34");
    unsigned char value = 0;
    // The call removes the element and its dot from the text. It returns false while more text
    // follows and true once it has taken the last element.
    EXPECT_FALSE(KLV::readNextValueInOID(text, value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(text, L"34");
    EXPECT_TRUE(KLV::readNextValueInOID(text, value));
    EXPECT_EQ(value, 34);

    // With two separators the index goes from 0 to 1 and then to -1, which says that none is left.
    int index = 0;
    KLV::updateSeparatorIndex(index, 2);
    EXPECT_EQ(index, 1);
    KLV::updateSeparatorIndex(index, 2);
    EXPECT_EQ(index, -1);
}

TEST(TextForms, ArgumentsAreChecked)
{
    // Each call below breaks one precondition. The expected message is the text of the failed
    // condition, so its spacing counts too.
    unsigned char bytes[2] = {0, 0};
    unsigned char arcs[2] = {1, 3};
    expectThrowWithMessage<Exceptions::Assertion>([&] { KLV::FixedLengthIdentificationTypeBase::init(nullptr, bytes, 2); },
                                                 L"asciiLabel != 0");
    expectThrowWithMessage<Exceptions::Assertion>([&] { KLV::loadFromStringHexadecimal(L"0x", bytes, 0); },
                                                 L"labelSize != 0");
    expectThrowWithMessage<Exceptions::Assertion>([&] { KLV::toStringRFC4122(bytes, 2, nullptr, 1, L'-'); },
                                                 L"separatorPosition != 0");
    expectThrowWithMessage<Exceptions::Assertion>([&] { KLV::toStringOID(bytes, arcs, 1, 2, 2); },
                                                 L"oidInitialValuesSize > 1");
    expectThrowWithMessage<Exceptions::Assertion>([&] { KLV::toStringOID(bytes, arcs, 2, 1, 2); },
                                                 L"firstPositionInLabel > 1");
    // Three type values cannot fit a label of two bytes. The array passed for them has just two
    // elements, so the check has to come before they are read.
    expectThrowWithMessage<Exceptions::Assertion>(
        [&] { KLV::loadFromStringOID(L"1.3.4", bytes, 2, arcs, 2, arcs, 3); }, L"typeInitialValuesSize <= labelSize");
}

TEST(TextForms, TemplateRefusesEveryFormAndChecksPositions)
{
    // The template used directly refuses the string forms asked for here, in both directions, with
    // InvalidValue instead of a parse error.
    KLV::FixedLengthIdentificationType<2> tag;
    KLV::FixedLengthIdentificationType<64> umid;
    expectThrowWithMessage<Exceptions::InvalidValue>(
        [&] { tag.initializeFromString(L"x", Types::STRING_REPRESENTATION_OID); },
        L"Can't retrieve in the requested type for the given StringRepresentationEncodingType");
    expectThrowWithMessage<Exceptions::InvalidValue>(
        [&] { umid.toStringSpecificImpl(Types::STRING_REPRESENTATION_DEFAULT); },
        L"Can't represent the requested type in the given StringRepresentationEncodingType");

    EXPECT_EQ(tag.size(), 2);
    EXPECT_EQ(umid.size(), 64);
    tag[1] = 0x42;
    KLV::FixedLengthIdentificationType<2> const& constTag = tag;
    EXPECT_EQ(constTag[1], 0x42);
    // Byte 0 was not written, so this shows that a new label starts out zeroed.
    EXPECT_EQ(constTag[0], 0);
    umid[63] = 1;
    // Position -1 must fail the same check as 2 and 64, although a signed comparison with size()
    // would let it through.
    for (int position : {-1, 2, 64})
        expectThrowWithMessage<Exceptions::Assertion>([&] { (void)constTag[position]; },
                                                     L"position < this -> size ()");
    expectThrowWithMessage<Exceptions::Assertion>([&] { umid[64] = 0; }, L"position < this -> size ()");
}
