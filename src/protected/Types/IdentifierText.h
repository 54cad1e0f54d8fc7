#ifndef KAVREL_PROTECTED_TYPES_IDENTIFIERTEXT_H
#define KAVREL_PROTECTED_TYPES_IDENTIFIERTEXT_H

// Pieces shared by the text forms of the identifier values (labels, UUIDs,
// AUIDs, UMIDs, local tags).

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

} // namespace Detail
} // namespace Types
} // namespace Kavrel

#endif
