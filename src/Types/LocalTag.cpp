/*
 * Defines LocalTag from a syntax table and a shared macro, and adds one test on its raw bytes.
 */
#include <Kavrel/Types/LocalTag.h>

#include "Types/IdentifierValue.h"

namespace Kavrel
{
namespace Types
{

namespace
{

Detail::IdentifierSyntax const localTagSyntax = {
    "LocalTag",
    {Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_HEXADECIMAL,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_HEXADECIMAL,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE},
    nullptr, 0, L'.',
    nullptr, 0,
    nullptr, 0, nullptr, 0};

} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(LocalTag, SimpleDataType, 2, localTagSyntax)

bool LocalTag::isStaticLocalTag() const
{
    // True for a first byte of 01 to 7F. 00 fails, and 80 to FF are negative as signed char.
    return static_cast<signed char>(rawBuffer()[0]) > 0;
}

} // namespace Types
} // namespace Kavrel
