/*
 * Converts identifiers between bytes and text. Each type describes itself in an IdentifierSyntax,
 * whose forms table maps an encoding to a form; parseIdentifier() and formatIdentifier() both pick
 * their KLV routine through it, so a type reads and writes the same encodings. Dotted hexadecimal
 * stays outside that table: dottedHexadecimal() writes it and the other two refuse it.
 */
#include "Types/IdentifierText.h"

#include "Exceptions/Raise.h"

#include <Kavrel/KLV/FixedLengthIdentificationType.h>

namespace Kavrel
{
namespace Types
{
namespace Detail
{

std::wstring dottedHexadecimal(unsigned char const* bytes, std::size_t size)
{
    static wchar_t const digits[] = L"0123456789abcdef";
    std::wstring text;
    if (size == 0)
        return text;
    // Two digits for each byte and a dot between neighbours: 4 bytes need 11 characters. Size 0
    // has to be gone by now, as 0 * 3 - 1 would wrap round to a huge number.
    text.reserve(size * 3 - 1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (i != 0)
            text += L'.';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

wchar_t const* skipPrefix(wchar_t const* text, std::size_t prefixLength)
{
    if (text == nullptr)
        return text;
    // Looks at one character at a time so that a short text throws before the pointer can pass its
    // terminator. The characters are counted and not compared with the prefix.
    for (std::size_t i = 0; i < prefixLength; ++i)
    {
        if (text[i] == L'\0')
            KAVREL_THROW(Exceptions::InvalidLength, "Not enough data");
    }
    return text + prefixLength;
}

void cannotRepresent(char const* typeName)
{
    std::string message("Don't know how to represent ");
    message += typeName;
    message += " in the given string representation format";
    throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
}

void cannotInitialize(char const* typeName)
{
    std::string message("Don't know how to initialize ");
    message += typeName;
    message += " in the given string representation format";
    throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
}

void dottedFormInImpl()
{
    KAVREL_THROW(Exceptions::Assertion, "stringEncodingKind != STRING_REPRESENTATION_DOTTED_HEXADECIMAL");
}

unsigned char umidGroupSeparators[15] = {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51, 55, 59};

namespace
{
// The encoding comes from the caller and serves as an index, so a value outside the table counts
// as a form the type does not have, and both callers then end in InvalidFormat.
IdentifierFormKind formOf(IdentifierSyntax const& syntax, StringRepresentationEncodingType encoding)
{
    int const index = static_cast<int>(encoding);
    if (index < 0 || index >= static_cast<int>(sizeof syntax.forms / sizeof syntax.forms[0]))
        return IDENTIFIER_FORM_NONE;
    return syntax.forms[index];
}

std::wstring groupedForm(IdentifierSyntax const& syntax, unsigned char const* bytes, unsigned short size)
{
    return KLV::toStringRFC4122(bytes, size, syntax.groupSeparators, syntax.groupSeparatorCount,
                                syntax.groupSeparator);
}
} // namespace

void parseIdentifier(IdentifierSyntax const& syntax, wchar_t const* text,
                     StringRepresentationEncodingType encoding, unsigned char* bytes, unsigned int size)
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        dottedFormInImpl();
    switch (formOf(syntax, encoding))
    {
    case IDENTIFIER_FORM_HEXADECIMAL:
        KLV::loadFromStringHexadecimal(text, bytes, size);
        return;
    case IDENTIFIER_FORM_GROUPED:
        KLV::loadFromStringRFC4122(text, bytes, size, syntax.groupSeparators, syntax.groupSeparatorCount);
        return;
    case IDENTIFIER_FORM_PREFIXED_GROUPED:
        KLV::loadFromStringRFC4122(skipPrefix(text, syntax.prefixLength), bytes, size, syntax.groupSeparators,
                                   syntax.groupSeparatorCount);
        return;
    case IDENTIFIER_FORM_OID:
        KLV::loadFromStringOID(text, bytes, size, syntax.oidInitialValues, syntax.oidInitialValuesSize,
                               syntax.typeInitialValues, syntax.typeInitialValuesSize);
        return;
    case IDENTIFIER_FORM_NONE:
        break;
    }
    cannotInitialize(syntax.typeName);
}

std::wstring formatIdentifier(IdentifierSyntax const& syntax, StringRepresentationEncodingType encoding,
                              unsigned char const* bytes, unsigned short size)
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        dottedFormInImpl();
    switch (formOf(syntax, encoding))
    {
    case IDENTIFIER_FORM_HEXADECIMAL:
        return KLV::toStringHexadecimal(bytes, size);
    case IDENTIFIER_FORM_GROUPED:
        return groupedForm(syntax, bytes, size);
    case IDENTIFIER_FORM_PREFIXED_GROUPED:
        // parseIdentifier() skips prefixLength characters, so that number must equal the length of
        // prefix for this text to be read back.
        return syntax.prefix + groupedForm(syntax, bytes, size);
    case IDENTIFIER_FORM_OID:
        // The initial arcs stand for the type bytes, so the label is written
        // from the first byte after them.
        return KLV::toStringOID(bytes, syntax.oidInitialValues, syntax.oidInitialValuesSize,
                                syntax.typeInitialValuesSize, size);
    case IDENTIFIER_FORM_NONE:
        break;
    }
    // Has to throw, because no return statement follows for a form the type lacks.
    cannotRepresent(syntax.typeName);
}

} // namespace Detail
} // namespace Types
} // namespace Kavrel
