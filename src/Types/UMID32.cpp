/*
 * Defines UMID32, a 32-byte identifier, from the shared identifier macro and a umidSyntax()
 * description of its text forms.
 */
#include <Kavrel/Types/UMID32.h>

#include "Types/IdentifierValue.h"

namespace Kavrel
{
namespace Types
{

namespace
{
constexpr Detail::IdentifierSyntax umid32Syntax = Detail::umidSyntax("UMID32", 32);
} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(UMID32, UID, 32, umid32Syntax)

} // namespace Types
} // namespace Kavrel
