#ifndef KAVREL_TYPES_STRINGREPRESENTATIONENCODINGTYPE_H
#define KAVREL_TYPES_STRINGREPRESENTATIONENCODINGTYPE_H

namespace Kavrel
{
namespace Types
{

/// The text forms of identifiers. Which of them a type prints and parses is
/// up to the type; dotted hexadecimal is understood by every one.
enum StringRepresentationEncodingType : int
{
    /// Every byte as two lower-case hexadecimal digits, joined by ".".
    STRING_REPRESENTATION_DOTTED_HEXADECIMAL = 0,
    /// "0x" followed by all bytes in hexadecimal.
    STRING_REPRESENTATION_PLAIN_HEXADECIMAL = 1,
    /// Dotted decimal object identifier.
    STRING_REPRESENTATION_OID = 2,
    /// Hexadecimal groups of 4, 2, 2, 2 and 6 bytes joined by "-".
    STRING_REPRESENTATION_RFC4122 = 3,
    /// The usual form of each type.
    STRING_REPRESENTATION_DEFAULT = 4,
    /// "urn:uuid:" and the RFC 4122 form.
    STRING_REPRESENTATION_URN = 5,
    /// "urn:smpte:ul:" or "urn:smpte:umid:" and the SMPTE grouped form.
    STRING_REPRESENTATION_SMPTE_URN = 6,
    /// Hexadecimal in groups of 4 bytes joined by ".".
    STRING_REPRESENTATION_SMPTE_GROUPED = 7
};

} // namespace Types
} // namespace Kavrel

#endif
