#ifndef KAVREL_PROTECTED_TYPES_IDENTIFIERTEXT_H
#define KAVREL_PROTECTED_TYPES_IDENTIFIERTEXT_H

// Pieces shared by the text forms of the identifier values (labels, UUIDs,
// AUIDs, UMIDs, local tags).

#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <cstddef>
#include <string>

namespace Kavrel
{
namespace Types
{
namespace Detail
{

/// Every byte as two lower-case hexadecimal digits, joined by ".".
std::wstring dottedHexadecimal(unsigned char const* bytes, std::size_t size);

/// The text after its first prefixLength characters, which are not looked
/// at; a shorter text throws Exceptions::InvalidLength "Not enough data".
/// A null text is passed on as null for the reader to refuse.
wchar_t const* skipPrefix(wchar_t const* text, std::size_t prefixLength);

/// Exceptions::InvalidFormat "Don't know how to represent <typeName> in the
/// given string representation format".
[[noreturn]] void cannotRepresent(char const* typeName);
/// The same with "initialize".
[[noreturn]] void cannotInitialize(char const* typeName);
/// Exceptions::Assertion for the dotted form handed to an Impl hook.
[[noreturn]] void dottedFormInImpl();

/// What a text form of an identifier looks like.
enum IdentifierFormKind
{
    /// The type does not know the form.
    IDENTIFIER_FORM_NONE,
    /// "0x" and every byte.
    IDENTIFIER_FORM_HEXADECIMAL,
    /// Hexadecimal groups joined by the type's separator.
    IDENTIFIER_FORM_GROUPED,
    /// The type's prefix, then the grouped form.
    IDENTIFIER_FORM_PREFIXED_GROUPED,
    /// Dotted decimal object identifier.
    IDENTIFIER_FORM_OID
};

/// The text syntax of one identifier type, besides the dotted hexadecimal
/// form every type shares (the public classes handle that one themselves).
/// The byte arrays are not const because the KLV text functions take them so;
/// nothing writes to them.
struct IdentifierSyntax
{
    /// The name in "Don't know how to ..." messages.
    char const* typeName;
    /// The form of each StringRepresentationEncodingType, 0 to 7.
    IdentifierFormKind forms[8];
    /// Grouped form: the byte positions followed by a separator.
    unsigned char* groupSeparators;
    unsigned short groupSeparatorCount;
    wchar_t groupSeparator;
    /// Prefixed form: the prefix and its length (not checked when parsing).
    wchar_t const* prefix;
    std::size_t prefixLength;
    /// OID form: the initial arcs, and the bytes they stand for.
    unsigned char* oidInitialValues;
    unsigned short oidInitialValuesSize;
    unsigned char* typeInitialValues;
    unsigned short typeInitialValuesSize;
};

/// The UMIDs' grouped form: a separator after every fourth byte.
extern unsigned char umidGroupSeparators[15];

/// The syntax of a UMID of size bytes (32 or 64): plain hexadecimal (1, 4),
/// the SMPTE URN (6) and the SMPTE grouped form (7).
constexpr IdentifierSyntax umidSyntax(char const* typeName, unsigned short size)
{
    return IdentifierSyntax{typeName,
                            {IDENTIFIER_FORM_NONE, IDENTIFIER_FORM_HEXADECIMAL, IDENTIFIER_FORM_NONE,
                             IDENTIFIER_FORM_NONE, IDENTIFIER_FORM_HEXADECIMAL, IDENTIFIER_FORM_NONE,
                             IDENTIFIER_FORM_PREFIXED_GROUPED, IDENTIFIER_FORM_GROUPED},
                            umidGroupSeparators,
                            static_cast<unsigned short>(size / 4 - 1),
                            L'.',
                            L"urn:smpte:umid:",
                            15,
                            nullptr,
                            0,
                            nullptr,
                            0};
}

/// Parses text in the given form into size bytes. The dotted form throws
/// Exceptions::Assertion; a form the type does not know,
/// Exceptions::InvalidFormat "Don't know how to initialize ...".
void parseIdentifier(IdentifierSyntax const& syntax, wchar_t const* text,
                     StringRepresentationEncodingType encoding, unsigned char* bytes, unsigned int size);

/// The text of size bytes in the given form; the dotted form throws
/// Exceptions::Assertion, a form the type does not know
/// Exceptions::InvalidFormat "Don't know how to represent ...".
std::wstring formatIdentifier(IdentifierSyntax const& syntax, StringRepresentationEncodingType encoding,
                              unsigned char const* bytes, unsigned short size);

} // namespace Detail
} // namespace Types
} // namespace Kavrel

#endif
