#ifndef KAVREL_TYPES_UMID64_H
#define KAVREL_TYPES_UMID64_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/UID.h>

namespace Kavrel
{
namespace Types
{

/// A 64-byte extended UMID (a basic UMID and its source pack). Text forms: dotted
/// hexadecimal (0), plain "0x" hexadecimal (1, 4), SMPTE URN (6) and SMPTE
/// grouped (7).
KAVREL_IDENTIFIER_VALUE_CLASS(UMID64, 64)

} // namespace Types
} // namespace Kavrel

#endif
