#include <Kavrel/Types/AUID.h>

#include "Types/IdentifierValue.h"

namespace Kavrel
{
namespace Types
{

namespace
{
unsigned char rfc4122Separators[] = {3, 5, 7, 9};

Detail::IdentifierSyntax const auidSyntax = {
    "AUID",
    {Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_GROUPED,
     Detail::IDENTIFIER_FORM_GROUPED,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE},
    rfc4122Separators, sizeof rfc4122Separators, L'-',
    nullptr, 0,
    nullptr, 0, nullptr, 0};

} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(AUID, UID, 16, auidSyntax)

} // namespace Types
} // namespace Kavrel
