#include <Kavrel/Types/UMID64.h>

#include "Types/IdentifierValue.h"

namespace Kavrel
{
namespace Types
{

namespace
{
unsigned char groupedSeparators[] = {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51, 55, 59};

Detail::IdentifierSyntax const umid64Syntax = {
    "UMID64",
    {Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_HEXADECIMAL,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_HEXADECIMAL,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_PREFIXED_GROUPED,
     Detail::IDENTIFIER_FORM_GROUPED},
    groupedSeparators, sizeof groupedSeparators, L'.',
    L"urn:smpte:umid:", 15,
    nullptr, 0, nullptr, 0};

} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(UMID64, UID, 64, umid64Syntax)

} // namespace Types
} // namespace Kavrel
