#ifndef KAVREL_TYPES_UMID32_H
#define KAVREL_TYPES_UMID32_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/UID.h>

namespace Kavrel
{
namespace Types
{

/// A 32-byte basic SMPTE 330M UMID. Text forms: dotted
/// hexadecimal (0), plain "0x" hexadecimal (1, 4), SMPTE URN (6) and SMPTE
/// grouped (7).
KAVREL_IDENTIFIER_VALUE_CLASS(UMID32, 32)

} // namespace Types
} // namespace Kavrel

#endif
