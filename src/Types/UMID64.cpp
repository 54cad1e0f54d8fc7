/*
 * Defines UMID64, a 64-byte identifier, from the shared identifier macro and a umidSyntax()
 * description of its text forms.
 */
#include <Kavrel/Types/UMID64.h>

#include "Types/IdentifierValue.h"

namespace Kavrel
{
namespace Types
{

namespace
{
constexpr Detail::IdentifierSyntax umid64Syntax = Detail::umidSyntax("UMID64", 64);
} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(UMID64, UID, 64, umid64Syntax)

} // namespace Types
} // namespace Kavrel
