#ifndef KAVREL_TYPES_AUID_H
#define KAVREL_TYPES_AUID_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/UID.h>

namespace Kavrel
{
namespace Types
{

/// A 16-byte AUID: a universal label or a UUID, kept without telling them
/// apart. Text forms: dotted hexadecimal (0) and RFC 4122 (3, 4).
KAVREL_IDENTIFIER_VALUE_CLASS(AUID, 16)

} // namespace Types
} // namespace Kavrel

#endif
