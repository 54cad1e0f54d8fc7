/*
 * Defines UUID, a 16-byte identifier, by giving the shared identifier macro a table of its text
 * forms.
 */
#include <Kavrel/Types/UUID.h>

#include "Types/IdentifierValue.h"

namespace Kavrel
{
namespace Types
{

namespace
{
// Index of the last byte before each dash, which gives groups of 4, 2, 2, 2 and 6 bytes.
unsigned char rfc4122Separators[] = {3, 5, 7, 9};

// The 9 is the prefix length without its terminator.
Detail::IdentifierSyntax const uuidSyntax = {
    "UUID",
    {Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_GROUPED,
     Detail::IDENTIFIER_FORM_GROUPED,
     Detail::IDENTIFIER_FORM_PREFIXED_GROUPED,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE},
    rfc4122Separators, sizeof rfc4122Separators, L'-',
    L"urn:uuid:", 9,
    nullptr, 0, nullptr, 0};

} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(UUID, UID, 16, uuidSyntax)

} // namespace Types
} // namespace Kavrel
